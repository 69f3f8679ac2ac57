#pragma once
// RC6-32/20 in electronic-codebook mode, keyed by a text, as the older stored password forms use it.
// Every call keeps its own key material, so any thread may encipher at the same time.
#include <QByteArray>
#include <cstdint>

class QIODevice;

namespace ormel {

// Enciphers in place, from the stream's current position, every complete 16-byte block within the
// next ACount bytes; a shorter tail stays as it is. AKey is single-byte text; an empty key only moves
// the position forward by ACount bytes (never past the end). Returns 1, or 0 when reading or writing
// failed (the stream may then be partly enciphered). The stream must be readable, writable and seekable.
int RC6EncryptStream(QIODevice* AStream, const QByteArray& AKey, int64_t ACount);

} // namespace ormel
