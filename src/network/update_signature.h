// Ed25519 detached signatures of program updates (libsodium): keys and
// signatures as hexadecimal text, the check of bytes and of a file on disk.
#pragma once

#include <QByteArray>
#include <QString>

namespace network {

inline constexpr int PublicKeyBytes = 32;
inline constexpr int SecretKeyBytes = 64;
inline constexpr int SignatureBytes = 64;

// The bytes of a hexadecimal text of exactly size bytes; empty when it is not one.
QByteArray KeyFromHex(const QString& hex, int size);
// True when signature (64 raw bytes) signs data under publicKey (32 raw bytes).
bool SignatureValid(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
// The file as it is now on disk against its signature file.
bool FileSignatureValid(const QString& path, const QString& signaturePath, const QByteArray& publicKey);
// For the signing tool and the tests.
bool GenerateKeyPair(QByteArray& publicKey, QByteArray& secretKey);
QByteArray Sign(const QByteArray& data, const QByteArray& secretKey);

} // namespace network
