#include "client/objects/IoLogObjForm.h"

#include "client/forms/CardOperationHooks.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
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
    RefreshBtn = new QPushButton(QStringLiteral("Обновить"), BtnPanel);
    RefreshBtn->setObjectName(QStringLiteral("RefreshBtn"));
    RefreshBtn->setToolTip(QStringLiteral("Обновить (F5)"));
    bl->addWidget(ioFullSyncBtn);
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
    root->addWidget(cxDBGridContainer, 1);
    QObject::connect(ioFullSyncBtn, &QPushButton::clicked, this, [this] { ioFullSyncBtnClick(); });
    QObject::connect(RefreshBtn, &QPushButton::clicked, this, [this] { RefreshBtnClick(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    QObject::connect(f5, &QShortcut::activated, this, [this] { RefreshBtnClick(); });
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
