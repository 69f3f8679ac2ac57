#include "shared/RC6.h"

#include "QtPrinters.h"
#include <QBuffer>

#include <gtest/gtest.h>

using namespace ormel;

namespace {

QByteArray encrypted(const QByteArray& key, QByteArray data, int64_t count = -1)
{
    QBuffer buf(&data);
    buf.open(QIODevice::ReadWrite);
    EXPECT_EQ(RC6EncryptStream(&buf, key, count < 0 ? data.size() : count), 1);
    buf.close();
    return data;
}

QByteArray key64(int mul, int add)
{
    QByteArray k;
    for (int i = 0; i < 64; ++i)
        k.append(static_cast<char>((i * mul + add) & 255));
    return k;
}

QByteArray pattern(int n)
{
    QByteArray k;
    for (int i = 0; i < n; ++i)
        k.append(static_cast<char>(i));
    return k;
}

} // namespace

// Expected ciphertexts come from tests/shared/rc6_reference.py, an RC6 written separately from the
// published algorithm and checked there against the published test vectors. Those vectors use 16-,
// 24- and 32-byte keys loaded byte by byte; only a 64-byte key folds into the same words, so the
// 64-byte rows are the ones where this cipher must equal the published RC6 exactly.
TEST(RC6, BlocksAgreeWithIndependentReference)
{
    struct Row {
        QByteArray key, plain, cipher;
    };
    const Row rows[] = {
        {key64(1, 0), QByteArray(16, '\0'), "bacc6b306a49e95c9137a5d68a7c3e99"},
        {key64(1, 0), "02132435465768798a9bacbdcedfe0f1", "977d0fc11221951ce7598f02a6de37fa"},
        {key64(1, 0), "ffeeddccbbaa99887766554433221100", "b74dc9b4465824102f23d522be707e5d"},
        {key64(37, 11), QByteArray(16, '\0'), "568dd3538da3742dd43f6015e22f5d6e"},
        {key64(37, 11), "02132435465768798a9bacbdcedfe0f1", "8fca468209dd40872d808dd08c5f3f22"},
        {key64(37, 11), "ffeeddccbbaa99887766554433221100", "b39692f84c0e5dc3490376ee6021e16b"},
        // keys of other lengths: repeated to a multiple of 64 bytes, a 128-byte key folds twice
        {"secret", QByteArray(16, '\0'), "52bd0e9b8270ffa16fd94ba8a403ed69"},
        {pattern(100), QByteArray(16, '\0'), "0f508b7070f2376d7c7a34fbe47100aa"},
        {pattern(128), QByteArray(16, '\0'), "46b5c2122fbe10d13b6a4f3c4b9c14c2"},
    };
    for (const Row& r : rows) {
        const QByteArray plain = r.plain.size() == 16 ? r.plain : QByteArray::fromHex(r.plain);
        EXPECT_EQ(encrypted(r.key, plain).toHex(), r.cipher) << r.key.toHex().constData();
    }
}

TEST(RC6, KeysExtendingToTheSameBytesAreEquivalent)
{
    const QByteArray plain = "0123456789abcdef";
    // 8 divides 64: the key and its double both become the same 64 bytes
    EXPECT_EQ(encrypted("abcdefgh", plain), encrypted("abcdefghabcdefgh", plain));
    // 40 bytes extend to 64, the doubled 80 bytes to 128: different keys
    const QByteArray k40 = pattern(40);
    EXPECT_NE(encrypted(k40, plain), encrypted(k40 + k40, plain));
}

TEST(RC6, OnlyCompleteBlocksWithinCountAreEnciphered)
{
    const QByteArray key = key64(1, 0);
    const QByteArray zeros(16, '\0');
    const QByteArray block = QByteArray::fromHex("bacc6b306a49e95c9137a5d68a7c3e99");

    // 20 bytes: one block enciphered, the 4-byte tail unchanged
    EXPECT_EQ(encrypted(key, zeros + "WXYZ"), block + "WXYZ");
    // ECB: equal blocks give equal ciphertext; the count limits the blocks touched
    EXPECT_EQ(encrypted(key, zeros + zeros + zeros), block + block + block);
    EXPECT_EQ(encrypted(key, zeros + zeros + zeros, 31), block + zeros + zeros);

    // from the current position on
    QByteArray data = "head" + zeros + "tail";
    QBuffer buf(&data);
    buf.open(QIODevice::ReadWrite);
    buf.seek(4);
    EXPECT_EQ(RC6EncryptStream(&buf, key, 16), 1);
    EXPECT_EQ(buf.pos(), 20);
    buf.close();
    EXPECT_EQ(data, "head" + block + "tail");
}

TEST(RC6, EmptyKeyOnlyMovesThePosition)
{
    QByteArray data = "some plain text that stays";
    const QByteArray before = data;
    QBuffer buf(&data);
    buf.open(QIODevice::ReadWrite);
    EXPECT_EQ(RC6EncryptStream(&buf, QByteArray(), 10), 1);
    EXPECT_EQ(buf.pos(), 10);
    EXPECT_EQ(RC6EncryptStream(&buf, QByteArray(), 1000), 1); // not past the end, nothing appended
    EXPECT_EQ(buf.pos(), before.size());
    buf.close();
    EXPECT_EQ(data, before);
}

TEST(RC6, FailuresGiveZero)
{
    QByteArray data(32, 'x');
    {
        QBuffer ro(&data);
        ro.open(QIODevice::ReadOnly);
        EXPECT_EQ(RC6EncryptStream(&ro, "k", 32), 0);
    }
    EXPECT_EQ(data, QByteArray(32, 'x'));
    {
        QBuffer rw(&data);
        rw.open(QIODevice::ReadWrite);
        EXPECT_EQ(RC6EncryptStream(&rw, "k", 48), 0); // the stream ends before the count
    }
    EXPECT_NE(data.left(16), QByteArray(16, 'x')) << "the blocks before the failure stay enciphered";
    EXPECT_EQ(RC6EncryptStream(nullptr, "k", 16), 0);
}
