#pragma once

#include <zodar/text_cursor.h>

#include <functional>
#include <vector>

// The live cursors of a document, in the order they came. Adding and removing take constant time: a cursor
// that leaves makes a hole, and holes are closed once they outnumber the cursors.
class CursorList
{
public:
    // While one exists, no cursor changes its slot and no slot is used again.
    class Pin
    {
    public:
        explicit Pin(CursorList& list) : m_list(list) { ++m_list.m_pins; }
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;
        ~Pin()
        {
            --m_list.m_pins;
            m_list.closeHoles();
        }

    private:
        CursorList& m_list;
    };

    CursorList() = default;
    CursorList(const CursorList&) = delete;
    CursorList& operator=(const CursorList&) = delete;
    // The remaining cursors become null.
    ~CursorList();

    void add(KTextCursor& cursor);
    void remove(const KTextCursor& cursor);
    bool isOccupied(int slot) const { return m_slots[slot] != nullptr; }

    void adjust(int position, int addedOrRemoved, KTextUndoCommand::Operation operation);
    // Before the lines from the position `from` to the position `to` change, or the way they are laid out.
    void holdX(KZybCodeDocument& document, int from, int to);
    void moveAllToStart();
    // Calls `announce` once for each cursor that was moved. It may create and destroy cursors.
    void takeMoved(const std::function<void(KTextCursor&)>& announce);

private:
    void closeHoles();

    std::vector<KTextCursor*> m_slots;
    std::size_t m_holes = 0;
    int m_pins = 0;
};
