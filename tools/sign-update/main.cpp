// sign-update: signs a program update (or a data file) for the online update.
//   sign-update --generate SECRET_KEY_FILE PUBLIC_KEY_FILE
//       makes a key pair; each file holds the key in hexadecimal on one line.
//   sign-update SECRET_KEY_FILE FILE [SIGNATURE_FILE]
//       writes the Ed25519 signature of FILE (64 bytes) to SIGNATURE_FILE,
//       FILE.sig by default. The secret key is read from a file so that it
//       never shows in the process list.
#include "network/update_signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

int Fail(const QString& why)
{
    std::fprintf(stderr, "sign-update: %s\n", qPrintable(why));
    return 1;
}

bool WriteFile(const QString& path, const QByteArray& bytes, bool secret)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    return file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--generate")) {
        QByteArray publicKey;
        QByteArray secretKey;
        if (!network::GenerateKeyPair(publicKey, secretKey))
            return Fail(QStringLiteral("no key pair could be made"));
        if (!WriteFile(args[1], secretKey.toHex() + '\n', true) || !WriteFile(args[2], publicKey.toHex() + '\n', false))
            return Fail(QStringLiteral("the key files could not be written"));
        return 0;
    }
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: sign-update --generate SECRET_KEY_FILE PUBLIC_KEY_FILE\n"
                             "       sign-update SECRET_KEY_FILE FILE [SIGNATURE_FILE]\n");
        return 2;
    }
    QFile keyFile(args[0]);
    if (!keyFile.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read the key file %1").arg(args[0]));
    const QByteArray secretKey
        = network::KeyFromHex(QString::fromLatin1(keyFile.read(1024)), network::SecretKeyBytes);
    if (secretKey.isEmpty())
        return Fail(QStringLiteral("the key file does not hold a secret key (128 hexadecimal digits)"));
    QFile input(args[1]);
    if (!input.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(args[1]));
    const QByteArray signature = network::Sign(input.readAll(), secretKey);
    const QString output = args.size() == 3 ? args[2] : args[1] + QStringLiteral(".sig");
    if (signature.isEmpty() || !WriteFile(output, signature, false))
        return Fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
