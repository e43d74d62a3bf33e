// The element "codemodule" of the project document.

#include "project/module_code.h"

#include <map>

namespace xml = vrx::xml;

namespace {

// Saving and loading share these two words, so a change to either makes break points in existing
// documents unreadable.
constexpr char kEnabled[] = "enable";
constexpr char kDisabled[] = "disable";

// What LoadXml keeps of a break point until the text is in place.
struct StoredBreakPoint
{
    BreakPointStatus status;
    QString condition;
};

// Serves both the enabled and the disabled collection; it needs only a line and a condition from
// each entry. The status comes from the caller.
template <class BreakPoints>
void saveBreakPoints(TiXmlElement& parent, const BreakPoints& breakPoints, const char* status)
{
    for (const auto& [blockIndex, breakPoint] : breakPoints) {
        TiXmlElement& element = xml::AppendElement(parent, "breakpoints");
        element.SetAttribute("linenumber", breakPoint.line);
        xml::SetAttribute(element, "condition", QStringView(breakPoint.condition).toString());
        element.SetAttribute("breakpointStatus", status);
    }
}

std::optional<StoredBreakPoint> readBreakPoint(const TiXmlElement& element)
{
    const QString status = xml::Attribute(element, "breakpointStatus");
    // Any other status, or none, gives nothing, and LoadXml then passes over the element.
    if (status != kEnabled && status != kDisabled)
        return std::nullopt;
    return StoredBreakPoint{status == kEnabled ? BreakPointStatus::Enabled : BreakPointStatus::Disabled,
                            xml::Attribute(element, "condition")};
}

} // namespace

void KZybModuleCode::SaveXml(TiXmlElement& parent)
{
    TiXmlElement& element = appendElement(parent, kElement);
    element.SetAttribute("id", GetId());

    // GetItem gives null past the last window, which ends the loop.
    for (int index = 0; IKZybModuleWindow* const window = GetWindows()->GetItem(index); ++index) {
        TiXmlElement& stored = xml::AppendElement(element, "window");
        stored.SetAttribute("cursorpos", window->GetCursor()->position());
        // Marks the current window, which LoadXml matches with the window that a new module
        // already has.
        xml::SetBoolAttribute(stored, "actived", window == GetWindow());
        xml::SetBoolAttribute(stored, "visible", window->IsVisible());
    }
    xml::AppendTextElement(element, "codetext", m_document->ToPlainText());
    saveBreakPoints(element, m_document->GetEnabledBreakPoints(), kEnabled);
    saveBreakPoints(element, m_document->GetDisabledBreakPoints(), kDisabled);
    for (const auto& [blockIndex, line] : m_document->GetBookMarks())
        xml::AppendElement(element, "bookmarks").SetAttribute("linenumber", line);
}

bool KZybModuleCode::LoadXml(const TiXmlElement& element)
{
    // These need the text, which may come after them.
    std::vector<std::pair<ComPtr<IKZybModuleWindow>, int>> cursors;
    // Keyed by line, so a line has one break point at most and they are set from the top down.
    std::map<int, StoredBreakPoint> breakPoints;
    std::vector<int> bookMarks;

    bool hasText = false;
    for (const TiXmlElement* const child : xml::ChildElements(element)) {
        const std::string& kind = child->ValueStr();
        // The code text is the one child whose content is read; the others carry attributes alone.
        if (kind != "codetext")
            xml::ExpectNoContent(*child);
        if (kind == "window") {
            // Init has already made one window. The active element takes that one over and the
            // others get new windows, so a module saved with 3 windows, one of them active, comes
            // back with 3 and not 4.
            IKZybModuleWindow* const window =
                xml::BoolAttribute(*child, "actived") ? GetWindow() : GetWindows()->CreateWindow(true);
            if (!window)
                continue;
            window->SetVisibleSilently(xml::BoolAttribute(*child, "visible"));
            // Holds the window until its cursor can be placed.
            cursors.emplace_back(window, xml::IntAttribute(*child, "cursorpos"));
        } else if (kind == "codetext") {
            // Only one can be the module's text.
            if (std::exchange(hasText, true))
                xml::NoteTextAltered(*child);
            // A later text replaces an earlier one, and one that cannot be read leaves the
            // document as it is.
            if (const std::optional<QString> text = xml::Text(child))
                m_document->SetPlainText(*text);
        } else if (kind == "breakpoints" && child->Attribute("linenumber")) {
            if (const std::optional<StoredBreakPoint> breakPoint = readBreakPoint(*child)) {
                const auto [entry, isNew] =
                    breakPoints.insert_or_assign(xml::IntAttribute(*child, "linenumber"), *breakPoint);
                if (!isNew)
                    xml::NoteLeftOut(*child);
            }
        } else if (kind == "bookmarks" && child->Attribute("linenumber")) {
            bookMarks.push_back(xml::IntAttribute(*child, "linenumber"));
        } else if (kind != "breakpoints" && kind != "bookmarks") {
            // The next save would lose it.
            xml::NoteLeftOut(*child);
        }
    }

    // Cursor positions, break points and bookmarks refer to places in the text, so they are
    // applied only after all children have been read, whatever their order.
    for (const auto& [window, position] : cursors)
        window->SetCursorPosition(position);
    for (const auto& [line, breakPoint] : breakPoints)
        m_document->FindBlockByNumber(line).setBreakPoint(breakPoint.status, true, breakPoint.condition);
    for (const int line : bookMarks)
        m_document->FindBlockByNumber(line).setBookMarkStatus(BookMarkStatus::Set);
    // No child makes the whole element unusable, so the module is kept even when parts of it were
    // passed over.
    return true;
}
