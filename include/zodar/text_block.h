#pragma once

#include <com/export.h>
#include <zodar/breakpoint.h>

#include <QString>

#include <map>

class KZybCodeDocument;
class QTextCharFormat;
struct IKZybCodeDocument;
struct IKZybModuleWindow;

// A line's state in each window, by window id.
using KFoldIndentMap = std::map<int, int>; // how many folded regions hold the line
using KHiddenMap = std::map<int, bool>;

// A handle on one line of a code document. It owns nothing and must not outlive the document. It becomes
// invalid when its line is removed; an invalid handle does nothing and answers neutral values.
class ZODAR_API KTextBlock
{
public:
    KTextBlock() = default;
    KTextBlock(KZybCodeDocument* document, int blockIndex);

    bool operator==(const KTextBlock& other) const
    {
        return m_document == other.m_document && m_index == other.m_index;
    }
    bool operator!=(const KTextBlock& other) const { return !(*this == other); }
    bool operator<(const KTextBlock& other) const;

    bool isValid() const;
    IKZybCodeDocument* document() const;
    KZybCodeDocument* docHandle() const { return m_document; }
    // The block index: the line keeps it for life, and a later line may get it again.
    int fragmentIndex() const { return m_index; }

    int position() const;
    // With the separator.
    int length() const;
    // -1 when invalid.
    int blockNumber() const;
    bool contains(int position) const;
    // Past either end lies an invalid handle, whose previous() is the last line.
    KTextBlock next() const;
    KTextBlock previous() const;

    // Without the separator.
    QString text() const;
    QTextCharFormat charFormat() const;
    bool atSpace(int index) const;
    bool atWordSeparator(int index) const;
    // Whether a comment opens outside double quotes.
    bool hasCommentSymbol() const;

    int revision() const;
    void setRevision(int revision);
    // The editor's own number for the line; -1 at first.
    int userState() const;
    void setUserState(int state);

    // An enabled breakpoint is also set in the engine, which may move it to another line or refuse it. Moved
    // onto a line that has one, it joins that one, whose condition then holds where either of the two holds:
    // JoinConditions keeps both, and the engine evaluates each on its own.
    // Without `withCondition`, a breakpoint that is there keeps its condition. False for a blank line.
    bool setBreakPoint(BreakPointStatus status, bool withCondition, const QString& condition);
    // Records a breakpoint that the engine has under `engineId`.
    void _setBreakPoint(BreakPointStatus status, const nubo::vyx_wstring& condition,
                        const nubo::vyx_wstring& engineId);
    BreakPointStatus breakPointStatus() const;
    QString breakPointCondition() const;
    bool setBookMarkStatus(BookMarkStatus status);
    BookMarkStatus bookMarkStatus() const;

    // Folds nest: a line shows again when it was unfolded as often as folded, or through unFolded().
    bool isFolded(IKZybModuleWindow* window) const;
    void setFolded(IKZybModuleWindow* window, bool folded);
    bool isVisible(IKZybModuleWindow* window) const;
    void setVisible(IKZybModuleWindow* window, bool visible);
    void unFolded(IKZybModuleWindow* window);

private:
    friend class KFoldableBlocks;
    friend class KTextCursor;

    int foldDepth(IKZybModuleWindow* window) const;
    void setFoldDepth(IKZybModuleWindow* window, int depth);
    // Whether a folded region begins here, or ends here.
    bool opensFold(IKZybModuleWindow* window) const;
    bool closesFold(IKZybModuleWindow* window) const;
    KFoldIndentMap& getFoldIndentMap();
    KHiddenMap& getHiddenMap();
    void removeEngineBreakPoints();
    // Not once the document is closed.
    bool marksMayChange() const;
    // Nor once the window is.
    bool foldsIn(IKZybModuleWindow* window) const;

    KZybCodeDocument* m_document = nullptr;
    int m_index = 0;
    std::uint32_t m_serial = 0; // tells the line from later ones with its index
};
