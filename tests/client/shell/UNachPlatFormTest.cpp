// The accruals and payments of a contract on the lease card's "Платежи" page, over a real ormhost on
// the demo database: the rows of the contract, the read-only view of a card in view or layout mode,
// the totals computed aside, an operation added, saved with the card and found again, a save the
// posting checks refuse, several rows changing state together, the aliases the form serves, the
// instalment parameters, and the contract's settings and debtor-closing dialogs.
#include "client/payments/UNachPlatForm.h"
#include "LeaseCardFixture.h"
#include "client/details/costs/BuhTransForm.h"
#include "client/details/documents/DocForm.h"
#include "client/forms/ReestrListForm.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardForm.h"
#include "client/payments/ArParamsForm.h"
#include "client/payments/ArUNPThremeForm.h"
#include "client/payments/CreditPlatForms.h"
#include "client/payments/RePlatForms.h"
#include "client/payments/UNachPlatJournal.h"
#include "client/payments/UppJournalForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/openers/ListPainters.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelGridCellDelegate.h"
#include "ui/OrmelPageControl.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::TArCardFrm;
using client::payments::T_UNachPlatFrm;

namespace {

std::vector<int> IDs(db::TDataSet& ADataSet)
{
    std::vector<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    std::sort(r.begin(), r.end());
    return r;
}

class UNachPlatFormTest : public LeaseCardTest {
protected:
    T_UNachPlatFrm* Accruals(TArCardFrm& ACard)
    {
        ACard.ShowPage(QStringLiteral("MainPlatTab"));
        return dynamic_cast<T_UNachPlatFrm*>(ACard.SubForm(QStringLiteral("UNachPlat")));
    }
    static bool WaitItog(T_UNachPlatFrm& AForm)
    {
        QElapsedTimer t;
        t.start();
        while (!AForm.property("ItogReady").toBool() && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return AForm.property("ItogReady").toBool();
    }
};

} // namespace

TEST(UNachPlatRules, BenefitRemainderTakesOffLiveAccrualsOnly)
{
    using client::payments::BenefitRemainder;
    using client::payments::TBenefitRow;
    const Currency benefit = Currency::FromDouble(10000);
    struct TCase {
        const char* Name;
        std::vector<TBenefitRow> Rows;
        double Rest;
    };
    const TCase cases[] = {
        {"no rows: the whole benefit", {}, 10000},
        {"live accruals of both kinds come off", {{2, 1, Currency::FromDouble(4000)}, {2, 5, Currency::FromDouble(0.01)}},
            5999.99},
        {"payments and rows out of state 2 stay",
            {{2, 2, Currency::FromDouble(4000)}, {1, 1, Currency::FromDouble(4000)}, {3, 1, Currency::FromDouble(1)}}, 10000},
        {"used up exactly: nothing proposed", {{2, 1, Currency::FromDouble(10000)}}, 0},
        {"overdrawn: nothing, later rows are not read",
            {{2, 1, Currency::FromDouble(12000)}, {2, 1, Currency::FromDouble(-5000)}}, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BenefitRemainder(benefit, c.Rows), Currency::FromDouble(c.Rest)) << c.Name;
}

TEST(UNachPlatRules, AnOperationChangesItsTypeOnlyWithinItsKind)
{
    using client::payments::UNPTypeChangeError;
    const QString kind = QStringLiteral("Изменение операции допустимо только в пределах вида начисления/платежа!");
    const QString kbk = QStringLiteral("Нельзя менять вид операции, если для пени (штрафов) предусмотрен отдельный КБК!");
    struct TCase {
        int Old, New;
        const char *OldKBK, *NewKBK;
        bool Allow;
        QString Error;
    };
    const TCase cases[] = {{1, 5, "", "N", false, {}}, {2, 201, "", "", false, {}}, {200, 2, "", "", false, {}},
        {20, 20, "", "", false, {}}, {2, 1, "", "", false, kind}, {1, 20, "", "", true, kind}, {20, 2, "", "", false, kind},
        {1, 1, " y", "", false, kbk}, {1, 1, "Y", "", true, {}}, {2, 2, "y ", "Y", false, {}}};
    for (const TCase& c : cases)
        EXPECT_EQ(
            UNPTypeChangeError(c.Old, c.New, QString::fromLatin1(c.OldKBK), QString::fromLatin1(c.NewKBK), c.Allow), c.Error)
            << c.Old << "->" << c.New;
}

TEST(UNachPlatRules, TotalsColumnsTakeTheirLinesAndTheThreadItsPriority)
{
    using client::payments::ItogColumnLine;
    // credit columns 1 and 3 sum two lines each in their texts: the thread passes 241 and 243
    const int plain[] = {11, 12, 10, 13, 0, 0, 0, 11, 11, 11};
    const int credit[] = {241, 242, 243, 244, 0, 0, 0, 11, 11, 11};
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(ItogColumnLine(n, false), plain[n - 1]) << n;
        EXPECT_EQ(ItogColumnLine(n, true), credit[n - 1]) << n;
    }
    using client::payments::ItogThreadPriority;
    const std::pair<const char*, QThread::Priority> cases[]
        = {{"НАИМЕНЬШИЙ", QThread::LowestPriority}, {"tpLowest", QThread::LowestPriority},
            {"НОРМАЛЬНЫЙ", QThread::NormalPriority}, {"ВЫСОКИЙ", QThread::HighPriority}, {"TPHIGHEST", QThread::HighestPriority},
            {"", QThread::LowPriority}, {"ПО УМОЛЧАНИЮ", QThread::LowPriority}, {"что-то", QThread::LowPriority}};
    for (const auto& [text, priority] : cases)
        EXPECT_EQ(ItogThreadPriority(QString::fromUtf8(text)), int(priority)) << text;
}

TEST(UNachPlatRules, RowLookByKindStateAndRegister)
{
    using client::payments::UNachPlatRowLook;
    EXPECT_EQ(UNachPlatRowLook(1, 11, 2, 200, 200).Font, QColor(Qt::red));
    EXPECT_EQ(UNachPlatRowLook(2, 21, 2, 200, 200).Font, QColor(0, 0, 128));
    EXPECT_EQ(UNachPlatRowLook(20, 30, 2, 200, 200).Font, QColor(0, 128, 0));
    EXPECT_EQ(UNachPlatRowLook(1, 10, 2, 200, 200).Font, QColor(128, 0, 128)) << "type 10 over its kind";
    EXPECT_EQ(UNachPlatRowLook(1, 11, 1, 200, 200).Background, QColor(168, 255, 168));
    EXPECT_EQ(UNachPlatRowLook(1, 11, 4, 200, 200).Background, QColor(255, 255, 157));
    EXPECT_TRUE(UNachPlatRowLook(1, 11, 3, 200, 200).StrikeOut);
    const auto other = UNachPlatRowLook(1, 11, 3, 210, 200);
    EXPECT_EQ(other.Background, QColor(255, 213, 213)) << "a row of another register";
    EXPECT_TRUE(other.StrikeOut);
    EXPECT_TRUE(UNachPlatRowLook(1, 212, 2, 200, 200).Italic);
    EXPECT_EQ(client::payments::UNachPlatAliasReestr(QStringLiteral("UrFizONachPlat")), 214);
    EXPECT_EQ(client::payments::UNachPlatAliasReestr(QStringLiteral("UrFizNachPlat")), 0);
}

TEST_F(UNachPlatFormTest, TheLeaseCardsPaymentsPageShowsTheContractsOperationsAndTotals)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    for (int mode : {1, 7}) {
        SCOPED_TRACE(mode);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, mode));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(form->CDS_ && form->CDS_->Active()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        if (mode == 1) { // a card whose layout is designed reads no rows
            EXPECT_EQ(IDs(*form->CDS_), (std::vector<int> {1, 2, 3, 7})) << "three rent accruals and the payment of contract 1";
            // the grid stands on its first declared column, not scrolled sideways to a column moved to the end
            QHeaderView* header = form->Grid->header();
            ASSERT_TRUE(form->Grid->currentIndex().isValid());
            EXPECT_EQ(header->visualIndex(form->Grid->currentIndex().column()), 0);
            EXPECT_EQ(ui::GetColumnFieldName(*form->Grid, header->logicalIndex(0)), QStringLiteral("Dat"));
            EXPECT_EQ(form->Grid->horizontalScrollBar()->value(), 0);
        }
        EXPECT_EQ(form->EditMode, 1) << "a card in view or layout mode gives a read-only form";
        EXPECT_FALSE(form->AddBtn->isEnabled());
        EXPECT_TRUE(form->SummaDBEdit->ReadOnly());
        if (mode == 1) {
            ASSERT_TRUE(WaitItog(*form));
            EXPECT_EQ(form->ItogGroup->title(), QStringLiteral("Общие итоги (Договор)"));
            EXPECT_EQ(form->ItogLabel[0]->text(), QStringLiteral("Сальдо АП"));
            EXPECT_FALSE(form->IsCredit);
            EXPECT_FALSE(form->AutoNachCreditPlatN->isVisible()) << "no instalment run for a rent contract";
            // accrued 3 × 13 580,24, paid 37 037,01: the tenant owes 3 703,71
            EXPECT_EQ(
                form->Itog[0].Value.ToDouble(), std::stod(Sql("select -1 * UGetDolgOnDat(200, 0, 1, now()::timestamp, 0, 11)")));
            EXPECT_EQ(form->Itog[4].Value, Currency::FromDouble(-3703.71)) << form->Itog[4].Caption.toStdString();
            // the current penalty and interest: the register's penalty run on today, nothing accrued
            EXPECT_EQ(form->ItogLabel[5]->text(), QStringLiteral("Тек.пеня+УВ"));
            const double penalty = std::stod(Sql("select coalesce(v_rdatsumpenja, 0) + coalesce(v_rdatsumuv, 0) from "
                                                 "UAutoNachPenja(200, 0, 0, 1, now()::date, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, '', "
                                                 "0, 'N', null, 2, 0, 0, 0, 0, null, null, null, null, null, 0, null, null)"));
            EXPECT_GT(penalty, 0.0);
            EXPECT_EQ(form->Itog[5].Value, Currency::FromDouble(penalty));
        }
    }
}

// The clerk reads words: the manual-entry mark of an operation is a check box (it is stored as "Y"/"N"), the state
// and the scheme columns show their names, and a date at midnight carries no time.
TEST_F(UNachPlatFormTest, TheOperationsShowTheirManualMarkAsACheckBoxAndTheirKeysAsNames)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_TRUE(form && form->CDS_ && form->CDS_->Active());
    ASSERT_TRUE(WaitItog(*form));
    for (form->CDS_->First(); !form->CDS_->Eof(); form->CDS_->Next()) {
        const QString manual = form->CDS_->FieldByName(QStringLiteral("IsManual")).AsString();
        SCOPED_TRACE(manual.toStdString());
        EXPECT_EQ(form->IsManualDBEdit->Kind(), ui::TValueKind::vkFlag);
        auto* box = qobject_cast<QCheckBox*>(form->IsManualDBEdit->InnerWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), manual == QStringLiteral("Y"));
        // the due date is a date: the editor shows no "00:00"
        auto* due = qobject_cast<QLineEdit*>(form->DatDBEdit->InnerWidget());
        ASSERT_NE(due, nullptr);
        EXPECT_EQ(due->text(),
            form->CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDateTime().toString(QStringLiteral("dd.MM.yyyy")));
    }
    // no column of the grid shows a bare "Y"/"N" or a state's number
    const ui::TDataSetModel& model = form->Grid->Model();
    for (int c = 0; c < model.columnCount(); ++c)
        for (int r = 0; r < model.rowCount(); ++r) {
            const QString text = model.data(model.index(r, c)).toString();
            EXPECT_TRUE(text != QStringLiteral("Y") && text != QStringLiteral("N")) << model.Field(c)->FieldName().toStdString();
        }
    const int state = model.ColumnOfField(QStringLiteral("SpUNPState_ID"));
    if (state >= 0) {
        EXPECT_EQ(model.data(model.index(0, state)).toString(), QStringLiteral("Текущая"));
    }
}

// The grid paints from its kept texts: over the demo's operations, with the form's row look, a selected row and
// a narrowed column, it looks as the style draws it through the same look; the edit panel shows the current row.
TEST_F(UNachPlatFormTest, TheOperationsGridLooksAsTheStyleDrawsItAndTheEditPanelShowsTheCurrentRow)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.resize(1400, 900);
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_TRUE(form && form->CDS_ && form->CDS_->Active());
    ASSERT_TRUE(WaitItog(*form));

    const QString shown = form->SummaDBEdit->EditValue().AsString();
    EXPECT_EQ(form->CDS_->RecNo(), form->CDS_->RecordCount()) << "the last operation is current";
    const QString last = form->CDS_->FieldByName(QStringLiteral("Summa")).Value().AsString();
    form->CDS_->First();
    ASSERT_NE(form->CDS_->FieldByName(QStringLiteral("Summa")).Value().AsString(), last) << "the first row's sum differs";
    EXPECT_EQ(shown, last) << "the panel shows the row that is current";

    // a grid's picture from its kept texts and from the style alone, with the same row look
    struct TStyleLook : QStyledItemDelegate {
        std::function<void(const QModelIndex&, QStyleOptionViewItem&)> Look;
        void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
        {
            QStyledItemDelegate::initStyleOption(AOption, AIndex);
            if (Look)
                Look(AIndex, *AOption);
        }
    };
    const auto shots = [](QAbstractItemView& AView) {
        QAbstractItemDelegate* ours = AView.itemDelegate();
        TStyleLook styled;
        if (auto* custom = dynamic_cast<client::services::TCustomDrawDelegate*>(ours))
            styled.Look = custom->OnCustomDrawCell;
        const QImage kept = AView.viewport()->grab().toImage();
        AView.setItemDelegate(&styled);
        const QImage plain = AView.viewport()->grab().toImage();
        AView.setItemDelegate(ours);
        return std::pair {kept, plain};
    };
    auto* ours = dynamic_cast<client::services::TCustomDrawDelegate*>(form->Grid->itemDelegate());
    ASSERT_NE(ours, nullptr);
    for (const char* step : {"opened", "a row selected", "a column narrowed"}) {
        SCOPED_TRACE(step);
        if (std::string_view(step) == "a row selected")
            form->Grid->selectionModel()->select(
                form->Grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (std::string_view(step) == "a column narrowed")
            form->Grid->header()->resizeSection(ui::FindColumnIndexByFieldName(*form->Grid, QStringLiteral("UNPType")), 40);
        const auto [kept, plain] = shots(*form->Grid);
        EXPECT_EQ(kept, plain);
    }
    EXPECT_GT(ours->CachedTexts(), 0);

    // the card's own grids of objects and tenants, which draw through the grid's default cells
    int compared = 0;
    for (const char* tab : {"ArObjTab", "ArSubjTab"}) {
        card.ShowPage(QString::fromLatin1(tab));
        QApplication::processEvents();
        for (ui::TOrmelGridDBTableView* view : ui::ChildrenOf<ui::TOrmelGridDBTableView>(card)) {
            auto* cells = dynamic_cast<ui::TOrmelGridCellDelegate*>(view->itemDelegate());
            if (!view->isVisible() || view == form->Grid || !cells || view->model()->rowCount() == 0)
                continue;
            SCOPED_TRACE(tab);
            const auto [kept, plain] = shots(*view);
            EXPECT_EQ(kept, plain);
            EXPECT_GT(cells->CachedTexts(), 0);
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "a card grid with rows was compared";
}

TEST_F(UNachPlatFormTest, AContractOfAnInstalmentSchemeShowsItsDebtAndInterestTotals)
{
    // the demo's contract 2 takes its own scheme back however the test ends
    const auto restore = [this] {
        Sql("update Arenda set SpUNPThreme_ID = 1 where ID = 2; delete from SpUNPThreme where ID = 14200; select 1");
    };
    std::unique_ptr<const void, std::function<void(const void*)>> back(this, [&](const void*) { restore(); });
    Sql("insert into SpUNPThreme (ID, Name, SpPeriodType_ID, IsCredit) values (14200, 'Рассрочка выкупа', 1, 'Y'); "
        "update Arenda set SpUNPThreme_ID = 14200 where ID = 2; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SysTableID, 4);
    EXPECT_TRUE(form->IsCredit);
    EXPECT_TRUE(form->AutoNachCreditPlatN->isVisible());
    ASSERT_TRUE(WaitItog(*form));
    EXPECT_EQ(form->ItogLabel[0]->text(), QStringLiteral("Сальдо долг"));
    EXPECT_EQ(form->ItogLabel[1]->text(), QStringLiteral("Сальдо %"));
    // the instalment's debt: its principal and the first payment's lines
    EXPECT_EQ(form->Itog[0].Value.ToDouble(),
        std::stod(Sql("select -1 * UGetDolgOnDat(200, 0, 2, now()::timestamp, 0, 241) - 1 * UGetDolgOnDat(200, 0, 2, "
                      "now()::timestamp, 0, 240)")));
}

// The totals of one contract's form and then another's read on backends of the session's pool (the
// estimate on one, the other totals beside it on another), not on connections opened and dropped by
// each form.
TEST_F(UNachPlatFormTest, TwoFormsTotalsShareTheDatabaseConnections)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    const std::shared_ptr<client::services::TServerReaderPool> pool = client::services::ServerReaderPool();
    const int opened = pool->Opened(), idle = pool->Idle();
    auto backends = [this] {
        return std::stoi(Sql("select count(*) from pg_stat_activity where datname = current_database() "
                             "and backend_type = 'client backend' and pid <> pg_backend_pid()"));
    };
    int afterFirst = 0;
    for (int contract : {1, 2}) {
        SCOPED_TRACE(contract);
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(contract))));
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(WaitItog(*form));
        // the thread gives its connections back once it ends: the penalty estimate runs on one of its
        // own beside the other totals
        QElapsedTimer t;
        t.start();
        while (pool->Idle() < 2 && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (contract == 1)
            afterFirst = backends();
    }
    EXPECT_EQ(pool->Opened(), opened + std::max(0, 2 - idle)) << "the second form's totals borrowed the first's connections";
    EXPECT_EQ(pool->Idle(), std::max(idle, 2));
    EXPECT_EQ(backends(), afterFirst) << "no backend more in the database after the second form";
}

// Closing the form, or starting its totals again, while they run stops their statements on the server:
// the test holds the operations table locked so the totals wait on it for as long as it is held, and
// the connections come back to the pool idle, out of any transaction and usable by the next form.
TEST_F(UNachPlatFormTest, ClosingOrRestartingTheTotalsCancelsTheirStatementsAndReturnsTheConnections)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    const std::shared_ptr<client::services::TServerReaderPool> pool = client::services::ServerReaderPool();
    auto card = std::make_unique<TArCardFrm>();
    ASSERT_TRUE(Open(*card, page, 1));
    card->show();
    T_UNachPlatFrm* form = Accruals(*card);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitItog(*form));
    // true once the state was seen: it is read from the database, and asking again may see a later one
    auto waitFor = [](const std::function<bool()>& ADone) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (ADone())
                return true;
            if (t.elapsed() >= 10000)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    ASSERT_TRUE(waitFor([&] { return pool->Idle() >= 2; }));
    const int opened = pool->Opened();

    PgConn lock = Db();
    // the server ends this session by itself should the form hang, so the run cannot block for good
    PgExec(lock.get(), "begin");
    PgExec(lock.get(), "set local idle_in_transaction_session_timeout = '60s'");
    PgExec(lock.get(), "lock table UNachPlat in access exclusive mode");
    const std::string lockPid = PgValue(lock.get(), "select pg_backend_pid()");
    auto waiting = [this, &lockPid] {
        return std::stoi(Sql("select count(*) from pg_stat_activity where datname = current_database() and "
                             "wait_event_type = 'Lock' and "
            + lockPid + " = any(pg_blocking_pids(pid))"));
    };
    // a user moves on while the totals wait: they start again, then the card is closed
    form->RefreshItog();
    ASSERT_TRUE(waitFor([&] { return waiting() == 2; })) << "the totals' two statements wait on the table";
    QElapsedTimer t;
    t.start();
    form->RefreshItog();
    EXPECT_LT(t.elapsed(), 5000) << "the first run's statements were cancelled, not waited for";
    ASSERT_TRUE(waitFor([&] { return waiting() == 2; })) << "the new run reads on the connections given back";
    EXPECT_EQ(pool->Opened(), opened) << "the cancelled run's connections went back to the pool";
    t.restart();
    card.reset();
    EXPECT_LT(t.elapsed(), 5000) << "closing the card cancelled the running totals";
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(pool->Idle(), 2);
    EXPECT_EQ(pool->Opened(), opened);
    PgExec(lock.get(), "rollback");

    // the readers given back: their next read answers
    using client::services::TServerReaderPool;
    TServerReaderPool::TLease a = pool->Acquire(), b = pool->Acquire();
    EXPECT_EQ(pool->Opened(), opened);
    for (TServerReaderPool::TLease* l : {&a, &b})
        EXPECT_EQ((*l)->ReadRow(QStringLiteral("select count(*) from UNachPlat")).size(), 1u);
}

// What goes back to the pool: only a reader left connected, and not one whose work failed; a lease
// ending after its pool closes its reader. The readers read as the session, on the server.
TEST_F(UNachPlatFormTest, TheReaderPoolLendsAgainOnlyCleanReaders)
{
    using client::services::TServerReaderPool;
    auto pool = std::make_shared<TServerReaderPool>(&client::services::CreateServerReader);
    const client::services::TServerReader* first = nullptr;
    {
        TServerReaderPool::TLease a = pool->Acquire(), b = pool->Acquire();
        EXPECT_NE(&*a, &*b) << "two leases at once: two readers";
        first = &*a;
        EXPECT_EQ(pool->Opened(), 2);
        EXPECT_EQ(a->ReadValue(QStringLiteral("select count(*) from UNachPlat")).AsString(),
            QString::fromStdString(Sql("select count(*) from UNachPlat")));
    }
    EXPECT_EQ(pool->Idle(), 2);
    {
        TServerReaderPool::TLease a = pool->Acquire(), b = pool->Acquire();
        EXPECT_TRUE(&*a == first || &*b == first);
        EXPECT_EQ(pool->Opened(), 2);
        EXPECT_EQ(pool->Idle(), 0);
        // a text that is no read is refused on the server, whatever the reader asks
        EXPECT_THROW(a->ReadRow(QStringLiteral("delete from UNachPlat")), std::exception);
        EXPECT_THROW(a->ReadRow(QStringLiteral("select 1; delete from UNachPlat"), true), std::exception);
        a.Discard();
        b.Discard();
    }
    EXPECT_EQ(pool->Idle(), 0) << "the discarded readers are not lent again";
    TServerReaderPool::TLease late = pool->Acquire();
    EXPECT_EQ(pool->Opened(), 3);
    EXPECT_TRUE(late->Connected());
    pool.reset();
    late = TServerReaderPool::TLease(); // closes it: no pool to go back to
    EXPECT_NE(Sql("select count(*) from UNachPlat"), "0");
}

// The journal's filter for the form's "add a payment" items: the fines item always by the penalty
// code, the ordinary one by the contract's code unless the constant lets any code through; the
// payer's INN and the contract's territory as quoted values.
TEST(UNachPlatRules, TheJournalFilterOfTheAccrualsForm)
{
    using client::payments::PlatJournalFilterForUNachPlat;
    using client::payments::TPlatJournalFilterInput;
    const QString kbk = QStringLiteral("GetKBKID(M.KBK, Coalesce(M.DatePost, M.Dat)) = 7");
    struct TCase {
        const char* Name;
        TPlatJournalFilterInput In;
        bool ByKBK;
        const char* Caption;
    };
    auto in = [](bool AFines, bool AAnyKBK) {
        TPlatJournalFilterInput r;
        r.Fines = AFines;
        r.AnyKBK = AAnyKBK;
        r.KBKID = 7;
        r.KBKCode = QStringLiteral("90211105034040000120");
        return r;
    };
    const TCase cases[] = {
        {"fines, the constant off", in(true, false), true, ", КБК=90211105034040000120"},
        {"fines, any code allowed: still by the penalty code", in(true, true), true, ", КБК=90211105034040000120"},
        {"ordinary, the constant off", in(false, false), true, ", КБК=90211105034040000120"},
        {"ordinary, any code allowed", in(false, true), false, ""},
    };
    for (const TCase& c : cases) {
        const auto f = PlatJournalFilterForUNachPlat(c.In);
        EXPECT_EQ(f.Where.contains(kbk), c.ByKBK) << c.Name;
        EXPECT_EQ(f.Caption, QStringLiteral("Состояние=НОРМАЛЬНЫЙ,Сумма к распределению<>0") + QString::fromUtf8(c.Caption))
            << c.Name;
        EXPECT_TRUE(f.Where.startsWith(QStringLiteral("/* normal state */ M.SpPlatState_ID = 1"))) << c.Name;
    }
    TPlatJournalFilterInput lease;
    lease.LeaseCard = true;
    lease.INN = QStringLiteral("77'01");
    lease.OKATO = QStringLiteral("45286");
    lease.OKTMO = QStringLiteral("45379000");
    auto f = PlatJournalFilterForUNachPlat(lease);
    EXPECT_TRUE(f.Where.contains(QStringLiteral("strpos(Coalesce(M.INN, ''), '77''01') > 0"))) << f.Where.toStdString();
    EXPECT_TRUE(f.Where.contains(QStringLiteral("M.OKATO In ('45379000', '45286')"))) << f.Where.toStdString();
    EXPECT_EQ(f.Caption, QStringLiteral("Состояние=НОРМАЛЬНЫЙ,Сумма к распределению<>0, ИНН=77'01, ОКТМО/OKATO=45379000/45286"));
    lease.AnyOKATO = true;
    EXPECT_FALSE(PlatJournalFilterForUNachPlat(lease).Where.contains(QStringLiteral("M.OKATO")))
        << "the constant lets any territory";
    lease.AnyOKATO = false;
    lease.LeaseCard = false;
    EXPECT_FALSE(PlatJournalFilterForUNachPlat(lease).Where.contains(QStringLiteral("M.OKATO"))) << "only a lease card has one";
}

// A distribution with both parts adds two rows in a lease card: the first for the payer, the second
// for the contract's main tenant although another paid, each with the payment's note; the filter of
// the fines item reads on the database.
TEST_F(UNachPlatFormTest, ADistributionWithTwoPartsAddsTwoRowsTheSecondForTheMainTenant)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->AddPlatN, nullptr);
    EXPECT_EQ(form->AddPlatN->text(), QStringLiteral("Добавить платеж из журнала"));
    const int before = form->CDS_->RecordCount();
    client::services::TPlatRec rec;
    client::services::ClearPlatRec(rec);
    rec.Choose = true;
    rec.SpUNPReestr_ID = 200;
    rec.ppJournal_ID = Variant(int32_t(1));
    rec.Dat = Variant(TDateTime::EncodeDate(2024, 5, 6));
    rec.DatePost = rec.Dat;
    rec.SubjID = 305;
    rec.SubjFullName = QStringLiteral("Другой плательщик");
    rec.SpUNPType_ID = Variant(int32_t(21));
    rec.Summa = Variant(Currency::FromDouble(1000));
    rec.SpUNPType_ID1 = Variant(int32_t(22));
    rec.Summa1 = Variant(Currency::FromDouble(250.5));
    rec.PlatNazn = Variant(QStringLiteral("Арендная плата за май"));
    rec.Name = Variant(QStringLiteral("ООО Плательщик"));
    EXPECT_EQ(form->AddPlatRecRows(rec), 2);
    ASSERT_EQ(form->CDS_->RecordCount(), before + 2);
    std::map<int, std::pair<int, QString>> rows; // type -> subject, note
    for (form->CDS_->First(); !form->CDS_->Eof(); form->CDS_->Next())
        if (form->CDS_->FieldByName(QStringLiteral("UPPJournal_ID")).AsInteger() == 1
            && form->CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime() == TDateTime::EncodeDate(2024, 5, 6)) {
            rows[form->CDS_->FieldByName(QStringLiteral("SpUNPType_ID")).AsInteger()]
                = {form->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(),
                    form->CDS_->FieldByName(QStringLiteral("Prim")).AsString()};
            EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
            EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("SpUNPState_ID")).AsInteger(), 2);
            EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("IsManual")).AsString(), QStringLiteral("N"));
        }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[21].first, 305) << "the first part for the payer";
    EXPECT_EQ(rows[22].first, 300) << "the second for the contract's main tenant";
    EXPECT_EQ(rows[21].second, QStringLiteral("Арендная плата за май\r\nПлательщик: ООО Плательщик"));
    rec.Summa1 = Variant(Currency());
    EXPECT_EQ(form->AddPlatRecRows(rec), 1) << "a part without an amount adds nothing";

    // in a report register the payment also answers an accrual of other income, asked for once
    rec.Summa = Variant(Currency());
    rec.SummaNach = Variant(Currency::FromDouble(300));
    rec.SpUNPType_IDNach = Variant(int32_t(11));
    rec.SpPeriod_ID = Variant(int32_t(5));
    rec.God = Variant(int32_t(2024));
    EXPECT_EQ(form->AddPlatRecRows(rec), 0) << "not a report register: no accrual";
    client::services::MoneyWindows().IsReestrInItem
        = [](int, const QString& AItem) { return AItem.compare(QStringLiteral("soppJournal"), Qt::CaseInsensitive) == 0; };
    struct TUnhook {
        ~TUnhook() { client::services::MoneyWindows().IsReestrInItem = {}; }
    } unhook;
    {
        Questions.clear(); // answered "Да"
        try {
            EXPECT_EQ(form->AddPlatRecRows(rec), 1);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << " " << Errors.join('|').toStdString() << " " << Warnings.join('|').toStdString();
        }
        EXPECT_EQ(Questions, QStringList {QStringLiteral("Выполнить автоматическое начисление на сумму 300р.?")});
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("SpUNPType_ID")).AsInteger(), 11);
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Summa")).AsCurrency(), Currency::FromDouble(300));
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 300) << "the contract's tenant";
        EXPECT_TRUE(form->CDS_->FieldByName(QStringLiteral("UPPJournal_ID")).IsNull()) << "an accrual, not the payment";
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("IsManual")).AsString(), QStringLiteral("N"));
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("SpPeriod_ID")).AsInteger(), 5);
        Questions.clear();
        EXPECT_EQ(form->AddPlatRecRows(rec), 0) << "the accrual is there already";
        EXPECT_TRUE(Questions.isEmpty());
    }

    client::payments::TPlatJournalFilterInput in;
    in.Fines = true;
    in.AnyKBK = true;
    in.KBKID = 3;
    const QString where = client::payments::PlatJournalFilterForUNachPlat(in).Where;
    EXPECT_EQ(
        Sql(("select count(*) >= 0 from UppJournal M left join (select n.UPPJournal_ID, sum(n.Summa) as PSumma from UNachPlat n "
             "where n.SpUNPState_ID = 2 group by 1) np on np.UPPJournal_ID = M.ID where "
            + where)
                .toStdString()),
        "t");
}

TEST_F(UNachPlatFormTest, AnOperationAddedIsSavedWithTheCardAndARefusedOneLeavesTheDatabase)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    const std::string before = Sql("select count(*) from UNachPlat");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->EditMode, 2);
        ASSERT_TRUE(form->AddBtn->isEnabled());
        // no amount: the posting check refuses the row and nothing reaches the database
        ASSERT_TRUE(form->AddOperation());
        db::TDataSet* rows = form->CDS_;
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpUNPReestr_ID")).AsInteger(), 200);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpUNPState_ID")).AsInteger(), 2);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("IsManual")).AsString(), QStringLiteral("Y"));
        rows->FieldByName(QStringLiteral("SpUNPType_ID")).SetAsInteger(11);
        rows->FieldByName(QStringLiteral("Dat")).SetAsDateTime(TDateTime::EncodeDate(2024, 4, 30));
        rows->FieldByName(QStringLiteral("SpPeriod_ID")).SetAsInteger(4);
        rows->FieldByName(QStringLiteral("God")).SetAsInteger(2024);
        messages.Texts.clear();
        const client::TDSMessageProc shown = client::DSMessageProc;
        client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { messages.Texts << AText; };
        try {
            rows->Post();
            ADD_FAILURE() << "posted without an amount";
        } catch (const EAbort&) {
        }
        client::DSMessageProc = shown;
        EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Сумма обязательно должна быть указана!")});
        EXPECT_EQ(Sql("select count(*) from UNachPlat"), before);
        rows->FieldByName(QStringLiteral("Summa")).SetAsCurrency(Currency::FromDouble(13580.25));
        rows->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Начислено вручную за апрель"));
        rows->Post();
        messages.Texts.clear();
        ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(form->CDS_->RecordCount(), 5) << "the page read its rows again after the save";
    }
    EXPECT_EQ(Sql("select Summa || '|' || SpUNPType_ID || '|' || Subj_ID || '|' || Prim from UNachPlat where Arenda_ID = 1 "
                  "and Dat = '2024-04-30'"),
        "13580.25|11|300|Начислено вручную за апрель");
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CDS_->RecordCount(), 5);
    EXPECT_TRUE(form->CDS_->Locate(QStringLiteral("Summa"), Variant(Currency::FromDouble(13580.25))));
}

TEST_F(UNachPlatFormTest, SeveralSelectedRowsLockTheEditorsAndTakeOneStateTogether)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(1)));
    form->CanEdit();
    EXPECT_FALSE(form->PrimDBEdit->ReadOnly()) << "one row: its editors are open";
    EXPECT_FALSE(form->MultiUNPStateDbLEdit->isVisible());
    form->SelectRows({1, 2});
    EXPECT_EQ(form->SelectedRowCount(), 2);
    EXPECT_TRUE(form->PrimDBEdit->ReadOnly());
    EXPECT_TRUE(form->MultiUNPStateDbLEdit->isVisible());
    EXPECT_FALSE(form->UNPStateDbLEdit->isVisible());
    // state 4 (reference) for both rows; the third accrual stays
    ASSERT_TRUE(form->SetMultiState(4));
    std::map<int, int> states;
    for (form->CDS_->First(); !form->CDS_->Eof(); form->CDS_->Next())
        states[form->CDS_->FieldByName(QStringLiteral("ID")).AsInteger()]
            = form->CDS_->FieldByName(QStringLiteral("SpUNPState_ID")).AsInteger();
    EXPECT_EQ(states[1], 4);
    EXPECT_EQ(states[2], 4);
    EXPECT_EQ(states[3], 2);
    card.CancelUpdatesCDS();
}

// The journal views of the operations menu on contract 1: its payment's document in the journal of
// all registers, the documents distributed to the contract, the transactions of a row and of all rows;
// unsaved rows are asked about first and "Отмена" opens nothing.
TEST_F(UNachPlatFormTest, TheMenusJournalViewsOpenOnTheRowsDocumentsAndTransactions)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    form->CanEdit();
    EXPECT_FALSE(form->ShowPlatN->isEnabled()) << "an accrual has no payment document";
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7))));
    form->CanEdit();
    EXPECT_TRUE(form->ShowPlatN->isEnabled());
    EXPECT_EQ(
        form->ShowUINN->isEnabled(), Sql("select coalesce(max(Val), 'N') from Const where WorkName = 'GISGMP_activ'") == "Y");

    using client::payments::TUppJournalFrm;
    struct TSeen {
        std::vector<int> IDs;
        int Current = 0;
        bool Opened = false;
    };
    auto journal = [&](QAction* AItem) {
        TSeen seen;
        StepInModal<TUppJournalFrm>([&](TUppJournalFrm& w) {
            seen.Opened = true;
            seen.IDs = IDs(*w.CDS);
            seen.Current = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
            w.reject();
        });
        AItem->trigger();
        QApplication::processEvents();
        return seen;
    };
    TSeen one = journal(form->ShowPlatN);
    ASSERT_TRUE(one.Opened);
    EXPECT_EQ(one.IDs, (std::vector<int> {1})) << "the journal of all registers opened on the row's document";
    EXPECT_EQ(one.Current, 1);
    // from an accrual (no document of its own) the journal holds what was distributed to contract 1,
    // not contract 3's document 2 nor the undistributed ones
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    form->CanEdit();
    TSeen all = journal(form->ShowAllPlatN);
    ASSERT_TRUE(all.Opened);
    EXPECT_EQ(all.IDs, (std::vector<int> {1}));
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7))));
    form->CanEdit();

    auto trans = [&](QAction* AItem) {
        std::pair<int, int> keys {-1, -1};
        StepInModal<client::details::T_buhTransFrm>([&](client::details::T_buhTransFrm& w) {
            keys = {w.Key_ID, w.Arenda_ID};
            w.reject();
        });
        AItem->trigger();
        QApplication::processEvents();
        return keys;
    };
    EXPECT_EQ(trans(form->ShowTransN), std::make_pair(7, 1));
    EXPECT_EQ(trans(form->ShowAllTransN), std::make_pair(0, 1));

    // an unsaved row: "Отмена" opens nothing and keeps the change
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    form->CDS_->Edit();
    form->CDS_->FieldByName(QStringLiteral("Prim")).SetValue(Variant(QStringLiteral("не сохранено")));
    form->CDS_->Post();
    Questions.clear();
    Answers = {3};
    bool opened = false;
    QTimer watch; // lives only as long as this step
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* w = dynamic_cast<TUppJournalFrm*>(QApplication::activeModalWidget())) {
            opened = true;
            w->reject();
        }
    });
    watch.start();
    form->ShowAllPlatN->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("В журнале обнаружены несохраненные изменения.")));
    EXPECT_FALSE(opened);
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("не сохранено"));
    card.CancelUpdatesCDS();
}

// "Перераспределить платеж" first offers to save the card's changes: "Отмена" keeps them and splits
// nothing, "Да" saves them, the server splits the row the user stood on and the list stands on the
// last row it wrote.
TEST_F(UNachPlatFormTest, APaymentIsReSplitOnlyAfterTheCardsChangesAreSavedOrKept)
{
    // the registered contract saves without asking more
    Sql("update Arenda set UstRegNum = '61:44/2022-118', UstRegDat = '2022-03-15' where ID = 1; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    form->CDS_->Edit();
    form->CDS_->FieldByName(QStringLiteral("Prim")).SetValue(Variant(QStringLiteral("до перераспределения")));
    form->CDS_->Post();
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7))));
    form->CanEdit();
    const QString question = QStringLiteral("В журнале обнаружены несохраненные изменения.");

    Questions.clear();
    Answers = {3};
    bool shown = false;
    {
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* w = dynamic_cast<client::payments::TURePlatFrm*>(QApplication::activeModalWidget())) {
                shown = true;
                w->reject();
            }
        });
        watch.start();
        form->RePlatN->trigger();
        QApplication::processEvents();
    }
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(question));
    EXPECT_FALSE(shown) << "nothing is split after \"Отмена\"";
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("ID")).AsInteger(), 7);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("до перераспределения"));
    EXPECT_EQ(Sql("select count(*) from UNachPlat where UPPJournal_ID = 1 and SpUNPState_ID = 2"), "1");

    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7))));
    form->CanEdit();
    Questions.clear();
    Answers = {1};
    bool split = false;
    StepInModal<client::payments::TURePlatFrm>([&](client::payments::TURePlatFrm& d) {
        split = true;
        d.SetSplitType(1, 21);
        d.SetSplitType(2, 22);
        d.SumEdit1->setText(QStringLiteral("37000,00"));
        d.SumEdit2->setText(QStringLiteral("37,01"));
        d.OkBtn->click();
    });
    form->RePlatN->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(question));
    EXPECT_TRUE(split);
    EXPECT_EQ(Sql("select Prim from UNachPlat where ID = 3"), "до перераспределения") << "the card was saved first";
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', SpUNPType_ID, Summa), ' ' order by Summa) from UNachPlat "
                  "where UPPJournal_ID = 1 and SpUNPState_ID = 2"),
        "22:37.01 21:37000.00");
    EXPECT_FALSE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7)))) << "the list was read anew";
    ASSERT_FALSE(form->CDS_->IsEmpty());
    const std::string current = std::to_string(form->CDS_->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(Sql("select concat_ws(':', SpUNPType_ID, Summa) from UNachPlat where ID = " + current), "22:37.01")
        << "the list stands on the last row the server wrote";
    EXPECT_FALSE(card.IsChangeCard());
}

TEST_F(UNachPlatFormTest, AnAliasTheFormDoesNotServeIsRefused)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    T_UNachPlatFrm form;
    try {
        form.Init(card, QStringLiteral("UrFizNachPlat"));
        ADD_FAILURE() << "no exception";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Форма не поддерживает инициализацию под псевдонимом \"UrFizNachPlat\"!"));
    }
}

TEST_F(UNachPlatFormTest, OperationsWithoutTheirDocumentLinksAreRefusedBeforeAnythingIsRead)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* shown = Accruals(card);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->DocsLinkCDS, nullptr) << "the card's operations carry their document links";
    EXPECT_NE(shown->DocsLinkCDS->FindField(QStringLiteral("Docs_ID")), nullptr);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();

    db::TMemDataSet rows;
    rows.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, false);
    QStringList errors;
    auto& hooks = client::services::Services().UI;
    const auto shownError = hooks.Error;
    hooks.Error = [&errors](const QString& AText) { errors << AText; };
    T_UNachPlatFrm form;
    form.Init(card.CDS, &rows, nullptr, card.OrmelProperties().Reestr(), 200, 2, 0, 1, nullptr, nullptr);
    hooks.Error = shownError;
    EXPECT_EQ(errors, QStringList {QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!")});
    EXPECT_FALSE(rows.Active()) << "no rows read into a dataset that would lose their links";
    EXPECT_EQ(form.EditMode, 1) << "nothing opened for editing";
    EXPECT_EQ(form.TekArendaID, -1);
}

TEST_F(UNachPlatFormTest, TheRepaymentPerPeriodIsEnteredWithoutRewritingTheFirstPayment)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    db::TDataSet* contract = card.CDS;
    ASSERT_NE(contract->FindField(QStringLiteral("R_SumInPer")), nullptr);
    client::payments::TAutoNachCreditPlatFrm run;
    ASSERT_TRUE(run.Init(200, TDateTime(), contract));
    client::payments::T_CreditPayParamsFrm& params = *run.Params;
    contract->Edit();
    contract->FieldByName(QStringLiteral("R_FirstPercent")).SetValue(Variant(20.0));
    auto type = [](ui::TOrmelDataEditor* AEditor, const char* AText) {
        auto* line = qobject_cast<QLineEdit*>(AEditor->InnerWidget());
        ASSERT_NE(line, nullptr);
        line->selectAll();
        line->insert(QString::fromLatin1(AText));
        AEditor->FinishEditing();
    };
    type(params.SumInPerEdit, "50000");
    EXPECT_EQ(contract->FieldByName(QStringLiteral("R_SumInPer")).AsFloat(), 50000.0);
    EXPECT_EQ(contract->FieldByName(QStringLiteral("R_FirstPercent")).AsFloat(), 20.0) << "the first payment's percent stays";
    // the first payment's sum does set its percent
    const db::TField* price = contract->FindField(QStringLiteral("TekArLgotSum"));
    type(params.FirstSummaEdit, "1000");
    EXPECT_EQ(contract->FieldByName(QStringLiteral("R_FirstPercent")).AsFloat(),
        client::payments::CreditFirstPercent(
            price && !price->IsNull() ? price->AsCurrency() : Currency(), Currency::FromUnits(10000000))
            .ToDouble());
    // a first payment above the price is refused: its percent would be more than the whole
    contract->FieldByName(QStringLiteral("TekArLgotSum")).SetAsFloat(50000);
    type(params.FirstSummaEdit, "10000");
    EXPECT_EQ(contract->FieldByName(QStringLiteral("R_FirstPercent")).AsFloat(), 20.0);
    auto* line = qobject_cast<QLineEdit*>(params.FirstSummaEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->insert(QStringLiteral("60000"));
    try {
        params.FirstSummaEdit->FinishEditing();
        ADD_FAILURE() << "a first payment above the price was taken";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Сумма первого платежа не может превышать цену выкупа!"));
    }
    EXPECT_EQ(contract->FieldByName(QStringLiteral("R_FirstPercent")).AsFloat(), 20.0);
    EXPECT_EQ(contract->FieldByName(QStringLiteral("R_FirstSumma")).AsFloat(), 10000.0);
    contract->Cancel();
}

TEST_F(UNachPlatFormTest, TheSettingsAndDebtorClosingEditTheContractAndWhatIsNotConfirmedGoesBack)
{
    using client::payments::T_ArParamsFrm;
    using client::payments::T_DolgFrm;
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // the step runs in the dialog the next click opens
    auto inDialog = [](std::function<void(QWidget*)> AStep) {
        QTimer::singleShot(100, [AStep] { AStep(QApplication::activeModalWidget()); });
    };
    auto type = [](ui::TOrmelDataEditor* AEditor, const QString& AText) {
        AEditor->setFocus();
        auto* line = qobject_cast<QLineEdit*>(AEditor->InnerWidget());
        if (!line)
            line = AEditor->InnerWidget()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        line->insert(AText);
        AEditor->FinishEditing();
    };
    const QDate start(2024, 2, 1);
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->SettingsBtn->isVisibleTo(form));
        db::TDataSet* contract = form->CDS;
        const Variant before = contract->FieldByName(QStringLiteral("NachBegDat")).Value();
        bool seen = false;
        // left with "Отменить": the date typed goes back
        inDialog([&](QWidget* w) {
            auto* d = dynamic_cast<T_ArParamsFrm*>(w);
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_TRUE(d->OkBtn->isEnabled());
            EXPECT_TRUE(d->NoPenjaCB->isVisibleTo(d));
            type(d->NachBegDatEdit, QStringLiteral("01.02.2024"));
            d->CancelBtn->click();
        });
        form->SettingsBtn->click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(contract->FieldByName(QStringLiteral("NachBegDat")).Value().IsNull(), before.IsNull());
        // confirmed with no first penalty day: the user is told and the dialog still closes
        contract->Edit();
        contract->FieldByName(QStringLiteral("FirstDayPenja")).SetAsInteger(0);
        messages.Texts.clear();
        inDialog([&](QWidget* w) {
            auto* d = dynamic_cast<T_ArParamsFrm*>(w);
            ASSERT_NE(d, nullptr);
            type(d->NachBegDatEdit, QStringLiteral("01.02.2024"));
            d->OkBtn->click();
        });
        form->SettingsBtn->click();
        EXPECT_EQ(messages.Texts,
            QStringList {
                QStringLiteral("ВНИМАНИЕ!\r\n\r\nОтключен режим автоматического начисления пени для данного договора!")});
        EXPECT_EQ(contract->FieldByName(QStringLiteral("NachBegDat")).AsDateTime().ToQDate(), start);

        // the debtor closing of a contract: its own group only; ticking dates it today for this user, a
        // date taken away is refused
        ASSERT_TRUE(form->DolgN->isEnabled());
        messages.Texts.clear();
        seen = false;
        inDialog([&](QWidget* w) {
            auto* d = dynamic_cast<T_DolgFrm*>(w);
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_TRUE(d->DolgPanel.Panel->isVisibleTo(d));
            EXPECT_FALSE(d->NDolgPanel.Panel->isVisibleTo(d));
            EXPECT_FALSE(d->LDolgPanel.Panel->isVisibleTo(d));
            EXPECT_FALSE(d->ODolgPanel->isVisibleTo(d));
            d->DolgPanel.Check->setChecked(true);
            EXPECT_EQ(contract->FieldByName(QStringLiteral("Dolg_Dat")).AsDateTime().ToQDate(), QDate::currentDate());
            EXPECT_EQ(contract->FieldByName(QStringLiteral("Dolg_User_ID")).AsInteger(), 1);
            contract->FieldByName(QStringLiteral("Dolg_Dat")).Clear();
            d->OkBtn->click();
            EXPECT_TRUE(d->isVisible()) << "refused without a date";
            d->DolgPanel.Check->setChecked(false);
            EXPECT_TRUE(contract->FieldByName(QStringLiteral("Dolg_User_ID")).IsNull());
            d->DolgPanel.Check->setChecked(true);
            contract->FieldByName(QStringLiteral("Dolg_Prim")).SetAsString(QStringLiteral("Долг погашен по решению суда"));
            d->OkBtn->click();
        });
        form->DolgN->trigger();
        ASSERT_TRUE(seen);
        EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Дата \"закрытия\" обязательно должна быть указана!")});
        messages.Texts.clear();
        ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select NachBegDat::date || '|' || FirstDayPenja || '|' || IsDolg || '|' || (Dolg_Dat::date = current_date) || "
                  "'|' || Dolg_User_ID || '|' || Dolg_Prim from Arenda where ID = 1"),
        "2024-02-01|0|Y|true|1|Долг погашен по решению суда");
}

TEST_F(UNachPlatFormTest, TheSchemesByPeriodTakeBackWhatIsNotConfirmedAndTheContractCarriesTheLatest)
{
    using client::payments::TArUNPThremeFrm;
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    auto inDialog = [](std::function<void(TArUNPThremeFrm*)> AStep) {
        QTimer::singleShot(100, [AStep] { AStep(dynamic_cast<TArUNPThremeFrm*>(QApplication::activeModalWidget())); });
    };
    auto add = [](TArUNPThremeFrm* d, int AScheme, const QDate& ABeg) {
        d->AddClick();
        d->CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).SetAsInteger(AScheme);
        d->CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::FromQDate(ABeg));
    };
    bool seen = false;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("MainPlatTab"));
        ASSERT_TRUE(card.UNPThremeBtn->isVisibleTo(&card));
        db::TDataSet* schemes = card.DetailDataSet(QStringLiteral("UNPThreme"));
        ASSERT_NE(schemes, nullptr);
        ASSERT_EQ(schemes->RecordCount(), 1) << "the demo's scheme of contract 1 since 01.03.2022";

        // rows added, one refused for its overlap, and "Отменить": nothing is left of them, nor of the end
        // the new row gave the open period before it
        auto endOfFirst = [&] {
            schemes->First();
            return schemes->FieldByName(QStringLiteral("EndDat")).IsNull()
                ? QDate()
                : schemes->FieldByName(QStringLiteral("EndDat")).AsDateTime().ToQDate();
        };
        inDialog([&](TArUNPThremeFrm* d) {
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Схемы начислений"));
            EXPECT_TRUE(d->AddBtn->isEnabled());
            add(d, 2, QDate(2025, 1, 1));
            d->CDS->Post();
            EXPECT_EQ(endOfFirst(), QDate(2024, 12, 31)) << "the period before ends the day before";
            add(d, 2, QDate(2024, 6, 1));
            d->CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime::FromQDate(QDate(2024, 8, 31)));
            QStringList said;
            const client::TDSMessageProc shown = client::DSMessageProc;
            client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { said << AText; };
            d->OkBtn->click();
            client::DSMessageProc = shown;
            EXPECT_TRUE(d->isVisible()) << "an overlapping period stays in edit";
            EXPECT_EQ(said, QStringList {QStringLiteral("Обнаружено пересечение периодов действия схем начислений!")});
            EXPECT_EQ(d->CDS->State(), db::dsEdit);
            d->CancelBtn->click();
        });
        card.UNPThremeBtn->click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(schemes->RecordCount(), 1);
        EXPECT_EQ(endOfFirst(), QDate());
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 1);

        // confirmed: the contract takes the scheme that starts last
        seen = false;
        inDialog([&](TArUNPThremeFrm* d) {
            ASSERT_NE(d, nullptr);
            seen = true;
            add(d, 2, QDate(2025, 1, 1));
            EXPECT_EQ(d->CDS->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 1);
            EXPECT_EQ(d->CDS->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
            d->OkBtn->click();
        });
        card.UNPThremeBtn->click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(schemes->RecordCount(), 2);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 2);
        messages.Texts.clear();
        ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select string_agg(SpUNPThreme_ID || ':' || BegDat::date || ':' || coalesce(EndDat::date::text, '-') || ':' "
                  "|| Arenda_ID, ',' order by BegDat) from UNPThreme where Key_ID = 1"),
        "1:2022-03-01:2024-12-31:1,2:2025-01-01:-:1");
    EXPECT_EQ(Sql("select SpUNPThreme_ID from Arenda where ID = 1"), "2");

    // looked at only: no adding, deleting, editing or confirming, and "Удалить" asks nothing
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        card.ShowPage(QStringLiteral("MainPlatTab"));
        seen = false;
        messages.Texts.clear();
        inDialog([&](TArUNPThremeFrm* d) {
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_EQ(d->CDS->RecordCount(), 2);
            EXPECT_FALSE(d->AddBtn->isEnabled());
            EXPECT_FALSE(d->DelBtn->isEnabled());
            EXPECT_FALSE(d->OkBtn->isEnabled());
            EXPECT_TRUE(d->UNPThremeDBLEdit->ReadOnly());
            d->DelClick();
            EXPECT_TRUE(messages.Texts.isEmpty());
            EXPECT_EQ(d->CDS->RecordCount(), 2);
            d->CancelBtn->click();
        });
        card.UNPThremeBtn->click();
        ASSERT_TRUE(seen);
    }
}

// The scheme list of the dialog offers, while it is dropped down, the schemes of the contract's payments
// register and the one the row holds; the book itself stays whole for the card and every other window.
TEST_F(UNachPlatFormTest, TheSchemesListOffersTheSchemesOfTheContractsPaymentsRegister)
{
    using client::payments::TArUNPThremeFrm;
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    card.ShowPage(QStringLiteral("MainPlatTab"));
    const auto offered = [](TArUNPThremeFrm* d) {
        auto* inner = static_cast<ui::TLookupCombo*>(d->UNPThremeDBLEdit->InnerWidget());
        inner->showPopup();
        auto* rows = qobject_cast<QListView*>(inner->view());
        QStringList names;
        for (int i = 0; rows && i < inner->count(); ++i)
            if (!inner->itemText(i).isEmpty() && !rows->isRowHidden(i))
                names << inner->itemText(i);
        inner->hidePopup();
        QApplication::processEvents();
        return names.join(QLatin1Char('|')).toStdString();
    };
    bool seen = false;
    WhenModalOf<TArUNPThremeFrm> dialog([&](TArUNPThremeFrm& d) {
        seen = true;
        EXPECT_EQ(d.UNPReestr, 200);
        d.AddClick();
        EXPECT_EQ(offered(&d), "Ежемесячно|Ежеквартально (имущество)") << "the land and sale registers' schemes are not offered";
        // a row holding another register's scheme still shows it
        d.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).SetAsInteger(3);
        EXPECT_EQ(offered(&d), "Ежемесячно|Ежегодно|Ежеквартально (имущество)");
        d.CancelBtn->click();
    });
    card.UNPThremeBtn->click();
    ASSERT_TRUE(seen);
    db::TDataSet* book = client::services::MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS"));
    EXPECT_FALSE(book->Filtered() && !book->Filter().isEmpty()) << book->Filter().toStdString();
    EXPECT_EQ(book->RecordCount(), 5);
    // the card's own editor still names every scheme
    auto* edit = dynamic_cast<ui::TOrmelDBLookupComboBox*>(card.UNPThremeDBLEdit);
    ASSERT_NE(edit, nullptr);
    edit->ApplyListSource();
    auto* combo = qobject_cast<QComboBox*>(edit->InnerWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->findText(QStringLiteral("Ежегодно")), 0);
    card.CancelUpdatesCDS();
}

// The lease's operations go over to its new tenant once the user agrees: every row not yet the new
// tenant's when no old tenant is named, the old tenant's rows when one is; the question says whether
// the move is needed; with the system constant off nothing moves and nothing is asked.
TEST_F(UNachPlatFormTest, TheOperationsMoveToTheNewTenantOnceTheUserAgrees)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    auto subjects = [form] {
        std::map<int, int> r;
        for (form->CDS_->First(); !form->CDS_->Eof(); form->CDS_->Next())
            r[form->CDS_->FieldByName(QStringLiteral("ID")).AsInteger()]
                = form->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger();
        return r;
    };
    ASSERT_EQ(subjects(), (std::map<int, int> {{1, 300}, {2, 300}, {3, 300}, {7, 300}}));
    form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(2)));
    EXPECT_TRUE(form->ChangeSubj(0, 307, QStringLiteral("Лаврова"), false));
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("ID")).AsInteger(), 2) << "the current row stays";
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Вы хотите переместить финансовую информацию на нового субъекта?")});
    EXPECT_EQ(subjects(), (std::map<int, int> {{1, 307}, {2, 307}, {3, 307}, {7, 307}}));
    // one row back to the old tenant, then that tenant's rows move as a needed move
    form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7)));
    form->CDS_->Edit();
    form->CDS_->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(300);
    form->CDS_->Post();
    messages.Texts.clear();
    EXPECT_TRUE(form->ChangeSubj(307, 301, QStringLiteral("Другой"), true));
    EXPECT_EQ(messages.Texts,
        QStringList {QStringLiteral("Необходимо переместить финансовую информацию на нового субъекта!\r\n\r\n"
                                    "Выполнить перемещение финансовой информации?")});
    EXPECT_EQ(subjects(), (std::map<int, int> {{1, 301}, {2, 301}, {3, 301}, {7, 300}}));
    // nothing of the old tenant: nothing asked
    messages.Texts.clear();
    EXPECT_TRUE(form->ChangeSubj(307, 300, QString(), true));
    EXPECT_TRUE(messages.Texts.isEmpty());
    Svc().ConstIndex.insert(QStringLiteral("MSGCHANGEUNACHPLATSUBJ"), QStringLiteral("N"));
    EXPECT_TRUE(form->ChangeSubj(0, 300, QString(), true));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(subjects().at(1), 301);
    Svc().ConstIndex.remove(QStringLiteral("MSGCHANGEUNACHPLATSUBJ"));
    card.CancelUpdatesCDS();
}

// Deleting the contract's three rent accruals of January to March names every later penalty row of
// the same state once, with its date, in one notice; a penalty before all of them is not named.
TEST_F(UNachPlatFormTest, DeletedAccrualsNameEachLaterPenaltyOnce)
{
    Sql("with x as (insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, SpUNPType_ID, "
        "Dat, "
        "SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, UseProcent, UsePenja) values "
        "(8701, 200, 1, 300, 2, 1, 12, '2024-01-15', 1, 2024, 11.5, 1, 'Y', 1, 'N', 'N'), "
        "(8702, 200, 1, 300, 2, 1, 12, '2024-02-15', 2, 2024, 12.5, 1, 'Y', 1, 'N', 'N'), "
        "(8703, 200, 1, 300, 2, 1, 12, '2024-04-10', 4, 2024, 13.5, 1, 'Y', 1, 'N', 'N'), "
        "(8704, 200, 1, 300, 4, 1, 12, '2024-04-11', 4, 2024, 14.5, 1, 'Y', 1, 'N', 'N') returning 1) select count(*) from x");
    const QString penalty = QString::fromStdString(Sql("select coalesce(FullName, '') from SpUNPType where ID = 12"));
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(IDs(*form->CDS_), (std::vector<int> {1, 2, 3, 7, 8701, 8702, 8703, 8704}));
    Svc().ConstIndex.insert(QStringLiteral("CHECKNEEDRECALCPENJA"), QStringLiteral("Y"));
    form->SelectRows({1, 2, 3});
    ASSERT_EQ(form->SelectedRowCount(), 3);
    messages.Texts.clear();
    form->DeleteOperations();
    EXPECT_EQ(IDs(*form->CDS_), (std::vector<int> {7, 8701, 8702, 8703, 8704}));
    EXPECT_EQ(messages.Texts,
        QStringList {QStringLiteral("Необходимо пересчитать \"%1\" на 10.04.2024!\r\nНеобходимо пересчитать \"%1\" на "
                                    "15.02.2024!\r\n")
                         .arg(penalty)});
    Svc().ConstIndex.remove(QStringLiteral("CHECKNEEDRECALCPENJA"));
    card.CancelUpdatesCDS();
}

// Five entered rows set to "current" together: the third, a balance that may not become current in a
// register whose balances must start the contract, is skipped at the user's word; the other four
// change and are saved with the card.
TEST_F(UNachPlatFormTest, ASkippedRowOfAMultiStateChangeLeavesTheOtherFourChangedAndSaved)
{
    Sql("with x as (insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, SpUNPType_ID, "
        "Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, UseProcent, UsePenja) values "
        "(8711, 200, 1, 300, 1, 1, 11, '2024-05-31', 5, 2024, 100, 1, 'Y', 1, 'N', 'N'), "
        "(8712, 200, 1, 300, 1, 1, 11, '2024-06-30', 6, 2024, 200, 1, 'Y', 1, 'N', 'N'), "
        "(8713, 200, 1, 300, 1, 1, 20, '2024-07-01', 7, 2024, 300, 1, 'Y', 1, 'N', 'N'), "
        "(8714, 200, 1, 300, 1, 1, 11, '2024-07-31', 7, 2024, 400, 1, 'Y', 1, 'N', 'N'), "
        "(8715, 200, 1, 300, 1, 1, 11, '2024-08-31', 8, 2024, 500, 1, 'Y', 1, 'N', 'N') returning 1) select count(*) from x");
    Sql("with x as (update SpUNPReestr set CanActualSaldo = 'N' where ID = 200 returning 1) select count(*) from x");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr);
        form->SelectRows({8711, 8712, 8713, 8714, 8715});
        ASSERT_EQ(form->SelectedRowCount(), 5);
        messages.Texts.clear();
        EXPECT_TRUE(form->SetMultiState(2)) << "a skipped row does not cancel the walk";
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts[0].startsWith(QStringLiteral("Операция: \""))) << messages.Texts[0].toStdString();
        EXPECT_TRUE(messages.Texts[0].endsWith(
            QStringLiteral("Состояние АКТУАЛЬНЫЙ может быть установлено только для начальных сальдо")));
        EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("01.07.2024"))) << messages.Texts[0].toStdString();
        messages.Texts.clear();
        ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select string_agg(ID || ':' || SpUNPState_ID, ' ' order by ID) from UNachPlat where ID between 8711 and 8715"),
        "8711:2 8712:2 8713:1 8714:2 8715:2");
}

namespace {

// The value a user picks in a list editor, then leaves it.
void PickInEditor(ui::TOrmelDataEditor* AEditor, int AID)
{
    auto* edit = dynamic_cast<ui::TOrmelDBLookupComboBox*>(AEditor);
    ASSERT_NE(edit, nullptr);
    edit->ApplyListSource();
    auto* combo = qobject_cast<QComboBox*>(edit->InnerWidget());
    ASSERT_NE(combo, nullptr);
    const int row = combo->findData(AID);
    ASSERT_GE(row, 0) << AID;
    edit->setFocus();
    combo->setCurrentIndex(row);
    emit combo->activated(row);
    edit->FinishEditing();
}

void TypeInEditor(ui::TOrmelDataEditor* AEditor, const QString& AText)
{
    auto* line = qobject_cast<QLineEdit*>(AEditor->InnerWidget());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->insert(AText);
    AEditor->FinishEditing();
}

QDate DateOf(db::TDataSet* ARows, const char* AField)
{
    const db::TField& f = ARows->FieldByName(QString::fromLatin1(AField));
    return f.IsNull() ? QDate() : f.AsDateTime().ToQDate();
}

} // namespace

// What the editors below the list fill in and refuse: a type chosen for a new accrual takes its period and
// year from the contract's monthly scheme and its due and accrual dates from them; a period and year picked
// give the period's accrual day and the first of its month; a value code writes runs no rule; the period
// list offers the scheme's periods only while it is down; an auction payment of a privatisation register
// falls due the set number of working days after the contract's date.
TEST_F(UNachPlatFormTest, TheEditorsFillAnAccrualsDatesFromItsPeriodAndTheAuctionsFromTheContract)
{
    // a held deposit of the auction on the contract, and payment five working days after the contract's date
    ASSERT_EQ(
        Sql("with u as (update UNachPlat set SpUNPType_ID = 9 where ID = (select min(ID) from UNachPlat where Arenda_ID = 1 "
            "and SpUNPState_ID = 2 and SpUNPType_ID = 11) returning ID) select count(*) from u"),
        "1");
    ASSERT_EQ(
        Sql("with u as (update Const set Val = '5' where WorkName = 'AuctionDayToPayAP' returning ID) select count(*) from u"),
        "1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;

    ASSERT_TRUE(form->AddOperation());
    EXPECT_TRUE(form->ArendaCardBtn->isEnabled()) << "the row's contract";
    EXPECT_TRUE(form->KBKBtn->isEnabled());
    PickInEditor(form->UNPTypeDBLEdit, 11);
    ASSERT_FALSE(rows->FieldByName(QStringLiteral("SpPeriod_ID")).IsNull()) << "the scheme's period of today";
    const int year = rows->FieldByName(QStringLiteral("God")).AsInteger();
    const int period = rows->FieldByName(QStringLiteral("SpPeriod_ID")).AsInteger();
    ASSERT_GE(period, 1);
    ASSERT_LE(period, 12) << "a month of the monthly scheme";
    EXPECT_EQ(DateOf(rows, "Dat"), QDate(year, period, 1).addMonths(1).addDays(-1)) << "the month's last day";
    EXPECT_EQ(DateOf(rows, "DatNach"), QDate(year, period, 1));

    PickInEditor(form->PeriodDBLEdit, 2);
    TypeInEditor(form->GodDBEdit, QStringLiteral("2021"));
    EXPECT_EQ(DateOf(rows, "Dat"), QDate(2021, 2, 28));
    EXPECT_EQ(DateOf(rows, "DatNach"), QDate(2021, 2, 1));
    rows->FieldByName(QStringLiteral("God")).SetAsInteger(2022);
    EXPECT_EQ(DateOf(rows, "Dat"), QDate(2021, 2, 28)) << "a value written by code runs no editor's rule";

    // the period list: the scheme's months while it is down, every period again after
    db::TDataSet& periods = client::services::Services().RefBook(QStringLiteral("SpPeriodCDS"));
    auto* periodCombo = qobject_cast<QComboBox*>(form->PeriodDBLEdit->InnerWidget());
    ASSERT_NE(periodCombo, nullptr);
    const int all = periods.RecordCount();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), periodCombo->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(periodCombo, &press);
    EXPECT_EQ(periods.RecordCount(), 12);
    periodCombo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(periods.RecordCount(), all);
    rows->Cancel();

    // the auction payment: the contract dated on a Friday (01.03.2024) pays on the fifth working day from it,
    // 08.03 a holiday
    form->UNPReestr = 202;
    ASSERT_TRUE(form->AddOperation());
    rows->FieldByName(QStringLiteral("DogDat")).SetAsDateTime(TDateTime::EncodeDate(2024, 3, 1));
    PickInEditor(form->UNPTypeDBLEdit, 11);
    EXPECT_EQ(DateOf(rows, "Dat"), QDate(2024, 3, 11));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("God")).AsInteger(), 2024) << "the period of the date";
    rows->Cancel();
    card.CancelUpdatesCDS();
}

// As the clerk works: a new operation is a row of the grid at once; the scheduled accrual picked from the
// list fills its period, year and due date with the list closed and the focus still in the editor; the saved
// card stays on "Платежи".
TEST_F(UNachPlatFormTest, ANewOperationIsShownAtOnceItsPickedTypeFillsItsDatesAndTheSavedCardStaysOnItsPage)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    card.EditBtn->click();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->EditMode, 2);
    db::TDataSet* rows = form->CDS_;
    QAbstractItemModel* grid = form->Grid->model();
    const int before = grid->rowCount();
    ASSERT_EQ(before, rows->RecordCount());

    ASSERT_TRUE(form->AddOperation());
    QApplication::processEvents();
    ASSERT_EQ(grid->rowCount(), before + 1) << "the new row is in the grid before it is saved";
    EXPECT_EQ(form->Grid->currentIndex().row(), grid->rowCount() - 1) << "and it is the current row";
    // the court-decision boxes of the new row say at their own right which is ticked, and "с даты" follows
    // the tick: a row charges penalties on the court decision from that date
    for (auto [editor, caption, on] : {std::tuple {form->UseProcentDBEdit, "% на решение суда", false},
             std::tuple {form->UsePenjaDBEdit, "ПЕ на решение суда", true}}) {
        auto* box = qobject_cast<QCheckBox*>(editor->InnerWidget());
        ASSERT_NE(box, nullptr) << caption;
        EXPECT_EQ(box->text(), QString::fromUtf8(caption));
        EXPECT_EQ(box->isChecked(), on) << caption;
        for (QLabel* l : form->findChildren<QLabel*>())
            EXPECT_FALSE(l->isVisible() && l->text() == QString::fromUtf8(caption))
                << "a caption apart from its box: " << caption;
    }
    EXPECT_FALSE(form->UsePenjaStartDatDBEdit->ReadOnly());

    auto* edit = dynamic_cast<ui::TOrmelDBLookupComboBox*>(form->UNPTypeDBLEdit);
    ASSERT_NE(edit, nullptr);
    edit->ApplyListSource();
    auto* combo = qobject_cast<QComboBox*>(edit->InnerWidget());
    ASSERT_NE(combo, nullptr);
    const int row = combo->findData(11);
    ASSERT_GE(row, 0);
    edit->setFocus();
    combo->setCurrentIndex(row);
    emit combo->activated(row);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpUNPType_ID")).AsInteger(), 11) << "the record took the pick";
    ASSERT_FALSE(rows->FieldByName(QStringLiteral("SpPeriod_ID")).IsNull()) << "the scheme's period of today";
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("God")).IsNull());
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("Dat")).IsNull());
    EXPECT_FALSE(form->PeriodDBLEdit->EditValue().IsEmptyOrNull()) << "the period editor shows it";
    // the grid's new row shows what the editors hold
    const int typeColumn = [&] {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->index(grid->rowCount() - 1, c).data().toString().isEmpty()
                && grid->index(grid->rowCount() - 1, c).data().toString() == combo->currentText())
                return c;
        return -1;
    }();
    EXPECT_GE(typeColumn, 0) << combo->currentText().toStdString();

    rows->FieldByName(QStringLiteral("Summa")).SetAsCurrency(Currency::FromDouble(13580.24));
    rows->Post();
    EXPECT_EQ(grid->rowCount(), before + 1);
    card.PageControl->setCurrentWidget(card.MainPlatTab);
    ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    QApplication::processEvents();
    EXPECT_EQ(card.PageControl->currentWidget(), card.MainPlatTab) << "the card stays on its page";
    card.CancelBtn->click();
    QApplication::processEvents();
    EXPECT_EQ(card.PageControl->currentWidget(), card.MainPlatTab) << "and in view mode too";
}

// The row's claim: chosen among the contract's claims in the claims register opened modally, its case
// number and start date coming with it; its link taken off once the user agrees. The court's boxes let
// "с даты" be given only while one of them is on.
TEST_F(UNachPlatFormTest, AClaimOfTheContractIsChosenForTheRowAndItsLinkTakenOff)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 3);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    ASSERT_FALSE(rows->IsEmpty());
    rows->First();
    ASSERT_TRUE(rows->FieldByName(QStringLiteral("Isk_ID")).IsNull());
    form->CanEdit();
    ASSERT_TRUE(form->IskBtn->isEnabled());
    EXPECT_FALSE(form->IskDelBtn->isEnabled()) << "no claim to take off";

    QStringList lists; // the claims each opened list offered
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* list = dynamic_cast<client::forms::TReestrListForm*>(modal);
        if (!list && modal)
            list = modal->findChild<client::forms::TReestrListForm*>();
        if (!list || !list->CDS || !list->CDS->Active())
            return;
        QStringList ids;
        for (list->CDS->First(); !list->CDS->Eof(); list->CDS->Next())
            ids << list->CDS->FieldByName(QStringLiteral("ID")).AsString();
        lists << ids.join(QLatin1Char(','));
        list->CDS->First();
        list->OkBtn->click();
    });
    chooser.start(20);
    form->IskBtn->click();
    chooser.stop();
    EXPECT_EQ(lists, QStringList {QStringLiteral("1")}) << "the contract's one claim";
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Isk_ID")).AsInteger(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Isk_DeloNum")).AsString(), QStringLiteral("А60-1234/2024"));
    EXPECT_EQ(DateOf(rows, "Isk_BegDat"), QDate(2024, 4, 10));
    EXPECT_TRUE(form->IskDelBtn->isEnabled());

    rows->FieldByName(QStringLiteral("UseProcent")).SetAsString(QStringLiteral("N"));
    rows->FieldByName(QStringLiteral("UsePenja")).SetAsString(QStringLiteral("N"));
    EXPECT_TRUE(form->UsePenjaStartDatDBEdit->ReadOnly()) << "both boxes off";
    rows->FieldByName(QStringLiteral("UsePenja")).SetAsString(QStringLiteral("Y"));
    EXPECT_FALSE(form->UsePenjaStartDatDBEdit->ReadOnly()) << "a box on";

    messages.Texts.clear();
    form->IskDelBtn->click(); // answered "Да"
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Удалить ссылку на иск?")});
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("Isk_ID")).IsNull());
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("Isk_DeloNum")).IsNull());
    EXPECT_FALSE(form->IskDelBtn->isEnabled());
    rows->Cancel();
    card.CancelUpdatesCDS();
}

// The row's documents chosen among the card's: the main one shown with its number and date, its link kept
// with the row, all taken off by the removal. A contract's document names no claim, even where a claim has
// the contract's number (contract 1 and claim 1 here): only documents of claims give the row their claim.
TEST_F(UNachPlatFormTest, TheRowsDocumentIsChosenAmongTheCardsAndAContractsDocumentNamesNoClaim)
{
    Sql("insert into Docs (ID, Key_ID, KeyKind, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel)"
        " values (990001, 1, 0, 'T-1', timestamp '2024-05-02', 1, 1, 1, 1, 'Акт сверки по договору', 'N'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    messages.CloseDocumentChoosers = false;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    ASSERT_FALSE(rows->IsEmpty());
    rows->First();
    ASSERT_TRUE(rows->FieldByName(QStringLiteral("Isk_ID")).IsNull());
    form->CanEdit();
    ASSERT_TRUE(form->DocBtn->isEnabled());
    StepInModal<client::details::T_DocFrm>([](client::details::T_DocFrm& d) {
        ASSERT_TRUE(d.CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("T-1"))));
        d.ChooseBtn->click();
    });
    form->DocBtn->click();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 990001)
        << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("T-1"));
    EXPECT_EQ(DateOf(rows, "DDoc"), QDate(2024, 5, 2));
    ASSERT_NE(form->DocsLinkCDS, nullptr);
    EXPECT_EQ(form->DocsLinkCDS->RecordCount(), 1);
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("Isk_ID")).IsNull()) << "the contract's document is no claim's";
    EXPECT_TRUE(form->DocDelBtn->isEnabled());
    form->DocDelBtn->click();
    EXPECT_EQ(form->DocsLinkCDS->RecordCount(), 0);
    EXPECT_FALSE(form->RasshPanel->isVisibleTo(form)) << "not an instalment register";
    // the note opens in the memo window on a double click
    bool memo = false;
    StepInModal<ui::TDBMemoFrm>([&memo](ui::TDBMemoFrm& d) {
        memo = true;
        d.reject();
    });
    QWidget* note = form->PrimDBEdit->InnerWidget();
    ASSERT_NE(note, nullptr);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), note->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(note, &twice);
    EXPECT_TRUE(memo);
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("Docs_ID")).IsNull());
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("NDoc")).IsNull());
    rows->Cancel();
    card.CancelUpdatesCDS();
}

// The runs of the menu are offered by the card's register: the rent run nowhere its registers keep
// another accrual and never in an instalment sale, the penalty run not where the registers have none.
TEST_F(UNachPlatFormTest, TheRunsOfTheMenuAreOfferedByTheCardsRegisterAndTheInstalmentMode)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->AutoNachAPN->isVisible()) << "the demo's lease card, register " << form->Reestr;
    EXPECT_TRUE(form->AutoNachPenjaN->isVisible());
    const int own = form->Reestr;
    const bool credit = form->IsCredit;
    struct TCase {
        int Reestr;
        bool Credit, Rent, Penalty;
    } cases[] = {
        {own, true, false, true}, // an instalment sale accrues by its own run
        {130, false, false, false},
        {131, false, false, true},
        {133, false, false, false},
        {134, false, true, true},
        {163, false, false, false},
        {182, false, false, true},
        {183, false, false, false},
        {184, false, false, true},
        {185, false, true, true},
        {255, false, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Reestr);
        form->Reestr = c.Reestr;
        form->IsCredit = c.Credit;
        form->CanEdit();
        EXPECT_EQ(form->AutoNachAPN->isVisible(), c.Rent);
        EXPECT_EQ(form->AutoNachPenjaN->isVisible(), c.Penalty);
    }
    form->Reestr = own;
    form->IsCredit = credit;
    card.CancelUpdatesCDS();
}

// A run reads what the server holds: with the card changed it asks to save first, and runs only once
// the card is saved; it is told the default state of its penalty rows, the rows it wrote are shown, and
// after the rent run the contract is marked "Администрирование поступлений проведено" once the user agrees.
TEST_F(UNachPlatFormTest, ARunStartsOnlyOnTheSavedCardAndTheRentRunOffersTheAdministrationMark)
{
    using client::services::TRunDialogRequest;
    using client::services::TRunDialogResult;
    // the contract's register keeps the receipts' administration; the registered contract has its
    // registration, so saving it asks nothing more
    Sql("update Arenda set UstRegNum = '61:44/2022-118', UstRegDat = '2022-03-15' where ID = 1; select 1");
    Sql("insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) select 14290, 'SpCheckName', 1, SpArDogType_ID "
        "from Arenda where ID = 1; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    auto& windows = client::services::MoneyWindows();
    const auto was = windows.RunDialog;
    std::unique_ptr<const void, std::function<void(const void*)>> back(this, [&](const void*) { windows.RunDialog = was; });
    struct TRun {
        QString Form;
        int State = 0;
        bool Contract = false;
        std::string NachBegDat; // as the server holds it while the run starts
    };
    std::vector<TRun> runs;
    windows.RunDialog = [&](const TRunDialogRequest& R) {
        runs.push_back({R.FormName, R.State, R.Flag,
            Sql("select coalesce(to_char(NachBegDat, 'DD.MM.YYYY'), '-') from Arenda where ID = 1")});
        // the accrual the run writes on the server
        Sql("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, SpPeriod_ID, God, "
            "Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, UseProcent, UsePenja) values ("
            + std::to_string(14290 + runs.size())
            + ", 200, 1, 300, 2, 11, '2024-04-30', 4, 2024, 13580.24, 1, 'N', 1, now(), 'N', 'Y'); select 1");
        TRunDialogResult r;
        r.Ok = r.StartFlag = true;
        return r;
    };
    const QString penaltyText = QStringLiteral(
        "Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции.\r\nДля корректного расчета "
        "\r\nрекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?");
    const QString rentText = QStringLiteral(
        "Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции. Для корректного расчета "
        "рекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?");
    const QString markText = QStringLiteral("Установить признак \"Администрирование поступлений проведено\"?");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->DoneUnachPlatCB->isVisibleTo(form));
        EXPECT_FALSE(form->DoneUnachPlatCB->isChecked());
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("NachBegDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 2, 1)));

        // "Отмена": nothing runs and the change stays on the card
        Questions.clear();
        Answers = {2};
        form->AutoNachPenjaN->trigger();
        EXPECT_EQ(Questions, QStringList {penaltyText});
        EXPECT_TRUE(runs.empty());
        EXPECT_TRUE(card.IsChangeCard());

        // "Да": the card is saved, the run reads the new date, the list shows the row the run wrote
        Questions.clear();
        Answers = {1};
        form->AutoNachPenjaN->trigger();
        EXPECT_EQ(Questions, QStringList {penaltyText});
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Form, QStringLiteral("TUAutoNachPenjaFrm"));
        EXPECT_EQ(runs[0].State, 2) << "the list holds rows in state 2";
        EXPECT_TRUE(runs[0].Contract);
        EXPECT_EQ(runs[0].NachBegDat, "01.02.2024");
        EXPECT_FALSE(card.IsChangeCard());
        EXPECT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(14291))));

        // the rent run of the saved card asks only about the mark: "Нет" leaves it unset
        Questions.clear();
        Answers = {2};
        form->AutoNachAPN->trigger();
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[1].Form, QStringLiteral("TUAutoNachAPFrm"));
        EXPECT_EQ(Questions, QStringList {markText});
        EXPECT_FALSE(form->DoneUnachPlatCB->isChecked());
        // "Да" sets it on the card
        Questions.clear();
        Answers = {1};
        form->AutoNachAPN->trigger();
        EXPECT_EQ(Questions, QStringList {markText});
        EXPECT_TRUE(form->DoneUnachPlatCB->isChecked());
        // the next run saves the mark with the card first and asks no more about it
        Questions.clear();
        Answers = {1};
        form->AutoNachAPN->trigger();
        EXPECT_EQ(Questions, QStringList {rentText});
        ASSERT_EQ(runs.size(), 4u);

        // no row of the contract left in state 2: the penalty rows are made in state 4
        Sql("update UNachPlat set SpUNPState_ID = 1 where Arenda_ID = 1; select 1");
        form->RefreshBtn->click();
        Questions.clear();
        form->AutoNachPenjaN->trigger();
        ASSERT_EQ(runs.size(), 5u);
        EXPECT_EQ(runs[4].State, 4);
        card.CancelUpdatesCDS();
    }
    EXPECT_EQ(Sql("select count(*) from Checks c join SpCheckName n on n.ID = c.SpCheckName_ID where c.Key_ID = 1 and "
                  "upper(n.WorkName) = 'DONEUNACHPLAT'"),
        "1");
}

// The instalment run of a lease card reads the refinancing rate on the contract's publication date.
TEST_F(UNachPlatFormTest, TheInstalmentRunTakesTheContractsPublicationDate)
{
    // the contract's scheme history names the scheme too: an editing card takes the one that starts last
    Sql("insert into SpUNPThreme (ID, Name, SpPeriodType_ID, IsCredit) values (14200, 'Рассрочка выкупа', 1, 'Y'); "
        "update Arenda set SpUNPThreme_ID = 14200 where ID = 2; update UNPThreme set SpUNPThreme_ID = 14200 where Arenda_ID = 2; "
        "insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel, User_ID, "
        "ChangeDat, AddUser_ID, AddDat) values (14201, 2, '12', timestamp '2023-05-15', 20, 1, 1, 1, 'Извещение о продаже', "
        "'N', 1, now(), 1, now()); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->AutoNachCreditPlatN->isVisible());
    QString rate;
    StepInModal<client::payments::TAutoNachCreditPlatFrm>([&](client::payments::TAutoNachCreditPlatFrm& w) {
        rate = w.Params->RateLabel->text();
        w.reject();
    });
    form->AutoNachCreditPlatN->trigger();
    QApplication::processEvents();
    EXPECT_EQ(rate, QStringLiteral("Ставка рефинансирования на 15.05.2023"));
    card.CancelUpdatesCDS();
}

// A distributed payment is made actual only on the code its document had on its posting date, the code
// the row has now whether saved or not; the payments move to another register only once confirmed.
TEST_F(UNachPlatFormTest, APaymentIsNotMadeActualOnAnotherCodeAndTheRegisterChangesOnlyOnceConfirmed)
{
    Sql("update SpKBK set Code = KBK; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_UNachPlatFrm* form = Accruals(card);
    ASSERT_NE(form, nullptr);
    // row 7 is the distribution of journal document 1, of the rent code (1)
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7))));
    struct TCase {
        int KBK;
        int State;
        bool Allowed;
        const char* Error;
    } cases[] = {
        {1, 2, true, ""}, {2, 2, false, "Нельзя актуализировать распределение с другого КБК!"},
        {2, 1, true, ""}, // only the actual state is checked
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.KBK * 10 + c.State);
        form->CDS_->Edit();
        form->CDS_->FieldByName(QStringLiteral("SpKBK_ID")).SetAsInteger(c.KBK);
        form->CDS_->Post();
        QString error;
        EXPECT_EQ(form->ValidateChangeState(c.State, error), c.Allowed);
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }

    // the register: the same one, or one the book does not hold, asks nothing
    const std::string rows = "select string_agg(distinct SpUNPReestr_ID::text, ',') from UNachPlat where Arenda_ID = 1";
    form->CDS_->Edit();
    form->CDS_->FieldByName(QStringLiteral("SpKBK_ID")).SetAsInteger(1);
    form->CDS_->Post();
    Questions.clear();
    form->ChangeReestr(200, true);
    form->ChangeReestr(999, true);
    EXPECT_TRUE(Questions.isEmpty());
    // "Нет" leaves every row where it was; "Да" moves them all, on the row it stood
    Answers = {2};
    form->ChangeReestr(210, true);
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Вы действительно хотите сменить реестр финансового блока?")});
    EXPECT_EQ(form->UNPReestr, 200);
    Answers = {1};
    form->ChangeReestr(210, true);
    EXPECT_EQ(form->UNPReestr, 210);
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("ID")).AsInteger(), 7);
    for (form->CDS_->First(); !form->CDS_->Eof(); form->CDS_->Next())
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("SpUNPReestr_ID")).AsInteger(), 210);
    ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql(rows), "210");
}

// "..." beside the row's subject offers the contract's main subject and previous tenant in the subjects'
// list, and moves the row once the user confirms; the card's save writes it. Declined, nothing moves; a
// card opened to view shows the list without a choice.
TEST_F(UNachPlatFormTest, ARowMovesToThePreviousTenantChosenInTheContractsSubjects)
{
    Sql("with x as (insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, SpUNPType_ID, "
        "Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, UseProcent, UsePenja) values "
        "(8721, 200, 6, 305, 1, 1, 11, '2024-05-31', 5, 2024, 100, 1, 'Y', 1, 'N', 'N') returning 1) select count(*) from x");
    const QString previous = QString::fromStdString(Sql("select FullName from UrFiz where ID = 304"));
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 6);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    const QString question = QStringLiteral("Вы действительно хотите переместить запись на другого субъекта?");
    struct TSeen {
        QString Title, IDs;
        bool Choose = false;
    };
    std::vector<TSeen> seen;
    int pick = 304; // the subject the list's user stands on and takes (0: closes the list)
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* list = dynamic_cast<client::forms::TReestrListForm*>(QApplication::activeModalWidget());
        if (!list || !list->CDS || !list->CDS->Active())
            return;
        QStringList ids;
        for (list->CDS->First(); !list->CDS->Eof(); list->CDS->Next())
            ids << list->CDS->FieldByName(QStringLiteral("ID")).AsString();
        ids.sort();
        seen.push_back({list->windowTitle(), ids.join(QLatin1Char(',')), list->OkBtn->isVisible()});
        if (pick != 0 && list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(pick))) && list->OkBtn->isVisible())
            list->OkBtn->click();
        else
            list->reject();
    });
    chooser.start(20);
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr);
        db::TDataSet* rows = form->CDS_;
        ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(8721))));
        form->CanEdit();
        ASSERT_TRUE(form->SubjBtn->isVisible());
        ASSERT_TRUE(form->SubjBtn->isEnabled());

        // declined: the row keeps its subject
        messages.Button = [&](const QString& AText) { return AText == question ? 1 : 0; };
        form->SubjBtn->click();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].Title, QStringLiteral("Основной субъект или предыдущий арендатор договора"));
        EXPECT_EQ(seen[0].IDs, QStringLiteral("304,305")) << "the contract's main subject and previous tenant only";
        EXPECT_TRUE(seen[0].Choose);
        EXPECT_EQ(messages.Texts, QStringList {question});
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 305);

        // the row's own subject taken again: nothing asked
        messages.Texts.clear();
        pick = 305;
        form->SubjBtn->click();
        EXPECT_TRUE(messages.Texts.isEmpty());

        // confirmed: the row is the previous tenant's, and the save writes it
        messages.Button = nullptr;
        pick = 304;
        const int shown = form->ShowSubjID;
        form->SubjBtn->click();
        EXPECT_EQ(messages.Texts, QStringList {question});
        if (shown == 305) {
            EXPECT_FALSE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(8721)))) << "the row leaves the main subject's view";
        }
        form->SetShowSubjID(0);
        ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(8721))));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 304);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("FullName")).AsString(), previous);
        messages.Texts.clear();
        ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select Subj_ID from UNachPlat where ID = 8721"), "304");

    // a card to view: the list opens without a choice and nothing moves
    seen.clear();
    messages.Texts.clear();
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        T_UNachPlatFrm* form = Accruals(card);
        ASSERT_NE(form, nullptr);
        form->SetShowSubjID(0);
        ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(8721))));
        form->CanEdit();
        pick = 305;
        form->SubjBtn->click();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FALSE(seen[0].Choose);
        EXPECT_TRUE(messages.Texts.isEmpty());
        form->SetShowSubjID(0);
        ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(8721))));
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 304);
    }
    chooser.stop();
}
