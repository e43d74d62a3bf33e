#pragma once

#include <QStringView>

#include <vector>

// JavaScript also ends a line at U+2028 and U+2029, even inside a string; a code document does not. This
// converts between the two counts for one script.
class KEngineLines
{
public:
    explicit KEngineLines(QStringView script = {});

    int toEngine(int line) const;
    int fromEngine(int engineLine) const;

private:
    // The engine's lines that begin in the middle of one of the document's, in order.
    std::vector<int> m_extraLines;
};
