// Update signatures over libsodium.
#include "network/update_signature.h"

#include <QFile>
#include <sodium.h>

namespace network {

namespace {

// sodium_init runs only on the first call, through the function-local static, and every later call
// reuses its result. A return of 1, meaning libsodium was already set up, counts as ready, which
// is why the test is ">= 0".
bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The size test runs before anything is read, so a file above limit is refused unread. A file that
// fails to open, or a read that sets an error, also gives false.
bool ReadSmallFile(const QString& path, qint64 limit, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

// With size 32 the trimmed text must be exactly 64 hexadecimal digits. Any other length or
// character gives an empty array, which then fails the size tests in SignatureValid.
// QByteArray::fromHex alone would skip bad characters instead.
QByteArray KeyFromHex(const QString& hex, int size)
{
    const QString trimmed = hex.trimmed();
    if (trimmed.size() != size * 2)
        return {};
    for (const QChar ch : trimmed)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(ch))
            return {};
    return QByteArray::fromHex(trimmed.toLatin1());
}

// The lengths are checked first because libsodium reads fixed-size buffers through these raw
// pointers. A return of 0 from the verify call means the signature matches.
bool SignatureValid(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    if (!SodiumReady() || signature.size() != SignatureBytes || publicKey.size() != PublicKeyBytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData()))
        == 0;
}

// The data may be up to 1 GiB (1 << 30) and the signature file up to 4096 bytes. The signature
// must still be exactly SignatureBytes long. The signature file is not read if the data file
// fails.
bool FileSignatureValid(const QString& path, const QString& signaturePath, const QByteArray& publicKey)
{
    QByteArray data;
    QByteArray signature;
    return ReadSmallFile(path, qint64(1) << 30, data) && ReadSmallFile(signaturePath, 4096, signature)
        && SignatureValid(data, signature, publicKey);
}

// Both buffers are resized first so they hold the exact lengths libsodium writes into.
bool GenerateKeyPair(QByteArray& publicKey, QByteArray& secretKey)
{
    if (!SodiumReady())
        return false;
    publicKey.resize(PublicKeyBytes);
    secretKey.resize(SecretKeyBytes);
    return crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
               reinterpret_cast<unsigned char*>(secretKey.data()))
        == 0;
}

// Gives an empty array for a wrong-sized key. The length output is passed as nullptr because a
// detached signature always fills SignatureBytes.
QByteArray Sign(const QByteArray& data, const QByteArray& secretKey)
{
    if (!SodiumReady() || secretKey.size() != SecretKeyBytes)
        return {};
    QByteArray signature(SignatureBytes, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()),
        reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature;
}

} // namespace network
