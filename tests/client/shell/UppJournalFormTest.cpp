// The payment-document journal over a real ormhost on the demo database: the main menu opens it on the
// demo documents (and the import item on an empty list), the journal's filter by period and register,
// and the state rules: a distributed document keeps its state, a change is saved only by "Запомнить",
// several selected rows refuse a row operation, and closing with an unsaved change asks.
#include "client/payments/UppJournalForm.h"
#include "MainWindowFixture.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <vector>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The refusal of a state change is matched by exact characters as the start of a longer message,
// whose closing sentence is checked apart, so this text may change only together with the form's.
const QString kDistributed = QStringLiteral("Смена сoстояния возможна только для нераспределенных платежей");
// Compared whole with the question asked on closing, so the space before the first line break
// counts too.
const QString kUnsaved = QStringLiteral("Журнал содержит несохраненные изменения. \r\n\r\nСохранить изменения?");

// Each test opens a journal through Open, moves it to a document with Locate on its CDS, acts on
// the form, and then reads the messages the base fixture gathered. Sql asks the database itself,
// which tells a change still held by the journal from a saved one. The document numbers 1 to 4 and
// their states are those of the demo database, so a change of that data changes the expected
// values here.
class UppJournalTest : public MainWindowBaseTest {
protected:
    // The journal of all registers opened as the opener opens it, on the demo documents.
    void Open(payments::TUppJournalFrm& AJournal, bool AForChoose = false)
    {
        // The fixture owns the data set and the journal gets only a bare pointer, so FData has to
        // outlive the form. A second Open in one test frees the former data set, and the journal
        // that used it must be gone by then.
        FData = services::GetNewReestrDataSet(10);
        ASSERT_TRUE(AJournal.InitSingly(240, 0, AForChoose, {}, {}, false, FData.get()));
    }
    // Returns the keys in the order shown, so comparisons check the sorting as well as the
    // contents; no rows give an empty vector. The walk leaves the cursor at the end, and a caller
    // that needs a certain row must Locate it afterwards.
    static std::vector<int> IDs(db::TDataSet& ADataSet)
    {
        std::vector<int> r;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            r.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
        return r;
    }
    std::unique_ptr<db::TDataSet> FData;
};

} // namespace

// The menu item shows the journal as a modal window, so trigger() returns only after it closes. A
// timer ticking inside that window's event loop reads what is shown into locals and closes it; the
// comparisons follow once trigger() is back.
TEST_F(UppJournalTest, TheMainMenuOpensTheJournalOfAllRegistersOnTheDemoDocuments)
{
    TMain main(*FDM);
    struct TCase {
        const char* Item;
        std::vector<int> IDs;
    };
    // newest first; the import item opens the journal without rows (the import is a run of its own)
    const TCase cases[] = {{"AllPlatItem", {4, 3, 2, 1}}, {"NImportPlat", {}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        std::vector<int> ids;
        QString title, count;
        // A value no document is expected to have: if Locate misses the row, -1 stays and the
        // comparison below fails.
        double distributed = -1, rest = -1;
        bool seen = false;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // Null while no modal window is up or another kind is active, so the tick does nothing
            // and the next one looks again.
            auto* j = dynamic_cast<payments::TUppJournalFrm*>(QApplication::activeModalWidget());
            if (!j || seen)
                return;
            // Set before the work, so a later tick doesn't read or close the window a second time.
            seen = true;
            title = j->windowTitle();
            count = j->StatusCountPanel->text();
            ids = IDs(*j->CDS);
            if (j->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)), {}))
                distributed = j->CDS->FieldByName(QStringLiteral("PSumma")).AsFloat();
            if (j->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(3)), {}))
                rest = j->CDS->FieldByName(QStringLiteral("OSumma")).AsFloat();
            // A picture is saved only when the environment variable names a directory; an ordinary
            // run writes none.
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                j->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/UppJournalFrm-%1.png").arg(QLatin1String(c.Item)));
            j->close();
        });
        // Must start before trigger(), which blocks until the timer has closed the window.
        closer.start();
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(c.Item));
        ASSERT_TRUE(item);
        item->trigger();
        closer.stop();
        ASSERT_TRUE(seen) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(title, QStringLiteral("Журнал платежных документов. Все реестры"));
        EXPECT_EQ(ids, c.IDs);
        EXPECT_TRUE(count.startsWith(QStringLiteral(" Записей: %1").arg(c.IDs.size()))) << count.toStdString();
        if (!c.IDs.empty()) {
            // The list is also as long as the whole table, so no document is left out of it.
            EXPECT_EQ(std::to_string(c.IDs.size()), Sql("select count(*) from UppJournal"));
            EXPECT_DOUBLE_EQ(distributed, 37037.01); // the document's live payment rows
            EXPECT_DOUBLE_EQ(rest, 150.0);
        }
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// A filter is first day, last day and register; an empty date or register 0 leaves that side open.
// The cases run on one journal, so each filter must replace the one before: after two empty
// results the empty filter brings back all four rows.
TEST_F(UppJournalTest, TheFilterNarrowsByPeriodAndRegister)
{
    TMain main(*FDM);
    payments::TUppJournalFrm journal;
    Open(journal);
    struct TCase {
        payments::TJournalFilter Filter;
        std::vector<int> IDs;
        const char* Status;
    };
    // Document 2 is the only one of 3 April: from that day on the list is 4, 3, 2, and up to it,
    // in register 200, it is 2, 1. With d4 before d3 the period is reversed, which is accepted and
    // gives no rows.
    const QDate d3(2024, 4, 3), d4(2024, 4, 4);
    const TCase cases[] = {
        {{d3, d3, 0}, {2}, "Фильтр: Дата с 03.04.2024, по 03.04.2024,"}, // the last day counts whole
        {{d3, {}, 0}, {4, 3, 2}, "Фильтр: Дата с 03.04.2024,"},
        {{{}, d3, 200}, {2, 1}, "Фильтр: Дата по 03.04.2024, Реестр: Аренда имущества,"},
        {{{}, {}, 210}, {}, "Фильтр: Реестр: Аренда земли,"},
        {{d4, d3, 0}, {}, "Фильтр: Дата с 04.04.2024, по 03.04.2024,"},
        {{}, {4, 3, 2, 1}, "Фильтр: НЕТ"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Status);
        ASSERT_TRUE(journal.ApplyJournalFilter(c.Filter))
            << (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(IDs(*journal.CDS), c.IDs);
        EXPECT_EQ(journal.StatusFilterPanel->text(), QString::fromUtf8(c.Status));
    }
    // the clear button shows every document again
    ASSERT_TRUE(journal.ApplyJournalFilter({d3, d3, 0}));
    // The last case left no filter, so the list was narrowed to one document first to give the
    // button something to undo.
    journal.ClearFilterBtn->click();
    EXPECT_EQ(IDs(*journal.CDS), (std::vector<int> {4, 3, 2, 1}));
    EXPECT_EQ(journal.StatusFilterPanel->text(), QStringLiteral("Фильтр: НЕТ"));
}

TEST_F(UppJournalTest, ADistributedDocumentKeepsItsStateAndAChangeIsSavedOnlyByRemember)
{
    TMain main(*FDM);
    {
        // The inner block destroys this journal before the second Open replaces the data set it
        // works on.
        payments::TUppJournalFrm journal;
        Open(journal);
        journal.show();
        ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)), {}));
        journal.CanEdit();
        EXPECT_FALSE(journal.SaveBtn->isEnabled());
        // A refusal shows in four ways: false is returned, one error is said, nothing is left
        // unsaved and the row keeps state 1.
        EXPECT_FALSE(journal.SetRowState(10));
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(kDistributed)) << Errors[0].toStdString();
        EXPECT_TRUE(Errors[0].endsWith(QStringLiteral("Верните платеж в журнал и повторите операцию.")));
        EXPECT_FALSE(journal.HasUnsavedChanges());
        EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("SpPlatState_ID")).AsInteger(), 1);

        // a document with nothing distributed changes; the database sees it after "Запомнить"
        Errors.clear();
        ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(4)), {}));
        ASSERT_TRUE(journal.SetRowState(10));
        EXPECT_TRUE(journal.SaveBtn->isEnabled());
        // The journal already holds 10 here while the table still has 1, so the change is pending
        // in the form's rows only.
        EXPECT_EQ(Sql("select SpPlatState_ID from UppJournal where ID = 4"), "1");
        journal.SaveBtn->click();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(journal.HasUnsavedChanges());
        EXPECT_FALSE(journal.SaveBtn->isEnabled());
        EXPECT_EQ(Sql("select SpPlatState_ID from UppJournal where ID = 4"), "10");
    }
    // reopened, the journal shows the saved state
    payments::TUppJournalFrm again;
    Open(again);
    ASSERT_TRUE(again.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(4)), {}));
    EXPECT_EQ(again.CDS->FieldByName(QStringLiteral("SpPlatState_ID")).AsInteger(), 10);
    // Puts back state 1, which the document had before the test; "returning" makes the update
    // yield a row for Sql to read.
    Sql("update UppJournal set SpPlatState_ID = 1 where ID = 4 returning ID");
}

TEST_F(UppJournalTest, SeveralSelectedRowsRefuseARowOperation)
{
    TMain main(*FDM);
    payments::TUppJournalFrm journal;
    Open(journal, true); // choose mode: the only one where several rows can be selected
    journal.show();
    ASSERT_TRUE(journal.OkBtn->isEnabled());
    QItemSelectionModel* s = journal.View->selectionModel();
    // Select without Clear adds to the selection, so after rows 0 and 1 both stay selected; a
    // clearing flag would leave one row and no refusal.
    for (int r = 0; r < 2; ++r)
        s->select(journal.View->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(journal.SelectedRowCount(), 2);
    // the editors follow the selection: nothing is editable for two rows
    EXPECT_FALSE(journal.StateSprBtn->isEnabled());
    const QString warning = QStringLiteral("Операция не может быть проведена по нескольким платежам.\r\n\r\nСнимите "
                                           "множественное выделение (выделите один платеж) и попробуйте снова");
    // The three click handlers and SetRowState must refuse with the same words. SetRowState also
    // reports the refusal by its result, so that is checked inside its lambda.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"correction", [&] { journal.CorrectClick(); }},
        {"same number", [&] { journal.ShowSameNumClick(); }},
        {"corrections", [&] { journal.ShowCorrectionsClick(); }},
        {"state", [&] { EXPECT_FALSE(journal.SetRowState(10)); }},
    };
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        // Emptied before each run, so the count of one belongs to this operation alone.
        Warnings.clear();
        run();
        ASSERT_EQ(Warnings.size(), 1);
        EXPECT_EQ(Warnings[0], warning);
    }
    EXPECT_TRUE(Errors.isEmpty() && Questions.isEmpty());
    EXPECT_FALSE(journal.HasUnsavedChanges());
}

// One journal is closed twice with the same pending change, first answering with cancel and then
// with no. The answers are button numbers given to the fixture before the click that asks.
TEST_F(UppJournalTest, ClosingWithAnUnsavedChangeAsks)
{
    TMain main(*FDM);
    payments::TUppJournalFrm journal;
    Open(journal);
    journal.show();
    ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(3)), {}));
    ASSERT_TRUE(journal.SetRowState(10));
    Answers = {3}; // "Отмена": the window stays with the change
    journal.ExitBtn->click();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], kUnsaved);
    EXPECT_TRUE(journal.isVisible());
    EXPECT_TRUE(journal.HasUnsavedChanges());
    Answers = {2}; // "Нет": closed, nothing written
    journal.ExitBtn->click();
    // The list wasn't cleared, so two means the second click asked again.
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_FALSE(journal.isVisible());
    EXPECT_EQ(Sql("select SpPlatState_ID from UppJournal where ID = 3"), "1");
}

TEST_F(UppJournalTest, TheGridsMenuShowsTheSubjectsOfADistributionAndNothingOfAnOpenDocument)
{
    TMain main(*FDM);
    CardCalls lists;
    services::RegisterServiceWindow(QStringLiteral("TUrFizSpisFrm"),
        [&lists] { return std::make_unique<StandInCard>(lists, QStringLiteral("TUrFizSpisFrm")); });
    payments::TUppJournalFrm journal;
    Open(journal);
    // an open document has nothing to show
    ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(3)), {}));
    journal.ShowDocsN->trigger();
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Сумма не распределена")});
    // the subjects' list with the document's condition and caption
    ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)), {}));
    journal.ShowSubjN->trigger();
    ASSERT_EQ(lists.Calls.size(), 1u) << (Errors + Warnings).join('|').toStdString();
    // Arguments are searched as text and not by position; empty and null ones become empty
    // strings. The caption must be a whole argument, while the condition may be part of a longer
    // one.
    QStringList args;
    for (const Variant& v : lists.Calls[0].Args)
        args << (v.IsEmptyOrNull() ? QString() : v.AsString());
    EXPECT_TRUE(args.contains(QStringLiteral("Субъекты с платежами по данному ПП"))) << args.join('|').toStdString();
    EXPECT_TRUE(args.join('|').contains(QStringLiteral("UNachPlat.Subj_ID=M.ID And UppJournal_ID=1 ")))
        << args.join('|').toStdString();
    // The registered factory refers to the local lists, so it must not stay registered after this
    // test ends.
    services::UnregisterServiceWindows();
}
