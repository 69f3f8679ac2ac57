#pragma once
// The demo database the server's benchmarks run on: built with db/load.sh on the cluster of BenchPg
// (bench/pg/BenchCluster.h) and dropped at the end; with ORMEL_BENCH_SIZE=large, of a department's size.
#include "BenchCluster.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/OrmelConnection.h"

#include <QTemporaryDir>

namespace ormel::bench {

// Builds the demo database AName on the cluster APg. With ORMEL_BENCH_DATABASE=NAME, a database db/load.sh built
// on the cluster already (a large department takes a quarter of an hour to generate) is taken instead, AName set
// to it: true then, as such a database is kept (the run changes only the administrator's password in it).
inline bool BuildDemoDatabase(const BenchPg& APg, QString& AName)
{
    if (const QByteArray given = qgetenv("ORMEL_BENCH_DATABASE"); !given.isEmpty()) {
        AName = QString::fromUtf8(given);
        return true;
    }
    // ORMEL_BENCH_SIZE=large: the department of a realistic size on top of the demo rows
    const QString size = qgetenv("ORMEL_BENCH_SIZE") == "large" ? QStringLiteral("--size large ") : QString();
    const QString cmd = QStringLiteral("'%1/db/load.sh' --host '%2' --port %3 --user '%4' %5%6 >/dev/null")
                            .arg(test::SourceDir(), APg.Host, APg.Port, APg.User, size, AName);
    if (std::system(cmd.toUtf8().constData()) != 0)
        std::abort();
    return false;
}

inline void DropDemoDatabase(const BenchPg& APg, const QString& AName)
{
    try {
        TPgConnection c(APg.Params);
        c.Open();
        c.ExecCommand("drop database " + AName + " with (force)");
    } catch (...) {
    }
}

struct DemoDatabase : BenchPg {
    QString Name = QStringLiteral("bench_demo_%1").arg(getpid());
    QTemporaryDir Log; // the sessions' end lines go there, not into the current folder
    bool Kept = false; // a database built before the run: neither built nor dropped here

    DemoDatabase()
    {
        server::SetWorkLogFolder(Log.path());
        Kept = BuildDemoDatabase(*this, Name);
    }
    ~DemoDatabase()
    {
        if (!Kept)
            DropDemoDatabase(*this, Name);
    }
    void Open(shared::TOrmelConnection& ADB) const
    {
        ADB.SetDBType(shared::sqlPostgreSQL);
        server::SetConnectionParamsText(ADB,
            QStringLiteral("DriverID=PG\rServer=%1\rPort=%2\rUser_Name=%3\rPassword=local\rDatabase=%4")
                .arg(Host, Port, User, Name));
        ADB.Open();
    }
};

inline DemoDatabase& TheDemo()
{
    static DemoDatabase d;
    return d;
}

} // namespace ormel::bench
