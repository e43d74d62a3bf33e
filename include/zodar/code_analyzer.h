#pragma once

// Code assistance for one project, which owns the analyser. Positions are offsets in UTF-16 code units; one
// that lies outside the text gives an empty answer. No request fails, and none executes macro code.

#include <QHash>
#include <QSet>
#include <QString>

struct IKJSModuleCode;

// What a name may hold; several when the code leaves it open, none when nothing is known.
namespace TypeFlag {
enum : int {
    Null = 1,
    Undefined = 2,
    Number = 4,
    String = 8,
    Boolean = 16,
    Symbol = 32,
    Object = 64,
    Function = 128,
    ReservedWord = 256,
};
} // namespace TypeFlag

// Names with their TypeFlags.
using CompletionList = QHash<QString, int>;

namespace CompletionFlag {
enum : int {
    Members = 1,    // the names that can continue what is being typed
    ValueHints = 2, // the constants of the enumeration that is expected; these come first and alone
};
} // namespace CompletionFlag

enum class QuickInfoMode : std::int32_t { Signature = 0, Info = 1 };

struct IKJSCodeAnalyzer
{
    // For a text outside the modules, which sees the project's global names. In both lists `position` moves
    // back to the start of the word being typed, and `prefix` becomes that word up to the cursor.
    virtual bool GetCompletionList(const QString* source, int* position, QString* prefix, CompletionList* out,
                                   int flags) = 0;
    virtual bool GetMemberList(IKJSModuleCode* module, int* position, QString* prefix, CompletionList* out,
                               int flags) = 0;
    // The names that the innermost scope around the position itself declares: a block's, a function's with
    // those of its body, or the top level's. False for a null module and a position outside the text.
    virtual bool GetScopeNames(IKJSModuleCode* module, int position, QSet<QString>* names) = 0;
    // "name : type", or a signature with optional parameters in <i> and the current one in <b>.
    virtual QString GetQuickInfo(IKJSModuleCode* module, int position, QuickInfoMode mode) = 0;
    // The name or member expression at the position.
    virtual QString GetExpressionTextAt(IKJSModuleCode* module, int position) = 0;

protected:
    ~IKJSCodeAnalyzer() = default;
};
