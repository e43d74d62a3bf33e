#pragma once

// Steps by character and by word within one line. They agree with those of a QTextLayout, but need neither
// fonts nor a QGuiApplication.

#include <QTextLayout>

bool isBlank(QChar character);
bool isWordSeparator(QChar character);

// `column` is below the line's size.
int nextColumn(const QString& line, int column, QTextLayout::CursorMode mode);
// `column` is above 0.
int previousColumn(const QString& line, int column, QTextLayout::CursorMode mode);
// Past the run of word separators that begins at `column`, or else up to the next blank or separator.
int wordEndColumn(const QString& line, int column);
// The start of the character that `column` lies in; the line's size past its end.
int characterStartColumn(const QString& line, int column);
