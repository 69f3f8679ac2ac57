#include "client/leases/ArDetailForms.h"
#include "client/forms/FieldValues.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/money/RentCalls.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_ArObjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ArSubjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ArSumFrm);
ORMEL_REGISTER_WINDOW(T_ArObjDoljaFrm, &T_ArObjDoljaFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;

void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

void EditRow(db::TDataSet* ADataSet)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

QPushButton* AddButton(QHBoxLayout* ALayout, QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

} // namespace

TArDetailForm::TArDetailForm(QWidget* AParent, const char* AName, const QString& ACaption, const char* ATable,
    const char* ACurrentName, const char* AGenerator)
    : TOrmelForm(AParent)
    , FTable(QString::fromLatin1(ATable))
    , FGenerator(QString::fromLatin1(AGenerator ? AGenerator : ATable))
    , FCurrentName(ACurrentName)
{
    setObjectName(QString::fromLatin1(AName));
    setWindowTitle(ACaption);
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid, 1);
    EditPanel = new QWidget(this);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    root->addWidget(EditPanel);
    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* bl = new QHBoxLayout(BtnPanel);
    bl->setContentsMargins(0, 0, 0, 0);
    AddBtn = AddButton(bl, BtnPanel, "AddBtn", QStringLiteral("Добавить"));
    DelBtn = AddButton(bl, BtnPanel, "DelBtn", QStringLiteral("Удалить"));
    bl->addStretch(1);
    root->addWidget(BtnPanel);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddRow(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    // the form is the current one of its kind while it lives; the one before comes back at its end
    if (FCurrentName && services::HasServices())
        FPrevious = services::Services().Windows().Register(QString::fromLatin1(FCurrentName), this);
}

TArDetailForm::~TArDetailForm()
{
    if (FCurrentName && services::HasServices()) {
        const QString name = QString::fromLatin1(FCurrentName);
        if (services::Services().Windows().Find(name) == this)
            services::Services().Windows().Register(name, FPrevious);
    }
    delete DS;
}

void TArDetailForm::FocusEditor(const QString& AName)
{
    if (auto* w = findChild<QWidget*>(AName); w && w->isEnabled())
        w->setFocus();
}

void TArDetailForm::RefreshCommands(const QString&)
{
    RefreshControls();
}

bool TArDetailForm::EditorReadOnly(const QString& AName) const
{
    auto* e = dynamic_cast<ui::TOrmelDataEditor*>(findChild<QWidget*>(AName));
    return !e || e->ReadOnly();
}

void TArDetailForm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    auto* card = dynamic_cast<TArCardFrm*>(&ACard);
    if (!card)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы \"%1\"!").arg(AAlias));
    int mode = card->Mode();
    // a re-initialised copy works on the rows it copied; a locked card only shows them
    if (card->InReInit && mode == 4)
        mode = 2;
    if (mode == 2 && card->CardIsLocked()
        && (AAlias == QLatin1String("ArSubj") || AAlias == QLatin1String("ArObj") || AAlias == QLatin1String("ArObjFrom")))
        mode = 1;
    if (!CDS_)
        CDS_ = card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(DataSetName())), AAlias,
            card, true, true, true, mode, false);
    if (card->InReInit || mode != FMode || CardFrm != card)
        InitDetail(*card, mode);
}

void TArDetailForm::InitDetail(TArCardFrm& ACard, int AMode)
{
    CardFrm = &ACard;
    CDS = ACard.CDS;
    const int reestr = ACard.OrmelProperties().Reestr();
    int mode = AMode == 7 ? 1 : AMode;
    bool perRecord = false;
    if (mode != 1 && !services::CheckUserRights(CDS, reestr, mode == 4 ? 3 : mode, FTable, -1, true, perRecord, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    OrmelProperties().SetReestr(reestr);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    const Variant key = CDS->FieldByName(QStringLiteral("Main_ID")).Value();
    BeforeOpenRows();
    // a new contract has no rows yet: its own key reads none
    services::OpenDataSetWithParam(CDS_, key.IsEmptyOrNull() ? Variant(int32_t(0)) : key, QStringLiteral("Key_ID"), true);
    ApplyColumns(); // a reopened dataset has its fields anew
    if (AMode == 4 && ACard.OldCDSID != 0 && CopiedWithContract() && CDS_->IsEmpty())
        CopyRowsOf(ACard.OldCDSID);
    AfterOpen();
    RefreshControls();
}

void TArDetailForm::CopyRowsOf(int AOldKeyID)
{
    auto& source = services::Services().DataSets().ClientDataSet(QString::fromLatin1(DataSetName()));
    // the copied contract's rows through a copy of their own, read only
    auto old = std::make_unique<TOrmelClientDataSet>();
    struct TFree {
        std::unique_ptr<TOrmelClientDataSet>& DataSet;
        ~TFree() { services::FreeCDS(DataSet); } // the server's provider copy goes with it
    } free {old};
    if (!services::CloneClientDataSet(1, &source, old.get(), false, false)
        || !services::OpenDataSetWithParam(old.get(), Variant(int32_t(AOldKeyID)), QStringLiteral("Key_ID"), true)
        || !old->Active())
        return;
    const Variant key = CDS->FieldByName(QStringLiteral("Main_ID")).Value();
    const Variant doc = CDS->FieldByName(QStringLiteral("ID")).Value();
    for (old->First(); !old->Eof(); old->Next()) {
        const int id = services::GetGenValue(FGenerator, true);
        if (id == 0)
            break;
        CDS_->Append();
        for (db::TField* f : CDS_->Fields()) {
            if (f->FieldKind() != db::TFieldKind::fkData || f->ReadOnly())
                continue;
            if (const db::TField* from = old->FindField(f->FieldName()); from && !from->IsNull())
                f->SetValue(from->Value());
        }
        CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        Put(CDS_, "Key_ID", key);
        Put(CDS_, "Arenda_ID", doc);
        CDS_->Post();
    }
    CDS_->First();
}

bool TArDetailForm::OwnRow() const
{
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty() && IntOf(CDS_, "Arenda_ID") == IntOf(CDS, "ID");
}

void TArDetailForm::RefreshControls()
{
    const bool edit = FMode == 2 || FMode == 3 || FMode == 4;
    AddBtn->setEnabled(edit);
    DelBtn->setEnabled(edit && OwnRow());
    for (QWidget* w : EditPanel->findChildren<QWidget*>())
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w))
            e->SetReadOnly(!edit);
}

bool TArDetailForm::AddRow()
{
    if (!CDS_ || !CDS_->Active())
        return false;
    const int id = services::GetGenValue(FGenerator, true);
    if (id == 0)
        return false;
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    BeforeAppend();
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    Put(CDS_, "Key_ID", CDS->FieldByName(QStringLiteral("Main_ID")).Value());
    Put(CDS_, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
    FillNewRow();
    RefreshControls();
    return true;
}

void TArDetailForm::DelBtnClick()
{
    if (!OwnRow())
        return;
    CDS_->Delete();
    MirrorToCard();
    RefreshControls();
}

// -- objects ------------------------------------------------------------------------------------------

T_ArObjFrm::T_ArObjFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArObjFrm", QStringLiteral("Объекты договора"), "ArObj")
{
    using Self = T_ArObjFrm;
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID", QStringLiteral("Код объекта")),
            Field(ORMEL_MEMBER(IsOsnDBEdit), "IsOsn", QStringLiteral("Основной")),
            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Начало")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Окончание")).OfKind(ui::TValueKind::vkDate),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    AddBtn->setText(QStringLiteral("Добавить объект"));
    ObjBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "ObjBtn", QStringLiteral("Объект"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(1, ObjBtn);
    QObject::connect(ObjBtn, &QPushButton::clicked, this, [this] { ObjBtnClick(); });
    DoljaBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "DoljaBtn", QStringLiteral("Доля"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(2, DoljaBtn);
    QObject::connect(DoljaBtn, &QPushButton::clicked, this, [this] { DoljaBtnClick(); });
    KoefBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "KoefBtn", QStringLiteral("Коэффициенты"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(3, KoefBtn);
    QObject::connect(KoefBtn, &QPushButton::clicked, this, [this] { KoefBtnClick(); });
    RunDoljaDialog = [](T_ArObjDoljaFrm& ADialog) { return ADialog.exec(); };
    Loaded();
}

db::TClientDataSet* T_ArObjFrm::ObjectRows(db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam)
{
    // the card's own working copy, saved with it in its one call, read per object
    if (!ASet)
        ASet = CardFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ASource)),
            QString::fromLatin1(AAlias), CardFrm, true, true, true, FMode, false);
    auto* c = dynamic_cast<db::TClientDataSet*>(ASet);
    if (!c)
        return nullptr;
    const int object = IntOf(CDS_, "ID");
    // unsaved rows stay until the card saves them: the other objects' are only hidden meanwhile
    if (c->Active() && c->ChangeCount() > 0) {
        c->SetFilter(QString::fromLatin1(AParam) + QStringLiteral(" = ") + QString::number(object));
        c->SetFiltered(true);
    } else {
        c->SetFiltered(false);
        services::OpenDataSetWithParam(c, Variant(int32_t(object)), QString::fromLatin1(AParam), true);
    }
    return c;
}

void T_ArObjFrm::DoljaBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    auto* c = ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID");
    if (!c)
        return;
    const int savePoint = c->SavePoint();
    T_ArObjDoljaFrm dialog(this);
    dialog.Init(CDS, CDS_, c, FMode);
    if (RunDoljaDialog(dialog) != QDialog::Accepted) {
        if (c->State() == db::dsEdit || c->State() == db::dsInsert)
            c->Cancel();
        c->SetSavePoint(savePoint);
    }
}

bool T_ArObjFrm::IsLandObject() const
{
    if (!CardFrm || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    if (QLatin1String(CardFrm->Table().KindField) == QLatin1String("SpLArDogType_ID"))
        return true;
    try {
        return services::GetReestrQueryNameID(IntOf(CDS_, "SpReestr_ID")) == 3;
    } catch (const EOrmelError&) {
        return false;
    }
}

void T_ArObjFrm::KoefBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    const bool land = IsLandObject();
    // a plot's coefficients, zone and share; a premises' coefficients, purposes, characteristics, zone and parts
    std::vector<db::TClientDataSet*> rows;
    auto* zones = ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID");
    if (land)
        rows = {ObjectRows(FKoef, "_LKoefCDS", "ArObjLKoef", "ArObj_ID"), zones,
            ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID"),
            ObjectRows(FLandUse, "_NaznCDS", "ArObjLNazn", "ArObj_ID")};
    else {
        // the data module makes a dataset when first asked: the parts' own rows before the parts are copied
        for (const char* detail : {"__PartsKoefCDS", "__PartsNaznCDS", "__PartsDescCDS"})
            services::Services().DataSets().DataSet(QString::fromLatin1(detail));
        rows = {ObjectRows(FPremisesKoef, "_KoefCDS", "ArObjKoef", "ArObj_ID"), zones,
            ObjectRows(FParts, "_PartsCDS", "ArObjParts", "ArObj_ID"), ObjectRows(FDesc, "_DescCDS", "ArObjDesc", "ArObj_ID"),
            ObjectRows(FNazn, "_ANaznCDS", "ArObjNazn", "ArObj_ID")};
    }
    if (std::find(rows.begin(), rows.end(), nullptr) != rows.end())
        return;
    // the object's own areas, only shown
    db::TDataSet*& areas = land ? FAreas : FPremisesAreas;
    if (!areas)
        areas = CardFrm->CreateDetailDataSet(
            &services::Services().DataSets().DataSet(land ? QStringLiteral("LKoefCDS_") : QStringLiteral("KoefCDS_")),
            land ? QStringLiteral("ArObjS") : QStringLiteral("ArObjPremisesS"), CardFrm, false, true, true, 1, false);
    if (areas) {
        areas->SetFilter(QStringLiteral("SpKoef_ID = 1"));
        areas->SetFiltered(true);
    }
    // what the window changes goes back unless it is confirmed
    std::vector<std::pair<db::TClientDataSet*, int>> points;
    rows.push_back(dynamic_cast<db::TClientDataSet*>(CDS_));
    for (db::TClientDataSet* c : rows)
        if (c)
            points.emplace_back(c, c->SavePoint());
    auto ds = [&](size_t AIndex) { return static_cast<db::TDataSet*>(rows[AIndex]); };
    db::TDataSet* docs = CardFrm->DetailDataSet(QStringLiteral("Docs"));
    int result = QDialog::Rejected;
    const bool opened = land ? services::OpenServiceWindow(QStringLiteral("T_LArKoefFrm"),
                            {{"AdmMainCDS", CDS}, {"CDS_", CDS_}, {"_LNaznCDS", ds(3)}, {"_KCDS", ds(0)}, {"_ZonaCDS", ds(1)},
                                {"SCDS_", areas}, {"_DoljaCDS", ds(2)}, {"Mode", FMode}, {"DocsCDS", docs}, {"InitDocID", 0}},
                            &result)
                             : services::OpenServiceWindow(QStringLiteral("T_ArKoefFrm"),
                                 {{"AdmMainCDS", CDS}, {"CDS_", CDS_}, {"_PartsCDS", ds(2)}, {"_KCDS", ds(0)},
                                     {"_DescCDS", ds(3)}, {"_ANaznCDS", ds(4)}, {"_ZonaCDS", ds(1)}, {"_LNaznCDS", nullptr},
                                     {"SCDS_", areas}, {"Mode", FMode}, {"DocsCDS", docs}, {"InitDocID", 0}},
                                 &result);
    if (opened && result == QDialog::Accepted)
        return;
    for (auto& [c, point] : points) {
        if (c->State() == db::dsEdit || c->State() == db::dsInsert)
            c->Cancel();
        c->SetSavePoint(point);
    }
}

void T_ArObjFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Объекты договора"),
        .Columns = {{"Obj_ID", QStringLiteral("Код"), 8}, {"ObjName", QStringLiteral("Объект"), 40},
            {"S", QStringLiteral("Площадь"), 10}, {"IsOsn", QStringLiteral("Осн."), 4}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}}};
    ApplyListDecl(d, *Grid, *CDS_);
    HookIsOsn();
}

void T_ArObjFrm::HookIsOsn()
{
    db::TField* f = CDS_->FindField(QStringLiteral("IsOsn"));
    if (!f)
        return;
    f->OnValidate = [this](db::TField& AField) {
        // the contract always has one main object: taking the mark away keeps it
        if (!FSettingMain && AField.AsString() != QLatin1String("Y") && FMainRowID != 0 && IntOf(CDS_, "ID") == FMainRowID)
            throw EAbort();
    };
}

void T_ArObjFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    IsFrom = AAlias == QLatin1String("ArObjFrom");
    TArDetailForm::Init(ACard, AAlias);
}

void T_ArObjFrm::BeforeOpenRows()
{
    // an exchange contract keeps what it gives and what it takes apart; any other shows all its objects
    auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
    db::TParam* p = c ? c->Params().FindParam(QStringLiteral("FromTo")) : nullptr;
    if (p)
        p->SetValue(CardFrm && CardFrm->IsWithFrom ? Variant(IsFrom) : Variant::Null());
}

void T_ArObjFrm::BeforeAppend()
{
    FHasMain = false;
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        FHasMain = FHasMain || CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y");
}

void T_ArObjFrm::AfterOpen()
{
    FMainRowID = 0;
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y"))
            FMainRowID = IntOf(CDS_, "ID");
    if (!here.IsEmptyOrNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    // every contract object has its coefficients window: the plots' or the premises'
    KoefBtn->setVisible(CardFrm != nullptr && !IsFrom);
}

void T_ArObjFrm::FillNewRow()
{
    FSettingMain = true;
    Put(CDS_, "IsOsn", Variant(FHasMain || IsFrom ? QStringLiteral("N") : QStringLiteral("Y")));
    FSettingMain = false;
    Put(CDS_, "FromTo", Variant(IsFrom));
    Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
}

bool T_ArObjFrm::AddObject(int AObjID)
{
    if (!AddRow())
        return false;
    Put(CDS_, "Obj_ID", Variant(int32_t(AObjID)));
    CDS_->Post();
    MirrorToCard();
    return true;
}

void T_ArObjFrm::SetMainObject()
{
    if (!CDS_ || CDS_->IsEmpty())
        return;
    const Variant id = CDS_->FieldByName(QStringLiteral("ID")).Value();
    FSettingMain = true;
    try {
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
            const bool main = CDS_->FieldByName(QStringLiteral("ID")).Value() == id;
            if ((CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y")) != main) {
                EditRow(CDS_);
                Put(CDS_, "IsOsn", Variant(main ? QStringLiteral("Y") : QStringLiteral("N")));
                CDS_->Post();
            }
        }
    } catch (...) {
        FSettingMain = false;
        throw;
    }
    FSettingMain = false;
    CDS_->Locate(QStringLiteral("ID"), id);
    MirrorToCard();
}

void T_ArObjFrm::MirrorToCard()
{
    // the card counts and names the objects it takes, not those it gives
    if (!CDS || !CDS_ || !CDS_->Active() || IsFrom)
        return;
    int count = 0;
    Variant main;
    FMainRowID = 0;
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
        ++count;
        if (CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y")) {
            main = CDS_->FieldByName(QStringLiteral("Obj_ID")).Value();
            FMainRowID = IntOf(CDS_, "ID");
        }
    }
    if (!here.IsEmptyOrNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    const bool changed = !(CDS->FieldByName(QStringLiteral("Obj_ID")).Value() == (main.IsEmpty() ? Variant::Null() : main));
    EditRow(CDS);
    Put(CDS, "ObjCount", Variant(int32_t(count)));
    Put(CDS, "Obj_ID", main.IsEmpty() ? Variant::Null() : main);
    if (changed && CardFrm)
        CardFrm->OsnObjChanged();
}

// -- subjects -----------------------------------------------------------------------------------------

T_ArSubjFrm::T_ArSubjFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArSubjFrm", QStringLiteral("Субъекты договора"), "ArSubj")
{
    using Self = T_ArSubjFrm;
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(SubjIDDBEdit), "Subj_ID", QStringLiteral("Код субъекта")),
            Field(ORMEL_MEMBER(SubjTypeDBEdit), "SpSubjType_ID", QStringLiteral("Тип")).List("SpSubjTypeCDS"),
            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Начало")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Окончание")).OfKind(ui::TValueKind::vkDate),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    AddBtn->setText(QStringLiteral("Добавить субъект"));
    SubArObjBtn = new QPushButton(QStringLiteral("Объект субаренды"), BtnPanel);
    SubArObjBtn->setObjectName(QStringLiteral("SubArObjBtn"));
    if (auto* bl = qobject_cast<QBoxLayout*>(BtnPanel->layout()))
        bl->insertWidget(bl->indexOf(DelBtn) + 1, SubArObjBtn);
    QObject::connect(SubArObjBtn, &QPushButton::clicked, this, [this] { SubArObjBtnClick(); });
    Loaded();
}

void T_ArSubjFrm::SubArObjBtnClick()
{
    if (!CardFrm)
        return;
    CardFrm->CreateArObjTab(false);
    db::TDataSet* objects = CardFrm->DetailDataSet(QStringLiteral("ArObj"));
    if (!objects)
        return;
    db::TDataSet* subLease = nullptr;
    services::FindClientDataSetByField(CDS_, subLease, QStringLiteral("Parts_ID"));
    const bool row = subLease && subLease->Active() && !subLease->IsEmpty();
    const bool choose = row && FMode != 1 && FMode != 7;
    const db::TField* part = row ? subLease->FindField(QStringLiteral("Parts_ID")) : nullptr;
    const int initID = part && !part->IsNull() ? part->AsInteger() : 0;
    if (!services::ShowApArParts(objects, initID, choose) || !choose)
        return;
    const services::tSprCommonRecord& choice = services::SprChoice();
    if (subLease->State() != db::dsEdit && subLease->State() != db::dsInsert)
        subLease->Edit();
    const std::pair<const char*, Variant> values[]
        = {{"SpReestr_ID", choice.SpReestr_ID}, {"SpPodReestr_ID", choice.SpPodreestr_ID}, {"SpPartsName_ID", choice.Other},
            {"SpNazn_ID", choice.Other1}, {"NaznVal", choice.Other2}, {"Parts_ID", Variant(choice.ID)}};
    for (const auto& [field, value] : values)
        if (db::TField* f = subLease->FindField(QString::fromLatin1(field)))
            f->SetValue(value);
}

void T_ArSubjFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Субъекты договора"),
        .Columns = {{"Subj_ID", QStringLiteral("Код"), 8}, {"ArName", QStringLiteral("Наименование"), 40},
            {"INN", QStringLiteral("ИНН"), 12}, {"SubjType", QStringLiteral("Тип"), 12}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}}};
    ApplyListDecl(d, *Grid, *CDS_);
}

bool T_ArSubjFrm::CopiedWithContract() const
{
    return services::ReadConstValue(QStringLiteral("AddAsSubjInLArenda"), QStringLiteral("Y"), true) == QLatin1String("Y");
}

int T_ArSubjFrm::ProposedSubjType(const std::vector<int>& ATypes, bool AAgreement)
{
    if (AAgreement)
        return 2;
    return std::find(ATypes.begin(), ATypes.end(), 1) == ATypes.end() ? 1 : 0;
}

void T_ArSubjFrm::BeforeAppend()
{
    FTypes.clear();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        FTypes.push_back(IntOf(CDS_, "SpSubjType_ID"));
}

void T_ArSubjFrm::FillNewRow()
{
    const int type = ProposedSubjType(FTypes, IntOf(CDS, "IsDopSogl") == 1);
    if (type != 0)
        Put(CDS_, "SpSubjType_ID", Variant(int32_t(type)));
    Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
}

bool T_ArSubjFrm::AddSubject(int ASubjID, const QString& AName)
{
    if (!AddRow())
        return false;
    Put(CDS_, "Subj_ID", Variant(int32_t(ASubjID)));
    Put(CDS_, "ArName", Variant(AName));
    CDS_->Post();
    MirrorToCard();
    return true;
}

void T_ArSubjFrm::MirrorToCard()
{
    if (!CDS || !CDS_ || !CDS_->Active())
        return;
    Variant subject, name;
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (IntOf(CDS_, "SpSubjType_ID") == 1 && CDS_->FieldByName(QStringLiteral("EndDat")).IsNull()) {
            subject = CDS_->FieldByName(QStringLiteral("Subj_ID")).Value();
            name = CDS_->FieldByName(QStringLiteral("ArName")).Value();
        }
    if (!here.IsEmptyOrNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    if (subject.IsEmpty())
        return;
    const bool changed = !(CDS->FieldByName(QStringLiteral("ArID")).Value() == subject);
    EditRow(CDS);
    Put(CDS, "ArID", subject);
    Put(CDS, "ArName", name);
    if (changed && CardFrm)
        CardFrm->OsnSubjChanged();
}

// -- shares of an object ------------------------------------------------------------------------------

T_ArObjDoljaFrm::T_ArObjDoljaFrm(QWidget* AParent)
    : TArDetailForm(
        AParent, "_ArObjDoljaFrm", QStringLiteral("Доли объекта по договору"), "ArObj_Dolja", "Tek_ArObjDoljaFrm", "ArObj_Dolja")
{
    using Self = T_ArObjDoljaFrm;
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Доля"),
                {
                    Field(ORMEL_MEMBER(DoljaUpDBEdit), "Dolja_Up", QStringLiteral("числитель")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down", QStringLiteral("знаменатель")),
                }),
            Row(QStringLiteral("Период действия"),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
            Field(ORMEL_MEMBER(DoljaPrimDBEdit), "Dolja_Prim", QStringLiteral("Примечание")),
        });
    static const TNode doc = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(DogNumDBEdit), "DogNum", QStringLiteral("Номер")),
            Field(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("от")).OfKind(ui::TValueKind::vkDate),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    DocPanel = new QGroupBox(QStringLiteral("Согласно договору/доп. соглашению:"), EditPanel);
    DocPanel->setObjectName(QStringLiteral("DocPanel"));
    new QVBoxLayout(DocPanel);
    Build(*this, doc, DocPanel, DS);
    l->addWidget(DocPanel);
    AddBtn->setText(QStringLiteral("Добавить долю"));
    DelBtn->setText(QStringLiteral("Удалить долю"));
    auto* bl = static_cast<QHBoxLayout*>(BtnPanel->layout());
    OkBtn = AddButton(bl, BtnPanel, "OkBtn", QStringLiteral("Выполнить"));
    CancelBtn = AddButton(bl, BtnPanel, "CancelBtn", QStringLiteral("Отменить"));
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    Loaded();
}

bool T_ArObjDoljaFrm::Init(db::TDataSet* AArCDS, db::TDataSet* AObjCDS, db::TDataSet* ASharesCDS, int AEditMode)
{
    if (!AArCDS || !AObjCDS || !ASharesCDS)
        return false;
    FIsEvent = false;
    CDS = AArCDS;
    ObjCDS = AObjCDS;
    CDS_ = ASharesCDS;
    FMode = AEditMode == 7 ? 1 : AEditMode == 4 ? 3 : AEditMode;
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    ApplyColumns();
    // the tax-potential contracts keep no document of a share
    bool tax = false;
    try {
        tax = services::IsReestrInItemOf(IntOf(CDS, "SpArDogType_ID"), QStringLiteral("sNPForm"));
    } catch (const EOrmelError&) { // a register outside the tree has its documents
    }
    DocPanel->setVisible(!tax);
    for (ui::TOrmelDataEditor* e : {DogNumDBEdit, DogDatDBEdit})
        e->SetReadOnly(true);
    RefreshControls();
    FIsEvent = true;
    return true;
}

void T_ArObjDoljaFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Доли объекта по договору"),
        .Columns = {{"Dolja", QStringLiteral("Доля"), 8}, {"Dolja_Up", QStringLiteral("Доля числитель"), 8},
            {"Dolja_Down", QStringLiteral("Доля знаменатель"), 8}, {"DoljaProc", QStringLiteral("Процент"), 8},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"DogS", QStringLiteral("Площадь по договору"), 10}, {"S", QStringLiteral("Общая площадь"), 10},
            {"Arenda_ID", QStringLiteral("Код договора/доп.соглашения"), 8},
            {"DogNum", QStringLiteral("№ договора/доп.соглашения"), 14},
            {"DogDat", QStringLiteral("Дата договора/доп.соглашения"), 10}, {"Dolja_Prim", QStringLiteral("Примечание"), 30}}};
    ApplyListDecl(d, *Grid, *CDS_);
}

bool T_ArObjDoljaFrm::OwnRow() const
{
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty();
}

void T_ArObjDoljaFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    const bool edit = FMode != 1;
    OkBtn->setEnabled(edit);
    for (ui::TOrmelDataEditor* e : {DoljaUpDBEdit, DoljaDownDBEdit, BegDatDBEdit, EndDatDBEdit, DoljaPrimDBEdit})
        e->SetReadOnly(!edit || !OwnRow());
    for (ui::TOrmelDataEditor* e : {DogNumDBEdit, DogDatDBEdit})
        e->SetReadOnly(true);
}

void T_ArObjDoljaFrm::FillNewRow()
{
    Put(CDS_, "Key_ID", ObjCDS->FieldByName(QStringLiteral("ID")).Value());
    if (const db::TField* s = ObjCDS->FindField(QStringLiteral("S")))
        Put(CDS_, "S", s->Value());
    for (const char* f : {"DogNum", "DogDat"})
        if (CDS->FindField(QString::fromLatin1(f)))
            Put(CDS_, f, CDS->FieldByName(QString::fromLatin1(f)).Value());
    Put(CDS_, "Dolja_Up", Variant(1.0));
    Put(CDS_, "Dolja_Down", Variant(1.0));
    // a share an agreement sets lasts for the agreement's term; a contract's is open
    if (IntOf(CDS, "IsDopSogl") == 1) {
        Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
        Put(CDS_, "EndDat", CDS->FieldByName(QStringLiteral("EndDat")).Value());
    }
    DoljaUpDBEdit->setFocus();
}

void T_ArObjDoljaFrm::OkBtnClick()
{
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post(); // a refused share keeps the dialog open
    accept();
}

// -- planned sums -------------------------------------------------------------------------------------

namespace {

const TDateTime kNoDate = TDateTime::EncodeDate(1900, 1, 1);
const TDateTime kOpenEnd = TDateTime::EncodeDate(2079, 1, 1);

bool IsSet(TDateTime ADate)
{
    return !IsEmptyDate(ADate);
}

TDateTime DateField(const db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

QString DateText(TDateTime ADate)
{
    return IsSet(ADate) ? ADate.ToQDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

Variant DateOrNull(TDateTime ADate, bool AOpenEndIsNull = false)
{
    if (!IsSet(ADate) || (AOpenEndIsNull && ADate >= kOpenEnd))
        return Variant::Null();
    return Variant(ADate);
}

bool YesAnswer(const QString& AText, int AIcon)
{
    return ui::MessageDlgButtons(AText, AIcon, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) == 1;
}

} // namespace

T_ArSumFrm::T_ArSumFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArSumFrm", QStringLiteral("Суммы планируемой платы по ДОГОВОРУ"), "ArSum")
{
    using Self = T_ArSumFrm;
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Плата нормативная"),
                {
                    Field(ORMEL_MEMBER(ArSumDBEdit), "ArSum"),
                    Field(ORMEL_MEMBER(ArLgotSumDBEdit), "ArLgotSum", QStringLiteral("Плата фактическая")),
                    Field(ORMEL_MEMBER(ArDatSumDBEdit), "ArDatSum", QStringLiteral("Дата расчета"))
                        .OfKind(ui::TValueKind::vkDate),
                }),
            Row(QStringLiteral("Начало"),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Окончание")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(IsManualDBEdit), "IsManual", QStringLiteral("Ручной ввод")),
                    Field(ORMEL_MEMBER(WithNDSDBEdit), "WithNDS", QStringLiteral("Учет НДС")),
                }),
            Field(ORMEL_MEMBER(ArTextSumDBEdit), "ArTextSum", QStringLiteral("Расчет")),
            Field(ORMEL_MEMBER(ArSTextSumDBEdit), "ArSTextSum", QStringLiteral("Расчет 2")),
        });
    static const TNode doc = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(DogNumDBEdit), "DogNum", QStringLiteral("Номер")),
            Field(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(DeliveryDatDBEdit), "DeliveryDat", QStringLiteral("Дата выдачи")).OfKind(ui::TValueKind::vkDate),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    DocPanel = new QGroupBox(QStringLiteral("Согласно договору/доп. соглашению"), EditPanel);
    DocPanel->setObjectName(QStringLiteral("DocPanel"));
    new QVBoxLayout(DocPanel);
    Build(*this, doc, DocPanel, DS);
    l->addWidget(DocPanel);
    for (ui::TOrmelDataEditor* e : {DogNumDBEdit, DogDatDBEdit, DeliveryDatDBEdit})
        e->SetReadOnly(true);
    AddBtn->setText(QStringLiteral("Добавить сумму вручную"));
    DelBtn->setText(QStringLiteral("Удалить сумму"));
    auto* bl = static_cast<QHBoxLayout*>(BtnPanel->layout());
    OperBtn = new QPushButton(QStringLiteral("Операции"), BtnPanel);
    OperBtn->setObjectName(QStringLiteral("OperBtn"));
    auto* menu = new QMenu(OperBtn);
    menu->setObjectName(QStringLiteral("OperMenu"));
    AutoCalcItem = menu->addAction(QStringLiteral("Автоматический расчет суммы"));
    AutoCalcItem->setObjectName(QStringLiteral("AutoCalcItem"));
    ShowOperItem = menu->addAction(QStringLiteral("Показать в журнале операций"));
    ShowOperItem->setObjectName(QStringLiteral("ShowOperItem"));
    menu->addSeparator();
    // the card's own drop-down of sum operations is not there yet: its run over all periods sits here
    AutoSumItem = menu->addAction(QStringLiteral("Авторасчет сумм за периоды в документ"));
    AutoSumItem->setObjectName(QStringLiteral("AutoSumItem"));
    OperBtn->setMenu(menu);
    bl->insertWidget(2, OperBtn);
    NeedUNachPlatCB = new QCheckBox(QStringLiteral("Требует администрирование поступлений"), BtnPanel);
    NeedUNachPlatCB->setObjectName(QStringLiteral("NeedUNachPlatCB"));
    NeedUNachPlatCB->setVisible(false);
    bl->addWidget(NeedUNachPlatCB);
    QObject::connect(AutoCalcItem, &QAction::triggered, this, [this] { RunAutoCalc(); });
    QObject::connect(ShowOperItem, &QAction::triggered, this, [this] { ShowOperation(); });
    QObject::connect(AutoSumItem, &QAction::triggered, this, [this] { AutoSum(); });
    QObject::connect(NeedUNachPlatCB, &QCheckBox::clicked, this, [this](bool AOn) {
        db::TDataSet* checks = CardFrm ? CardFrm->GetChecksCDSForUNachPlatAdmin() : nullptr;
        if (checks)
            services::MarkNeedUNachPlat(AOn, checks, CDS, false);
    });
    Calc = [this](TDateTime ADat, TCalcResult& R) {
        return services::CalcArSum(CDS, R.ArSum, R.ArLgotSum, ADat, R.ArTextSum, R.ArSTextSum, R.BegDat, R.EndDat, R.ErrorText);
    };
    Loaded();
}

void T_ArSumFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Суммы планируемой платы"),
        .Columns = {{"ArSum", QStringLiteral("Плата нормативная"), 14}, {"ArLgotSum", QStringLiteral("Плата фактическая"), 14},
            {"ArDatSum", QStringLiteral("Дата расчета"), 10}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}, {"DogNum", QStringLiteral("Номер"), 12},
            {"DogDat", QStringLiteral("Дата"), 10}, {"DeliveryDat", QStringLiteral("Дата подписания"), 10},
            {"IsManual", QStringLiteral("Ручной ввод"), 4}, {"WithNDS", QStringLiteral("Учет НДС"), 4},
            {"UPlatOper_ID", QStringLiteral("Код автоматической операции"), 8}}};
    ApplyListDecl(d, *Grid, *CDS_);
    HookManualSums();
}

void T_ArSumFrm::AfterOpen()
{
    UNPReestr = services::GetUNPReestrForArDogType(IntOf(CDS, "SpArDogType_ID"));
    const bool nds = services::ReadConstValue(QStringLiteral("ShowArSumWithNDS"), QStringLiteral("N")) == QLatin1String("Y");
    WithNDSDBEdit->setVisible(nds && CDS_->FindField(QStringLiteral("WithNDS")));
    ArSTextSumDBEdit->setVisible(CDS_->FindField(QStringLiteral("ArSTextSum")) != nullptr);
    IsManualDBEdit->setVisible(CDS_->FindField(QStringLiteral("IsManual")) != nullptr);
    DeliveryDatDBEdit->setVisible(CDS_->FindField(QStringLiteral("DeliveryDat")) != nullptr);
    ShowOperItem->setVisible(CDS_->FindField(QStringLiteral("UPlatOper_ID")) != nullptr);
    InitNeedUNachPlatCB();
}

void T_ArSumFrm::HookManualSums()
{
    // a sum typed by the user: marked as such, the other sum filled when still empty, dated today
    for (const char* name : {"ArSum", "ArLgotSum"}) {
        db::TField* f = CDS_->FindField(QString::fromLatin1(name));
        if (!f)
            continue;
        const QString other = QString::fromLatin1(name == std::string_view("ArSum") ? "ArLgotSum" : "ArSum");
        f->OnChange = [this, other](db::TField& AField) {
            if (!FIsEvent)
                return;
            FIsEvent = false;
            if (db::TField* m = CDS_->FindField(QStringLiteral("IsManual")); m && m->AsString() != QLatin1String("Y"))
                m->SetAsString(QStringLiteral("Y"));
            if (!AField.IsNull())
                if (db::TField* o = CDS_->FindField(other); o && o->IsNull())
                    o->SetValue(AField.Value());
            if (db::TField* d = CDS_->FindField(QStringLiteral("ArDatSum")); d && (d->IsNull() || IsEmptyDate(d->AsDateTime())))
                d->SetAsDateTime(TDateTime::Today());
            FIsEvent = true;
        };
    }
}

void T_ArSumFrm::RefreshControls()
{
    const bool edit = FMode == 2 || FMode == 3 || FMode == 4;
    const bool rowEditable = edit && OwnRow();
    AddBtn->setEnabled(edit);
    AutoCalcItem->setEnabled(edit);
    AutoSumItem->setEnabled(edit);
    DelBtn->setEnabled(rowEditable);
    const bool manualFixed
        = services::ReadConstValue(QStringLiteral("DisableIsManualCorrect"), QStringLiteral("N")) == QLatin1String("Y");
    for (ui::TOrmelDataEditor* e : {ArSumDBEdit, ArLgotSumDBEdit, ArDatSumDBEdit, BegDatDBEdit, EndDatDBEdit, ArTextSumDBEdit,
             ArSTextSumDBEdit, WithNDSDBEdit})
        e->SetReadOnly(!rowEditable);
    IsManualDBEdit->SetReadOnly(!rowEditable || manualFixed);
    NeedUNachPlatCB->setEnabled(edit);
}

void T_ArSumFrm::InitNeedUNachPlatCB()
{
    const int reestr = OrmelProperties().Reestr();
    const bool applies = services::NeedUNachPlatApplies(reestr);
    NeedUNachPlatCB->setVisible(applies);
    if (!applies)
        return;
    db::TDataSet* checks = CardFrm ? CardFrm->GetChecksCDSForUNachPlatAdmin() : nullptr;
    const int kind = services::GetSQLInt(QStringLiteral("select ID from SpCheckName where WorkName = 'NeedUNachPlat'"));
    bool ticked = false;
    if (checks && checks->Active() && kind != 0)
        for (checks->First(); !checks->Eof(); checks->Next())
            if (IntOf(checks, "SpCheckName_ID") == kind)
                ticked = true;
    const QSignalBlocker quiet(NeedUNachPlatCB);
    NeedUNachPlatCB->setChecked(ticked);
}

bool T_ArSumFrm::ContinuesEarliestSum() const
{
    return services::SQLHasRecords(
        QStringLiteral("select 1 from ArObj o join ArObj_Formula f on f.Key_ID = o.ID"
                       " join Formula_Koef fk on fk.Key_ID = f.Formula_ID"
                       " join SpKoef spk on spk.ID = fk.SpKoef_ID"
                       " where o.Key_ID = :Doc and o.IsOsn = 'Y' and spk.WorkName = 'UsePredArSum_Zelt'"),
        {{QStringLiteral("Doc"), Variant(int32_t(IntOf(CDS, "ID")))}});
}

bool T_ArSumFrm::AutoSum()
{
    if (!CDS_ || !CDS_->Active() || !CDS)
        return false;
    bool perRecord = false;
    if (!services::CheckUserRights(
            CDS, OrmelProperties().Reestr(), FMode == 4 ? 3 : FMode, QStringLiteral("ArSum"), -1, true, perRecord, false))
        return false;
    const int doc = IntOf(CDS, "ID");
    TDateTime start = kNoDate, end = kNoDate;
    if (TDateTime d = DateField(CDS, "NachPerBegDat"); IsSet(d))
        start = d;
    else if (d = DateField(CDS, "BegDat"); IsSet(d))
        start = d;
    else if (d = DateField(CDS, "DogBegDat"); IsSet(d))
        start = d;
    if (TDateTime d = DateField(CDS, "FactEndDat"); IsSet(d) && d > end)
        end = d;
    if (IntOf(CDS, "Parent_ID") != 0)
        if (TDateTime d = DateField(CDS, "EndDat"); IsSet(d) && d > end)
            end = d;
    if (end == kNoDate)
        end = kOpenEnd;
    const bool continuing = ContinuesEarliestSum();

    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_);
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    const int savePoint = rows ? rows->SavePoint() : -1;
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    auto back = [&] {
        if (!here.IsNull())
            CDS_->Locate(QStringLiteral("ID"), here);
    };
    bool written = false;
    {
        services::THourGlass hourGlass;
        FIsEvent = false;
        TDateTime keptEnd = kOpenEnd;
        bool kept = false;
        try {
            if (!CDS_->IsEmpty()) {
                bool any = false, manual = false;
                for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
                    if (IntOf(CDS_, "Arenda_ID") == doc) {
                        any = true;
                        manual = manual || TextOf(CDS_, "IsManual") == QLatin1String("Y");
                    }
                if (any) {
                    const QString tail = QStringLiteral(
                        "Все суммы по текущему документу будут перерасчитаны\r\nПродолжить выполнение операции?");
                    const bool yes = manual
                        ? YesAnswer(QStringLiteral("Среди сумм планируемой платы по документу присутствуют суммы с признаком "
                                                   "ручного ввода\r\n")
                                + tail,
                            ui::miWarning)
                        : YesAnswer(tail, ui::miConfirmation);
                    if (!yes) {
                        FIsEvent = true;
                        back();
                        RefreshControls();
                        return false;
                    }
                }
                int keptID = 0;
                if (continuing) {
                    // the earliest row of the whole list stays; an empty date reads as the earliest
                    TDateTime earliest;
                    bool first = true;
                    for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                        const TDateTime beg = DateField(CDS_, "BegDat");
                        if (first || beg < earliest) {
                            first = false;
                            earliest = beg;
                            keptID = IntOf(CDS_, "ID");
                            keptEnd = DateField(CDS_, "EndDat");
                        }
                    }
                    kept = keptID != 0;
                }
                for (CDS_->First(); !CDS_->Eof();)
                    if (IntOf(CDS_, "Arenda_ID") == doc && IntOf(CDS_, "ID") != keptID)
                        CDS_->Delete();
                    else
                        CDS_->Next();
            }
            TDateTime dat = kept ? TDateTime(keptEnd.DateOf().Value() + 1) : start;
            TDateTime begin = dat, periodEnd = kNoDate;
            TCalcResult r;
            QString warnings;
            bool firstStep = true;
            while (periodEnd < end) {
                const TDateTime previous = periodEnd;
                r = TCalcResult {};
                if (!Calc(dat, r))
                    throw EOrmelError(QStringLiteral("Ошибка расчета на дату: ") + DateText(dat) + QStringLiteral("!\r\n")
                        + r.ErrorText + QStringLiteral("\r\n") + warnings);
                if (!r.ErrorText.isEmpty()) {
                    if (!warnings.isEmpty())
                        warnings += QStringLiteral("\r\n");
                    warnings += QStringLiteral("Предупреждения при расчете на дату: ") + DateText(dat) + QStringLiteral("\r\n")
                        + r.ErrorText;
                }
                begin = r.BegDat;
                periodEnd = !IsSet(r.EndDat) || r.EndDat.ToQDate().year() >= 2079 ? kOpenEnd : r.EndDat;
                if (!(previous < periodEnd))
                    throw EOrmelError(QStringLiteral("Ошибка определения периодов действия сумм планируемой платы. Обнаружено "
                                                     "зацикливание расчета\r\nДата расчета: ")
                        + DateText(dat) + QStringLiteral("\r\nПериод: с ") + DateText(begin) + QStringLiteral(" по ")
                        + DateText(r.EndDat));
                if (!AddRow() || CDS_->State() != db::dsInsert)
                    throw EAbort();
                Put(CDS_, "ArDatSum", Variant(dat));
                if (continuing && firstStep && !IsSet(begin) && kept && IsSet(keptEnd))
                    begin = TDateTime(keptEnd.DateOf().Value() + 1);
                firstStep = false;
                Put(CDS_, "BegDat", DateOrNull(begin));
                Put(CDS_, "EndDat", DateOrNull(periodEnd, true));
                Put(CDS_, "ArSum", Variant(r.ArSum));
                Put(CDS_, "ArLgotSum", Variant(r.ArLgotSum));
                Put(CDS_, "ArTextSum", Variant(r.ArTextSum));
                Put(CDS_, "ArSTextSum", Variant(r.ArSTextSum));
                Put(CDS_, "IsManual", Variant(QStringLiteral("N")));
                for (const char* f : {"DogNum", "DogDat", "DeliveryDat"})
                    if (CDS->FindField(QString::fromLatin1(f)))
                        Put(CDS_, f, CDS->FieldByName(QString::fromLatin1(f)).Value());
                CDS_->Post();
                if (periodEnd < end) {
                    dat = TDateTime(periodEnd.DateOf().Value() + 1);
                    begin = dat;
                }
            }
            if (!warnings.isEmpty()
                && !YesAnswer(QStringLiteral("В ходе операции сформированы следующие предупреждения:\r\n") + warnings
                        + QStringLiteral("\r\n\r\nПродолжить выполнение операции?"),
                    ui::miWarning))
                throw EOrmelError(QStringLiteral("Операция прервана пользователем"));
            EditRow(CDS);
            Put(CDS, "ArDatSum", Variant(dat));
            Put(CDS, "ArBegDatSum", DateOrNull(begin));
            Put(CDS, "ArEndDatSum", DateOrNull(periodEnd, true));
            Put(CDS, "ArSum", Variant(r.ArSum));
            Put(CDS, "ArLgotSum", Variant(r.ArLgotSum));
            Put(CDS, "ArTextSum", Variant(r.ArTextSum));
            Put(CDS, "ArSTextSum", Variant(r.ArSTextSum));
            written = true;
        } catch (const std::exception& e) {
            QString message;
            if (const auto* error = dynamic_cast<const EOrmelError*>(&e))
                message = error->Message();
            else if (!dynamic_cast<const EAbort*>(&e))
                message = QString::fromUtf8(e.what());
            if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
                CDS_->Cancel();
            // the deleted rows come back with the rest of the run
            if (rows)
                rows->SetSavePoint(savePoint);
            back();
            ui::ShowErrorMsg(
                QStringLiteral("Ошибка выполнения операции\r\n") + message + QStringLiteral("\r\n\r\nОперация не выполнена"));
        }
        FIsEvent = true;
    }
    RefreshControls();
    return written;
}

void T_ArSumFrm::RunAutoCalc()
{
    if (!CDS_ || !CDS_->Active())
        return;
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    if (CardFrm && CardFrm->IsChangeCard()) {
        if (!YesAnswer(
                QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции.\r\nДля "
                               "корректного расчета рекомендуем сохранить выполненные изменения. \r\rСохранить изменения?"),
                ui::miWarning)
            || !CardFrm->Save(true, true))
            return;
    }
    if (!services::RunAutoCalcAP(UNPReestr, OrmelProperties().Reestr(), true, TextOf(CDS, "ArName"), IntOf(CDS, "ArID")))
        return;
    services::OpenDataSetWithParam(CDS_, CDS->FieldByName(QStringLiteral("Main_ID")).Value(), QStringLiteral("Key_ID"), true);
    ApplyColumns();
    if (!here.IsNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    RefreshControls();
}

void T_ArSumFrm::ShowOperation()
{
    if (!CDS_ || !CDS_->FindField(QStringLiteral("UPlatOper_ID")))
        return;
    const int oper = IntOf(CDS_, "UPlatOper_ID");
    if (oper == 0) {
        ui::ShowInfoMsg(QStringLiteral("Сумма не была расчитана автоматически"));
        return;
    }
    services::ShowPlatOperJournal(UNPReestr, oper, QString(), false, QString());
}

} // namespace ormel::client::leases
