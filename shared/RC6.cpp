/*
 * Enciphers a stretch of a seekable stream in place with the RC6 block cipher, 16 bytes at a time.
 * The key bytes are folded into 16 words, which are expanded once into 44 round keys used for
 * every block. Each block is enciphered on its own, with nothing carried over from the one before.
 */
#include "shared/RC6.h"

#include <QIODevice>
#include <array>
#include <bit>

namespace ormel {
namespace {

constexpr int Rounds = 20;
constexpr int KeyWords = 16; // 64-byte key
constexpr int TableSize = 2 * Rounds + 4;
constexpr uint32_t P32 = 0xB7E15163u;
constexpr uint32_t Q32 = 0x9E3779B9u;
constexpr int BlockSize = 16;

using RoundKeys = std::array<uint32_t, TableSize>;

// Only the low five bits of n count, so callers may pass whole words: 35 rotates by 3.
uint32_t rotl(uint32_t x, uint32_t n)
{
    return std::rotl(x, static_cast<int>(n & 31u));
}

uint32_t loadWord(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void storeWord(unsigned char* p, uint32_t w)
{
    p[0] = static_cast<unsigned char>(w);
    p[1] = static_cast<unsigned char>(w >> 8);
    p[2] = static_cast<unsigned char>(w >> 16);
    p[3] = static_cast<unsigned char>(w >> 24);
}

// The key text is repeated cyclically up to a multiple of 64 bytes and folded into 16 words, so
// any key length gives a full-size key; a 64-byte key gives exactly its own little-endian words.
std::array<uint32_t, KeyWords> deriveKeyWords(const QByteArray& key)
{
    const qsizetype n = key.size();
    // Rounds up to whole 64-byte passes: 10 bytes give 64, 65 give 128. The key must not be empty,
    // since n is the divisor below.
    const qsizetype extended = (n + 63) / 64 * 64;
    std::array<uint32_t, KeyWords> L {};
    for (qsizetype m = 0; m * 4 < extended; ++m) {
        unsigned char b[4];
        for (int k = 0; k < 4; ++k)
            b[k] = static_cast<unsigned char>(key[(m * 4 + k) % n]);
        const uint32_t w = loadWord(b);
        uint32_t& slot = L[static_cast<size_t>(m % KeyWords)];
        // On the first pass the slot is zero and simply takes w; later passes rotate what is there
        // by w before mixing.
        slot = rotl(slot, w) ^ w;
    }
    return L;
}

RoundKeys keySchedule(std::array<uint32_t, KeyWords> L)
{
    RoundKeys S;
    S[0] = P32;
    for (int i = 1; i < TableSize; ++i)
        S[i] = S[i - 1] + Q32;
    uint32_t A = 0, B = 0;
    size_t i = 0, j = 0;
    // 132 steps: three passes over S, while L is cycled just over eight times. B must use the A
    // computed in the same step.
    for (int s = 0; s < 3 * TableSize; ++s) {
        A = S[i] = rotl(S[i] + A + B, 3);
        B = L[j] = rotl(L[j] + A + B, A + B);
        i = (i + 1) % TableSize;
        j = (j + 1) % KeyWords;
    }
    return S;
}

void encryptBlock(const RoundKeys& S, unsigned char* block)
{
    uint32_t A = loadWord(block), B = loadWord(block + 4), C = loadWord(block + 8), D = loadWord(block + 12);
    // S[0] and S[1] go in before the rounds, S[2] to S[41] within them, S[42] and S[43] after.
    B += S[0];
    D += S[1];
    for (int i = 1; i <= Rounds; ++i) {
        const uint32_t t = rotl(B * (2 * B + 1), 5);
        const uint32_t u = rotl(D * (2 * D + 1), 5);
        A = rotl(A ^ t, u) + S[2 * i];
        C = rotl(C ^ u, t) + S[2 * i + 1];
        const uint32_t a = A;
        A = B;
        B = C;
        C = D;
        D = a;
    }
    A += S[2 * Rounds + 2];
    C += S[2 * Rounds + 3];
    storeWord(block, A);
    storeWord(block + 4, B);
    storeWord(block + 8, C);
    storeWord(block + 12, D);
}

} // namespace

// Returns 1 on success, 0 on failure; blocks written before a failure stay enciphered. A tail
// shorter than 16 bytes is left unchanged: a count of 40 enciphers 32 bytes.
int RC6EncryptStream(QIODevice* AStream, const QByteArray& AKey, int64_t ACount)
{
    if (!AStream || !AStream->isOpen() || AStream->isSequential())
        return 0;
    if (ACount < 0)
        ACount = 0;
    if (AKey.isEmpty()) {
        // Without a key only the position moves, at most to the end: size 100, position 90 and
        // count 40 give 100.
        const qint64 target = std::min<qint64>(AStream->pos() + ACount, std::max(AStream->size(), AStream->pos()));
        return AStream->seek(target) ? 1 : 0;
    }
    const RoundKeys S = keySchedule(deriveKeyWords(AKey));
    unsigned char block[BlockSize];
    for (int64_t left = ACount; left >= BlockSize; left -= BlockSize) {
        const qint64 at = AStream->pos();
        if (AStream->read(reinterpret_cast<char*>(block), BlockSize) != BlockSize)
            return 0;
        encryptBlock(S, block);
        // Reading moved the position on, so it goes back for the write to cover the same block.
        if (!AStream->seek(at) || AStream->write(reinterpret_cast<const char*>(block), BlockSize) != BlockSize)
            return 0;
    }
    return 1;
}

} // namespace ormel
