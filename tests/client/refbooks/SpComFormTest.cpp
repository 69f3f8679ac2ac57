/*
 * Drives the commission window over the demo database and checks the outcome twice, in the
 * window's datasets and with direct SQL. One test adds a commission with two members, saves it
 * through the window, then opens a second window in choose mode and picks the saved row. The other
 * provokes two refusals: deleting a commission that another table cites, and adding one when no
 * new code can be had. Questions are answered from Answers, which therefore has to be filled
 * before the click that asks.
 */
#include "client/refbooks/SpComForm.h"
#include "RefBooksFixture.h"
#include "client/services/openers/SprOpeners.h"
#include "db/ClientDataSet.h"

#include <QPushButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSpComFrm;

class SpComFormTest : public RefBooksFixture { };

TEST_F(SpComFormTest, ANewCommissionWithItsMembersIsSavedInOneCallAndReopened)
{
    TSpComFrm w;
    ASSERT_TRUE(w.Init(false));
    w.show();
    EXPECT_EQ(w.VisibleComCount(), std::stoi(Sql("select count(*) from SpCom where IsDel <> 'Y'")));
    EXPECT_FALSE(w.SelBtn->isEnabled()) << "no choice outside choose mode";
    ASSERT_TRUE(w.AddBtnClick()) << Errors.join('|').toStdString();
    // The code is in the row before anything is saved, so it can be kept here to find the
    // commission in SQL once the window has closed.
    const int id = w.SpComCDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(w.SpComMaxID, id);
    w.SpComCDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Комиссия по аренде земли"));
    for (const char* name : {"Иванов И.И.", "Петрова А.С."}) {
        ASSERT_TRUE(w.AddKBtnClick()) << Errors.join('|').toStdString();
        w._SpComMemberCDS->FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf8(name));
    }
    EXPECT_TRUE(w.DelKBtn->isEnabled());
    ASSERT_TRUE(w.SaveExitBtnClick()) << Errors.join('|').toStdString();
    EXPECT_FALSE(w.isVisible()) << "saved outside choose mode, the window closes";
    const std::string sid = std::to_string(id);
    EXPECT_EQ(Sql("select Name from SpCom where ID = " + sid), "Комиссия по аренде земли");
    EXPECT_EQ(
        Sql("select string_agg(Name, ',' order by Name) from SpComMember where SpCom_ID = " + sid), "Иванов И.И.,Петрова А.С.");

    // reopened: the commission and its members come from the database
    w.SpComCDS->Close();
    TSpComFrm again;
    ASSERT_TRUE(again.Init(true));
    ASSERT_TRUE(LocateByID(again.SpComCDS, id, QStringLiteral("ID"), QString(), false));
    // Moving the master to the saved commission is enough to bring up its two members; the test
    // never opens the detail itself.
    EXPECT_EQ(again._SpComMemberCDS->RecordCount(), 2);
    EXPECT_TRUE(again.SelBtn->isEnabled());
    again.show();
    ASSERT_TRUE(again.SelBtnClick());
    EXPECT_TRUE(again.isSelected);
    EXPECT_EQ(services::SprChoice().ID, id);
}

TEST_F(SpComFormTest, ADeletedCommissionIsHiddenAndAUsedOneIsNotDeleted)
{
    // Row 950 is marked deleted and must stay out of the window's count, while auction 1 is made
    // to cite commission 1 so that the delete below has something to run into.
    Exec("insert into SpCom (ID, Name, IsDel) values (950, 'Упразднённая комиссия', 'Y');"
         "update Auction set SpCom_ID = 1 where ID = 1");
    TSpComFrm w;
    ASSERT_TRUE(w.Init(false));
    w.show();
    EXPECT_EQ(w.VisibleComCount(), std::stoi(Sql("select count(*) from SpCom where IsDel <> 'Y'")))
        << "the deleted ones are hidden";
    ASSERT_TRUE(LocateByID(w.SpComCDS, 1, QStringLiteral("ID"), QString(), false));
    Answers = {1};
    EXPECT_FALSE(w.DelBtnClick());
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("используется в таблице Auction"))) << Warnings[0].toStdString();
    // A refused delete must leave no pending change behind, or the next save would carry it to the
    // server.
    EXPECT_FALSE(IsDataSetModified(w.SpComCDS));
    EXPECT_EQ(Sql("select count(*) from SpCom where ID = 1"), "1");

    // the generator failing: no row is added
    Exec("drop sequence gen.spcom");
    Errors.clear();
    EXPECT_FALSE(w.AddBtnClick());
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Ошибка получения нового идентификатора!")});
    EXPECT_FALSE(IsDataSetModified(w.SpComCDS));
}
