// The libraries export their public interfaces under their own names, and nothing that lies behind them.

#include "support/command.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

namespace {

using testing::IsEmpty;

// What libzodar.so exports: what a host, an editor and the companions call, as the public headers declare
// it. A class or namespace covers its members, its vtable and its type information.
const char* const kPublicNames[] = {
    "CreateZYB",
    "RegisterRootObj",
    // The text model
    "KTextBlock",
    "KTextCursor",
    "EditBlock",
    "KFoldableBlock",
    "KFoldableBlocks",
    // The tokenizer
    "KJSLint::KJSTokenizerBase",
    "KJSLint::KJSTokenizerLoose",
    "KJSLint::TokenPoolDeleter",
    "KJSLint::getTokenTypeInfo",
    // The debugger's reply callback
    "KDefaultCallback",
    // The script objects that a host's own may build on
    "KZybDialog",
    "KZybFrame",
    "KZybPage",
    "KZybMultiPage",
    "KZybHLayout",
    "KZybVLayout",
    "KZybHSpacer",
    "KZybVSpacer",
    "KZybConsole",
    "KZybDebug",
    // The object framework, on which hosts and companions build their objects
    "KCoreObjectNotify",
    "KCoreObjectNotifyFilter",
    "KCoreObjectNode",
    "KCoreObjectScope",
    "KCoreItemList",
    "KObjectList",
    "CheckName",
    "GetScriptEngine",
    // Script values and member declarations
    "KJSVariant",
    "KJSPropertyInfo",
    "DeclareMembers",
    // Add-ons, and the values of other processes
    "KZybAddonConfiguration",
    "SdkQELJSObjectType",
    "KZybAddonTypes",
    "KZybIpcVar",
    "zybipc::ToIpcVar",
    "zybipc::FromIpcVar",
    "zybipc::ToTypeTag",
    "zybipc::FromTypeTag",
};

// Beyond their names, these must be there one by one.
const char* const kPublicMembers[] = {
    "KDefaultCallback::KDefaultCallback(IKJSIDE*)",
    "KDefaultCallback::KDefaultCallback(KDefaultCallback const&)",
    "KDefaultCallback::operator=(KDefaultCallback const&)",
    "KDefaultCallback::~KDefaultCallback()",
    "KDefaultCallback::_OnResponseException(Json::Value const&)",
    "KDefaultCallback::_OnResponseResult(Json::Value const&)",
    "KDefaultCallback::_OnError(QString const&, QString const&)",
};

const char* const kScriptObjects[] = {"KZybDialog",  "KZybFrame",   "KZybPage",    "KZybMultiPage",
                                      "KZybHLayout", "KZybVLayout", "KZybHSpacer", "KZybVSpacer",
                                      "KZybConsole", "KZybDebug"};
const char* const kScriptObjectMembers[] = {"GetProperties", "GetInMainThread", "SetInMainThread",
                                            "ExecuteInMainThread"};

// The demangled names of what a library defines for others, without "vtable for" and the like.
QStringList exportsOf(const QString& library)
{
    const CommandResult listed = RunProgram("nm", {"--dynamic", "--defined-only", "--demangle", library});
    EXPECT_EQ(listed.status, 0) << listed.err;

    QStringList names;
    for (const QString& line : listed.out.split(u'\n', Qt::SkipEmptyParts)) {
        // "ADDRESS TYPE NAME"
        QString name = line.section(u' ', 2);
        for (const QString prefix : {"vtable for ", "typeinfo for ", "typeinfo name for "}) {
            if (name.startsWith(prefix))
                name.remove(0, prefix.size());
        }
        names.append(name);
    }
    return names;
}

bool isOrIsIn(const QString& name, const QString& scope)
{
    return name == scope || name.startsWith(scope + "::") || name.startsWith(scope + '(');
}

QStringList without(QStringList names, const std::function<bool(const QString&)>& unwanted)
{
    names.erase(std::remove_if(names.begin(), names.end(), unwanted), names.end());
    return names;
}

TEST(Exports, TheLibraryExportsItsPublicInterfacesAndNoInternals)
{
    const QStringList exports = exportsOf(BuildPath("lib/zodar/libzodar.so"));

    const QStringList unlisted = without(exports, [](const QString& name) {
        return std::ranges::any_of(kPublicNames, [&](const char* scope) { return isOrIsIn(name, scope); });
    });
    EXPECT_THAT(unlisted, IsEmpty());

    QStringList missing;
    const auto expect = [&](const QString& wanted) {
        if (!std::ranges::any_of(exports, [&](const QString& name) { return isOrIsIn(name, wanted); }))
            missing.append(wanted);
    };
    std::ranges::for_each(kPublicNames, expect);
    std::ranges::for_each(kPublicMembers, expect);
    for (const char* object : kScriptObjects) {
        for (const char* member : kScriptObjectMembers)
            expect(QString("%1::%2").arg(object, member));
    }
    EXPECT_THAT(missing, IsEmpty());
}

// The platform's headers declare what it exports. None of it is the standard library's or Qt's, a lambda, or
// the type information of a type that is not a class.
TEST(Exports, ThePlatformLibraryExportsOnlyItsOwn)
{
    static const QRegularExpression kForeign(R"(^(std::|Q[A-Za-z]+(::|<)|void |.*\{lambda))");
    const QStringList foreign = without(exportsOf(BuildPath("lib/zodar/libzodar_platform.so")),
                                        [](const QString& name) { return !kForeign.match(name).hasMatch(); });
    EXPECT_THAT(foreign, IsEmpty());
}

} // namespace
