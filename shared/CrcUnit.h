#pragma once
// The checksum the client and the server compare to decide whether a cached file must travel again.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ormel {

// CRC-32 (IEEE 802.3, as zlib computes it) of the whole file; 0 for an empty file. Raises
// EOrmelError "Ошибка при вычислении контрольной суммы файла!" when the file cannot be opened or read.
uint32_t FileCrc32(const QString& AFileName);
// The same of bytes in memory.
uint32_t Crc32(const QByteArray& ABytes);

} // namespace ormel
