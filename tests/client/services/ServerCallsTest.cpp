#include "client/services/core/ServerCalls.h"
#include "ServicesFixture.h"
#include "client/services/core/ServiceUtils.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ServerCallsTest : public ServicesFixture { };

TEST_F(ServerCallsTest, WrappersTurnAnswersIntoValuesAndMessages)
{
    EXPECT_GT(GetGenValue(QStringLiteral("SpWallMaterial")), 0);
    EXPECT_EQ(GetGenValue(QStringLiteral("NoSuchTable")), 0);
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(GetGenValue(QStringLiteral("NoSuchTable"), true), 0);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Ошибка получения нового идентификатора!")});
    EXPECT_GE(GetMaxID(QStringLiteral("SpWallMaterial")), 3);

    QString error;
    EXPECT_FALSE(ExecuteServerSQL(QStringLiteral("select * from NoSuchTable"), error));
    EXPECT_FALSE(error.isEmpty());

    // the constant unset: no question about the payer at all (the server has no such member)
    EXPECT_FALSE(IsSubjUNPAr(1));
    CutServer();
    EXPECT_FALSE(IsSubjUNPAr(1)); // the constant from the cache
    EXPECT_EQ(GetServerNameText(), QStringLiteral("Сервер: неизвестно"));
    EXPECT_EQ(NormalizeKNum(QStringLiteral("47:14:0101001:5")), QStringLiteral("47:14:0101001:5")); // the input when it fails
}

TEST_F(ServerCallsTest, SubObjectsUnknownMeansThereAreSome)
{
    CutServer();
    EXPECT_TRUE(ObjHasChild(12345)); // nothing may be deleted when the server cannot tell
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(
        Errors[0].startsWith(QStringLiteral("Ошибка определения наличия подобъектов для данного объекта/подобъекта учета!")));
}

TEST_F(ServerCallsTest, FirstUseOncePerWindowName)
{
    QTemporaryDir dir;
    GlobalInfo().Files.OrmelIni = dir.filePath(QStringLiteral("Ormel.ini"));
    EXPECT_TRUE(CheckFirstUse(QStringLiteral("TMainForm")));
    EXPECT_FALSE(CheckFirstUse(QStringLiteral("TMainForm")));
    EXPECT_TRUE(CheckFirstUse(QStringLiteral("TOtherForm")));
    // a window shown again neither reads nor writes the file: the mark is not written back each time
    ASSERT_TRUE(QFile::remove(GlobalInfo().Files.OrmelIni));
    EXPECT_FALSE(CheckFirstUse(QStringLiteral("TMainForm")));
    EXPECT_FALSE(QFile::exists(GlobalInfo().Files.OrmelIni));
    // another user's settings file has marks of its own
    GlobalInfo().Files.OrmelIni = dir.filePath(QStringLiteral("Other.ini"));
    EXPECT_TRUE(CheckFirstUse(QStringLiteral("TMainForm")));
    EXPECT_FALSE(CheckFirstUse(QStringLiteral("TMainForm")));
}

TEST_F(ServerCallsTest, TheUsersKeyComesFromTheClientOnceItHoldsIt)
{
    // nothing kept yet: the session's user as the server knows it
    Svc().UserID = 0;
    const int session = FDM->GetDMAppServer().Get(QStringLiteral("UserID")).AsInteger();
    EXPECT_EQ(GetCurrentUserID(), session);
    Svc().UserID = session;
    CutServer();
    EXPECT_EQ(GetCurrentUserID(), session);
    EXPECT_EQ(GetCurrentUserID(42), 42); // a key the caller gives wins
}
