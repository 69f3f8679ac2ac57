/*
 * Shows the change log of one record, or a plug-in's own dataset, in a filterable grid with
 * export. The constructor builds and wires the widgets without data; one of the Init methods then
 * sets the dataset and hands over to CommonInit, which builds the columns, restores the saved
 * layout and lets the plug-ins in. From then on signals of the grid's proxy model refresh the
 * record count and the state of the export commands. The window does not own the dataset, so
 * whoever opens it must keep the dataset alive until the window is destroyed.
 */
#include "client/objects/UserOperForm.h"

#include "client/forms/CardOperationHooks.h"
#include "client/forms/WindowRegistration.h"
#include "client/plugins/PluginForms.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginStandardForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(T_UserOperFrm, &T_UserOperFrm::InitForPlugin);

T_UserOperFrm::T_UserOperFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_UserOperFrm"));
    setWindowTitle(QStringLiteral("Краткий протокол изменений карточки"));
    // Has no Qt parent, so the destructor deletes it by hand, after the grid has let go of the
    // dataset.
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    TopMenu = bar->addMenu(QStringLiteral("Экспорт"));
    TopMenu->setObjectName(QStringLiteral("N1"));
    root->setMenuBar(bar);
    cxDBGridContainer = new ui::TOrmelGrid(this);
    cxDBGridContainer->setObjectName(QStringLiteral("cxDBGridContainer"));
    cxUserOperDBGrid = cxDBGridContainer->ActiveView();
    cxUserOperDBGrid->setObjectName(QStringLiteral("cxUserOperDBGrid"));
    cxUserOperDBGrid->ColumnFiltering = true;
    cxUserOperDBGrid->CellHints = true;
    cxUserOperDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(cxDBGridContainer, 1);
    // the button exports in the default format, its arrow and the menu bar's "Экспорт" in any format of the
    // export menu; the rows' popup has the column items and the two export entries
    ActionToolBar1 = new QToolBar(this);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    root->insertWidget(0, ActionToolBar1);
    actExport = new QAction(QStringLiteral("Экспорт"), this);
    actExport->setObjectName(QStringLiteral("actExport"));
    actExport->setToolTip(QStringLiteral("Экспорт"));
    actExport->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    // The list must reach index 60 before the icon is taken; without it the action has no icon and
    // the tool bar shows its text instead.
    if (const QList<QIcon>* images = services::MainGridLook().ButtonImages16; images && images->size() > 60)
        actExport->setIcon(images->at(60));
    ActionToolBar1->setToolButtonStyle(actExport->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // The format number travels in the action's data. Without a default item the data stays empty
    // and toInt() gives format 0.
    if (QAction* def = services::GetDefaultMenuItem(services::GlobalExportMenu())) {
        actExport->setData(def->data());
        actExport->setToolTip(def->toolTip().isEmpty() ? def->text() : def->toolTip());
    }
    ExportBtnMenu = new QMenu(this);
    ExportBtnMenu->setObjectName(QStringLiteral("ExportBtnMenu"));
    const auto exportIn = [this](QAction* AItem) { actExportExecute(AItem->data().toInt()); };
    services::CopyMenuItems(ExportBtnMenu, services::GlobalExportMenu(), exportIn);
    actExport->setMenu(ExportBtnMenu);
    ActionToolBar1->addAction(actExport);
    // The tool button exists only once the action has been added to the bar, so its popup mode
    // cannot be set earlier.
    if (auto* b = qobject_cast<QToolButton*>(ActionToolBar1->widgetForAction(actExport)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(actExport, &QAction::triggered, this, [this] { actExportExecute(actExport->data().toInt()); });
    services::CopyMenuItems(TopMenu, services::GlobalExportMenu(), exportIn);
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    GPM_cxDBGridContainer = new services::TGridPopupMenu(cxDBGridContainer, this);
    GPM_cxDBGridContainer->setObjectName(QStringLiteral("GPM_cxDBGridContainer"));
    GPM_cxDBGridContainer->RowsMenu = GridPopupMenu;
    // The plug-ins hear of the popup before the export items are brought up to date for the grid's
    // present state.
    GPM_cxDBGridContainer->OnPopup = [this](int AHitTest) {
        SendGridPopupEvent(AHitTest);
        services::UpdateExportMenuItems(OrmelProperties().DynamicMenuItems, 0, cxUserOperDBGrid, true);
        return true;
    };
    services::AddGridColumnMenuItems(
        GPM_cxDBGridContainer, 0, {}, [this] { cxDBGridContainer->OrmelProperties().RestoreCurrentGrid(true); }, this);
    services::AddExportMenuItems(GridPopupMenu, OrmelProperties().DynamicMenuItems, 0);
    services::SetCustomDrawCell(
        *cxUserOperDBGrid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { CustomDrawCell(AIndex, AOption); });
    StatusBar = new QStatusBar(this);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setMinimumWidth(250);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setMinimumWidth(50);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
    root->addWidget(StatusBar);
    // Filtering and sorting change the proxy and not the dataset, so the count is taken again on
    // the proxy's signals.
    ui::TDataSetProxy& proxy = cxUserOperDBGrid->DataController();
    QObject::connect(&proxy, &QAbstractItemModel::modelReset, this, [this] { DataChanged(); });
    QObject::connect(&proxy, &QAbstractItemModel::layoutChanged, this, [this] { DataChanged(); });
    QObject::connect(&proxy, &QAbstractItemModel::rowsInserted, this, [this] { DataChanged(); });
    QObject::connect(&proxy, &QAbstractItemModel::rowsRemoved, this, [this] { DataChanged(); });
    // every user is found by the log's look-up, also one the user list hides
    if (db::TDataSet* users = services::Services().DataSets().Find(QStringLiteral("rUsersCDS"))) {
        // The user list is shared with the rest of the program. Its filter state is remembered
        // here and put back by the destructor.
        rUsersCDSFiltered = users->Filtered();
        users->SetFiltered(false);
    }
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    plugins::TPluginStandardSite site;
    site.Form = this;
    site.TopMenu = TopMenu;
    site.GridPopupMenu = GridPopupMenu;
    site.Actions = RegisteredActions;
    // These callbacks read the members when called, not now: the dataset and the type are still
    // empty in the constructor and are set later by an Init method.
    site.ActiveView = [this] { return cxUserOperDBGrid; };
    site.TypeGUID = [this] { return FormTypeGUID; };
    site.DataSet = [this] { return CDS_; };
    site.SetTotalRecordCount = [this](int ACount) { SetTotalRecordCount(ACount); };
    FPluginHost = std::make_unique<plugins::TPluginStandardFormHost>(std::move(site));
    QObject::connect(cxUserOperDBGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        services::OpenUserCardFromColumn(*cxUserOperDBGrid, AIndex.column());
        // Plug-in code runs inside a Qt signal here. An exception must not travel on through Qt's
        // event loop, so it ends as a message.
        try {
            FPluginHost->GridDblClick();
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
    });
    resize(760, 420);
    Loaded();
}

T_UserOperFrm::~T_UserOperFrm()
{
    // The plug-ins are detached first, while the grid, the menus and the actions they work with
    // still exist.
    if (FPluginsAttached) {
        try {
            plugins::GetPluginManager().UnInitFormPlugins(this);
        } catch (...) {
            // the manager is gone with the program
        }
    }
    // the layout is kept while the grid still shows its columns
    try {
        cxDBGridContainer->OrmelProperties().StoreCurrentGrid();
    } catch (const std::exception&) {
        // a layout that cannot be kept must not stop the window from closing
    }
    // The layout has just been stored. Automatic storing goes off before the dataset is taken
    // away, so that a grid without its columns is not kept over it.
    cxDBGridContainer->OrmelProperties().AutoStore = false;
    cxUserOperDBGrid->SetDataSet(nullptr);
    if (db::TDataSet* users = services::Services().DataSets().Find(QStringLiteral("rUsersCDS")))
        users->SetFiltered(rUsersCDSFiltered);
    delete DS;
}

// "UserOperCDS_" gives "UserOperCDS" and "_UserOper_12" gives "_UserOper". A name with no later
// underscore, such as "Log" or "___", comes back whole. The result is part of the storage names,
// so a change here makes users lose their saved layouts.
QString T_UserOperFrm::GetFilePrefix(const QString& AName)
{
    int i = 0;
    while (i < AName.size() && AName[i] == QLatin1Char('_'))
        ++i; // underscores at the very start belong to the prefix
    const int cut = AName.indexOf(QLatin1Char('_'), i);
    return cut < 0 ? AName : AName.left(cut);
}

// The log is opened with the record's ID as the Key_ID parameter before CommonInit runs, because
// the columns and the count both come from the opened dataset.
void T_UserOperFrm::InitForCard(db::TDataSet* ADataSet, int ACardID, bool AReopen)
{
    CDS_ = ADataSet;
    DS->SetDataSet(CDS_);
    services::OpenDataSetWithParam(CDS_, Variant(int32_t(ACardID)), QStringLiteral("Key_ID"), AReopen);
    CommonInit(CDS_->RecordCount());
}

void T_UserOperFrm::InitForDataSet(db::TDataSet* ADataSet)
{
    CDS_ = ADataSet;
    DS->SetDataSet(CDS_);
    // A missing or closed dataset counts as 0 records; RecordCount is asked only of an open one.
    CommonInit(CDS_ && CDS_->Active() ? CDS_->RecordCount() : 0);
}

bool T_UserOperFrm::InitForPlugin(const QString& Caption, const QString& AFormTypeGUID, int, int, db::TDataSet* DataSet)
{
    // Set before InitForDataSet, since that call ends by attaching the plug-ins, and they can ask
    // the window for its type. The type also switches on the cell and popup events, which are not
    // sent while it is empty.
    FormTypeGUID = AFormTypeGUID;
    if (!DataSet)
        return false; // nothing to show
    InitForDataSet(DataSet);
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    return true;
}

void T_UserOperFrm::CommonInit(int ACount)
{
    // The prefix comes first because both storage names, the window's below and the grid's in
    // BuildColumns, are made from it.
    FilePrefix = GetFilePrefix(CDS_ ? CDS_->Name() : QString());
    BuildColumns();
    // the window's place and size are kept per kind of log, as its columns are
    OrmelProperties().FormStorageFileName = QStringLiteral("Протокол_операций (") + FilePrefix + QLatin1Char(')');
    OrmelProperties().RestoreForm();
    OrmelProperties().AutoStoreForm = true;
    ShowRecordCount(ACount);
    // Last, so that the plug-ins meet a window whose dataset, columns and count are already in
    // place.
    AttachPlugins();
}

IOPUnknown* T_UserOperFrm::PluginFace()
{
    return FPluginHost->Intf<IOPForm>();
}

void T_UserOperFrm::AttachPlugins()
{
    if (FPluginsAttached || !services::HasServices())
        return;
    // Set before the call and not after it: if InitFormPlugins throws halfway, the destructor
    // still detaches whatever was attached, and a second Init does not attach the plug-ins again.
    FPluginsAttached = true;
    try {
        plugins::GetPluginManager().InitFormPlugins(this, FPluginHost->Intf<IOPStandardForm>(), plugins::pbOperProt);
    } catch (const std::exception&) {
        // a plug-in that fails is reported by the manager; the window works without it
    }
}

void T_UserOperFrm::BuildColumns()
{
    // The Oper_ID field is what marks a dataset as the change log. Any other dataset keeps its own
    // labels and visibility.
    if (CDS_ && CDS_->FindField(QStringLiteral("Oper_ID"))) {
        // the change log's own columns; its keys stay for the code
        static const std::pair<const char*, const char*> kLabels[]
            = {{"User", "Пользователь"}, {"SpUserOperType", "Операция"}, {"Dat", "Дата операции"}, {"Tables", "Информация"},
                {"State", "Состояние объекта"}, {"NDoc", "№ документа"}, {"DDoc", "Дата документа"}};
        // A label equal to the field name means that nobody has set one. "Dat" labelled "Dat"
        // becomes "Дата операции", while a field that already carries its own label keeps it.
        for (const auto& [name, label] : kLabels)
            if (db::TField* f = CDS_->FindField(QString::fromLatin1(name)); f && f->DisplayLabel() == f->FieldName())
                f->SetDisplayLabel(QString::fromUtf8(label));
        for (const char* name : {"ID", "Oper_ID", "User_ID", "Docs_ID", "SpState_ID", "LastAccess", "Key_ID"})
            if (db::TField* f = CDS_->FindField(QString::fromLatin1(name)))
                f->SetVisible(false);
    }
    cxUserOperDBGrid->SetDataSet(CDS_);
    if (!CDS_)
        return;
    // Widths are fitted to the contents first and the saved layout is restored after that, so the
    // widths a user has chosen win over the fitted ones.
    for (int c = 0; c < cxUserOperDBGrid->DataController().columnCount(); ++c)
        cxUserOperDBGrid->resizeColumnToContents(c);
    // Differs from the window's storage name by a space in place of the underscore. Layouts are
    // found again by this exact text.
    cxDBGridContainer->OrmelProperties().StorageName = QStringLiteral("Протокол операций (") + FilePrefix + QLatin1Char(')');
    cxDBGridContainer->OrmelProperties().RestoreCurrentGrid(false);
    // Runs after the restore, because a saved layout could otherwise bring a hidden column back.
    // Fields without a grid column are skipped.
    const db::TFields& fields = CDS_->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const db::TField* f = fields[i];
        const QString& name = f->FieldName();
        const int col = ui::FindColumnIndexByFieldName(*cxUserOperDBGrid, name);
        if (col < 0)
            continue;
        // a field of the code's own is never shown, not even in the column chooser
        if (name.startsWith(QLatin1Char('_')) || !f->Visible())
            ui::SetColumnAvailable(*cxUserOperDBGrid, col, false, false);
    }
}

namespace {

// the plug-ins give their colours as 0x00BBGGRR
QColor PluginColor(int AColor)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, a light
    // blue.
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

} // namespace

void T_UserOperFrm::CustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    // a card's log is drawn as it is; a plug-in's window lets its plug-ins colour each cell
    if (FormTypeGUID.isEmpty() || FDrawFailing)
        return;
    try {
        // The plug-ins are told which cell is painted, whether it is selected and whether it is
        // the current one. They answer by setting colours on this same object, which is read after
        // SendEvent returns.
        auto* info = new plugins::TOrmelGridTableDataCellViewInfo(
            cxUserOperDBGrid, AIndex, AOption.state.testFlag(QStyle::State_Selected), AIndex == cxUserOperDBGrid->currentIndex());
        plugins::TOPRef<IOPEventGridDrawCellInfo> ref(info->Intf<IOPEventGridDrawCellInfo>());
        plugins::GetPluginManager().SendEvent(this, IOPGridDrawCellListener::IID, 0, ref.get());
        // The colour goes to both roles, so a cell keeps its plug-in font colour while its row is
        // selected.
        if (info->FontColorModified())
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
                AOption.palette.setColor(role, PluginColor(info->FontColor()));
        if (info->BrushColorModified())
            AOption.backgroundBrush = QBrush(PluginColor(info->BrushColor()));
    } catch (const std::exception& e) {
        // one message, not one for every cell painted again behind it
        FDrawFailing = true;
        // The message runs its own event loop, in which the grid may paint again and come back
        // here; the flag makes those calls return at once. It is cleared when the message closes,
        // so later painting asks the plug-ins again.
        ui::ShowErrorMsg(QStringLiteral("Произошла ошибка во время прорисовки таблицы (") + QString::fromUtf8(e.what())
            + QStringLiteral(")."));
        FDrawFailing = false;
    }
}

void T_UserOperFrm::SendGridPopupEvent(int AHitTest)
{
    if (FormTypeGUID.isEmpty())
        return;
    try {
        auto* info = new plugins::TOrmelGridPopupEventInfo(AHitTest);
        plugins::TOPRef<IOPEventGridMenuPopupInfo> ref(info->Intf<IOPEventGridMenuPopupInfo>());
        plugins::GetPluginManager().SendEvent(this, IOPGridPopupListener::IID, 0, ref.get());
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

// With 120 records, a total of 500 and 30 rows left by the filter the panels read "Записей:
// 120/500" and "Отфильтровано: 30". The total is left out while it is 0, and the second panel is
// empty when the filter hides nothing.
void T_UserOperFrm::ShowRecordCount(int ACount)
{
    QString text = QStringLiteral("Записей: ") + QString::number(ACount);
    if (TotalRecordCount > 0)
        text += QLatin1Char('/') + QString::number(TotalRecordCount);
    StatusPanel0->setText(text);
    const int filtered = cxUserOperDBGrid->DataController().VisibleRecordCount();
    StatusPanel1->setText(ACount == filtered ? QString() : QStringLiteral("Отфильтровано: ") + QString::number(filtered));
    actExportUpdate();
}

void T_UserOperFrm::actExportUpdate()
{
    // Counts the rows left by the filter, so a filter that hides every record also switches the
    // export off.
    const bool rows = cxUserOperDBGrid->DataController().VisibleRecordCount() > 0;
    actExport->setEnabled(rows);
    TopMenu->setEnabled(rows);
}

void T_UserOperFrm::actExportExecute(int AFormat)
{
    // The format items of both export menus call this method directly and not through actExport,
    // so its enabled state has to be tested here too.
    if (!actExport->isEnabled())
        return;
    services::ExportGridOfForm(cxDBGridContainer, OrmelProperties().Reestr(), AFormat);
}

void T_UserOperFrm::SetTotalRecordCount(int ACount)
{
    TotalRecordCount = ACount;
    ShowRecordCount(CDS_ && CDS_->Active() ? CDS_->RecordCount() : 0);
}

void T_UserOperFrm::DataChanged()
{
    ShowRecordCount(!CDS_ || !CDS_->Active() || CDS_->IsEmpty() ? 0 : CDS_->RecordCount());
}

void ShowCardChangeProtocol(db::TDataSet* ADataSet, int ACardID, bool AReopen, const QString& ACaption)
{
    // The window lives on the stack: leaving this function detaches the plug-ins, stores the
    // layout and restores the user list's filter. ADataSet only has to outlive the call.
    T_UserOperFrm f;
    f.InitForCard(ADataSet, ACardID, AReopen);
    if (!ACaption.isEmpty())
        f.setWindowTitle(ACaption);
    f.ShowModal();
}

void ShowRecordChangeProtocol(db::TDataSet* ACDS, int AMode)
{
    if (!ACDS || !ACDS->Active() || ACDS->IsEmpty())
        return;
    // The log is opened on a copy, so that loading this record's rows does not disturb the data
    // module's own dataset. If the copy cannot be made, no window is shown.
    auto UserOperCDS = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(AMode, &services::Services().DataSets().ClientDataSet(QStringLiteral("UserOperCDS_")),
            UserOperCDS.get(), true, false))
        return;
    ShowCardChangeProtocol(UserOperCDS.get(), ACDS->FieldByName(QStringLiteral("ID")).AsInteger(), true, QString());
    // The copy may go only now, when the modal window that displayed it has already been
    // destroyed.
    services::FreeCDS(UserOperCDS);
}

namespace {

// the cards of other libraries reach the protocol through their hook
const bool kHooked = [] {
    // Runs during static initialisation, when the library is loaded. The bool serves only to give
    // this code an initialiser to run in.
    forms::CardOperationHooks().ChangeProtocol = &ShowRecordChangeProtocol;
    return true;
}();

} // namespace

} // namespace ormel::client::objects
