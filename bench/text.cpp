#include "host/host.h"
#include "support/ratio.h"

#include <zodar/module.h>
#include <zodar/window.h>

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <tuple>

namespace {

constexpr int kKeystrokes = 20'000;

QString code(int lines)
{
    return QStringLiteral("    total = total + price(item) * 2;\n").repeated(lines);
}

struct Keystroke
{
    enum Kind { Text, Backspace, Jump } kind;
    QString text;
    double place = 0; // of a jump, as a share of the document's length
};

// Mostly characters and backspaces, with line breaks, jumps anywhere and some pastes.
std::vector<Keystroke> typingTrace()
{
    std::mt19937 random(1);
    std::discrete_distribution kinds({760, 150, 50, 35, 5});
    std::vector<Keystroke> trace;
    while (trace.size() < kKeystrokes) {
        const Keystroke choices[] = {
            {Keystroke::Text, QChar(static_cast<int>('a' + random() % 26))},
            {Keystroke::Backspace},
            {Keystroke::Text, "\n"},
            {Keystroke::Jump, {}, std::uniform_real_distribution()(random)},
            {Keystroke::Text, code(5)},
        };
        trace.push_back(choices[kinds(random)]);
    }
    return trace;
}

// Every iteration types the trace into the same text: what it did is undone, outside the timing. Its jumps
// are shifted, so that it does not find the places of the last one in the processor's caches.
template <class Cursor, class Length, class UndoAll>
void type(benchmark::State& state, Cursor& cursor, Length length, UndoAll undoAll)
{
    static const std::vector<Keystroke> trace = typingTrace();
    std::mt19937 random(2);
    for (auto _ : state) {
        const double shift = std::uniform_real_distribution()(random);
        for (const Keystroke& key : trace) {
            if (key.kind == Keystroke::Text)
                cursor.insertText(key.text);
            else if (key.kind == Keystroke::Backspace)
                cursor.deletePreviousChar();
            else
                cursor.setPosition(static_cast<int>(std::fmod(key.place + shift, 1) * length()));
        }
        state.PauseTiming();
        undoAll();
        state.ResumeTiming();
    }
}

IKJSModuleCode& moduleOf(Host& host, int lines)
{
    IKJSModules& modules = *host.open("Bench").GetModules();
    auto& module = static_cast<IKJSModuleCode&>(*modules.AddModule(ModuleType::Code, false));
    module.GetDocument()->SetPlainText(code(lines));
    return module;
}

// Through the cursor of the module's window, as an editor does.
Ratio::Side typeInModule(int lines)
{
    return [lines](benchmark::State& state) {
        Host host;
        KTextCursor& cursor = *moduleOf(host, lines).GetWindow()->GetCursor();
        IKZybCodeDocument& document = *cursor.document();
        const auto undoAll = [&] {
            while (document.IsUndoAvailable())
                document.Undo();
        };
        type(
            state, cursor, [&] { return document.CharacterCount(); }, undoAll);
    };
}

Ratio::Side typeInQTextDocument(int lines)
{
    return [lines](benchmark::State& state) {
        QTextDocument document(code(lines));
        QTextCursor cursor(&document);
        const auto undoAll = [&] {
            while (document.isUndoAvailable())
                document.undo();
        };
        type(
            state, cursor, [&] { return document.characterCount(); }, undoAll);
    };
}

// What a person types into a new module, as an editor passes it on: each keystroke is an edit block.
struct HumanKey
{
    enum Kind { Type, Backspace, Jump, Select } kind;
    QString text;     // typed, over the selection if there is one
    int position = 0; // where a jump lands, or where a selection reaches from the caret
};

struct HumanTrace
{
    std::vector<HumanKey> keys;
    QString endText;
};

constexpr int kHumanTextLength = 48'000;

// How often a person does what, as chances.
constexpr double kSlipBeforeACharacter = 0.07; // one or two wrong letters, taken back at once
constexpr double kWordTakenBackAtASpace = 0.05;
constexpr double kBlockClosedAfterALine = 0.4; // when a block is open
constexpr double kClickAfterALine = 0.04;
constexpr double kSelectionTypedOverAfterALine = 0.02;
constexpr double kClickAtALineEnd = 0.5;

// Statements of code typed a character at a time. Slips are put right at once, now and then a word is taken
// back and typed again, a selection is typed over, or the caret is put somewhere else. A line break brings
// the indentation with it, as an editor's does. The trace is played on a plain string as it is made, so
// that its jumps land inside the text and the text it leaves is known.
HumanTrace humanTrace()
{
    static const char* const kNames[] = {"total", "price", "item", "rows",  "sheet", "cell", "name",
                                         "count", "index", "text", "value", "range", "row",  "column"};
    static const char* const kStatements[] = {
        "var %1 = %2(%3);",
        "%1.%2(%n, \"%3\");",
        "if (%1 > %n) {",
        "return %1 + %2 * %n;",
        "for (var %1 = 0; %1 < %2.length; %1++) {",
        "%1 = %1 + %2[%3];",
        "// take %1 from %2",
        "function %1(%2, %3) {",
    };
    std::mt19937 random(3);
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    HumanTrace trace;
    QString& text = trace.endText;
    int caret = 0;
    int indent = 0;
    const auto type = [&](const QString& typed) {
        trace.keys.push_back({HumanKey::Type, typed});
        text.insert(caret, typed);
        caret += static_cast<int>(typed.size());
    };
    const auto backspace = [&](int times) {
        for (; times > 0 && caret > 0; --times) {
            trace.keys.push_back({HumanKey::Backspace});
            text.remove(--caret, 1);
        }
    };

    while (text.size() < kHumanTextLength) {
        QString statement =
            indent > 0 && chance(kBlockClosedAfterALine) ? "}" : kStatements[below(std::size(kStatements))];
        for (const char* placeholder : {"%1", "%2", "%3"})
            statement.replace(placeholder, kNames[below(std::size(kNames))]);
        statement.replace("%n", QString::number(below(1000)));

        for (int at = 0; at < statement.size(); ++at) {
            if (chance(kSlipBeforeACharacter)) {
                const int slips = 1 + below(2);
                for (int slip = 0; slip < slips; ++slip)
                    type(QChar(static_cast<char16_t>(u'a' + below(26))));
                backspace(slips);
            }
            type(QString(statement.at(at)));
            if (statement.at(at) == u' ' && chance(kWordTakenBackAtASpace)) {
                const int takenBack = std::min({3 + below(6), at + 1, caret});
                backspace(takenBack);
                at -= takenBack;
            }
        }
        indent += static_cast<int>(statement.endsWith(u'{')) - static_cast<int>(statement == "}");
        type("\n" + QString(4 * indent, u' '));

        if (chance(kClickAfterALine)) {
            const int place = below(static_cast<int>(text.size()) + 1);
            const int lineEnd = static_cast<int>(text.indexOf(u'\n', place));
            caret = !chance(kClickAtALineEnd) || lineEnd < 0 ? place : lineEnd;
            trace.keys.push_back({HumanKey::Jump, {}, caret});
        }
        if (chance(kSelectionTypedOverAfterALine)) {
            const int reach = std::max(0, caret - 1 - below(30));
            trace.keys.push_back({HumanKey::Select, kNames[below(std::size(kNames))], reach});
            text.replace(reach, caret - reach, trace.keys.back().text);
            caret = reach + static_cast<int>(trace.keys.back().text.size());
        }
    }
    return trace;
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "edit_trace_vs_qtextdocument: %s\n", what);
    std::abort();
}

// Plays the trace into a new, empty text in each iteration; `fresh` makes one, outside the timing. Then
// checks the last one's text, and that undoing every step empties it and redoing them brings it back.
template <class Cursor, class Document, class MoveMode, class Fresh>
void typeHumanTrace(benchmark::State& state, MoveMode keepAnchor, Fresh fresh)
{
    static const HumanTrace trace = humanTrace();
    Cursor* cursor = nullptr;
    Document* document = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        std::tie(cursor, document) = fresh();
        state.ResumeTiming();
        for (const HumanKey& key : trace.keys) {
            if (key.kind == HumanKey::Jump) {
                cursor->setPosition(key.position);
                continue;
            }
            if (key.kind == HumanKey::Select)
                cursor->setPosition(key.position, keepAnchor);
            cursor->beginEditBlock();
            if (key.kind == HumanKey::Backspace)
                cursor->deletePreviousChar();
            else
                cursor->insertText(key.text);
            cursor->endEditBlock();
        }
    }
    require(document->toPlainText() == trace.endText, "the typed text is not the expected one");
    while (document->isUndoAvailable())
        document->undo();
    require(document->toPlainText().isEmpty(), "undoing every step does not empty the text");
    while (document->isRedoAvailable())
        document->redo();
    require(document->toPlainText() == trace.endText, "redoing every step does not bring the text back");
}

// The module's document, under the names that QTextDocument gives it.
struct ModuleDocument
{
    IKZybCodeDocument* document;

    QString toPlainText() const { return document->ToPlainText(); }
    bool isUndoAvailable() const { return document->IsUndoAvailable(); }
    bool isRedoAvailable() const { return document->IsRedoAvailable(); }
    void undo() const { document->Undo(); }
    void redo() const { document->Redo(); }
};

Ratio::Side typeHumanTraceInModule()
{
    return [](benchmark::State& state) {
        Host host;
        IKJSModules& modules = *host.open("Bench").GetModules();
        ComPtr<IKJSModuleCode> module;
        ModuleDocument document{};
        typeHumanTrace<KTextCursor, ModuleDocument>(state, MoveMode::KeepAnchor, [&] {
            if (module)
                module->Delete();
            module = Query<IKJSModuleCode>(modules.AddModule(ModuleType::Code, false));
            document.document = module->GetDocument();
            // An editor's cursor is its window's.
            return std::pair(module->GetWindow()->GetCursor(), &document);
        });
    };
}

Ratio::Side typeHumanTraceInQTextDocument()
{
    return [](benchmark::State& state) {
        std::unique_ptr<QTextDocument> document;
        std::unique_ptr<QTextCursor> cursor;
        typeHumanTrace<QTextCursor, QTextDocument>(state, QTextCursor::KeepAnchor, [&] {
            cursor.reset();
            document = std::make_unique<QTextDocument>();
            cursor = std::make_unique<QTextCursor>(document.get());
            return std::pair(cursor.get(), document.get());
        });
    };
}

Ratio::Side findAndClear(int matches)
{
    return [matches](benchmark::State& state) {
        Host host;
        KTextCursor cursor(moduleOf(host, matches).GetDocument());
        for (auto _ : state) {
            cursor.find("price", false, {});
            cursor.clearFind();
        }
    };
}

const Ratio editVsQt("edit_vs_qtextdocument", 1, typeInModule(10'000), typeInQTextDocument(10'000));
const Ratio editGrowth("edit_growth", 3, typeInModule(1'000'000), typeInModule(10'000));
const Ratio editTraceVsQt("edit_trace_vs_qtextdocument", 0.8, typeHumanTraceInModule(),
                          typeHumanTraceInQTextDocument());
const Ratio findGrowth("find_growth", 15, findAndClear(100'000), findAndClear(10'000));

} // namespace
