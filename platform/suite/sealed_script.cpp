#include <suite/sealed_script.h>

#include <QCryptographicHash>

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/eddsa.h>

namespace vrx {
namespace {

static_assert(kCipherKeySize == DES_KEY_SIZE && kSigningKeySize == ED25519_KEY_SIZE);

constexpr int kTrailerSize = 2 * ED25519_SIGNATURE_SIZE;

const std::uint8_t* bytes(const QByteArray& array)
{
    return reinterpret_cast<const std::uint8_t*>(array.constData());
}

std::uint8_t* writableBytes(QByteArray& array)
{
    return reinterpret_cast<std::uint8_t*>(array.data());
}

QByteArray digestOf(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
}

// What nettle's CBC macros work on.
struct Cipher
{
    des_ctx ctx;
    std::uint8_t iv[DES_BLOCK_SIZE];
};

Cipher makeCipher(const QByteArray& key)
{
    Cipher cipher{};
    des_set_key(&cipher.ctx, bytes(key));
    return cipher;
}

// The last block is filled up with bytes that hold their own number, from 1 to a whole block.
QByteArray encipher(QByteArray text, const QByteArray& key)
{
    const int padding = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;
    text.append(padding, static_cast<char>(padding));
    Cipher cipher = makeCipher(key);
    std::uint8_t* const data = writableBytes(text);
    CBC_ENCRYPT(&cipher, des_encrypt, text.size(), data, data);
    return text;
}

std::optional<QByteArray> decipher(QByteArray body, const QByteArray& key)
{
    if (body.size() % DES_BLOCK_SIZE != 0)
        return std::nullopt;
    Cipher cipher = makeCipher(key);
    std::uint8_t* const data = writableBytes(body);
    CBC_DECRYPT(&cipher, des_decrypt, body.size(), data, data);

    const int padding = data[body.size() - 1];
    if (padding < 1 || padding > DES_BLOCK_SIZE
        || !body.endsWith(QByteArray(padding, static_cast<char>(padding))))
        return std::nullopt;
    return body.chopped(padding);
}

bool isSigned(const QByteArray& body, const QByteArray& trailer, const QByteArray& key)
{
    const QByteArray digest = digestOf(body);
    const QByteArray signature = QByteArray::fromHex(trailer);
    return signature.toHex() == trailer
           && ed25519_sha512_verify(bytes(key), digest.size(), bytes(digest), bytes(signature));
}

} // namespace

std::optional<QByteArray> VerificationKeyFor(const QByteArray& signingKey)
{
    if (signingKey.size() != kSigningKeySize)
        return std::nullopt;
    QByteArray key(ED25519_KEY_SIZE, 0);
    ed25519_sha512_public_key(writableBytes(key), bytes(signingKey));
    return key;
}

std::optional<QByteArray> SealScript(const QByteArray& text, const QByteArray& cipherKey,
                                     const QByteArray& signingKey)
{
    const std::optional<QByteArray> verificationKey = VerificationKeyFor(signingKey);
    if (!verificationKey || cipherKey.size() != kCipherKeySize)
        return std::nullopt;

    const QByteArray body = encipher(text, cipherKey);
    const QByteArray digest = digestOf(body);
    QByteArray signature(ED25519_SIGNATURE_SIZE, 0);
    ed25519_sha512_sign(bytes(*verificationKey), bytes(signingKey), digest.size(), bytes(digest),
                        writableBytes(signature));
    return body + signature.toHex();
}

std::optional<QByteArray> UnsealScript(const QByteArray& file, const QByteArray& cipherKey,
                                       const QByteArray& verificationKey)
{
    if (file.size() <= kTrailerSize || cipherKey.size() != kCipherKeySize
        || verificationKey.size() != ED25519_KEY_SIZE)
        return std::nullopt;
    const QByteArray body = file.chopped(kTrailerSize);
    return isSigned(body, file.right(kTrailerSize), verificationKey) ? decipher(body, cipherKey)
                                                                     : std::nullopt;
}

} // namespace vrx
