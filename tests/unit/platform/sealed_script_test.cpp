#include <suite/sealed_script.h>

#include <gtest/gtest.h>

namespace {

const QByteArray kCipherKey = "12345678";
const QByteArray kSigningKey(vrx::kSigningKeySize, 's');

std::optional<QByteArray> unseal(const QByteArray& file, const QByteArray& cipherKey = kCipherKey)
{
    return vrx::UnsealScript(file, cipherKey, *vrx::VerificationKeyFor(kSigningKey));
}

} // namespace

TEST(SealedScript, GivesBackTextOfAnyLength)
{
    for (const QByteArray text : {"", "var a;", "8 bytes.", "more than a single block"})
        EXPECT_EQ(unseal(*vrx::SealScript(text, kCipherKey, kSigningKey)), text);
}

TEST(SealedScript, RefusesWhatWasAlteredOrSealedWithOtherKeys)
{
    const QByteArray file = *vrx::SealScript("var secret;", kCipherKey, kSigningKey);
    EXPECT_FALSE(file.contains("secret"));

    for (int index = 0; index < file.size(); ++index) {
        QByteArray altered = file;
        altered[index] = static_cast<char>(file[index] ^ 0x20);
        EXPECT_FALSE(unseal(altered)) << index;
    }
    EXPECT_FALSE(unseal(file.right(128)));
    EXPECT_FALSE(unseal(file, "abcdefgh"));
    EXPECT_FALSE(unseal(file, "short"));
    EXPECT_FALSE(unseal(*vrx::SealScript("var secret;", kCipherKey, QByteArray(vrx::kSigningKeySize, 'x'))));
}
