#include "scriptapi/vba/key_notation.h"

namespace {

using enum os::VirtualKey;
using os::VirtualKey;

constexpr QStringView kModifiers = u"+^%";
constexpr QStringView kBrackets = u"{}()[]";
constexpr QStringView kPlainCharacters = u"`!@#$&*-_=|\\:<>;',?./123456789 0\t";

constexpr int kHighestCount = 65'535;
constexpr int kDeepestGroup = 256;

struct NamedKey
{
    QStringView name;
    VirtualKey code;
};

// F1 to F15 are names too.
constexpr NamedKey kNamedKeys[] = {
    {u"BACKSPACE", Backspace},
    {u"BS", Backspace},
    {u"BREAK", Pause},
    {u"CAPSLOCK", CapsLock},
    {u"CLEAR", Clear},
    {u"DELETE", Delete},
    {u"DEL", Delete},
    {u"DOWN", Down},
    {u"END", End},
    {u"ENTER", Enter},
    {u"ESCAPE", Escape},
    {u"ESC", Escape},
    {u"HELP", Help},
    {u"HOME", Home},
    {u"INSERT", Insert},
    {u"LEFT", Left},
    {u"NUMLOCK", NumLock},
    {u"PGDN", PageDown},
    {u"PGUP", PageUp},
    {u"RETURN", Enter},
    {u"RIGHT", Right},
    {u"SCROLLLOCK", ScrollLock},
    {u"TAB", Tab},
    {u"UP", Up},
};

// What a key types alone and with Shift; 0 where it is not used for that.
struct SymbolKey
{
    VirtualKey code;
    char16_t alone;
    char16_t shifted;
};

constexpr SymbolKey kSymbolKeys[] = {
    {VirtualKey{'1'}, u'1', u'!'},
    {VirtualKey{'2'}, u'2', u'@'},
    {VirtualKey{'3'}, u'3', u'#'},
    {VirtualKey{'4'}, u'4', u'$'},
    {VirtualKey{'5'}, u'5', u'%'},
    {VirtualKey{'6'}, u'6', u'^'},
    {VirtualKey{'7'}, u'7', u'&'},
    {VirtualKey{'8'}, u'8', u'*'},
    {VirtualKey{'9'}, u'9', u'('},
    {VirtualKey{'0'}, u'0', u')'},
    {Grave, u'`', u'~'},
    {KeypadMinus, u'-', 0},
    {Minus, 0, u'_'},
    {Equals, u'=', u'+'},
    {Backslash, u'\\', u'|'},
    {Semicolon, u';', u':'},
    {Apostrophe, u'\'', u'"'},
    {Comma, u',', u'<'},
    {Period, u'.', u'>'},
    {Slash, u'/', u'?'},
    {Space, u' ', 0},
    {Tab, u'\t', 0},
    {LeftBracket, u'[', u'{'},
    {RightBracket, u']', u'}'},
};

std::optional<KeyStroke> keyOfCharacter(QChar character)
{
    const char16_t unit = character.unicode();
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'))
        return KeyStroke{static_cast<VirtualKey>(character.toUpper().unicode()), character.isUpper()};
    for (const SymbolKey& key : kSymbolKeys) {
        if (unit != 0 && (unit == key.alone || unit == key.shifted))
            return KeyStroke{key.code, unit == key.shifted};
    }
    return std::nullopt;
}

// A key's name, or its code in decimal.
std::optional<KeyStroke> keyOfName(const QString& name)
{
    constexpr int kFunctionKeys = 15;

    bool isNumber = false;
    if (const int code = name.toInt(&isNumber); isNumber)
        return std::in_range<std::uint8_t>(code) ? std::optional(KeyStroke{static_cast<VirtualKey>(code)})
                                                 : std::nullopt;
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == name)
            return KeyStroke{key.code};
    }
    for (int number = 1; number <= kFunctionKeys; ++number) {
        if (name == u'F' + QString::number(number))
            return KeyStroke{static_cast<VirtualKey>(static_cast<int>(F1) + number - 1)};
    }
    return std::nullopt;
}

bool isEnter(QChar character)
{
    return character == u'~' || character == u'\r';
}

bool repeatsModifier(QStringView modifiers)
{
    return std::ranges::any_of(kModifiers,
                               [&](QChar each) { return std::ranges::count(modifiers, each) > 1; });
}

// The parse functions take what they have read off the front of `text`, and answer false for a syntax error.
class KeyParser
{
public:
    // keys: (stroke | modifier+ stroke? | LF | anything else, which is skipped)*
    bool parseKeys(QStringView text, const QString& modifiers, int depth)
    {
        if (depth > kDeepestGroup || repeatsModifier(modifiers))
            return false;
        while (text.size() > 1) {
            const auto run =
                std::ranges::find_if(text, [](QChar each) { return !kModifiers.contains(each); });
            const QStringView own = text.left(run - text.begin());
            text = text.mid(own.size());
            if (text.isEmpty() || repeatsModifier(own))
                return false;

            if (startsStroke(text[0])) {
                if (!parseStroke(text, modifiers + own.toString(), depth))
                    return false;
            } else if (own.isEmpty()) {
                if (text[0] == u'[' || text[0] == u']')
                    return false;
                if (text[0] == u'\n')
                    tokens.push_back({modifiers + u'^', KeyStroke{Enter}});
                text = text.mid(1);
            }
        }
        return text.isEmpty() || parseLast(text[0], modifiers);
    }

    std::vector<KeyToken> tokens;

private:
    static bool startsStroke(QChar character)
    {
        return isEnter(character) || character.isLetter() || kPlainCharacters.contains(character)
               || character == u'{' || character == u'(';
    }

    // The last character is typed whatever it is, unless it is a bracket. A modifier is only pressed.
    bool parseLast(QChar character, const QString& modifiers)
    {
        if (kModifiers.contains(character))
            tokens.push_back({modifiers + character, std::nullopt});
        else
            addCharacter(character, modifiers);
        return !kBrackets.contains(character);
    }

    // stroke: character | braces | "(" keys ")"
    bool parseStroke(QStringView& text, const QString& modifiers, int depth)
    {
        if (text[0] == u'{')
            return ParseBraces(text, modifiers);
        if (text[0] == u'(') {
            const std::optional<QStringView> group = ExtractGroup(text);
            return group && parseKeys(*group, modifiers, depth + 1);
        }
        addCharacter(text[0], modifiers);
        text = text.mid(1);
        return true;
    }

    // braces: "{" (character | name | code) "}" | "{" (character | name) " " count "}"
    bool ParseBraces(QStringView& text, const QString& modifiers)
    {
        const qsizetype end = text.startsWith(u"{}}") ? 2 : text.indexOf(u'}');
        if (end < 2)
            return false;
        QStringView key = text.mid(1, end - 1);
        text = text.mid(end + 1);

        KeyToken token{modifiers};
        const bool hasCount = key.size() > 2 && key.contains(u' ');
        if (hasCount) {
            const bool isBlankKey = key.startsWith(u"  ");
            const qsizetype blank = isBlankKey ? 1 : key.indexOf(u' ');
            const QString count = key.mid(blank + 1).toString();
            bool isNumber = false;
            token.count = count.toInt(&isNumber);
            key = key.left(blank);
            if (!isNumber || token.count > kHighestCount || (!isBlankKey && count.contains(u' '))
                || (key.size() > 1 && key[0].isDigit()))
                return false;
        }

        if (key == u"+") {
            token.key = KeyStroke{KeypadPlus};
        } else if (key.size() == 1 && (hasCount || !key[0].isDigit())) {
            token.key = keyOfCharacter(key[0]);
        } else {
            token.key = keyOfName(key.toString().toUpper());
            if (!token.key)
                return false;
        }
        if (token.count > 0)
            tokens.push_back(token);
        return true;
    }

    // What stands between the parenthesis at the front and its partner. {(} and {)} are keys.
    static std::optional<QStringView> ExtractGroup(QStringView& text)
    {
        int open = 1;
        for (qsizetype index = 1; index < text.size(); ++index) {
            if (text[index - 1] == u'{' && text.mid(index + 1).startsWith(u'}'))
                continue;
            if (text[index] == u'(')
                ++open;
            else if (text[index] == u')' && --open == 0)
                return std::exchange(text, text.mid(index + 1)).mid(1, index - 1);
        }
        return std::nullopt;
    }

    void addCharacter(QChar character, const QString& modifiers)
    {
        tokens.push_back({modifiers, isEnter(character) ? KeyStroke{Enter} : keyOfCharacter(character)});
    }
};

} // namespace

std::optional<std::vector<KeyToken>> ParseKeys(QStringView text)
{
    KeyParser parser;
    return parser.parseKeys(text, {}, 0) ? std::optional(std::move(parser.tokens)) : std::nullopt;
}
