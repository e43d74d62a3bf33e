#pragma once

// A built-in script as it is shipped: its text enciphered with DES, then 128 hexadecimal digits. These are
// the Ed25519 signature of the enciphered body's MD5 digest, written in lower-case hexadecimal.

#include <com/export.h>

#include <QByteArray>

#include <optional>

namespace vrx {

// All keys are raw bytes.
inline constexpr int kCipherKeySize = 8;
inline constexpr int kSigningKeySize = 32;

// Each of these gives nothing for a key of the wrong size.
ZODAR_API std::optional<QByteArray> VerificationKeyFor(const QByteArray& signingKey);
ZODAR_API std::optional<QByteArray> SealScript(const QByteArray& text, const QByteArray& cipherKey,
                                               const QByteArray& signingKey);
// Nothing also for a file that is too short, was altered or does not decipher.
ZODAR_API std::optional<QByteArray> UnsealScript(const QByteArray& file, const QByteArray& cipherKey,
                                                 const QByteArray& verificationKey);

} // namespace vrx
