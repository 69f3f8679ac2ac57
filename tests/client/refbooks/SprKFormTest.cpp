#include "client/refbooks/SprKForm.h"
#include "RefBooksFixture.h"
#include "client/services/core/CardInterfaces.h"
#include "db/ClientDataSet.h"
#include "ui/DataEditor.h"

#include <QLabel>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSprKFrm;

class SprKFormTest : public RefBooksFixture {
protected:
    std::unique_ptr<TSprKFrm> Open(const char* ATable, const char* AValues, int AInitID = -1)
    {
        auto w = std::make_unique<TSprKFrm>();
        w->Init(QString::fromLatin1(ATable), QStringLiteral("Коэффициенты"), AInitID, false, -1, -1,
            &Book((std::string(ATable) + "CDS").c_str()), &Book(AValues));
        w->show();
        return w;
    }
};

TEST_F(SprKFormTest, AValueAddedInThePanelIsSavedWithTheBookAndTheValueOfTodayReachesTheRow)
{
    auto w = Open("SpKoef", "_SpKoefKCDS", 6);
    ASSERT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 6);
    EXPECT_EQ(w->KoefLabel->text(), QStringLiteral("Коэффициенты"));
    const int before = std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 6"));
    // the demo's value from 2020 is closed the day before the new one begins
    Exec("update SpKoefK set EndDat = '2023-12-31' where Sp_ID = 6");
    w->CDS->Close();
    w->_CDS->Close();
    w->SetupSpr();
    ASSERT_TRUE(w->AddK());
    w->_CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 1, 1)));
    w->_CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(1.75);
    ASSERT_TRUE(w->SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 6")), before + 1);
    EXPECT_EQ(Sql("select K::numeric(10,2)::text from SpKoef where ID = 6"), "1.75");

    // an overlapping period is refused and nothing reaches the database
    Errors.clear();
    services::CheckSettings().AutoCorrectCrossPeriods = false;
    ASSERT_TRUE(w->AddK());
    w->_CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 6, 1)));
    w->_CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(3);
    EXPECT_FALSE(w->SaveChanges());
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Обнаружено пересечение периодов действия коэфициентов!")});
    EXPECT_EQ(std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 6")), before + 1);
    w->DropChanges();
}

TEST_F(SprKFormTest, TheBudgetCodesShowTheirChronologyAndPercentBooksSaySo)
{
    {
        auto w = Open("SpKBK", "_SpKBKHistCDS");
        EXPECT_EQ(w->KoefLabel->text(), QStringLiteral("Хронология"));
        EXPECT_TRUE(w->KBKPanel->isVisibleTo(w.get()));
        EXPECT_FALSE(w->ValPanel->isVisibleTo(w.get()));
    }
    Exec("insert into Const (ID, Name, WorkName, Val) values (9901, 'Проценты', 'SpKoefUseProcent', 'Y')");
    auto w = Open("SpKoef", "_SpKoefKCDS");
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(". Значения заданы в процентах")));
    EXPECT_EQ(w->ValLabel->text(), QStringLiteral("Величина, %"));
}

TEST_F(SprKFormTest, AValueIsNotAddedWithoutACodeOfTheDatabase)
{
    auto w = Open("SpKoef", "_SpKoefKCDS", 6);
    Exec("drop sequence gen.spkoefk");
    const int rows = w->_CDS->RecordCount();
    EXPECT_FALSE(w->AddK());
    EXPECT_EQ(w->_CDS->RecordCount(), rows);
    EXPECT_FALSE(Errors.isEmpty() && Warnings.isEmpty()) << "the failing generator says so";
}
