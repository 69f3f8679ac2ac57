// The panels beside the main page's register list over a real ormhost on the demo database: the
// report template's text, the mass-operation window made once and kept, the print-form preview.
#include "client/shell/MainPanels.h"
#include "MainWindowFixture.h"
#include "client/services/exports/ReportFiles.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

TEST(ReportText, TheTemplatesOwnConnectionGoes)
{
    // The attributes go but the spaces between them stay: cutting Connected, Params.Text and the
    // first DatabaseName leaves four spaces before the second DatabaseName, and cutting DriverName
    // leaves one before the slash. The expected strings count on those spaces.
    const QString file
        = QStringLiteral("<db Connected=\"true\" Params.Text=\"x\" DatabaseName=\"a\" DatabaseName=\"b\" DriverName=\"PG\"/>");
    // any letter case; of each attribute only the first
    EXPECT_EQ(PrepareReportText(file, false), QStringLiteral("<db    DatabaseName=\"b\" />"));
    // a body from the catalogue loses only the connected flag
    EXPECT_EQ(PrepareReportText(QStringLiteral("<db CONNECTED=\"TRUE\" DatabaseName=\"a\"/>"), true),
        QStringLiteral("<db  DatabaseName=\"a\"/>"));
}

// The mass-operation window: what it was given.
struct TMassOperLog {
    // Raised by the constructor, so it counts windows made, not times shown.
    int Made = 0;
    // IDs in the order they were handed over; nothing clears the list or drops duplicates.
    QList<int> Objects;
    db::TDataSet* Source = nullptr;
};

// Does no mass operation: it writes each call into a log the test owns, so the test can still read
// what arrived while the panel holds the window.
class StandInMassOper : public IMassOperWindow {
public:
    explicit StandInMassOper(TMassOperLog& ALog)
        : FLog(ALog)
        , FWidget(new QLabel(QStringLiteral("Массовые операции")))
    {
        ++FLog.Made;
    }
    // The label may already have been deleted by a Qt parent it was put under. QPointer is then
    // null and the delete does nothing; a raw pointer would be deleted twice.
    ~StandInMassOper() override { delete FWidget.data(); }
    bool Init(const VariantArray&, const std::vector<db::TDataSet*>&) override { return true; }
    int ShowModal() override { return 0; }
    QWidget* Widget() override { return FWidget; }
    void SetSource(db::TDataSet* ADataSet) override { FLog.Source = ADataSet; }
    void AddObj(db::TDataSet& ADataSet, const QString& AKeyField) override
    {
        FLog.Objects << ADataSet.FieldByName(AKeyField).AsInteger();
    }
    // Moves the data set's own cursor and leaves it past the last row.
    void AddAllObj(db::TDataSet& ADataSet, const QString& AKeyField) override
    {
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            FLog.Objects << ADataSet.FieldByName(AKeyField).AsInteger();
    }

private:
    TMassOperLog& FLog;
    QPointer<QLabel> FWidget;
};

class MainPanelsTest : public MainWindowTest {
protected:
    // Runs after the test body's locals are gone. The engine's callbacks hold a reference to such
    // a local log, so the engine is emptied before the base fixture tears down.
    void TearDown() override
    {
        SetPreviewReportEngine({});
        MainWindowTest::TearDown();
    }
};

TEST_F(MainPanelsTest, TheMassOperationWindowIsMadeOnceAndKeepsWhatItWasGiven)
{
    // Declared before main, so it outlives main and the windows main owns, which write to it by
    // reference.
    TMassOperLog log;
    for (const char* key : {"TMassOperFrm", "TMassOperFrm.Embedded"})
        services::RegisterServiceWindow(QString::fromLatin1(key), [&log] { return std::make_unique<StandInMassOper>(log); });
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_FALSE(page->CDS->IsEmpty());
    TMainPanels* panels = page->Panels;
    EXPECT_TRUE(panels->ExtPanel->isHidden());
    // Building the main window alone must not make the mass-operation window; the first trigger
    // does.
    EXPECT_EQ(log.Made, 0);
    page->ActionMassOper->trigger();
    EXPECT_TRUE(panels->MainMassOperVisible());
    EXPECT_FALSE(panels->ExtPanel->isHidden());
    EXPECT_TRUE(page->ActionMassOper->isChecked());
    EXPECT_EQ(log.Made, 1);
    EXPECT_EQ(log.Source, page->CDS);
    page->ActionMassOper->trigger();
    EXPECT_TRUE(panels->ExtPanel->isHidden());
    EXPECT_FALSE(page->ActionMassOper->isChecked());

    // choosing the current object shows the panel again, with the same window
    page->CDS->First();
    const int first = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    panels->AddObjForMassOper(false);
    EXPECT_FALSE(panels->ExtPanel->isHidden());
    EXPECT_EQ(log.Made, 1);
    EXPECT_EQ(log.Objects, QList<int> {first});
    panels->AddObjForMassOper(true);
    // The log still holds the object added alone, so the current object is now in it twice: with 5
    // records the size is 6.
    EXPECT_EQ(log.Objects.size(), 1 + page->CDS->RecordCount());
}

TEST_F(MainPanelsTest, ThePreviewShowsTheRegistersPrintFormForTheObject)
{
    struct TEngineLog {
        QStringList Loaded;
        QList<int> Prepared;
    } log;
    TPreviewReportEngine engine;
    engine.CreatePreview = [](QWidget* AParent) { return new QLabel(AParent); };
    // Name and text are joined into one string, so a single comparison checks both.
    engine.LoadFRXReport
        = [&log](QWidget*, const QString& AText, const QString& AName) { log.Loaded << AName + QLatin1Char(':') + AText; };
    engine.Prepare = [&log](QWidget*, int AObjID) { log.Prepared << AObjID; };
    SetPreviewReportEngine(engine);
    {
        PgConn c = Db();
        PgExec(c.get(), "update SpReports set SpFormatReport_ID = 4 where SpReportTheme_ID = 2");
        // Closed so that its next opening reads the rows just changed; the same is done after the
        // insert below.
        services::Services().DataSets().ClientDataSet(QStringLiteral("SpReportsCDS")).Close();
    }
    {
        // the demo's preview forms made of another format: nothing to show
        TMain main(*FDM);
        ASSERT_NE(main.Reestrs, nullptr);
        TMainPanels* panels = main.Reestrs->Panels;
        panels->SetPreviewVisible(true);
        EXPECT_FALSE(panels->PreviewPanel->isHidden());
        EXPECT_EQ(panels->PreviewPages->currentWidget(), panels->NotConfiguredPreviewText);
        EXPECT_TRUE(log.Loaded.isEmpty());
        EXPECT_TRUE(log.Prepared.isEmpty());
    }
    {
        PgConn c = Db();
        // The update above moved every theme 2 report to format 4, so this row is the only one of
        // that theme in format 2.
        PgExec(c.get(),
            "insert into SpReports (ID, Name, SpReportTheme_ID, IsShow, SpFormatReport_ID, IsDel) values"
            " (990, 'Паспорт объекта', 2, 'Y', 2, 'N')");
    }
    QTemporaryDir dir;
    services::ReportFilesRun().ReportsDir = dir.path();
    // Answers any request with the same small template, whatever report is asked for.
    services::ReportFilesRun().SendReportFile
        = [](int32_t, const QString&, const QString&, bool, Variant& AFile, QString&) -> int32_t {
        AFile = Variant(QByteArray("<r Connected=\"True\" DatabaseName=\"demo\"/>"));
        return 1;
    };
    services::Services().DataSets().ClientDataSet(QStringLiteral("SpReportsCDS")).Close();
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    TMainPanels* panels = page->Panels;
    panels->SetPreviewVisible(true);
    ASSERT_EQ(log.Loaded.size(), 1);
    // Both attributes are cut and their two spaces stay, so the text went through the same cut as
    // PrepareReportText with false; with true, DatabaseName would remain.
    EXPECT_EQ(log.Loaded[0], QStringLiteral("Паспорт объекта:<r  />"));
    EXPECT_EQ(panels->PreviewPages->currentWidget(), panels->frxPreview);
    EXPECT_EQ(panels->PreviewReportTag, 990);
    ASSERT_EQ(log.Prepared.size(), 1);
    EXPECT_EQ(log.Prepared[0], page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    // the same report asked for again on the same register: only the data again
    panels->RefreshPreviewReport(990);
    panels->RefreshPreviewData();
    EXPECT_EQ(log.Loaded.size(), 1);
    // The two calls together add one Prepare, from 1 to 2.
    EXPECT_EQ(log.Prepared.size(), 2);
    // a resize asks for no report in particular: the template is loaded again
    panels->RefreshPreviewReport(0);
    // 0 does not match the remembered 990, so the template is not taken as already loaded.
    EXPECT_EQ(log.Loaded.size(), 2);

    // three rows selected: the preview shows the object of the last one, with the report it has
    ui::TOrmelGridDBTableView* view = page->cxDBGrid;
    ASSERT_NE(view, nullptr);
    const int column = view->Model().ColumnOfField(QStringLiteral("ID"));
    ASSERT_GE(column, 0);
    ASSERT_GE(view->model()->rowCount(), 3);
    view->selectionModel()->clearSelection();
    // Row 1 comes last on purpose: it is neither the first selected nor the lowest or highest row,
    // so a preview that followed any of those would show another ID.
    for (int row : {0, 2, 1})
        view->selectionModel()->select(
            view->model()->index(row, column), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(log.Prepared.back(), view->model()->index(1, column).data(Qt::EditRole).toInt());
    EXPECT_EQ(log.Loaded.size(), 2);
}

} // namespace
