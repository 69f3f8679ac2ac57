/*
 * Reads where the test cluster listens from environment variables, with defaults compiled in, and
 * writes it as libpq connection text.
 */
#include "PgTestEnv.h"

#include <QProcessEnvironment>

namespace ormel::test {

namespace {
// Puts a backslash before quotes and backslashes, so a'b becomes 'a\'b'. The outer quotes let
// libpq accept empty values and spaces.
std::string quoted(const QString& v)
{
    std::string s = "'";
    for (QChar c : v) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            s += '\\';
        s += QString(c).toStdString();
    }
    return s + "'";
}
} // namespace

PgTestEnv PgTestEnv::FromEnvironment()
{
    const auto env = QProcessEnvironment::systemEnvironment();
    // Filled by position, in the field order of the struct. A default replaces only an absent
    // variable; one set to nothing stays empty.
    return {env.value(QStringLiteral("ORMEL_TEST_PGHOST"), QStringLiteral(ORMEL_TEST_PGHOST_DEFAULT)),
        env.value(QStringLiteral("ORMEL_TEST_PGPORT"), QStringLiteral(ORMEL_TEST_PGPORT_DEFAULT)),
        env.value(QStringLiteral("ORMEL_TEST_PGUSER"), QStringLiteral(ORMEL_TEST_PGUSER_DEFAULT)),
        env.value(QStringLiteral("ORMEL_TEST_PGTEMPLATE"), QStringLiteral(ORMEL_TEST_PGTEMPLATE_DEFAULT))};
}

std::string PgTestEnv::ConnInfo(const QString& database) const
{
    return "host=" + quoted(Host) + " port=" + quoted(Port) + " user=" + quoted(User) + " dbname=" + quoted(database);
}

QString SourceDir()
{
    return QProcessEnvironment::systemEnvironment().value(
        QStringLiteral("ORMEL_SOURCE_DIR"), QStringLiteral(ORMEL_SOURCE_DIR_DEFAULT));
}

} // namespace ormel::test
