#pragma once

// What an editor would ask in a box. A title may be empty.

#include <QString>

#include <optional>

// The code of the chosen button. An empty line chooses the default button; at the end of input the box is
// closed, which answers Cancel where there is one, Abort for Abort/Retry/Ignore and No for Yes/No.
int AskMessageBox(const QString& prompt, const QString& title, std::uint32_t style);

// An empty line answers with the default text.
std::optional<QString> AskInputBox(const QString& prompt, const QString& title, const QString& defaultText);

bool AskToLoadLibrary(const QString& path);
