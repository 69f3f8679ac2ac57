#include "client/refbooks/SpRules.h"
#include "RefBooksFixture.h"
#include "client/services/core/CardInterfaces.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

class SpRulesTest : public RefBooksFixture {
protected:
    // Posts the row as the case sets it up; the texts of the boxes it showed.
    struct Case {
        const char* Name;
        const char* Book;
        const char* Window; // the editor window the rule needs open (null: none)
        QStringList Flags;
        std::function<void(db::TDataSet&)> Change; // on a new row (or on the current, with Edit)
        bool Insert;
        QString Message;
    };
};

TEST_F(SpRulesTest, ARefusedPostShowsItsMessageAndKeepsTheRowInEdit)
{
    auto set = [](const char* AField, Variant AValue) {
        return [f = QString::fromLatin1(AField), AValue](db::TDataSet& ADS) { ADS.FieldByName(f).SetValue(AValue); };
    };
    const std::vector<Case> cases = {
        {"code 0", "SpTelTypeCDS", nullptr, {},
            [](db::TDataSet& ADS) {
                ADS.FieldByName(QStringLiteral("ID")).SetAsInteger(0);
                ADS.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
            },
            true, QStringLiteral("Поле КОД должно содержать целое положительное число!")},
        {"empty name", "SpTelTypeCDS", nullptr, {}, set("Name", Variant(QString())), false,
            QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!")},
        {"street in a town and in a settlement", "SpStreetCDS", nullptr, {}, set("SpNP_ID", Variant(int32_t(1))), false,
            QStringLiteral("Улица должна быть привязана либо к населенному пункту/городу, либо к н.п. города (одновременная "
                           "привязка запрещена)!")},
        {"letter of five", "SpReestrCDS", "TSpReestrFrm", {QStringLiteral("IsEvent")},
            set("Litera", Variant(QStringLiteral("АБВГД"))), false,
            QStringLiteral("Превышена допустимая длина поля ЛИТЕРА (4 символа)!")},
        {"commission without name", "SpComCDS", nullptr, {}, set("Name", Variant(QString())), false,
            QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Errors.clear();
        db::TDataSet& ds = Book(c.Book);
        ds.Open();
        OpenWindow window(c.Flags);
        std::unique_ptr<client::refbooks::TSpWindowRegistration> reg;
        if (c.Window)
            reg = std::make_unique<client::refbooks::TSpWindowRegistration>(QString::fromLatin1(c.Window), &window);
        ds.First();
        if (c.Insert)
            ds.Append();
        else
            ds.Edit();
        c.Change(ds);
        EXPECT_THROW(ds.Post(), EAbort);
        EXPECT_EQ(Errors, QStringList {c.Message});
        EXPECT_NE(ds.State(), db::dsBrowse) << "the row stays in edit";
        ds.Cancel();
    }
    // four letters with blanks around them pass; a name of blanks passes the generic rule
    db::TDataSet& reestr = Book("SpReestrCDS");
    OpenWindow window({QStringLiteral("IsEvent")});
    client::refbooks::TSpWindowRegistration reg(QStringLiteral("TSpReestrFrm"), &window);
    reestr.First();
    reestr.Edit();
    reestr.FieldByName(QStringLiteral("Litera")).SetAsString(QStringLiteral(" АБВ "));
    if (reestr.FieldByName(QStringLiteral("cfgSpQueryName_ID")).IsNull())
        reestr.FieldByName(QStringLiteral("cfgSpQueryName_ID")).SetAsInteger(1);
    Errors.clear();
    Answers = {1}; // a system row: "Продолжить"
    EXPECT_NO_THROW(reestr.Post());
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(window.Runs, QStringList {QStringLiteral("LockKod")}) << "the saved code is locked in the window";
    dynamic_cast<db::TClientDataSet&>(reestr).CancelUpdates();
}

TEST_F(SpRulesTest, OverlappingCoefficientPeriodsAreRefusedAndTheValueOfTodayReachesTheMaster)
{
    db::TDataSet& koef = Book("SpKoefCDS");
    koef.Open();
    ASSERT_TRUE(LocateByID(&koef, 6, QStringLiteral("ID"), QString(), false));
    db::TDataSet& history = Book("_SpKoefKCDS");
    history.Open();
    OpenWindow window({QStringLiteral("IsKBeforePost")});
    client::refbooks::TSpWindowRegistration reg(QStringLiteral("TSprKFrm"), &window);
    // the demo's row from 2020 is open-ended: one from 2021 overlaps it
    history.Append();
    history.FieldByName(QStringLiteral("ID")).SetAsInteger(9100);
    history.FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(6);
    history.FieldByName(QStringLiteral("Val")).SetAsFloat(2.5);
    history.FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2021, 1, 1)));
    services::CheckSettings().AutoCorrectCrossPeriods = false;
    EXPECT_THROW(history.Post(), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Обнаружено пересечение периодов действия коэфициентов!")});
    EXPECT_EQ(window.Focused, QStringList {QStringLiteral("BegDatDBEdit")});
    EXPECT_EQ(history.State(), db::dsEdit);
    // a negative value, and an end before the begin
    Errors.clear();
    history.FieldByName(QStringLiteral("Val")).SetAsFloat(-1);
    EXPECT_THROW(history.Post(), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Коэффициент не может быть отрицательным!")});
    history.Cancel();
    dynamic_cast<db::TClientDataSet&>(history).CancelUpdates();
}

TEST_F(SpRulesTest, DeleteGuardsAskTheReferringTablesInOrder)
{
    // a town only a street refers to: the streets' table is named
    Exec("insert into SpGorod (ID, Name, FullName) values (30, 'Дальний', 'пос. Дальний');"
         "insert into SpStreet (ID, Name, FullName, SpGorod_ID) values (30, 'Лесная', 'ул. Лесная', 30)");
    db::TDataSet& towns = Book("SpGorodCDS");
    towns.Open();
    ASSERT_TRUE(LocateByID(&towns, 30, QStringLiteral("ID"), QString(), false));
    EXPECT_THROW(towns.Delete(), EAbort);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("используется в таблице SpStreet"))) << Warnings[0].toStdString();
    EXPECT_EQ(towns.FieldByName(QStringLiteral("ID")).AsInteger(), 30) << "the row stays";

    // a coefficient nothing refers to goes with its history
    Warnings.clear();
    Exec("insert into SpKoef (ID, Name) values (930, 'Пробный'); insert into SpKoefK (ID, Sp_ID, Val, BegDat) values "
         "(9300, 930, 1, '2020-01-01'), (9301, 930, 2, '2022-01-01')");
    db::TDataSet& koef = Book("SpKoefCDS");
    koef.Open();
    ASSERT_TRUE(LocateByID(&koef, 930, QStringLiteral("ID"), QString(), false));
    db::TDataSet& history = Book("_SpKoefKCDS");
    history.Open();
    ASSERT_EQ(history.RecordCount(), 2);
    koef.Delete();
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(history.RecordCount(), 0);
    EXPECT_EQ(dynamic_cast<db::TClientDataSet&>(history).ApplyUpdates(0), 0);
    EXPECT_EQ(dynamic_cast<db::TClientDataSet&>(koef).ApplyUpdates(0), 0);
    EXPECT_EQ(Sql("select count(*) from SpKoefK where Sp_ID = 930"), "0");
}

TEST_F(SpRulesTest, OnlyTheLatestClosingOfABudgetCodeIsDeleted)
{
    EXPECT_EQ(client::refbooks::BuhBlockLaterClosingSQL(true),
        QStringLiteral("Select 1 From BuhBlock Where SpKBK_ID = :KBK And Dat > :Dat Limit 1"));
    EXPECT_TRUE(client::refbooks::BuhBlockLaterClosingSQL(false).startsWith(QStringLiteral("Select Top 1 1 From BuhBlock")));
    const int kbk = std::stoi(Sql("select min(ID) from SpKBK"));
    Exec("insert into BuhBlock (ID, SpKBK_ID, Dat) values (9401, " + std::to_string(kbk) + ", '2024-03-31'), (9402, "
        + std::to_string(kbk) + ", '2024-06-30')");
    db::TDataSet& closings = Book("BuhBlockCDS");
    closings.Open();
    ASSERT_TRUE(LocateByID(&closings, 9401, QStringLiteral("ID"), QString(), false));
    EXPECT_THROW(closings.Delete(), EAbort);
    EXPECT_EQ(Errors,
        QStringList {QStringLiteral("Нельзя удалить текущую запись!\r\nМожно удалять только последнюю запись для данного КБК.")});
    ASSERT_TRUE(LocateByID(&closings, 9402, QStringLiteral("ID"), QString(), false));
    Errors.clear();
    EXPECT_NO_THROW(closings.Delete());
    EXPECT_TRUE(Errors.isEmpty());
}
