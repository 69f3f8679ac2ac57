/*
 * Builds the two collapsible panels around the register list and keeps the print preview in step
 * with the shown register and current object. A refresh goes through RefreshPreviewReport, which
 * filters the report list and loads a template, and then RefreshPreviewData, which prepares it for
 * the object. PreviewReportTag links the two steps: while it is 0 no template counts as loaded and
 * the second step does nothing. Everything drawn in the preview passes through one replaceable
 * engine, shared by the whole program, whose missing functions are skipped. The mass-operation
 * window is made at its first showing and then kept.
 */
#include "client/shell/MainPanels.h"

#include "client/forms/FormDecl.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/reports/PreviewReport.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/RecordReestr.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/OrmelCardForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

namespace ormel::client {

namespace {

// Each function receives the widget as a plain QWidget and casts it back, so a widget made by
// another engine is ignored instead of being misused.
TPreviewReportEngine ProgramPreviewEngine()
{
    using reports::TPreviewReport;
    TPreviewReportEngine e;
    e.CreatePreview = [](QWidget* AParent) -> QWidget* { return new TPreviewReport(AParent); };
    e.LoadFRXReport = [](QWidget* APreview, const QString& AText, const QString& AName) {
        if (auto* p = dynamic_cast<TPreviewReport*>(APreview))
            p->LoadFRXReport(AText, AName);
    };
    e.Prepare = [](QWidget* APreview, int AObjID) {
        if (auto* p = dynamic_cast<TPreviewReport*>(APreview))
            p->PrepareFor(AObjID);
    };
    e.SetPaperWidth = [](QWidget* APreview, int AWidth) {
        if (auto* p = dynamic_cast<TPreviewReport*>(APreview))
            p->SetPaperWidth(AWidth);
    };
    return e;
}

// The static is built at first use and returned by reference, which lets SetPreviewReportEngine
// assign over it.
TPreviewReportEngine& Engine()
{
    static TPreviewReportEngine e = ProgramPreviewEngine();
    return e;
}

const QString kMassOperClass = QStringLiteral("TMassOperFrm");

} // namespace

// Takes effect for later calls only: a panel that already has its preview widget keeps it, since
// RefreshPreviewReport creates one only while frxPreview is null.
void SetPreviewReportEngine(TPreviewReportEngine AEngine)
{
    // an engine that makes no preview puts the program's own back
    Engine() = AEngine.CreatePreview ? std::move(AEngine) : ProgramPreviewEngine();
}

QString PrepareReportText(const QString& AText, bool ABodyFromDS)
{
    QString text = AText;
    // Every occurrence goes, in any case: CONNECTED="true" is cut as well, while Connected="False"
    // stays.
    text.remove(QRegularExpression(QStringLiteral("Connected=\"True\""), QRegularExpression::CaseInsensitiveOption));
    if (ABodyFromDS)
        return text;
    // the template's own connection never reaches the report: the first of each attribute goes
    for (const char* marker : {"Params.Text=\"", "DatabaseName=\"", "DriverName=\""})
        text = services::CutBetweenMarkers(text, QString::fromLatin1(marker), QStringLiteral("\""), true);
    return text;
}

TMainPanels::TMainPanels(QWidget& AMainTab, QWidget& AReestrPanel)
    : QObject(&AMainTab)
{
    using namespace forms;
    using Self = TMainPanels;
    // the register's panel goes first into the preview's splitter, the mass operations' panel below both
    static const TNode kLayout = Splitter(ORMEL_MEMBER(SplitterReestrExtPanel), false,
        {
            Splitter(ORMEL_MEMBER(PreviewSplitter), true,
                {
                    Panel(ORMEL_MEMBER(PreviewPanel), TLayout::Vertical,
                        {
                            Custom(ORMEL_MEMBER(SpPreviewEdit)),
                            Stack(ORMEL_MEMBER(PreviewPages),
                                {Label(ORMEL_MEMBER(NotConfiguredPreviewText),
                                    QStringLiteral("Предварительный просмотр для данного реестра не настроен!"))})
                                .WithStretch(1),
                        })
                        .Tight()
                        .Hidden(),
                })
                .WithStretch(3),
            Panel(ORMEL_MEMBER(ExtPanel), TLayout::Vertical, {Custom(ORMEL_MEMBER(ExtFormDisplay))})
                .Tight()
                .Hidden()
                .WithStretch(1),
        });
    TBuiltForm built;
    QWidget* splitter = BuildWidget(built, *this, kLayout, &AMainTab, nullptr);
    // replaceWidget hands back the old layout item, which the caller must delete; the register
    // panel itself survives and is moved into the splitter next.
    if (QLayout* lay = AMainTab.layout())
        delete lay->replaceWidget(&AReestrPanel, splitter);
    PreviewSplitter->insertWidget(0, &AReestrPanel);
    // The indexes hold only after the insertion above: 0 is the register panel, 1 the preview.
    // Stretch 3 to 1 favours the list when the splitter grows.
    PreviewSplitter->setStretchFactor(0, 3);
    PreviewSplitter->setStretchFactor(1, 1);
    NotConfiguredPreviewText->setAlignment(Qt::AlignCenter);
    NotConfiguredPreviewText->setWordWrap(true);
    ExtPanel->setMinimumHeight(120);

    // the chooser reloads only for the user's own choice
    connect(SpPreviewEdit, &QComboBox::activated, this, [this](int AIndex) { SpPreviewEditPropertiesChange(AIndex); });
    // a drag of the splitter resizes many times: the template is loaded again once it settles
    FResizeTimer = new QTimer(this);
    FResizeTimer->setSingleShot(true);
    FResizeTimer->setInterval(150);
    connect(FResizeTimer, &QTimer::timeout, this, [this] { PreviewPanelResize(); });
    PreviewPanel->installEventFilter(this);
}

bool TMainPanels::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Starting a running timer restarts it, so resizes at 0, 100 and 200 ms give one reload at 350
    // ms. The event is only observed and still reaches the panel.
    if (AWatched == PreviewPanel && AEvent->type() == QEvent::Resize && FPreviewVisible)
        FResizeTimer->start();
    return QObject::eventFilter(AWatched, AEvent);
}

void TMainPanels::NPreviewClick()
{
    SetPreviewVisible(!FPreviewVisible);
}

void TMainPanels::PreviewPanelResize()
{
    // 0 names no report, so a loaded template does not match it and is loaded again, keeping the
    // current report.
    Refresh(0);
}

void TMainPanels::SpPreviewEditPropertiesChange(int AIndex)
{
    // The item data is the report's ID, put there when the chooser was filled.
    Refresh(SpPreviewEdit->itemData(AIndex).toInt());
}

// Defined here because the header only declares TOrmelClientDataSet, and the unique_ptr needs the
// complete type to delete it.
TMainPanels::~TMainPanels() = default;

void TMainPanels::SetExtPanelVisible(bool AValue)
{
    FExtPanelVisible = AValue;
    ExtPanel->setVisible(AValue);
    if (OnExtPanelVisible)
        OnExtPanelVisible(AValue);
}

void TMainPanels::SetMainMassOperVisible(bool AValue)
{
    // The window is created only on the change from hidden to shown, and only if none exists yet.
    // Without a registration the panel still opens, but empty.
    if (AValue && !FMainMassOperVisible && !FMassOper
        && services::IsServiceWindowRegistered(kMassOperClass, QStringLiteral("Embedded"))) {
        const QString entry = QStringLiteral("Embedded");
        std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(kMassOperClass, entry);
        if (auto* m = dynamic_cast<IMassOperWindow*>(w.get())) {
            // Ownership moves from w to FMassOper: w must let go first, or both would delete the
            // same object. If the cast fails, w destroys the window and FMassOper stays null.
            w.release();
            FMassOper.reset(m);
            services::InitServiceWindow(*m, kMassOperClass, entry, {{"DataSet", ShownDataSet ? ShownDataSet() : nullptr}});
            if (auto* form = dynamic_cast<ui::TOrmelCustomForm*>(m->Widget()))
                ExtFormDisplay->SetForm(form);
            else if (QWidget* widget = m->Widget()) {
                // A plain widget is embedded by hand. Changing the parent or the window flags
                // hides a widget, so show() has to come last.
                widget->setParent(ExtFormDisplay);
                widget->setWindowFlags(Qt::Widget);
                ExtFormDisplay->layout()->addWidget(widget);
                widget->show();
            }
        }
    }
    // Runs on every call, also for a window made earlier, because the shown list may have changed
    // since then.
    if (FMassOper)
        FMassOper->SetSource(ShownDataSet ? ShownDataSet() : nullptr);
    FMainMassOperVisible = AValue;
    SetExtPanelVisible(AValue);
}

void TMainPanels::AddObjForMassOper(bool AAll)
{
    db::TDataSet* ds = ShownDataSet ? ShownDataSet() : nullptr;
    // Checked before the panel is opened, so a missing, closed or empty list does not bring up the
    // panel.
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    if (!FMainMassOperVisible)
        SetMainMassOperVisible(true);
    // Still null after the showing when no window is registered; there is then nothing to add to.
    if (!FMassOper)
        return;
    if (AAll)
        FMassOper->AddAllObj(*ds, QStringLiteral("ID"));
    else
        FMassOper->AddObj(*ds, QStringLiteral("ID"));
}

void TMainPanels::SetPreviewVisible(bool AValue)
{
    // Set before the refresh, as both refresh steps return at once while the flag is false. They
    // are called directly here, so unlike in Refresh an error reaches the caller.
    FPreviewVisible = AValue;
    PreviewPanel->setVisible(AValue);
    if (OnPreviewVisible)
        OnPreviewVisible(AValue);
    if (AValue) {
        RefreshPreviewReport(0);
        RefreshPreviewData();
    }
}

void TMainPanels::RefreshPreviewReport(int AReportID)
{
    if (!FPreviewVisible)
        return;
    services::THourGlass hourGlass;
    db::TDataSet* shown = ShownDataSet ? ShownDataSet() : nullptr;
    const int reestr = services::GetDataSetReestrID(shown);
    // With report 7 loaded for the same register, a request for 7 stops here but 0 goes on and
    // reloads. For a register without reports the tag is 0, so repeated requests for 0 stop here.
    // Register 0 never stops here.
    if (reestr == PreviewReestrTag && reestr != 0 && AReportID == PreviewReportTag)
        return;
    // Stays 0 until the end of the method, so an exception on the way leaves no report marked as
    // loaded.
    PreviewReportTag = 0;
    PreviewReestrTag = reestr;
    // The working copy is made once; later calls only change its filter.
    if (!FPreviewReports) {
        FPreviewReports = std::make_unique<TOrmelClientDataSet>();
        services::CloneClientDataSet(0, &services::Services().DataSets().ClientDataSet(QStringLiteral("SpReportsCDS")),
            FPreviewReports.get(), false, false);
    }
    // the user's reports of the register (an empty answer: all of them) of the preview theme
    const QString own = services::GetReportsFilter(true, reestr);
    // The brackets keep an "or" inside the user's filter from escaping the theme condition: "A = 1
    // or B = 2" with theme 7 gives "(A = 1 or B = 2) and (SpReportTheme_ID = 7) and
    // (SpFormatReport_ID = 2)". arg() applies to the last literal alone, so a %1 in the user's
    // part is left untouched.
    const QString filter = (own.trimmed().isEmpty() ? QString() : QLatin1Char('(') + own + QStringLiteral(") and "))
        + QStringLiteral("(SpReportTheme_ID = %1) and (SpFormatReport_ID = 2)").arg(services::SystemConsts().PreviewThemeID);
    // the list's current report stays current while the list is the same one (a new filter starts at its first)
    int current = 0;
    // The current ID must be read before the chooser is filled, because that loop moves the cursor
    // to the end.
    if (FPreviewReports->Filter() != filter)
        FPreviewReports->SetFilter(filter);
    else if (FPreviewReports->Active() && !FPreviewReports->IsEmpty())
        current = FPreviewReports->FieldByName(QStringLiteral("ID")).AsInteger();
    FPreviewReports->SetFiltered(true);
    if (!FPreviewReports->Active())
        FPreviewReports->Open();
    SpPreviewEdit->clear();
    for (FPreviewReports->First(); !FPreviewReports->Eof(); FPreviewReports->Next())
        SpPreviewEdit->addItem(FPreviewReports->FieldByName(QStringLiteral("Name")).AsString(),
            FPreviewReports->FieldByName(QStringLiteral("ID")).AsInteger());
    const bool none = FPreviewReports->IsEmpty();
    // The widget is created for the first register that has a report and reused for later ones.
    if (!none && !frxPreview && Engine().CreatePreview) {
        frxPreview = Engine().CreatePreview(PreviewPages);
        PreviewPages->addWidget(frxPreview);
    }
    PreviewPages->setCurrentWidget(none || !frxPreview ? static_cast<QWidget*>(NotConfiguredPreviewText) : frxPreview);
    if (none)
        return;
    FPreviewReports->First();
    // An explicit request wins over the kept report; with neither, the first row stays current.
    if (const int wanted = AReportID != 0 ? AReportID : current; wanted != 0)
        FPreviewReports->Locate(QStringLiteral("ID"), Variant(int32_t(wanted)));
    const int id = FPreviewReports->FieldByName(QStringLiteral("ID")).AsInteger();
    // Does not start another refresh: the chooser is connected through activated, which Qt emits
    // only for the user's choice.
    SpPreviewEdit->setCurrentIndex(SpPreviewEdit->findData(id));
    if (id != PreviewReportTag && Engine().LoadFRXReport && frxPreview) {
        QString file;
        services::GetReportFile(id, QStringLiteral(".fr3"), file);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw EOrmelError(QStringLiteral("Не удалось открыть файл шаблона отчета \"%1\"").arg(file));
        const QString text = QString::fromUtf8(f.readAll());
        f.close();
        QFile::remove(file); // the copy was made for this load
        Engine().LoadFRXReport(
            frxPreview, PrepareReportText(text, false), FPreviewReports->FieldByName(QStringLiteral("Name")).AsString());
    }
    // A quarter of the pages' width in pixels, so 800 gives 200. It follows the load and precedes
    // Prepare, which RefreshPreviewData calls afterwards.
    if (Engine().SetPaperWidth && frxPreview)
        Engine().SetPaperWidth(frxPreview, PreviewPages->width() / 4);
    PreviewReportTag = id;
}

void TMainPanels::Refresh(int AReportID) noexcept
{
    // Nothing may leave this noexcept method, or the program would terminate. EAbort ends the
    // refresh silently, other standard exceptions are shown, and a failed load also skips the data
    // step.
    if (!FPreviewVisible)
        return;
    try {
        RefreshPreviewReport(AReportID);
        RefreshPreviewData();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

void TMainPanels::RefreshPreviewData()
{
    if (!FPreviewVisible || PreviewReportTag == 0 || !Engine().Prepare || !frxPreview)
        return;
    // Without a source for the current object the report is prepared for ID 0.
    Engine().Prepare(frxPreview, CurrentObjectID ? CurrentObjectID() : 0);
}

} // namespace ormel::client
