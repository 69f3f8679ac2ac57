// The windows of the exchange with the state payment system over a real ormhost on the demo database:
// the settings with their activation check, the export journal from the main menu with its queue and
// colours, and the manual matching of an exported accrual with a received payment or without one.
#include "MainWindowFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/payments/UINJournalForm.h"
#include "client/payments/UINSettingsForm.h"
#include "client/payments/UINUIPForm.h"
#include "client/payments/UIPJournalForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/shell/Main.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Drives the exchange windows against a live demo database, mostly by calling the forms directly,
// then checks the outcome with plain SQL instead of trusting what the form shows. Journal tests
// take a working copy of the journal's dataset, hand it to a form's Init, position it with Locate
// or a selection, and act through buttons or methods. Where a call blocks in a modal window, a
// timer-based driver started beforehand answers from inside that window's event loop. Errors and
// Infos, inherited from the base, collect the messages the forms raise, and several tests compare
// them in full.
class GISGMPWindowsTest : public MainWindowBaseTest {
protected:
    // A working copy of the export journal's dataset, as the opener gives it.
    std::unique_ptr<TOrmelClientDataSet> Journal()
    {
        auto copy = std::make_unique<TOrmelClientDataSet>();
        // EXPECT rather than ASSERT, because the ASSERT macros can only be used in functions
        // returning void. A failed clone is reported and the copy is still returned, so the
        // caller's own checks run next.
        EXPECT_TRUE(
            services::CloneClientDataSet(0, &Svc().DataSets().ClientDataSet(QStringLiteral("UINCDS")), copy.get(), true, false));
        return copy;
    }
    // The change is posted at once, so the form's dataset is no longer in edit state when Save or
    // ActivationGaps looks at it. Passing a null Variant is how the tests empty a field.
    static void SetField(db::TDataSet* ADataSet, const char* AName, const Variant& AValue)
    {
        ADataSet->Edit();
        ADataSet->FieldByName(QString::fromLatin1(AName)).SetValue(AValue);
        ADataSet->Post();
    }
    // CanEdit is called by hand after the keys are selected, so the button states the tests read
    // next belong to this selection and not to the previous one.
    static void Select(payments::TUINJournalFrm& AFrm, std::vector<int> AIDs)
    {
        services::SelectKeys(*AFrm.View, AIDs);
        AFrm.CanEdit();
    }
};

// Runs AOn on each modal window of class T as it shows, once.
template <typename T> struct TModalDriver {
    std::function<void(T&)> On;
    // Tells the test whether the window appeared at all. If it never does, the driven call simply
    // returns and On's checks are skipped unnoticed, so Seen has to be asserted afterwards.
    bool Seen = false;
    QTimer Timer;
    explicit TModalDriver(std::function<void(T&)> AOn)
        : On(std::move(AOn))
    {
        // The timer ticks inside the nested event loop of the modal window, so the driver must
        // exist before the call that opens it. On has to close the window or lead to its closing,
        // otherwise that call never returns.
        Timer.setInterval(40);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            // The cast gives null both when no modal window is open and when it is of another
            // class, so two drivers for different classes can run side by side, each waiting for
            // its own.
            auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!w || Seen)
                return;
            // Set before On runs, so a later tick cannot start On again while the window is still
            // open or On is itself waiting.
            Seen = true;
            On(*w);
        });
        Timer.start();
    }
};

} // namespace

TEST_F(GISGMPWindowsTest, TheSettingsAreSavedAndReadBack)
{
    TMain main(*FDM);
    {
        payments::TUINSettingsFrm frm;
        ASSERT_TRUE(frm.Init());
        EXPECT_EQ(frm.SettingsCDS->FieldByName(QStringLiteral("IsActive")).AsString(), "Y");
        // the committee is the payee of the demo's budget codes, with its address and bank row
        ASSERT_EQ(frm.OrgCDS->RecordCount(), 1);
        EXPECT_EQ(frm.OrgCDS->FieldByName(QStringLiteral("ID")).AsInteger(), 301);
        EXPECT_TRUE(frm.ActivationGaps().isEmpty()) << frm.ActivationGaps().join('|').toStdString();
        // The edits are spread over three datasets, the settings, the organisation and its
        // address, and the single Save below has to write them all.
        SetField(frm.SettingsCDS, "GISGMP_FOName", Variant("Финансовое управление города"));
        SetField(frm.SettingsCDS, "GISGMP_Version_Dialog", Variant("2"));
        SetField(frm.OrgCDS, "TelNum", Variant("+7 (863) 200-99-99"));
        SetField(frm.AdrCDS(), "Dom", Variant("15"));
        ASSERT_TRUE(frm.Save()) << Errors.join('|').toStdString();
    }
    EXPECT_EQ(Sql("select Val from Const where WorkName = 'GISGMP_FOName'"), "Финансовое управление города");
    EXPECT_EQ(Sql("select Dom from Adr where ID = 2"), "15");
    // the journal's constant fields follow the save
    EXPECT_EQ(services::SystemConsts().UINJournalConstFields.GISGMP_FOName, QStringLiteral("Финансовое управление города"));
    // A second form, created after the first is gone, shows that the values come back through Init
    // and not from the first form's memory.
    payments::TUINSettingsFrm again;
    ASSERT_TRUE(again.Init());
    EXPECT_EQ(again.SettingsCDS->FieldByName(QStringLiteral("GISGMP_FOName")).AsString(),
        QStringLiteral("Финансовое управление города"));
    EXPECT_EQ(again.SettingsCDS->FieldByName(QStringLiteral("GISGMP_Version_Dialog")).AsString(), "2");
    EXPECT_EQ(again.OrgCDS->FieldByName(QStringLiteral("TelNum")).AsString(), QStringLiteral("+7 (863) 200-99-99"));
}

TEST_F(GISGMPWindowsTest, SwitchingTheExchangeOnListsWhatIsMissingAndSavesNothing)
{
    TMain main(*FDM);
    // Taken before the refused saves and compared after them, to show that a failed activation
    // check leaves this row untouched too.
    const std::string before = Sql("select Name || '|' || Code from SpDocIst where WorkName = 'Kaznach'");
    struct TCase {
        const char* Settings; // the settings' field emptied, if any
        const char* Org; // the organisation's
        const char* Listed;
    };
    // the settings' gaps stop the check before the organisations are looked at
    const TCase cases[] = {{"KaznachName", "TelNum", "  - Краткое наименование казначейства (получателя)"},
        {nullptr, "TelNum", "  - Телефон"}, {nullptr, "INN", "  - ИНН"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Listed);
        // The list is compared as a whole below, so the previous case's message must not remain in
        // it.
        Errors.clear();
        payments::TUINSettingsFrm frm;
        ASSERT_TRUE(frm.Init());
        if (c.Settings)
            SetField(frm.SettingsCDS, c.Settings, Variant::Null());
        // In the first case both KaznachName and TelNum are empty, yet only the settings' gap is
        // expected. The second case empties TelNum alone, and then it is listed.
        SetField(frm.OrgCDS, c.Org, Variant::Null());
        EXPECT_FALSE(frm.Save());
        EXPECT_EQ(Errors,
            QStringList {QStringLiteral("Для активации подсистемы необходимо заполнить следующие поля:\r\n")
                + QString::fromUtf8(c.Listed)});
    }
    EXPECT_EQ(Sql("select Name || '|' || Code from SpDocIst where WorkName = 'Kaznach'"), before);
    EXPECT_EQ(Sql("select INN from UrFiz where ID = 301"), "6102103013");
    // an organisation without a bank row lists the bank's three values, after its own
    EXPECT_EQ(Sql("with d as (delete from Bank where Key_ID = 301 returning 1) select count(*) from d"), "1");
    payments::TUINSettingsFrm frm;
    ASSERT_TRUE(frm.Init());
    // ActivationGaps returns the bare field names in order. The heading and the dash before each
    // name, seen in the message above, are added only when Save reports them.
    EXPECT_EQ(frm.ActivationGaps(),
        (QStringList {QStringLiteral("Расчетный счет (Банковские реквизиты)"),
            QStringLiteral("Наименование банка организации (Банковские реквизиты)"),
            QStringLiteral("БИК банка организации (Банковские реквизиты)")}));
}

TEST_F(GISGMPWindowsTest, TheMainMenuOpensTheExportJournalOnTheDatabasesIdentifiers)
{
    TMain main(*FDM);
    QAction* item = main.findChild<QAction*>(QStringLiteral("NUINJournal"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()); // the demo's exchange is switched on
    // Starts at -1 so that a window that never opened cannot be mistaken for an empty journal.
    int rows = -1;
    QString title;
    TModalDriver<payments::TUINJournalFrm> driver([&](payments::TUINJournalFrm& w) {
        rows = w.CDS->RecordCount();
        title = w.windowTitle();
        w.close();
    });
    // Blocks until the driver closes the journal, so rows and title are filled in by the time it
    // returns.
    item->trigger();
    EXPECT_TRUE(driver.Seen);
    EXPECT_EQ(std::to_string(rows), Sql("select count(*) from UIN"));
    EXPECT_EQ(title, QStringLiteral("Журнал выгрузки в ГИС ГМП"));
}

TEST_F(GISGMPWindowsTest, QueuingChangesOnlyTheRowsThatMayBeQueuedAndIsSavedAtOnce)
{
    TMain main(*FDM);
    auto copy = Journal();
    // Read straight from the tables, so it shows what was saved and not what the form's copy
    // holds. The same four rows are listed each time, which also reveals a change to a row that
    // should have stayed as it was.
    const char* const states = "select string_agg(u.ID || ':' || l.UINSpState_ID || ':' || s.UINSpMainState_ID, ' ' order by "
                               "u.ID) from UIN u join UIN_log l on l.UIN_GUID = u.GUID join UINSpState s on s.ID = "
                               "l.UINSpState_ID where u.ID in (2, 3, 5, 6)";
    // identifier:state:group
    ASSERT_EQ(Sql(states), "2:7:3 3:0:0 5:2:2 6:4:4");
    {
        payments::TUINJournalFrm frm;
        ASSERT_TRUE(frm.Init(0, 0, copy.get()));
        // 3 is not queued (group 0), 2 exported (3), 6 finished (4)
        Select(frm, {2, 3, 6});
        // One suitable row is enough to enable queuing: 3 qualifies although 2 and 6 do not. None
        // of the three is queued or in exchange, so there is nothing to withdraw.
        EXPECT_TRUE(frm.StartBtn->isEnabled());
        EXPECT_FALSE(frm.StopBtn->isEnabled());
        // Only 3 moves, from 0:0 to 1:1. Rows 2 and 6 are selected as well but keep 7:3 and 4:4.
        // No Save is called before the database is read.
        frm.SetQueued(true);
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    }
    EXPECT_EQ(Sql(states), "2:7:3 3:1:1 5:2:2 6:4:4");
    // reopened: the row is queued; withdrawing takes it and the row in exchange (5) out of the queue
    payments::TUINJournalFrm frm;
    auto again = Journal();
    ASSERT_TRUE(frm.Init(0, 0, again.get()));
    ASSERT_TRUE(again->Locate(QStringLiteral("ID"), Variant(int32_t(3)), {}));
    EXPECT_EQ(again->FieldByName(QStringLiteral("UINSpMainState_ID")).AsInteger(), 1);
    Select(frm, {3, 5});
    EXPECT_TRUE(frm.StopBtn->isEnabled());
    frm.SetQueued(false);
    EXPECT_EQ(Sql(states), "2:7:3 3:0:0 5:0:0 6:4:4");
}

TEST_F(GISGMPWindowsTest, ManualMatchingIsOfferedForOneExportedRowWithASumLeft)
{
    TMain main(*FDM);
    auto copy = Journal();
    payments::TUINJournalFrm frm;
    ASSERT_TRUE(frm.Init(0, 0, copy.get()));
    struct TCase {
        std::vector<int> Rows;
        bool Enabled;
    };
    // 2 exported with its sum open, 6 matched in full, 3 not exported
    const TCase cases[] = {{{2}, true}, {{6}, false}, {{3}, false}, {{2, 3}, false}};
    for (const TCase& c : cases) {
        // Puts the row count and the first identifier into one number: {2} gives 12, {6} gives 16,
        // {2, 3} gives 22.
        SCOPED_TRACE(c.Rows.size() * 10 + c.Rows.front());
        // The current row is moved along with the selection, so a case does not depend on where
        // the previous one left the dataset.
        ASSERT_TRUE(copy->Locate(QStringLiteral("ID"), Variant(int32_t(c.Rows.front())), {}));
        Select(frm, c.Rows);
        EXPECT_EQ(frm.KvitirBtn->isEnabled(), c.Enabled);
    }
    // RowColour needs no form. The second number matters as well as the first: 2 with 106 and 2
    // with 2 give different colours, while 1 with 1 gives no colour of its own.
    EXPECT_EQ(payments::TUINJournalFrm::RowColour(0, 0), QColor(204, 204, 204));
    EXPECT_EQ(payments::TUINJournalFrm::RowColour(2, 106), QColor(255, 213, 213));
    EXPECT_EQ(payments::TUINJournalFrm::RowColour(2, 2), QColor(255, 255, 157));
    EXPECT_EQ(payments::TUINJournalFrm::RowColour(1, 1), std::nullopt);
}

TEST_F(GISGMPWindowsTest, AnAccrualIsMatchedWithTheChosenPaymentOfItsContract)
{
    TMain main(*FDM);
    auto copy = Journal();
    payments::TUINJournalFrm frm;
    ASSERT_TRUE(frm.Init(0, 0, copy.get()));
    ASSERT_TRUE(copy->Locate(QStringLiteral("ID"), Variant(int32_t(2)), {}));
    int offered = -1;
    QString sum;
    // the receipts journal offers the payments of the accrual's contract not matched in full
    TModalDriver<payments::TUIPJournalFrm> chooser([&](payments::TUIPJournalFrm& w) {
        offered = w.CDS->RecordCount();
        EXPECT_TRUE(w.ChooseBtn->isVisible());
        w.ChooseBtn->click();
    });
    TModalDriver<payments::TUINUIPFrm> dialog([&](payments::TUINUIPFrm& d) {
        // The proposed sum is read before it is overwritten with a smaller one, so the test covers
        // both the default and a partial matching.
        sum = d.SummaEdit->text();
        d.SummaEdit->setText(QStringLiteral("5000,00"));
        d.OkBtn->click();
    });
    // Runs through both windows before returning, first the choice of a payment and then the sum,
    // so both drivers have to be ticking already.
    frm.KvitirClick(true);
    EXPECT_TRUE(chooser.Seen && dialog.Seen);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(sum, QStringLiteral("13580,24")); // the smaller of the two sums left
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', UIN_ID, UIP_ID, Summa, UINSpStatus_ID, UINSpState_ID), ' ') from UIN_UIP "
                  "where UIN_ID = 2"),
        "2:2:5000.00:1:1");
    // the journal is read again after the matching
    ASSERT_TRUE(copy->Locate(QStringLiteral("ID"), Variant(int32_t(2)), {}));
    // 13580.24 was open and 5000.00 has been matched, which leaves 8580.24.
    EXPECT_EQ(services::RowMoney(copy.get(), "OSumma"), Currency::FromDouble(8580.24));
}

TEST_F(GISGMPWindowsTest, WithoutAPaymentTheWholeSumLeftIsMatchedAndTheSumIsChecked)
{
    TMain main(*FDM);
    auto copy = Journal();
    payments::TUINJournalFrm journal;
    ASSERT_TRUE(journal.Init(0, 0, copy.get()));
    // a row that is not exported does not open the dialog, silently
    ASSERT_TRUE(copy->Locate(QStringLiteral("ID"), Variant(int32_t(6)), {}));
    {
        payments::TUINUIPFrm d;
        EXPECT_FALSE(d.Init(false, copy.get()));
        EXPECT_TRUE(Infos.isEmpty());
    }
    ASSERT_TRUE(copy->Locate(QStringLiteral("ID"), Variant(int32_t(2)), {}));
    payments::TUINUIPFrm d;
    ASSERT_TRUE(d.Init(false, copy.get()));
    // With no payment to share the sum with, the whole remainder is taken: the sum cannot be typed
    // over and the payment's group is not shown.
    EXPECT_TRUE(d.SummaEdit->isReadOnly());
    EXPECT_TRUE(d.PlatGroup->isHidden());
    EXPECT_EQ(d.SummaEdit->text(), QStringLiteral("13580,24"));
    struct TCase {
        const char *Sum, *Error;
    };
    // The limit is inclusive: 13580,24 equals the sum left and passes with an empty error, while
    // one hundredth more is refused. setText works here because read-only blocks only the user's
    // typing.
    const TCase cases[] = {{"0", "Необходимо указать сумму квитирования!"},
        {"13580,25", "Сумма квитирования превышает сумму к квитированию начисления!"}, {"13580,24", ""}};
    for (const TCase& c : cases) {
        d.SummaEdit->setText(QString::fromUtf8(c.Sum));
        EXPECT_EQ(d.CheckSumma(), QString::fromUtf8(c.Error)) << c.Sum;
    }
    // The edit still holds 13580,24 from the last case, which the accrual allows, so only the
    // payment's limit of 100 can fail now.
    d.UIPOSumma = Currency::FromDouble(100);
    EXPECT_EQ(d.CheckSumma(), QStringLiteral("Сумма квитирования превышает сумму к квитированию поступления!"));
    // Raises the payment's limit to the accrual's again, so the sum passes both checks when OK is
    // clicked.
    d.UIPOSumma = d.UINOSumma;
    d.OkBtn->click();
    // The dash stands for a null UIP_ID: the matching is stored without a payment.
    EXPECT_EQ(Sql("select concat_ws(':', coalesce(UIP_ID::text, '-'), Summa) from UIN_UIP where UIN_ID = 2"), "-:13580.24");
    // matched in full: a second matching is refused with its message
    auto again = Journal();
    payments::TUINJournalFrm reread;
    ASSERT_TRUE(reread.Init(0, 0, again.get()));
    ASSERT_TRUE(again->Locate(QStringLiteral("ID"), Variant(int32_t(2)), {}));
    payments::TUINUIPFrm second;
    EXPECT_FALSE(second.Init(false, again.get()));
    // The full comparison also confirms that the earlier refusal for row 6 and the successful
    // matching added no message.
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Квитирование по данному начислению уже проведено!")});
}
