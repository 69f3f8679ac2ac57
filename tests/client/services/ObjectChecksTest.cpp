/*
 * Runs the checks that stand between a user's edit and its save, against in-memory rows and the
 * demo database. The rows under test come from MakeRows, while the records they clash with are in
 * the database or are put there by direct SQL. What a check asks or warns of lands in the
 * fixture's Questions and Warnings, so a test reads the return value and these lists together and
 * clears the lists between steps. The window with the object list is replaced by one that records
 * its arguments.
 */
#include "client/services/checks/ObjectChecks.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/openers/WindowOpeners.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// The message window with an object list: records its text and condition, answers a modal result.
struct ObjListWindow : IServiceWindow {
    // Static because the factory makes a new window for each request and the test never holds the
    // instance. They outlive a test, so SetUp clears them.
    static inline QStringList Texts, Conditions;
    static inline int Result = 6;
    // Relies on the caller passing the text first and the condition second; the data sets are
    // ignored.
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
    {
        Texts << AArgs[0].AsString();
        Conditions << AArgs[1].AsString();
        return true;
    }
    int ShowModal() override { return Result; }
};

} // namespace

class ObjectChecksTest : public ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        ObjListWindow::Texts.clear();
        ObjListWindow::Conditions.clear();
        RegisterServiceWindow(QStringLiteral("TMessageDlgWithObjListFrm"), [] { return std::make_unique<ObjListWindow>(); });
    }
    void TearDown() override
    {
        // The registered factory must not stay for the tests that follow.
        UnregisterServiceWindows();
        ServicesFixture::TearDown();
    }
    // Uses a connection of its own for each call. The text may hold several statements divided by
    // semicolons, as the payment test does.
    void Sql(const char* AText)
    {
        PgConn c = Db();
        PgExec(c.get(), AText);
    }
};

TEST_F(ObjectChecksTest, CadastralNumberAddressAndContractNumber)
{
    // land plot 200: quarter "61:44:" "0010101", number 12
    auto land = MakeRows({"ID:i", "Parent_ID:i", "SpBase_ID:i", "SpState_ID:i", "KNum:s", "Area:s", "Kvartal:s"},
        {{I(0), N(), I(1), I(2), S("_0012"), S("61:44:"), S("0010101:")}});
    // The row has ID 0, so plot 200 counts as another plot. "_0012" still finds number 12, which
    // means the underscore and the leading zeros do not count in the comparison.
    EXPECT_TRUE(CheckKNumUnique(land.get(), Variant(QStringLiteral("_0012")), false));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(
        QStringLiteral("Данный кадастровый номер в базе уже зарегистрирован.\r\nКОД Объекта:  200\r\nНаименование: ")))
        << Questions[0].toStdString();
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("\r\nАдрес:        ")));

    // the same plot under its own ID and an object without district and quarter ask nothing
    Questions.clear();
    land->Edit();
    // Only the ID changes, so the silence that follows shows that a plot does not clash with
    // itself.
    land->FieldByName(QStringLiteral("ID")).SetAsInteger(200);
    land->Post();
    EXPECT_TRUE(CheckKNumUnique(land.get(), Variant(QStringLiteral("0012")), false));
    // This set has no Kvartal, Parent_ID or SpState_ID field at all, so the check must also cope
    // with missing fields.
    auto noQuarter = MakeRows({"ID:i", "SpBase_ID:i", "KNum:s", "Area:s"}, {{I(0), I(1), S("12"), S("61:44:")}});
    EXPECT_TRUE(CheckKNumUnique(noQuarter.get(), Variant(QStringLiteral("12")), false));
    EXPECT_TRUE(Questions.isEmpty());

    // an address of the same register held by building 110
    Sql("insert into Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpStreet_ID, Dom, Korpus) values (9001, 110, 0, 1, 1, '77', ' 2 "
        "')");
    // Register 61 and an empty Parent_ID both matter here: the steps below change one of them at a
    // time, and each change silences the check.
    auto obj = MakeRows({"ID:i", "SpReestr_ID:i", "Parent_ID:i", "SpState_ID:i"}, {{I(950), I(61), N(), I(2)}});
    // Only the second row clashes, so the check has to go past the first. It holds " 77" and "2"
    // where the database has "77" and " 2 ", so blanks at the ends do not tell addresses apart.
    auto adr = MakeRows({"ID:i", "Key_ID:i", "SpAdrType_ID:i", "SpGorod_ID:i", "SpStreet_ID:i", "Dom:s", "Korpus:s", "Litera:s",
                            "AdrOther:s", "Kv:s", "Room:s"},
        {{I(1), I(950), I(1), I(1), I(2), S("1"), N(), N(), N(), N(), N()},
            {I(2), I(950), I(0), I(1), I(1), S(" 77"), S("2"), N(), N(), N(), N()}});
    adr->First();
    EXPECT_TRUE(CheckObjAdrUnique(obj.get(), adr.get()));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], QStringLiteral("В базе уже зарегистрирован объект с данным адресом!\r\nКод объекта:  110"));
    EXPECT_EQ(adr->FieldByName(QStringLiteral("ID")).AsInteger(), 1); // the address row back
    // movable property is not tested, though another of its register holds the address
    Sql("update Appart set SpReestr_ID = 8 where ID = 110");
    obj->Edit();
    // Both objects are now in register 8, so the address still clashes within one register and
    // only the kind of register can explain the silence.
    obj->FieldByName(QStringLiteral("SpReestr_ID")).SetAsInteger(8);
    obj->Post();
    Questions.clear();
    EXPECT_TRUE(CheckObjAdrUnique(obj.get(), adr.get()));
    EXPECT_TRUE(Questions.isEmpty());
    Sql("update Appart set SpReestr_ID = 61 where ID = 110");
    obj->Edit();
    // Back in register 61, so the sub-object step differs from the first, clashing one by
    // Parent_ID alone.
    obj->FieldByName(QStringLiteral("SpReestr_ID")).SetAsInteger(61);
    obj->Post();
    // a sub-object is not tested
    obj->Edit();
    obj->FieldByName(QStringLiteral("Parent_ID")).SetAsInteger(110);
    obj->Post();
    Questions.clear();
    EXPECT_TRUE(CheckObjAdrUnique(obj.get(), adr.get()));
    EXPECT_TRUE(Questions.isEmpty());

    // a contract number of its kind already registered: "Да" (the default) cancels the save
    int defaultButton = 0;
    // Takes the place of the fixture's answer to record the default button as well. It returns
    // that default, as if the user just pressed Enter. Buttons count from 1, so 1 is "Да".
    Svc().UI.Ask = [&](const QString& t, int, const QStringList& b, int d) {
        Questions << t;
        defaultButton = d;
        EXPECT_EQ(b, (QStringList {QStringLiteral("Да"), QStringLiteral("Нет")}));
        return d;
    };
    auto contract = MakeRows({"ID:i", "Main_ID:i", "Group_ID:i", "Parent_ID:i", "SpArDogType_ID:i", "DogDat:d"},
        {{I(0), I(0), I(0), N(), I(113), D(2024, 5, 1)}});
    // The question is whether to cancel the save, so "Да" gives false.
    EXPECT_FALSE(CheckDogNumUnique(contract.get(), Variant(QStringLiteral("130/2022-001")), true));
    EXPECT_EQ(defaultButton, 1);
    EXPECT_TRUE(Questions.back().startsWith(
        QStringLiteral("Договор с указанным номером в базе уже зарегистрирован!\r\nКод договора: 1\r\nСубъект: ")));
    EXPECT_TRUE(Questions.back().endsWith(QStringLiteral("\r\n\r\nОтменить сохранение?")));
    // With false as the last argument nobody is asked: the same number is refused with a warning.
    EXPECT_FALSE(CheckDogNumUnique(contract.get(), Variant(QStringLiteral("130/2022-001")), false));
    EXPECT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(CheckDogNumUnique(contract.get(), Variant(QStringLiteral("130/2099-999")), false));
}

TEST_F(ObjectChecksTest, ArchiveWithContractsInForce)
{
    auto obj = MakeRows({"ID:i", "EndDat:d"}, {{I(121), N()}});
    // The object itself has no end date; the contracts in force are what makes the check fail.
    EXPECT_FALSE(CheckObjArhActualDogs(obj.get()));
    ASSERT_EQ(ObjListWindow::Texts.size(), 1);
    EXPECT_EQ(ObjListWindow::Texts[0],
        QStringLiteral(
            "На данный объект (либо его подобъекты) имеются действующие договоры!\r\n\r\nСдача объекта в архив невозможна!"));
    EXPECT_EQ(ObjListWindow::Conditions[0], QStringLiteral("m.ID in (1,4,6500)")); // the leases and the sale of its parts
    // No contract refers to this ID, so the check passes without opening the window and the count
    // of texts stays at 1.
    auto free = MakeRows({"ID:i", "EndDat:d"}, {{I(999999), N()}});
    EXPECT_TRUE(CheckObjArhActualDogs(free.get()));
    EXPECT_EQ(ObjListWindow::Texts.size(), 1);
}

TEST_F(ObjectChecksTest, PaymentsAndReceiptMarks)
{
    // The date check needs all of these together: a payment type whose sum sign is positive, a
    // register with accounting switched on and a KBK with a start date.
    Sql("insert into buhSpTrans (ID, Name, SumSign) values (9, 'Поступление в бюджет', 1);"
        "insert into SpUNPType (ID, Name, SpMainNPType_ID, buhSpTrans_ID) values (90, 'Платеж в бюджет', 2, 9);"
        "update SpUNPReestr set BuhEnabled = 'Y' where ID = 200;"
        "update SpKBK set BuhStartDat = '2024-03-01' where ID = 1");
    QString err;
    // The start day itself is already refused: 01.03.2024 fails and 29.02.2024 passes.
    EXPECT_FALSE(CheckPlatDatBuhStart(err, 90, 200, TDateTime::EncodeDate(2024, 3, 1), 0, 1));
    EXPECT_EQ(err, QStringLiteral("Дата платежа не может быть позже даты включения бюджетного учета по КБК (01.03.2024г.)!"));
    EXPECT_TRUE(CheckPlatDatBuhStart(err, 90, 200, TDateTime::EncodeDate(2024, 2, 29), 0, 1));
    // Success clears the text left by the refused call above, so err can be reused.
    EXPECT_TRUE(err.isEmpty());
    EXPECT_TRUE(CheckPlatDatBuhStart(err, 2, 200, TDateTime::EncodeDate(2024, 3, 1), 0, 1)); // a payment that reduces the sum
    EXPECT_TRUE(CheckPlatDatBuhStart(err, 90, 200, TDateTime::EncodeDate(2024, 3, 1), 17, 1)); // from the payment journal
    EXPECT_TRUE(CheckBuhBlock(255));
    EXPECT_TRUE(IsUNPTypeSumSignNegative(2));
    EXPECT_FALSE(IsUNPTypeSumSignNegative(90));
    EXPECT_FALSE(CanManualPlatForType(90));
    EXPECT_TRUE(CanManualPlatForType(1));

    // two marks asked for, one row to save; the check-list form refreshed for each change
    auto checks = MakeRows({"ID:i", "SpCheckName_ID:i", "Key_ID:i"});
    auto contract = MakeRows({"ID:i", "Main_ID:i", "SpState_ID:i", "SpArDogType_ID:i"}, {{I(2), I(2), I(2), I(113)}});
    StandInCard card;
    OpenCardsReset reset;
    OpenCards().ArCard = &card;
    bool box = false;
    OpenCards().SetNeedUNachPlatCB = [&box](bool v) { box = v; };
    MarkNeedUNachPlat(true, checks.get(), contract.get(), false);
    // A repeated mark must neither add a second row nor count as a second change.
    MarkNeedUNachPlat(true, checks.get(), contract.get(), false);
    EXPECT_EQ(checks->RecordCount(), 1);
    EXPECT_EQ(checks->FieldByName(QStringLiteral("SpCheckName_ID")).AsInteger(), 1);
    EXPECT_EQ(checks->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 2);
    EXPECT_EQ(checks->ChangeCount(), 1);
    EXPECT_TRUE(box);
    // The one row now carries kind 2 in place of 1; a done mark does not stand beside the needed
    // one.
    MarkDoneUNachPlat(true, checks.get(), contract.get());
    EXPECT_EQ(checks->RecordCount(), 1);
    EXPECT_EQ(checks->FieldByName(QStringLiteral("SpCheckName_ID")).AsInteger(), 2);
    EXPECT_TRUE(NeedUNachPlatApplies(5));

    // a sum of 0 and register 100 ask no server
    CutServer();
    EXPECT_TRUE(CheckPlatSumAllowed(1, 5, err, 0));
    EXPECT_TRUE(CheckPlatSumAllowed(1, 0, err, 10));
    EXPECT_TRUE(CheckBuhBlock(100));
    // The same call as above with a sum of 10 has to ask the server. When the server can't be
    // reached the payment is refused and err says why, rather than being let through.
    EXPECT_FALSE(CheckPlatSumAllowed(1, 5, err, 10));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Не удалось проверить возможность добавления/изменения суммы платежа\r\n")));
}

TEST(ObjectChecksLists, TypeListIgnoresBlanks)
{
    EXPECT_TRUE(TypeListHas(QStringLiteral("3 | 5"), 5));
    // An empty list sets no limit, so it admits any type.
    EXPECT_TRUE(TypeListHas(QString(), 5));
    // Items are compared whole: the 5 inside "15" is no match.
    EXPECT_FALSE(TypeListHas(QStringLiteral("3|15"), 5));
}
