/*
 * Checks FileCrc32 against known checksums of files written to a temporary directory, and checks
 * that a path it cannot read raises EOrmelError.
 */
#include "shared/CrcUnit.h"

#include "core/OrmelError.h"

#include "QtPrinters.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ormel;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // EXPECT, not ASSERT: the fatal form needs a function returning void. The destructor of f
    // flushes and closes the file before the caller reads it.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

} // namespace

TEST(FileCrc32, KnownValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(FileCrc32(writeFile(dir, "check.txt", "123456789")), 0xCBF43926u);
    EXPECT_EQ(FileCrc32(writeFile(dir, "empty.bin", {})), 0u);
    // more than two read blocks, value from Python's binascii.crc32
    QByteArray big;
    // The bytes repeat every 251, out of step with power-of-two blocks, so a block read twice or
    // out of order changes the sum.
    for (int i = 0; i < 70000; ++i)
        big.append(static_cast<char>(i % 251));
    EXPECT_EQ(FileCrc32(writeFile(dir, "big.bin", big)), 0x9FE1C7C1u);
}

TEST(FileCrc32, UnreadableFileRaises)
{
    QTemporaryDir dir;
    // One path does not exist, the other exists but is a directory.
    for (const QString& path : {dir.filePath("missing.bin"), dir.path()}) {
        try {
            FileCrc32(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EOrmelError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ошибка при вычислении контрольной суммы файла!"));
        }
    }
}
