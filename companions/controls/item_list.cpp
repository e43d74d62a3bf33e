/*
 * Searches the rows from the top and changes their cells and selection in place.
 */
#include "item_list.h"

#include <algorithm>

template <class Predicate>
int ItemList::findRow(Predicate matches) const
{
    const auto found = std::ranges::find_if(m_rows, matches);
    return found == m_rows.end() ? kNoRow : static_cast<int>(found - m_rows.begin());
}

int ItemList::find(int column, const QString& text) const
{
    // A column past the row's end reads as empty, so an empty text matches a short row.
    return findRow([&](const Row& row) { return row.cells.value(column) == text; });
}

int ItemList::firstSelected() const
{
    return findRow(&Row::selected);
}

void ItemList::setCell(int row, int column, const QString& text)
{
    // Setting column 2 of {a} first pads the row to three cells.
    QStringList& cells = m_rows[row].cells;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

void ItemList::selectOnly(int row)
{
    for (int each = 0; each < count(); ++each)
        select(each, each == row);
}
