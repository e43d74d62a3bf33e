#pragma once

#include <cstdint>

// One elementary change of a code document. Undoing or redoing it turns the record into its opposite.
struct KTextUndoCommand
{
    enum Command : std::uint16_t {
        Inserted = 0,
        Removed = 1,
        BlockInserted = 2, // a line was split
        BlockRemoved = 3,  // two lines were joined
        BlockAdded = 4,    // an empty line came
        BlockDeleted = 5,  // an empty line went
    };

    // What a cursor does that stands exactly where the change happens.
    enum Operation : std::uint8_t { KeepCursor = 0, MoveCursor = 1 };

    Command command = Inserted;
    bool inEditBlock = false;
    bool endsEditBlock = false;
    Operation operation = MoveCursor;
    int stringPosition = 0; // in the document's text buffer
    int position = 0;
    int length = 0;
    int revision = 0; // the line's, before the change
    // The cursor of the module's window, before the change.
    int cursorPosition = -1;
    int cursorAnchor = -1;
};
