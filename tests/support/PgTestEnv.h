#pragma once
// Where the test cluster of this ctest run listens (started by the pg fixture of ctest).
#include <QString>
#include <string>

namespace ormel::test {

struct PgTestEnv {
    QString Host; // socket folder
    QString Port;
    QString User;
    QString Template; // the demo database built by the pgdb fixture, to copy from
    static PgTestEnv FromEnvironment();
    bool Valid() const { return !Host.isEmpty(); }
    // libpq keyword/value connection text for a database of the cluster.
    std::string ConnInfo(const QString& database = QStringLiteral("postgres")) const;
};

// The source tree, for tests that read the project's files (SQL, fixtures).
QString SourceDir();

} // namespace ormel::test
