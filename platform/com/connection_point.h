#pragma once

// How an automation object lets others hear its events.

#include <com/unknown.h>

// The listeners to one event interface.
struct IConnectionPoint : IUnknown
{
    static constexpr IID kIid{"B196B286-BAB4-101A-B69C-00AA00341D07"};

    // Holds the sink, which must offer the event interface, until Unadvise() is given the cookie.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
};

struct IConnectionPointContainer : IUnknown
{
    static constexpr IID kIid{"B196B284-BAB4-101A-B69C-00AA00341D07"};

    // The caller owns a reference to `*point`.
    virtual HRESULT FindConnectionPoint(const IID& events, IConnectionPoint** point) = 0;
};
