// The server's roles are layers: a file of a role includes headers of its own role and of the roles
// below it, never of one above. The data module's headers (module) are handed to every role and stand
// on utils alone; its sources stand above the methods and below the program.
#include "PgTestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QStringList kLayers {"utils", "catalogue", "components", "services", "handlers", "methods", "module", "app"};

// Every include of a higher role, as "file -> header".
QStringList UpwardIncludes(const QString& AServerDir)
{
    static const QRegularExpression include(
        QStringLiteral("^#include \"server/([a-z_]+)/([^\"]+)\""), QRegularExpression::MultilineOption);
    QStringList found;
    for (const QString& role : kLayers) {
        QDirIterator it(AServerDir + u'/' + role, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const bool header = path.endsWith(QLatin1String(".h"));
            for (const QRegularExpressionMatch& m : include.globalMatch(QString::fromUtf8(f.readAll()))) {
                const QString target = m.captured(1);
                if (!kLayers.contains(target))
                    continue;
                const bool moduleHeader = role == QLatin1String("module") && header;
                if (target == QLatin1String("module"))
                    continue; // the data module every role is handed
                if (moduleHeader ? target != QLatin1String("utils") : kLayers.indexOf(target) > kLayers.indexOf(role))
                    found << QStringLiteral("%1/%2 -> %3/%4").arg(role, QDir(path).dirName(), target, m.captured(2));
            }
        }
    }
    return found;
}

} // namespace

TEST(ServerLayers, NoFileOfARoleIncludesARoleAboveIt)
{
    const QString server = ormel::test::SourceDir() + QStringLiteral("/server");
    ASSERT_TRUE(QDir(server + QStringLiteral("/methods")).exists()) << server.toStdString();
    const QStringList upward = UpwardIncludes(server);
    EXPECT_TRUE(upward.isEmpty()) << upward.join(u'\n').toStdString();
}
