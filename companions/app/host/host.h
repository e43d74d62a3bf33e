#pragma once

#include "host/host_application.h"

#include <zodar/project.h>

// A running host application with its IDE root, from construction to destruction.
class Host
{
public:
    explicit Host(const ApplicationKind& kind = kApplicationKinds[0]);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host() { m_application->ShutDown(); }

    KHostApplication& application() const { return *m_application; }
    IKJSIDE& ide() const { return *m_application->GetIDE(0); }

    // Opens a document that holds `storedProject`, or with a null one a document whose project has no
    // modules. The project is lent, until close().
    IKJSProject& open(const QString& name, const QByteArray& storedProject = {},
                      DocumentEvent event = DocumentEvent::Opened);
    void close(IKJSProject& project) { m_application->CloseDocument(project.GetHost()); }

private:
    ComPtr<KHostApplication> m_application;
};

// The project document; null for a project without content.
QByteArray SaveProject(IKJSProject& project);

// SetName(), which alone would not change the letter case of the default name. False when it is refused.
bool NameModule(IKJSModuleBase& module, const QString& name);
