// The distribution of a payment document from its journal over a real ormhost on the demo database:
// the contract search text and what the demo contracts answer to it, the distribution dialog's sums
// against the document's remainder to the kopeck and their save, the return that puts the whole sum
// back, the clarification notices and the payment card.
#include "MainWindowFixture.h"
#include "client/leases/ArSpisForm.h"
#include "client/payments/AutoPlatForms.h"
#include "client/payments/PlatChooseForm.h"
#include "client/payments/PlatDogSearch.h"
#include "client/payments/UppCardForm.h"
#include "client/payments/UppJournalForm.h"
#include "client/payments/ppCorrectForm.h"
#include "client/payments/ppGetSumForm.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The tests expect literal sums and states of demo documents 1, 3 and 4, so those that write to
// them delete or reset the rows before they end. A failed ASSERT returns from the test at once and
// skips that cleanup.
class PaymentDistributionWindows : public MainWindowBaseTest {
protected:
    // Opens the journal and puts its cursor on document AID, because the dialogs take journal.CDS
    // and work on its current row. An ASSERT that fails here leaves only this helper, and the
    // calling test goes on with the journal as it stands.
    void Open(payments::TUppJournalFrm& AJournal, int AID)
    {
        // The assignment destroys the set of an earlier Open, so a journal opened on that set must
        // be gone first; the card test closes each of its journals in its own block for this.
        FData = services::GetNewReestrDataSet(10);
        ASSERT_TRUE(AJournal.InitSingly(240, 0, false, {}, {}, false, FData.get()));
        ASSERT_TRUE(AJournal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID)), {}));
    }
    // document 4 (9990.99, payer 6106103053) as distributed by hand onto its tenant's contract 6
    static services::TPlatRec ContractSix()
    {
        // Built anew for each dialog, because the dialog reports its result through the record:
        // Choose is read from it after Execute.
        services::TPlatRec r;
        services::ClearPlatRec(r);
        r.ArDogID = 6;
        r.SubjID = 305;
        r.ArDogSpKBK_ID = 1;
        r.SpArDogType_ID = 113;
        r.SpUNPThreme_ID = Variant(int32_t(1));
        return r;
    }
    // Lists the document's distribution rows in ID order, such as "3333.33,3333.34,3324.32". The
    // coalesce turns the null of an undistributed document into an empty string, so both cases
    // compare as plain text.
    std::string Rows(int ADoc)
    {
        return Sql("select coalesce(string_agg(Summa::text, ',' order by ID), '') from UNachPlat where UPPJournal_ID = "
            + std::to_string(ADoc));
    }
    // Owned by the fixture, while the journal gets a bare pointer. Journals are locals of the test
    // body, so they are destroyed before this set.
    std::unique_ptr<db::TDataSet> FData;
};

} // namespace

// Needs no fixture: the builder works on the given fields alone, without a database or a window.
TEST(PlatDogSearch, TheWhereTextOfEachDocument)
{
    using payments::TPlatDogSearch;
    // Designated initializers name only the fields a case is about; the others keep the defaults
    // of TPlatDogSearch.
    struct TCase {
        const char* Name;
        TPlatDogSearch In;
        const char* Where; // a fragment the text holds, or the whole text when it begins with "("
        const char* Text;
        const char* Absent = nullptr;
    };
    // A contract code wins over everything else, so the first case yields just "(M.ID=6)" despite
    // its INN and KBK. Without a code the INN must be usable: nine digits, or ten characters with
    // a letter, give "(0=1)", which finds nothing, while spaces around a good INN are dropped. In
    // the hostile number the quote, the equals sign and the second dash become "_", which LIKE
    // matches with one character of any kind, though the readable text keeps the number as it
    // came. The OKATO with a quote in it is left out of both texts.
    const TCase cases[] = {
        {"coded contract", {.ArendaID = 6, .INN = "6106103053", .Reestr = 200, .KBKID = 1, .KBK = "902"}, "(M.ID=6)",
            "Код договора=6,Не \"закрытые\""},
        {"short INN", {.INN = "610610305", .Reestr = 200}, "(0=1)",
            "ИНН плательщика не определен. ВОСПОЛЬЗУЙТЕСЬ ФИЛЬТРОМ!,Не \"закрытые\""},
        {"INN, number, code, OKATO",
            {.INN = " 6106103053 ",
                .Reestr = 200,
                .KBKID = 1,
                .KBK = "90211105074040000120",
                .DogNum = "130/2024-009",
                .OKATO = "65701000"},
            "M.SpKBK_ID = 1",
            "Реестр платежей договора=200 и ИНН=6106103053 или Номер договора содержит 130/2024-009 и "
            "КБК=90211105074040000120 и OKTMO/ОКАТО=65701000,Не \"закрытые\""},
        {"codes that may differ",
            {.INN = "6106103053", .Reestr = 200, .KBKID = 1, .KBK = "902", .OKATO = "65701000", .AnyKBK = true, .AnyOKATO = true},
            "INN Like '%6106103053%'", "Реестр платежей договора=200 и ИНН=6106103053,Не \"закрытые\"", "SpKBK_ID = 1"},
        {"penalties", {.INN = "6106103053", .Reestr = 245, .KBKID = 3, .KBK = "90211607090040000140", .OKATO = "65701000"},
            "IsNull(SpKBK.SPKBK_ID_ForPenja, SpKBK.ID)  = 3",
            "КБК по договору для пени='90211607090040000140' и ИНН=6106103053 и OKTMO/ОКАТО=65701000,Не \"закрытые\"",
            "GetUNPReestr"},
        // a bank file's number and codes never leave their literal
        {"hostile number", {.INN = "6106103053", .Reestr = 200, .DogNum = "1' or 1=1 --", .OKATO = "657'01"},
            "M.DogNum  Like '%1_ or 1_1 -_%'",
            "Реестр платежей договора=200 и ИНН=6106103053 или Номер договора содержит 1' or 1=1 --,Не \"закрытые\"", "657'01"},
        {"letters in the INN", {.INN = "61061030X3", .Reestr = 200}, "(0=1)",
            "ИНН плательщика не определен. ВОСПОЛЬЗУЙТЕСЬ ФИЛЬТРОМ!,Не \"закрытые\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QString where, text;
        payments::BuildPlatDogSearch(c.In, where, text);
        const QString w = QString::fromUtf8(c.Where);
        // A leading bracket selects the exact comparison, so a fragment that itself begins with
        // "(" can't be given as a fragment.
        if (w.startsWith(QLatin1Char('(')))
            EXPECT_EQ(where, w);
        else
            EXPECT_TRUE(where.contains(w)) << where.toStdString();
        EXPECT_EQ(text, QString::fromUtf8(c.Text));
        // A null Absent means the case has nothing to rule out.
        if (c.Absent) {
            EXPECT_FALSE(where.contains(QString::fromUtf8(c.Absent))) << where.toStdString();
        }
        // Brackets and quotes are counted over the whole text, literals included. An input quote
        // copied as it stands would make the quote count odd.
        EXPECT_EQ(where.count(QLatin1Char('(')), where.count(QLatin1Char(')'))) << where.toStdString();
        EXPECT_EQ(where.count(QLatin1Char('\'')) % 2, 0) << where.toStdString();
    }
}

// Runs the built text on the server, which shows that it parses and which contracts it selects.
// Register 210 in place of 200 finds nothing for the same INN and KBK. The odd contract number
// still finds contract 6 alone, through the INN half of its "or". Code 3 wins over an INN that
// leads to contract 6.
TEST_F(PaymentDistributionWindows, TheSearchFindsTheTenantsContractInTheDemoDatabase)
{
    TMain main(*FDM);
    struct TCase {
        payments::TPlatDogSearch In;
        QString IDs;
    };
    const TCase cases[] = {
        {{.INN = "6106103053", .Reestr = 200, .KBKID = 1, .KBK = "90211105074040000120"}, QStringLiteral("6")},
        {{.INN = "6106103053", .Reestr = 210, .KBKID = 1, .KBK = "90211105074040000120"}, QString()},
        {{.INN = "6106103053", .Reestr = 200, .DogNum = "1' or 1=1 --"}, QStringLiteral("6")},
        {{.ArendaID = 3, .INN = "6106103053", .Reestr = 200}, QStringLiteral("3")},
    };
    for (const TCase& c : cases) {
        QString where, text, ids;
        payments::BuildPlatDogSearch(c.In, where, text);
        SCOPED_TRACE(where.toStdString());
        // The text names its columns through M, so the query has to give the contract view that
        // alias. A text the server rejects would throw here, and the trace above shows it.
        ASSERT_NO_THROW(
            services::GetIDListBySQL(QStringLiteral("select M.ID from AllArendaTableView M where M.ID = M.Main_ID and ") + where
                    + QStringLiteral(" order by M.ID"),
                ids));
        EXPECT_EQ(ids, c.IDs);
    }
}

// Takes document 4 through its whole cycle: a refused split, two saved rounds that leave no
// remainder, then a return that must restore the starting state.
TEST_F(PaymentDistributionWindows, TheDialogSplitsToTheKopeckAndTheReturnPutsTheWholeSumBack)
{
    TMain main(*FDM);
    payments::TUppJournalFrm journal;
    Open(journal, 4);
    ASSERT_EQ(Rows(4), "");
    // Returns the dialog's refusal, or an empty string once the split is saved. Each call builds a
    // new dialog, so its remainder reflects the rounds saved before. The checks inside are EXPECT
    // because a failing ASSERT does a bare return, which a lambda returning QString can't have.
    auto distribute = [&](const char* ASum1, const char* ASum2) {
        // Declared before the dialog so that it outlives it: Execute takes no arguments and fills
        // the record that Init was given.
        services::TPlatRec rec = ContractSix();
        payments::TppGetSumFrm dialog;
        EXPECT_TRUE(dialog.Init(200, journal.CDS, rec)) << (Warnings + Errors).join(QLatin1Char('|')).toStdString();
        // Selects the type by its stored value, not by its position in the list. If the value were
        // missing, findData would give -1 and the box would have no selection.
        dialog.UNPTypeDBLEdit1->setCurrentIndex(dialog.UNPTypeDBLEdit1->findData(21));
        dialog.GetSumEdit1->setText(QString::fromUtf8(ASum1));
        dialog.UNPTypeDBLEdit2->setCurrentIndex(dialog.UNPTypeDBLEdit2->findData(21));
        dialog.GetSumEdit2->setText(QString::fromUtf8(ASum2));
        const QString refused = dialog.Execute();
        // A refusal leaves before SavePlatDistribution, which is why a refused split writes no
        // rows.
        if (!refused.isEmpty())
            return refused;
        EXPECT_TRUE(rec.Choose);
        // Execute only checks the input and fills the record; the rows are written by this
        // separate call.
        EXPECT_TRUE(services::SavePlatDistribution(journal.CDS, rec)) << Warnings.join(QLatin1Char('|')).toStdString();
        return QString();
    };
    // a kopeck more than the remainder is refused and nothing is written
    const QString over = distribute("9990,99", "0,01");
    EXPECT_TRUE(over.contains(QStringLiteral("Указанная сумма (9990,99+0,01=9991,00 руб.) больше распределенного остатка "
                                             "платежного документа (9990,99 руб.)!")))
        << over.toStdString();
    EXPECT_EQ(Rows(4), "");
    // two splits, then the rest by the rest button: the document is distributed to the kopeck
    EXPECT_EQ(distribute("3333,33", "3333,34"), QString());
    {
        // Done without the lambda, because the remainder and the rest button have to be examined
        // between Init and Execute.
        services::TPlatRec rec = ContractSix();
        payments::TppGetSumFrm dialog;
        ASSERT_TRUE(dialog.Init(200, journal.CDS, rec));
        // Currency counts ten-thousandths, so 33243200 units are 3324.32, which is 9990.99 -
        // 3333.33 - 3333.34.
        EXPECT_EQ(dialog.Remainder, Currency::FromUnits(33243200)); // 3324.32
        // Emptied first, so that the text checked below can only come from the button.
        dialog.GetSumEdit1->clear();
        dialog.GetSumBtn1->click();
        EXPECT_EQ(dialog.GetSumEdit1->text(), QStringLiteral("3324,32"));
        dialog.UNPTypeDBLEdit1->setCurrentIndex(dialog.UNPTypeDBLEdit1->findData(21));
        ASSERT_EQ(dialog.Execute(), QString());
        ASSERT_TRUE(services::SavePlatDistribution(journal.CDS, rec));
    }
    EXPECT_EQ(Rows(4), "3333.33,3333.34,3324.32");
    // UGetPSum gives what is still undistributed, while the journal's PSumma gives what has been
    // distributed: 0.00 here goes with 9990.99 there.
    EXPECT_EQ(Sql("select UGetPSum(4)"), "0.00");
    // The rows were written past the open journal, so its current row is refreshed before PSumma
    // is read.
    services::RefreshPlatPSumma(journal.CDS, 200);
    EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("PSumma")).AsCurrency(), Currency::FromUnits(99909900));
    // nothing is left to distribute
    Infos.clear();
    EXPECT_FALSE(services::CanDistributePlat(journal.CDS));
    // the return of the document takes back every row
    services::TRunCounters c;
    ASSERT_TRUE(services::ExecAutoReturnPlat(200, 0, 4, 0, 0, QStringLiteral("проверка"), c))
        << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    // The counter counts distribution rows, not documents: one document was returned, but it had
    // three rows.
    EXPECT_EQ(c.AllWork, 3);
    EXPECT_EQ(c.AllSum, Currency::FromUnits(99909900));
    EXPECT_EQ(Rows(4), "");
    services::RefreshPlatPSumma(journal.CDS, 200);
    EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("PSumma")).AsCurrency(), Currency());
}

TEST_F(PaymentDistributionWindows, TheReturnDialogAsksBeforeTheWholeJournal)
{
    TMain main(*FDM);
    payments::TUAutoReturnPlatFrm dialog;
    // No document is passed, so the option to return a single one is disabled.
    ASSERT_TRUE(dialog.Init({}, 0, 0, 0, 0, 0, 0, false, {}, {}, {}, nullptr));
    EXPECT_FALSE(dialog.ppCB->isEnabled());
    // Started at -1 so that the 0 expected in pp proves StartError wrote it. The method returns
    // the refusal text, or an empty string when the run may start.
    int pp = -1, oper = -1;
    EXPECT_EQ(dialog.StartError(pp, oper), QString());
    EXPECT_EQ(pp, 0);
    dialog.Oper.SetOper(0);
    dialog.Oper.PlatOperCB->setChecked(true);
    // With the operation mode checked, its identifier has to be a number, so "x" is refused.
    dialog.Oper.PlatOperIDEdit->setText(QStringLiteral("x"));
    EXPECT_EQ(dialog.StartError(pp, oper),
        QStringLiteral("В режиме возврата только для указанной операции импорта должен быть указан корректный идентификатор "
                       "операции."));
    // the whole journal: "Отмена" runs nothing
    dialog.Oper.PlatOperCB->setChecked(false);
    // Answers holds the replies to the questions the dialog will ask; 2 stands for "Отмена" here.
    Answers = {2};
    dialog.OkBtn->click();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("ДЛЯ ВСЕГО ЖУРНАЛА")));
    EXPECT_FALSE(dialog.Done);
    // Document 1 still has its distribution row, so the cancelled run really returned nothing.
    EXPECT_EQ(Rows(1), "37037.01");
}

// Saving notices also sets SpPlatState_ID on the journal's current row: 61 when they cover the
// payment, 60 when the last one has been deleted.
TEST_F(PaymentDistributionWindows, NoticesCoverTheSumAndSetTheDocumentsState)
{
    TMain main(*FDM);
    payments::TUppJournalFrm journal;
    Open(journal, 4);
    {
        payments::TUppJournalUvFrm notices;
        notices.Init(journal.CDS);
        // a document without notices gets one for its whole sum, dated today
        ASSERT_EQ(notices.CDS->State(), db::dsInsert) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(notices.CDS->FieldByName(QStringLiteral("Summa")).AsCurrency(), Currency::FromUnits(99909900));
        EXPECT_EQ(notices.CDS->FieldByName(QStringLiteral("DatUv")).AsDateTime(), TDateTime::Today());
        notices.CDS->FieldByName(QStringLiteral("NumUv")).SetAsString(QStringLiteral("77"));
        notices.CDS->FieldByName(QStringLiteral("SpKBK_ID")).SetAsInteger(1);
        // 100000000 units are 10000.00, which is 9.01 more than the payment of 9990.99, so the
        // save is refused and the table stays empty.
        notices.CDS->FieldByName(QStringLiteral("Summa")).SetAsCurrency(Currency::FromUnits(100000000));
        EXPECT_EQ(notices.SaveNotices(), QStringLiteral("Уточненная сумма (10000) больше суммы платежа!"));
        EXPECT_EQ(Sql("select count(*) from UppJournalUv where Key_ID = 4"), "0");
        notices.CDS->Edit();
        notices.CDS->FieldByName(QStringLiteral("Summa")).SetAsCurrency(Currency::FromUnits(99909900));
        // Cleared so that the list can be compared as a whole. The notice already covers the full
        // 9990.99, so adding another one only tells the user so; the single row counted below
        // confirms it.
        Infos.clear();
        notices.AddClick();
        EXPECT_EQ(Infos, QStringList {QStringLiteral("Платеж уточнен!")});
        ASSERT_EQ(notices.SaveNotices(), QString()) << Errors.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Sql("select count(*) || ':' || sum(Summa) from UppJournalUv where Key_ID = 4"), "1:9990.99");
    EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("SpPlatState_ID")).AsInteger(), 61);
    {
        // all deleted and saved: clarification pending
        payments::TUppJournalUvFrm notices;
        // A new form on the same document loads the notice saved above. Deleting it leaves none,
        // which disables the delete button.
        notices.Init(journal.CDS);
        notices.DeleteClick();
        EXPECT_FALSE(notices.DelBtn->isEnabled());
        ASSERT_EQ(notices.SaveNotices(), QString());
    }
    EXPECT_EQ(Sql("select count(*) from UppJournalUv where Key_ID = 4"), "0");
    EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("SpPlatState_ID")).AsInteger(), 60);
    // The state was set in the journal's own row, so the change is dropped before the journal
    // closes: Cancel ends an edit in progress, and CancelUpdates discards changes posted to the
    // client set but not yet applied.
    journal.CDS->Cancel();
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(journal.CDS))
        cds->CancelUpdates();
}

TEST_F(PaymentDistributionWindows, TheCardShowsTheDistributionsAndSavesItsNote)
{
    TMain main(*FDM);
    {
        payments::TUppJournalFrm journal;
        Open(journal, 1);
        payments::TUPPCardFrm card;
        card.Init(journal.CDS, 240, true);
        ASSERT_EQ(card.UPPDistribCDS->RecordCount(), 1);
        EXPECT_EQ(card.UPPDistribCDS->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
        EXPECT_EQ(card.UPPDistribCDS->FieldByName(QStringLiteral("Summa")).AsCurrency(), Currency::FromUnits(370370100));
        // the subject column opens the subject, the others the contract
        EXPECT_EQ(card.DoubleClickTarget(QStringLiteral("SubjName")), QStringLiteral("Subj"));
        EXPECT_EQ(card.DoubleClickTarget(QStringLiteral("Isk_DeloNum")), QStringLiteral("Arenda"));
        EXPECT_TRUE(card.OkBtn->isEnabled());
        // The note is edited in the journal's data set, not in the card. The card sees the change
        // as unsaved because it works on that same row.
        journal.CDS->Edit();
        journal.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("сверено с банком"));
        EXPECT_TRUE(card.HasUnsavedChanges());
        card.OkBtn->click();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(card.HasUnsavedChanges());
    }
    // Read after both windows are destroyed, so the note must have reached the table and not just
    // the open row.
    EXPECT_EQ(Sql("select Prim from UppJournal where ID = 1"), "сверено с банком");
    {
        // a read-only journal's card edits nothing
        payments::TUppJournalFrm journal;
        Open(journal, 1);
        payments::TUPPCardFrm card;
        card.Init(journal.CDS, 240, false);
        EXPECT_FALSE(card.OkBtn->isEnabled());
        EXPECT_TRUE(card.PrimEdit->ReadOnly());
        EXPECT_FALSE(card.StateSprBtn->isEnabled());
    }
    // Puts the demo document back. The "returning ID" makes the update yield a row, as the selects
    // passed to Sql do.
    Sql("update UppJournal set Prim = null where ID = 1 returning ID");
}

TEST_F(PaymentDistributionWindows, ARefusalNetsTheDocumentDownAndARefusedOneIsToldWhy)
{
    TMain main(*FDM);
    // Without documents min(ID) is null, and the coalesce makes it 0, so stoi gets a number and
    // the next check stops the test.
    const int basis = std::stoi(Sql("select coalesce(min(ID), 0) from Docs"));
    ASSERT_NE(basis, 0);
    payments::TUppJournalFrm journal;
    Open(journal, 4);
    payments::TppCancelFrm dialog;
    dialog.Init(journal.CDS);
    EXPECT_EQ(dialog.SummaEdit->text(), QStringLiteral("9990,99"));
    // the date and the basis are required, in that order
    EXPECT_EQ(dialog.Execute(), QStringLiteral("Дата отказа от платежа обязательно должна быть указана!"));
    dialog.DateEdit->setDate(QDate(2024, 4, 10));
    EXPECT_EQ(dialog.Execute(), QStringLiteral("Документ-основание обязательно должен быть указан!"));
    dialog.Doc.Docs_ID = basis;
    // A partial refusal: the dialog offers the whole 9990,99 and accepts a smaller sum.
    dialog.SummaEdit->setText(QStringLiteral("1000,50"));
    ASSERT_EQ(dialog.Execute(), QString()) << Errors.join(QLatin1Char('|')).toStdString();
    // The refusal is a new journal row with a negative sum that points to the document through
    // PredPPJournal_ID; the document's own sum stays as it was.
    EXPECT_EQ(Sql("select string_agg(Summa::text || ':' || Docs_ID, ',') from UppJournal where PredPPJournal_ID = 4"),
        "-1000.50:" + std::to_string(basis));
    EXPECT_EQ(Sql("select Summa from UppJournal where ID = 4"), "9990.99");
    // a document that is itself a clarification is not refused
    Sql("update UppJournal set SpPlatState_ID = 62 where ID = 4 returning ID");
    // The same dialog still holds its date and basis, so those checks pass and the document's
    // state is what refuses it now.
    Errors.clear();
    EXPECT_EQ(dialog.Execute(),
        QStringLiteral("Ошибка выполнения операции!\r\nВыбранный платеж уже является уточнением, или отказом."));
    // Removes the refusal row and sets the state to 1, because other tests open document 4 and
    // expect its full remainder.
    Sql("delete from UppJournal where PredPPJournal_ID = 4 returning ID");
    Sql("update UppJournal set SpPlatState_ID = 1 where ID = 4 returning ID");
}

TEST_F(PaymentDistributionWindows, ACorrectionChecksItsValuesAndWritesTheCorrectedRows)
{
    TMain main(*FDM);
    payments::TUppJournalFrm journal;
    Open(journal, 3);
    // The dialog keeps a pointer to this record and sets Choose through it, so it is declared
    // first and outlives the dialog.
    services::TPlatRec choice;
    payments::TppCorrectFrm dialog;
    dialog.init(journal.CDS, &choice);
    EXPECT_EQ(dialog.KBKEdit->text(), QStringLiteral("90211105074040000120"));
    EXPECT_EQ(dialog.DatePostEdit->date(), QDate(2024, 4, 5));
    // an unknown code is asked about; "Отмена" returns to it
    dialog.KBKEdit->setText(QStringLiteral("00000000000000000000"));
    Answers = {2};
    EXPECT_EQ(dialog.Execute(), QStringLiteral("Не удалось определить КБК!"));
    dialog.KBKEdit->setText(QStringLiteral("90211105012040000120"));
    // A sum of zero is treated like a missing one.
    dialog.SummaEdit->setText(QStringLiteral("0"));
    EXPECT_EQ(dialog.Execute(), QStringLiteral("Сумма уточнения обязательно должна быть указана!"));
    dialog.SummaEdit->setText(QStringLiteral("150,00"));
    // The length is right but the check digit is not: the standard weights 2, 4, 10, 3, 5, 9, 4,
    // 6, 8 give 279, and 279 mod 11 is 4, while the last digit is 0.
    dialog.INNEdit->setText(QStringLiteral("1234567890"));
    Answers = {1}; // no document basis: go on
    EXPECT_EQ(dialog.Execute(), QStringLiteral("ИНН некорректен!"));
    // An empty INN is accepted, unlike a wrong one.
    dialog.INNEdit->clear();
    Answers = {1};
    ASSERT_EQ(dialog.Execute(), QString()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(choice.Choose);
    // the document's minus and the corrected plus under the new code, both pointing to it
    EXPECT_EQ(Sql("select string_agg(Summa::text || ':' || KBK, ',' order by Summa) from UppJournal where PredPPJournal_ID = 3"),
        "-150.00:90211105074040000120,150.00:90211105012040000120");
    Sql("delete from UppJournal where PredPPJournal_ID = 3 returning ID");
    Sql("update UppJournal set SpPlatState_ID = 1, Docs_ID = null where ID = 3 returning ID");
}

TEST_F(PaymentDistributionWindows, TheJournalsButtonSearchesTheContractAndSavesTheDialogsSplit)
{
    TMain main(*FDM);
    // The journal reaches the distribution dialog through this hook, so the button test makes
    // sense only if it is set.
    ASSERT_TRUE(services::MoneyWindows().DistributionDialog);
    payments::TUppJournalFrm journal;
    Open(journal, 4);
    journal.show();
    // the demo's settings offer the refusal and the notices
    EXPECT_TRUE(journal.CancelPPBtn->isVisibleTo(&journal));
    EXPECT_TRUE(journal.UvN->isVisible());
    QStringList seen;
    // The click below blocks in modal windows until they close. The timer keeps firing inside
    // their event loops and answers each one; a tick with no modal window does nothing.
    QTimer answerer;
    answerer.setInterval(30);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // the contracts the search finds, in the register's own contract list
        if (auto* list = dynamic_cast<leases::TContractSpisForm*>(w)) {
            seen << QStringLiteral("list:%1:%2").arg(list->CDS->RecordCount()).arg(list->StatusFilterPanel->text());
            list->OkBtn->click();
        } else if (auto* dialog = dynamic_cast<payments::TppGetSumFrm*>(w)) {
            seen << QStringLiteral("dialog:") + dialog->GetSumEdit1->text();
            // Replaces the offered remainder with a smaller sum, to show that the typed value is
            // the one saved.
            dialog->GetSumEdit1->setText(QStringLiteral("1000,01"));
            dialog->OkBtn->click();
        }
    });
    answerer.start();
    journal.ArReestrBtn->click();
    answerer.stop();
    ASSERT_TRUE((Errors + Warnings + Infos).isEmpty()) << (Errors + Warnings + Infos).join(QLatin1Char('|')).toStdString();
    // Compares the whole sequence: the contract list comes first with a single row, then the
    // dialog offering the full 9990,99, and each appears once.
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("list:1:Фильтр: Реестр платежей договора=200 и ИНН=6106103053 и КБК=90211105074040000120 и "
                                     "OKTMO/ОКАТО=60000000,Не \"закрытые\""),
            QStringLiteral("dialog:9990,99")}))
        << (Errors + Warnings + Infos).join(QLatin1Char('|')).toStdString();
    // The search itself arrives at contract 6 and subject 305, the pair that ContractSix sets by
    // hand for the other test.
    EXPECT_EQ(Sql("select string_agg(Arenda_ID || ':' || Subj_ID || ':' || Summa, ',') from UNachPlat where UPPJournal_ID = 4"),
        "6:305:1000.01");
    // The test calls no refresh here, so the journal has to update PSumma itself after saving:
    // 10000100 units are 1000.01.
    EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("PSumma")).AsCurrency(), Currency::FromUnits(10000100));
    Sql("delete from UNachPlat where UPPJournal_ID = 4 returning ID");
}
