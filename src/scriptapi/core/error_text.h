#pragma once

// The translated texts of failed script calls.

#include <com/result.h>

#include <QString>

#include <optional>

// `key` may be null.
QString Translate(const char* english, const char* key);

// The text of a ScriptError about the function or member `name`; nothing for any other code.
std::optional<QString> ScriptErrorText(HRESULT code, QStringView name);

// The text of a failure that has none of its own.
QString GeneralErrorText();
