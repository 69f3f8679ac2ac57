/*
 * Checks how folder paths are completed and how user and program folders are found or created. The
 * fixture points HOME at a fresh temporary folder, so the profile lookups and the folders made
 * under it never touch the real home. The tests rely on one order: a folder that exists under the
 * base or beside the program wins, and the profile is used otherwise.
 */
#include "shared/MConnect.h"

#include "QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ormel;

TEST(MConnect, IncludePathDelimiter)
{
    // Blanks are trimmed first, then a slash is added unless the path ends in a slash or
    // backslash. Empty and blank input stays empty, because a lone slash would mean the root
    // folder.
    const struct {
        const char *in, *out;
    } rows[] = {{" C:\\Data\\ ", "C:\\Data\\"}, {"/tmp", "/tmp/"}, {" /tmp/ ", "/tmp/"}, {"", ""}, {"  ", ""}, {"rel", "rel/"}};
    for (const auto& r : rows)
        EXPECT_EQ(IncludePathDelimiter(r.in), r.out) << r.in;
}

// The profile is the home folder: every test gets a fresh one.
class MConnectFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        // HOME belongs to the whole process, so the old value is kept for TearDown; otherwise
        // later tests would look into a deleted folder.
        FSavedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(FHome.path()));
    }
    void TearDown() override { qputenv("HOME", FSavedHome); }

    QString Home() const { return FHome.path() + "/"; }

    QTemporaryDir FHome;
    QByteArray FSavedHome;
};

TEST_F(MConnectFolders, ShellFolders)
{
    EXPECT_EQ(GetUserProfileFolder(), FHome.path());
    EXPECT_EQ(GetShellFolderPath(TShellFolder::Profile), FHome.path());
    for (TShellFolder kind :
        {TShellFolder::Personal, TShellFolder::CommonDesktop, TShellFolder::AppData, TShellFolder::LocalAppData}) {
        const QString path = GetShellFolderPath(kind);
        EXPECT_TRUE(path.startsWith(FHome.path())) << path.toStdString();
        EXPECT_FALSE(path.endsWith('/'));
    }
    EXPECT_EQ(GetMyDocumentsFolder(), GetShellFolderPath(TShellFolder::Personal));
}

TEST_F(MConnectFolders, UserDataFolder)
{
    QTemporaryDir base;
    // Only Reports exists under the base. Layouts does not, which is what sends the later call to
    // the profile.
    ASSERT_TRUE(QDir().mkpath(base.filePath("ormdesk/Reports")));
    EXPECT_EQ(GetUserDataFolder("ormdesk", "Reports", base.path()), base.filePath("ormdesk/Reports/"));
    EXPECT_EQ(GetUserDataFolder("ormdesk", "", base.path()), base.filePath("ormdesk/"));

    // not under the base: made under the profile, with every missing level
    EXPECT_EQ(GetUserDataFolder("ormdesk", "Layouts", base.path()), Home() + "ormdesk/Layouts/");
    EXPECT_TRUE(QDir(Home() + "ormdesk/Layouts").exists());
    EXPECT_EQ(GetUserDataFolder("ormhost"), Home() + "ormhost/");
    EXPECT_TRUE(QDir(Home() + "ormhost").exists());

    // a file in the way: no folder, empty result
    QFile blocker(Home() + "taken");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(GetUserDataFolder("taken"), "");
    // The same obstacle one level deeper: ormhost itself exists, but its subfolder's name is taken
    // by a file.
    QFile inner(Home() + "ormhost/file");
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();
    EXPECT_EQ(GetUserDataFolder("ormhost", "file"), "");
}

TEST_F(MConnectFolders, AppSubFolder)
{
    const QString program = GetProgramFolder();
    ASSERT_TRUE(program.endsWith('/'));
    EXPECT_TRUE(QFileInfo::exists(program + "ormel_shared_tests"));

    // The process id keeps test runs going on at the same time from creating and removing each
    // other's folder beside the program.
    const QString sub = "IniTest" + QString::number(::getpid());
    EXPECT_EQ(GetAppSubFolder("ormdesk", sub), Home() + "ormdesk/") << "no such folder beside the program";
    EXPECT_EQ(GetAppSubFolder("", sub), Home() + "ormel_shared_tests/") << "named after the program";
    ASSERT_TRUE(QDir(program).mkdir(sub));
    EXPECT_EQ(GetAppSubFolder("ormdesk", sub), program + sub + "/");
    QDir(program).rmdir(sub);
}
