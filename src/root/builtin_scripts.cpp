/*
 * Reads sealed scripts, unseals them and hands their text to the script loader. The enum script
 * for the host's type runs first, then vba_builtin.js, while fetch.js and ffi.js are registered as
 * modules. A script that cannot be read turns into empty text, so the remaining ones still load.
 */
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

// Macros run without a script that cannot be read; the host's log says which.
QString ReadScriptText(const QString& name, IKApplication* host)
{
    const QString path = vrx::dirs::resources("data/js/" + name);
    // The newline keeps joined scripts apart, for instance when one ends in a line comment. It
    // also makes the text of an empty but readable file non-empty, so empty means a failure.
    if (const std::optional<QByteArray> text = ReadBuiltinScriptFile(path))
        return QString::fromUtf8(*text) + '\n';
    if (IKApplicationServices* const services = host ? host->GetApplicationServices() : nullptr)
        services->Trace("BuiltinScript", "the built-in script " + path + " is missing or has been altered");
    return {};
}

// Kept for each kind of host, since one process may hold several.
QString BuildEnumScript(IKApplication& host)
{
    static std::map<std::uint32_t, QString> cache;
    const std::uint32_t hostType = host.GetTypeCode();
    QString& text = cache[hostType];
    // If nothing could be read, the entry stays empty and the next call tries again.
    if (text.isEmpty()) {
        for (const auto& [type, name] : kEnumScripts) {
            // A host type that is not in the table gets zyb_enum.js alone.
            if (type == hostType)
                text += ReadScriptText(name, &host);
        }
        text += ReadScriptText("zyb_enum.js", &host);
    }
    return text;
}

void RegisterModuleScript(IV8ScriptLoader& loader, const QString& name, IKApplication* host)
{
    // The module name carries the prefix, as in "qeljs:fetch.js".
    if (const QString text = ReadScriptText(name, host); !text.isEmpty())
        loader.RegisterModule(Utf16(text), Utf16("qeljs:" + name), 0, 0);
}

} // namespace

void LoadBuiltinScripts(IV8ScriptLoader& loader, IKApplication* host)
{
    // Without a host there is no type to choose by, so an empty script is run.
    loader.RunScript(Utf16(host ? BuildEnumScript(*host) : QString()), 0, 0);
    loader.RunScript(Utf16(ReadScriptText("vba_builtin.js", host)), 0, 0);
    RegisterModuleScript(loader, "fetch.js", host);
    RegisterModuleScript(loader, "ffi.js", host);
}
