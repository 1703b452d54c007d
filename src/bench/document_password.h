// The stored form of a results document's password: a salted PBKDF2 digest of
// the lower-case password, and the check of a typed answer against a stored
// payload in that form or in the older clear-text form.
#pragma once

#include <QByteArray>
#include <QString>

namespace bench {

// Digest payloads begin with this mark. Older files hold the lower-case
// password itself, which can never contain an upper-case letter, so the two
// forms cannot be mistaken for one another.
inline const QString PasswordDigestMark = QStringLiteral("PBKDF2-SHA256$");
inline constexpr int PasswordIterations = 100000;
// A payload asking for more work than this is not a digest we wrote; it matches
// nothing rather than stalling the open.
inline constexpr int MaxPasswordIterations = 1000000;
inline constexpr int PasswordSaltBytes = 16;
inline constexpr int PasswordKeyBytes = 32;

// "PBKDF2-SHA256$" + iterations + "$" + base64 salt + "$" + base64 digest of the
// lower-case password (UTF-8). A fresh random salt unless one is given.
QString StoredPasswordForm(const QString& password, const QByteArray& salt = QByteArray(),
                           int iterations = PasswordIterations);

bool IsDigestPasswordForm(const QString& payload);

// True when the answer, lower-cased, is the password the payload stores.
bool PasswordMatches(const QString& payload, const QString& answer);

// PBKDF2 (RFC 8018) with HMAC-SHA-256: length bytes of key from password and
// salt after iterations rounds (at least one); empty for a length below one.
QByteArray DeriveKeyPbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace bench
