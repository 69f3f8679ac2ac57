// The accrual run dialogs over a real ormhost on the demo database: the rent dialog opened from the
// operations menu of a lease card's payments page takes the card's contract and its scheme, checks its
// values in order and records its run; the penalty, planned-sum and balance dialogs check theirs.
#include "client/payments/AccrualRunForms.h"
#include "LeaseCardFixture.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArSpisForm.h"
#include "client/payments/BuhFutureSumForm.h"
#include "client/payments/UNachPlatForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::leases::TArCardFrm;
using client::payments::T_UNachPlatFrm;
using client::payments::TUAutoCalcAPFrm;
using client::payments::TUAutoNachAPFrm;
using client::payments::TUAutoNachPenjaFrm;
using client::payments::TUAutoNachSaldoFrm;

namespace {

// Runs the accrual dialogs against the demo database and checks both what they refuse and what a
// run leaves behind. A test that starts a run puts the dialog's PlatOper_ID into FOpers, and
// TearDown deletes those operations with their protocol rows. The contract chosen through
// SprChoice is shared by the whole program, so it is reset there too. Modal windows block the call
// that opens them; the tests therefore arrange a timer or StepInModal before the click that opens
// the window.
class AccrualRunFormsTest : public LeaseCardTest {
protected:
    void TearDown() override
    {
        // the runs' operations and protocols go; their accrual rows were kept as they were
        if (!FOpers.empty()) {
            // Joins the ids for the SQL list, so 7 and 9 give "7,9". The check above keeps an
            // empty list out, as "in ()" is a syntax error in PostgreSQL.
            std::string list;
            for (int id : FOpers)
                list += (list.empty() ? "" : ",") + std::to_string(id);
            // Protocol rows name their operation by UPlatOper_ID, so they go first. Wrapping the
            // delete in a with-clause makes the statement a query that returns one row, the number
            // deleted.
            Sql("with d as (delete from UArProtocol where UPlatOper_ID in (" + list + ") returning 1) select count(*) from d");
            Sql("with d as (delete from UPlatOper where ID in (" + list + ") returning 1) select count(*) from d");
        }
        // Otherwise the contract a test has chosen would still be the current choice in the next
        // test.
        client::services::SprChoice() = client::services::tSprCommonRecord();
        LeaseCardTest::TearDown();
    }
    // Ids of the operations the test's runs created. An id should be added as soon as it is known,
    // before a later ASSERT can end the test without it.
    std::vector<int> FOpers;
};

} // namespace

TEST_F(AccrualRunFormsTest, TheRentDialogFromTheLeaseCardTakesItsContractChecksItsValuesAndRecordsTheRun)
{
    TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2)); // the runs are offered to a card being edited
    card.show();
    card.ShowPage(QStringLiteral("MainPlatTab"));
    auto* form = dynamic_cast<T_UNachPlatFrm*>(card.SubForm(QStringLiteral("UNachPlat")));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->AutoNachAPN->isVisible());
    ASSERT_TRUE(form->AutoNachAPN->isEnabled());

    // the operations menu opens the dialog on the card's contract, whose monthly scheme gives the periods
    QString found;
    TUAutoNachAPFrm* seen = nullptr;
    // The timer is started before the menu item is triggered, because the trigger does not return
    // while the dialog is open. It fires inside the dialog's own event loop, notes the values and
    // closes it.
    QTimer::singleShot(200, [&] {
        seen = dynamic_cast<TUAutoNachAPFrm*>(QApplication::activeModalWidget());
        if (!seen) {
            found = QStringLiteral("no dialog");
            return;
        }
        // Title, contract, whether the individual mode is both checked and locked, scheme, and
        // number of periods. The first entry of PeriodCB is the "not chosen" one and is not
        // counted, so the monthly scheme gives 12.
        found = QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(seen->windowTitle(), seen->ArDogIDEdit->text())
                    .arg(seen->IndividualCB->isChecked() && !seen->IndividualCB->isEnabled())
                    .arg(seen->UNPThremeEdit->currentData().toInt())
                    .arg(seen->PeriodCB->count() - 1);
        // Cancelling ends the modal loop, which lets the emit below return without a run.
        seen->CancelBtn->click();
    });
    emit form->OperMenu->triggered(form->AutoNachAPN); // as the menu reports a click on its item
    EXPECT_EQ(found, QStringLiteral("Автоматическое начисление арендной платы, платы за ФИ|1|1|1|12"))
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();

    // the same dialog over the chosen contract, its checks in their order
    ASSERT_TRUE(client::services::FindArendaByID(1, client::services::SprChoice(), false));
    TUAutoNachAPFrm dialog;
    ASSERT_TRUE(dialog.Init(QString(), 200, 0, 0, 0, 0, 0, true, QStringLiteral("x"), QString(), QString(), nullptr));
    dialog.DatEdit->show(); // its date is checked whether the periods give it or not
    // findData gives -1 for a missing period, and index 0 is the entry that counts as no period,
    // so a usable March has to be above 0.
    const int march = dialog.PeriodCB->findData(3);
    ASSERT_GT(march, 0);
    // One step of the check sequence: Set changes the dialog, and Error is the text StartError
    // must then give, empty when the run may start.
    struct TCase {
        const char* Name;
        std::function<void()> Set;
        const char* Error;
    };
    // The cases build on each other and cannot be reordered: each one mends what the case before
    // it broke and breaks the next value. Since StartError reports one problem at a time, this
    // also proves the order of its checks. The last case leaves a valid run of contract 1 for
    // March 2024, which OkBtn starts below.
    const TCase cases[] = {
        {"no mode",
            [&] {
                // Qt does not let the checked button of an auto-exclusive group be unchecked, so
                // the exclusivity is switched off for the moment and restored afterwards.
                dialog.DoNachRB->setAutoExclusive(false), dialog.DoNachRB->setChecked(false),
                    dialog.FullNachRB->setChecked(false), dialog.DoNachRB->setAutoExclusive(true);
            },
            "Не указан режим расчета!"},
        {"no period", [&] { dialog.DoNachRB->setChecked(true), dialog.PeriodCB->setCurrentIndex(0); },
            "Не указан период расчета!"},
        {"start year", [&] { dialog.PeriodCB->setCurrentIndex(march), dialog.GodEdit->setValue(1990); },
            "Год начала периода расчета указан неверно!"},
        {"end before start", [&] { dialog.GodEdit->setValue(2024), dialog.EndGodEdit->setValue(2023); },
            "Год окончания периода расчета не может быть ранее года начала!"},
        {"end period first", [&] { dialog.EndGodEdit->setValue(2024), dialog.EndPeriodCB->setCurrentIndex(1); },
            "Конечный период должен быть позже начального!"},
        {"no contract", [&] { dialog.EndPeriodCB->setCurrentIndex(march), dialog.ArDogIDEdit->setText(QStringLiteral("0")); },
            "В режиме индивидуального расчета должен быть указан корректный идентификатиор договора для расчета."},
        {"a mass run from a card",
            [&] { dialog.ArDogIDEdit->setText(QStringLiteral("1")), dialog.IndividualCB->setChecked(false); },
            "Запуск операции в массовом режиме (по базе целиком) может быть проведен только из основного окна системы!"},
        {"the contract's run", [&] { dialog.IndividualCB->setChecked(true); }, ""},
    };
    for (const TCase& c : cases) {
        c.Set();
        EXPECT_EQ(dialog.StartError(), QString::fromUtf8(c.Error)) << c.Name;
    }

    // mode 0 over March keeps the accrual the demo has: an operation of kind 100, a protocol row kind 3
    const std::string rows = Sql("select string_agg(ID || ':' || Summa, ',' order by ID) from UNachPlat where Arenda_ID = 1");
    messages.Texts.clear();
    // The click returns when the run is over, so its results can be read right after it.
    dialog.OkBtn->click();
    ASSERT_TRUE(dialog.StartFlag) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    ASSERT_NE(dialog.PlatOper_ID, 0);
    FOpers.push_back(dialog.PlatOper_ID);
    const std::string oper = std::to_string(dialog.PlatOper_ID);
    // concat_ws skips nulls, so an unfilled column would shorten the string and fail the
    // comparison. The values are the operation type, register, contract, period and year.
    EXPECT_EQ(
        Sql("select concat_ws('|', SpPlatOperType_ID, SpUNPReestr_ID, Arenda_ID, SpPeriod_ID, God) from UPlatOper where ID = "
            + oper),
        "100|200|1|3|2024");
    EXPECT_EQ(
        Sql("select concat_ws('|', Arenda_ID, SpArProtocol_ID, SpOperStatus_ID, Prim) from UArProtocol where UPlatOper_ID = "
            + oper),
        "1|3|0|Оставлено старое значение 13580.24 руб., которое совпадает с рассчитанным");
    EXPECT_EQ(Sql("select string_agg(ID || ':' || Summa, ',' order by ID) from UNachPlat where Arenda_ID = 1"), rows);
}

// Covers the three ways a contract gets into the dialog: an id that is refused, an id that is
// accepted, and a choice in the list window.
TEST_F(AccrualRunFormsTest, TheContractOfARunIsAMainContractTypedOrChosenInTheRegistersList)
{
    TMain main(*FDM);
    MessageLog messages;
    TUAutoNachAPFrm dialog;
    ASSERT_TRUE(dialog.Init(QString(), 200, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
    EXPECT_FALSE(dialog.ArDogBtn->isEnabled());
    dialog.IndividualCB->setChecked(true);
    EXPECT_TRUE(dialog.ArDogBtn->isEnabled());
    // 130/2022-001/1 (8) is an agreement to 130/2022-001 (1): refused, the run has no contract
    EXPECT_EQ(client::services::GetDogParentID(8, false), 1);
    EXPECT_EQ(client::services::GetDogParentID(1, false), 0);
    EXPECT_EQ(client::services::GetDogParentID(700000005, true), 0);
    EXPECT_FALSE(dialog.SetArDogID(8));
    // The reason comes first and the general refusal second. No contract was set before, so the
    // field stays empty and ArDogID is 0.
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_EQ(messages.Texts[0],
        QStringLiteral("Договор с кодом 8 является дополнительным соглашением к договору с кодом 1!\r\n"
                       "Дополнительное соглашение не может быть объектом начисления."));
    EXPECT_EQ(messages.Texts[1], QStringLiteral("Некорректный идентификатор договора!\r\nДля отмены нажмите ESC"));
    EXPECT_EQ(dialog.ArDogIDEdit->text(), QString());
    EXPECT_EQ(dialog.ArDogID(), 0);
    ASSERT_TRUE(dialog.SetArDogID(1));
    EXPECT_EQ(dialog.ArDogRec.ID, 1);
    EXPECT_TRUE(dialog.ArDogInfo->text().startsWith(QStringLiteral("№ 130/2022-001 от 01.03.2022")))
        << dialog.ArDogInfo->text().toStdString();
    messages.Texts.clear();
    // A refusal leaves the earlier contract in place: the field still shows 1 after the unknown
    // id.
    EXPECT_FALSE(dialog.SetArDogID(999999));
    EXPECT_EQ(messages.Texts.value(0), QStringLiteral("Договор с кодом 999999 не найден!"));
    EXPECT_EQ(dialog.ArDogIDEdit->text(), QStringLiteral("1")) << "the contract it had";

    // the list button opens the block's contract list as a chooser on the current contract
    int listedAt = 0;
    bool choosing = false;
    // Registered before the click on ArDogBtn, which does not return until the list is closed.
    // OkBtn is visible only when the list serves as a chooser, and clicking it takes the row the
    // list stands on.
    StepInModal<client::leases::TArSpisFrm>([&](client::leases::TArSpisFrm& list) {
        listedAt = list.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        choosing = !list.OkBtn->isHidden();
        list.OkBtn->click();
    });
    // Only the field is emptied; ArDogRec still holds contract 1. The list must open on that
    // contract all the same, and the choice must write the field again.
    dialog.ArDogIDEdit->clear();
    messages.Texts.clear();
    dialog.ArDogBtn->click();
    EXPECT_EQ(listedAt, 1) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(choosing);
    EXPECT_EQ(dialog.ArDogIDEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.ArDogRec.ID, 1);
    EXPECT_EQ(dialog.UNPThremeEdit->currentData().toInt(), 1) << "the contract's scheme";
}

// Makes the run block on a lock, presses cancel while the server is waiting, and compares a
// snapshot of the tables taken before with one taken after.
TEST_F(AccrualRunFormsTest, ACancelledRentRunStopsOnTheServerAndLeavesTheDatabaseAsItWas)
{
    MessageLog messages;
    // One string with both table sizes and each accrual's id, sum and state. A leftover operation,
    // a leftover protocol row or a rewritten accrual would each change it.
    const char* state = "select (select count(*) from UPlatOper) || '|' || (select count(*) from UArProtocol) || '|' || "
                        "(select string_agg(ID || ':' || Summa || ':' || SpUNPState_ID, ',' order by ID) from UNachPlat "
                        "where Arenda_ID = 1)";
    const std::string before = Sql(state);
    ASSERT_TRUE(client::services::FindArendaByID(1, client::services::SprChoice(), false));
    TUAutoNachAPFrm dialog;
    ASSERT_TRUE(dialog.Init(QString(), 200, 0, 0, 0, 0, 0, true, QStringLiteral("x"), QString(), QString(), nullptr));
    dialog.FullNachRB->setChecked(true); // the run deletes and writes again
    dialog.PeriodCB->setCurrentIndex(dialog.PeriodCB->findData(3));
    dialog.GodEdit->setValue(2024);
    dialog.EndGodEdit->setValue(2024);
    dialog.EndPeriodCB->setCurrentIndex(dialog.PeriodCB->findData(3));
    dialog.DatEdit->setDate(QDate(2024, 3, 31));
    // With nothing wrong in the values, the cancel is the only thing expected to stop the run.
    ASSERT_EQ(dialog.StartError(), QString());

    // another connection holds the protocol, so the run waits at its first protocol row
    PgConn holder = Db();
    PgExec(holder.get(), "begin");
    // Exclusive mode conflicts with the lock that inserts take but still lets plain selects
    // through. The lock lives as long as the transaction opened above, so the rollback is what
    // releases it.
    PgExec(holder.get(), "lock table UArProtocol in exclusive mode");
    // A separate connection does the polling, so the holder's open transaction carries nothing but
    // the lock.
    PgConn watcher = Db();
    bool progressShown = false, cancelled = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    // Runs every 50 ms while the click on OkBtn is still in progress, as the progress window keeps
    // events flowing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* progress = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("RunProgressDialog") && w->isVisible())
                progress = qobject_cast<QProgressDialog*>(w);
        // Sticky: the window is gone again by the time the result is checked.
        progressShown = progressShown || progress;
        // Counts the sessions of this database that wait for a lock. Cancelling only when there is
        // one makes sure the run has already reached the server and is stopped in the middle, not
        // before it began.
        PgResult waiting = PgExec(watcher.get(),
            "select count(*) from pg_stat_activity where datname = current_database() and wait_event_type = 'Lock'");
        if (progress && !cancelled && QByteArray(PQgetvalue(waiting.get(), 0, 0)) != "0") {
            cancelled = true;
            progress->cancel(); // the user's "Прервать"
        }
        // Releasing the lock after a minute lets the run finish, and the expectations below then
        // fail instead of the test waiting forever. A second rollback outside a transaction is
        // only a warning in PostgreSQL.
        if (waited.elapsed() > 60000) // never hang the suite: let the run through
            PgExec(holder.get(), "rollback");
    });
    poll.start(50);
    dialog.OkBtn->click();
    poll.stop();
    // Needed before TearDown, whose delete from UArProtocol would otherwise wait for this same
    // lock.
    PgExec(holder.get(), "rollback");
    // Normally there is nothing to add, but if the run went through, its operation still has to be
    // removed. This comes before the ASSERT that could end the test.
    if (dialog.PlatOper_ID != 0)
        FOpers.push_back(dialog.PlatOper_ID);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(dialog.StartFlag);
    ASSERT_EQ(Errors.size(), 1) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Ошибка выполнения операции!")));
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("Операция прервана пользователем. Ничего не изменено.")))
        << Errors[0].toStdString();
    // no operation, no protocol row, the contract's accruals as they were
    EXPECT_EQ(Sql(state), before);
}

TEST_F(AccrualRunFormsTest, AMassRunIsForOneYearAndThePenaltyPlannedSumAndBalanceDialogsCheckTheirValues)
{
    MessageLog messages;
    {
        // the register keeps no actual balances made by a run (set before its book is read)
        const std::string was = Sql("select coalesce(CanActualSaldo, '') from SpUNPReestr where ID = 200");
        Sql("update SpUNPReestr set CanActualSaldo = 'N' where ID = 200 returning ID");
        // Restores the setting in its destructor, so it comes back even when a failed ASSERT
        // returns early. It is declared before the dialog and therefore destroyed after it.
        struct TBack {
            std::function<void()> Undo;
            ~TBack() { Undo(); }
        } back {[&] { Sql("update SpUNPReestr set CanActualSaldo = nullif('" + was + "', '') where ID = 200 returning ID"); }};
        TUAutoNachSaldoFrm dialog;
        ASSERT_TRUE(dialog.Init(QString(), 200, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
        // State 2 is the actual balance, which the setting forbids. With state 4 the same check
        // passes and the missing mode is reported next, so the state is checked before the mode.
        dialog.StateCB->setCurrentIndex(dialog.StateCB->findData(2));
        EXPECT_EQ(dialog.StartError(),
            QStringLiteral("Автоматическое формирование АКТУАЛЬНЫХ сальдо запрещено администратором.\r\n"
                           "Измените состояние на любое отличное от актуального и попробуйте снова."));
        dialog.StateCB->setCurrentIndex(dialog.StateCB->findData(4));
        EXPECT_EQ(dialog.StartError(), QStringLiteral("Не указан режим расчета!"));
        dialog.FullNachRB->setChecked(true);
        EXPECT_EQ(dialog.StartError(), QString());
        // nothing was run: closing leaves no operation
        EXPECT_FALSE(dialog.StartFlag);
    }
    // opened from the main window: the whole register, one year at a time
    {
        TUAutoNachAPFrm dialog;
        ASSERT_TRUE(dialog.Init(QString(), 200, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
        EXPECT_FALSE(dialog.IndividualCB->isChecked());
        EXPECT_TRUE(dialog.IndividualCB->isEnabled());
        // The scheme is chosen before the periods because the period lists are filled from it.
        dialog.UNPThremeEdit->setCurrentIndex(dialog.UNPThremeEdit->findData(1));
        dialog.PeriodCB->setCurrentIndex(dialog.PeriodCB->findData(3));
        dialog.EndPeriodCB->setCurrentIndex(dialog.EndPeriodCB->findData(3)); // the end period starts as this month
        dialog.GodEdit->setValue(2024);
        // The range 2024 to 2025 is refused only because the run is a mass one; bringing the end
        // year back to 2024 removes the error.
        dialog.EndGodEdit->setValue(2025);
        EXPECT_EQ(dialog.StartError(),
            QStringLiteral("Запуск массовой операции по диапазону лет запрещен администратором!\r\n"
                           "Запускайте операцию индивидуально для каждого года!"));
        dialog.EndGodEdit->setValue(2024);
        // 1 January 1900 is how the date field expresses "no date", and StartError treats it as
        // missing.
        dialog.DatEdit->setDate(QDate(1900, 1, 1));
        EXPECT_EQ(dialog.StartError(), QStringLiteral("Дата начисления обязательно должна быть указана!"));
        dialog.DatEdit->setDate(QDate(2024, 3, 31));
        // No mode was chosen here, so unlike the balance dialog the rent dialog starts with one
        // already set.
        EXPECT_EQ(dialog.StartError(), QString());
        dialog.UNPThremeEdit->setCurrentIndex(0);
        EXPECT_EQ(dialog.StartError(), QStringLiteral("Не указана схема начисления!"));
    }
    {
        TUAutoNachPenjaFrm dialog;
        // Opened for subject 300 with the state 14 and no contract.
        ASSERT_TRUE(dialog.Init(QString(), 200, 300, 0, 0, 14, 0, false, QStringLiteral("ООО"), QString(), QString(), nullptr));
        EXPECT_EQ(dialog.StateCB->currentData().toInt(), 14) << "the default state the opener passes";
        EXPECT_TRUE(dialog.SubjCB->isChecked()) << "a tenant without a contract";
        EXPECT_FALSE(dialog.SubjCB->isEnabled());
        EXPECT_TRUE(dialog.MesCB->isHidden());
        EXPECT_FALSE(dialog.ArDogTypeEdit->isEnabled());
        // The mode number follows DelCB: 0 when it is clear, 1 when it is checked.
        EXPECT_EQ(dialog.Regim(), 0);
        dialog.DelCB->setChecked(true);
        EXPECT_EQ(dialog.Regim(), 1);
        // Ticking the box enables the type list but chooses nothing in it, so the missing type is
        // the error. It is cleared again below to let the subject check be reached.
        dialog.SpArDogTypeCB->setChecked(true);
        EXPECT_TRUE(dialog.ArDogTypeEdit->isEnabled());
        EXPECT_EQ(dialog.StartError(), QStringLiteral("В режиме расчета по виду договора необходимо указать вид договора!"));
        dialog.SpArDogTypeCB->setChecked(false);
        dialog.SubjIDEdit->setText(QStringLiteral("abc"));
        EXPECT_EQ(dialog.StartError(),
            QStringLiteral("В режиме индивидуального расчета по субъекту должен быть указан корректный идентификатор субъекта."));
        // A valid id again, so the check that follows the subject's, the one for the date, can
        // show its error.
        dialog.SubjIDEdit->setText(QStringLiteral("300"));
        dialog.DatEdit->setDate(QDate(1900, 1, 1));
        EXPECT_EQ(dialog.StartError(), QStringLiteral("Не указана дата расчета!"));
    }
    {
        TUAutoCalcAPFrm dialog;
        ASSERT_TRUE(dialog.Init(QString(), 200, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
        const QDate today = QDate::currentDate();
        // The default span is the whole current year, so the expected dates are computed from
        // today and not fixed.
        EXPECT_EQ(dialog.BegDatEdit->date(), QDate(today.year(), 1, 1));
        EXPECT_EQ(dialog.EndDatEdit->date(), QDate(today.year(), 12, 31));
        EXPECT_GT(dialog.FormulaEdit->count(), 1) << "the demo's rent formulas";
        dialog.BegDatEdit->setDate(QDate(1900, 1, 1));
        EXPECT_EQ(dialog.StartError(), QStringLiteral("Не указана дата начала действия суммы!"));
    }
}

// The future-period run from the main menu: no date, no run; a date of a closed period is refused by
// the server with its text; an open one books the entries the journal then shows.
TEST_F(AccrualRunFormsTest, TheFuturePeriodRunBooksOnlyOutsideClosedPeriodsAndItsJournalShowsTheEntries)
{
    TMain main(*FDM);
    QAction* item = main.findChild<QAction*>(QStringLiteral("NBuhFutureSum"));
    ASSERT_NE(item, nullptr);
    bool seen = false;
    QString closedText;
    // No row count can be -1, so the comparison below fails if the window was never read.
    int journalRows = -1;
    // Set up before the menu item is triggered, since the trigger returns only after reject closes
    // the window.
    StepInModal<client::payments::TBuhFutureSumFrm>([&](client::payments::TBuhFutureSumFrm& w) {
        seen = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Создание проводок будущих периодов (счет 401.40)"));
        EXPECT_TRUE(w.BPCheckBox->isChecked());
        EXPECT_FALSE(w.SocNaimCheckBox->isChecked());
        EXPECT_TRUE(w.DelBuhOpenCheckBox->isChecked());
        EXPECT_FALSE(w.StartBtnClick());
        EXPECT_TRUE(Errors.contains(QStringLiteral("Необходимо указать дату проводок!")));
        w.DatEdit->setText(QStringLiteral("30.06.2023")); // rent's code is closed to the end of 2023
        // True although nothing is booked: the server's refusal comes as an information message,
        // while a false result, as above, means the run was not sent.
        EXPECT_TRUE(w.StartBtnClick());
        closedText = Infos.value(0);
        // Removes the refusal, so the messages of the second run start from an empty list.
        Infos.clear();
        w.DatEdit->setText(QStringLiteral("31.12.2026"));
        EXPECT_TRUE(w.StartBtnClick());
        journalRows = w.JournalCDS->RecordCount();
        w.reject();
    });
    item->trigger();
    ASSERT_TRUE(seen) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(closedText.startsWith(QStringLiteral("Проводки не удалось сформировать"))) << closedText.toStdString();
    EXPECT_EQ(Sql("select count(*) from buhTrans where Dat = '2023-06-30'"), "0");
    // The journal shows one row per date, budget code and main entry kind, however many
    // transactions share them, so the query groups the same way. The coalesce keeps transactions
    // without a budget code, because null not in (-1, 100) is null and would drop them.
    EXPECT_EQ(std::to_string(journalRows),
        Sql("select count(*) from (select t.Dat, t.SpKBK_ID, st.BuhSpMainTrans_ID from buhTrans t join buhSpTrans st on st.ID = "
            "t.BuhSpTrans_ID where t.SpUNPState_ID = 2 and st.BuhSpMainTrans_ID in (1, 2, 3) and coalesce(t.SpKBK_ID, 0) not in "
            "(-1, 100) group by 1, 2, 3) g"));
    EXPECT_NE(Sql("select count(*) from buhTrans where Dat = '2026-12-31' and SpUNPState_ID = 2"), "0")
        << "the open period's run books the contracts' future income";
}
