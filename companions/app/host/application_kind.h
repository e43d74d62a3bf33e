#pragma once

#include <zodar/event_info.h>
#include <zodar/host_application.h>

#include <string_view>

// What an application's documents are to the macros that handle their events.
struct DocumentClass
{
    const char* name = "Document";
    int events = EventSourceKind::None;
    const char* closingEvent = "Close";
    bool canCancelClosing = false;
};

// An application of the suite that the command can stand for.
struct ApplicationKind
{
    std::string_view code;
    std::uint32_t type;
    int applicationEvents = EventSourceKind::None;
    DocumentClass document = {};
};

// The first is the default.
inline constexpr ApplicationKind kApplicationKinds[] = {
    {"ulx",
     ApplicationType::Spreadsheet,
     EventSourceKind::Spreadsheet,
     {"Workbook", EventSourceKind::Workbook, "BeforeClose", true}},
    {"qel",
     ApplicationType::WordProcessor,
     EventSourceKind::WordProcessor,
     {"Document", EventSourceKind::Document}},
    {"qvu", ApplicationType::Presentation, EventSourceKind::Presentation},
    {"pdf", ApplicationType::PdfEditor},
};

// Null for an unknown code.
inline const ApplicationKind* FindApplicationKind(std::string_view code)
{
    for (const ApplicationKind& kind : kApplicationKinds) {
        if (kind.code == code)
            return &kind;
    }
    return nullptr;
}
