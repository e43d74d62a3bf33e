#pragma once

// The notation of SendKeys: characters, ~ for Enter, + ^ % for Shift, Control and Alt, {NAME} and {key
// count}, and parentheses around keys that share their modifiers.

#include <os/virtual_key.h>

#include <QString>

#include <optional>
#include <vector>

struct KeyStroke
{
    bool operator==(const KeyStroke&) const = default;

    os::VirtualKey code;
    bool needsShift = false;
};

struct KeyToken
{
    QString modifiers;            // of + ^ %, as they were written
    std::optional<KeyStroke> key; // nothing when only the modifiers are pressed
    int count = 1;
};

// Nothing for a text with a syntax error.
std::optional<std::vector<KeyToken>> ParseKeys(QStringView text);
