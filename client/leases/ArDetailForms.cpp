#include "client/leases/ArDetailForms.h"
#include "client/forms/FieldValues.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_ArObjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ArSubjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ArSumFrm);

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
    Loaded();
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

// -- planned sums -------------------------------------------------------------------------------------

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
                }),
            Field(ORMEL_MEMBER(ArTextSumDBEdit), "ArTextSum", QStringLiteral("Расчет")),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    AddBtn->setText(QStringLiteral("Добавить сумму"));
    Loaded();
}

void T_ArSumFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Планируемая плата"),
        .Columns = {{"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"ArSum", QStringLiteral("Плата нормативная"), 14}, {"ArLgotSum", QStringLiteral("Плата фактическая"), 14},
            {"ArDatSum", QStringLiteral("Дата расчета"), 10}, {"IsManual", QStringLiteral("Ручной ввод"), 4},
            {"ArTextSum", QStringLiteral("Расчет"), 40}}};
    ApplyListDecl(d, *Grid, *CDS_);
}

void T_ArSumFrm::FillNewRow()
{
    // a sum typed by the user, from the contract's start
    Put(CDS_, "IsManual", Variant(QStringLiteral("Y")));
    Put(CDS_, "ArDatSum", Variant(TDateTime::Today()));
    Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
}

} // namespace ormel::client::leases
