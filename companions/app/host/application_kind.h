#pragma once

#include <zodar/host_application.h>

#include <string_view>

// An application of the suite that the command can stand for.
struct ApplicationKind
{
    std::string_view code;
    std::uint32_t type;
};

// The first is the default.
inline constexpr ApplicationKind kApplicationKinds[] = {
    {"ulx", ApplicationType::Spreadsheet},
    {"qel", ApplicationType::WordProcessor},
    {"qvu", ApplicationType::Presentation},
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
