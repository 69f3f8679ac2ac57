/*
 * Computes zlib's CRC-32 of a file, read in blocks, or of bytes in memory.
 */
#include "shared/CrcUnit.h"

#include "core/OrmelError.h"

#include <QFile>
#include <zlib.h>

namespace ormel {

uint32_t FileCrc32(const QString& AFileName)
{
    const auto fail = [] { return EOrmelError(QStringLiteral("Ошибка при вычислении контрольной суммы файла!")); };
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw fail();
    constexpr qint64 BlockSize = 32768;
    char buffer[BlockSize];
    // Called without data, zlib returns the starting value; each block then continues from the
    // previous result, so the block size does not affect the sum.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const qint64 n = file.read(buffer, BlockSize);
        if (n < 0)
            throw fail();
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
    }
    return static_cast<uint32_t>(crc);
}

uint32_t Crc32(const QByteArray& ABytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32_z takes its length as size_t, so a large array is not cut to zlib's 32-bit uInt.
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(ABytes.constData()), static_cast<z_size_t>(ABytes.size()));
    return static_cast<uint32_t>(crc);
}

} // namespace ormel
