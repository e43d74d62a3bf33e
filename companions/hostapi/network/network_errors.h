#pragma once

// The numbers of a reply's error, as the library's network interface has them.
enum NetworkError : int {
    kNoError = 0,
    kConnectionRefused = 1,
    kRemoteHostClosed = 2,
    kHostNotFound = 3,
    kTimeout = 4,
    kSslHandshakeFailed = 6,
    kUnknownNetworkError = 99,
    // A whole answer with a status of 400 to 499, or of 500 to 599.
    kUnknownContentError = 299,
    kUnknownServerError = 499,
    kProtocolUnknown = 301,
    // A reply that breaks HTTP's framing, or that is too large.
    kProtocolFailure = 399,
};
