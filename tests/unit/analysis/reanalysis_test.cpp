#include "analysis/assist/assistant.h"
#include "analysis/inference/environment.h"
#include "analysis/syntax/parser.h"
#include "support/files.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <random>

using namespace KJSLint;

namespace {

constexpr int kLinesPerPiece = 250;
constexpr int kPiecesOfJQuery = 12;
constexpr int kEdits = 200;
constexpr int kPlacesPerModule = 16;
constexpr int kModulesAsked = 4;
constexpr int kNameVariants = 8;

QString readLibrary(const QString& path)
{
    QFile file("/usr/share/javascript/" + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The first module, which the others use: each line in its variants. The first is the one at the start, the
// second changes only what the users' passes do not read (a local, a member of an instance), and the others
// change what they see: a member more or less, another result or kind of value, a name renamed or gone.
const std::vector<QStringList> kLibraryLines = {
    {"var lib = {count: 1, label: 'a', nested: {deep: 1}};",
     "var lib = {count: 1, label: 'a', nested: {deep: 1}, extra: 2};",
     "var lib = {count: 1, nested: {deep: 1}};", ""},
    {"function libMake(a) { var made = {a: a, from: lib}; return made; }",
     "function libMake(a) { var t = 1; var made = {a: a, from: lib}; return made; }",
     "function libMake(a) { var made = {a: a, from: lib}; return lib; }", ""},
    {"function libText(s) { return s + '!'; }", "function libText(s) { var u = s; return s + '!'; }",
     "function libTextRenamed(s) { return s + '!'; }", "function libText(s) { return 1; }"},
    {"class LibBase { constructor() { this.x = 1; } area() { return 2; } }",
     "class LibBase { constructor() { this.x = 1; this.y = 'b'; } area() { return 2; } }",
     "class LibBase { constructor() { this.x = 1; } area() { return 'c'; } }", ""},
    {"var libKind = 1;", "var libKind = 2;", "var libKind = 'a';", "var libKind = {k: 1};",
     "var libKind = function () { return 1; };"},
    {"function libUse(p) { var local = {p: p, q: lib.count}; return local.p; }",
     "function libUse(p) { var local = {p: p, q: lib.count}; var more = local; return local.p; }",
     "function libUse(p) { return p; }", ""},
};

// What uses the library: the second module.
const char* const kLibraryUsers =
    "var useMade = libMake(2);\nvar useFrom = useMade.from.nested;\n"
    "var useText = libText('x');\nvar useBase = new LibBase();\n"
    "var useKind = libKind;\nclass UseDerived extends LibBase { more() { return this.x; } }\n"
    "var useLocal = libUse(1); var useCount = lib.count;\n";

// A library and its users; real libraries, one cut into pieces that begin and end anywhere; and two modules
// whose names the edits use in every other.
QStringList projectTexts()
{
    QStringList texts = {"// the library", kLibraryUsers};
    const QStringList jquery = readLibrary("jquery/jquery.js").split('\n');
    for (int piece = 0; piece < kPiecesOfJQuery; ++piece)
        texts += jquery.mid(piece * kLinesPerPiece, kLinesPerPiece).join('\n');
    for (const char* locale : {"de", "fr", "ja", "es", "it", "nl"})
        texts += readLibrary(QString("moment/locale/%1.js").arg(locale));
    texts += readLibrary("lodash/fp/mapping.fp.js");
    texts += "var shared = {count: 1, label: 'a'};\nfunction make(a) { return {a: a, self: shared}; }\n"
             "class Base { constructor() { this.x = 1; } area() { return 2; } }\n";
    texts += "shared.extra = make(1);\nvar made = make(shared);\nmade.self.count = 'x';\n";
    texts.removeAll({});
    return texts;
}

// Lines that declare, assign and read across modules, %1 a number shared by several.
const char* const kSnippets[] = {
    "var g%1 = {a: 1, b: shared};",
    "shared.m%1 = make('x');",
    "function f%1(p, q) { return shared; }",
    "g%1 = f%1(1, 2).count;",
    "class C%1 extends Base { m() { return this.x; } }",
    "var x%1 = new C%1(); x%1.y = make(2);",
    "Object.prototype.z%1 = 1;",
    "String.prototype.s%1 = function () { return this; };",
    "var {a: q%1, label} = made.self;",
    "made.n%1 = {__proto__: shared, k: f%1};",
    "u%1 = [1, 2].concat(g%1);",
    "function h%1() { var local = {v: g%1}; return local; } h%1().v.",
    "var r%1 = libMake(%1).from; r%1.",
    "var k%1 = new LibBase(); k%1.area();",
};

class Project
{
public:
    explicit Project(unsigned seed) : m_random(seed), m_libraryVariants(kLibraryLines.size(), 0)
    {
        for (const QString& text : projectTexts())
            m_parsers.emplace_back(std::make_unique<KJSParserLoose>())->Parse(text);
        m_library = m_parsers.front().get();
        m_library->Parse(libraryText());
    }

    std::size_t size() const { return m_parsers.size(); }
    std::vector<const AstNode*> roots() const
    {
        std::vector<const AstNode*> roots;
        for (const auto& parser : m_parsers)
            roots.push_back(parser->root());
        return roots;
    }
    const KJSParserLoose& parser(std::size_t module) const { return *m_parsers[module]; }

    int pick(int bound) { return std::uniform_int_distribution(0, bound - 1)(m_random); }

    // Inserts a line, deletes one or copies one from another module than the library, and parses the module
    // again.
    std::size_t editOne()
    {
        auto module = static_cast<std::size_t>(pick(static_cast<int>(size())));
        while (m_parsers[module].get() == m_library)
            module = static_cast<std::size_t>(pick(static_cast<int>(size())));
        QStringList lines = m_parsers[module]->source().split('\n');
        const int line = pick(static_cast<int>(lines.size()) + 1);
        switch (pick(3)) {
        case 0:
            if (!lines.isEmpty())
                lines.removeAt(std::min(line, static_cast<int>(lines.size()) - 1));
            break;
        case 1: {
            const auto from = static_cast<std::size_t>(pick(static_cast<int>(size())));
            if (m_parsers[from].get() == m_library) // what declares its names again is a snippet's work
                break;
            const QStringList other = m_parsers[from]->source().split('\n');
            lines.insert(line, other[pick(static_cast<int>(other.size()))]);
            break;
        }
        default:
            lines.insert(line, QString(kSnippets[pick(std::size(kSnippets))]).arg(pick(kNameVariants)));
        }
        // In place, as a module does: the old tree is gone before the analysis.
        m_parsers[module]->Parse(lines.join('\n'));
        return module;
    }

    // Gives a line of the library another of its variants, or its first again, and answers the library's
    // module.
    std::size_t editLibrary()
    {
        const auto line = static_cast<std::size_t>(pick(static_cast<int>(kLibraryLines.size())));
        const int variants = static_cast<int>(kLibraryLines[line].size());
        int& variant = m_libraryVariants[line];
        variant = variant != 0 ? 0 : pick(2) == 0 ? 1 : 1 + pick(variants - 1);
        m_library->Parse(libraryText());
        return moduleOf(m_library);
    }

    // Moves a module to another place after the library, as a user may; everything is analysed again then.
    void moveOne()
    {
        const auto from = 1 + static_cast<std::size_t>(pick(static_cast<int>(size()) - 1));
        const auto to = 1 + static_cast<std::size_t>(pick(static_cast<int>(size()) - 1));
        std::unique_ptr<KJSParserLoose> moved = std::move(m_parsers[from]);
        m_parsers.erase(m_parsers.begin() + static_cast<std::ptrdiff_t>(from));
        m_parsers.insert(m_parsers.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    }

    // Places in a module to ask about: anywhere, after dots, and at the names that the edits share.
    std::vector<int> places(std::size_t module)
    {
        static const QRegularExpression sharedName(R"(\b([fghqrkux]\d|shared|made|lib\w*|use\w*)\b\.?)");
        const QString& text = m_parsers[module]->source();
        std::vector<int> places;
        for (int index = 0; index < kPlacesPerModule; ++index) {
            int place = pick(static_cast<int>(text.size()) + 2);
            if (index % 3 == 1) {
                const int dot = text.indexOf('.', place);
                place = dot < 0 ? place : dot + 1 + pick(3);
            } else if (const QRegularExpressionMatch name = sharedName.match(text, place);
                       index % 3 == 2 && name.hasMatch()) {
                place = name.capturedEnd() - pick(2);
            }
            places.push_back(place);
        }
        return places;
    }

private:
    QString libraryText() const
    {
        QStringList lines;
        for (std::size_t line = 0; line < kLibraryLines.size(); ++line)
            lines += kLibraryLines[line][m_libraryVariants[line]];
        return lines.join('\n');
    }
    std::size_t moduleOf(const KJSParserLoose* parser) const
    {
        const auto found = std::ranges::find(m_parsers, parser, &std::unique_ptr<KJSParserLoose>::get);
        return static_cast<std::size_t>(found - m_parsers.begin());
    }

    std::mt19937 m_random;
    std::vector<std::unique_ptr<KJSParserLoose>> m_parsers;
    KJSParserLoose* m_library = nullptr;
    std::vector<int> m_libraryVariants;
};

QString sortedList(const CompletionList& list)
{
    QStringList entries;
    for (auto entry = list.begin(); entry != list.end(); ++entry)
        entries += entry.key() + '=' + QString::number(entry.value());
    entries.sort();
    return entries.join(' ');
}

// Everything that an editor can ask at the place, as text.
QString answersAt(KJSContext& context, const KJSParserBase& parser, int place)
{
    const KJSAssistant assistant(context, parser);
    QString answers;
    for (const int flags :
         {0 | CompletionFlag::Members, CompletionFlag::ValueHints | CompletionFlag::Members}) {
        int position = place;
        QString prefix;
        CompletionList list;
        const bool listed = assistant.ListMembersAt(position, prefix, flags, list);
        answers += QString("list %1 %2 %3: %4\n").arg(listed).arg(position).arg(prefix, sortedList(list));
    }
    answers += "info: " + assistant.quickInfoAt(place, QuickInfoMode::Info) + '\n';
    answers += "signature: " + assistant.quickInfoAt(place, QuickInfoMode::Signature) + '\n';
    QSet<QString> names;
    const bool found = assistant.scopeNamesAt(place, names);
    QStringList sorted = names.values();
    sorted.sort();
    answers += QString("scope %1: %2\n").arg(found).arg(sorted.join(' '));
    return answers;
}

unsigned testSeed()
{
    bool isSet = false;
    const int seed = qEnvironmentVariableIntValue("ZODAR_SEED", &isSet);
    return isSet ? static_cast<unsigned>(seed) : 20261229U;
}

} // namespace

// Random edits to random modules of a real project, a third of them to a library that the others use, and now
// and then a module moved. After each, an analysis that reran what it could alone answers everything as one
// that starts afresh. Both ways of keeping the other modules' work are taken often enough to be tested.
// ZODAR_SEED repeats another series.
TEST(Reanalysis, AnswersAsAFreshAnalysisAfterEveryEdit)
{
    const unsigned seed = testSeed();
    KJSEnvironment environment;
    environment.AddDefinitionFile(SourcePath("data/js/ecmascript.json"));
    Project project(seed);
    ASSERT_GT(project.size(), 10U) << "the libraries under /usr/share/javascript are missing";

    KJSContext kept(environment, nullptr);
    kept.runBindingPasses(project.roots());
    bool traced = true;
    for (int edit = 0; edit < kEdits; ++edit) {
        std::size_t changed = 0;
        if (const int kind = project.pick(30); kind == 0) {
            project.moveOne();
            kept.runBindingPasses(project.roots());
            traced = true;
        } else {
            changed = kind < 11 ? project.editLibrary() : project.editOne();
            const bool alone = kept.rerunBindingPasses(changed, project.roots()[changed]);
            // What an untraced analysis did is not known, so nothing of it can be kept.
            ASSERT_TRUE(traced || !alone) << "seed " << seed << ", edit " << edit;
            if (!alone) {
                traced = project.pick(4) != 0;
                kept.runBindingPasses(project.roots(), traced);
            }
        }

        KJSContext fresh(environment, nullptr);
        fresh.runBindingPasses(project.roots());
        for (int asked = 0; asked < kModulesAsked; ++asked) {
            const std::size_t module = asked == 0 ? changed : project.pick(static_cast<int>(project.size()));
            for (const int place : project.places(module)) {
                const QString expected = answersAt(fresh, project.parser(module), place);
                ASSERT_EQ(answersAt(kept, project.parser(module), place), expected)
                    << "seed " << seed << ", edit " << edit << ", module " << module << ", place " << place;
            }
        }
    }
    // Else the test shows nothing.
    const KJSAnalysisCounts& counts = kept.counts();
    EXPECT_GT(counts.alone, kEdits / 25) << "seed " << seed;
    EXPECT_GT(counts.keptReaders, kEdits / 25) << "seed " << seed;
    EXPECT_GT(counts.refused, kEdits / 25) << "seed " << seed;
    std::printf("%d edits: %d alone, %d keeping their readers, %d refused\n", kEdits, counts.alone,
                counts.keptReaders, counts.refused);
}

// Each case edits one module of a small project; "^" marks where to ask. Whether the edited module may be
// analysed alone depends on what the others read of it, and it of them, and when.
TEST(Reanalysis, AnswersAsAFreshAnalysisWhereModulesMeet)
{
    struct Case
    {
        QStringList before;
        std::size_t edited;
        QString after;
    };
    const Case cases[] = {
        // What a later module's passes bind is not there yet when an earlier one binds.
        {{"var g = f().count; g^", "function f() { return {count: 1}; }"}, 0, "var g = f().count;  g^"},
        // Another module added to an object of the edited one.
        {{"var a = {x: 1};", "a.y = 2; a.^"}, 0, "var a = {x: 1, z: 2};"},
        {{"var xa = 1;", "var y = xa; y^"}, 0, "var xa = 'a';"},
        // A name that an earlier module looked for in vain.
        {{"var y = later; y^", "var other;"}, 1, "function later() { return 1; }"},
        {{"var s = 1;", "function k() { return s; } var t = k(); t^"}, 1, "function k() { return 'a'; } t^"},
        // What the edited module gave to another's values goes with the old text.
        {{"var o = {a: 1};", "o.a = 'x';"}, 1, "o.a = true; o.a^"},
        {{"var o = {a: 1};", "o.b = 1;"}, 1, "o.c = 1; o.^"},
        // What others read of the edited module: kept where it stays the same, and seen where it changes.
        {{"function f() { return {a: 1}; }", "var r = f(); r.^"},
         0,
         "function f() { var t = 0; return {a: 1, b: 2}; }"},
        {{"function f() { return {a: 1}; }", "var r = f().a; r^"}, 0, "function f() { return {a: 'x'}; }"},
        {{"var k = 1;", "var u = k; u^"}, 0, "var k = 'a';"},
        {{"var k = 1;", "var u = k; u^"}, 0, "var k = function () {};"},
        {{"function f() {}", "var r = f; r^"}, 0, "function g() {}"},
        {{"function f() {}", "var r = f; r^"}, 0, ""},
        {{"var lib = {a: {x: 1}};", "var q = lib.a; q.^"}, 0, "var lib = {b: 0, a: {x: 1}};"},
        {{"var lib = {a: {x: 1}};", "var q = lib.a; q.^"}, 0, "var lib = {a: {x: 1, y: 2}};"},
        {{"var lib = {a: {x: 1}};", "var q = lib.a; q.^"}, 0, "var lib = {c: {x: 1}};"},
        {{"var lib = {a: 1};", "lib.b = 2; var u = lib; u.^"}, 0, "var lib = {a: 1, c: 3};"},
        {{"class B { constructor() { this.x = 1; } }", "var b = new B(); b.^"},
         0,
         "class B { constructor() { this.x = 1; this.y = 2; } }"},
        {{"class B { m() { return 1; } }", "class D extends B {} var d = new D(); d.^"},
         0,
         "class B { m() { return 1; } n() {} }"},
    };
    KJSEnvironment environment;
    environment.AddDefinitionFile(SourcePath("data/js/ecmascript.json"));
    for (const auto& [before, edited, after] : cases) {
        std::vector<std::unique_ptr<KJSParserLoose>> parsers;
        std::vector<const AstNode*> roots;
        for (const QString& text : before)
            roots.push_back(
                parsers.emplace_back(std::make_unique<KJSParserLoose>())->Parse(QString(text).remove('^')));
        KJSContext kept(environment, nullptr);
        kept.runBindingPasses(roots);

        roots[edited] = parsers[edited]->Parse(QString(after).remove('^'));
        if (!kept.rerunBindingPasses(edited, roots[edited]))
            kept.runBindingPasses(roots);
        KJSContext fresh(environment, nullptr);
        fresh.runBindingPasses(roots);

        const std::size_t asked = after.contains('^') ? edited : before.size() - 1;
        const int place = (asked == edited ? after : before[asked]).indexOf('^');
        EXPECT_EQ(answersAt(kept, *parsers[asked], place), answersAt(fresh, *parsers[asked], place)) << after;
    }
}
