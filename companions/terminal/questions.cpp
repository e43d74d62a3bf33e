#include "questions.h"

#include "console.h"

#include <suite/terminal_text.h>

#include <QStringList>

namespace {

struct Button
{
    const char* label;
    int code;
};

constexpr Button kOk{"OK", 1};
constexpr Button kCancel{"Cancel", 2};
constexpr Button kAbort{"Abort", 3};
constexpr Button kRetry{"Retry", 4};
constexpr Button kIgnore{"Ignore", 5};
constexpr Button kYes{"Yes", 6};
constexpr Button kNo{"No", 7};

// A message box's style holds the set of buttons in its lowest four bits, and the preset one in bits 8 and 9.
constexpr std::uint32_t kButtonSetMask = 0xF;
constexpr int kPresetShift = 8;
constexpr std::uint32_t kPresetMask = 0x3;

// What closing the box answers: Cancel where there is one, else the first button that gives up.
struct ButtonSet
{
    std::vector<Button> buttons;
    Button closing;
};

const ButtonSet kButtonSets[] = {
    {{kOk}, kOk},
    {{kOk, kCancel}, kCancel},
    {{kAbort, kRetry, kIgnore}, kAbort},
    {{kYes, kNo, kCancel}, kCancel},
    {{kYes, kNo}, kNo},
    {{kRetry, kCancel}, kCancel},
};

// The texts come from the macro, and would drive the terminal as they stand.
QString withTitle(const QString& title, const QString& prompt)
{
    return vrx::Printable(title.isEmpty() ? prompt : title + ": " + prompt);
}

// Asks until the answer begins a button's label, or is its code. Nobody answers at the end of input: the box
// is closed.
int choose(const QString& question, const ButtonSet& set, const Button& preset)
{
    QStringList labels;
    for (const Button& button : set.buttons)
        labels.append(button.label);

    while (const std::optional<QString> line = Ask(question + " [" + labels.join(u'/') + "] ")) {
        const QString answer = line->trimmed();
        if (answer.isEmpty())
            return preset.code;
        for (const Button& button : set.buttons) {
            if (QString(button.label).startsWith(answer, Qt::CaseInsensitive)
                || answer.toInt() == button.code)
                return button.code;
        }
    }
    return set.closing.code;
}

} // namespace

int AskMessageBox(const QString& prompt, const QString& title, std::uint32_t style)
{
    const std::size_t set = style & kButtonSetMask;
    const std::size_t preset = (style >> kPresetShift) & kPresetMask;
    if (set == 0 || set >= std::size(kButtonSets)) {
        Say(withTitle(title, prompt));
        return kOk.code;
    }
    const std::vector<Button>& buttons = kButtonSets[set].buttons;
    return choose(withTitle(title, prompt), kButtonSets[set], buttons[preset < buttons.size() ? preset : 0]);
}

std::optional<QString> AskInputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString offer = defaultText.isEmpty() ? QString() : " [" + vrx::Printable(defaultText) + u']';
    const std::optional<QString> answer = Ask(withTitle(title, prompt) + offer + u' ');
    return answer && answer->isEmpty() ? defaultText : answer;
}

bool AskToLoadLibrary(const QString& path)
{
    const ButtonSet yesOrNo = {{kYes, kNo}, kNo};
    return choose("Let the macro load the native library " + vrx::Printable(path) + u'?', yesOrNo, kNo)
           == kYes.code;
}
