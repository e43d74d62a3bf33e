#pragma once

#include <zodar/text_block.h>

#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>

#include <optional>

// All that the layout of a line depends on, taken at one moment.
struct LineImage
{
    // The line must have a document.
    explicit LineImage(const KTextBlock& line);

    QString text;
    QTextCharFormat format;
    QTextOption option;
    double margin;
};

// One line, laid out in rows: nearly always just one. Qt has no fonts without a QGuiApplication; then there
// is one row, and x counts columns.
class LineLayout
{
public:
    struct Row
    {
        int start;
        int length;
    };

    explicit LineLayout(const LineImage& line);

    const QString& text() const { return m_text; }
    int rowCount() const;
    int rowAt(int column) const;
    Row row(int index) const;
    double xAt(int column) const;
    int columnAt(int rowIndex, double x) const;

private:
    QString m_text;
    std::optional<QTextLayout> m_layout;
};

// In pixels; 0 without a QGuiApplication.
int characterWidth(QChar character, const QTextCharFormat& format);
