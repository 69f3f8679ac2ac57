// Saves of reference books through their providers on the demo database: references that refuse a
// delete, rights that go with a deleted record, extension rows, areas that are their own parent, the
// register catalogue, characteristic types with temporary ids.
#include "LoggedInModule.h"
#include "db/ClientDataSet.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Street 9001 used by an address, street 9002 unused with a right bound to it; town 9001 with two
// extension rows; register 9005; lock reason 9001 used by a card's lock.
constexpr const char* kFixture = R"(
    insert into SpStreet (ID, Name) values (9001, 'Улица 1'), (9002, 'Улица 2');
    insert into Adr (ID, Key_ID, SpAdrType_ID, SpStreet_ID) values (9001, 1, 0, 9001);
    insert into AdmSpUserRights (ID, Name, SpTableName) values (9001, 'Улицы', 'SpStreet');
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, IsDel) values (9001, 1, 9001, 9002, 'N', 'N');
    insert into SpGorod (ID, Name) values (9001, 'Город');
    insert into SpGorodK (ID, Sp_ID, Val, BegDat, EndDat) values (9001, 9001, 1, '2020-01-01', '2020-12-31'),
        (9002, 9001, 2, '2021-01-01', null);
    insert into SpReestr (ID, Name) values (9005, 'Реестр 9005');
    insert into SpCardLockReason (ID, Name) values (9001, 'Причина 9001');
    insert into CardLock (ID, Key_ID, SpCardLockReason_ID, BegDat) values (9001, 5, 9001, timestamp '2025-01-01');
    insert into SpKoef (ID, Name, Ur) values (77301, 'Коэффициент 77301', 2);
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (77301, 77301, 1, '2020-01-01', '2020-12-31');
    insert into SpKBK (ID, Name, KBK) values (77301, 'Код 77301', '90111105012040000120');
    insert into SpKBKHist (ID, Sp_ID, KBK, BegDat, EndDat) values (77301, 77301, '90111105012040000120', '2020-01-01', null);
)";

class RefBookSaves : public test::LoggedInModule {
protected:
    RefBookSaves()
        : LoggedInModule(kFixture)
    {
    }
    static void Delete(db::TClientDataSet& c, int32_t AID)
    {
        ASSERT_TRUE(c.Locate("ID", Variant(AID)));
        c.Delete();
    }
    static void Insert(db::TClientDataSet& c, std::initializer_list<std::pair<const char*, Variant>> AValues)
    {
        c.Append();
        for (const auto& [name, value] : AValues)
            c.FieldByName(QString::fromLatin1(name)).SetValue(value);
        c.Post();
    }
    std::string V(const std::string& ASql) { return test::PgValue(Raw.get(), ASql); }
};

} // namespace

TEST_F(RefBookSaves, ReferencesExtensionsAreasAndRegisters)
{
    auto streets = Open("SpStreetProv");
    Delete(*streets, 9001);
    EXPECT_EQ(Save({streets.get()}),
        "Запись с кодом ID=9001 не может быть удалена, так как на нее присутствуют ссылки в таблице Adr\r\n"
        "Идентификаторы (Коды): 9001.");
    Delete(*streets, 9002);
    EXPECT_EQ(Save({streets.get()}), "");
    // a lock reason a card's lock names stays
    auto reasons = Open("SpCardLockReasonProv");
    Delete(*reasons, 9001);
    EXPECT_EQ(Save({reasons.get()}),
        "Запись с кодом ID=9001 не может быть удалена, так как на нее присутствуют ссылки в таблице CardLock\r\n"
        "Идентификаторы (Коды): 9001.");
    EXPECT_EQ(V("select count(*) from SpCardLockReason where ID = 9001"), "1");
    EXPECT_EQ(V("select count(*) from SpStreet where ID = 9002") + V("select '/' || count(*) from AdmUserRights where ID = 9001"),
        "0/0");

    // an extension row names both tables in the save; a town goes with its extension rows
    auto towns = Open("SpGorodProv");
    auto townValues = Open("_SpGorodKProv", {{"Sp_ID", 9001}});
    ASSERT_TRUE(townValues->Locate("ID", Variant(int32_t(9001))));
    townValues->Edit();
    townValues->FieldByName("Val").SetValue(Variant(5.5));
    townValues->Post();
    EXPECT_EQ(Save({townValues.get()}), "");
    EXPECT_EQ(V("select Tables from UserOper order by ID desc limit 1"), "SpGorod,SpGorodK");
    Delete(*towns, 9001);
    EXPECT_EQ(Save({towns.get()}), "");
    EXPECT_EQ(V("select count(*) from SpGorodK where Sp_ID = 9001"), "0");

    // an area without parent is its own parent; a sub-area keeps its parent
    auto areas = Open("SpAreaProv");
    Insert(*areas, {{"ID", Variant(int32_t(9101))}, {"Name", Variant("Район верхний")}});
    Insert(*areas, {{"ID", Variant(int32_t(9102))}, {"Name", Variant("Район нижний")}, {"Main_ID", Variant(int32_t(9101))}});
    EXPECT_EQ(Save({areas.get()}), "");
    EXPECT_EQ(V("select string_agg(ID || ':' || Main_ID, ' ' order by ID) from SpArea where ID in (9101, 9102)"),
        "9101:9101 9102:9101");

    // a register id already present
    auto registers = Open("SpReestrProv");
    Insert(*registers, {{"ID", Variant(int32_t(9005))}, {"Name", Variant("Ещё один")}});
    EXPECT_EQ(Save({registers.get()}), "Запись с кодом 9005 уже зарегистрирована в справочнике реестров!");
}

TEST_F(RefBookSaves, CharacteristicsCiteTheirNewTypeInOneSave)
{
    auto types = Open("SpPartsTypeHarProv");
    auto chars = Open("_SpPartsHarProv", {{"SpPartsTypeHar_ID", -1}});
    Insert(*types, {{"ID", Variant(int32_t(-1))}, {"Name", Variant("Отделка")}, {"Ur", Variant(int32_t(4))}});
    Insert(*chars, {{"ID", Variant(int32_t(-2))}, {"Name", Variant("Простая")}, {"SpPartsTypeHar_ID", Variant(int32_t(-1))}});
    Insert(*chars, {{"ID", Variant(int32_t(-3))}, {"Name", Variant("Улучшенная")}, {"SpPartsTypeHar_ID", Variant(int32_t(-1))}});
    EXPECT_EQ(Save({types.get(), chars.get()}), "");
    const std::string type = V("select ID from SpKoef where Name = 'Отделка'");
    EXPECT_GT(std::stoi(type), 0);
    EXPECT_EQ(V("select count(*) || '/' || min(ID) from SpPartsHar where SpPartsTypeHar_ID = " + type).substr(0, 2), "2/");
    EXPECT_EQ(V("select count(*) from SpPartsHar where ID < 0"), "0");

    Insert(*chars, {{"ID", Variant(int32_t(-4))}, {"Name", Variant("Без типа")}, {"SpPartsTypeHar_ID", Variant(int32_t(-7))}});
    EXPECT_EQ(
        Save({types.get(), chars.get()}), "Ошибка сохранения!\r\nНе найдено новое значение идентификатора в мастер-таблице");
    EXPECT_EQ(V("select count(*) from SpPartsHar where Name = 'Без типа'"), "0");
}

// The sub-registers' list: the registers' rows that belong to a register, and only to read; a change goes
// through the registers' book and its checks.
TEST_F(RefBookSaves, TheSubRegistersListHoldsTheRegistersOwnRowsAndWritesNothing)
{
    auto subs = Open("SpPodReestrProv");
    QStringList rows;
    for (subs->First(); !subs->Eof(); subs->Next()) {
        EXPECT_FALSE(subs->FieldByName("Reestr_ID").IsNull()) << subs->FieldByName("ID").AsString().toStdString();
        rows << subs->FieldByName("ID").AsString() + QLatin1Char(':') + subs->FieldByName("Reestr_ID").AsString();
    }
    // the demo's rooms, premises in blocks of flats and undivided land, each with its register; no register
    for (const char* row : {"21:1", "61:2", "82:20"})
        EXPECT_TRUE(rows.contains(QLatin1String(row))) << row;
    EXPECT_EQ(V("select count(*) from SpReestr where Reestr_ID is not null"), std::to_string(rows.size()));
    ASSERT_TRUE(subs->Locate("ID", Variant(int32_t(61))));
    subs->Edit();
    subs->FieldByName("Name").SetValue(Variant("Переименован"));
    subs->Post();
    EXPECT_NE(Save({subs.get()}), "");
    EXPECT_EQ(V("select Name from SpReestr where ID = 61"), "Помещения в МКД");
}

// The periods of one row's dated values never overlap in the database, whatever order a change lists its
// rows in: the stored rows it leaves and the rows it writes are compared, a row that allows overlaps
// (MayCross) excepted.
TEST_F(RefBookSaves, DatedValuesOfOneRowNeverOverlap)
{
    const std::string coef = "Обнаружено пересечение периодов действия коэфициентов!";
    auto day = [](int y, int m, int d) { return Variant(TDateTime::EncodeDate(y, m, d)); };
    struct TCase {
        const char* What;
        std::vector<std::pair<Variant, Variant>> Added; // periods of new rows
        Variant StoredEnd; // Empty: the stored row is left; else its new end, changed after the rows are added
        bool Refused;
    };
    const TCase cases[] = {
        {"a period inside the stored one", {{day(2020, 6, 1), Variant::Null()}}, Variant(), true},
        {"a period open at its start", {{Variant::Null(), day(2020, 1, 1)}}, Variant(), true},
        {"the day after the stored one", {{day(2021, 1, 1), Variant::Null()}}, Variant(), false},
        {"two new periods over each other", {{day(2022, 1, 1), day(2022, 12, 31)}, {day(2022, 12, 31), Variant::Null()}},
            Variant(), true},
        // the stored row is closed by the same save, after the new row was added
        {"the stored one closed in the same save", {{day(2020, 7, 1), Variant::Null()}}, day(2020, 6, 30), false},
    };
    int next = 77400;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto values = Open("_SpKoefKProv", {{"Sp_ID", 77301}});
        for (const auto& [beg, end] : c.Added)
            Insert(*values,
                {{"ID", Variant(int32_t(next++))}, {"Sp_ID", Variant(int32_t(77301))}, {"Val", Variant(2.0)}, {"BegDat", beg},
                    {"EndDat", end}});
        if (!c.StoredEnd.IsEmpty()) {
            ASSERT_TRUE(values->Locate("ID", Variant(int32_t(77301))));
            values->Edit();
            values->FieldByName("EndDat").SetValue(c.StoredEnd);
            values->Post();
        }
        EXPECT_EQ(Save({values.get()}), c.Refused ? coef : "");
        const std::string rows = V("select count(*) from SpKoefK where Sp_ID = 77301");
        EXPECT_EQ(rows, c.Refused ? "1" : std::to_string(1 + c.Added.size()));
        // back to the stored row alone
        test::PgExec(Raw.get(),
            "delete from SpKoefK where Sp_ID = 77301 and ID <> 77301; "
            "update SpKoefK set EndDat = '2020-12-31' where ID = 77301");
    }

    // a row that allows overlaps takes them
    test::PgExec(Raw.get(), "update SpKoef set MayCross = 'Y' where ID = 77301");
    auto values = Open("_SpKoefKProv", {{"Sp_ID", 77301}});
    Insert(*values,
        {{"ID", Variant(int32_t(77500))}, {"Sp_ID", Variant(int32_t(77301))}, {"Val", Variant(3.0)}, {"BegDat", day(2020, 3, 1)},
            {"EndDat", Variant::Null()}});
    EXPECT_EQ(Save({values.get()}), "");

    // a budget code's history says so in its own words
    auto codes = Open("_SpKBKHistProv", {{"Sp_ID", 77301}});
    Insert(*codes,
        {{"ID", Variant(int32_t(77501))}, {"Sp_ID", Variant(int32_t(77301))}, {"KBK", Variant("90111105012040000121")},
            {"BegDat", day(2024, 1, 1)}, {"EndDat", Variant::Null()}});
    EXPECT_EQ(Save({codes.get()}), "Обнаружено пересечение периодов действия КБК!");
    EXPECT_EQ(V("select count(*) from SpKBKHist where Sp_ID = 77301"), "1");
}
