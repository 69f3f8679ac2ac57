// The stored password forms: the salted hash the server writes, and the older forms it still matches.
#include "server/utils/PasswordHash.h"
#include "shared/CommonUnit.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;

namespace {
constexpr int32_t kFew = 1000; // the production count is for production; here only the form matters
}

TEST(PasswordHash, TheSaltedFormDescribesItselfAndFitsTheColumn)
{
    const QString a = MakePasswordHash(QStringLiteral("Secret 1"), kFew);
    const QString b = MakePasswordHash(QStringLiteral("Secret 1"), kFew);
    // Base64 without padding: 22 characters hold a 16-byte salt (128 bits / 6, rounded up) and 86
    // hold the 64-byte SHA-512 output (512 / 6, rounded up).
    static const QRegularExpression form(QStringLiteral("^\\$pbkdf2-sha512\\$1000\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{86}$"));
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    // With this count the text has 129 characters: 14 for the name with its "$", 5 for the count,
    // 23 for the salt and 87 for the hash. A six-digit count adds only two.
    EXPECT_LE(a.size(), 256);
    EXPECT_NE(a, b); // a fresh salt each time
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_EQ(MatchStoredPassword(a, QStringLiteral("Secret 1")), TPasswordForm::pfHash);
    EXPECT_EQ(MatchStoredPassword(b, QStringLiteral("Secret 1")), TPasswordForm::pfHash);
    EXPECT_EQ(MatchStoredPassword(a, QStringLiteral("Secret 2")), TPasswordForm::pfNone);
    EXPECT_EQ(MatchStoredPassword(a, QStringLiteral("secret 1")), TPasswordForm::pfNone);
    // A count of 0 selects the default of 210000. This is the only hash in these tests made at the
    // full count, so it costs far more time than the others.
    EXPECT_TRUE(MakePasswordHash(QStringLiteral("x"), 0).startsWith(QStringLiteral("$pbkdf2-sha512$210000$")));
}

TEST(PasswordHash, CyrillicPasswordsOfOneLengthAreToldApart)
{
    const QString mine = QStringLiteral("пароль"), other = QStringLiteral("секрет");
    // The older form cannot tell them apart: each letter became "?" before hashing.
    EXPECT_EQ(GetPasswordHash(mine), GetPasswordHash(other));
    EXPECT_EQ(GetPasswordHash(mine), GetPasswordHash(QStringLiteral("??????")));
    const QString stored = MakePasswordHash(mine, kFew);
    EXPECT_EQ(MatchStoredPassword(stored, mine), TPasswordForm::pfHash);
    // The salted form hashes the letters themselves, so another word of the same length, or the
    // same word in capitals, does not match.
    EXPECT_EQ(MatchStoredPassword(stored, other), TPasswordForm::pfNone);
    EXPECT_EQ(MatchStoredPassword(stored, QStringLiteral("ПАРОЛЬ")), TPasswordForm::pfNone);
}

TEST(PasswordHash, OlderStoredFormsStillMatch)
{
    // Pins the digest as upper-case hexadecimal. Stored values are compared with exact letter
    // case, so a change to lower case would stop them all from matching.
    EXPECT_EQ(GetPasswordHash(QStringLiteral("abc")),
        QStringLiteral("DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D"
                       "4423643CE80E2A9AC94FA54CA49F"));
    const QString pw = QStringLiteral("Пароль-1");
    const struct {
        const char* What;
        QString Stored;
        QString Typed;
        TPasswordForm Expected;
    } cases[] = {
        {"SHA-512 form of an ASCII password", GetPasswordHash(QStringLiteral("Pass-1")), QStringLiteral("Pass-1"),
            TPasswordForm::pfSHA512},
        // "?" stood for every non-ASCII character: the match tells nothing
        {"SHA-512 form of a Cyrillic password", GetPasswordHash(pw), pw, TPasswordForm::pfMappedOnly},
        {"SHA-512 form, another Cyrillic password of that shape", GetPasswordHash(pw), QStringLiteral("Секрет-1"),
            TPasswordForm::pfMappedOnly},
        {"SHA-512 form, the question marks typed", GetPasswordHash(pw), QString(6, QLatin1Char('?')) + QStringLiteral("-1"),
            TPasswordForm::pfSHA512},
        {"SHA-512 form, lower case is not what was stored", GetPasswordHash(pw).toLower(), pw, TPasswordForm::pfNone},
        {"digit form", EncryptToDigitString(pw, pw), pw, TPasswordForm::pfDigits},
        {"safe-character form", EncryptToSafeString(pw), pw, TPasswordForm::pfSafeChars},
        {"plain text of 23 characters", QString(23, QLatin1Char('a')), QString(23, QLatin1Char('a')), TPasswordForm::pfPlain},
        {"plain text of 24 characters is never taken", QString(24, QLatin1Char('a')), QString(24, QLatin1Char('a')),
            TPasswordForm::pfNone},
        {"plain text, another password", QStringLiteral("abc"), QStringLiteral("abd"), TPasswordForm::pfNone},
        {"no stored value is no password", QString(), QString(), TPasswordForm::pfNone},
        {"the stored digest typed as the password", GetPasswordHash(pw), GetPasswordHash(pw), TPasswordForm::pfNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchStoredPassword(c.Stored, c.Typed), c.Expected) << c.What;
}

TEST(PasswordHash, DamagedSaltedValuesMatchNothing)
{
    const QString good = MakePasswordHash(QStringLiteral("pw"), kFew);
    // The leading "$" yields an empty first part, so the salt is parts[3] and the hash parts[4].
    const QStringList parts = good.split(QLatin1Char('$')); // "", "pbkdf2-sha512", count, salt, hash
    // Each value breaks one thing in a good hash: a count that is zero, negative, too large or not
    // a number, a missing field, an empty salt, a shortened hash, an extra field, or a salt that
    // is not Base64.
    for (const QString& bad : {
             QStringLiteral("$pbkdf2-sha512$0$%1$%2").arg(parts[3], parts[4]),
             QStringLiteral("$pbkdf2-sha512$-5$%1$%2").arg(parts[3], parts[4]),
             QStringLiteral("$pbkdf2-sha512$999999999999$%1$%2").arg(parts[3], parts[4]),
             QStringLiteral("$pbkdf2-sha512$x$%1$%2").arg(parts[3], parts[4]),
             QStringLiteral("$pbkdf2-sha512$1000$%1").arg(parts[3]),
             QStringLiteral("$pbkdf2-sha512$1000$$%1").arg(parts[4]),
             QStringLiteral("$pbkdf2-sha512$1000$%1$%2").arg(parts[3], parts[4].left(40)),
             QStringLiteral("$pbkdf2-sha512$1000$%1$%2$").arg(parts[3], parts[4]),
             QStringLiteral("$pbkdf2-sha512$1000$!!!$%1").arg(parts[4]),
         }) {
        EXPECT_FALSE(IsPasswordHash(bad)) << bad.toStdString();
        EXPECT_EQ(MatchStoredPassword(bad, QStringLiteral("pw")), TPasswordForm::pfNone) << bad.toStdString();
        // A damaged value must not fall back to the plain-text form, where typing it as it stands
        // would match. All of these are longer than 23 characters, so that form does not take
        // them.
        EXPECT_EQ(MatchStoredPassword(bad, bad), TPasswordForm::pfNone) << bad.toStdString();
    }
}
