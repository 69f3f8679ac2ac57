// The income forecast over a real ormhost on the demo database: the main menu's command opens the register
// of next year, the year chooser spans the forecasts' years, the card marks typed sums as manual and saves
// them, a kind already forecast in the year is refused, a forecast without a sum is not saved, and the server's
// calculation is applied to the card.
#include "MainWindowFixture.h"
#include "client/details/costs/IncomeForecastForms.h"
#include "client/services/core/Services.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace ormel;
using namespace ormel::test;
using client::details::IncomeForecastYears;
using client::details::KoefIDList;
using client::details::TIncomeForecastingCardFrm;
using client::details::TIncomeForecastingSpisFrm;

namespace {

// Keeps the names and drops the int keys, so a whole chooser, its order included, can be compared
// with one list; the key of the first entry is checked separately.
QStringList YearNames(const std::vector<std::pair<int, QString>>& AYears)
{
    QStringList r;
    for (const auto& y : AYears)
        r << y.second;
    return r;
}

// The arguments are the first forecast year, the last one and the current year. The span runs from
// one year before the earlier of first and current to one year after the later of last and
// current: 2015, 2030, 2025 gives min(2015, 2025) - 1 = 2014 up to max(2030, 2025) + 1 = 2031.
TEST(IncomeForecastYears, TheChooserSpansTheForecastsAndTheCurrentYearWithOneYearEachSide)
{
    QStringList expected {QStringLiteral("<Все>")};
    for (int y = 2014; y <= 2031; ++y)
        expected << QString::number(y);
    EXPECT_EQ(YearNames(IncomeForecastYears(2015, 2030, 2025)), expected);
    // Zeros stand for a register without forecasts; they must not pull the span down to year 0, so
    // only the current year and its neighbours remain.
    EXPECT_EQ(YearNames(IncomeForecastYears(0, 0, 2025)),
        (QStringList {QStringLiteral("<Все>"), QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("2026")}));
    // forecasts only of later years still begin the year before the current one
    EXPECT_EQ(YearNames(IncomeForecastYears(2028, 2028, 2025)).mid(1, 1), QStringList {QStringLiteral("2024")});
    // Key 0 belongs to the entry for all years, the same value YearChosen takes to show every
    // forecast.
    EXPECT_EQ(IncomeForecastYears(2015, 2030, 2025).front().first, 0);
}

TEST(IncomeForecastYears, AKindsCoefficientListKeepsOnlyWholeNumbers)
{
    EXPECT_EQ(KoefIDList(QStringLiteral("3, 7,12")), (std::vector<int> {3, 7, 12}));
    EXPECT_EQ(KoefIDList(QStringLiteral("  ")), std::vector<int> {});
    // A piece between commas is kept or dropped whole: the first one starts with 6 but is not a
    // number, so no 6 comes out of it and only 40 is left.
    EXPECT_EQ(KoefIDList(QStringLiteral("6) or 1=1 --, 40")), std::vector<int> {40});
}

class IncomeForecastTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the main window would still be built from *FDM after a failed start.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main window was built over *FDM, so it is destroyed before the base class takes its
        // own state down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Gathers the fixture's message lists for failure texts; an empty result means that nothing
    // was reported. The order is by list, not by time.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos + TitledBoxes; }
    // Enters text through the inner line edit, as a user would, so that the form's reactions to
    // typing run as well. Inserting over the full selection replaces the old value, and
    // FinishEditing completes the entry. A failed assertion here leaves only this helper, and the
    // calling test goes on.
    static void Type(ui::TOrmelDataEditor* AEditor, const QString& AText)
    {
        auto* line = qobject_cast<QLineEdit*>(AEditor->InnerWidget());
        ASSERT_NE(line, nullptr);
        line->selectAll();
        line->insert(AText);
        AEditor->FinishEditing();
    }
    // a statement that changes rows, the count it changed
    std::string Exec(const std::string& AText) { return Sql("with x as (" + AText + " returning 1) select count(*) from x"); }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(IncomeForecastTest, TheMenuOpensNextYearsRegisterAndTheChooserSpansTheForecastYears)
{
    // The years 2015 and 2030 set the ends of the chooser checked below, and the two rows of 2030
    // give the year filter a count of its own.
    Exec("insert into IncomeForecast (ID, Year, SpIncomeForecast_ID, Summa) values (901, 2015, 1, 10), (902, 2030, 2, 20), "
         "(903, 2030, 1, 30)");
    const int next = QDate::currentDate().year() + 1;
    // Proves that the queued checks ran: if no visible register were found, none of the
    // expectations inside would execute and the test would otherwise pass.
    bool shown = false;
    // Queued before the register is opened, because the checks have to run from the event loop
    // while the opening call is still in progress; the flag is tested as soon as that call
    // returns.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<TIncomeForecastingSpisFrm*>(w); l && l->isVisible()) {
                shown = true;
                EXPECT_EQ(l->SelectedYear, next);
                EXPECT_EQ(l->YearCombo->currentText(), QString::number(next));
                EXPECT_EQ(l->YearCombo->itemText(0), QStringLiteral("<Все>"));
                EXPECT_EQ(l->YearCombo->itemText(1), QStringLiteral("2014"));
                // The last forecast gives 2030 + 1 = 2031, and the current year gives next. The
                // larger one ends the list, so the expectation still holds when the current year
                // passes 2030.
                EXPECT_EQ(l->YearCombo->itemText(l->YearCombo->count() - 1), QString::number(std::max(2031, next)));
                EXPECT_EQ(l->CDS->FieldByName(QStringLiteral("Summa")).DisplayLabel(), QStringLiteral("Сумма за %1г.").arg(next));
                // the year of two forecasts, then every year
                l->YearChosen(2030);
                EXPECT_EQ(l->CDS->RecordCount(), 2);
                l->YearChosen(0);
                // The demo database has forecasts of its own, so the unfiltered list is compared
                // with the table's count and not with the three rows added here.
                EXPECT_EQ(std::to_string(l->CDS->RecordCount()), Sql("select count(*) from IncomeForecast"));
                EXPECT_EQ(l->CDS->FieldByName(QStringLiteral("Summa")).DisplayLabel(), QStringLiteral("Сумма за год"));
                l->grab().save(QStringLiteral("/tmp/det52b/income-forecast-list.png"));
                l->close();
            }
    });
    client::services::ShowIncomeForecastingSpis(-1);
    EXPECT_TRUE(shown) << Said().join(QStringLiteral("\n")).toStdString();
}

TEST_F(IncomeForecastTest, ATypedSumIsManualAndSavedAndAKindForecastInTheYearIsRefused)
{
    TIncomeForecastingSpisFrm list;
    ASSERT_TRUE(list.Init(0)) << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    {
        TIncomeForecastingCardFrm card(&list);
        // The first argument is the mode: 1 views an existing record, 0 starts a new one. The year
        // passed is 0 here, and the captions take 2024 from the record itself.
        ASSERT_TRUE(card.Init(1, 0, 1, list.CDS)) << Said().join(QStringLiteral("\n")).toStdString();
        card.show();
        EXPECT_EQ(card.SummaLbl->text(), QStringLiteral("Сумма за 2024г."));
        EXPECT_EQ(card.SummaNextNextLbl->text(), QStringLiteral("Сумма за 2026г."));
        EXPECT_FALSE(card.CalcBtn->isEnabled()) << "viewing";
        card.Press(card.EditBtn);
        ASSERT_EQ(card.Mode(), 2);
        EXPECT_TRUE(card.TextSumEdit->ReadOnly()) << "a calculated record's text is the calculation's";
        card.CDS->Edit();
        // Typing the sum is what turns the record manual; the test never sets IsManual itself, and
        // the text editor becomes writable as a result.
        Type(card.SummaEdit, QStringLiteral("2000000"));
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("IsManual")).AsBoolean());
        EXPECT_FALSE(card.TextSumEdit->ReadOnly()) << "a manual record's text may be typed";
        card.grab().save(QStringLiteral("/tmp/det52b/income-forecast-card.png"));
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1);
    }
    // Read from the table, not from the card, to show that the sum, the manual flag and the
    // changing user were really stored.
    EXPECT_EQ(Sql("select Summa::text || '|' || IsManual::text || '|' || ChangeUser_ID from IncomeForecast where ID = 1"),
        "2000000.00|true|1");
    ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    EXPECT_DOUBLE_EQ(list.CDS->FieldByName(QStringLiteral("Summa")).AsFloat(), 2000000.0) << "the list's row follows";

    // a new forecast of 2024: kind 1 is forecast already, kind 2 is free; without a sum nothing is saved
    const std::string before = Sql("select count(*) from IncomeForecast");
    TIncomeForecastingCardFrm card(&list);
    ASSERT_TRUE(card.Init(0, 2024, 3, list.CDS));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Year")).AsInteger(), 2024);
    // The record edited above already holds kind 1 in 2024. The refusal arrives as an information
    // message, so it is looked for in Infos and not in Errors.
    EXPECT_FALSE(card.CanChangeKind(1));
    EXPECT_TRUE(Infos.join(QStringLiteral("\n"))
                    .contains(QStringLiteral("Прогнозирование по указанному КБК (виду дохода) за 2024 год уже проведено!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(card.CanChangeKind(2));
    // With a free kind set, the missing sum is left as the reason for Save to refuse; Errors is
    // cleared first so that the message found comes from this call.
    card.CDS->FieldByName(QStringLiteral("SpIncomeForecast_ID")).SetAsInteger(2);
    Errors.clear();
    EXPECT_FALSE(card.Save());
    EXPECT_TRUE(Errors.join(QStringLiteral("\n")).contains(QStringLiteral("Сумма обязательно должна быть указана!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select count(*) from IncomeForecast"), before);
    // kind 2 is free in 2024; kind 1 is refused there and accepted in a year of its own
    EXPECT_TRUE(card.YearAccepted(2024));
    card.CDS->Edit();
    // Writes the field directly, without asking CanChangeKind, which would refuse kind 1. This
    // lets YearAccepted be tested from the other side: the kind stays and the year varies.
    card.CDS->FieldByName(QStringLiteral("SpIncomeForecast_ID")).SetAsInteger(1);
    EXPECT_FALSE(card.YearAccepted(2024));
    EXPECT_TRUE(card.YearAccepted(2027));
    // Accepting a year also moves the captions to it, from 2024 to 2027.
    EXPECT_EQ(card.SummaLbl->text(), QStringLiteral("Сумма за 2027г."));
}

TEST_F(IncomeForecastTest, TheCoefficientsOfAKindAreThoseOfFirstJanuaryAndNoneOutsideTheYears)
{
    Exec("update SpIncomeForecast set SpKoefList = '6, 40' where ID = 1");
    // Two values of coefficient 6 on the same day must not give two rows in the card. The expected
    // 1.5 is both the larger value and the one with the later ID, so this data does not tell which
    // of the two decides.
    Exec("insert into SpKoefK (ID, Sp_ID, Val, BegDat) values (9001, 6, 1.25, '2024-01-01'), (9002, 6, 1.5, '2024-01-01')");
    TIncomeForecastingSpisFrm list;
    ASSERT_TRUE(list.Init(0));
    // The kinds' list was changed by SQL behind the client's back, so the reference data set is
    // reopened to read it again before the card is initialised.
    client::services::RefBookDataSet(QStringLiteral("SpIncomeForecastCDS")).Close();
    client::services::RefBookDataSet(QStringLiteral("SpIncomeForecastCDS")).Open();
    TIncomeForecastingCardFrm card(&list);
    ASSERT_TRUE(card.Init(1, 0, 1, list.CDS)) << Said().join(QStringLiteral("\n")).toStdString();
    // Both listed coefficients get a row, even 40, which has no value for the day and shows 0.
    ASSERT_EQ(card.KCDS->RecordCount(), 2);
    ASSERT_TRUE(card.KCDS->Locate(QStringLiteral("ID"), Variant(int32_t(6))));
    EXPECT_DOUBLE_EQ(card.KCDS->FieldByName(QStringLiteral("Val")).AsFloat(), 1.5) << "two rows of the day give one value";
    ASSERT_TRUE(card.KCDS->Locate(QStringLiteral("ID"), Variant(int32_t(40))));
    EXPECT_DOUBLE_EQ(card.KCDS->FieldByName(QStringLiteral("Val")).AsFloat(), 0.0) << "no value dated 1 January";
    EXPECT_TRUE(card.KoefBtn->isEnabled());
    card.CDS->Edit();
    // The year is written straight into the field, so the coefficient list and the buttons are
    // refreshed by hand in the next calls. A year out of range must empty the list and not keep
    // the rows of 2024.
    card.CDS->FieldByName(QStringLiteral("Year")).SetAsInteger(1899);
    card.GetKoefList(true);
    EXPECT_EQ(card.KCDS->RecordCount(), 0);
    card.EnableControls();
    EXPECT_FALSE(card.KoefBtn->isEnabled());
}

} // namespace

// "Рассчитать" asks the server's calculation for the card's year and kind; "Применить" writes the three sums, the
// calculation's text and its run into the card as calculated, not manual.
TEST_F(IncomeForecastTest, TheServersCalculationIsAppliedToTheCard)
{
    TIncomeForecastingSpisFrm list;
    ASSERT_TRUE(list.Init(0)) << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    TIncomeForecastingCardFrm card(&list);
    ASSERT_TRUE(card.Init(1, 0, 1, list.CDS)) << Said().join(QStringLiteral("\n")).toStdString();
    card.show();
    card.Press(card.EditBtn);
    ASSERT_EQ(card.Mode(), 2);
    // Clicking a disabled button does nothing in Qt, so this has to hold before the click below
    // can mean anything.
    ASSERT_TRUE(card.CalcBtn->isEnabled());
    std::vector<double> shown;
    QString text;
    // Takes the place of the user's answer: it records the three sums and the text offered, and
    // returning true applies them to the card.
    card.ConfirmCalc = [&](double a, double b, double c, const QString& t) {
        shown = {a, b, c};
        text = t;
        return true;
    };
    Errors.clear();
    card.CalcBtn->click();
    EXPECT_TRUE(Errors.isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    // Must be fatal, since the elements are indexed below and the vector stays empty if the
    // confirmation was never asked.
    ASSERT_EQ(shown.size(), 3u) << "the calculation came back";
    // Runs the same calculation directly on the server for 2024. Both sides are brought to two
    // decimals, so 1234.5 reads 1234.50 in each and the strings can be compared.
    const std::string server
        = Sql("select v_summa::numeric(20,2) || '|' || v_summa1::numeric(20,2) || '|' || "
              "v_summa2::numeric(20,2) from IncomeForecastCalc(1, 2024, now()::timestamp, 1, 0, 0, '', 0, 0)");
    EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(shown[0], 0, 'f', 2).arg(shown[1], 0, 'f', 2).arg(shown[2], 0, 'f', 2).toStdString(),
        server);
    EXPECT_DOUBLE_EQ(card.CDS->FieldByName(QStringLiteral("Summa")).AsFloat(), shown[0]);
    EXPECT_DOUBLE_EQ(card.CDS->FieldByName(QStringLiteral("SummaNextNext")).AsFloat(), shown[2]);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("TextSum")).AsString(), text);
    // Sums written by the calculation leave the record calculated, unlike a sum typed into the
    // editor, which marks it manual.
    EXPECT_FALSE(card.CDS->FieldByName(QStringLiteral("IsManual")).AsBoolean());
    EXPECT_GT(card.CDS->FieldByName(QStringLiteral("Session_ID")).AsInteger(), 0);
}
