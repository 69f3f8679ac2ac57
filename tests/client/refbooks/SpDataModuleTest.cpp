/*
 * Checks the module's datasets directly, without any window, from opening a book to applying its
 * changes. Opening a book brings in the books its lookups read, detail books follow the current
 * row of their master, and some columns are computed for display. The saving tests write through
 * ApplyUpdates or ApplyCDSArray and then read the tables with SQL, so what the dataset shows is
 * not taken as proof of what was stored. Detail tests open and position the master first, because
 * the rows a detail shows depend on it.
 */
#include "RefBooksFixture.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/rights/StateLists.h"
#include "db/ClientDataSet.h"

#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

class SpDataModuleTest : public RefBooksFixture { };

TEST_F(SpDataModuleTest, ABookOpensTheBooksItsLookupsReadAndAnswersTheServiceLayer)
{
    db::TDataSet& streets = Book("SpStreetCDS");
    EXPECT_EQ(&Svc().RefBook(QStringLiteral("SpStreetCDS")), &streets) << "the service layer reads the module's book";
    // The same dataset answers to two names, one ending in CDS and one in DS, which is why
    // addresses are compared and not contents.
    EXPECT_EQ(&Module().DataSet(QStringLiteral("SpStreetDS")), &streets) << "a data source's name finds its dataset";
    streets.Open();
    EXPECT_EQ(streets.RecordCount(), std::stoi(Sql("select count(*) from SpStreet")));
    for (const char* name : {"SpStreetPrefixCDS", "SpGorodCDS", "SpNpCDS", "SpGorodPrefixCDS", "SpAreaCDS"})
        EXPECT_TRUE(Book(name).Active()) << name;
    EXPECT_FALSE(Book("SpRaiCDS").Active()) << "only what the chain names is opened";
    EXPECT_EQ(Module().Find(QStringLiteral("NoSuchBookCDS")), nullptr);
}

TEST_F(SpDataModuleTest, LocalListsAndTheStateListsOfTheConstants)
{
    db::TDataSet& kinds = Book("zkSpEtapReminderCTCDS");
    ASSERT_TRUE(kinds.Active());
    ASSERT_EQ(kinds.RecordCount(), 2);
    kinds.First();
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("После начала этапа"));
    EXPECT_EQ(Book("SpTransferGNGTypeCDS").RecordCount(), 3);

    services::TSystemConsts& c = services::SystemConsts();
    // Each flag set to false adds one exclusion to the filter: with 21, 0 and 5 switched off the
    // result is ID<>21 and ID<>0 and ID<>5.
    for (const char* k : {"USESTATE21FOROBJ", "USESTATE0FOROBJ", "USESTATE5FOROBJ"})
        c.Flags.insert(QString::fromLatin1(k), false);
    EXPECT_EQ(services::SpStateMemDSFilter(QStringLiteral("SpStateObjMemDS")), QStringLiteral("ID<>21 and ID<>0 and ID<>5"));
    // The lists are built again after the flags change, and only then is the state list read for
    // the excluded codes.
    services::CreateSpStateMemDS();
    db::TDataSet& objStates = Book("SpStateObjMDS");
    for (objStates.First(); !objStates.Eof(); objStates.Next())
        EXPECT_FALSE(std::set<int>({0, 5, 21}).count(objStates.FieldByName(QStringLiteral("ID")).AsInteger()));
    // The flags are switched back through the same shared constants, and with nothing excluded the
    // filter is an empty string.
    for (const char* k : {"USESTATE21FOROBJ", "USESTATE0FOROBJ", "USESTATE5FOROBJ"})
        c.Flags.insert(QString::fromLatin1(k), true);
    EXPECT_EQ(services::SpStateMemDSFilter(QStringLiteral("SpStateObjMemDS")), QString());
}

TEST_F(SpDataModuleTest, OpeningThePaymentRegistersTwiceLeavesOneCopyRowEach)
{
    db::TDataSet& registers = Book("SpUNPReestrCDS");
    registers.Open();
    // The second opening fills the copy again. Rows added to the earlier ones would double the
    // count, and the set of codes further down would show repeats.
    registers.Close();
    registers.Open();
    db::TDataSet& copy = Book("SpUNPReestr_copyCDS");
    const int count = std::stoi(Sql("select count(*) from SpUNPReestr"));
    ASSERT_GT(count, 0);
    EXPECT_EQ(copy.RecordCount(), count);
    std::set<int> ids;
    for (copy.First(); !copy.Eof(); copy.Next())
        ids.insert(copy.FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(int(ids.size()), count);
    EXPECT_TRUE(Book("SpUNPThremeCDS").Active());
}

TEST_F(SpDataModuleTest, ARowsRegisterTypesReadAsOneFramedList)
{
    // The types are inserted as 17 and then 3, but the list is expected as |3|17|, so the order is
    // by number: as text, 17 would come first. With a bar on both sides of each code, a search for
    // |3| cannot match |13|.
    Exec("insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) values (9001, 'SpNazn', 2, 17), (9002, 'SpNazn', 2, "
         "3)");
    db::TDataSet& purposes = Book("SpNaznCDS");
    purposes.Open();
    ASSERT_TRUE(LocateByID(&purposes, 2, QStringLiteral("ID"), QString(), false));
    EXPECT_EQ(purposes.FieldByName(QStringLiteral("Calc_AdmSpTypeIDList")).AsString(), QStringLiteral("|3|17|"));
    ASSERT_TRUE(LocateByID(&purposes, 1, QStringLiteral("ID"), QString(), false));
    EXPECT_EQ(purposes.FieldByName(QStringLiteral("Calc_AdmSpTypeIDList")).AsString(), QString()) << "no entry: every type";
    // the list is read, never written back: a change of the row saves
    purposes.Edit();
    purposes.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Офис (изм.)"));
    purposes.FieldByName(QStringLiteral("FullName")).SetAsString(QStringLiteral("Офисные помещения"));
    purposes.Post();
    // ApplyUpdates returns the number of errors, so 0 means the row was accepted although it
    // carries a calculated column.
    EXPECT_EQ(dynamic_cast<db::TClientDataSet&>(purposes).ApplyUpdates(0), 0);
    EXPECT_EQ(Sql("select Name from SpNazn where ID = 1"), "Офис (изм.)");
}

TEST_F(SpDataModuleTest, AHistoryFollowsItsMastersRow)
{
    db::TDataSet& koef = Book("SpKoefCDS");
    koef.Open();
    db::TDataSet& history = Book("_SpKoefKCDS");
    history.Open();
    ASSERT_TRUE(LocateByID(&koef, 6, QStringLiteral("ID"), QString(), false));
    EXPECT_EQ(history.RecordCount(), std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 6")));
    for (history.First(); !history.Eof(); history.Next())
        EXPECT_EQ(history.FieldByName(QStringLiteral("Sp_ID")).AsInteger(), 6);
    // The history stays open here; moving the master from row 6 to row 40 must by itself change
    // the rows it shows.
    ASSERT_TRUE(LocateByID(&koef, 40, QStringLiteral("ID"), QString(), false));
    EXPECT_EQ(history.RecordCount(), std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 40")));
}

// A new master row with new rows of its detail goes to the server in one call: the master is written
// before the rows that cite it, and a deleted master's rows leave before it, in one call as well.
TEST_F(SpDataModuleTest, AMasterAndItsDetailRowsSaveAndDeleteInOneCall)
{
    db::TDataSet& com = Book("SpComCDS");
    com.Open();
    db::TDataSet& members = Book("_SpComMemberCDS");
    members.Open();
    com.Append();
    com.FieldByName(QStringLiteral("ID")).SetAsInteger(940);
    com.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Комиссия по аренде"));
    com.Post();
    for (int i : {0, 1}) {
        // The loop sets the member's own code and name but not SpCom_ID, so the value 940 checked
        // afterwards can only have come from the master's current row.
        members.Append();
        members.FieldByName(QStringLiteral("ID")).SetAsInteger(9400 + i);
        members.FieldByName(QStringLiteral("Name")).SetAsString(i ? QStringLiteral("Секретарь") : QStringLiteral("Председатель"));
        members.Post();
    }
    EXPECT_EQ(members.FieldByName(QStringLiteral("SpCom_ID")).AsInteger(), 940) << "the detail takes the master's key";
    auto& cds = dynamic_cast<db::TClientDataSet&>(com);
    // Only the master's dataset is passed. The two members have to travel with it, which the count
    // in SpComMember confirms.
    ASSERT_TRUE(services::ApplyCDSArray({&cds}, 0, 0, 0, 0)) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select count(*) from SpComMember where SpCom_ID = 940"), "2");
    // Closing and opening again replaces the rows in memory with those of the database, so the
    // count of two members is that of stored rows.
    com.Close();
    com.Open();
    ASSERT_TRUE(LocateByID(&com, 940, QStringLiteral("ID"), QString(), false));
    members.Open();
    EXPECT_EQ(members.RecordCount(), 2) << "reopened, the rows are there";

    // the master with its members gone, in one call
    com.Delete();
    ASSERT_TRUE(services::ApplyCDSArray({&cds}, 0, 0, 0, 0)) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select count(*) from SpCom where ID = 940"), "0");
    EXPECT_EQ(Sql("select count(*) from SpComMember where SpCom_ID = 940"), "0");
}

TEST_F(SpDataModuleTest, BooksWithAComputedNameShowItAndStillSaveTheirRows)
{
    // Kind 191 has no group, which covers the case where the computed name must be the bare name,
    // without empty brackets after it.
    Exec("insert into SpCMCKind (ID, Name) values (191, 'Очередь без группы')");
    struct TCase {
        const char* Book;
        int ID;
        const char* Field;
        QString Expected;
    };
    // The expected texts fix the number format as well: a fraction is written with a comma, as in
    // (1,5), and a whole value without decimals, as in (1).
    const TCase cases[] = {
        {"SpNaznCDS", 2, "NameK", QStringLiteral("Торговля (1,5)")},
        {"SpNaznCDS", 4, "NameK", QStringLiteral("Жилье (1)")},
        {"SpBalansCategoryCDS", 1, "NumberedName", QStringLiteral("1. Бухгалтерский баланс")},
        {"SpBalansRazdelCDS", 2, "NumberedName", QStringLiteral("2. Оборотные активы")},
        {"SpCMCKindCDS", 190, "NameWithGroup",
            QStringLiteral("Очередь многодетных семей на участки для ИЖС (Земельные участки)")},
        {"SpCMCKindCDS", 191, "NameWithGroup", QStringLiteral("Очередь без группы")},
    };
    for (const TCase& c : cases) {
        db::TDataSet& ds = Book(c.Book);
        // Several cases share a book, so it is opened only the first time round.
        services::OpenDataSetIfClosed(&ds);
        ASSERT_TRUE(LocateByID(&ds, c.ID, QStringLiteral("ID"), QString(), false)) << c.Book << " " << c.ID;
        EXPECT_EQ(ds.FieldByName(QString::fromLatin1(c.Field)).AsString(), c.Expected) << c.Book << " " << c.ID;
    }
    // a closed and reopened book keeps its fields; a changed name is saved without the computed one
    db::TDataSet& cat = Book("SpBalansCategoryCDS");
    cat.Close();
    cat.Open();
    ASSERT_TRUE(LocateByID(&cat, 2, QStringLiteral("ID"), QString(), false));
    cat.Edit();
    cat.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Отчет о прибылях"));
    cat.Post();
    // The computed name already follows the new Name after Post, before anything is sent to the
    // server.
    EXPECT_EQ(cat.FieldByName(QStringLiteral("NumberedName")).AsString(), QStringLiteral("2. Отчет о прибылях"));
    auto& cds = dynamic_cast<db::TClientDataSet&>(cat);
    ASSERT_TRUE(services::ApplyCDSArray({&cds}, 0, 0, 0, 0)) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select Name from SpBalansCategory where ID = 2"), "Отчет о прибылях");
}
