#pragma once

// Which event handlers a project can have. A handler is named after its source, "_" and the event.

#include <QString>

#include <list>
#include <string>

struct IKJSProject;

// The kinds of event source that belong to the host. Every other kind is a ControlKind.
namespace EventSourceKind {
enum : int {
    None = -1,
    WordProcessor = 0,
    Document = 1,
    Presentation = 2,
    Spreadsheet = 4,
    Workbook = 5,
};
} // namespace EventSourceKind

// The IDE root owns it.
struct IKApiEventInfo
{
    // Among the sources that BuildObjectList() found last.
    virtual bool IsEventHandler(const char16_t* name) = 0;
    // Finds the project's sources: the application, the document, the forms and all controls.
    virtual void BuildObjectList(IKJSProject* project) = 0;
    // Signatures such as "SheetChange(Sh, rg)".
    virtual const std::list<std::u16string>& GetKindEvents(int kind) = 0;
    // Empty when the kind has no event of exactly this name.
    virtual QString FindEventSignature(const char16_t* eventName, int kind) = 0;
    // Builds the project's list first. EventSourceKind::None when no source has the name.
    virtual int FindObjectKind(const char16_t* objectName, IKJSProject* project) = 0;

protected:
    ~IKApiEventInfo() = default;
};
