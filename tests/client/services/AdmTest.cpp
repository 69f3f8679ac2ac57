#include "client/services/Adm.h"
#include "ServicesFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class AdmTest : public ServicesFixture { };

TEST_F(AdmTest, AdministratorsAndOpenRegistersNeedNoQuestion)
{
    CutServer(); // a question would fail
    Svc().UserID = 1;
    EXPECT_TRUE(AdmUserCan({20, 20, 2, 2}));
    Svc().UserID = 7;
    Svc().UserGrandAdmin = true;
    EXPECT_TRUE(AdmUserCan({20, 20, 2, 2}));
    Svc().UserGrandAdmin = false;
    for (int r : {241, 91, 92})
        EXPECT_TRUE(AdmUserCan({-1, r, 2}));
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(AdmTest, AnswersAreKeptForTheRunAndErrorsRefuseWithoutTheNoRightsBox)
{
    Svc().UserID = 7; // the client's view; the server answers for the session's user
    TRightAsk kind12;
    kind12.QueryKind = 12;
    EXPECT_TRUE(AdmUserCan({1, 5, 2, 2}, kind12));
    EXPECT_TRUE(Svc().RightsCache.contains(QStringLiteral("1;41;2;2;-1;;;-1"))); // asked as register 41
    CutServer();
    EXPECT_TRUE(AdmUserCan({1, 41, 2, 2})); // from the cache
    TRightAsk quiet;
    EXPECT_FALSE(AdmUserCan({1, 41, 3, 2}, quiet));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(
        Errors[0].startsWith(QStringLiteral("Ошибка проверки прав пользователя.\r\nОбратитесь к администратору\r\n\r\n")));
    EXPECT_TRUE(Warnings.isEmpty());
    quiet.ReRaise = true;
    EXPECT_ANY_THROW(AdmUserCan({1, 41, 6, 2}, quiet));
    // beyond the cached ranges nothing is kept
    Svc().RightsCache.clear();
    InitRightsCache();
    EXPECT_TRUE(Svc().RightsCache.isEmpty());
}
