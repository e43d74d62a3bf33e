#include "commands/module_file_lines.h"

#include <suite/com_object.h>
#include <zodar/code_document.h>

namespace {

class ModuleFileLines : public IKModuleFileLines
{
public:
    explicit ModuleFileLines(int headerLine) : m_headerLine(headerLine) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IKModuleFileLines, IKNotifyFilter>(this, iid, object);
    }

    bool OnNotify(zutNotify*) override { return true; }
    int FileLine(int moduleLine) override { return moduleLine < m_headerLine ? moduleLine : moduleLine + 1; }
    int ModuleLine(int fileLine) override
    {
        if (fileLine == m_headerLine)
            return -1;
        return fileLine < m_headerLine ? fileLine : fileLine - 1;
    }

private:
    const int m_headerLine;
};

} // namespace

// The library took the header line out, wherever it stood: the first line in which the two differ. The
// module's text breaks its lines where the file has "\r\n", "\r" or "\n".
void KeepModuleFileLines(IKJSModuleCode& module, const QString& fileText)
{
    const QStringList fileLines = QString(fileText).replace("\r\n", "\n").replace(u'\r', u'\n').split(u'\n');
    const QStringList moduleLines = module.GetDocument()->ToPlainText().split(u'\n');
    if (fileLines.size() != moduleLines.size() + 1)
        return;
    int headerLine = 0;
    while (headerLine < moduleLines.size() && fileLines[headerLine] == moduleLines[headerLine])
        ++headerLine;
    module.SetFilter(IKModuleFileLines::kFilterKey,
                     nubo::KComObject<ModuleFileLines>::Create(headerLine).get());
}
