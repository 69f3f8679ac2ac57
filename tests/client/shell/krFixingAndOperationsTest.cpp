// The capital-repair block's fixings, automatic operations, programme house lists, operators of a
// premises and the instalment parameters, over a real ormhost on the demo database: the main menu opens
// the journals on the demo's rows; the fixing dialog proposes its period and refuses the end-date
// rule's dates; only the last fixing rolls back; a first fixing's table is refused on a later one; the
// distribution over all documents writes its operation with the user's note alone; the house lists open
// empty, import the first column of a workbook and fix an edition with houses matched without blanks.
#include "MainWindowFixture.h"
#include "client/forms/FieldValues.h"
#include "client/payments/CreditPlatForms.h"
#include "client/payments/krAutoRunForms.h"
#include "client/payments/krObjForm.h"
#include "client/payments/krOperJournalForms.h"
#include "client/payments/krSourceDocForms.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Walks the dataset from its first row and keeps the order, so a comparison with the result checks
// the sorting as well as the rows. The cursor is left at the end, and a caller that needs a
// certain row has to locate it again.
std::vector<int> IDs(db::TDataSet& ADataSet)
{
    std::vector<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

class krFixingTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A failed assertion in the base SetUp returns only from there; the hooks are not
        // installed on a fixture that did not start.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
    // Joins what the client has said so far. It serves mainly as the failure text, so that a
    // refused operation shows its reason in the test's output.
    QString Messages() const { return (Errors + Warnings + Infos + ClientFixture::Errors).join(QStringLiteral(" | ")); }
};

// Accepts the first modal dialog of the given name while it lives.
struct ModalAcceptor {
    // The timer is a member, so polling ends when the acceptor goes out of scope.
    QTimer Timer;
    bool Seen = false;
    // The acceptor must be created before the call that opens the dialog, because that call
    // blocks. The timer goes on ticking in the dialog's own event loop and finds it there. The
    // lambda holds this, so the object has to stay where it was made.
    explicit ModalAcceptor(const QString& AName, std::function<void(QWidget*)> AOnShown = {})
    {
        Timer.setInterval(30);
        QObject::connect(&Timer, &QTimer::timeout, [this, AName, AOnShown] {
            // The cast gives null both when no modal window is open and when the active one is not
            // a QDialog; such ticks, and dialogs of another name, are passed over.
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != AName)
                return;
            Seen = true;
            // A handler replaces the acceptance, so it has to close the dialog itself. Until it
            // does, it is called again with each tick.
            if (AOnShown)
                AOnShown(d);
            else
                d->accept();
        });
        Timer.start();
    }
};

} // namespace

TEST(krFixingRules, TheEndDateRuleAndTheNextBegin)
{
    // An empty Error means that the date is accepted. Begin is left invalid for a first fixing,
    // whose rule looks at the end date alone.
    struct TCase {
        bool First;
        QDate Begin, End;
        const char* Error;
    };
    // The first fixing needs the first of a month, a later one the last: 30 July is refused and 31
    // July accepted. With a begin of 1 August the same 31 July fails, this time for lying before
    // the begin. 29 February 2024 checks a leap year, and the last case a missing date.
    const TCase cases[] = {
        {true, {}, {2019, 6, 15}, "Дата первой выгрузки (фиксации) должна быть первым числом месяца"},
        {true, {}, {2019, 6, 1}, ""},
        {false, {2019, 7, 1}, {2019, 7, 30}, "Окончание периода должно быть последним числом месяца"},
        {false, {2019, 7, 1}, {2019, 7, 31}, ""},
        {false, {2019, 8, 1}, {2019, 7, 31},
            "Окончание периода должно быть позже его начала и обязательно должно быть последним днем месяца"},
        {false, {2024, 2, 1}, {2024, 2, 29}, ""},
        {false, {2019, 7, 1}, {}, "Дата обязательно должна быть указана"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.End.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(payments::krFixEndDateError(c.First, c.Begin, c.End), QString::fromUtf8(c.Error));
    }
    // The usual step is to the following day, 30 June to 1 July, so that periods join without a
    // gap. The exception below fits the first fixing, whose date must be the first of a month
    // under the rule above.
    EXPECT_EQ(payments::krFixNextBegin(QDate(2019, 6, 30)), QDate(2019, 7, 1));
    // a last fixing ending on the first of a month proposes that day again
    EXPECT_EQ(payments::krFixNextBegin(QDate(2019, 7, 1)), QDate(2019, 7, 1));
}

TEST_F(krFixingTest, TheMenuOpensTheFixingsJournalOnTheDemosFixings)
{
    TMain main(*FDM);
    std::vector<int> ids;
    QString count, title;
    bool seen = false;
    QTimer closer;
    closer.setInterval(50);
    // Triggering the menu item blocks while the journal is open, so a repeating timer looks for
    // the window from inside. The seen flag keeps a later tick from reading it a second time.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* j = dynamic_cast<payments::TkrFixOperFrm*>(QApplication::activeModalWidget());
        if (!j || seen)
            return;
        seen = true;
        // Values are copied out while the window lives; after trigger returns there is no journal
        // left to ask.
        ids = IDs(*j->CDS);
        count = j->StatusCountPanel->text();
        title = j->windowTitle();
        // A picture is saved only when the environment names a folder for it, so an ordinary run
        // writes no file.
        if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
            j->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/krFixOperFrm.png"));
        j->close();
    });
    closer.start();
    QAction* item = main.findChild<QAction*>(QStringLiteral("krFixOper1N"));
    ASSERT_TRUE(item);
    item->trigger();
    closer.stop();
    // This must come before the comparisons: had the journal not opened, they would fail on empty
    // values and hide the real cause.
    ASSERT_TRUE(seen) << Messages().toStdString();
    EXPECT_EQ(title, QStringLiteral("Журнал (протоколы) операций выгрузки (капитальный ремонт)"));
    EXPECT_EQ(ids, (std::vector<int> {2, 1})); // newest first
    EXPECT_TRUE(count.startsWith(QStringLiteral(" Записей: 2"))) << count.toStdString();
}

TEST_F(krFixingTest, OnlyTheLastFixingRollsBackAndAFirstFixingsTableIsRefusedOnALaterOne)
{
    TMain main(*FDM);
    payments::TkrFixOperFrm journal;
    // The number after the register 101 picks an operation and the next one an operator. Here it
    // is operator 1, as the filter text confirms; the operations journal further down is opened
    // the other way round.
    ASSERT_TRUE(journal.Init(QString(), 101, 0, 1, QString(), QString(), false, nullptr));
    EXPECT_EQ(journal.StatusFilterPanel->text(), QStringLiteral("Фильтр: Оператора=ООО «УК Уютный дом»"));
    ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)), {}));
    // Fixing 1 has a later one, 2, behind it, so the rollback stops with a warning before any
    // question is asked and the row stays unmarked.
    journal.OtkatClick();
    EXPECT_EQ(Warnings.value(0), QStringLiteral("Возможен откат только последней операции выгрузки (фиксации)"));
    EXPECT_EQ(Sql("select IsDel from krFixOper where ID = 1"), "N");

    ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2)), {}));
    // CanEdit sets the menu for the current row, so it is called after the move and before the
    // actions are read.
    journal.CanEdit();
    EXPECT_FALSE(journal.IsFirstFixing());
    const auto actions = journal.TablesMenu->actions();
    EXPECT_FALSE(actions.front()->isEnabled()) << "the first fixing's table on a later fixing";
    EXPECT_TRUE(actions.back()->isEnabled());
    Warnings.clear();
    // ShowTable is called directly, past the disabled menu item, to show that it holds the same
    // rule by itself.
    journal.ShowTable(payments::krFixTables().front());
    EXPECT_EQ(Warnings.value(0), QStringLiteral("Операция не является первоначальной выгрузкой (фиксацией)"));
    // the tables the result window opens are read from the database as they are
    EXPECT_EQ(Sql("select count(*) from (" + payments::krFixTableSQL("krChangeSTableFunc", 2).toStdString() + ") t"), "1");

    journal.OtkatClick(); // asked, "Да"
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.front().endsWith(QStringLiteral("Вы действительно хотите откатить операцию выгрузки (фиксации)?")));
    // A rollback does not delete the row but marks it with IsDel and the user. The journal then
    // leaves it out, so of the two fixings just 1 remains.
    EXPECT_EQ(Sql("select IsDel || '|' || DelUser_ID from krFixOper where ID = 2"), "Y|1") << Messages().toStdString();
    EXPECT_EQ(IDs(*journal.CDS), std::vector<int> {1});
}

TEST_F(krFixingTest, TheFixingDialogProposesItsPeriodAndAFirstFixingItsStart)
{
    TMain main(*FDM);
    // A second operator in the same register, with a programme start and no fixings, makes the
    // dialog's first-fixing case possible.
    Sql("insert into krSpSubj (ID, Name, krSpReestr_ID, StartKapRemontDat) values (2, 'Фонд капремонта', 101, '2016-05-01'); "
        "select 1");
    payments::TkrAutoFixFrm dialog;
    ASSERT_TRUE(dialog.Init(QString(), 101, 1, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
    // after the demo's fixing up to 2024-02-29
    EXPECT_FALSE(dialog.FirstMode);
    EXPECT_EQ(dialog.BegDatEdit->date(), QDate(2024, 3, 1));
    EXPECT_FALSE(dialog.EndDatEdit->isReadOnly());
    // March has 31 days, so 30 March breaks the end-of-month rule tested on its own above.
    dialog.SetEndDate(QDate(2024, 3, 30));
    EXPECT_EQ(dialog.StartError(), QStringLiteral("Окончание периода должно быть последним числом месяца"));

    // an operator without fixings: the first fixing from its programme start
    dialog.OperCB->setCurrentIndex(dialog.OperCB->findData(2));
    EXPECT_TRUE(dialog.FirstMode);
    // The dialog is not shown in this test, so isVisible would be false for any child; isHidden
    // tells whether the label itself was hidden.
    EXPECT_FALSE(dialog.ModeLabel->isHidden());
    EXPECT_EQ(dialog.EndLabel->text(), QStringLiteral("Дата выгрузки"));
    // The date is emptied and the handler called directly, since choosing the same operator again
    // would send no signal. The empty field then takes the programme start, 2016-05-01.
    dialog.SetEndDate({});
    dialog.OperatorChanged();
    EXPECT_EQ(dialog.EndDate(), QDate(2016, 5, 1));
    dialog.SetEndDate(QDate(2016, 5, 15));
    EXPECT_EQ(dialog.StartError(), QStringLiteral("Дата первой выгрузки (фиксации) должна быть первым числом месяца"));

    // Back to the operator with a fixing, and the rule turns with it: now the last day of March is
    // accepted, and an empty text means the operation may start.
    dialog.OperCB->setCurrentIndex(dialog.OperCB->findData(1));
    dialog.SetEndDate(QDate(2024, 3, 31));
    EXPECT_EQ(dialog.StartError(), QString());
    dialog.OkBtn->click();
    EXPECT_TRUE(dialog.StartFlag) << Messages().toStdString();
    // The stored begin, 1 March, is the one the dialog proposed, the day after the demo's last
    // fixing; the test set nothing but the end date.
    EXPECT_EQ(Sql("select BegDat::date || '|' || EndDat::date || '|' || krSpSubj_ID from krFixOper where ID = "
                  + std::to_string(dialog.krFixOper_ID)),
        "2024-03-01|2024-03-31|1");
}

TEST_F(krFixingTest, TheOperationsJournalShowsTheObjectsOfAnOperation)
{
    TMain main(*FDM);
    QString where;
    // The hook takes the place of the window that would list the objects, so the condition handed
    // to it can be compared as text.
    services::MoneyWindows().ShowList = [&](const QString&, const QString&, const QString& AWhere) { where = AWhere; };
    payments::TkrPlatOperFrm journal;
    ASSERT_TRUE(journal.Init(QString(), 101, 1, 0, QString(), QString(), false, nullptr));
    EXPECT_EQ(IDs(*journal.CDS), std::vector<int> {1});
    EXPECT_EQ(journal.StatusFilterPanel->text(), QStringLiteral("Фильтр: Код операции=1"));
    EXPECT_EQ(forms::TextOf(journal.CDS, "krSpSubj"), QStringLiteral("ООО «УК Уютный дом»"));
    EXPECT_FALSE(journal.ChooseBtn->isVisible());
    journal.ObjectsClick();
    // The condition ties the protocol of operation 1 to the outer query by the alias M, so the
    // list it is given to must use that alias for its objects.
    EXPECT_EQ(where, QStringLiteral("Exists(Select ID From krProtocol Where krPlatOper_ID=1 And Obj_ID=M.ID)"));
}

TEST_F(krFixingTest, ADistributionOverAllDocumentsPassesNoDocumentAndTheInclusionStartsWithOperatorOne)
{
    TMain main(*FDM);
    // The register's own query is narrowed to document 3 by adding a condition to its text. The
    // text has to be set back into the dataset before the refresh, which is what reads the rows.
    std::unique_ptr<db::TDataSet> docs = services::GetNewReestrDataSet(25);
    QString sql = services::AddWhereToSQL(QStringLiteral("M.ID = 3"), services::GetDataSetSQLText(docs.get(), 25));
    services::SetDataSetSQL(docs.get(), sql);
    ASSERT_TRUE(services::RefreshDataSet(docs.get(), false, 25, false, 0));
    payments::TkrAutoPlatObjFrm dialog;
    ASSERT_TRUE(dialog.Init(QString(), 101, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), docs.get()));
    // Shown for real, because the visibility of the panel and the height of the window are checked
    // below.
    dialog.show();
    EXPECT_EQ(dialog.OperCB->currentData().toInt(), 1);
    EXPECT_TRUE(dialog.DocPanel->isVisible());
    EXPECT_EQ(dialog.NumLabel->text(), QStringLiteral("3560"));
    // While the current-document box is ticked, the operation is meant for the row on which the
    // given dataset stands.
    EXPECT_EQ(dialog.DocumentID(), 3);
    // The height is taken before the box is cleared, as the panel's disappearance is what changes
    // it.
    const int tall = dialog.height();
    dialog.CurrentCB->setChecked(false);
    EXPECT_FALSE(dialog.DocPanel->isVisible());
    EXPECT_LT(dialog.height(), tall) << "the window shrinks by the panel";
    // A document number of 0 means no single document, so the distribution runs over the whole
    // set.
    EXPECT_EQ(dialog.DocumentID(), 0);
    dialog.PrimEdit->setText(QStringLiteral("по всем документам"));
    dialog.OkBtn->click();
    ASSERT_NE(dialog.krPlatOper_ID, 0) << Messages().toStdString();
    // The note is stored exactly as typed, with no document named in it, since none was passed.
    EXPECT_EQ(Sql("select SpPlatOperType_ID || '|' || Prim from krPlatOper where ID = " + std::to_string(dialog.krPlatOper_ID)),
        "210|по всем документам");
    ASSERT_FALSE(Infos.isEmpty());
    EXPECT_FALSE(Infos.back().contains(QStringLiteral("РЕЗУЛЬТАТ")));

    // another operator of the register, ahead of operator 1 in the list whatever its order: the
    // inclusion still starts with operator 1
    Sql("insert into krSpSubj (ID, Name, FullName, krSpReestr_ID) values (-5, 'АА Другой оператор', 'АА Другой оператор', "
        "101); select 1");
    // The reference book was read before the insert, so it is closed to be read again; otherwise
    // the next dialog would not know the new operator.
    services::Services().RefBook(QStringLiteral("krSpSubjCDS")).Close();
    payments::TkrAutoIncObjFrm inc;
    ASSERT_TRUE(inc.Init(QString(), 101, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
    ASSERT_EQ(inc.OperCB->count(), 3);
    // Proves that the new operator really stands ahead of operator 1 in the list. Without this the
    // next check would also pass for a dialog that simply takes the first operator.
    ASSERT_EQ(inc.OperCB->itemData(1).toInt(), -5);
    EXPECT_EQ(inc.OperCB->currentData().toInt(), 1);
    EXPECT_EQ(inc.windowTitle(), QStringLiteral("Автоматическое включение объектов в программу"));
    // The same form serves both operations; the flag after the numbers turns inclusion into
    // exclusion, as the title shows.
    payments::TkrAutoIncObjFrm del;
    ASSERT_TRUE(del.Init(QString(), 101, 0, 0, 0, 0, 0, true, QString(), QString(), QString(), nullptr));
    EXPECT_EQ(del.windowTitle(), QStringLiteral("Автоматическое исключение объектов из программы"));
}

TEST(krSourceDocRules, TheFilterTextAndTheHouseKey)
{
    payments::TkrSourceDocFilter f;
    // A filter without conditions must not turn into a query without a where, which would read the
    // whole table.
    EXPECT_EQ(payments::krSourceDocWhere(f, false), QStringLiteral("1=0")) << "an empty filter shows nothing";
    f.Gorod = 1;
    // The house number goes into the SQL as a literal, so its quote has to be doubled: 12'а
    // becomes '12''а'.
    f.Dom = QStringLiteral("12'а");
    EXPECT_EQ(payments::krSourceDocWhere(f, false), QStringLiteral("m.SpGorod_ID = 1 and \r\nm.Dom = '12''а'"));
    // The same value now goes between percent signs with like, and the quote is still doubled
    // inside them.
    f.DomContains = true;
    f.Doc = 2;
    // DocOut decides which column the document is compared with: krSpSourceDocOut_ID here, while
    // the editions' filter below uses krSpSourceDoc_ID.
    f.DocOut = true;
    EXPECT_EQ(payments::krSourceDocWhere(f, false),
        QStringLiteral("m.SpGorod_ID = 1 and \r\nm.Dom like '%12''а%' and \r\nm.krSpSourceDocOut_ID = 2"));
    payments::TkrSourceDocFilter r;
    r.Doc = 3;
    r.Unrecognised = true;
    EXPECT_EQ(payments::krSourceDocWhere(r, true),
        QStringLiteral("m.krSpSourceDoc_ID = 3 and \r\n") + payments::krUnrecognisedCondition());
    // Blanks are dropped inside the number as well as around it. The comparison of an edition with
    // the programme in the next test rests on this.
    EXPECT_EQ(payments::krHouseKey(QStringLiteral(" 12 а ")), payments::krHouseKey(QStringLiteral("12а")));
}

TEST_F(krFixingTest, TheHouseListsOpenEmptyAndAnEditionIsImportedAndFixed)
{
    TMain main(*FDM);
    // edition 3 of 2024-06-01 names the programme's open houses (one as "15 "), the programme's "12а" as "12 а" and a new
    // house 7; edition 4 has an address without its street
    Sql("insert into krSpSourceDoc (ID, Name, RevisionDate) values (3, 'Постановление №300', '2024-06-01'),"
        " (4, 'Постановление №301', '2024-07-01');"
        "insert into krSourceDoc (SpGorod_ID, SpStreet_ID, Dom, BegDat, krSpSourceDocIn_ID) values (1, 3, '12а', '2015-01-01', "
        "1);"
        "insert into krSourceDocRevision (ID, krSpSourceDoc_ID, AdrStr, SpGorod_ID, SpStreet_ID, Dom) values"
        " (11, 3, 'a', 1, 1, '15 '), (12, 3, 'b', 1, 2, '4'), (13, 3, 'c', 1, 3, '12 а'), (14, 3, 'd', 1, 6, '7'),"
        " (15, 4, 'e', 1, null, '9'), (16, 3, 'f', 1, 3, '27');"
        "select gen.SetGenerators('krSourceDocRevision')");
    payments::TkrSourceDocFrm programme;
    ASSERT_TRUE(programme.Init(QString(), 0, 0, 0, QString(), QString(), false, nullptr));
    EXPECT_EQ(programme.CDS->RecordCount(), 0) << "an empty filter shows no rows";
    // The city is the one condition set, and it is enough to bring the rows in; the count label
    // follows the dataset.
    programme.GorodCB->setCurrentIndex(programme.GorodCB->findData(1));
    ASSERT_TRUE(programme.ApplyFilter());
    EXPECT_EQ(programme.CDS->RecordCount(), 5);
    EXPECT_EQ(programme.CountLabel->text(), QStringLiteral("Записей: 5"));

    payments::TkrSourceDocRevisionFrm revision;
    ASSERT_TRUE(revision.Init(QString(), 0, 0, 0, QString(), QString(), false, nullptr));
    ASSERT_NE(revision.CDS, nullptr);
    EXPECT_EQ(revision.CDS->RecordCount(), 0) << "nor in the editions' window";
    std::vector<int> out, in;
    QString error;
    // Row 15 of edition 4 has no street, so the edition is refused as a whole and nothing is
    // compared with the programme.
    EXPECT_FALSE(revision.PrepareFixing(4, out, in, error));
    EXPECT_EQ(error, QStringLiteral("Обнаружены нераспознанные адреса!\r\n\r\nВыполнение операции запрещено."));
    // Compares the edition with the programme in both directions: out takes programme houses the
    // edition does not name, in takes rows of the edition the programme does not have. The numbers
    // in in are keys of krSourceDocRevision, so 14 is the row for street 6, house 7.
    ASSERT_TRUE(revision.PrepareFixing(3, out, in, error)) << error.toStdString();
    EXPECT_TRUE(out.empty()) << "every programme house is named in the edition";
    EXPECT_EQ(in, std::vector<int> {14}) << "12 а is the programme's 12а";

    // FixRevision takes its edition from this box, so it has to stand on edition 3 first.
    revision.DocCB->setCurrentIndex(revision.DocCB->findData(3));
    // Must exist before FixRevision, which waits in its modal panel. With no handler given, the
    // panel is simply accepted.
    ModalAcceptor panel(QStringLiteral("FixPanel"));
    ASSERT_TRUE(revision.FixRevision()) << Messages().toStdString();
    EXPECT_TRUE(panel.Seen);
    // The new programme row starts on the date of the edition, 2024-06-01, and names it as the
    // document that brought the house in.
    EXPECT_EQ(Sql("select SpStreet_ID || '|' || Dom || '|' || BegDat::date || '|' || krSpSourceDocIn_ID from krSourceDoc"
                  " where krSpSourceDocIn_ID = 3"),
        "6|7|2024-06-01|3");

    // a later edition fixed: the older one is refused
    Sql("update krSourceDoc set krSpSourceDocOut_ID = 4 where SpStreet_ID = 6; select 1");
    // Edition 4 is dated a month after edition 3. Naming it as the document that took a house out
    // counts as its having been fixed, so edition 3 may no longer be applied.
    EXPECT_FALSE(revision.PrepareFixing(3, out, in, error));
    EXPECT_EQ(error, QStringLiteral("Имеется фиксация более поздней редакции!\r\n\r\nВыполнение операции запрещено."));
}

TEST_F(krFixingTest, AnImportedWorkbookGivesItsFirstColumnsAddressesRecognised)
{
    TMain main(*FDM);
    QTemporaryDir dir;
    // The path is kept in a variable of its own, because workbook_new takes a bare pointer into
    // its bytes.
    const QByteArray path = (dir.path() + QStringLiteral("/edition.xlsx")).toUtf8();
    lxw_workbook* book = workbook_new(path.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // The cells cover the reader's cases: a second column to be ignored, an empty row 1, blanks
    // around the text in row 2 and an unknown street in row 3.
    worksheet_write_string(sheet, 0, 0, "г. Заречноводск, ул. Советская, д. 15", nullptr);
    worksheet_write_string(sheet, 0, 1, "не адрес", nullptr);
    worksheet_write_string(sheet, 2, 0, "  г. Заречноводск, ул. Садовая, 4  ", nullptr);
    worksheet_write_string(sheet, 3, 0, "Неизвестная ул., д. 1", nullptr);
    // libxlsxwriter writes the file when the workbook is closed, so this has to succeed before
    // anything is read.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    QStringList cells;
    QString error;
    ASSERT_TRUE(payments::ReadFirstColumn(QString::fromUtf8(path), cells, error)) << error.toStdString();
    // Three texts from four rows: the empty row leaves no element, and the outer blanks are cut
    // off.
    EXPECT_EQ(cells,
        (QStringList {QStringLiteral("г. Заречноводск, ул. Советская, д. 15"), QStringLiteral("г. Заречноводск, ул. Садовая, 4"),
            QStringLiteral("Неизвестная ул., д. 1")}));

    Sql("insert into krSpSourceDoc (ID, Name, RevisionDate) values (3, 'Постановление №300', '2024-06-01'); select 1");
    payments::TkrSourceDocRevisionFrm revision;
    ASSERT_TRUE(revision.Init(QString(), 0, 0, 0, QString(), QString(), false, nullptr));
    // Without a chosen document the import stops with a warning, as the rows would have no edition
    // to belong to.
    EXPECT_FALSE(revision.ImportFile(QString::fromUtf8(path)));
    EXPECT_EQ(Warnings.value(0), QStringLiteral("Документ-основание обязательно должен быть указан!"));
    revision.DocCB->setCurrentIndex(revision.DocCB->findData(3));
    // Cleared so that value(0) below is the import's own message and not the earlier refusal.
    Warnings.clear();
    // An unrecognised address does not fail the import: the call returns true, and the number of
    // such rows is told in the message.
    ASSERT_TRUE(revision.ImportFile(QString::fromUtf8(path))) << Messages().toStdString();
    EXPECT_EQ(Warnings.value(0), QStringLiteral("Импорт завершен!\r\n\r\nИмеются нераспознанные адреса (1)."));
    // The dashes stand for nulls. The third address got neither city nor street, yet its house
    // number 1 was read and kept; it is rows like this that later stop a fixing.
    EXPECT_EQ(Sql("select string_agg(coalesce(SpGorod_ID::text, '-') || ':' || coalesce(SpStreet_ID::text, '-') || ':' || "
                  "coalesce(Dom, '-'), ',' order by ID) from krSourceDocRevision where krSpSourceDoc_ID = 3"),
        "1:1:15,1:2:4,-:-:1");
    EXPECT_EQ(revision.CDS->RecordCount(), 3);
}

TEST_F(krFixingTest, TheOperatorsOfAPremisesAreSavedAndAnOverlapIsRefused)
{
    TMain main(*FDM);
    // The form is opened with the register to which the premises belong, so it is read from the
    // row instead of being fixed in the test.
    const int reestr = std::stoi(Sql("select SpReestr_ID from Appart where ID = 111"));
    {
        payments::T_krObjFrm form;
        ASSERT_TRUE(form.Init(111, 2, reestr, 0));
        EXPECT_EQ(form.CDS->RecordCount(), 1);
        form.AddClick();
        // Adding only puts the dataset into insert state with the operator filled in; nothing is
        // in the database until OkClick.
        ASSERT_EQ(form.CDS->State(), db::dsInsert);
        EXPECT_EQ(form.CDS->FieldByName(QStringLiteral("krSpSubj_ID")).AsInteger(), 1) << "the only operator";
        form.CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2016, 1, 1));
        form.CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime::EncodeDate(2017, 5, 31));
        form.CDS->FieldByName(QStringLiteral("Account")).SetAsString(QStringLiteral("40702810900000000199"));
        EXPECT_TRUE(form.OkClick()) << Messages().toStdString();
    }
    EXPECT_EQ(Sql("select count(*) from krObj where Obj_ID = 111"), "2");
    // The end date finds the new row, since it is the one that was given an end.
    EXPECT_EQ(Sql("select Account from krObj where Obj_ID = 111 and EndDat is not null"), "40702810900000000199");
    {
        payments::T_krObjFrm form;
        // A second form reads the premises anew, so the count of 2 shows that the first one's row
        // was really saved.
        ASSERT_TRUE(form.Init(111, 2, reestr, 0));
        EXPECT_EQ(form.CDS->RecordCount(), 2);
        form.AddClick();
        // The new period starts on 1 January 2017 and has no end, while the saved one runs to 31
        // May 2017, so the two share five months.
        form.CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2017, 1, 1));
        bool refused = false;
        // A refusal may come back as false or as an exception, and the test takes either. The
        // message below is what proves that the overlap was the reason.
        try {
            refused = !form.OkClick();
        } catch (const std::exception&) {
            refused = true;
        }
        EXPECT_TRUE(refused);
        EXPECT_TRUE(Messages().contains(
            QStringLiteral("Обнаружено пересечение периодов действия операторов взносов на капитальный ремонт!")))
            << Messages().toStdString();
    }
    // The refused row was not written: the premises still have the two from before.
    EXPECT_EQ(Sql("select count(*) from krObj where Obj_ID = 111"), "2");
}

TEST(CreditParams, FirstPaymentAndRateDate)
{
    // The checks inside these helpers report a text that does not parse but do not stop the test,
    // so a wrong literal shows up by its own name next to the failed sum.
    auto money = [](const char* AText) {
        Currency c;
        EXPECT_TRUE(Currency::TryParse(QString::fromLatin1(AText), c)) << AText;
        return c;
    };
    auto number = [](const char* AText) {
        Decimal d;
        EXPECT_TRUE(Decimal::TryParse(QString::fromLatin1(AText), d)) << AText;
        return d;
    };
    // exact to the kopeck, a half kopeck away from zero: 1.15 at 50 % is 0.575, paid as 0.58
    struct TCase {
        const char* Price;
        // In the second table this field holds the sum paid, and Summa the percentage expected for
        // it.
        const char* Percent;
        const char* Summa;
    };
    // Several products end on exactly half a kopeck: 2.01 at 50 % is 1.005 and gives 1,01, and
    // 1.05 gives 0.525 and so 0,53. Binary fractions could fall just below the half and round
    // down. Trailing zeros are not printed, and a negative percentage counts as no first payment.
    const TCase sums[] = {
        {"1000000", "20", "200000"},
        {"1.15", "50", "0,58"},
        {"0.01", "50", "0,01"},
        {"2.01", "50", "1,01"},
        {"1.05", "50", "0,53"},
        {"10.07", "25", "2,52"}, // 2.5175
        {"33333.33", "33.33", "11110"}, // 11109.998889
        {"1000000", "0", "0"},
        {"1000000", "-5", "0"},
    };
    for (const TCase& t : sums)
        EXPECT_EQ(payments::CreditFirstSumma(money(t.Price), number(t.Percent)).ToString(QLatin1Char(',')),
            QString::fromLatin1(t.Summa))
            << t.Price << " at " << t.Percent;
    // The reverse calculation, with two digits printed even when they are zeros: 1 of 8 is 12.50.
    // A price of 0 gives 0.00 and must not reach the division.
    const TCase percents[] = {
        {"1000000", "150000", "15.00"}, {"3", "1", "33.33"}, {"3", "2", "66.67"}, {"8", "1", "12.50"},
        {"80000", "1", "0.00"}, // 0.00125
        {"20000", "1", "0.01"}, // 0.005, a half away from zero
        {"0", "150000", "0.00"}, // a price of 0
    };
    for (const TCase& t : percents)
        EXPECT_EQ(payments::CreditFirstPercent(money(t.Price), money(t.Percent)).ToString(), QString::fromLatin1(t.Summa))
            << t.Percent << " of " << t.Price;
    const TDateTime given = TDateTime::EncodeDate(2024, 5, 1), dog = TDateTime::EncodeDate(2022, 3, 1);
    // The dates are tried in turn: the one given, then that of the contract, then today. An empty
    // TDateTime counts as not given.
    EXPECT_EQ(payments::CreditRateDate(given, dog).Value(), given.Value());
    EXPECT_EQ(payments::CreditRateDate(TDateTime(), dog).Value(), dog.Value());
    EXPECT_EQ(payments::CreditRateDate(TDateTime(), TDateTime()).Value(), TDateTime::Today().Value());
}
