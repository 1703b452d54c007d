// The PBKDF2 digest of document passwords: our own, over Qt Core, gives the
// bytes Qt Network's QPasswordDigestor gave, so files written before still open.
#include "bench/document_password.h"

#include <QPasswordDigestor>
#include <gtest/gtest.h>

namespace bench {
namespace {

// Each case runs both derivations on the same arguments, and its name becomes the test name's
// suffix through the generator at the end of the instantiation, so every name must be unique and
// usable as an identifier.
struct DigestCase {
    const char* name;
    QByteArray password;
    QByteArray salt;
    int iterations;
    int length;
};

class Pbkdf2 : public ::testing::TestWithParam<DigestCase> { };

TEST_P(Pbkdf2, GivesTheBytesOfQPasswordDigestor)
{
    const DigestCase& c = GetParam();
    // Qt Network's digestor is the reference here: its SHA-256 key for the case is what the bench
    // function must give, byte for byte.
    const QByteArray expected = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, c.password, c.salt, c.iterations, quint64(c.length));
    // This stops the test early if the reference itself gave a different length, so that a later
    // mismatch can only come from the code under test.
    ASSERT_EQ(expected.size(), c.length);
    EXPECT_EQ(DeriveKeyPbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), expected.toHex());
}

// The cases include a key shorter than one 32-byte SHA-256 block, a 77-byte key that needs three
// blocks with the last cut to 13 bytes (32 + 32 + 13), an empty password and salt, and a 100-byte
// password, longer than HMAC-SHA256's 64-byte block.
INSTANTIATE_TEST_SUITE_P(Cases, Pbkdf2,
    ::testing::Values(DigestCase { "OneRound", "secret", "0123456789abcdef", 1, 32 },
        DigestCase { "DocumentKey", "pass word", QByteArray::fromHex("00ff10ef20df30cf40bf50af609f708f"), 1000, 32 },
        DigestCase { "ShortKey", "x", "salt", 7, 5 },
        DigestCase { "ThreeBlocksAndAPart", "longer password with \xc3\xa9", "s", 50, 77 },
        DigestCase { "EmptyPasswordAndSalt", "", "", 3, 40 },
        DigestCase { "KeyLongerThanTheHashBlock", QByteArray(100, 'k'), "salt", 2, 32 }),
    [](const auto& info) { return std::string(info.param.name); });

// The published vector for PBKDF2-HMAC-SHA256 (RFC 7914, section 11).
TEST(Pbkdf2Vector, MatchesThePublishedOne)
{
    // A 64-byte key takes two 32-byte blocks, so this also checks the second block's counter.
    EXPECT_EQ(DeriveKeyPbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
        QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                   "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

TEST(Pbkdf2Vector, NoKeyForALengthBelowOne)
{
    // A length of zero gives an empty array, not a partial block.
    EXPECT_TRUE(DeriveKeyPbkdf2Sha256("passwd", "salt", 1, 0).isEmpty());
}

} // namespace
} // namespace bench
