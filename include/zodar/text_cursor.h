#pragma once

#include <zodar/code_document.h>
#include <zodar/text_block.h>
#include <zodar/text_undo_command.h>

#include <QFlags>
#include <QList>
#include <QTextLayout>

#include <memory>
#include <optional>

class LineLayout;
class QRegExp;
struct LineImage;

enum class MoveMode : std::int32_t { MoveAnchor = 0, KeepAnchor = 1 };

// A block is a line of the document; a line here is a row of its layout, nearly always the whole of it.
enum class MoveOperation : std::int32_t {
    NoMove = 0,
    Start,
    Up,
    StartOfLine,
    StartOfBlock,
    StartOfWord,
    PreviousBlock,
    PreviousCharacter,
    PreviousWord,
    Left,
    WordLeft,
    End, // this and the rest go forwards
    Down,
    EndOfLine,
    EndOfWord,
    EndOfBlock,
    NextBlock,
    NextCharacter,
    NextWord,
    Right,
    WordRight,
};

enum class SelectionType : std::int32_t {
    WordUnderCursor = 0,
    LineUnderCursor,
    BlockUnderCursor,
    Document,
    WordBeforeCursor,
};

enum class AdjustResult : std::int32_t { CursorMoved = 0, CursorUnchanged = 1 };

enum class FindFlag : std::int32_t {
    CaseSensitive = 1, // of a fixed string; a regular expression always is
    WholeWords = 2,
    RegularExpression = 4, // findRange() only
};
using FindFlags = QFlags<FindFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(FindFlags)

// A position or a selection in a code document, and the way to edit it. A cursor follows its text through
// every edit. It does not keep the document alive: without one it is null, does nothing and answers neutral
// values. Moves skip what is folded in the module's current window, and edits unfold what they touch.
class ZODAR_API KTextCursor
{
public:
    KTextCursor() = default;
    explicit KTextCursor(IKZybCodeDocument* document);
    // A position outside the document gives its nearest end.
    KTextCursor(IKZybCodeDocument* document, int position);
    explicit KTextCursor(const KTextBlock& block);
    KTextCursor(const KTextCursor& other);
    KTextCursor& operator=(const KTextCursor& other);
    ~KTextCursor();

    // An assignment that leaves setFromFind() as it is.
    void copy(const KTextCursor& other);
    void toNull();

    bool operator==(const KTextCursor& other) const;
    bool operator!=(const KTextCursor& other) const { return !(*this == other); }
    bool isCopyOf(const KTextCursor& other) const { return *this == other; }
    bool operator<(const KTextCursor& other) const { return position() < other.position(); }
    bool operator<=(const KTextCursor& other) const { return position() <= other.position(); }
    bool operator>(const KTextCursor& other) const { return position() > other.position(); }
    bool operator>=(const KTextCursor& other) const { return position() >= other.position(); }

    bool isNull() const { return m_document == nullptr; }
    IKZybCodeDocument* document() const;
    KZybCodeDocument* docHandle() const { return m_document; }

    // -1 for a null cursor.
    int position() const { return m_position; }
    int anchor() const { return m_anchor; }
    int selectionStart() const { return std::min(m_position, m_anchor); }
    int selectionEnd() const { return std::max(m_position, m_anchor); }

    bool hasSelection() const { return m_position != m_anchor; }
    void clearSelection() { m_anchor = m_position; }
    QString selectedText() const;
    int selectedLineCount() const;
    KTextBlock block() const;
    int blockNumber() const;
    int positionInBlock() const;
    int columnNumber() const;
    bool isAtStart() const;
    bool isAtEnd() const;
    bool isAtBlockStart() const;
    bool isAtBlockEnd() const;
    bool isAtWordStart() const;
    bool isAtWordEnd() const;
    QTextCharFormat charFormat() const;

    // Where Up and Down aim: in pixels, or in columns when the process has no QGuiApplication.
    int verticalMovementX() const;
    void setVerticalMovementX(int x);
    // Aims them at the present position.
    void setX();

    // These two ignore a position outside the document.
    void setPosition(int position, MoveMode mode = MoveMode::MoveAnchor);
    // Leaves the anchor and x. Answers whether the position changed.
    bool setPositionPrivate(int position);
    // False as soon as a step does not move.
    bool movePosition(MoveOperation operation, MoveMode mode = MoveMode::MoveAnchor, int count = 1);
    void select(SelectionType type);

    // Replaces the selection. "\r\n", "\r" and "\n" each stand for a line break.
    void insertText(const QString& text);
    void insertBlock();
    void remove();
    void removeSelectedText();
    void deleteChar();
    void deletePreviousChar();
    // Prefer an EditBlock.
    void beginEditBlock();
    void endEditBlock();
    // Announces `length` characters from the position as changed.
    void markContentsDirty(int length);
    void setCharFormat(const QTextCharFormat& format);
    void mergeCharFormat(const QTextCharFormat& format);

    // Follows a change at `position`, where characters came (positive) or went (negative).
    AdjustResult adjustPosition(int position, int addedOrRemoved, KTextUndoCommand::Operation operation);

    IKZybModuleWindow* getActiveModuleWindow() const;
    bool isInsideFoldedBlocks(int position) const;
    // The nearest position in the operation's direction that is not folded.
    int skipFoldedBlocks(int position, MoveOperation operation) const;
    // Unfolds the regions that border on the lines `first` to `last`, which are about to be edited, and those
    // that hide any of them.
    void unfoldBlock(const KTextBlock& first, const KTextBlock& last, bool insertingLineBreak);
    // Forgets the fold state of a window that goes.
    void adjustBlockDataMap(IKZybModuleWindow* window);

    // A search covers the document, wherever the cursor stands. Its results select the matches; they belong
    // to the document and last until the next search.
    QList<KTextCursor>& find(const QRegExp& expression, bool unused, FindFlags flags);
    QList<KTextCursor>& find(const QString& text, bool unused, FindFlags flags);
    // 1 when there is a match; the results are then those of the first line that has any. The end line and
    // the end column are part of the range.
    int findRange(int startLine, int endLine, int startColumn, int endColumn, const QString& text,
                  FindFlags flags);
    void clearFind();
    // Makes the cursor stay when text is inserted at its position.
    void setFromFind(bool keepPositionOnInsert) { m_keepPositionOnInsert = keepPositionOnInsert; }

private:
    friend class CursorList;
    class Edit;

    // Laying a line out costs many edits, so x is worked out when somebody needs it. Until then it is that
    // of the position; or, if the line was about to change, that of a column in an image of the line.
    struct DeferredX
    {
        static constexpr double kUnknown = -1.0;

        std::optional<double> value = kUnknown;
        std::shared_ptr<const LineImage> line;
        int column = 0;

        bool operator==(const DeferredX&) const = default;
        bool followsPosition() const { return !value && !line; }
    };

    void attach(KZybCodeDocument* document);
    double x() const;
    // Keeps x as it is, although the position or its line changes. `line` is an image of that line.
    void holdX(std::shared_ptr<const LineImage> line, int lineStart);

    bool movePositionPrivate(MoveOperation operation, MoveMode mode);
    std::optional<int> moveTarget(MoveOperation operation);
    std::optional<int> verticalTarget(bool down);
    std::optional<int> wordStartTarget();
    int rowEdge(bool end) const;
    int nextCursorPosition(int position, QTextLayout::CursorMode mode) const;
    int previousCursorPosition(int position, QTextLayout::CursorMode mode) const;
    static LineLayout blockLayout(const KTextBlock& line);
    // unfoldBlock() for the position's line, before an edit there.
    void unfoldLine(bool insertingLineBreak);
    void showHiddenLines(const KTextBlock& first, const KTextBlock& last, IKZybModuleWindow& window);
    // Whether a deletion takes a whole folded region next to the cursor.
    bool skipsFold() const;

    template <class Change>
    void edit(Change change);
    void removeSelection();

    static void findInBlock(const KTextBlock& line, const QRegExp& expression, FindFlags flags,
                            QList<KTextCursor>& results);
    static void findInBlockRange(int from, int to, const KTextBlock& line, const QRegExp& expression,
                                 FindFlags flags, QList<KTextCursor>& results);

    mutable DeferredX m_x;
    int m_position = -1;
    int m_anchor = -1;
    bool m_changed = false; // an edit moved it, and that is yet to be announced
    bool m_keepPositionOnInsert = false;
    int m_slot = 0; // in the document's cursor list
    KZybCodeDocument* m_document = nullptr;
};

// Makes the edits of its lifetime one undo step, and announces them together when it ends.
class ZODAR_API EditBlock
{
public:
    explicit EditBlock(const KTextCursor& cursor) : EditBlock(cursor.docHandle()) {}
    // Without a document it does nothing.
    explicit EditBlock(KZybCodeDocument* document);
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;
    // A receiver's exception passes through.
    ~EditBlock() noexcept(false);

private:
    ComPtr<IKZybCodeDocument> m_document;
};
