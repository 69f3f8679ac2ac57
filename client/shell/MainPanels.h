#pragma once
// The two panels beside the main page's register list: below it the extended panel with the
// mass-operation window, to its right the preview of a print form for the current object. The
// mass-operation window and the report engine come from their registrations; without them the
// panels stay empty.
#include "client/services/openers/MassOperWindow.h"
#include "client/services/openers/WindowOpeners.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QSplitter;
class QStackedWidget;
class QTimer;
class QWidget;

namespace ormel::ui {
class TOrmelEmbeddedFormPanel;
}

namespace ormel::db {
class TDataSet;
}

namespace ormel::client {

class TOrmelClientDataSet;

// The report engine of the preview: it takes a template's text and shows the prepared report on
// the widget it made. The program's own is the band-report preview; a test may set another.
struct TPreviewReportEngine {
    std::function<QWidget*(QWidget* AParent)> CreatePreview;
    std::function<void(QWidget* APreview, const QString& AText, const QString& AName)> LoadFRXReport;
    // The variable ObjID, then the report prepared again.
    std::function<void(QWidget* APreview, int AObjID)> Prepare;
    // The custom paper's width of the report's pages.
    std::function<void(QWidget* APreview, int APaperWidth)> SetPaperWidth;
};
// An engine without CreatePreview puts the program's own back.
void SetPreviewReportEngine(TPreviewReportEngine AEngine);

// A template's text as the report engine takes it: the connected attribute goes in any letter case;
// a text from a file also loses the first of its parameters, database and driver attributes.
QString PrepareReportText(const QString& AText, bool ABodyFromDS);

class TMainPanels : public QObject {
public:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // AReestrPanel: the list's place on the main page, moved into the panels' splitters.
    TMainPanels(QWidget& AMainTab, QWidget& AReestrPanel);
    ~TMainPanels() override;

    QSplitter* SplitterReestrExtPanel;
    QWidget* ExtPanel;
    ui::TOrmelEmbeddedFormPanel* ExtFormDisplay; // hosts the mass-operation window
    QSplitter* PreviewSplitter;
    QWidget* PreviewPanel;
    QComboBox* SpPreviewEdit;
    QLabel* NotConfiguredPreviewText;
    QStackedWidget* PreviewPages;
    QWidget* frxPreview = nullptr;
    int PreviewReportTag = 0; // the template loaded into the preview, 0: load again
    int PreviewReestrTag = 0; // the register the report list was filtered for

    // The shown list (the main page sets them at every opening).
    std::function<db::TDataSet*()> ShownDataSet;
    std::function<int()> CurrentObjectID; // the last selected row's ID, else the focused one's

    bool ExtPanelVisible() const { return FExtPanelVisible; }
    void SetExtPanelVisible(bool AValue);
    bool MainMassOperVisible() const { return FMainMassOperVisible; }
    void SetMainMassOperVisible(bool AValue);
    IMassOperWindow* MainMassOperFrm() const { return FMassOper.get(); }
    // "Выбрать текущий" and, with AAll, "Выбрать все" of the grid's popup.
    void AddObjForMassOper(bool AAll);

    bool PreviewVisible() const { return FPreviewVisible; }
    void SetPreviewVisible(bool AValue);
    // The menu item "Предварительный просмотр": the panel on or off.
    void NPreviewClick();
    // The panel's size changed: the list refreshed and the template loaded again for the new width.
    void PreviewPanelResize();
    // The user chose a report in the chooser.
    void SpPreviewEditPropertiesChange(int AIndex);
    // the preview theme's reports of the register, a working copy of the catalogue
    TOrmelClientDataSet* PreviewReportsCDS() const { return FPreviewReports.get(); }
    void RefreshPreviewReport(int AReportID);
    void RefreshPreviewData();
    // Both steps; an error is shown, not raised (a register opening and a selection call it).
    void Refresh(int AReportID) noexcept;
    // The check marks of the menu items and actions that show the panels.
    std::function<void(bool)> OnExtPanelVisible, OnPreviewVisible;

private:
    bool FExtPanelVisible = false, FMainMassOperVisible = false, FPreviewVisible = false;
    std::unique_ptr<IMassOperWindow> FMassOper;
    std::unique_ptr<TOrmelClientDataSet> FPreviewReports;
    QTimer* FResizeTimer = nullptr;
};

} // namespace ormel::client
