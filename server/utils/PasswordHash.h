#pragma once
// The stored forms of a user's password (AdmUsers.Password). The server writes one form only: a
// salted slow hash of the password's UTF-8 bytes, "$pbkdf2-sha512$<iterations>$<salt>$<hash>" with
// salt and hash in base64. It still recognises the forms older versions stored, so that their users
// can log in once and get the new form written.
#include <QString>
#include <cstdint>

namespace ormel::server {

inline constexpr int32_t kDefaultPasswordIterations = 210000;

// The form written today, with a fresh random salt; an iteration count below 1 means the default.
// Raises EOrmelError when the hashing library fails.
QString MakePasswordHash(const QString& APassword, int32_t AIterations = kDefaultPasswordIterations);
bool IsPasswordHash(const QString& AStored);

// The SHA-512 form of older versions: the upper-case hexadecimal digest of the password in which
// every character above code 127 is "?". Only for matching stored values.
QString GetPasswordHash(const QString& APassword);

// Which stored form the password matches, tried in this order.
enum class TPasswordForm : uint8_t {
    pfNone,
    pfHash, // the salted form
    pfSHA512,
    pfDigits, // EncryptToDigitString with the password as its own key
    pfSafeChars, // EncryptToSafeString
    pfPlain, // clear text, accepted only when the stored value is shorter than 24 characters
    // The SHA-512 form matched only because the password's non-ASCII characters became "?": any
    // password of that shape would; refused, and the stored value left as it is.
    pfMappedOnly,
};
TPasswordForm MatchStoredPassword(const QString& AStored, const QString& APassword);

} // namespace ormel::server
