#include <suite/terminal_text.h>

#include <unistd.h>

namespace vrx {
namespace {

constexpr char16_t kLastC0 = 0x1F;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kLastC1 = 0x9F;

bool isControl(QChar unit)
{
    return (unit <= kLastC0 && unit != u'\t') || (unit >= kDelete && unit <= kLastC1);
}

// The marks that reorder what follows them, and the separators that end a line or a paragraph as "\n" does:
// either can make a line read as another.
bool movesText(QChar unit)
{
    const char16_t code = unit.unicode();
    return code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) || code == 0x2028
           || code == 0x2029 || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString Printable(QStringView text)
{
    constexpr std::pair<char16_t, const char*> kNamed[] = {{u'\n', "\\n"}, {u'\r', "\\r"}};

    QString shown;
    shown.reserve(text.size());
    for (const QChar unit : text) {
        if (movesText(unit)) {
            shown += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QChar(u'0'));
            continue;
        }
        if (!isControl(unit)) {
            shown += unit;
            continue;
        }
        const auto* const named =
            std::ranges::find_if(kNamed, [&](const auto& entry) { return entry.first == unit; });
        shown += named != std::end(kNamed) ? QString(named->second)
                                           : QStringLiteral("\\x%1").arg(unit.unicode(), 2, 16, QChar(u'0'));
    }
    return shown;
}

bool ShowsStyles(int descriptor)
{
    return isatty(descriptor) && qEnvironmentVariableIsEmpty("NO_COLOR") && qgetenv("TERM") != "dumb";
}

} // namespace vrx
