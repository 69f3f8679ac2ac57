// The distribution of land plots to the large-family queue over a real ormhost on the demo database: the
// main menu's window pairs the quarter's plots with the queue's first applicants, its run records the
// option-consideration stages with the basis document and a protocol, a pair that fails is marked on its
// row, and without the constant of the pairing there is nothing to run.
#include "MainWindowFixture.h"
#include "client/details/queue_land/DistributionObjCMCForm.h"
#include "client/services/openers/ReestrPages.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::DistributionDocStr;
using client::details::TDistributionObjCMCFrm;

namespace {

// Each part is optional: an empty number drops its "№" as well, an invalid QDate drops the "от"
// half, and with both missing the text is empty, with no stray space or sign left over.
TEST(LandDistribution, TheBasisDocumentReadsAsItsNumberAndDate)
{
    EXPECT_EQ(DistributionDocStr(QStringLiteral("5"), QDate(2024, 2, 1)), QStringLiteral("№ 5 от 01.02.2024"));
    EXPECT_EQ(DistributionDocStr(QStringLiteral("5"), QDate()), QStringLiteral("№ 5"));
    EXPECT_EQ(DistributionDocStr(QString(), QDate(2024, 2, 1)), QStringLiteral("от 01.02.2024"));
    EXPECT_EQ(DistributionDocStr(QString(), QDate()), QString());
}

// Builds the plots, their classification and the order document that the window needs on top of
// the demo data, then a main window on the same data module.
class LandDistributionTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so without
        // this check the inserts below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // two plots of the quarter "for individual housing" (4), one to one; the demo's three families wait
        Exec("update Const set Val = 'Y' where WorkName = 'CMCOneMany'");
        // KNum runs against the IDs on purpose: 9301 has 'b' and 9302 has 'a', so a pairing sorted
        // by cadastral number can be told from one sorted by ID.
        Exec("insert into SpKvartal (ID, Name, Area) values (9701, '44', '61')");
        Exec("insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, SpKvartal_ID, KNum) values "
             "(9301, 9301, 2, 5, 1, 9701, 'b'), (9302, 9302, 2, 5, 1, 9701, 'a')");
        // The 4 given to both plots is what the window later shows as Kvartal_ID; it is a
        // classification value, not the SpKvartal row 9701.
        Exec("insert into Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID) values "
             "(9401, 9301, 3, 4), (9402, 9302, 3, 4)");
        // Key_ID 0 keeps this order off the cards of families 1 and 2, so it is not itself counted
        // when the test looks for the run's copies there.
        Exec("insert into Docs (ID, Key_ID, NDoc, DDoc, Name, IsDel) values (9501, 0, '15-р', '2026-04-20', 'Распоряжение о "
             "распределении', 'N')");
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // FMain was built on *FDM, so it has to go before the base fixture takes its own part
        // down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Turns one insert or update into a query whose text result is the number of rows touched; the
    // two plots above give "2". The statement goes inside a CTE, so it must be single, with no
    // closing semicolon and no returning clause of its own.
    std::string Exec(const std::string& AText) { return Sql("with x as (" + AText + " returning 1) select count(*) from x"); }
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos; }
    // Posts at once, so the value is in the record before the test calls Reload to build the pairs
    // from it.
    static void Set(TDistributionObjCMCFrm& AForm, const char* AField, const Variant& AValue)
    {
        AForm.CDS->Edit();
        AForm.CDS->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
        AForm.CDS->Post();
    }
    static void Document(TDistributionObjCMCFrm& AForm)
    {
        AForm.CDS->Edit();
        AForm.CDS->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(9501);
        AForm.CDS->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("15-р"));
        AForm.CDS->FieldByName(QStringLiteral("DDoc")).SetValue(Variant(TDateTime::EncodeDate(2026, 4, 20)));
        AForm.CDS->Post();
        // The fields were written straight into the record, so the text shown in DocStrEdit has to
        // be refreshed by hand.
        AForm.UpdateDocStr();
    }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(LandDistributionTest, TheMenusWindowPairsThePlotsWithTheFirstApplicantsAndTheRunRecordsTheirStages)
{
    bool shown = false;
    // The opener below blocks in a modal loop, so the check is queued beforehand and runs inside
    // that loop. An ASSERT here leaves just the lambda; the outer test learns of the failure
    // because shown stays false.
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<TDistributionObjCMCFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        shown = true;
        EXPECT_FALSE(w->RunBtn->isEnabled()) << "no kind nor date yet";
        w->close();
    });
    client::services::ShowDistributionObjCMC(nullptr);
    EXPECT_TRUE(shown) << Said().join(QStringLiteral("\n")).toStdString();

    TDistributionObjCMCFrm w;
    ASSERT_TRUE(w.Init(190));
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("Kvartal_ID")).AsInteger(), 4) << "the first quarter";
    Set(w, "BegDat", Variant(TDateTime::EncodeDate(2026, 5, 1)));
    w.Reload();
    // Two plots meet three waiting families, so one to one gives two pairs and the third family
    // gets no row.
    ASSERT_EQ(w.ObjCDS->RecordCount(), 2) << "one to one: as many applicants as plots";
    EXPECT_EQ(w.CountLabel->text(), QStringLiteral("Участков: 2"));
    w.ObjCDS->First();
    EXPECT_EQ(w.ObjCDS->FieldByName(QStringLiteral("CMCNumber")).AsInteger(), 1);
    EXPECT_EQ(w.ObjCDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 9302) << "the smaller cadastral number first";
    ASSERT_TRUE(w.RunBtn->isEnabled());

    // a run without its basis document is refused before anything runs
    EXPECT_FALSE(w.Run());
    EXPECT_TRUE(Errors.contains(QStringLiteral("Не указан документ-основание!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    // The same window goes on after the refusal: the pairs were not reloaded, the document is the
    // one thing that changed.
    Document(w);
    EXPECT_EQ(w.DocStrEdit->text(), QStringLiteral("№ 15-р от 20.04.2026"));
    w.show();
    w.grab().save(QStringLiteral("/tmp/det52b/distribution.png"));
    ASSERT_TRUE(w.Run()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(Infos.contains(QStringLiteral("Операция выполнена!"))) << Said().join(QStringLiteral("\n")).toStdString();
    // Each group reads applicant:plot:date. Applicant 1 has plot 9302 and applicant 2 has 9301, as
    // paired in the window, both from the date set there.
    EXPECT_EQ(Sql("select string_agg(Key_ID || ':' || Obj_ID || ':' || BegDat::date, ' ' order by Key_ID) from CMCStage where "
                  "Obj_ID in (9301, 9302)"),
        "1:9302:2026-05-01 2:9301:2026-05-01");
    // The highest MassOper ID is the run just made; its protocol has one line per pair, hence two
    // statuses.
    EXPECT_EQ(Sql("select string_agg(SpOperStatus_ID::text, ',') from MassOperProtocol where MassOper_ID = (select max(ID) from "
                  "MassOper)"),
        "0,0");
    EXPECT_EQ(Sql("select count(*) from Docs where Key_ID in (1, 2) and NDoc = '15-р'"), "2") << "the document on each card";
    EXPECT_TRUE(w.Results.isEmpty());
}

TEST_F(LandDistributionTest, APairThatFailsIsMarkedOnItsRowAndWithoutTheConstantThereIsNothingToRun)
{
    // the first family has a consideration stage that begins after the date
    Exec("insert into CMCStage (ID, Key_ID, SpCMCStage_ID, Obj_ID, BegDat) values (9601, 1, 1, 204, '2026-06-01')");
    TDistributionObjCMCFrm w;
    ASSERT_TRUE(w.Init(190));
    Set(w, "BegDat", Variant(TDateTime::EncodeDate(2026, 5, 1)));
    Document(w);
    w.Reload();
    ASSERT_GT(w.ObjCDS->RecordCount(), 0);
    // A failed pair does not make Run return false: the run completes, and the trouble is told by
    // the warning and by Results.
    ASSERT_TRUE(w.Run()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(Warnings.join(QStringLiteral("\n")).contains(QStringLiteral("Имеются замечания")))
        << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_FALSE(w.Results.isEmpty());
    // An entry of Results holds a status and its text; the successful run in the test above left
    // the map empty.
    EXPECT_EQ(w.Results.begin().value().first, 2);
    EXPECT_TRUE(w.Results.begin().value().second.contains(QStringLiteral("Рассмотрение варианта")));

    // The date and the document stay set, so the emptied constant alone accounts for the missing
    // rows and the disabled button.
    Exec("update Const set Val = '' where WorkName = 'CMCOneMany'");
    w.Reload();
    EXPECT_EQ(w.ObjCDS->RecordCount(), 0);
    EXPECT_FALSE(w.RunBtn->isEnabled());
}

} // namespace
