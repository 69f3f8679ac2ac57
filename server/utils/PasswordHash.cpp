/*
 * Creates salted PBKDF2 password hashes and finds out which stored form a given password matches.
 * MakePasswordHash and VerifyHash share Derive, and the iteration count and salt travel inside the
 * stored text, so a value stays checkable when the default count changes. MatchStoredPassword
 * sends prefixed values to VerifyHash and compares the others with the older forms one by one. A
 * failure inside the hashing library raises EOrmelError instead of yielding a result.
 */
#include "server/utils/PasswordHash.h"

#include "core/OrmelError.h"
#include "shared/CommonUnit.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace ormel::server {

namespace {

const QString kPrefix = QStringLiteral("$pbkdf2-sha512$");

[[noreturn]] void HashingUnavailable()
{
    throw EOrmelError(QStringLiteral("Подсистема хеширования не доступна! На сервере приложения отсутствует одна из "
                                     "библиотек \"libcrypto\" или \"libssl\"."));
}
constexpr int kSaltSize = 16;
constexpr int kHashSize = 64;
// A stored count above this is not a value the server wrote; checking it would only cost time.
constexpr int64_t kMaxIterations = 100000000;
// Without padding, the 16 salt bytes take 22 characters and the 64 hash bytes 86.
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray Derive(const QString& APassword, const QByteArray& ASalt, int32_t AIterations)
{
    const QByteArray bytes = APassword.toUtf8();
    QByteArray out(kHashSize, '\0');
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), static_cast<int>(bytes.size()),
            reinterpret_cast<const unsigned char*>(ASalt.constData()), static_cast<int>(ASalt.size()), AIterations, EVP_sha512(),
            kHashSize, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        HashingUnavailable();
    return out;
}

struct TParsedHash {
    int32_t Iterations = 0;
    QByteArray Salt;
    QByteArray Hash;
};

// After the prefix exactly three fields must follow: count, salt and hash. AOut is written only
// when all of them are valid. The salt may have any length but zero, while the hash must have
// kHashSize bytes because VerifyHash compares that many.
bool ParseHash(const QString& AStored, TParsedHash& AOut)
{
    if (!AStored.startsWith(kPrefix))
        return false;
    const QStringList parts = AStored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const qlonglong iterations = parts[0].toLongLong(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[2].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashSize)
        return false;
    // The cast cannot lose anything: kMaxIterations is far below the largest int32_t.
    AOut.Iterations = static_cast<int32_t>(iterations);
    AOut.Salt = salt.decoded;
    AOut.Hash = hash.decoded;
    return true;
}

bool VerifyHash(const QString& AStored, const QString& APassword)
{
    TParsedHash h;
    if (!ParseHash(AStored, h))
        return false;
    const QByteArray derived = Derive(APassword, h.Salt, h.Iterations);
    // CRYPTO_memcmp takes the same time wherever the first difference lies, so the timing does not
    // tell how much of the hash agreed.
    return CRYPTO_memcmp(derived.constData(), h.Hash.constData(), kHashSize) == 0;
}

} // namespace

QString MakePasswordHash(const QString& APassword, int32_t AIterations)
{
    const int32_t iterations = AIterations < 1 ? kDefaultPasswordIterations : AIterations;
    QByteArray salt(kSaltSize, '\0');
    // A failure must stop here, since the buffer would otherwise remain all zeros and serve as the
    // salt.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltSize) != 1)
        HashingUnavailable();
    const QByteArray hash = Derive(APassword, salt, iterations);
    return kPrefix + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64(kBase64))
        + QLatin1Char('$') + QString::fromLatin1(hash.toBase64(kBase64));
}

bool IsPasswordHash(const QString& AStored)
{
    TParsedHash h;
    return ParseHash(AStored, h);
}

QString GetPasswordHash(const QString& APassword)
{
    QByteArray ascii;
    // Going through UCS-4 turns a character outside the basic plane into one "?"; walking the
    // UTF-16 units would give two and a different digest.
    for (const char32_t c : APassword.toUcs4())
        ascii += c > 127 ? '?' : static_cast<char>(c);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(ascii.constData(), static_cast<size_t>(ascii.size()), digest, &size, EVP_sha512(), nullptr) != 1)
        HashingUnavailable();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(size)).toHex().toUpper());
}

TPasswordForm MatchStoredPassword(const QString& AStored, const QString& APassword)
{
    // No stored value is no password, not an empty one.
    if (AStored.isEmpty())
        return TPasswordForm::pfNone;
    // A prefixed value is decided here for good, so a malformed one gives pfNone and never reaches
    // the clear-text comparison below.
    if (AStored.startsWith(kPrefix))
        return VerifyHash(AStored, APassword) ? TPasswordForm::pfHash : TPasswordForm::pfNone;
    // That form turned every character above code 127 into "?": only an ASCII password is told apart
    // from the others of its shape.
    const bool mapped = AStored == GetPasswordHash(APassword);
    bool ascii = true;
    for (const QChar c : APassword)
        ascii = ascii && c.unicode() < 128;
    if (mapped && ascii)
        return TPasswordForm::pfSHA512;
    if (AStored == EncryptToDigitString(APassword, APassword))
        return TPasswordForm::pfDigits;
    if (AStored == EncryptToSafeString(APassword))
        return TPasswordForm::pfSafeChars;
    if (AStored.size() < 24 && AStored == APassword)
        return TPasswordForm::pfPlain;
    return mapped ? TPasswordForm::pfMappedOnly : TPasswordForm::pfNone;
}

} // namespace ormel::server
