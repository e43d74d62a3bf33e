#pragma once

#include <QStringList>

#include <vector>

// The rows of a list box or a combo box. Rows and columns count from 0.
class ItemList
{
public:
    struct Row
    {
        QStringList cells; // those past its end are empty
        bool selected = false;
    };
    static constexpr int kNoRow = -1;

    const std::vector<Row>& rows() const { return m_rows; }
    int count() const { return static_cast<int>(m_rows.size()); }
    bool has(int row) const { return row >= 0 && row < count(); }

    // The first row with that text in the column, or the first that is selected; else kNoRow.
    int find(int column, const QString& text) const;
    int firstSelected() const;

    // These need a row that exists; insert() also takes the place after the last.
    QString cell(int row, int column) const { return m_rows[row].cells.value(column); }
    void setCell(int row, int column, const QString& text);
    void insert(int row, Row content) { m_rows.insert(m_rows.begin() + row, std::move(content)); }
    void remove(int row) { m_rows.erase(m_rows.begin() + row); }
    void select(int row, bool selected) { m_rows[row].selected = selected; }

    // With kNoRow, nothing stays selected.
    void selectOnly(int row);
    void clear() { m_rows.clear(); }

private:
    template <class Predicate>
    int findRow(Predicate matches) const;

    std::vector<Row> m_rows;
};
