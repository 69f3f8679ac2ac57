// The preview beside the main page's register list over a real ormhost and the demo database: the
// menu item shows the panel, the preview theme's report of the register is loaded and prepared for
// the chosen contract and again for the panel's width.
#include "LeaseCardFixture.h"
#include "client/reports/PreviewReport.h"
#include "client/services/openers/GridHelpers.h"
#include "client/shell/MainPanels.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class PreviewPanelTest : public LeaseCardTest {
protected:
    QString DogNum(int AID)
    {
        PgConn c = Db();
        return QString::fromStdString(
            PgValue(c.get(), ("select DogNum from AllArendaTableView where ID = " + std::to_string(AID)).c_str()));
    }
};

} // namespace

TEST_F(PreviewPanelTest, TheLeaseListsPreviewShowsTheChosenContractAndFollowsTheChoice)
{
    TMain main(*FDM);
    main.resize(1400, 900);
    main.show();
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_TRUE(page);
    TMainPanels& panels = *page->Panels;
    ASSERT_FALSE(panels.PreviewVisible());
    panels.NPreviewClick();
    ASSERT_TRUE(panels.PreviewVisible());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    auto* preview = dynamic_cast<reports::TPreviewReport*>(panels.frxPreview);
    ASSERT_TRUE(preview);
    EXPECT_EQ(panels.PreviewPages->currentWidget(), preview);
    EXPECT_EQ(panels.SpPreviewEdit->currentText(), QStringLiteral("Договор аренды кратко"));
    EXPECT_EQ(panels.PreviewReportTag, 11601);
    auto text
        = [&] { return preview->Report().Prepared().empty() ? QString() : preview->Report().Prepared().front().PlainText(); };
    EXPECT_TRUE(text().contains(QStringLiteral("№ ") + DogNum(1))) << text().toStdString();
    EXPECT_FALSE(preview->PageImages().empty());

    // another contract chosen in the list: the same report for it
    int other = 0;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        if (page->CDS->FieldByName(QStringLiteral("ID")).AsInteger() != 1) {
            other = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
            break;
        }
    ASSERT_NE(other, 0);
    services::SelectKeys(*page->cxDBGrid, {other}, QStringLiteral("ID"));
    EXPECT_TRUE(text().contains(QStringLiteral("№ ") + DogNum(other))) << text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();

    // the panel laid out: the page follows its width (a quarter of the pixels, in millimetres), and the
    // report is prepared again for the same contract
    const auto wait = [](int AMSecs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < AMSecs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    wait(500); // the resize settles before the template is loaded again
    ASSERT_GT(panels.PreviewPages->width(), 0);
    ASSERT_FALSE(preview->Report().Pages.empty());
    // the page's picture with its box and the scroll bar within the panel, losing at most a few millimetres
    const int pageWidth = static_cast<int>(preview->Report().Pages.front().Width);
    EXPECT_LE(pageWidth * 4 + 2 + preview->verticalScrollBar()->sizeHint().width(), panels.PreviewPages->width());
    EXPECT_GE(pageWidth, panels.PreviewPages->width() / 4 - 8);
    EXPECT_TRUE(text().contains(QStringLiteral("№ ") + DogNum(other))) << text().toStdString();

    panels.NPreviewClick();
    EXPECT_FALSE(panels.PreviewVisible());
    EXPECT_TRUE(panels.PreviewPanel->isHidden());
}

// With two preview reports for the register, the one the user chose stays through a resize of the panel (which asks
// for no particular report) and through a move to another contract; it is loaded again for the new width.
TEST_F(PreviewPanelTest, TheChosenPreviewReportStaysThroughAResizeAndAMoveInTheList)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into SpReports (ID, Name, Prim, SpReportTheme_ID, IsShow, SpFormatReport_ID, IsSaveAfterView, IsDel, "
            "DefExportType, AddUser_ID, AddDat, Body) select 11602, 'Договор аренды: срок', Prim, SpReportTheme_ID, IsShow, "
            "SpFormatReport_ID, IsSaveAfterView, IsDel, DefExportType, AddUser_ID, AddDat, "
            "convert_to(replace(convert_from(Body, 'UTF8'), '>Договор аренды<', '>Срок договора<'), 'UTF8') "
            "from SpReports where ID = 11601;"
            "insert into RepObj (ID, SpRepObj_ID, SpReports_ID) values (11602, 165, 11602)");
    }
    TMain main(*FDM);
    main.resize(1400, 900);
    main.show();
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_TRUE(page);
    TMainPanels& panels = *page->Panels;
    panels.NPreviewClick();
    auto* preview = dynamic_cast<reports::TPreviewReport*>(panels.frxPreview);
    ASSERT_TRUE(preview);
    ASSERT_EQ(panels.SpPreviewEdit->count(), 2);
    auto text
        = [&] { return preview->Report().Prepared().empty() ? QString() : preview->Report().Prepared().front().PlainText(); };
    const int second = panels.SpPreviewEdit->findData(11602);
    ASSERT_GE(second, 0);
    panels.SpPreviewEdit->setCurrentIndex(second);
    emit panels.SpPreviewEdit->activated(second);
    EXPECT_EQ(panels.PreviewReportTag, 11602);
    EXPECT_TRUE(text().contains(QStringLiteral("Срок договора"))) << text().toStdString();

    panels.PreviewPanelResize();
    EXPECT_EQ(panels.PreviewReportTag, 11602) << "the resize keeps the chosen report";
    EXPECT_EQ(panels.SpPreviewEdit->currentData().toInt(), 11602);
    EXPECT_TRUE(text().contains(QStringLiteral("Срок договора"))) << text().toStdString();

    int other = 0;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        if (page->CDS->FieldByName(QStringLiteral("ID")).AsInteger() != 1) {
            other = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
            break;
        }
    ASSERT_NE(other, 0);
    services::SelectKeys(*page->cxDBGrid, {other}, QStringLiteral("ID"));
    EXPECT_EQ(panels.PreviewReportTag, 11602);
    EXPECT_TRUE(text().contains(QStringLiteral("№ ") + DogNum(other))) << text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}
