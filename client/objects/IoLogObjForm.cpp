#include "client/objects/IoLogObjForm.h"

#include "client/forms/CardOperationHooks.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/PlusCellDelegate.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

namespace {

const forms::TListDecl& GridDecl()
{
    static const forms::TListDecl d {.StorageName = QStringLiteral("Протокол информационного обмена"),
        .Columns = {{"Dat", QStringLiteral("Дата"), 16}, {"ioOper", QStringLiteral("Операция"), 36},
            {"ioFlag", QStringLiteral("Результат"), 28}, {"RuDesc", QStringLiteral("Таблица"), 20},
            {"Prim", QStringLiteral("Примечание"), 30}},
        .HiddenFields = {QStringLiteral("ID"), QStringLiteral("Rec_ID")}};
    return d;
}

} // namespace

T_ioLogObjFrm::T_ioLogObjFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_ioLogObjFrm"));
    setWindowTitle(QStringLiteral("Протокол информационного обмена"));
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* bl = new QHBoxLayout(BtnPanel);
    ioFullSyncBtn = new QPushButton(QStringLiteral("Проверить и загрузить изменения"), BtnPanel);
    ioFullSyncBtn->setObjectName(QStringLiteral("ioFullSyncBtn"));
    ioFullSyncBtn->setToolTip(ioFullSyncBtn->text());
    ExportBtn = new QPushButton(QStringLiteral("Экспорт"), BtnPanel);
    ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
    ExportBtn->setToolTip(QStringLiteral("Экспорт (Ctrl+E)"));
    RefreshBtn = new QPushButton(QStringLiteral("Обновить"), BtnPanel);
    RefreshBtn->setObjectName(QStringLiteral("RefreshBtn"));
    RefreshBtn->setToolTip(QStringLiteral("Обновить (F5)"));
    bl->addWidget(ioFullSyncBtn);
    bl->addWidget(ExportBtn);
    bl->addWidget(RefreshBtn);
    bl->addStretch(1);
    root->addWidget(BtnPanel);
    cxDBGridContainer = new ui::TOrmelGrid(this);
    cxDBGridContainer->setObjectName(QStringLiteral("cxDBGridContainer"));
    cxioLogObjDBGrid = cxDBGridContainer->ActiveView();
    cxioLogObjDBGrid->setObjectName(QStringLiteral("cxioLogObjDBGrid"));
    cxioLogObjDBGrid->ColumnFiltering = true;
    cxioLogObjDBGrid->CellHints = true;
    cxioLogObjDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*cxioLogObjDBGrid);
    cxioLogObjDBGrid->setItemDelegate(new services::TPlusCellDelegate(cxioLogObjDBGrid));
    root->addWidget(cxDBGridContainer, 1);
    QObject::connect(ioFullSyncBtn, &QPushButton::clicked, this, [this] { ioFullSyncBtnClick(); });
    QObject::connect(RefreshBtn, &QPushButton::clicked, this, [this] { RefreshBtnClick(); });

    // the rows' popup: the grid's column items and the two export entries
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    GPM_cxDBGridContainer = new services::TGridPopupMenu(cxDBGridContainer, this);
    GPM_cxDBGridContainer->setObjectName(QStringLiteral("GPM_cxDBGridContainer"));
    GPM_cxDBGridContainer->RowsMenu = GridPopupMenu;
    GPM_cxDBGridContainer->OnPopup = [this](int) {
        GridPopupMenuPopup();
        return true;
    };
    services::AddGridColumnMenuItems(
        GPM_cxDBGridContainer, 0, {}, [this] { RestoreGridDefault(); }, this);
    services::AddExportMenuItems(GridPopupMenu, OrmelProperties().DynamicMenuItems, 0);

    // the button exports in the default format; its arrow offers every format of the export menu
    if (QAction* def = services::GetDefaultMenuItem(services::GlobalExportMenu()))
        ExportBtn->setProperty("Tag", def->data());
    ExportBtnMenu = new QMenu(ExportBtn);
    ExportBtnMenu->setObjectName(QStringLiteral("ExportBtnMenu"));
    services::CopyMenuItems(
        ExportBtnMenu, services::GlobalExportMenu(), [this](QAction* AItem) { ExportBtnClick(AItem->data().toInt()); });
    ExportBtn->setMenu(ExportBtnMenu);

    auto action = [this](QAction*& AAction, const char* AName, const QKeySequence& AKeys, std::function<void()> AHandler) {
        AAction = new QAction(this);
        AAction->setObjectName(QString::fromLatin1(AName));
        AAction->setShortcut(AKeys);
        QObject::connect(AAction, &QAction::triggered, this, std::move(AHandler));
        addAction(AAction);
    };
    // the shortcut keeps the first format of the menu, whatever the button's default
    action(ActionExport, "ActionExport", QKeySequence(QStringLiteral("Ctrl+E")), [this] { ExportBtnClick(0); });
    action(ActionRefresh, "ActionRefresh", QKeySequence(Qt::Key_F5), [this] { RefreshBtnClick(); });
    // embedded, the buttons show their captions as hints
    OnEmbed = [this](ui::TOrmelCustomForm&) {
        ExportBtn->setToolTip(ExportBtn->text());
        RefreshBtn->setToolTip(RefreshBtn->text());
    };
    // every user is found by the log's look-ups, also one the user list hides
    if (db::TDataSet* users = services::Services().DataSets().Find(QStringLiteral("rUsersCDS"))) {
        rUsersCDSFiltered = users->Filtered();
        users->SetFiltered(false);
    }
    resize(900, 420);
    Loaded();
}

T_ioLogObjFrm::~T_ioLogObjFrm()
{
    cxioLogObjDBGrid->SetDataSet(nullptr);
    if (db::TDataSet* users = services::Services().DataSets().Find(QStringLiteral("rUsersCDS")))
        users->SetFiltered(rUsersCDSFiltered);
    delete DS;
}

void T_ioLogObjFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, bool ReOpen, const QString& ATableName)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    ObjName = ATableName;
    const db::TField* id = CDS ? CDS->FindField(QStringLiteral("ID")) : nullptr;
    ObjID = id && !id->IsNull() ? id->AsInteger() : 0;
    DS->SetDataSet(CDS_);
    services::OpenDataSetWithParam(CDS_, Variant(int32_t(ObjID)), QStringLiteral("Key_ID"), ReOpen);
    cxioLogObjDBGrid->SetDataSet(CDS_);
    forms::ApplyListDecl(GridDecl(), *cxioLogObjDBGrid, *CDS_);
}

void T_ioLogObjFrm::ioFullSyncBtnClick()
{
    bool ok = false;
    QString error;
    {
        services::THourGlass hg;
        try {
            // the record this card shows, under its own table: the exchange synchronises what the user looks at
            services::RequestIoFullSync(ObjID, ObjName);
            ok = true;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        RefreshBtnClick(); // also after a failed request
    }
    if (!ok) {
        ui::ShowErrorMsg(error);
        return;
    }
    ui::ShowMessageOK(QStringLiteral("Изменения в карточке будут отражены при ее повторном открытии"), ui::miInformation,
        QString(), QStringLiteral("Информация"));
}

void T_ioLogObjFrm::RefreshBtnClick()
{
    if (!RefreshBtn->isEnabled() || RefreshBtn->isHidden() || !CDS_)
        return;
    services::THourGlass hg;
    const int kind = services::GetReestrQueryNameID(services::GetDataSetReestrID(CDS));
    services::RefreshDataSet(CDS_, true, kind, false);
}

void T_ioLogObjFrm::ExportBtnClick(int AFormat)
{
    if (!ExportBtn->isEnabled() || ExportBtn->isHidden())
        return;
    services::ExportGridOfForm(cxDBGridContainer, OrmelProperties().Reestr(), AFormat);
}

void T_ioLogObjFrm::GridPopupMenuPopup()
{
    services::UpdateExportMenuItems(OrmelProperties().DynamicMenuItems, 0, cxioLogObjDBGrid, true);
}

void T_ioLogObjFrm::RestoreGridDefault()
{
    cxDBGridContainer->OrmelProperties().RestoreCurrentGrid(true);
}

void ShowIoLogObj(db::TDataSet* ACDS, int AMode, const QString& ATableName, QWidget* AOwner)
{
    auto rows = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(
            AMode, &services::Services().DataSets().ClientDataSet(QStringLiteral("ioLogObjCDS_")), rows.get(), true, false))
        return;
    try {
        T_ioLogObjFrm f(AOwner);
        f.Init(ACDS, rows.get(), true, ATableName);
        f.ShowModal();
    } catch (...) {
        services::FreeCDS(rows);
        throw;
    }
    services::FreeCDS(rows);
}

namespace {

// the cards of other libraries reach the log through their hook
const bool kHooked = [] {
    forms::CardOperationHooks().ExchangeLog = &ShowIoLogObj;
    return true;
}();

} // namespace

} // namespace ormel::client::objects
