/*
 * Keeps the IDE root and the open documents in step. Start() must come first, since the later
 * calls use m_ide, and ShutDown() takes things down in the reverse order. Each document gets its
 * event source before the IDE hears of it, and RaiseOpen() and RaiseClosing() later reach the
 * listeners through that source.
 */
#include "host/host_application.h"

#include "host/event_source.h"

#include <suite/dirs.h>
#include <suite/library.h>
#include <zodar/project.h>

#include <iostream>

void KHostApplication::Start()
{
    Attach(this, nullptr);
    CreateZYB(this, static_cast<IKApplication*>(this), 0, m_ide.put());
    // Comes after CreateZYB(), because the names of the events are read from the IDE.
    addEventSource(*this, "Application", m_kind.applicationEvents);
}

void KHostApplication::ShutDown()
{
    // CloseDocument() takes the document off the list, which ends this loop. The last opened goes
    // first.
    while (!m_documents.empty())
        CloseDocument(m_documents.back().get());
    m_ide->Close();
    m_ide.reset();
    Close();
}

IKJSProject* KHostApplication::OpenDocument(ComPtr<KHostDocument> document, DocumentEvent event)
{
    // The list owns the document from here on; the plain pointer stays good until CloseDocument()
    // erases the entry.
    KHostDocument* const opened = m_documents.emplace_back(std::move(document)).get();
    opened->Init(this);
    addEventSource(*opened, m_kind.document.name, m_kind.document.events);
    m_ide->OnDocumentEvent(opened, event);
    m_ide->OnDocumentEvent(opened, DocumentEvent::Activated);
    return m_ide->GetProjects()->GetItemById(opened);
}

void KHostApplication::CloseDocument(IKHostDocument* document)
{
    // Erasing drops the list's reference, so this one keeps the document alive for the two calls
    // at the end.
    const ComPtr held(document);
    // A document that is not on the list is left alone, so a second close does nothing.
    if (std::erase_if(m_documents, [&](const auto& each) { return each.get() == document; }) == 0)
        return;
    m_ide->OnDocumentEvent(document, DocumentEvent::Closed);
    document->Close();
}

// It has the events for which the editor offers handlers.
void KHostApplication::addEventSource(IKCoreObject& owner, const char* className, int kind)
{
    QStringList events;
    // Only the name in front of the bracket counts: "BeforeClose(Cancel)" gives "BeforeClose".
    for (const std::u16string& signature : m_ide->GetApiEventInfo()->GetKindEvents(kind))
        events.append(QString::fromStdU16String(signature).section('(', 0, 0));
    owner.SetFilter(kEventSourceFilter,
                    nubo::KComObject<KEventSource>::Create(owner, className, events).get());
}

void KHostApplication::RaiseOpen(IKHostDocument& document)
{
    EventsOf(document)->Raise("Open");
}

bool KHostApplication::RaiseClosing(IKHostDocument& document)
{
    // The argument points at this local, so a handler's answer lands here. Where closing cannot be
    // cancelled, no argument is passed, the value stays false and the result is true.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT argument;
    argument.vt = VT_BYREF | VT_BOOL;
    argument.byref = &cancel;
    EventsOf(document)->Raise(m_kind.document.closingEvent,
                              {&argument, m_kind.document.canCancelClosing ? 1U : 0U});
    return cancel == VARIANT_FALSE;
}

HRESULT KHostApplication::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IKApplication, IKCoreObject, IKScriptableApplication>(this, iid, object);
}

// The networking libraries take longer to load than most macros take to run, so they wait for a request.
INetworkManagerFactory* KHostApplication::GetNetworkManagerFactory()
{
    vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary("hostnet"));
    const auto factory = library.entryPoint<INetworkManagerFactory*()>("GetNetworkManagerFactory");
    return factory ? factory() : nullptr;
}

IKScriptableDocument* KHostApplication::GetActiveDocument()
{
    return m_documents.empty() ? nullptr : m_documents.back().get();
}

void KHostApplication::Trace(const QString&, const QString& message)
{
    std::cerr << "zodar: warning: " << message.toStdString() << '\n';
}
