#pragma once

#include <zodar/controls.h>
#include <zodar/core_object.h>
#include <zodar/host_api.h>
#include <zodar/host_document.h>

// A document without content of its own: a name, the stored project, and controls.
class KHostDocument : public KCoreObject<IKHostDocument>,
                      public IKScriptableDocument,
                      private IKDocumentControls
{
public:
    // With a null `storedProject` the document has no macros yet.
    explicit KHostDocument(QString name, QByteArray storedProject = {});

    bool IsModified() const { return m_modified; }
    // False without the controls library.
    bool AddControl(ControlKind kind, const QString& name);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    using KCoreObject::AddRef;
    using KCoreObject::Release;

    // IKHostDocument
    void SetModified(bool modified) override { m_modified = modified; }
    ComPtr<IStream> GetMacroStream() override;
    IKDocumentControls* GetControls(bool) override { return this; }

    // IKScriptableDocument
    QString GetName() override { return m_name; }

private:
    // IKDocumentControls
    int GetCount() override { return static_cast<int>(m_controls.size()); }
    IKZybControlObject* GetItem(int index) override { return m_controls.at(index).get(); }
    void PrepareRun(bool, IKHostDocument*) override {}

    QString m_name;
    QByteArray m_storedProject;
    std::vector<ComPtr<IKZybControlObject>> m_controls;
    bool m_modified = false;
};
