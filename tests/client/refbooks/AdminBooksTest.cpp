// The closing of accounting periods and the constants' editor over a real ormhost on the demo
// database: the demo's rows, the windows' checks, and what the server keeps.
#include "RefBooksFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/BuhBlockForm.h"
#include "client/refbooks/BuhPlanForm.h"
#include "client/refbooks/ConstForm.h"
#include "client/refbooks/SettingsForm.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "db/ClientDataSet.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TBuhBlockFrm;
using client::refbooks::TBuhPlanFrm;
using client::refbooks::TConstFrm;

namespace {

std::vector<int> IDs(db::TDataSet& ADataSet)
{
    std::vector<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

} // namespace

class AdminBooksTest : public RefBooksFixture { };

TEST_F(AdminBooksTest, TheClosingsShowTheDemoRowsAndOnlyTheLatestOfACodeGoes)
{
    TBuhBlockFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    EXPECT_EQ(IDs(*w.CDS), (std::vector<int> {2, 3, 1})) << "newest first, then by code";
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    const int row = w.GridView->Model().CurrentRow();
    EXPECT_EQ(w.CellText(row, QStringLiteral("SpKBK_ID")), QStringLiteral("90211105074040000120"));
    EXPECT_EQ(w.DatEdit->text(), QStringLiteral("31.12.2022"));
    // the earlier closing of the rent's code stays while a later one exists
    EXPECT_FALSE(w.DelBtnClick());
    EXPECT_TRUE(Errors.contains(
        QStringLiteral("Нельзя удалить текущую запись!\r\nМожно удалять только последнюю запись для данного КБК.")))
        << Errors.join('|').toStdString();
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    EXPECT_TRUE(w.DelBtnClick());
    // a new closing of the penalties' code by 31.03.2024
    w.AddBtnClick();
    const int id = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_GT(id, 3);
    EXPECT_TRUE(w.ChooseKBK(Variant(int32_t(3))));
    w.SetDat(QStringLiteral("31.13.2024"));
    EXPECT_TRUE(w.DatEdit->text().isEmpty()) << "an invalid date becomes empty";
    EXPECT_FALSE(w.SaveBtnClick()) << "a closing needs its date";
    w.SetDat(QStringLiteral("31.03.2024"));
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(ID || ':' || SpKBK_ID || ':' || to_char(Dat, 'YYYY-MM-DD'), ' ' order by ID) from BuhBlock "
                  "where coalesce(IsDel, 'N') <> 'Y'"),
        "1:1:2022-12-31 3:2:2023-12-31 " + std::to_string(id) + ":3:2024-03-31");
}

TEST_F(AdminBooksTest, TheConstantsFilterTakesTypedTextAsItIs)
{
    TConstFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    const int all = w.CDS->RecordCount();
    EXPECT_EQ(std::to_string(all), Sql("select count(*) from Const"));
    struct TCase {
        QString Name, WorkName;
        std::string Count; // the database's answer to the same question
    };
    const TCase cases[] = {
        {QStringLiteral("kazna"), {}, Sql("select count(*) from Const where Name ilike '%kazna%' or Prim ilike '%kazna%'")},
        {{}, QStringLiteral("DOC"), Sql("select count(*) from Const where WorkName ilike '%doc%'")},
        {QStringLiteral("д'Артаньян"), {}, "0"}, {QStringLiteral("%"), {}, "0"}, // a wildcard typed is a character
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString() + "|" + c.WorkName.toStdString());
        w.SearchNameEdit->setText(c.Name);
        w.SearchWorkNameEdit->setText(c.WorkName);
        EXPECT_EQ(std::to_string(w.CDS->RecordCount()), c.Count);
    }
    w.AllCategories();
    EXPECT_EQ(w.CDS->RecordCount(), all);
    w.SpConstTypeDBLEdit->SetKey(Variant(int32_t(1)));
    w.SetFilter();
    EXPECT_EQ(std::to_string(w.CDS->RecordCount()), Sql("select count(*) from Const where SpConstType_ID = 1"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(AdminBooksTest, NewConstantsTakeTheSequencesCodesAndAreSaved)
{
    TConstFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    w.AddBtnClick();
    const int first = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_FALSE(w.PostRow()) << "a constant needs its working name";
    EXPECT_TRUE(Errors.contains(QStringLiteral("Поле РАБОЧЕЕ НАИМЕНОВАНИЕ должно быть заполнено!")));
    w.WorkNameDBEdit->setText(QStringLiteral("TestConstA"));
    w.NameDBEdit->setText(QStringLiteral("Проверочная константа"));
    w.ValDBEdit->setPlainText(QStringLiteral("Y"));
    w.AddBtnClick();
    const int second = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_GT(first, std::stoi(Sql("select max(ID) from Const")));
    EXPECT_EQ(second, first + 1);
    w.WorkNameDBEdit->setText(QStringLiteral("TestConstB"));
    w.NameDBEdit->setText(QStringLiteral("Вторая"));
    w.ValDBEdit->setPlainText(QStringLiteral("5"));
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(WorkName || '=' || Val, ' ' order by ID) from Const where ID >= " + std::to_string(first)),
        "TestConstA=Y TestConstB=5");
}

// A transaction of the closed period is refused by the server whoever sends it; one of the open
// period is saved.
TEST_F(AdminBooksTest, TheServerRefusesChangesOfAClosedPeriod)
{
    Exec("insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, Summa, Dat, SpKBK_ID) values (95001, 2, 200, 10, "
         "'2023-06-30', 1)");
    auto trans = std::make_unique<TOrmelClientDataSet>();
    ASSERT_TRUE(services::CloneClientDataSet(
        0, &Svc().DataSets().ClientDataSet(QStringLiteral("buhTransCDS_")), trans.get(), false, false));
    trans->Open();
    struct TCase {
        int ID;
        const char* Field;
        Variant Value;
        bool Saved;
    };
    const TCase cases[] = {
        {95001, "Summa", Variant(11.0), false}, // in the closed period
        {1, "Dat", Variant(TDateTime::EncodeDate(2023, 12, 1)), false}, // moved into it
        {1, "Summa", Variant(13580.25), true}, // of the open period
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ID) + " " + c.Field);
        Errors.clear();
        ASSERT_TRUE(trans->Locate(QStringLiteral("ID"), Variant(int32_t(c.ID))));
        trans->Edit();
        trans->FieldByName(QLatin1String(c.Field)).SetValue(c.Value);
        trans->Post();
        EXPECT_EQ(services::ApplyCDS(trans.get()), c.Saved) << Errors.join('|').toStdString();
        if (!c.Saved) {
            EXPECT_TRUE(Errors.join('|').contains(QStringLiteral("закрыт по 31.12.2023"))) << Errors.join('|').toStdString();
            trans->CancelUpdates();
        }
    }
    EXPECT_EQ(Sql("select Summa || ' ' || (select Summa || ' ' || to_char(Dat, 'YYYY-MM-DD') from buhTrans where ID = 1) "
                  "from buhTrans where ID = 95001"),
        "10.00 13580.25 2024-01-31");
    services::FreeCDS(trans);
}

TEST_F(AdminBooksTest, TheLogInSettingsNeedAPeriodForALimit)
{
    struct TCase {
        int Limit, Period;
        bool Saved;
    };
    for (const TCase& c : {TCase {3, 0, false}, TCase {0, 0, true}, TCase {3, 15, true}}) {
        SCOPED_TRACE(std::to_string(c.Limit) + "/" + std::to_string(c.Period));
        Errors.clear();
        client::refbooks::TSettingsFrm w;
        ASSERT_TRUE(w.Init());
        w.LimitEdit->setValue(c.Limit);
        w.PeriodEdit->setValue(c.Period);
        EXPECT_EQ(w.SaveExitBtnClick(), c.Saved);
        if (!c.Saved)
            EXPECT_EQ(Errors.value(0),
                QStringLiteral("Необходимо указать время до сброса счетчика неуспешных попыток аутентификации!"));
        else
            EXPECT_EQ(Sql("select LimitUserAttemptConnection || '/' || PeriodUserAttemptConnection from cfg.Settings"),
                std::to_string(c.Limit) + "/" + std::to_string(c.Period));
    }
    // typed and closed without applying: the stored row stays
    client::refbooks::TSettingsFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    w.AppLockTimeOutEdit->setValue(30);
    w.close();
    EXPECT_EQ(Sql("select AppLockTimeOut from cfg.Settings"), "0");
}

TEST_F(AdminBooksTest, TheBudgetPlanAddsARowOnlyWithItsCodeAndMarksADeletedOne)
{
    int id = 0;
    {
        TBuhPlanFrm w;
        ASSERT_TRUE(w.Init());
        w.show();
        EXPECT_EQ(IDs(*w.CDS), (std::vector<int> {1, 2})) << "the demo's two codes of 2024";
        EXPECT_TRUE(w.AddBtn->isEnabled());
        EXPECT_FALSE(w.YearEdit->ReadOnly());
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        w.AddBtnClick();
        id = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("SpUNPReestr_ID")).AsInteger(), 200)
            << "the register of the row it was added from";
        EXPECT_GT(id, 2);
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("Year")).AsInteger(), QDate::currentDate().year());
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("IsSame")).AsString(), QStringLiteral("Y"));
        EXPECT_FALSE(w.SaveBtnClick());
        EXPECT_TRUE(Errors.contains(QStringLiteral("Поле КБК обязательно должно быть заполнено!")))
            << Errors.join('|').toStdString();
        EXPECT_EQ(Sql("select count(*) from BuhPlan where ID = " + std::to_string(id)), "0");
        if (w.CDS->State() != db::dsEdit && w.CDS->State() != db::dsInsert)
            w.CDS->Edit();
        w.CDS->FieldByName(QStringLiteral("SpKBK_ID")).SetAsInteger(3);
        w.CDS->FieldByName(QStringLiteral("Nach03")).SetValue(Variant(Currency::FromDouble(1500)));
        ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    }
    EXPECT_EQ(Sql("select SpKBK_ID || ':' || Nach03 || ':' || IsSame || ':' || SpUNPReestr_ID || ':' || coalesce(IsDel, '') from "
                  "BuhPlan where ID = "
                  + std::to_string(id)),
        "3:1500.00:Y:200:");
    // a deletion only marks the row, after the question
    TBuhPlanFrm w;
    ASSERT_TRUE(w.Init());
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
    Answers = {2};
    EXPECT_FALSE(w.DelBtnClick());
    Answers = {1};
    ASSERT_TRUE(w.DelBtnClick());
    EXPECT_TRUE(Questions.contains(QStringLiteral("Вы действительно хотите удалить запись?")));
    EXPECT_FALSE(w.DelBtn->isEnabled()) << "a marked row is not deleted again";
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select IsDel || ':' || DelUser_ID || ':' || (DelDat::date = current_date) from BuhPlan where ID = "
                  + std::to_string(id)),
        "Y:1:true");
    Exec("delete from BuhPlan where ID = " + std::to_string(id));
}
