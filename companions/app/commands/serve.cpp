#include "commands/commands.h"
#include "host/automation_server.h"

#include <os/process_watch.h>

#include <QCoreApplication>
#include <QRegularExpression>

ExitStatus Serve(const Options& options)
{
    // Without a code, this is the host that CreateObject("ipczybtest") waits for.
    const QRegularExpressionMatch order =
        QRegularExpression(R"(^(?:/(\w{3}) )?/w /jsautomation-(\d{1,9})#(\d{1,9})$)")
            .match(options.arguments.join(' '));
    const QString code = order.captured(1);
    const ApplicationKind* const kind =
        code.isEmpty() ? kApplicationKinds : FindApplicationKind(code.toStdString());
    if (!order.hasMatch() || !kind)
        throw CommandError("expected /quillonara /CODE /w /jsautomation-PROCESS#SERIAL");
    const qint64 owner = order.captured(2).toLongLong();

    Host host(*kind);
    host.open("Untitled");
    AutomationServer server(host, {code, owner, order.captured(3).toInt()});
    if (!server.GetRootDescriber())
        throw CommandError("the application's script API library cannot be loaded");

    const os::ProcessWatch ownerWatch(owner, QCoreApplication::quit);
    RegisterRootObj(&server);
    QCoreApplication::exec();
    return ExitStatus::Done;
}
