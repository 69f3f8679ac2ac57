// The card layouts kept per register: the registry of embeddable forms, which stored layout a card
// takes (over a real ormhost on the demo database), the user's sizes on top of it, the designed
// tabs' aliases and their dialog.
#include "client/shell/Docking.h"
#include "../services/ServicesFixture.h"
#include "client/services/SystemConsts.h"

#include <QLineEdit>
#include <QSpinBox>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

TEST(DockRegistry, AliasesCaptionsAndReplacement)
{
    ClearDockForms();
    EXPECT_THROW(RegisterDockForm(QStringLiteral("T_X"), QString(), {2}, QStringLiteral("Икс")), EOrmelError);
    RegisterDockForms();
    ASSERT_EQ(DockForms().size(), 90u);
    const TDockFormInfo* owners = FindDockFormInfo(QStringLiteral("Owners"));
    ASSERT_NE(owners, nullptr);
    EXPECT_EQ(owners->FormClass, QStringLiteral("T_OwnerKaznaFrm"));
    EXPECT_EQ(owners->CardTypeList, (std::vector<int> {2, 3, 26}));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Adr"))->FormClass, QStringLiteral("T_AdrFrm"));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Zona"))->Desc, QStringLiteral("Зона градостроительной ценности (форма)"));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Parts"))->Desc, QStringLiteral("Части помещений"));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("owners")), nullptr); // aliases compare exactly
    // registering an alias again keeps its place
    const auto at = [](const QString& AAlias) {
        for (size_t i = 0; i < DockForms().size(); ++i)
            if (DockForms()[i].Alias == AAlias)
                return int(i);
        return -1;
    };
    const int place = at(QStringLiteral("Koef"));
    RegisterDockForm(QStringLiteral("T_NewKFrm"), QStringLiteral("Koef"), {2}, QStringLiteral("Коэффициенты (новые)"));
    EXPECT_EQ(at(QStringLiteral("Koef")), place);
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Koef"))->Desc, QStringLiteral("Коэффициенты (новые)"));
    EXPECT_EQ(DockForms().size(), 90u);
    ClearDockForms();
}

TEST(DockRegistry, TabAliasesAndTheTabDialog)
{
    EXPECT_EQ(NewPageAlias(QDateTime(QDate(2019, 12, 16), QTime(10, 5, 0))), QStringLiteral("Page16122019100500"));
    EXPECT_EQ(ReplaceParentForm("object A: TDock\r\n  ParentForm=OldCard\r\n  Width=5\r\n", QStringLiteral("ObjCard_3")),
        QByteArray("object A: TDock\r\n  ParentForm=ObjCard_3\r\n  Width=5\r\n"));
    EXPECT_TRUE(UserDockLayoutStorable(TDateTime(5.5), TDateTime(5.5)));
    EXPECT_FALSE(UserDockLayoutStorable(TDateTime(5.75), TDateTime(5.5)));
}

class DockingTest : public ServicesFixture { };

TEST_F(DockingTest, TheItemsOwnLayoutOrTheRegistersAndTheUsersNewerSizes)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into design.DockLayouts (ID, Reestr_ID, Layout, ReestrMenuID, LastAccess) values"
            " (9001, 2, convert_to('ParentForm=Designer\nItem5', 'UTF8'), 5, '2020-01-10 12:00'),"
            " (9002, 2, convert_to('ParentForm=Designer\nWhole', 'UTF8'), null, '2020-01-10 12:00')");
        PgExec(c.get(),
            "insert into design.UserDockLayouts (ID, User_ID, DockLayouts_ID, Layout, LastAccess) values"
            " (9101, 1, 9001, convert_to('[DockSite_0]\nWidth=300', 'UTF8'), '2020-01-11 08:00'),"
            " (9102, 1, 9002, convert_to('[DockSite_0]\nWidth=100', 'UTF8'), '2020-01-09 08:00')");
    }
    const TDockLayoutChoice item5 = LoadDockLayout(2, 5, QStringLiteral("Card_1"), 1, false);
    EXPECT_EQ(item5.ID, 9001);
    EXPECT_EQ(item5.Layout, QByteArray("ParentForm=Card_1\nItem5"));
    EXPECT_EQ(item5.UserLayout, QByteArray("[DockSite_0]\nWidth=300"));
    // another item has no rows of its own: the register's; the user's sizes are older than it
    const TDockLayoutChoice item7 = LoadDockLayout(2, 7, QStringLiteral("Card_2"), 1, false);
    EXPECT_EQ(item7.ID, 9002);
    EXPECT_EQ(item7.Layout, QByteArray("ParentForm=Card_2\nWhole"));
    EXPECT_TRUE(item7.UserLayout.isEmpty());
    // the designer works on the layout alone
    EXPECT_TRUE(LoadDockLayout(2, 5, QStringLiteral("Card_3"), 1, true).UserLayout.isEmpty());
    // a register without layouts keeps its card's design
    EXPECT_EQ(LoadDockLayout(3, 5, QStringLiteral("Card_4"), 1, false).ID, 0);
}

TEST_F(DockingTest, AnEmptyTabTitleIsRefused)
{
    TManageDesignPageFrm dialog;
    dialog.SetPage(QString(), 2, 5, false);
    EXPECT_EQ(dialog.IndexEdit->minimum(), 2);
    EXPECT_EQ(dialog.IndexEdit->maximum(), 5);
    EXPECT_EQ(dialog.IndexEdit->value(), 3);
    dialog.SaveExitBtnClick();
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Укажите заголовок вкладки!")});
    EXPECT_EQ(dialog.result(), 0);
    dialog.TitleEdit->setText(QStringLiteral("Оценка"));
    dialog.SaveExitBtnClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

} // namespace
