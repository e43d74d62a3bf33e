#pragma once

#include <zodar/core_object.h>
#include <zodar/host_api.h>
#include <zodar/host_document.h>

// A document without content of its own: a name, and the stored project.
class KHostDocument : public KCoreObject<IKHostDocument>, public IKScriptableDocument
{
public:
    // With a null `storedProject` the document has no macros yet.
    explicit KHostDocument(QString name, QByteArray storedProject = {});

    bool IsModified() const { return m_modified; }

    HRESULT QueryInterface(const IID& iid, void** object) override;
    using KCoreObject::AddRef;
    using KCoreObject::Release;

    // IKHostDocument
    void SetModified(bool modified) override { m_modified = modified; }
    ComPtr<IStream> GetMacroStream() override;

    // IKScriptableDocument
    QString GetName() override { return m_name; }

private:
    QString m_name;
    QByteArray m_storedProject;
    bool m_modified = false;
};
