// A report built for many objects in one run ("массово"): the template's dialog page asked once,
// its answers replayed for every further object, the walk over all rows or the rows chosen in the
// caller's grid, stopped by "Отмена" or a refused view; and the whole path from the main window's
// lease list over a real ormhost on the demo database.
#include "LeaseCardFixture.h"
#include "client/reports/BandReport.h"
#include "client/reports/BrennicFrx.h"
#include "client/reports/ReportRun.h"
#include "client/reports/ReportsForm.h"
#include "client/services/openers/GridHelpers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// A dialog page whose OnActivate resets the end date to today and whose OK button writes the
// period; PAGE and OK stand for the page's name and the OK button's handler attribute.
QByteArray DialogTemplate(const QString& APage, const QString& AOkClick)
{
    QString t = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Справка">
 <Variables><Variable Name="ObjID" Value="0"/><Variable Name="Period" Value="'нет'"/><Variable Name="DateFrom" Value="''"/></Variables>
 <DialogPage Name="PAGE">
  <Date Name="DateEdit1" Caption="С" Variable="DateFrom" Value="2024-01-01"/>
  <Date Name="DateEdit2" Caption="По" Value=""/>
  <Check Name="Check1" Caption="Итоги" Value="0"/>
  <Button Name="OkBtn" Caption="ОК" ModalResult="1" OKCLICK/>
 </DialogPage>
 <Script>
  <Procedure Name="PAGEOnActivate"><Set Control="DateEdit2" Value="'2030-12-31'"/><Set Control="Check1" Value="false"/></Procedure>
  <Procedure Name="OkBtnOnClick"><Set Variable="Period" Text="[DateEdit1]-[DateEdit2] [Check1]"/></Procedure>
 </Script>
 <Page Width="100" Height="60" Margin="5">
  <ReportTitle Height="10"><Memo Width="0" Height="10">Объект [ObjID] период [Period] с [DateFrom]</Memo></ReportTitle>
 </Page>
</Report>)");
    t.replace(QStringLiteral("PAGE"), APage);
    t.replace(QStringLiteral("OKCLICK"), AOkClick);
    return t.toUtf8();
}

std::unique_ptr<db::TClientDataSet> Objects(int ACount)
{
    auto ds = std::make_unique<db::TClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->CreateDataSet();
    for (int i = 1; i <= ACount; ++i)
        ds->AppendRecord({Variant(int32_t(i * 10))});
    ds->First();
    return ds;
}

std::unique_ptr<db::TClientDataSet> OneReport()
{
    auto ds = std::make_unique<db::TClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 256);
    ds->FieldDefs().Add(QStringLiteral("SpFormatReport_ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("IsShow"), TFieldType::ftString, 1);
    ds->CreateDataSet();
    ds->AppendRecord(
        {Variant(int32_t(5)), Variant(QStringLiteral("Справка")), Variant(int32_t(2)), Variant(QStringLiteral("Y"))});
    ds->First();
    return ds;
}

class MassReportTest : public LeaseCardTest {
protected:
    // The template for every report; the dialog answered with the given start date and check.
    TReportRunHooks Hooks(const QByteArray& ATemplate, bool AAnswer = true)
    {
        TReportRunHooks h;
        h.TemplateFile = [this, ATemplate](int AReportID, const QString& AExt) {
            const QString f = FDir.filePath(QStringLiteral("%1%2").arg(AReportID).arg(AExt));
            QFile file(f);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ATemplate);
            return f;
        };
        h.View = [this](TBandReport& AReport, bool) {
            for (const TPreparedPage& p : AReport.Prepared())
                Pages << p.PlainText();
        };
        h.WriteOper = [this](int AKey, int AOper, int, const QString&, int) {
            Logged << QStringLiteral("%1:%2").arg(AOper).arg(AKey);
            return true;
        };
        h.Dialog = [this, AAnswer](TBandReport& AReport) {
            ++Asked;
            if (!AAnswer)
                return false;
            AReport.FindDialogControl(QStringLiteral("DateEdit1"))->Value = QStringLiteral("2023-03-01");
            AReport.FindDialogControl(QStringLiteral("DateEdit2"))->Value = QStringLiteral("2023-06-30");
            AReport.FindDialogControl(QStringLiteral("Check1"))->Value = QStringLiteral("1");
            return true;
        };
        h.Progress = [this](const QString& AText) { Progress << AText; };
        return h;
    }
    QTemporaryDir FDir;
    QStringList Pages, Logged, Progress;
    int Asked = 0;
};

} // namespace

TEST_F(MassReportTest, TheOkButtonsHandlerIsReadFromItsLineOfTheTemplate)
{
    struct TCase {
        QString Body, Handler;
    };
    const TCase cases[] = {
        {QStringLiteral("<Button Name=\"B\" ModalResult=\"1\" OnClick=\"Go\"/>"), QStringLiteral("Go")},
        {QStringLiteral("<Button OnClick=\"Go\" Name=\"B\" ModalResult=\"1\"/>"), QStringLiteral("Go")},
        // a cancel button and an OK button without a handler give none
        {QStringLiteral("<Button Name=\"C\" ModalResult=\"2\" OnClick=\"Stop\"/>\n<Button Name=\"B\" ModalResult=\"1\"/>"), {}},
        {QStringLiteral("<Label Name=\"L\" ModalResult=\"1\" OnClick=\"Go\"/>"), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body.toStdString());
        TBandReport r;
        TRePrintReport replay(r, c.Body);
        EXPECT_EQ(replay.FOnClickName, c.Handler);
        EXPECT_TRUE(static_cast<bool>(r.OnBeforePrint));
    }
    TBandReport r;
    {
        TRePrintReport replay(r, QString());
    }
    EXPECT_FALSE(static_cast<bool>(r.OnBeforePrint)); // unhooked when freed
}

TEST_F(MassReportTest, TheFirstObjectsAnswersReachEveryObjectOfTheRun)
{
    struct TCase {
        const char* Title;
        QString Page, OkClick;
        int Asked;
        QString Period; // on the pages of the second and third objects
    };
    const TCase cases[] = {
        {"replayed", QStringLiteral("DialogPage1"), QStringLiteral("OnClick=\"OkBtnOnClick\""), 1,
            QStringLiteral("01.03.2023-30.06.2023 True")},
        // without an OK handler only OnActivate runs again: the period is the one the first object made
        {"no OK handler", QStringLiteral("DialogPage1"), QString(), 1, QStringLiteral("нет")},
        // a page under another name is not replayed: it is asked for every object
        {"other page", QStringLiteral("Вопросы"), QStringLiteral("OnClick=\"OkBtnOnClick\""), 3,
            QStringLiteral("01.03.2023-30.06.2023 True")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        Pages.clear();
        Logged.clear();
        Asked = 0;
        auto cat = OneReport();
        auto objects = Objects(3);
        TReportRun run(*cat, Hooks(DialogTemplate(c.Page, c.OkClick)));
        run.ObjCDS = objects.get();
        run.ObjID = 10;
        ASSERT_TRUE(run.View(vmAll));
        EXPECT_EQ(Asked, c.Asked);
        ASSERT_EQ(Pages.size(), 3);
        EXPECT_TRUE(Pages[0].startsWith(QStringLiteral("Объект 10 "))) << Pages[0].toStdString();
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(Pages[i], QStringLiteral("Объект %1 период %2 с 2023-03-01").arg((i + 1) * 10).arg(c.Period))
                << Pages[i].toStdString();
        }
        EXPECT_EQ(Logged, (QStringList {QStringLiteral("41:10"), QStringLiteral("41:20"), QStringLiteral("41:30")}));
        EXPECT_EQ(objects->FieldByName(QStringLiteral("ID")).AsInteger(), 10); // back on the caller's row
        EXPECT_EQ(run.ObjID, 10);
        EXPECT_FALSE(run.FIsCancelForAll);
    }
    EXPECT_EQ(Progress.value(0), QStringLiteral("Формируется отчет для объекта с кодом 20 (2)"));
    EXPECT_TRUE(Progress.last().isEmpty()); // the progress panel is hidden at the end
}

TEST_F(MassReportTest, TheWalkFollowsTheChosenRowsAndStopsAtCancelOrARefusedView)
{
    auto cat = OneReport();
    auto objects = Objects(4);
    const QByteArray tpl = DialogTemplate(QStringLiteral("DialogPage1"), QStringLiteral("OnClick=\"OkBtnOnClick\""));
    auto shown = [&] {
        QStringList ids;
        for (const QString& p : Pages)
            ids << p.section(QLatin1Char(' '), 1, 1);
        return ids.join(QLatin1Char(','));
    };
    {
        // the chosen rows in the grid's order, the current one among them prepared first
        TReportRun run(*cat, Hooks(tpl));
        run.ObjCDS = objects.get();
        run.ObjID = 10;
        run.SelectedIDs = {30, 10, 20};
        ASSERT_TRUE(run.View(vmSelected));
        EXPECT_EQ(shown(), QStringLiteral("10,30,20"));
    }
    {
        // "Отмена" pressed while the second object is prepared: the third is not
        Pages.clear();
        TReportRun run(*cat, Hooks(tpl));
        run.ObjCDS = objects.get();
        run.ObjID = 10;
        run.Hooks().Progress = [&](const QString& AText) {
            if (!AText.isEmpty())
                run.FIsCancelForAll = true;
        };
        ASSERT_TRUE(run.View(vmAll));
        EXPECT_EQ(shown(), QStringLiteral("10,20"));
        EXPECT_TRUE(run.FIsCancelForAll);
    }
    {
        // an object the user may not view ends the walk
        Pages.clear();
        TReportRun run(*cat, Hooks(tpl));
        run.ObjCDS = objects.get();
        run.ObjID = 10;
        run.Hooks().ViewRight
            = [](db::TDataSet* AObjects) { return AObjects->FieldByName(QStringLiteral("ID")).AsInteger() != 30; };
        ASSERT_TRUE(run.View(vmAll));
        EXPECT_EQ(shown(), QStringLiteral("10,20"));
        EXPECT_TRUE(run.FIsCancelForAll);
    }
    {
        // a chosen row the caller's rows no longer have
        Pages.clear();
        TReportRun run(*cat, Hooks(tpl));
        run.ObjCDS = objects.get();
        run.ObjID = 10;
        run.SelectedIDs = {10, 99};
        try {
            run.View(vmSelected);
            ADD_FAILURE();
        } catch (const EOrmelError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral("Ошибка поиска объекта в наборе данных!")))
                << e.what();
        }
        EXPECT_TRUE(Pages.isEmpty());
        EXPECT_EQ(objects->FieldByName(QStringLiteral("ID")).AsInteger(), 10);
    }
    {
        // the dialog cancelled: nothing built, nothing logged
        Pages.clear();
        Logged.clear();
        TReportRun run(*cat, Hooks(tpl, false));
        run.ObjCDS = objects.get();
        run.ObjID = 10;
        EXPECT_FALSE(run.View(vmAll));
        EXPECT_TRUE(Pages.isEmpty());
        EXPECT_TRUE(Logged.isEmpty());
    }
}

TEST_F(MassReportTest, AMassRunFromTheLeaseListAsksThePeriodOnceAndPrintsEveryChosenContract)
{
    TMain main(*FDM);
    main.show(); // the list's print button acts only when it shows
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_TRUE(page);
    // two contracts chosen in the list
    ui::TOrmelGridDBTableView* grid = page->cxDBGrid;
    ASSERT_TRUE(grid && grid->selectionModel());
    const int idColumn = grid->Model().ColumnOfField(QStringLiteral("ID"));
    ASSERT_GE(idColumn, 0);
    QStringList numbers;
    std::vector<int> chosen;
    for (int row = 0; row < grid->DataController().rowCount() && chosen.size() < 2; ++row) {
        const int source = grid->DataController().SourceRow(grid->DataController().index(row, 0));
        if (source >= 0)
            chosen.push_back(grid->Model().Value(source, idColumn).AsInteger());
    }
    ASSERT_EQ(chosen.size(), 2u);
    // the first chosen contract is the current one, the other is chosen with it
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(chosen[0]))));
    services::SelectKeys(*grid, chosen, QStringLiteral("ID"));
    ASSERT_EQ(services::SelectedRowCount(*grid), 2);
    for (const int id : chosen) {
        PgConn c = Db();
        numbers << QString::fromStdString(
            PgValue(c.get(), ("select DogNum from AllArendaTableView where ID = " + std::to_string(id)).c_str()));
    }
    const auto loggedViews = [this] {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), "select count(*) from UserOper where Oper_ID = 41 and SpReports_ID = 8800"));
    };
    const int viewsBefore = loggedViews();
    QStringList pages;
    ReportViewer() = [&](TBandReport& AReport, bool) {
        for (const TPreparedPage& p : AReport.Prepared())
            pages << p.PlainText();
    };
    int dialogs = 0;
    bool seen = false;
    QString offered;
    // the dialog page shows while the reports window's handler runs: a timer of its own answers it
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("TReportDialogPageFrm")) {
            ++dialogs;
            auto* from = modal->findChild<QDateEdit*>(QStringLiteral("DateEdit1"));
            auto* to = modal->findChild<QDateEdit*>(QStringLiteral("DateEdit2"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("OkBtn"));
            if (from && to && ok) {
                from->setDate(QDate(2024, 2, 1));
                to->setDate(QDate(2024, 11, 30));
                ok->click();
            } else
                static_cast<QDialog*>(modal)->reject();
        }
    });
    QTimer t;
    t.setInterval(50);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<TReportsFrm*>(QApplication::activeModalWidget());
        if (!w || seen)
            return;
        seen = true;
        if (w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(8800)))) {
            offered = w->CDS->FieldByName(QStringLiteral("Name")).AsString();
            w->CanReports();
            EXPECT_TRUE(w->ViewAllBtn->isEnabled());
            EXPECT_EQ(w->SelectedIDs, chosen);
            w->ViewAllBtn->click();
            EXPECT_TRUE(w->ProgressPanel->isHidden());
        }
        w->close();
    });
    t.start();
    answer.start();
    page->PrintBtnClick();
    t.stop();
    answer.stop();
    ReportViewer() = nullptr;
    EXPECT_EQ(services::SelectedRowCount(*grid), 2); // the choice in the list is kept
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), chosen[0]);
    ASSERT_TRUE(seen);
    EXPECT_EQ(offered, QStringLiteral("Справка о платежах за период"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(pages.size(), 2) << pages.join(QLatin1String("\n---\n")).toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("за период с 01.02.2024 по 30.11.2024"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Договор аренды № ") + numbers[i])) << pages[i].toStdString();
    }
    // the payments counted are those of the period
    PgConn c = Db();
    const std::string count = PgValue(c.get(),
        ("select count(*) from UNachPlat where Arenda_ID = " + std::to_string(chosen[1])
            + " and Dat >= date '2024-02-01' and Dat < date '2024-12-01'")
            .c_str());
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Платежей: ") + QString::fromStdString(count))) << pages[1].toStdString();
    // each object's view logged
    EXPECT_EQ(loggedViews(), viewsBefore + 2);
}
