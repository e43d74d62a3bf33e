// What a project keeps about its macros besides their code, and where a recorded one begins.

#include "analysis/syntax/characters.h"
#include "analysis/syntax/token_tables.h"
#include "analysis/syntax/top_level_names.h"
#include "project/project.h"

#include <zodar/recorder.h>

namespace {

// Decides which names a macro may have, keeps a shortcut and a description for functions, and
// starts recordings. The name tests build on each other: IsMacroName judges the word alone,
// CanDeclareMacro adds clashes with forms and top-level variables, and CanRecordMacro adds
// existing functions. m_functionData is keyed by function name, not by object, so its entries
// outlast a rebuild of m_functions and may name a function that is gone. Code that looks a
// function up by name therefore calls RebuildFunctions first.
bool IsJSIdentifier(QStringView name)
{
    const auto isPart = [](QChar unit) { return KJSLint::isIdentifierPart(unit.unicode()); };
    return !name.isEmpty() && KJSLint::isIdentifierStart(name.front().unicode())
           && std::ranges::all_of(name.mid(1), isPart);
}

// Words that a script outside strict mode may still declare a function by.
bool isContextualKeyword(KJSLint::JSTokenType type)
{
    using enum KJSLint::JSTokenType;
    return type == Static || type == Let || type == Await || type == Yield || type == Async;
}

} // namespace

// The rule lets an identifier begin with a backslash, which JavaScript takes only as an escape of four
// hexadecimal digits for a letter.
std::optional<QString> MacroNameAsRead(QStringView name)
{
    constexpr QStringView kEscape = u"\\u";
    constexpr qsizetype kDigits = 4;
    if (!name.startsWith(u'\\'))
        return name.toString();
    if (!name.startsWith(kEscape) || name.size() < kEscape.size() + kDigits)
        return std::nullopt;

    bool isNumber = false;
    const QStringView digits = name.mid(kEscape.size(), kDigits);
    // This conversion also sets isNumber, so it has to come before the test below.
    const QChar letter(digits.toUShort(&isNumber, 16));
    const auto isDigit = [](QChar unit) {
        return unit.isDigit() || QStringView(u"abcdefABCDEF").contains(unit);
    };
    // The digits are checked one by one because the conversion alone would also take a sign, as in
    // "+061". An escaped backslash is refused by name, since the identifier rule would accept it
    // as a first character.
    if (!isNumber || !std::ranges::all_of(digits, isDigit) || letter == u'\\'
        || !KJSLint::isIdentifierStart(letter.unicode()))
        return std::nullopt;
    return QString(letter) + name.mid(kEscape.size() + kDigits).toString();
}

namespace {

// The value properties of the global object, which ECMAScript makes non-configurable: a function declared at
// the top level cannot take their names, and would stop the whole project's script from compiling.
bool isFixedGlobal(QStringView word)
{
    constexpr QStringView kFixed[] = {u"NaN", u"Infinity", u"undefined"};
    return std::ranges::find(kFixed, word) != std::end(kFixed);
}

} // namespace

bool KZybProject::IsMacroName(QStringView name)
{
    const std::optional<QString> word = IsJSIdentifier(name) ? MacroNameAsRead(name) : std::nullopt;
    if (!word || isFixedGlobal(*word))
        return false;
    const auto keyword = KJSLint::keywords().constFind(*word);
    return keyword == KJSLint::keywords().cend() || isContextualKeyword(*keyword);
}

bool KZybProject::CanDeclareMacro(QStringView name)
{
    if (!IsMacroName(name))
        return false;
    // The dereference holds because IsMacroName is true only when MacroNameAsRead gave a word.
    const QString word = *MacroNameAsRead(name);
    const auto isForm = [&](const ComPtr<KZybModuleDialog>& form) {
        return QStringView(form->GetName()) == word;
    };
    if (std::ranges::any_of(m_modules->ItemsOf<KZybModuleDialog>(), isForm))
        return false;
    // Functions of the same name are no obstacle here. CanRecordMacro rules them out, while
    // StartRecording shows the one it finds.
    return std::ranges::none_of(codeModules(), [&](const ComPtr<KZybModuleCode>& module) {
        const KJSLint::AstNode* const tree = module->GetSyntaxTree();
        return KJSLint::TopLevelLexicalNames(tree).contains(word)
               || KJSLint::TopLevelVarNames(tree).contains(word);
    });
}

bool KZybProject::CanRecordMacro(QStringView name)
{
    if (!CanDeclareMacro(name))
        return false;
    RebuildFunctions();
    return !m_functions->FindByName(Utf16(*MacroNameAsRead(name)));
}

const char16_t* KZybProject::GetFunctionShortcut(IKJSFunction* function)
{
    // Null means that nothing is stored under the name; an entry without a shortcut gives an empty
    // string instead.
    const FunctionData* const data = dataOf(function);
    return data ? Utf16(data->shortcut) : nullptr;
}

HRESULT KZybProject::SetFunctionShortcut(IKJSFunction* function, const char16_t* text)
{
    if (!function || !text)
        return E_FAIL;
    // Creates the entry if there is none, with an empty description.
    m_functionData[QStringView(function->GetName()).toString()].shortcut = QStringView(text).toString();
    return S_OK;
}

const char16_t* KZybProject::GetFunctionDescription(IKJSFunction* function)
{
    const FunctionData* const data = dataOf(function);
    return data ? Utf16(data->description) : nullptr;
}

HRESULT KZybProject::SetFunctionDescription(const char16_t* name, const char16_t* text)
{
    const QString key = QStringView(name).toString();
    // An empty text keeps the entry, while null erases all of it, the shortcut included.
    if (text)
        m_functionData[key].description = QStringView(text).toString();
    else
        m_functionData.erase(key);
    return S_OK;
}

bool KZybProject::RunMacroByShortcut(char16_t character)
{
    const ComPtr self(this);
    RebuildFunctions();
    for (const auto& [name, data] : m_functionData) {
        // Only the first character of the stored shortcut counts, and case matters. Entries
        // without a function, or whose function takes parameters, are passed over and the search
        // goes on.
        IKJSFunction* const function =
            data.shortcut.startsWith(QChar(character)) ? m_functions->FindByName(Utf16(name)) : nullptr;
        if (function && !function->HasParameters()) {
            function->Run(nullptr, 0, nullptr);
            // True says that a macro was found, not that it succeeded. Leaving at once also means
            // that the map's iterator is not used after a script has run.
            return true;
        }
    }
    return false;
}

HRESULT KZybProject::StartRecording(const char16_t* name, const char16_t* description)
{
    if (!CanDeclareMacro(name))
        return E_FAIL;
    const ComPtr self(this);
    // A locked project is not an error: ShowUnlocked has sent its notification and nothing is
    // recorded.
    if (!ShowUnlocked())
        return S_OK;
    RebuildFunctions();
    // A function that already has the name is shown, and no recording starts.
    if (IKJSFunction* const existing = m_functions->FindByName(name))
        return existing->Show();

    Notify(*m_ide, NotifyId::RecordingStarts, this);
    if (IKJSModuleCode* const module = GetMacroModule())
        module->Activate();
    IKJSRecorder& recorder = *m_ide->GetRecorder();
    const HRESULT result = recorder.StartMacro(this, name, description);
    recorder.Stop();
    return result;
}

IKJSModuleCode* KZybProject::GetMacroModule()
{
    // Tries "NewMacros", "NewMacros1" and so on. The first free name gets a new module and the
    // first code module met is reused; if a form is called "NewMacros", the search moves on to
    // "NewMacros1".
    for (int number = 0;; ++number) {
        const QString name = "NewMacros" + (number > 0 ? QString::number(number) : QString());
        IKJSModuleBase* const module = m_modules->FindByName(Utf16(name));
        if (!module)
            return CreateCodeModule(name);
        if (const ComPtr code = Query<IKJSModuleCode>(module))
            return code.get();
    }
}

bool KZybProject::ShowUnlocked()
{
    m_ide->ShowIDE();
    if (m_property.IsLocked())
        Notify(*m_ide, NotifyId::ProjectLocked, this);
    // Asked again after the notification, so a handler that unlocks the project lets the caller go
    // on.
    return !m_property.IsLocked();
}

const KZybProject::FunctionData* KZybProject::dataOf(IKJSFunction* function) const
{
    const auto found =
        function ? m_functionData.find(QStringView(function->GetName()).toString()) : m_functionData.end();
    return found == m_functionData.end() ? nullptr : &found->second;
}

IKJSModuleCode* KZybProject::CreateCodeModule(const QString& name)
{
    const std::vector modules = codeModules();
    // A code module that is still an empty default is renamed and used before another one is
    // added.
    const auto unused = std::ranges::find_if(modules, &KZybModuleCode::IsEmptyDefault);
    const ComPtr<IKJSModuleCode> module = unused != modules.end() ? *unused : addCodeModule();
    if (module)
        module->SetName(Utf16(name));
    return module && !module->IsClosing() ? module.get() : nullptr;
}
