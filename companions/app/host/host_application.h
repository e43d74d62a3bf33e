#pragma once

#include "host/application_kind.h"
#include "host/host_document.h"

#include <zodar/ide.h>

// The root of the model, and what scripts know as `Application`. A Host owns it.
class KHostApplication : public KCoreObject<IKApplication>,
                         public IKScriptableApplication,
                         private IKApplicationServices
{
public:
    explicit KHostApplication(const ApplicationKind& kind) : m_kind(kind) {}

    // Makes the IDE root.
    void Start();
    // Closes the documents, the IDE root and this object.
    void ShutDown();

    // The document becomes the active one. Answers its project.
    IKJSProject* OpenDocument(ComPtr<KHostDocument> document, DocumentEvent event);
    void CloseDocument(IKHostDocument* document);
    // The document's first event and its last. Opening and closing do not raise them: they run macros.
    void RaiseOpen(IKHostDocument& document);
    // False when a handler set Cancel.
    bool RaiseClosing(IKHostDocument& document);

    // Whether a script has called Application.Quit().
    bool IsQuitting() const { return m_quitting; }

    HRESULT QueryInterface(const IID& iid, void** object) override;
    using KCoreObject::AddRef;
    using KCoreObject::Release;

    // IKApplication
    std::uint32_t GetTypeCode() override { return m_kind.type; }
    IKApplicationServices* GetApplicationServices() override { return this; }
    IKJSIDE* GetIDE(int) override { return m_ide.get(); }
    void PrepareShowIDE(int, int, int) override {}
    bool ShouldAnnounceProjects() override { return true; }
    IKRootService* GetRootService() override { return nullptr; }
    INetworkManagerFactory* GetNetworkManagerFactory() override;

    // IKScriptableApplication
    QString GetCaption() override { return m_caption; }
    void SetCaption(const QString& caption) override { m_caption = caption; }
    IKScriptableDocument* GetActiveDocument() override;
    KJSVariant Echo(const KJSVariant& value) override { return value; }
    void Quit() override { m_quitting = true; }

private:
    void addEventSource(IKCoreObject& owner, const char* className, int kind);

    // IKApplicationServices. This host sends its usage nowhere.
    void Trace(const QString& category, const QString& message) override;
    void ReportUsage(const QString&, const QMap<QString, QString>&, int) override {}

    const ApplicationKind& m_kind;
    ComPtr<IKJSIDE> m_ide;
    std::vector<ComPtr<KHostDocument>> m_documents; // the last is the active one
    QString m_caption = QStringLiteral("Zodar");
    bool m_quitting = false;
};
