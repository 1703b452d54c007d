// Salted digests of document passwords and the check of typed answers.
#include "bench/document_password.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QtEndian>
#include <QRandomGenerator>
#include <QStringList>

namespace bench {

namespace {

// Lower-cases the password before UTF-8 encoding, so "Secret" and "SECRET" derive the same key;
// the key is always PasswordKeyBytes long, the length PasswordMatches demands of a stored digest.
QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    return DeriveKeyPbkdf2Sha256(password.toLower().toUtf8(), salt, iterations, PasswordKeyBytes);
}

// Used by StoredPasswordForm only when the caller passes no salt; each of the PasswordSaltBytes
// bytes is drawn from 0 to 255 by the system generator.
QByteArray RandomSalt()
{
    QByteArray salt(PasswordSaltBytes, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& byte : salt)
        byte = char(random->bounded(256));
    return salt;
}

// Constant time, so a wrong answer tells nothing of how close it came.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // Arrays of unequal length return at once; only the comparison of equal-length arrays takes
    // the same time whatever their contents.
    if (a.size() != b.size())
        return false;
    // OR-ing every XOR leaves a nonzero bit for any differing byte, and the loop never exits
    // early.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QByteArray DeriveKeyPbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    if (length < 1)
        return {};
    // The password is the HMAC key of every round, so one code object serves them all.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    key.reserve(length);
    // Each block adds one SHA-256 output of 32 bytes; a length of 32 runs one block, while 40 runs
    // two and truncate cuts the surplus 24 bytes. The counter starts at 1, as PBKDF2 requires.
    for (quint32 block = 1; key.size() < length; ++block) {
        // U1 = HMAC(salt || INT(block)); Ui = HMAC(Ui-1); the block is U1 ^ ... ^ Uc.
        char index[4];
        // The block number goes after the salt as four big-endian bytes.
        qToBigEndian(block, index);
        mac.reset();
        mac.addData(salt);
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray sum = u;
        // With iterations of 1 or less this loop does not run, and the block is U1 alone.
        for (int round = 1; round < iterations; ++round) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype i = 0; i < sum.size(); ++i)
                sum[i] = char(sum[i] ^ u[i]);
        }
        key += sum;
    }
    key.truncate(length);
    return key;
}

QString StoredPasswordForm(const QString& password, const QByteArray& salt, int iterations)
{
    // An empty salt argument means a fresh random salt, so every call without a salt stores a
    // different payload for the same password.
    const QByteArray useSalt = salt.isEmpty() ? RandomSalt() : salt;
    return PasswordDigestMark + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(useSalt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(DeriveKey(password, useSalt, iterations).toBase64());
}

bool IsDigestPasswordForm(const QString& payload)
{
    return payload.startsWith(PasswordDigestMark);
}

bool PasswordMatches(const QString& payload, const QString& answer)
{
    // A payload without the mark is the older clear-text form, so both sides are lower-cased and
    // compared directly.
    if (!IsDigestPasswordForm(payload))
        return answer.toLower() == payload.toLower();

    // After the mark, "100000$<salt>$<digest>" splits into exactly three parts; any extra or
    // missing "$" fails the match.
    const QStringList parts = payload.mid(PasswordDigestMark.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool numeric = false;
    const int iterations = parts[0].toInt(&numeric);
    // Non-numeric, zero, negative or over-limit counts are refused before any hashing is done.
    if (!numeric || iterations < 1 || iterations > MaxPasswordIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A malformed base64 part, an empty salt or a digest of any length other than PasswordKeyBytes
    // fails without deriving a key.
    if (!salt || !digest || (*salt).isEmpty() || (*digest).size() != PasswordKeyBytes)
        return false;
    return SameBytes(DeriveKey(answer, *salt, iterations), *digest);
}

} // namespace bench
