/*
 * Enciphers short texts with AES-256-GCM under a key kept in a file, and deciphers them again.
 * Protect gets the key through ReadOrCreateKey, which makes the file when no key can be read from
 * it; Unprotect uses ReadKey alone and so never creates one. What passes between the two methods
 * is one text: a prefix, then the base64 of nonce, tag and cipher text in that order, so a change
 * of layout has to be made in both. Protect raises on failure, while Unprotect returns nothing.
 */
#include "server/utils/SettingsProtection.h"

#include "core/OrmelError.h"
#include "server/utils/ServerPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ormel::server {

namespace {

constexpr int kKeySize = 32; // AES-256
constexpr int kNonceSize = 12; // GCM
constexpr int kTagSize = 16;
const QLatin1String kPrefix("ormp1:");

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Asks for one byte more than a key has, so that a longer file is told from a proper one: its read
// gives 33 bytes and is refused, as is a shorter file.
std::optional<QByteArray> ReadKey(const QString& AFile)
{
    QFile f(AFile);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray key = f.read(kKeySize + 1);
    if (key.size() != kKeySize)
        return std::nullopt;
    return key;
}

// Writes a new key to a temporary file and gives it its final name with link(), which, unlike
// rename(), does not replace an existing file. A key file of the wrong size is therefore kept:
// link() fails, ReadKey refuses the file again and the call raises.
QByteArray ReadOrCreateKey(const QString& AFile)
{
    if (auto key = ReadKey(AFile))
        return *key;
    QDir().mkpath(QFileInfo(AFile).absolutePath());
    QByteArray key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        throw EOrmelError(QStringLiteral("Не удалось создать ключ защиты настроек"));
    const QByteArray path = QFile::encodeName(AFile);
    const QByteArray temp = path + ".tmp" + QByteArray::number(::getpid());
    int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw EOrmelError(QStringLiteral("Не удалось создать файл ключа %1").arg(AFile));
    // The bytes are forced to disk before the file gets its final name, so that a crash does not
    // leave a short or empty key under that name.
    const bool written = ::write(fd, key.constData(), kKeySize) == kKeySize && ::fsync(fd) == 0;
    ::close(fd);
    // link() fails when another writer got there first; then its key is the one to use.
    const bool linked = written && ::link(temp.constData(), path.constData()) == 0;
    ::unlink(temp.constData());
    if (!linked) {
        if (auto other = ReadKey(AFile))
            return *other;
        throw EOrmelError(QStringLiteral("Не удалось создать файл ключа %1").arg(AFile));
    }
    return key;
}

} // namespace

QString DefaultSettingsKeyFile()
{
    const QString configured = qEnvironmentVariable("ORMEL_SETTINGS_KEY");
    if (!configured.isEmpty())
        return configured;
    return ServerStateFolder() + QStringLiteral("settings.key");
}

TSettingsProtector::TSettingsProtector(QString AKeyFile)
    : FKeyFile(std::move(AKeyFile))
{
}

QString TSettingsProtector::Protect(const QString& AClear, const QString& AContext) const
{
    if (AClear.isEmpty())
        return {};
    const QByteArray key = ReadOrCreateKey(FKeyFile);
    const QByteArray plain = AClear.toUtf8();
    const QByteArray aad = AContext.toUtf8();
    // Each call needs a fresh nonce, because GCM must not use one twice with the same key. Equal
    // texts therefore get different stored forms.
    QByteArray nonce(kNonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1)
        throw EOrmelError(QStringLiteral("Не удалось защитить пароль"));
    // GCM adds no padding: the cipher text is exactly as long as the UTF-8 text.
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(kTagSize, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    // An update without an output buffer makes OpenSSL take its input as additional data: the
    // context goes into the tag but is not stored, so Unprotect has to be given the same one. The
    // tag can be fetched only after the final call.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) == 1
        && EVP_EncryptUpdate(
               ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()), static_cast<int>(aad.size()))
            == 1
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len,
               reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<int>(plain.size()))
            == 1
        && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + len, &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    if (!ok)
        throw EOrmelError(QStringLiteral("Не удалось защитить пароль"));
    // "abc" gives 12 + 16 + 3 = 31 bytes, which are 44 base64 characters, or 50 with the prefix.
    return kPrefix + QString::fromLatin1((nonce + tag + cipher).toBase64());
}

std::optional<QString> TSettingsProtector::Unprotect(const QString& AStored, const QString& AContext) const
{
    if (AStored.isEmpty())
        return QString();
    if (!AStored.startsWith(kPrefix))
        return std::nullopt;
    const auto decoded
        = QByteArray::fromBase64Encoding(AStored.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Below 28 bytes there is no whole nonce and tag to cut out.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const auto key = ReadKey(FKeyFile);
    if (!key)
        return std::nullopt;
    const QByteArray& blob = decoded.decoded;
    const QByteArray nonce = blob.left(kNonceSize);
    QByteArray tag = blob.mid(kNonceSize, kTagSize);
    const QByteArray cipher = blob.mid(kNonceSize + kTagSize);
    const QByteArray aad = AContext.toUtf8();
    QByteArray plain(cipher.size(), '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    auto* k = reinterpret_cast<const unsigned char*>(key->constData());
    auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    // The deciphered bytes count for nothing until the final call has compared the tag, which has
    // to be set before it. A wrong key, another context or a changed byte fails there, and plain
    // is dropped.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) == 1
        && EVP_DecryptUpdate(
               ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()), static_cast<int>(aad.size()))
            == 1
        && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
               reinterpret_cast<const unsigned char*>(cipher.constData()), static_cast<int>(cipher.size()))
            == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
    if (!ok)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

} // namespace ormel::server
