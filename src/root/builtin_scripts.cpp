#include "root/builtin_scripts.h"

#include <script_keys.h>
#include <suite/dirs.h>
#include <suite/sealed_script.h>
#include <zodar/engine.h>
#include <zodar/host_application.h>

#include <QFile>

#include <map>

namespace {

constexpr std::pair<std::uint32_t, const char*> kEnumScripts[] = {
    {ApplicationType::Spreadsheet, "ulx_enum.js"},
    {ApplicationType::WordProcessor, "qel_enum.js"},
    {ApplicationType::Presentation, "qvu_enum.js"},
    {ApplicationType::PdfEditor, "pdf_enum.js"},
};

std::optional<QByteArray> ReadBuiltinScriptFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return vrx::UnsealScript(file.readAll(), QByteArray::fromHex(kScriptCipherKey),
                             QByteArray::fromHex(kScriptVerificationKey));
}

QString ReadScriptText(const QString& name)
{
    const std::optional<QByteArray> text = ReadBuiltinScriptFile(vrx::dirs::resources("data/js/" + name));
    return text ? QString::fromUtf8(*text) + '\n' : QString();
}

// Kept for each kind of host, since one process may hold several.
QString BuildEnumScript(std::uint32_t hostType)
{
    static std::map<std::uint32_t, QString> cache;
    QString& text = cache[hostType];
    if (text.isEmpty()) {
        for (const auto& [type, name] : kEnumScripts) {
            if (type == hostType)
                text += ReadScriptText(name);
        }
        text += ReadScriptText("zyb_enum.js");
    }
    return text;
}

void RegisterModuleScript(IV8ScriptLoader& loader, const QString& name)
{
    if (const QString text = ReadScriptText(name); !text.isEmpty())
        loader.RegisterModule(Utf16(text), Utf16("qeljs:" + name), 0, 0);
}

} // namespace

void LoadBuiltinScripts(IV8ScriptLoader& loader, IKCoreObject* host)
{
    loader.RunScript(Utf16(host ? BuildEnumScript(host->GetTypeCode()) : QString()), 0, 0);
    loader.RunScript(Utf16(ReadScriptText("vba_builtin.js")), 0, 0);
    RegisterModuleScript(loader, "fetch.js");
    RegisterModuleScript(loader, "ffi.js");
}
