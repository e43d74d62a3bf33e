// The least that a host is: an application object, a document, and a sink for what macros print.

#include <zodar/zodar.h>

#include <QCoreApplication>

#include <iostream>

namespace {

class Application : public KCoreObject<IKApplication>
{
public:
    // The application is the root of every model object, and its own.
    void FinalConstruct() { Attach(this, nullptr); }

    IKJSIDE* GetIDE(int) override { return ide.get(); }
    IKApplicationServices* GetApplicationServices() override { return nullptr; }
    void PrepareShowIDE(int, int, int) override {}
    bool ShouldAnnounceProjects() override { return false; }
    IKRootService* GetRootService() override { return nullptr; }

    ComPtr<IKJSIDE> ide;
};

class Document : public KCoreObject<IKHostDocument>
{
public:
    void SetModified(bool) override {}
    ComPtr<IStream> GetMacroStream() override { return nullptr; }
};

struct Printer : IKCoreNotifyFilter
{
    bool OnNotify(zutNotify* notify) override
    {
        if (notify->id == NotifyId::OutputText) {
            const QStringView text = BstrView(NotifyCast<NotifyId::OutputText>(*notify).arg1);
            std::cout << text.toUtf8().constData() << '\n';
        }
        return true;
    }
};

bool writeAndRun(IKJSProject& project)
{
    const ComPtr module = Query<IKJSModuleCode>(project.GetActiveModule());
    KTextCursor cursor(module->GetDocument());
    cursor.insertText("function Twice(n) { Console.log(2 * n); }");

    KJSVariant argument;
    argument.SetI4(21);
    return SUCCEEDED(project.GetFunctions()->FindByName(u"Twice")->Run(&argument, 1, nullptr));
}

// Opens a document, runs a macro in it, and shuts down.
bool host()
{
    Printer printer;
    const ComPtr application = nubo::KComObject<Application>::Create();
    if (FAILED(CreateZYB(application.get(), nullptr, 0, application->ide.put())))
        return false;
    IKJSIDE& ide = *application->ide;
    ide.AdviseSink(&printer);

    const ComPtr document = nubo::KComObject<Document>::Create();
    document->Init(application.get());
    ide.OnDocumentEvent(document.get(), DocumentEvent::Opened);

    const bool ran = writeAndRun(*ide.GetActiveProject());

    // Close, then release.
    ide.OnDocumentEvent(document.get(), DocumentEvent::Closed);
    application->Close();
    application->ide.reset();
    return ran;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication qt(argc, argv);
    const bool ran = host();
    // Every model object is gone once its last owner has let go.
    return ran && LiveObjectCount() == 0 ? 0 : 1;
}
