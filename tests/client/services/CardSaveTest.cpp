/*
 * Saves, deletes and counts records of client datasets against the fixture's server, and checks
 * two text helpers without it. The saving tests share one path: CopyOf clones and opens a working
 * copy, AddRow leaves a pending insert in it, ApplyCDSArray or ApplyCDS sends it, and Count reads
 * the table over its own connection. What reached the database is thus checked apart from the
 * dataset's own change count. Messages raised on the way are read from the fixture's Errors,
 * Warnings and Questions, and an answer has to be queued before the call that may ask.
 */
#include "client/services/data/CardSave.h"
#include "ServicesFixture.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/WorkingCopies.h"
#include "ui/OrmelCardForm.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// The fixed frame of a failed save's message, with the reason between the two parts. Both are
// UTF-8 bytes, so they go through QString::fromUtf8 before a comparison.
constexpr const char* kSaveError = "Ошибка сохранения данных!\r\n";
constexpr const char* kSaveErrorEnd = "\r\n\r\nСохранение не выполнено! ";

} // namespace

class CardSaveTest : public ServicesFixture {
protected:
    // A working copy of a reference book of the server, opened.
    std::unique_ptr<TOrmelClientDataSet> CopyOf(const QString& AName, const QString& AProvider)
    {
        // The source only lends its name, provider and server to the clone. It is never opened and
        // dies on return, while the copy lives on in the test.
        TOrmelClientDataSet source;
        source.SetName(AName);
        source.SetProviderName(AProvider);
        source.SetRemoteServer(&Svc().Providers());
        auto copy = std::make_unique<TOrmelClientDataSet>();
        // An ASSERT cannot stand in a function that returns a value, so a failed clone is recorded
        // and the opening still goes on.
        EXPECT_TRUE(CloneClientDataSet(0, &source, copy.get(), true, false));
        copy->Open();
        return copy;
    }
    static void AddRow(db::TDataSet& ADataSet, int AID, const QString& AName, int AState = 0)
    {
        ADataSet.Append();
        ADataSet.FieldByName(QStringLiteral("ID")).SetAsInteger(AID);
        ADataSet.FieldByName(QStringLiteral("Name")).SetAsString(AName);
        // Without a state the field is left unassigned, not set to 0.
        if (AState)
            ADataSet.FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(AState);
        ADataSet.Post();
    }
    std::string Count(const std::string& ATable, int AID)
    {
        // The value comes back as text, hence the comparisons with "0" and "1". ATable is pasted
        // into the query as it is, so it must be a plain table name.
        PgConn c = Db();
        return PgValue(c.get(), "select count(*) from " + ATable + " where id = " + std::to_string(AID));
    }
};

TEST_F(CardSaveTest, MainAndTwoDetailsSaveInOneCallOrNotAtAll)
{
    auto main = CopyOf(QStringLiteral("SpWallMaterialCDS"), QStringLiteral("SpWallMaterialProv"));
    auto d1 = CopyOf(QStringLiteral("SpMonthCDS"), QStringLiteral("SpMonthProv"));
    auto d2 = CopyOf(QStringLiteral("SpOKTMOCDS"), QStringLiteral("SpOKTMOProv"));
    AddRow(*main, 9101, QStringLiteral("Стекло"));
    AddRow(*d1, 9102, QStringLiteral("Тринадцатый"));
    AddRow(*d2, 9103, QStringLiteral("Округ"));
    // Stops the test on failure, because the second half needs 9103 to be in SpOKTMO already.
    ASSERT_TRUE(ApplyCDSArray({main.get(), d1.get(), d2.get()}, 3, 0, 0, 0)) << Errors.join('|').toStdString();
    EXPECT_EQ(Count("SpWallMaterial", 9101), "1");
    EXPECT_EQ(Count("SpMonth", 9102), "1");
    EXPECT_EQ(Count("SpOKTMO", 9103), "1");
    EXPECT_EQ(main->ChangeCount() + d1->ChangeCount() + d2->ChangeCount(), 0);

    // the second detail's row breaks the key: nothing of the three is kept, each keeps its change
    AddRow(*main, 9111, QStringLiteral("Камень"));
    AddRow(*d1, 9112, QStringLiteral("Четырнадцатый"));
    // ID 9103 went in with the first save, so this insert collides while the other two are good by
    // themselves. It stands in the last dataset of the list, so the zero counts below show that
    // good rows ahead of it are not kept either.
    AddRow(*d2, 9103, QStringLiteral("Дубль"));
    EXPECT_FALSE(ApplyCDSArray({main.get(), d1.get(), d2.get()}, 2, 0, 0, 0));
    // One message for the whole call, not one for each dataset, and none left by the first save.
    // It must hold before Errors[0] is read.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QString::fromUtf8(kSaveError))) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].endsWith(QString::fromUtf8(kSaveErrorEnd))) << Errors[0].toStdString();
    // Longer than the frame alone, so some reason stands in the middle; the server's wording is
    // not pinned.
    EXPECT_GT(Errors[0].size(), QString::fromUtf8(kSaveError).size() + QString::fromUtf8(kSaveErrorEnd).size());
    EXPECT_EQ(Count("SpWallMaterial", 9111), "0");
    EXPECT_EQ(Count("SpMonth", 9112), "0");
    EXPECT_EQ(main->ChangeCount(), 1);
    EXPECT_EQ(d1->ChangeCount(), 1);
    EXPECT_EQ(d2->ChangeCount(), 1);
}

// A save the server rolled back because a record was refused (result 2) must say so, with the
// refusals the packets carry, nested ones included, each once.
TEST(CardSaveFailure, ARolledBackSaveTellsWhy)
{
    using db::TUpdateError;
    const TUpdateError nested {7, db::ukInsert, QStringLiteral("Период пересекается"), 1, {}, {}};
    const TUpdateError withNested {3, db::ukModify, QStringLiteral("Период пересекается"), 1, {}, {{2, {nested}}}};
    const TUpdateError own {4, db::ukDelete, QStringLiteral("Есть ссылки в начислениях"), 1, {}, {}};
    // Deltas holds one entry for each packet, and a null entry adds nothing. In the second case
    // three refusals carry two different texts, as the nested one repeats its parent's, so Why has
    // two lines. The server's own text goes ahead of the refusals, and the stock sentence appears
    // only when neither gives a reason.
    const struct {
        const char* What;
        int Result;
        const char* ErStr;
        Variant Deltas;
        const char* Why;
    } cases[] = {
        {"a failure", 1, "Нет прав", Variant::Null(), "Нет прав"},
        {"refusals of two packets", 2, "",
            Variant(VariantArray {db::PackUpdateErrors({withNested}), Variant::Null(), db::PackUpdateErrors({own})}),
            "Период пересекается\r\nЕсть ссылки в начислениях"},
        {"the server's text first", 2, "Договор закрыт", Variant(VariantArray {db::PackUpdateErrors({own})}),
            "Договор закрыт\r\nЕсть ссылки в начислениях"},
        {"no reason anywhere", 2, "", Variant(VariantArray {Variant::Null()}), "Сервер отклонил изменения."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(SaveFailureText(c.Result, QString::fromUtf8(c.ErStr), c.Deltas),
            QString::fromUtf8(kSaveError) + QString::fromUtf8(c.Why) + QString::fromUtf8(kSaveErrorEnd));
    }
}

TEST_F(CardSaveTest, NothingChangedMeansNoCall)
{
    // Opening needs the server, so the copy is made before the cut.
    auto main = CopyOf(QStringLiteral("SpWallMaterialCDS"), QStringLiteral("SpWallMaterialProv"));
    CutServer();
    EXPECT_TRUE(ApplyCDSArray({main.get()}, 2, 0, 0, 0)); // a call would have raised
}

TEST_F(CardSaveTest, CardDeleteRefusesCurrentStatesAndSendsNothing)
{
    auto main = CopyOf(QStringLiteral("SpWallMaterialCDS"), QStringLiteral("SpWallMaterialProv"));
    AddRow(*main, 9201, QStringLiteral("Актуальный"), 2);
    // Saving first brings the change count to 0, so the 0 at the end shows that the refused delete
    // left the local row alone.
    ASSERT_TRUE(ApplyCDS(main.get()));
    ui::TOrmelCustomCardForm card;
    card.CDS = main.get();
    CutServer();
    EXPECT_FALSE(CardDelete(card));
    EXPECT_EQ(Warnings,
        QStringList {QStringLiteral("Нельзя удалить объект со статусом \"АКТУАЛЬНЫЙ\"/\"ЗАРЕГИСТРИРОВАННЫЙ\" или \"АРХИВНЫЙ\"")});
    // The state is checked before the user is asked to confirm anything.
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(main->ChangeCount(), 0);
}

TEST_F(CardSaveTest, CardDeleteInRegister127LooksPastTheState)
{
    auto main = CopyOf(QStringLiteral("SpWallMaterialCDS"), QStringLiteral("SpWallMaterialProv"));
    // Filled by hand because AddRow does not set SpCardsType_ID. State 2 is the one refused in the
    // test above, so only the 127 makes the difference.
    main->Append();
    main->FieldByName(QStringLiteral("ID")).SetAsInteger(9301);
    main->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Реестр 127"));
    main->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(2);
    main->FieldByName(QStringLiteral("SpCardsType_ID")).SetAsInteger(127);
    main->Post();
    ASSERT_TRUE(ApplyCDS(main.get()));
    ui::TOrmelCustomCardForm card;
    card.CDS = main.get();
    Answers = {1};
    const bool deleted = CardDelete(card);
    // Looks for the state refusal alone, since the delete may warn of something else.
    EXPECT_TRUE(Warnings.filter(QStringLiteral("Нельзя удалить объект со статусом")).isEmpty());
    // a server that cannot tell the sub-objects keeps the record, as it must
    EXPECT_EQ(Count("SpWallMaterial", 9301), deleted ? "0" : "1");
}

TEST_F(CardSaveTest, CountsByTheServerOnlyForAFullPacket)
{
    TOrmelClientDataSet source;
    source.SetName(QStringLiteral("SpStateCDS"));
    source.SetProviderName(QStringLiteral("SpStateProv"));
    source.SetRemoteServer(&Svc().Providers());
    TOrmelClientDataSet paged;
    ASSERT_TRUE(CloneClientDataSet(0, &source, &paged, true, false));
    // Set before Open, so that the first fetch already stops at two rows.
    paged.SetPacketRecords(2);
    paged.Open();
    PgConn c = Db();
    const int all = std::stoi(PgValue(c.get(), "select count(*) from SpState"));
    // With two rows or fewer the packet would hold the whole table, and the loaded count could not
    // be told from the full one.
    ASSERT_GT(all, 2);
    EXPECT_EQ(paged.RecordCount(), 2);
    EXPECT_EQ(GetFullRecordCount(paged), all);
    // a count answered ahead is taken once, by its own dataset only; the next count asks the server again
    EXPECT_TRUE(CountsByProvider(paged));
    // The table cannot give all + 7, so the number shows where a count came from: the first call
    // uses up the given answer, the second is back at all.
    GiveAnsweredCount(&paged, all + 7);
    EXPECT_EQ(GetFullRecordCount(paged), all + 7);
    EXPECT_EQ(GetFullRecordCount(paged), all);
    TOrmelClientDataSet other;
    ASSERT_TRUE(CloneClientDataSet(0, &source, &other, true, false));
    other.SetPacketRecords(2);
    other.Open();
    GiveAnsweredCount(&other, all + 7);
    // The order matters: counting paged first discards the answer meant for other, which then has
    // to ask for itself.
    EXPECT_EQ(GetFullRecordCount(paged), all);
    EXPECT_EQ(GetFullRecordCount(other), all) << "the answer given for it was dropped by another's count";

    TOrmelClientDataSet whole;
    ASSERT_TRUE(CloneClientDataSet(0, &source, &whole, true, false));
    whole.Open();
    // The filter leaves one row while the table has more than two, so a result of 1 can only come
    // from the rows held here.
    whole.SetFilter(QStringLiteral("ID = 1"));
    whole.SetFiltered(true);
    EXPECT_EQ(GetFullRecordCount(whole), 1); // all rows are here: counted here

    // Switches counting off even for an open dataset. The setting outlives the call, so it is
    // cleared before the next checks.
    SystemConsts().NotGetCountSQL = QStringLiteral("Y");
    EXPECT_EQ(GetRecordCountStr(&whole), QStringLiteral("Подсчет количества записей отключен!"));
    SystemConsts().NotGetCountSQL.clear();
    EXPECT_EQ(GetRecordCountStr(nullptr), QStringLiteral("Не создан!"));
    whole.Close();
    EXPECT_EQ(GetRecordCountStr(&whole), QStringLiteral("Закрыт"));
}

TEST(CountText, TheListsOwnNumbersGoInOutsideQuotesAndComments)
{
    // Parent has a value and is written as 2, Obj_ID has none and becomes null. Name is in the
    // list too, but as a string, so its placeholder stays.
    db::TParams params;
    params.CreateParam(TFieldType::ftInteger, QStringLiteral("Parent"), db::ptInput).SetValue(Variant(int32_t(2)));
    params.CreateParam(TFieldType::ftInteger, QStringLiteral("Obj_ID"), db::ptInput);
    params.CreateParam(TFieldType::ftString, QStringLiteral("Name"), db::ptInput).SetValue(Variant(QStringLiteral("x")));
    const struct {
        const char* Text;
        const char* Counted;
    } cases[] = {
        {"where M.P = :Parent and M.O = :Obj_ID", "where M.P = 2 and M.O = null"},
        // a text's value, a cast and a name the list does not have stay as they are
        {"where M.N = ':Parent' and M.X = :Name and M.D = x::date and M.Y = :Other",
            "where M.N = ':Parent' and M.X = :Name and M.D = x::date and M.Y = :Other"},
        // a quote mark in a comment opens no text: the names after it are still the list's
        {"-- the holder's columns\nwhere M.P = :Parent /* a cost's */ and M.O = :Obj_ID",
            "-- the holder's columns\nwhere M.P = 2 /* a cost's */ and M.O = null"},
        // a name in a comment is not written
        {"/* :Parent */ where M.P = :Parent -- :Parent", "/* :Parent */ where M.P = 2 -- :Parent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithOwnNumberParams(QString::fromUtf8(c.Text), params).toStdString(), c.Counted) << c.Text;
}
