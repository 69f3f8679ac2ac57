/*
 * Checks the refusals and row changes of the payment journal operations: rollback, re-payment,
 * distribution, correction, filling a payment record and filtering payment kinds. A test builds
 * small in-memory tables with RefSet, calls an operation on them, then looks at the result, the
 * row and the messages gathered in Warnings, Infos and Errors. Dialogs are replaced by lambdas set
 * on MoneyWindows(). The local fixture covers what is decided without a server, while the second
 * one inserts real documents because their distributed sum is read back from the database.
 */
#include "client/services/money/PaymentJournalOps.h"
#include "MoneyFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class PaymentJournalOpsTest : public LocalMoneyFixture { };

// One row is changed step by step so that each call gets past the check that stopped the one
// before: empty journal, already rolled back, kind without a rollback, cancelled question, blank
// reason. The steps therefore cannot be reordered freely.
TEST_F(PaymentJournalOpsTest, RollbackRefusalsSendNothing)
{
    // no server here: a call would fail with a message
    TOrmelMemDataSet& ops = RefSet(QStringLiteral("ops"), {"ID:i", "SpPlatOperType_ID:i", "PlatOperOtkat_ID:i"});
    EXPECT_EQ(RollbackPlatOper(&ops, 200), 0);
    // takeLast also removes the message, which lets the later checks on the whole Warnings list
    // see only what came after.
    EXPECT_EQ(Warnings.takeLast(), QStringLiteral("Операция невозможна!\r\nЖурнал пуст!"));
    ops.AppendRecord({I(5), I(999), I(4)}); // rolled back already; its kind is never looked at
    EXPECT_EQ(RollbackPlatOper(&ops, 200), 0);
    EXPECT_EQ(Warnings.takeLast(), QStringLiteral("Данная операция уже была откатана!"));
    ops.Edit();
    // Zero means not rolled back, so the next refusal comes from kind 999.
    ops.FieldByName(QStringLiteral("PlatOperOtkat_ID")).SetAsInteger(0);
    ops.Post();
    EXPECT_EQ(RollbackPlatOper(&ops, 200), 0);
    EXPECT_TRUE(Warnings.takeLast().startsWith(QStringLiteral("Для данной операции откат не предусмотрен")));
    ops.Edit();
    // Kind 130 does have a rollback, which brings the call as far as the question. Cancelling
    // there returns 0 without any message.
    ops.FieldByName(QStringLiteral("SpPlatOperType_ID")).SetAsInteger(130);
    ops.Post();
    Answers = {2}; // "Отмена"
    EXPECT_EQ(RollbackPlatOper(&ops, 200), 0);
    EXPECT_TRUE(Warnings.isEmpty());
    int reasons = 0;
    // The dialog is accepted but gives only spaces, and that counts as no reason. The lambda keeps
    // a reference to the local counter, so it must not be called once the test has ended.
    MoneyWindows().RollbackReasonDialog = [&](QString& AReason) {
        ++reasons;
        AReason = QStringLiteral("   ");
        return true;
    };
    EXPECT_EQ(RollbackPlatOper(&ops, 200), 0);
    EXPECT_EQ(reasons, 1);
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Причина отката должна быть указана!")});
    // An attempt to reach the server would have left a message, so empty Errors shows that the
    // refusal came first.
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(PaymentJournalOpsTest, RePlatOnlyOfCurrentPayments)
{
    TOrmelMemDataSet& accrual = RefSet(QStringLiteral("accrual"),
        {"ID:i", "SpMainNPType_ID:i", "SpUNPState_ID:i", "UppJournal_ID:i"}, {{I(1), I(1), I(2), I(5)}});
    // Both refusals are reached with a null first argument. State 2 is already in the row, so only
    // the kind can cause this one.
    EXPECT_FALSE(RePlat(nullptr, &accrual, QString()));
    EXPECT_EQ(Infos.takeLast(), QStringLiteral("Операция применима только для поступлений!"));
    accrual.Edit();
    // 201 passes the kind check, and state 3, set in the same edit, then triggers the second
    // refusal.
    accrual.FieldByName(QStringLiteral("SpMainNPType_ID")).SetAsInteger(201);
    accrual.FieldByName(QStringLiteral("SpUNPState_ID")).SetAsInteger(3);
    accrual.Post();
    EXPECT_FALSE(RePlat(nullptr, &accrual, QString()));
    EXPECT_EQ(Infos.takeLast(), QStringLiteral("Операция применима только для АКТУАЛЬНЫХ поступлений!"));
}

// Adds two documents to the server fixture: 99101 with its whole sum distributed and 99102 with a
// zero sum and no accruals.
class PaymentJournalServerTest : public MoneyFixture {
protected:
    void SetUp() override
    {
        MoneyFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // test the inserts would run on a failed setup.
        if (HasFatalFailure())
            return;
        Sql("insert into UppJournal (ID, SpUNPReestr_ID, Summa, Dat) values (99101, 200, 100, '2024-01-10'), "
            "(99102, 200, 0, '2024-01-10');"
            "insert into UNachPlat (ID, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID, UppJournal_ID, Dat, Summa) "
            "values (99101, 200, 2, 12, 99101, '2024-01-10', 100)");
    }
    // Builds a one-row journal. Sums are in units of 1/10000: 1000000 is 100, and 999950 is
    // 99.995.
    TOrmelMemDataSet& Journal(int AID, int64_t ASumma, int64_t APSumma)
    {
        return RefSet(QStringLiteral("journal"), {"ID:i", "SpUNPReestr_ID:i", "Summa:c", "PSumma:c"},
            {{I(AID), I(200), M(ASumma), M(APSumma)}});
    }
};

TEST_F(PaymentJournalServerTest, WhetherADocumentMayBeDistributed)
{
    EXPECT_TRUE(CanDistributePlat(&Journal(99102, 0, 0))); // a zero document passes
    // The row claims nothing is distributed, but the server has 100 of 100, leaving 0, which is
    // refused as not positive. The zero document above also leaves 0, yet it is let through.
    TOrmelMemDataSet& full = Journal(99101, 1000000, 0);
    EXPECT_FALSE(CanDistributePlat(&full)); // the server's 100 distributed replace the row's 0
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Сумма К РАСПРЕДЕЛЕНИЮ по данному платежному документу не положительна.")});
    EXPECT_EQ(full.FieldByName(QStringLiteral("PSumma")).AsCurrency(), Currency::FromUnits(1000000));

    // within 0.009 of the server's value nothing is written
    TOrmelMemDataSet& close = Journal(99101, 1000000, 999950);
    // The difference here is 100 - 99.995 = 0.005, so the row keeps its own value.
    RefreshPlatPSumma(&close, 200);
    EXPECT_EQ(close.FieldByName(QStringLiteral("PSumma")).AsCurrency(), Currency::FromUnits(999950));

    // When the server cannot be asked the answer is a refusal with a warning, not a decision from
    // the row's own sums.
    CutServer();
    EXPECT_FALSE(CanDistributePlat(&Journal(99101, 1000000, 0)));
    // Fatal on purpose: indexing an empty list below would be invalid.
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(
        QStringLiteral("Не удалось проверить возможность распределения данного \r\nплатежного документа!")));
}

TEST_F(PaymentJournalServerTest, CorrectionOnlyOfUndistributedDocuments)
{
    // The row's distributed sum is 0, so this refusal rests on the server's data.
    TOrmelMemDataSet& j = Journal(99101, 1000000, 0);
    EXPECT_FALSE(CorrectPlat(&j, 200));
    EXPECT_TRUE(Warnings.takeLast().startsWith(QStringLiteral("Платеж распределен.")));
    bool asked = false;
    // The dialog returns true but clears Choose, and CorrectPlat then reports no correction. The
    // asked flag tells this outcome from a refusal made before the dialog.
    MoneyWindows().CorrectPlatDialog = [&](db::TDataSet*, TPlatRec& AChoice) {
        asked = true;
        AChoice.Choose = false;
        return true;
    };
    EXPECT_FALSE(CorrectPlat(&Journal(99102, 0, 0), 200)); // the dialog made no correction
    EXPECT_TRUE(asked);
}

TEST_F(PaymentJournalOpsTest, ThePaymentRecord)
{
    // The journal has no SpKBK_ID column, so the 9 set beforehand can survive only if FillPlatRec
    // leaves that field alone.
    TOrmelMemDataSet& journal = RefSet(QStringLiteral("journal"),
        {"ID:i", "ImportPlatTypeStr:s", "SpUNPReestr_ID:i", "Dat:d", "DatePost:d", "Summa:c", "INN:s"},
        {{I(41), S("ED"), I(200), Variant(TDateTime::EncodeDate(2024, 5, 20)), Variant::Null(), M(1505000), S("7701")}});
    TPlatRec rec;
    rec.SpKBK_ID = I(9);
    FillPlatRec(&journal, rec);
    EXPECT_TRUE(rec.Choose);
    EXPECT_EQ(rec.ppJournal_ID.AsInteger(), 41);
    EXPECT_EQ(rec.SpUNPReestr_ID, 200);
    EXPECT_EQ(rec.DatePost.AsDateTime(), rec.Dat.AsDateTime()); // an empty post date is the document's
    EXPECT_EQ(rec.SpKBK_ID.AsInteger(), 9); // kept by the clearing

    // The row starts at quarter 3 of 2023. The record's date, 20 May 2024, must turn that into
    // quarter 2 of 2024.
    TOrmelMemDataSet& row = RefSet(QStringLiteral("row"), {"UppJournal_ID:i", "Dat:d", "Kvartal:i", "God:i", "Summa:c", "INN:s"},
        {{I(0), Variant::Null(), I(3), I(2023), M(0), S("")}});
    ApplyPlatRec(&row, rec);
    row.Post();
    EXPECT_EQ(row.FieldByName(QStringLiteral("UppJournal_ID")).AsInteger(), 41);
    EXPECT_EQ(row.FieldByName(QStringLiteral("Kvartal")).AsInteger(), 2);
    EXPECT_EQ(row.FieldByName(QStringLiteral("God")).AsInteger(), 2024);
    rec.Dat = Variant::Null();
    rec.INN = S("7702");
    ApplyPlatRec(&row, rec);
    row.Post();
    // without a date the quarter and year stay; the rest is written
    EXPECT_EQ(row.FieldByName(QStringLiteral("Kvartal")).AsInteger(), 2);
    EXPECT_EQ(row.FieldByName(QStringLiteral("INN")).AsString(), QStringLiteral("7702"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("Summa")).AsCurrency(), Currency::FromUnits(1505000));
    // Clearing drops Choose, and ApplyPlatRec must then not even open the row for editing, hence
    // the check for the browse state.
    ClearPlatRec(rec);
    ApplyPlatRec(&row, rec); // not chosen: nothing
    EXPECT_EQ(row.State(), db::dsBrowse);
}

TEST_F(PaymentJournalOpsTest, PaymentKindsOfferedForARegister)
{
    // Kind 22 is a reversal, 23 a penalty kind, 25 has a posting with sign -1, and 30 belongs to
    // another main type and is never offered here.
    TOrmelMemDataSet& types = RefSet(QStringLiteral("SpUNPTypeCDS"),
        {"ID:i", "SpMainNPType_ID:i", "IsStorn:s", "Use_SpKBK_ID_ForPenja:s", "buhSpTrans_ID:i"},
        {{I(11), I(2), S(""), S(""), I(0)}, {I(21), I(2), S("N"), S("N"), I(1)}, {I(22), I(2), S("Y"), S(""), I(0)},
            {I(23), I(2), S(""), S("Y"), I(0)}, {I(24), I(2), S(""), S(""), I(0)}, {I(25), I(2), S(""), S(""), I(2)},
            {I(30), I(1), S(""), S(""), I(0)}});
    RefSet(QStringLiteral("buhSpTransCDS"), {"ID:i", "SumSign:i"}, {{I(1), I(1)}, {I(2), I(-1)}});
    // Lists the rows visible under the current filter in table order, and leaves the cursor at the
    // end.
    auto ids = [&] {
        QStringList r;
        for (types.First(); !types.Eof(); types.Next())
            r << types.FieldByName(QStringLiteral("ID")).AsString();
        return r.join(QLatin1Char(','));
    };
    // Starting from -1 shows that the call writes both values, including a 0 for none. Note that
    // second is passed before first.
    int second = -1, first = -1;
    SetPlatUNPTypeFilter(&types, 200, 0, second, first);
    EXPECT_EQ(ids(), QStringLiteral("11,21,24,25")); // no reversals or penalty kinds; a negative posting is a payment's own
    // Kind 11 heads the list but is not taken as the first one.
    EXPECT_EQ(first, 21);
    EXPECT_EQ(second, 24);
    SetPlatUNPTypeFilter(&types, 245, 0, second, first);
    EXPECT_EQ(ids(), QStringLiteral("23"));
    EXPECT_EQ(first, 23);
    EXPECT_EQ(second, 0);
    // For contract kind 115 in this item, register 245 offers its penalty kind 23 together with
    // the ordinary ones. The reversal 22 stays out.
    MoneyWindows().IsReestrInItem
        = [](int AReestr, const QString& AItem) { return AReestr == 115 && AItem == QLatin1String("sOForm"); };
    SetPlatUNPTypeFilter(&types, 245, 115, second, first);
    EXPECT_EQ(ids(), QStringLiteral("11,21,23,24,25"));

    // penalty kinds of 245: counted with the filter and row put back
    types.SetFilter(QStringLiteral("ID = 24"));
    types.SetFiltered(true);
    bool enabled245 = false;
    // The register must be enabled as well. Then kind 23 has to be found although the filter set
    // above shows only 24.
    MoneyWindows().ReestrEnabled = [&](int AReestr) { return AReestr == 245 && enabled245; };
    EXPECT_FALSE(HasPenjaUNPTypes());
    enabled245 = true;
    EXPECT_TRUE(HasPenjaUNPTypes());
    EXPECT_EQ(types.Filter(), QStringLiteral("ID = 24"));
    EXPECT_EQ(ids(), QStringLiteral("24"));

    TOrmelMemDataSet& reestrs = RefSet(QStringLiteral("SpUNPReestrCDS"), {"ID:i", "Name:s", "Enabled:s"},
        {{I(200), S("Аренда"), S("Y")}, {I(210), S("Земля"), S("N")}, {I(245), S("Пени"), S("Y")}});
    // The target needs its own ID and Name fields before the call. Disabled register 210 is
    // skipped, leaving 200 and 245.
    TOrmelMemDataSet target;
    target.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    target.AddField(QStringLiteral("Name"), TFieldType::ftString, 100);
    FillEnabledUNPReestrs(&target);
    ASSERT_EQ(target.RecordCount(), 2);
    target.Last();
    EXPECT_EQ(target.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Пени"));
    EXPECT_FALSE(reestrs.Filtered());
}
