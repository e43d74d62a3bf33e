#pragma once

#include <com/export.h>
#include <os/descriptor.h>

#include <QStringList>

#include <functional>
#include <optional>

namespace os {

// A child process that answers messages, one at a time. It does not outlive this object or this process.
class ZODAR_API ServiceProcess
{
public:
    ServiceProcess(const QString& program, const QStringList& arguments);
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;
    ~ServiceProcess();

    bool started() const { return m_child != 0; }
    // Nothing when the child has died.
    std::optional<QByteArray> Ask(const QByteArray& request);

    // The child's side: answers until the parent lets go.
    static void Serve(const std::function<QByteArray(const QByteArray&)>& answer);

private:
    Descriptor m_socket;
    pid_t m_child = 0;
};

} // namespace os
