#pragma once

// What a project asks of the document whose macros it holds. The host implements these, and keeps a document
// alive until it has reported DocumentEvent::Closed.

#include <com/stream.h>
#include <zodar/core_interfaces.h>

#include <QFlags>

struct IKHostDocument;
struct IKZybControlObject;

// The controls that lie in the document itself.
struct IKDocumentControls
{
    virtual int GetCount() = 0;
    // Lent.
    virtual IKZybControlObject* GetItem(int index) = 0;
    // A run is about to begin; `ofMacro` is what IKJSProject::BeforeRun was given.
    virtual void PrepareRun(bool ofMacro, IKHostDocument* document) = 0;

protected:
    ~IKDocumentControls() = default;
};

struct IKDocumentState
{
    // Not 0 when the debugger is to be reset before a run that is not a macro's.
    virtual int Query() = 0;

protected:
    ~IKDocumentState() = default;
};

// A model object below the host application. Its filter 0 is the source of its events.
struct IKHostDocument : IKCoreObject
{
    static constexpr IID kIid{"7F2C58B1-94DE-4A37-A160-3D8E5B07C9F4"};

    virtual void SetModified(bool modified) = 0;
    // The stored project document; null when there is none.
    virtual ComPtr<IStream> GetMacroStream() = 0;
    // 0 lets macros run.
    virtual int QueryRunPermission() { return 0; }
    // Whether the document's project is put into mode 0.
    virtual bool ClearsProjectMode() { return false; }
    // These two are lent, and may be null. The library asks for the controls with true.
    virtual IKDocumentControls* GetControls(bool /*create*/) { return nullptr; }
    virtual IKDocumentState* GetStateObject() { return nullptr; }

protected:
    ~IKHostDocument() override = default;
};

// What the host reports to IKJSIDE::OnDocumentEvent. The first three give the document a project.
enum class DocumentEvent : std::int32_t {
    Opened = 0,
    OpenedBare = 1,          // a new project gets no default module
    OpenedWithoutEvents = 2, // the host's events do not reach the project
    Closed = 3,
    Renamed = 4,
    Activated = 5,
};

// How the stored project of a document was damaged. The project opens with what could be read; saving it
// writes over the rest.
enum class DocumentDamage : std::uint32_t {
    NotXml = 1,            // it is not XML, or cannot be read: nothing of it was loaded
    CutShort = 2,          // it breaks off, or breaks down: what came before that was loaded
    UnknownVersion = 4,    // another version wrote it, which may store what this one does not know
    ModuleRenamed = 8,     // a module's name was taken, or failed CheckName(): it got a new module's name
    ModuleRenumbered = 16, // a module's id was taken: it got a free one
    ForeignRoot = 32,  // its root element is not a project's: what it holds was read as a project's would be
    DocumentType = 64, // it declares a document type, which was left out; no entity of it was expanded
    UnknownElement = 128, // its root holds an element that this version does not know, which was left out
    OutsideRoot = 256,    // something follows its root element, such as a second one or text: it was left out
    TextAltered = 512,    // a text in it cannot be read as stored: it stands among elements or beside another
                       // where one is read, or holds an element, bytes that are not text in its encoding, a
                       // reference to no character, or markup beside which white space may have gone. What
                       // could be read of it was loaded
    ContentLeftOut = 1024, // it holds what a project does not: markup that is not XML, elements nested too
                           // deeply or unknown to a module, or a second element where one is read. That was
                           // left out, and the rest loaded
};
using DocumentDamages = QFlags<DocumentDamage>;
Q_DECLARE_OPERATORS_FOR_FLAGS(DocumentDamages)

// What IKJSIDE::OnDocumentEvent answers for a project opened from a damaged document: a success, since the
// project is open. NotifyId::DocumentDamaged has said how before.
inline constexpr HRESULT S_DOCUMENT_DAMAGED = MakeResult(0x00040200);
