#include "host/host.h"
#include "support/ratio.h"

#include <zodar/module.h>
#include <zodar/window.h>

#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <random>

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
const Ratio findGrowth("find_growth", 15, findAndClear(100'000), findAndClear(10'000));

} // namespace
