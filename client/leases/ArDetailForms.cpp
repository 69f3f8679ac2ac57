#include "client/leases/ArDetailForms.h"
#include "client/forms/FieldValues.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/CalcAPForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/LArCardForm.h"
#include "client/leases/_ArObjDoljaForm.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/checks/RowRules.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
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

// The rows of the copied contract (or of a copied object) under AParam: a copy of the data module's
// dataset of their own, read only and freed with its provider copy on the server.
class TOldRows {
public:
    TOldRows(const char* ASource, const char* AParam, int AOldRowID)
    {
        auto& source = services::Services().DataSets().ClientDataSet(QString::fromLatin1(ASource));
        FOk = services::CloneClientDataSet(1, &source, FRows.get(), false, false)
            && services::OpenDataSetWithParam(FRows.get(), Variant(int32_t(AOldRowID)), QString::fromLatin1(AParam), true)
            && FRows->Active();
    }
    ~TOldRows() { services::FreeCDS(FRows); }
    TOrmelClientDataSet* operator->() const { return FRows.get(); }
    TOrmelClientDataSet* get() const { return FRows.get(); }
    bool Ok() const { return FOk && !FRows->IsEmpty(); }

private:
    std::unique_ptr<TOrmelClientDataSet> FRows = std::make_unique<TOrmelClientDataSet>();
    bool FOk = false;
};

// The copy's row takes the old row's values of its own data fields (not the read-only ones).
void CopyDataFields(const db::TDataSet& AFrom, db::TDataSet& ATo)
{
    for (db::TField* f : ATo.Fields()) {
        if (f->FieldKind() != db::TFieldKind::fkData || f->ReadOnly())
            continue;
        if (const db::TField* from = AFrom.FindField(f->FieldName()); from && !from->IsNull())
            f->SetValue(from->Value());
    }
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
        services::Services().Windows().Register(QString::fromLatin1(FCurrentName), this);
}

TArDetailForm::~TArDetailForm()
{
    if (FCurrentName && services::HasServices()) {
        const QString name = QString::fromLatin1(FCurrentName);
        services::Services().Windows().Unregister(name, this);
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
    // a copy's rows are made once: the card going on as a new contract (4 becomes 3) keeps them
    const auto adding = [](int AMode) { return AMode == 3 || AMode == 4; };
    if (adding(mode) && adding(FMode) && CardFrm == card && !card->InReInit)
        mode = FMode;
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
    TOldRows old(DataSetName(), "Key_ID", AOldKeyID);
    if (!old.Ok())
        return;
    const Variant key = CDS->FieldByName(QStringLiteral("Main_ID")).Value();
    const Variant doc = CDS->FieldByName(QStringLiteral("ID")).Value();
    for (old->First(); !old->Eof(); old->Next()) {
        const int id = services::GetGenValue(FGenerator, true);
        if (id == 0)
            break;
        CDS_->Append();
        CopyDataFields(*old.get(), *CDS_);
        CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        Put(CDS_, "Key_ID", key);
        Put(CDS_, "Arenda_ID", doc);
        CDS_->Post();
        AfterCopyRow(IntOf(old.get(), "ID"));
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

namespace {

bool IsViewMode(int AMode)
{
    return AMode == 1 || AMode == 7;
}

bool Posting(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

void PostIfEditing(db::TDataSet* ADataSet)
{
    if (Posting(ADataSet))
        ADataSet->Post();
}

bool HasRowsIn(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

bool SameValue(const Variant& A, const Variant& B)
{
    if (A.IsEmptyOrNull() || B.IsEmptyOrNull())
        return A.IsEmptyOrNull() == B.IsEmptyOrNull();
    return A == B;
}

// Writes the field only when its value differs: a mirror that changes nothing leaves the card unchanged.
void PutChanged(db::TDataSet* ADataSet, const QString& AField, const Variant& AValue)
{
    db::TField* f = ADataSet->FindField(AField);
    if (!f || SameValue(f->Value(), AValue))
        return;
    EditRow(ADataSet);
    f->SetValue(AValue);
}

bool ValidOn(const db::TDataSet* ADataSet, const TDateTime& ADay)
{
    const db::TField* b = ADataSet->FindField(QStringLiteral("BegDat"));
    const db::TField* e = ADataSet->FindField(QStringLiteral("EndDat"));
    const bool begOk = !b || b->IsNull() || b->AsDateTime().DateOf() <= ADay.DateOf();
    const bool endOk = !e || e->IsNull() || e->AsDateTime().DateOf() >= ADay.DateOf();
    return begOk && endOk;
}

// The form's own walks over the rows leave the rows' rules alone.
class TQuiet {
public:
    explicit TQuiet(bool& AIsEvent)
        : FIsEvent(AIsEvent)
        , FWas(AIsEvent)
    {
        AIsEvent = false;
    }
    ~TQuiet() { FIsEvent = FWas; }
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

private:
    bool& FIsEvent;
    bool FWas;
};

// What the contract row takes from its objects: a row with no unsaved change of its own takes it unlogged,
// so a card only opened for editing stays unchanged.
class TMirror {
public:
    explicit TMirror(db::TDataSet* AContract)
        : FContract(dynamic_cast<db::TClientDataSet*>(AContract))
    {
        if (!FContract)
            return;
        // the contract's own rules stay out of it
        services::SwitchOffEvents(FContract);
        FUnlogged = FContract->Active() && FContract->State() == db::dsBrowse && FContract->ChangeCount() == 0
            && FContract->LogChanges();
        if (FUnlogged)
            FContract->SetLogChanges(false);
    }
    ~TMirror()
    {
        if (!FContract)
            return;
        if (FUnlogged) {
            try {
                if (Posting(FContract))
                    FContract->Post();
            } catch (...) {
                FContract->Cancel();
            }
            FContract->SetLogChanges(true);
        }
        services::SwitchOnEvents(FContract);
    }
    TMirror(const TMirror&) = delete;
    TMirror& operator=(const TMirror&) = delete;

private:
    db::TClientDataSet* FContract;
    bool FUnlogged = false;
};

// The fields of the contract row that follow its main object.
const char* const kMirroredFields[]
    = {"S", "BalName", "BalINN", "BalID", "Dolja_Up", "Dolja_Down", "SpKvartal_ID", "Area", "Kvartal", "KNum"};
// The names too: the contract row keeps them as text, which its address panel shows.
const char* const kAddressFields[] = {"SpGorod_ID", "SpStreet_ID", "SpAdrType_ID", "SpArea_ID", "SpNp_ID", "SpRai_ID",
    "PostIndex", "Dom", "Litera", "Korpus", "Kv", "AdrOther", "Gorod", "Street", "Rai", "Room", "DopField1", "DopField2"};

} // namespace

T_ArObjFrm::T_ArObjFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArObjFrm", QStringLiteral("Объекты"), "ArObj")
{
    using Self = T_ArObjFrm;
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID", QStringLiteral("Код объекта")),
            Field(ORMEL_MEMBER(IsOsnDBEdit), "IsOsn", QStringLiteral("Основной")),
            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Период: с")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("по")).OfKind(ui::TValueKind::vkDate),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    AdrGDFormDisplay = new QWidget(EditPanel);
    AdrGDFormDisplay->setObjectName(QStringLiteral("AdrGDFormDisplay"));
    l->addWidget(AdrGDFormDisplay);
    AddBtn->setText(QStringLiteral("Добавить объект"));
    DelBtn->setText(QStringLiteral("Удалить объект"));
    AddBtn->disconnect(this);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddObjBtnClick(); });
    ObjBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "ObjBtn", QStringLiteral("Объект"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(1, ObjBtn);
    QObject::connect(ObjBtn, &QPushButton::clicked, this, [this] { ObjBtnClick(); });
    DoljaBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "DoljaBtn", QStringLiteral("Доля"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(2, DoljaBtn);
    QObject::connect(DoljaBtn, &QPushButton::clicked, this, [this] { DoljaBtnClick(); });
    KoefBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "KoefBtn", QStringLiteral("Коэффициенты"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(3, KoefBtn);
    QObject::connect(KoefBtn, &QPushButton::clicked, this, [this] { KoefBtnClick(); });

    // the formulas of the current object under its editors
    auto* group = new QGroupBox(QStringLiteral("Формулы расчета планируемой платы для текущего объекта"), this);
    group->setObjectName(QStringLiteral("FormulaGroupBox"));
    FormulaGroupBox = group;
    auto* gl = new QVBoxLayout(group);
    FcxGrid = new ui::TOrmelGrid(group);
    FcxGrid->setObjectName(QStringLiteral("FcxGrid"));
    FGrid = FcxGrid->ActiveView();
    FGrid->setObjectName(QStringLiteral("FGrid"));
    gl->addWidget(FcxGrid, 1);
    auto* formulaPanel = new QWidget(group);
    formulaPanel->setObjectName(QStringLiteral("FormulaPanel"));
    new QVBoxLayout(formulaPanel);
    formulaPanel->layout()->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(formulaPanel);
    static const TNode formula = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Формула"),
                {
                    Field(ORMEL_MEMBER(FormulaDBLEdit), "Formula_ID").List("FormulaCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(FormulaSprBtn), QStringLiteral("Выбрать из справочника")),
                }),
            Panel(ORMEL_MEMBER(SeasonPanel), TLayout::Horizontal,
                {
                    Label(QStringLiteral("Сезонность               с")),
                    Field(ORMEL_MEMBER(BegDayDBEdit), "BegDay")
                        .WithHint(QStringLiteral("День месяца (если значение превышает количество дней в месяце, то будет "
                                                 "учитываться последний день месяца)")),
                    Field(ORMEL_MEMBER(BegMonthDBLEdit), "BegMonth").List("SpMonthCDS").WithHint(QStringLiteral("Месяц")),
                    Label(QStringLiteral("по")),
                    Field(ORMEL_MEMBER(EndDayDBEdit), "EndDay")
                        .WithHint(QStringLiteral("День месяца (если значение превышает количество дней в месяце, то будет "
                                                 "учитываться последний день месяца)")),
                    Field(ORMEL_MEMBER(EndMonthDBLEdit), "EndMonth").List("SpMonthCDS").WithHint(QStringLiteral("Месяц")),
                    Stretch(),
                }),
            Row(QStringLiteral("Период действия формулы: "),
                {
                    Field(ORMEL_MEMBER(FBegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(FEndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    FFormulaDS = new db::TDataSource;
    Build(*this, formula, formulaPanel, FFormulaDS);
    auto* fb = new QHBoxLayout;
    AddFormulaBtn = AddButton(fb, group, "AddFormulaBtn", QStringLiteral("Добавить формулу для объекта"));
    DelFormulaBtn = AddButton(fb, group, "DelFormulaBtn", QStringLiteral("Удалить формулу для объекта"));
    fb->addStretch(1);
    gl->addLayout(fb);
    static_cast<QVBoxLayout*>(QWidget::layout())->addWidget(group, 1);
    QObject::connect(AddFormulaBtn, &QPushButton::clicked, this, [this] { AddFormula(true); });
    QObject::connect(DelFormulaBtn, &QPushButton::clicked, this, [this] { DelFormula(); });
    QObject::connect(FormulaSprBtn, &QPushButton::clicked, this, [this] { FormulaSprBtnClick(); });
    RunDoljaDialog = [](T_ArObjDoljaFrm& ADialog) { return ADialog.exec(); };
    CaptionStrip = new QLabel(this);
    CaptionStrip->setObjectName(QStringLiteral("CaptionStrip"));
    CaptionStrip->setAlignment(Qt::AlignCenter);
    QFont bold = CaptionStrip->font();
    bold.setBold(true);
    CaptionStrip->setFont(bold);
    CaptionStrip->hide();
    static_cast<QVBoxLayout*>(QWidget::layout())->insertWidget(0, CaptionStrip);
    ChooseBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "ChooseBtn", QStringLiteral("Выбрать"));
    ChooseBtn->hide();
    QObject::connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (ForChoose)
            ChooseBtnClick();
        else if (Editable())
            ObjBtnClick();
    });
    services::SetCustomDrawCell(
        *Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { GridCustomDrawCell(AIndex, AOption); });
    services::SetCustomDrawCell(
        *FGrid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { FGridCustomDrawCell(AIndex, AOption); });
    Loaded();
}

bool T_ArObjFrm::IsPremisesReestr(const Variant& ASpReestrID) const
{
    if (!IsLeaseContract() || ASpReestrID.IsEmptyOrNull())
        return false;
    try {
        return services::GetReestrQueryNameID(ASpReestrID.AsInteger()) != 3;
    } catch (const EOrmelError&) {
        return false;
    }
}

void T_ArObjFrm::GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    const int row = Grid->DataController().SourceRow(AIndex);
    if (row < 0)
        return;
    const ui::TDataSetModel& m = Grid->Model();
    // the row's own record: the keys and the leased area are not among the shown columns
    db::TDataSet* rows = m.DataSet();
    const db::TRecordId id = m.RecordId(row);
    auto value = [&](const char* AField) {
        db::TField* f = rows && id != db::kNoRecord ? rows->FindField(QString::fromLatin1(AField)) : nullptr;
        return f ? rows->RecordValue(id, *f) : Variant();
    };
    const bool premises = IsPremisesReestr(value("SpReestr_ID"));
    services::TReestrPaintColumns columns;
    columns.State = m.ColumnOfField(QStringLiteral("SpState_ID"));
    columns.BegDat = m.ColumnOfField(QStringLiteral("BegDat"));
    columns.EndDat = m.ColumnOfField(QStringLiteral("EndDat"));
    services::PaintReestrGridCell(*Grid, AIndex, AOption, premises ? 81 : 20, columns);
    const Variant own = value("Arenda_ID");
    if (CDS && CDS->Active() && !CDS->IsEmpty() && !own.IsEmptyOrNull() && own.AsInteger() == IntOf(CDS, "ID"))
        AOption.font.setBold(true);
    if (!premises) {
        const Variant s = value("DogS");
        if (s.IsEmptyOrNull() || s.AsFloat() <= 0)
            AOption.font.setStrikeOut(true);
    }
}

void T_ArObjFrm::FGridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    const ui::TDataSetModel& m = FGrid->Model();
    services::TReestrPaintColumns columns;
    columns.BegDat = m.ColumnOfField(QStringLiteral("BegDat"));
    columns.EndDat = m.ColumnOfField(QStringLiteral("EndDat"));
    services::PaintReestrGridCell(*FGrid, AIndex, AOption, 20, columns);
}

T_ArObjFrm::~T_ArObjFrm()
{
    _AdrTextFrm.reset(); // the panel's window owns it, not its host
    RegisterRows(false);
    delete FFormulaDS;
}

void T_ArObjFrm::RegisterRows(bool AOn)
{
    if (!services::HasServices())
        return;
    auto& windows = services::Services().Windows();
    for (db::TDataSet* d : {CDS_, _FCDS})
        if (d && (AOn || windows.FormOf(*d) == this))
            windows.RegisterForm(*d, AOn ? this : nullptr);
}

bool T_ArObjFrm::IsLeaseContract() const
{
    return CardFrm && QLatin1String(CardFrm->Table().KindField) == QLatin1String("SpArDogType_ID");
}

bool T_ArObjFrm::IsPledge() const
{
    return CardFrm && CardFrm->SysQueryID() == CardFrm->Table().PledgeQuery && CardFrm->Table().PledgeQuery != 0;
}

bool T_ArObjFrm::IsMainRow() const
{
    return HasRowsIn(CDS_) && CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y");
}

Variant T_ArObjFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("Reestr"))
        return Variant(int32_t(CardFrm ? CardFrm->Reestr() : 0));
    if (AName == QLatin1String("Mode"))
        return Variant(int32_t(FMode));
    if (AName == QLatin1String("IsEvent"))
        return Variant(FIsEvent);
    if (AName == QLatin1String("MustCorrectLNazn"))
        return Variant(MustCorrectLNazn);
    return {};
}

void T_ArObjFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("IsEvent"))
        FIsEvent = AValue.AsBoolean();
    else if (AName == QLatin1String("MustCorrectLNazn"))
        MustCorrectLNazn = AValue.AsBoolean();
}

db::TDataSet* T_ArObjFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("_LNaznCDS"))
        return FLandUse;
    if (AName == QLatin1String("_FCDS"))
        return _FCDS;
    return nullptr;
}

void T_ArObjFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("RefreshIsOsn"))
        RefreshIsOsn();
    else if (AName == QLatin1String("RecalcArObjCount"))
        RecalcArObjCount();
    else if (AName == QLatin1String("SetCDSFormulaInfo"))
        SetCDSFormulaInfo();
    else if (AName == QLatin1String("CheckSeasonalVisible"))
        CheckSeasonalVisible();
    else if (AName == QLatin1String("_CanEdit")) {
        // a scroll of the objects reads the new object's formulas
        if (HasRowsIn(CDS_) && FFormulaObject != IntOf(CDS_, "ID") && !Posting(CDS_))
            OpenFormulas();
        _CanEdit(false);
    } else
        RefreshControls();
}

db::TClientDataSet* T_ArObjFrm::ObjectRows(
    db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam, int AMode)
{
    return KeyedRows(ASet, ASource, AAlias, AParam, IntOf(CDS_, "ID"), AMode < 0 ? FMode : AMode);
}

forms::TCardForm* TArDetailForm::RowsCard() const
{
    return CardFrm;
}

db::TClientDataSet* TArDetailForm::KeyedRows(
    db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam, int AKey, int AMode)
{
    // the card's own working copy, saved with it in its one call, read per row of this form
    forms::TCardForm* card = RowsCard();
    if (!ASet && card)
        ASet = card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ASource)),
            QString::fromLatin1(AAlias), card, true, true, true, AMode, false);
    auto* c = dynamic_cast<db::TClientDataSet*>(ASet);
    if (!c)
        return nullptr;
    // unsaved rows stay until the card saves them: the other rows' are only hidden meanwhile
    services::ShowRowsOfKey(*c, QString::fromLatin1(AParam), AKey);
    return c;
}

void T_ArObjFrm::OpenFormulas()
{
    if (!CardFrm || !CDS_ || !CDS_->Active() || FormulaGroupBox->isHidden())
        return;
    TQuiet quiet(FIsEvent);
    PostIfEditing(_FCDS);
    FFormulaObject = IntOf(CDS_, "ID");
    // the formulas' names and seasons come from their book, open before the rows are read
    auto openBooks = [](db::TDataSet& ARows) {
        for (db::TField* f : ARows.Fields())
            if (db::TDataSet* book = f->FieldKind() == db::TFieldKind::fkLookup ? f->LookupDataSet() : nullptr;
                book && !book->Active())
                book->Open();
    };
    openBooks(_FCDS ? *_FCDS : services::Services().DataSets().DataSet(QStringLiteral("_ArObjFCDS")));
    if (!ObjectRows(_FCDS, "_ArObjFCDS", "ArObjFormula", "Key_ID", Formula_Mode))
        return;
    if (FFormulaDS->DataSet() != _FCDS)
        FFormulaDS->SetDataSet(_FCDS);
    RegisterRows(true);
    static const TListDecl d {.StorageName = QStringLiteral("Формулы объекта"),
        .Columns = {{"Formula", QStringLiteral("Формула"), 40}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}}};
    openBooks(*_FCDS);
    FGrid->SetDataSet(_FCDS);
    ApplyListDecl(d, *FGrid, *_FCDS);
    HookFormulaFields();
    CheckSeasonalVisible();
}

void T_ArObjFrm::HookFormulaFields()
{
    if (db::TField* f = _FCDS->FindField(QStringLiteral("Formula_ID")))
        f->OnValidate = [this](db::TField& AField) {
            // a formula the user may not use is refused without a word
            if (!AField.IsNull() && !CanSelectFormulaID(AField.AsInteger()))
                throw EAbort();
        };
    if (db::TField* f = _FCDS->FindField(QStringLiteral("Formula_ID")))
        f->OnChange = [this](db::TField&) { CheckSeasonalVisible(); };
    // a month chosen with no day takes the month's first or last day
    if (db::TField* f = _FCDS->FindField(QStringLiteral("BegMonth")))
        f->OnChange = [this](db::TField& AField) {
            db::TField* day = _FCDS->FindField(QStringLiteral("BegDay"));
            if (day && !AField.IsNull() && (day->IsNull() || day->AsInteger() == 0) && !BegDayDBEdit->ReadOnly())
                day->SetAsInteger(1);
        };
    if (db::TField* f = _FCDS->FindField(QStringLiteral("EndMonth")))
        f->OnChange = [this](db::TField& AField) {
            db::TField* day = _FCDS->FindField(QStringLiteral("EndDay"));
            if (!day || AField.IsNull() || !(day->IsNull() || day->AsInteger() == 0) || EndDayDBEdit->ReadOnly())
                return;
            const int month = AField.AsInteger();
            if (month < 1 || month > 12)
                return;
            day->SetAsInteger(month == 2 ? 29 : QDate(TDateTime::Today().ToQDate().year(), month, 1).daysInMonth());
        };
}

void T_ArObjFrm::DoljaBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    PostIfEditing(CDS_);
    auto* c = ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID");
    if (!c)
        return;
    const int savePoint = c->SavePoint();
    if (!c->IsEmpty()) {
        EditRow(c);
        Put(c, "S", CDS_->FieldByName(QStringLiteral("S")).Value());
        if (CDS->FindField(QStringLiteral("DogNum")) && CDS->FindField(QStringLiteral("DogDat")))
            services::PropagateArDogNumDat(
                CDS, c, CDS->FieldByName(QStringLiteral("DogNum")).Value(), CDS->FieldByName(QStringLiteral("DogDat")).Value());
    }
    T_ArObjDoljaFrm dialog(this);
    dialog.Init(CDS, CDS_, c, FMode);
    if (RunDoljaDialog(dialog) != QDialog::Accepted) {
        if (Posting(c))
            c->Cancel();
        c->SetSavePoint(savePoint);
        return;
    }
    if (Editable()) {
        RefreshDoljaInfo();
        SetCDSInfo();
    }
}

bool T_ArObjFrm::IsLandObject() const
{
    if (!CardFrm || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    if (!IsLeaseContract())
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
    PostIfEditing(CDS_);
    if (IsLandObject())
        ShowLArKoef();
    else
        ShowArKoef();
}

namespace {

// What a coefficients window changes goes back unless it is confirmed.
class TSavePoints {
public:
    void Take(const std::vector<db::TClientDataSet*>& ASets)
    {
        for (db::TClientDataSet* c : ASets)
            if (c)
                FPoints.emplace_back(c, c->SavePoint());
    }
    void Restore()
    {
        for (auto& [c, point] : FPoints) {
            if (Posting(c))
                c->Cancel();
            c->SetSavePoint(point);
        }
    }

private:
    std::vector<std::pair<db::TClientDataSet*, int>> FPoints;
};

} // namespace

void T_ArObjFrm::ShowArKoef()
{
    // the data module makes a dataset when first asked: the parts' own rows before the parts are copied
    for (const char* detail : {"__PartsKoefCDS", "__PartsNaznCDS", "__PartsDescCDS"})
        services::Services().DataSets().DataSet(QString::fromLatin1(detail));
    std::vector<db::TClientDataSet*> rows = {ObjectRows(_AKCDS, "_KoefCDS", "ArObjKoef", "ArObj_ID"),
        ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID"), ObjectRows(FParts, "_PartsCDS", "ArObjParts", "ArObj_ID"),
        ObjectRows(FDesc, "_DescCDS", "ArObjDesc", "ArObj_ID"), ObjectRows(FNazn, "_ANaznCDS", "ArObjNazn", "ArObj_ID")};
    if (std::find(rows.begin(), rows.end(), nullptr) != rows.end()) {
        ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        return;
    }
    // the object's own areas, only shown
    if (!ASCDS_)
        ASCDS_ = CardFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("KoefCDS_")),
            QStringLiteral("ArObjPremisesS"), CardFrm, false, true, true, 1, false);
    if (ASCDS_) {
        ASCDS_->SetFilter(QStringLiteral("SpKoef_ID = 1"));
        ASCDS_->SetFiltered(true);
    }
    TSavePoints points;
    if (Editable()) {
        rows.push_back(dynamic_cast<db::TClientDataSet*>(CDS_));
        points.Take(rows);
    }
    db::TDataSet* docs = CardFrm->DetailDataSet(QStringLiteral("Docs"));
    int result = QDialog::Rejected;
    const bool opened = services::OpenServiceWindow(QStringLiteral("T_ArKoefFrm"),
        {{"AdmMainCDS", CDS}, {"CDS_", CDS_}, {"_PartsCDS", rows[2]}, {"_KCDS", rows[0]}, {"_DescCDS", rows[3]},
            {"_ANaznCDS", rows[4]}, {"_ZonaCDS", rows[1]}, {"_LNaznCDS", nullptr}, {"SCDS_", ASCDS_}, {"Mode", FMode},
            {"DocsCDS", docs}, {"InitDocID", 0}},
        &result);
    if (!(opened && result == QDialog::Accepted))
        points.Restore();
    // the lease card compares the parts' area with the object's
    if (IsLeaseContract())
        CardFrm->SetTekPartsS();
}

void T_ArObjFrm::ShowLArKoef()
{
    std::vector<db::TClientDataSet*> rows = {ObjectRows(_LKCDS, "_LKoefCDS", "ArObjLKoef", "ArObj_ID"),
        ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID"), ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID"),
        ObjectRows(FLandUse, "_NaznCDS", "ArObjLNazn", "ArObj_ID")};
    if (std::find(rows.begin(), rows.end(), nullptr) != rows.end()) {
        ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        return;
    }
    if (!LSCDS_)
        LSCDS_ = CardFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("LKoefCDS_")),
            QStringLiteral("ArObjS"), CardFrm, false, true, true, 1, false);
    if (LSCDS_) {
        LSCDS_->SetFilter(QStringLiteral("SpKoef_ID = 1"));
        LSCDS_->SetFiltered(true);
    }
    TSavePoints points;
    if (Editable()) {
        rows.push_back(dynamic_cast<db::TClientDataSet*>(CDS_));
        points.Take(rows);
    }
    db::TDataSet* docs = CardFrm->DetailDataSet(QStringLiteral("Docs"));
    int result = QDialog::Rejected;
    bool opened = false;
    try {
        opened = services::OpenServiceWindow(QStringLiteral("T_LArKoefFrm"),
            {{"AdmMainCDS", CDS}, {"CDS_", CDS_}, {"_LNaznCDS", rows[3]}, {"_KCDS", rows[0]}, {"_ZonaCDS", rows[1]},
                {"SCDS_", LSCDS_}, {"_DoljaCDS", rows[2]}, {"Mode", FMode}, {"DocsCDS", docs}, {"InitDocID", 0}},
            &result);
    } catch (...) {
        MustCorrectLNazn = false;
        FIsEvent = true;
        throw;
    }
    if (!(opened && result == QDialog::Accepted))
        points.Restore();
    // a purpose the objects' check asked for was to be set there: the row is checked again on its next post
    if (MustCorrectLNazn) {
        MustCorrectLNazn = false;
        FIsEvent = true;
        if (Editable() && HasRowsIn(CDS_)) {
            EditRow(CDS_);
            Put(CDS_, "LastAccess", Variant(TDateTime::Now()));
        }
    }
}

double T_ArObjFrm::GetTekPartsS()
{
    auto* parts = dynamic_cast<db::TClientDataSet*>(FParts);
    if (!HasRowsIn(CDS_) || !parts || !parts->Active())
        return parts ? 0 : -1;
    QSet<int> mainRows;
    {
        TQuiet quiet(FIsEvent);
        const db::TBookmark here = CDS_->GetBookmark();
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y"))
                mainRows.insert(IntOf(CDS_, "ID"));
        CDS_->GotoBookmark(here);
    }
    db::TDataSet* koef = nullptr;
    for (db::TDataSet* d : parts->GetDetailDataSets())
        if (d->FindField(QStringLiteral("SpKoef_ID")))
            koef = d;
    if (!koef)
        return -1;
    const TDateTime today = TDateTime::Today();
    double sum = 0;
    const db::TBookmark partHere = parts->GetBookmark();
    for (parts->First(); !parts->Eof(); parts->Next()) {
        if (!mainRows.contains(IntOf(parts, "ArObj_ID")))
            continue;
        const db::TBookmark koefHere = koef->GetBookmark();
        for (koef->First(); !koef->Eof(); koef->Next())
            if (IntOf(koef, "SpKoef_ID") == 3 && ValidOn(koef, today))
                sum += koef->FieldByName(QStringLiteral("Val")).AsFloat();
        koef->GotoBookmark(koefHere);
    }
    parts->GotoBookmark(partHere);
    return sum;
}

void T_ArObjFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Список объектов"),
        .Columns = {{"IsOsn", QStringLiteral("Основной"), 4}, {"ObjType", QStringLiteral("Тип"), 10},
            {"Reestr", QStringLiteral("Реестр"), 16}, {"Obj_ID", QStringLiteral("Код объекта"), 8},
            {"ObjName", QStringLiteral("Наименование"), 40}, {"S", QStringLiteral("Площадь"), 10},
            {"Gorod", QStringLiteral("Н. пункт"), 14}, {"Street", QStringLiteral("Улица"), 16}, {"Dom", QStringLiteral("Дом"), 6},
            {"BalName", QStringLiteral("Балансодержатель"), 24}, {"DoljaProc", QStringLiteral("Доля"), 8},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}};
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
    FromTo = AAlias == QLatin1String("ArObjFrom");
    auto* card = dynamic_cast<TArCardFrm*>(&ACard);
    IsWithFrom = card && card->IsWithFrom;
    IsFrom = FromTo && IsWithFrom;
    IsTo = IsWithFrom && !FromTo;
    DisableIsOsn = FromTo;
    CaptionStrip->setText(FromTo ? QStringLiteral("Откуда") : QStringLiteral("Куда"));
    CaptionStrip->setVisible(IsFrom || IsTo);
    TArDetailForm::Init(ACard, AAlias);
}

void T_ArObjFrm::InitChoice(TArCardFrm& ACard, db::TDataSet* AObjects, bool AForChoose, int AInitID)
{
    CardFrm = &ACard;
    CDS = ACard.CDS;
    CDS_ = AObjects;
    FMode = 1;
    Formula_Mode = 1;
    ForChoose = AForChoose;
    OrmelProperties().Mode = 1;
    OrmelProperties().SetReestr(ACard.Reestr());
    // the card's own objects form keeps the rows' rules, formulas, shares and coefficients: this one only shows
    FormulaGroupBox->hide();
    KoefBtn->hide();
    DoljaBtn->hide();
    for (QPushButton* b : {AddBtn, DelBtn, ObjBtn})
        b->hide();
    ChooseBtn->setVisible(ForChoose);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    static const TListDecl d {.StorageName = QStringLiteral("Список объектов"),
        .Columns = {{"IsOsn", QStringLiteral("Основной"), 4}, {"Obj_ID", QStringLiteral("Код объекта"), 8},
            {"FullKNum", QStringLiteral("Кадастровый номер"), 20}, {"ObjName", QStringLiteral("Наименование"), 40},
            {"S", QStringLiteral("Площадь"), 10}, {"DogS", QStringLiteral("Площадь по договору"), 10},
            {"Street", QStringLiteral("Улица"), 16}, {"Dom", QStringLiteral("Дом"), 6}, {"DoljaProc", QStringLiteral("Доля"), 8},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}};
    if (CDS_ && CDS_->Active()) {
        PostIfEditing(CDS_);
        ApplyListDecl(d, *Grid, *CDS_);
        if (AInitID != 0)
            CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(AInitID)));
    }
    ChooseBtn->setEnabled(HasRowsIn(CDS_));
    for (ui::TOrmelDataEditor* e : {ObjIDDBEdit, IsOsnDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(true);
}

void T_ArObjFrm::ChooseBtnClick()
{
    if (!ForChoose || !HasRowsIn(CDS_))
        return;
    services::tSprCommonRecord& choice = services::SprChoice();
    services::FillSprCommonRecord(CDS_, choice);
    choice.Other = CDS_->FieldByName(QStringLiteral("Obj_ID")).Value();
    choice.Dolja_Up = CDS_->FieldByName(QStringLiteral("Dolja_Up")).Value();
    choice.Dolja_Down = CDS_->FieldByName(QStringLiteral("Dolja_Down")).Value();
    accept();
}

void T_ArObjFrm::BeforeOpenRows()
{
    RegisterRows(false);
    FFormulaObject = -1;
    AdmWithSp = false;
    // the formulas' own right; the objects' was asked by the rows' initialisation
    Formula_Mode = FMode;
    if (!IsViewMode(Formula_Mode)
        && !services::CheckUserRights(CDS, CardFrm->Reestr(), Formula_Mode == 4 ? 3 : Formula_Mode,
            QStringLiteral("ArObj_Formula"), -1, true, Formula_AdmWithSp, false))
        Formula_Mode = 1;
    // pledges, register 186 and exchanges keep no formulas per object; elsewhere the view right decides
    bool perRecord = false;
    const int reestr = CardFrm->Reestr();
    const bool formulas = reestr != 186 && !IsPledge() && !IsWithFrom
        && services::CheckUserRights(CDS, reestr, 1, QStringLiteral("ArObj_Formula"), -1, true, perRecord, false);
    FormulaGroupBox->setVisible(formulas);
    // an exchange contract keeps what it gives and what it takes apart; any other shows all its objects
    auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
    db::TParam* p = c ? c->Params().FindParam(QStringLiteral("FromTo")) : nullptr;
    if (p)
        p->SetValue(IsWithFrom ? Variant(FromTo) : Variant::Null());
}

void T_ArObjFrm::BeforeAppend()
{
    TQuiet quiet(FIsEvent);
    FHasMain = false;
    // the object before the addition, for the chooser's ready filters
    ObjBeforeAdd = HasRowsIn(CDS_) ? TObjBeforeAdd {IntOf(CDS_, "Obj_ID"), IntOf(CDS_, "SpReestr_ID")} : TObjBeforeAdd {};
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        FHasMain = FHasMain || CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y");
}

void T_ArObjFrm::AfterOpen()
{
    {
        TQuiet quiet(FIsEvent);
        FMainRowID = 0;
        const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y"))
                FMainRowID = IntOf(CDS_, "ID");
        if (!here.IsEmptyOrNull())
            CDS_->Locate(QStringLiteral("ID"), here);
    }
    // every contract object has its coefficients window: the plots' or the premises'; pledges have none
    KoefBtn->setVisible(CardFrm != nullptr && !FromTo && !IsPledge());
    RegisterRows(true);
    OpenFormulas();
    RefreshIsOsn();
    if (!_AdrTextFrm)
        services::EmbedServiceWindow(AdrGDFormDisplay, _AdrTextFrm, QStringLiteral("T_AdrTextFrm"), {{"CDS", CDS_}});
}

namespace {

// What a contract copy takes along of each object: its coefficients (not the area, kind 1), characteristics,
// purposes, land-use kinds, zones, shares and parts. A kind whose table the user may not add to stays
// behind; outside the land contracts so does a row of a value the user may not use.
struct TObjDetailCopy {
    db::TDataSet* T_ArObjFrm::*Set;
    const char *Source, *Alias, *Param, *Generator;
    const char* Right; // the rights table of the kind
    const char* ValueField; // checked per value; nullptr: the whole table only
    const char* ObjectField; // takes the object; nullptr for the shares, which hang on the object row
};

} // namespace

void T_ArObjFrm::AfterCopyRow(int AOldRowID)
{
    if (AOldRowID == 0 || !CardFrm)
        return;
    CopyFormulasOf(AOldRowID);
    static const TObjDetailCopy kinds[] = {
        {&T_ArObjFrm::_AKCDS, "_KoefCDS", "ArObjKoef", "ArObj_ID", "Koef", "Koef", "SpKoef_ID", "Key_ID"},
        {&T_ArObjFrm::_LKCDS, "_LKoefCDS", "ArObjLKoef", "ArObj_ID", "LKoef", "Koef", "SpKoef_ID", "Key_ID"},
        {&T_ArObjFrm::FDesc, "_DescCDS", "ArObjDesc", "ArObj_ID", "PartsDesc", "Blago", "PartsType", "Parts_ID"},
        {&T_ArObjFrm::FNazn, "_ANaznCDS", "ArObjNazn", "ArObj_ID", "PartsNazn", "PartsNazn", "SpNazn_ID", "Parts_ID"},
        {&T_ArObjFrm::FLandUse, "_NaznCDS", "ArObjLNazn", "ArObj_ID", "LNazn", "LNazn", nullptr, "Key_ID"},
        {&T_ArObjFrm::FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID", "Zona", "Zona", nullptr, "Key_ID"},
        {&T_ArObjFrm::FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID", "ArObj_Dolja", nullptr, nullptr, nullptr},
        {&T_ArObjFrm::FParts, "_PartsCDS", "ArObjParts", "ArObj_ID", "Parts", "Parts", "SpPartsName_ID", "Key_ID"},
    };
    // a part's own characteristics, purposes and coefficients, keyed by the part alone
    static const TObjDetailCopy partKinds[] = {
        {&T_ArObjFrm::FPartDesc, "__PartsDescCDS", "ArObjPartsDesc", "Parts_ID", "PartsDesc", "Blago", "PartsType", "Parts_ID"},
        {&T_ArObjFrm::FPartNazn, "__PartsNaznCDS", "ArObjPartsNazn", "Parts_ID", "PartsNazn", "PartsNazn", "SpNazn_ID",
            "Parts_ID"},
        {&T_ArObjFrm::FPartKoef, "__PartsKoefCDS", "ArObjPartsKoef", "Key_ID", "Koef", "PartsKoef", "SpKoef_ID", "Key_ID"},
    };
    const bool land = !IsLeaseContract();
    const int reestr = CardFrm->Reestr();
    const Variant row = CDS_->FieldByName(QStringLiteral("ID")).Value();
    const Variant object = CDS_->FieldByName(QStringLiteral("Obj_ID")).Value();
    const Variant contractKey = CDS_->FieldByName(QStringLiteral("Key_ID")).Value();
    const Variant contract = CDS->FieldByName(QStringLiteral("ID")).Value();
    TQuiet quiet(FIsEvent);
    // The old rows of a kind under AOldKey as new rows: AOnRow links each; false when a key was not given.
    std::function<bool(const TObjDetailCopy&, int, const std::function<void(db::TDataSet&, int, int)>&)> copy
        = [&](const TObjDetailCopy& k, int AOldKey, const std::function<void(db::TDataSet&, int, int)>& AOnRow) {
              bool perValue = false;
              if (k.Right && !land
                  && !services::CheckUserRights(CDS, reestr, 3, QString::fromLatin1(k.Right), -1, true, perValue, false))
                  return true;
              TOldRows old(k.Source, k.Param, AOldKey);
              if (!old.Ok())
                  return true;
              for (old->First(); !old->Eof(); old->Next()) {
                  const bool koef = QLatin1String(k.ValueField ? k.ValueField : "") == QLatin1String("SpKoef_ID");
                  if (koef && IntOf(old.get(), "SpKoef_ID") == 1 && k.Set != &T_ArObjFrm::FPartKoef)
                      continue; // the area is the object's own
                  if (k.ValueField && !land) {
                      const int value = IntOf(old.get(), k.ValueField);
                      bool per = perValue;
                      if (value != 0
                          && !services::CheckUserRights(CDS, reestr, 3, QString::fromLatin1(k.Right), value, false, per, false))
                          continue;
                  }
                  const int id = services::GetGenValue(QString::fromLatin1(k.Generator), true);
                  if (id == 0)
                      return false;
                  AOnRow(*old.get(), IntOf(old.get(), "ID"), id);
              }
              return true;
          };
    for (const TObjDetailCopy& k : kinds) {
        db::TClientDataSet* rows = nullptr; // the card's rows of the kind, made for the first old row
        const bool done = copy(k, AOldRowID, [&](db::TDataSet& AOld, int AOldID, int AID) {
            if (!rows)
                rows = ObjectRows(this->*k.Set, k.Source, k.Alias, k.Param);
            if (!rows)
                return;
            rows->Append();
            CopyDataFields(AOld, *rows);
            Put(rows, "ID", Variant(int32_t(AID)));
            if (k.ObjectField) {
                Put(rows, k.ObjectField, object);
                Put(rows, "Arenda_ID", contractKey);
                Put(rows, "ArObj_ID", row);
            } else {
                Put(rows, "Key_ID", row);
                Put(rows, "Arenda_ID", contract);
            }
            rows->Post();
            if (k.Set != &T_ArObjFrm::FParts)
                return;
            // the copied part takes its own details along
            for (const TObjDetailCopy& p : partKinds)
                copy(p, AOldID, [&](db::TDataSet& AOldDetail, int, int ADetailID) {
                    db::TClientDataSet* details = KeyedRows(this->*p.Set, p.Source, p.Alias, p.Param, AID, FMode);
                    if (!details)
                        return;
                    details->Append();
                    CopyDataFields(AOldDetail, *details);
                    Put(details, "ID", Variant(int32_t(ADetailID)));
                    Put(details, p.ObjectField, Variant(int32_t(AID)));
                    details->Post();
                });
        });
        if (!done) {
            if (rows)
                rows->CancelUpdates(); // a key not given: the kind's pending rows go
            return;
        }
    }
}

void T_ArObjFrm::CopyFormulasOf(int AOldRowID)
{
    if (Formula_Mode != 4 || FormulaGroupBox->isHidden())
        return;
    TOldRows old("_ArObjFCDS", "Key_ID", AOldRowID);
    if (!old.Ok())
        return;
    auto* formulas = ObjectRows(_FCDS, "_ArObjFCDS", "ArObjFormula", "Key_ID", Formula_Mode);
    if (!formulas)
        return;
    TQuiet quiet(FIsEvent);
    for (old->First(); !old->Eof(); old->Next()) {
        // a formula the user may not use stays behind
        const int formula = IntOf(old.get(), "Formula_ID");
        if (IsLeaseContract() && formula != 0 && !CanChangeFormula(formula))
            continue;
        const int id = services::GetGenValue(QStringLiteral("ArObj_Formula"), true);
        if (id == 0)
            return;
        formulas->Append();
        Put(formulas, "ID", Variant(int32_t(id)));
        Put(formulas, "Key_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
        for (const char* name : {"Formula_ID", "BegDat", "EndDat", "BegDay", "BegMonth", "EndDay", "EndMonth"})
            if (const db::TField* from = old->FindField(QString::fromLatin1(name)); from && !from->IsNull())
                Put(formulas, name, from->Value());
        formulas->Post();
    }
    FFormulaObject = IntOf(CDS_, "ID");
}

void T_ArObjFrm::showEvent(QShowEvent* AEvent)
{
    TArDetailForm::showEvent(AEvent);
    if (HasRowsIn(CDS_) && FFormulaObject != IntOf(CDS_, "ID") && !Posting(CDS_))
        OpenFormulas();
    CanEdit();
}

void T_ArObjFrm::FillNewRow()
{
    FSettingMain = true;
    Put(CDS_, "IsOsn", Variant(FHasMain || DisableIsOsn ? QStringLiteral("N") : QStringLiteral("Y")));
    FSettingMain = false;
    Put(CDS_, "FromTo", Variant(FromTo));
    Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
    // a plot's share starts empty, a premises' whole
    Put(CDS_, "Dolja_Up", Variant(int32_t(IsLeaseContract() ? 1 : 0)));
    Put(CDS_, "Dolja_Down", Variant(int32_t(1)));
}

bool T_ArObjFrm::AddObjBtnClick()
{
    if (!Editable())
        return false;
    const bool added = AddRow();
    if (added) {
        CanEdit();
        if (ObjIDDBEdit->isEnabled())
            ObjIDDBEdit->setFocus();
    }
    return added;
}

bool T_ArObjFrm::AddObject(int AObjID)
{
    if (!AddRow())
        return false;
    SetObj(AObjID, Variant::Null(), Variant::Null());
    AddDefDolja();
    CDS_->Post();
    RefreshIsOsn();
    RecalcArObjCount();
    return true;
}

void T_ArObjFrm::SetObj(int Obj_ID, const Variant& Main_ID, const Variant& Parent_ID)
{
    if (!HasRowsIn(CDS_))
        return;
    EditRow(CDS_);
    Put(CDS_, "Obj_ID", Variant(int32_t(Obj_ID)));
    Put(CDS_, "Main_ID", Main_ID);
    Put(CDS_, "Parent_ID", Parent_ID);
}

void T_ArObjFrm::AddDefDolja()
{
    if (!HasRowsIn(CDS_) || !CardFrm)
        return;
    try {
        auto* shares = ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID");
        if (!shares || !shares->IsEmpty())
            return;
        const int id = services::GetGenValue(QStringLiteral("ArObj_Dolja"), true);
        if (id == 0)
            return;
        TQuiet quiet(FIsEvent);
        shares->Append();
        Put(shares, "ID", Variant(int32_t(id)));
        Put(shares, "Key_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
        Put(shares, "S", CDS_->FieldByName(QStringLiteral("S")).Value());
        Put(shares, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
        if (CDS->FindField(QStringLiteral("DogNum")))
            Put(shares, "DogNum", CDS->FieldByName(QStringLiteral("DogNum")).Value());
        if (CDS->FindField(QStringLiteral("DogDat")))
            Put(shares, "DogDat", CDS->FieldByName(QStringLiteral("DogDat")).Value());
        Put(shares, "Dolja_Up", Variant(int32_t(1)));
        Put(shares, "Dolja_Down", Variant(int32_t(1)));
        // an agreement's object belongs to it for the agreement's term
        if (IntOf(CDS, "IsDopSogl") == 1) {
            Put(shares, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
            Put(shares, "EndDat", CDS->FieldByName(QStringLiteral("EndDat")).Value());
        }
        shares->Post();
    } catch (const std::exception&) {
        // the row stays without a share
    }
    RefreshDoljaInfo();
}

void T_ArObjFrm::RefreshDoljaInfo()
{
    if (!HasRowsIn(CDS_) || !FShares || !FShares->Active())
        return;
    Variant up, down;
    const TDateTime today = TDateTime::Today();
    {
        const db::TBookmark here = FShares->GetBookmark();
        for (FShares->First(); !FShares->Eof(); FShares->Next())
            if (IntOf(FShares, "Key_ID") == IntOf(CDS_, "ID") && ValidOn(FShares, today)) {
                up = FShares->FieldByName(QStringLiteral("Dolja_Up")).Value();
                down = FShares->FieldByName(QStringLiteral("Dolja_Down")).Value();
            }
        FShares->GotoBookmark(here);
    }
    // an empty numerator is the whole premises but nothing of a plot; a denominator of 0 is 1
    if (up.IsEmptyOrNull())
        up = Variant(int32_t(IsLandObject() ? 0 : 1));
    if (down.IsEmptyOrNull() || down.AsFloat() <= 0)
        down = Variant(int32_t(1));
    PutChanged(CDS_, QStringLiteral("Dolja_Up"), up);
    PutChanged(CDS_, QStringLiteral("Dolja_Down"), down);
}

void T_ArObjFrm::AddDefInfo()
{
    if (!IsLandObject())
        return;
    AddDefDolja();
    if (!CardFrm || IsPledge() || !HasRowsIn(CDS_))
        return;
    try {
        Variant zone;
        services::GetAdrDefZonaID(CDS_, zone);
        bool perRecord = false;
        if (zone.IsEmptyOrNull()
            || !services::CheckUserRights(CDS, CardFrm->Reestr(), 2, QStringLiteral("Zona"), -1, false, perRecord, false))
            return;
        auto* zones = ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID");
        if (!zones || !zones->IsEmpty())
            return;
        const int id = services::GetGenValue(QStringLiteral("Zona"), true);
        if (id == 0)
            return;
        zones->Append();
        Put(zones, "ID", Variant(int32_t(id)));
        Put(zones, "ArObj_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
        Put(zones, "Key_ID", CDS_->FieldByName(QStringLiteral("Obj_ID")).Value());
        Put(zones, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
        Put(zones, "SpZona_ID", zone);
        zones->Post();
        EditRow(CDS_);
        Put(CDS_, "SpZona_ID", zone);
    } catch (const std::exception&) {
        // the row stays without a zone
    }
}

void T_ArObjFrm::SetMainObject()
{
    if (!CDS_ || CDS_->IsEmpty())
        return;
    PostIfEditing(CDS_);
    const Variant id = CDS_->FieldByName(QStringLiteral("ID")).Value();
    {
        TQuiet quiet(FIsEvent);
        FSettingMain = true;
        try {
            EditRow(CDS_);
            Put(CDS_, "IsOsn", Variant(QStringLiteral("Y")));
            CDS_->Post();
        } catch (...) {
            FSettingMain = false;
            throw;
        }
        FSettingMain = false;
    }
    CDS_->Locate(QStringLiteral("ID"), id);
    RefreshIsOsn();
}

void T_ArObjFrm::RefreshIsOsn()
{
    if (DisableIsOsn || DisableRefreshIsOsn || !CDS_ || !CDS_->Active())
        return;
    if (CDS_->IsEmpty()) {
        FMainRowID = 0;
        SetCDSInfo();
        return;
    }
    if (Posting(CDS_))
        return; // the row's post calls again
    const Variant here = CDS_->FieldByName(QStringLiteral("ID")).Value();
    int main = 0;
    {
        TQuiet quiet(FIsEvent);
        auto isMain = [this] { return CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y"); };
        // the current row when it is marked, else the first marked one, else the first row
        if (isMain())
            main = IntOf(CDS_, "ID");
        for (CDS_->First(); main == 0 && !CDS_->Eof(); CDS_->Next())
            if (isMain())
                main = IntOf(CDS_, "ID");
        if (main == 0) {
            CDS_->First();
            main = IntOf(CDS_, "ID");
        }
        FSettingMain = true;
        try {
            for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                const bool should = IntOf(CDS_, "ID") == main;
                if (isMain() != should && Editable()) {
                    EditRow(CDS_);
                    Put(CDS_, "IsOsn", Variant(should ? QStringLiteral("Y") : QStringLiteral("N")));
                    CDS_->Post();
                }
            }
        } catch (...) {
            FSettingMain = false;
            throw;
        }
        FSettingMain = false;
        FMainRowID = main;
        CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(main)));
    }
    SetCDSInfo();
    TQuiet quiet(FIsEvent);
    CDS_->Locate(QStringLiteral("ID"), here);
}

void T_ArObjFrm::RecalcArObjCount()
{
    if (!CDS || !CDS_ || !CDS_->Active() || FromTo)
        return;
    // the objects leased today: a share of none counts only for a premises without share rows (leased whole)
    int count = 0;
    {
        TQuiet quiet(FIsEvent);
        const bool premises = IsLeaseContract();
        const TDateTime today = TDateTime::Today();
        QSet<int> objects;
        const db::TBookmark here = CDS_->IsEmpty() ? db::TBookmark() : CDS_->GetBookmark();
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
            const db::TField& up = CDS_->FieldByName(QStringLiteral("Dolja_Up"));
            const double share = up.IsNull() ? (premises ? 1 : 0) : up.AsFloat();
            if (const int obj = IntOf(CDS_, "Obj_ID"); obj != 0 && static_cast<int>(share) > 0 && ValidOn(CDS_, today))
                objects.insert(obj);
        }
        if (here.Assigned())
            CDS_->GotoBookmark(here);
        count = static_cast<int>(objects.size());
    }
    if (IntOf(CDS, "ObjCount") == count && !CDS->FieldByName(QStringLiteral("ObjCount")).IsNull())
        return;
    {
        TMirror mirror(CDS);
        PutChanged(CDS, QStringLiteral("ObjCount"), Variant(int32_t(count)));
    }
    if (CardFrm)
        CardFrm->ObjCountChanged();
}

void T_ArObjFrm::SetCDSInfo()
{
    if (FromTo || !Editable() || !CDS || !CDS_ || !CDS_->Active())
        return;
    RecalcArObjCount();
    const bool none = CDS_->IsEmpty();
    if (!none && !IsMainRow())
        return;
    TMirror mirror(CDS);
    auto from = [&](const QString& AName) {
        const db::TField* f = none ? nullptr : CDS_->FindField(AName);
        return f ? f->Value() : Variant::Null();
    };
    PutChanged(CDS, QStringLiteral("ArObj_ID"), from(QStringLiteral("ID")));
    const bool changed = !SameValue(CDS->FieldByName(QStringLiteral("Obj_ID")).Value(), from(QStringLiteral("Obj_ID")));
    if (changed) {
        PutChanged(CDS, QStringLiteral("Obj_ID"), from(QStringLiteral("Obj_ID")));
        if (CardFrm)
            CardFrm->OsnObjChanged();
    }
    for (const char* name : kMirroredFields) {
        const QString n = QString::fromLatin1(name);
        if (none || CDS_->FindField(n))
            PutChanged(CDS, n, from(n));
    }
    PutChanged(CDS, QStringLiteral("ObjIsSMBusiness"), from(QStringLiteral("IsSMBusiness")));
    SetCDSFormulaInfo();
    try {
        for (const char* name : kAddressFields) {
            const QString n = QString::fromLatin1(name);
            if (none || CDS_->FindField(n))
                PutChanged(CDS, n, from(n));
        }
    } catch (const std::exception&) {
        // the address is only shown on the card
    }
}

void T_ArObjFrm::SetCDSFormulaInfo()
{
    if (FromTo || !Editable() || !CDS || !CDS_ || !CDS_->Active())
        return;
    if (!CDS_->IsEmpty() && !IsMainRow())
        return;
    Variant id, formula;
    if (HasRowsIn(_FCDS) && !CDS_->IsEmpty()) {
        PostIfEditing(_FCDS);
        const TDateTime today = TDateTime::Today();
        const db::TBookmark here = _FCDS->GetBookmark();
        {
            TQuiet quiet(FIsEvent);
            for (_FCDS->First(); !_FCDS->Eof(); _FCDS->Next())
                if (IntOf(_FCDS, "Key_ID") == IntOf(CDS_, "ID") && ValidOn(_FCDS, today)) {
                    id = _FCDS->FieldByName(QStringLiteral("ID")).Value();
                    formula = _FCDS->FieldByName(QStringLiteral("Formula_ID")).Value();
                }
            _FCDS->GotoBookmark(here);
        }
    }
    TMirror mirror(CDS);
    PutChanged(CDS, QStringLiteral("ArObjFormula_ID"), id);
    PutChanged(CDS, QStringLiteral("ArObjFormula_SpID"), formula);
}

void T_ArObjFrm::MirrorToCard()
{
    RefreshIsOsn();
    RecalcArObjCount();
}

void T_ArObjFrm::RefreshControls()
{
    CanEdit();
}

void T_ArObjFrm::CanEdit()
{
    const bool edit = Editable();
    const bool rows = HasRowsIn(CDS_);
    AddBtn->setEnabled(edit);
    DelBtn->setEnabled(edit && rows && OwnRow());
    for (ui::TOrmelDataEditor* e : {ObjIDDBEdit, IsOsnDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!(edit && rows));
    bool perRecord = false;
    const bool hasObject = rows && IntOf(CDS_, "Obj_ID") != 0;
    KoefBtn->setEnabled(hasObject);
    DoljaBtn->setEnabled(hasObject && CardFrm
        && services::CheckUserRights(CDS, CardFrm->Reestr(), 1, QStringLiteral("ArObj_Dolja"), -1, false, perRecord, false));
    _CanEdit(false);
}

void T_ArObjFrm::_CanEdit(bool AfterAdd)
{
    if (FormulaGroupBox->isHidden())
        return;
    const bool objects = HasRowsIn(CDS_);
    const bool formulas = objects && HasRowsIn(_FCDS);
    const bool editable
        = FormulaEditable() && formulas && (AfterAdd || Posting(_FCDS) || CanChangeFormula(IntOf(_FCDS, "Formula_ID")));
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(FormulaDBLEdit), FBegDatDBEdit, FEndDatDBEdit, BegDayDBEdit, EndDayDBEdit,
            static_cast<ui::TOrmelDataEditor*>(BegMonthDBLEdit), static_cast<ui::TOrmelDataEditor*>(EndMonthDBLEdit)})
        if (e)
            e->SetReadOnly(!editable);
    DelFormulaBtn->setEnabled(editable);
    AddFormulaBtn->setEnabled(FormulaEditable() && objects);
    FormulaSprBtn->setEnabled(formulas && FormulaEditable());
}

void T_ArObjFrm::CheckSeasonalVisible()
{
    bool seasonal = false;
    if (HasRowsIn(_FCDS)) {
        const QString mark = TextOf(_FCDS, "IsSeasonal");
        if (!mark.isEmpty())
            seasonal = mark == QLatin1String("Y");
        else if (const int formula = IntOf(_FCDS, "Formula_ID"); formula != 0)
            seasonal = services::GetSprFieldValue(&services::RefBookDataSet(QStringLiteral("FormulaCDS")),
                           Variant(int32_t(formula)), QStringLiteral("IsSeasonal"))
                           .AsString()
                == QLatin1String("Y");
    }
    SeasonPanel->setVisible(seasonal);
}

bool T_ArObjFrm::CanSelectFormulaID(int SpID)
{
    if (!IsLeaseContract())
        return true;
    return services::CheckUserRights(
        CDS, CardFrm->Reestr(), FMode, QStringLiteral("ArObj_Formula"), SpID, false, AdmWithSp, false);
}

bool T_ArObjFrm::CanChangeFormula(int Formula_ID)
{
    if (!CardFrm)
        return false;
    return services::CheckUserRights(
        CDS, CardFrm->Reestr(), Formula_Mode, QStringLiteral("ArObj_Formula"), Formula_ID, false, Formula_AdmWithSp, false);
}

bool T_ArObjFrm::AddFormula(bool AFromButton)
{
    if (!HasRowsIn(CDS_) || !FormulaEditable())
        return false;
    PostIfEditing(CDS_);
    if (!_FCDS || FFormulaObject != IntOf(CDS_, "ID"))
        OpenFormulas();
    if (!_FCDS)
        return false;
    PostIfEditing(_FCDS);
    const int id = services::GetGenValue(QStringLiteral("arObj_Formula"), true);
    if (id == 0)
        return false;
    const int kind = IntOf(CDS, CardFrm->Table().KindField);
    const int def = kind != 0 ? services::GetArDogTypeFormulaID(kind) : 0;
    if (!AFromButton && def == 0)
        return false;
    _FCDS->Append();
    Put(_FCDS, "ID", Variant(int32_t(id)));
    Put(_FCDS, "Key_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
    if (def != 0 && CanChangeFormula(def))
        Put(_FCDS, "Formula_ID", Variant(int32_t(def)));
    CheckSeasonalVisible();
    _CanEdit(true);
    return true;
}

void T_ArObjFrm::DelFormula()
{
    if (!HasRowsIn(_FCDS) || !FormulaEditable())
        return;
    _FCDS->Delete();
    SetCDSFormulaInfo();
    _CanEdit(false);
}

void T_ArObjFrm::FormulaSprBtnClick()
{
    if (!Editable() || !HasRowsIn(_FCDS))
        return;
    if (!services::ShowFormulaConstructor(QString(), true, this, FormulaDBLEdit))
        return;
    if (const int chosen = services::SprChoice().ID; chosen != 0 && CanSelectFormulaID(chosen))
        services::SetLookupComboSprChoice(this, FormulaDBLEdit);
}

// -- subjects -----------------------------------------------------------------------------------------

T_ArSubjFrm::T_ArSubjFrm(QWidget* AParent, bool ALand)
    : TArDetailForm(
        AParent, "_ArSubjFrm", QStringLiteral("Субъекты договора"), "ArSubj", ALand ? "Tek_LArSubjFrm" : "Tek_ArSubjFrm")
    , FLand(ALand)
{
    using Self = T_ArSubjFrm;
    // an exchange's parties have no type, dates or document, only their shares
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(SubjIDDBEdit), "Subj_ID", QStringLiteral("Код субъекта")),
            Button(ORMEL_MEMBER(OpenSubjCardBtn), QStringLiteral("Открыть карточку")),
            // a tenant's testator marks take a line of their own under the dates, which keep their room
            Panel(ORMEL_MEMBER(TypePanel), TLayout::Vertical,
                {
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(SubjTypeDBEdit), "SpSubjType_ID", QStringLiteral("Тип")).List("SpSubjTypeCDS"),
                            Button(ORMEL_MEMBER(SubjTypeSprBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Начало")).OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Окончание"))
                                .OfKind(ui::TValueKind::vkDate),
                        }),
                    Panel(ORMEL_MEMBER(TestatorPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(IsTestatorDBCheckBox), "IsTestator", QStringLiteral("Наследодатель"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(IsAssignDatAsEndDatDBCheckBox), "IsAssignDatAsEndDat",
                                QStringLiteral("Рассчитывать % после даты переуступки"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Stretch(),
                        }),
                }),
            Panel(ORMEL_MEMBER(DoljaPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DoljaUpDBEdit), "Dolja_Up", QStringLiteral("Доля")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down", QStringLiteral("/")),
                }),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    // a narrow card does not squeeze a date below its whole "дд.мм.гггг"
    for (ui::TOrmelDataEditor* date : {BegDatDBEdit, EndDatDBEdit})
        if (auto* line = qobject_cast<QLineEdit*>(date->InnerWidget())) {
            const QMargins text = line->textMargins();
            const int frame = 2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
            const QFontMetrics fm = line->fontMetrics();
            const int widest = std::max(
                fm.horizontalAdvance(QStringLiteral("00.00.0000")), fm.horizontalAdvance(QStringLiteral("дд.мм.гггг")));
            line->setMinimumWidth(widest + text.left() + text.right() + frame + 2 * fm.averageCharWidth());
        }
    if (ALand) {
        // a land contract's parties keep no shares
        delete DoljaPanel;
        DoljaPanel = nullptr;
        DoljaUpDBEdit = DoljaDownDBEdit = nullptr;
    } else
        DoljaPanel->hide();
    AddBtn->setText(QStringLiteral("Добавить субъект"));
    ChooseSubjBtn = new QPushButton(QStringLiteral("Выбрать из списка"), BtnPanel);
    ChooseSubjBtn->setObjectName(QStringLiteral("ChooseSubjBtn"));
    if (auto* bl = qobject_cast<QBoxLayout*>(BtnPanel->layout()))
        bl->insertWidget(bl->indexOf(AddBtn), ChooseSubjBtn);
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjClick(); });
    AddBtn->disconnect(this);
    DelBtn->disconnect(this);
    // pressed by the user, a new party is chosen from the subjects register at once
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] {
        if (AddSubjRow() && IntOf(CDS_, "Subj_ID") == 0 && SubjIDDBEdit && !SubjIDDBEdit->ReadOnly() && SubjIDDBEdit->isEnabled())
            ChooseSubjClick();
    });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelSubjRow(); });
    // the basis document of the current subject, chosen among the card's documents
    DocPanel = new QWidget(EditPanel);
    QWidget* docs = DocPanel;
    docs->setObjectName(QStringLiteral("DocPanel"));
    auto* dl = new QHBoxLayout(docs);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new QLabel(QStringLiteral("Документ-основание"), docs));
    NDocDBEdit = new ui::TOrmelDataEditor(docs, ui::TValueKind::vkText);
    NDocDBEdit->setObjectName(QStringLiteral("NDocDBEdit"));
    DDocDBEdit = new ui::TOrmelDataEditor(docs, ui::TValueKind::vkDate);
    DDocDBEdit->setObjectName(QStringLiteral("DDocDBEdit"));
    for (auto [editor, field] : {std::pair {NDocDBEdit, "NDoc"}, std::pair {DDocDBEdit, "DDoc"}}) {
        editor->SetDataSource(DS);
        editor->SetDataField(QString::fromLatin1(field));
        editor->SetReadOnly(true);
        dl->addWidget(editor, editor == NDocDBEdit ? 1 : 0);
    }
    DocChooseBtn = AddButton(dl, docs, "DocChooseBtn", QStringLiteral("..."));
    DocClearBtn = AddButton(dl, docs, "DocClearBtn", QStringLiteral("X"));
    EditPanel->layout()->addWidget(docs);
    QObject::connect(DocChooseBtn, &QPushButton::clicked, this, [this] { ChooseDocClick(); });
    QObject::connect(DocClearBtn, &QPushButton::clicked, this, [this] { ClearDocClick(); });
    SubjIDDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!SubjCodeEntered(AValue, AError))
            AValid = false;
    };
    SubjTypeDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (AValue.IsEmptyOrNull())
            return;
        if (!SubjTypeAllowed(AValue.AsInteger())) {
            AError.clear(); // the check showed why
            AValid = false;
            return;
        }
        SubjTypeTaken(AValue.AsInteger());
    };
    // while down, the types the contract's register may give
    SubjTypeDBEdit->SetPopupHooks([this] { services::NarrowLookup(SubjTypeDBEdit, CDS, CardFrm ? CardFrm->Reestr() : 0); },
        [this] { services::WidenLookup(SubjTypeDBEdit); });
    QObject::connect(SubjTypeSprBtn, &QPushButton::clicked, this, [this] { SubjTypeSprBtnClick(); });
    QObject::connect(OpenSubjCardBtn, &QPushButton::clicked, this, [this] {
        if (const int subject = IntOf(CDS_, "Subj_ID"); subject != 0)
            services::ShowObjectCard(subject, 0, 1);
    });
    EditPanelHeight = EditPanel->sizeHint().height();
    MakeSubArGroup(ALand);
    MakeOperations();
    Loaded();
}

void T_ArSubjFrm::MakeOperations()
{
    auto* bl = static_cast<QHBoxLayout*>(BtnPanel->layout());
    RepresentativeBtn = AddButton(bl, BtnPanel, "RepresentativeBtn", QStringLiteral("Представители"));
    ChangeRightSubjBtn = AddButton(bl, BtnPanel, "ChangeRightSubjBtn", QStringLiteral("Смена субъекта права"));
    OperBtn = AddButton(bl, BtnPanel, "OperBtn", QStringLiteral("Операции"));
    auto* menu = new QMenu(OperBtn);
    menu->setObjectName(QStringLiteral("OperMenu"));
    MoveTestatorFinInfoItem = menu->addAction(QStringLiteral("Перенести финансовую информацию на наследополучателя"));
    MoveTestatorFinInfoItem->setObjectName(QStringLiteral("MoveTestatorFinInfoItem"));
    OperBtn->setMenu(menu);
    // the testator mark may have changed since the row was shown
    QObject::connect(menu, &QMenu::aboutToShow, this, [this] { RefreshOperations(HasRows(CDS_)); });
    QObject::connect(RepresentativeBtn, &QPushButton::clicked, this, [this] { RepresentativeBtnClick(); });
    QObject::connect(ChangeRightSubjBtn, &QPushButton::clicked, this, [this] {
        if (CardFrm && ChangeRightSubjBtn->isEnabled())
            CardFrm->AssignmentRightsWizardItemClick();
        RefreshControls();
    });
    QObject::connect(MoveTestatorFinInfoItem, &QAction::triggered, this, [this] { MoveTestatorFinInfoItemClick(); });
}

void T_ArSubjFrm::RefreshOperations(bool ARow)
{
    RepresentativeBtn->setEnabled(ARow);
    CheckRepresentative();
    ChangeRightSubjBtn->setVisible(CardFrm && CardFrm->ReassignRightsOffered());
    // the row is editable where its type is
    const bool edit = (Mode() == 2 || Mode() == 3 || Mode() == 4) && ARow && !SubjTypeDBEdit->ReadOnly();
    ChangeRightSubjBtn->setEnabled(edit && FMayReassign);
    const int cardMode = CardFrm ? CardFrm->Mode() : 1;
    MoveTestatorFinInfoItem->setEnabled(cardMode != 1 && cardMode != 7 && ARow
        && forms::TextOf(CDS_, "IsTestator") == QLatin1String("Y") && IntOf(CDS_, "Subj_ID") != 0 && FMayEditAccruals);
}

void T_ArSubjFrm::CheckRepresentative()
{
    QFont f = RepresentativeBtn->font();
    f.setBold(HasRows(CDS_) && forms::TextOf(CDS_, "RepresentativeExists") == QLatin1String("Y"));
    RepresentativeBtn->setFont(f);
}

void T_ArSubjFrm::RepresentativeBtnClick()
{
    if (!CardFrm || !HasRows(CDS_))
        return;
    // the representatives hang on the subject row's key
    PostIfEditing(CDS_);
    PostIfEditing(_RepresentativeCDS);
    if (!KeyedRows(_RepresentativeCDS, FLand ? "_LRepresentativeCDS" : "_RepresentativeCDS", "Representative", "Key_ID",
            IntOf(CDS_, "ID"), Mode()))
        return;
    CardFrm->CreateDocTab(false);
    services::ShowRepresentatives(CDS_, _RepresentativeCDS, CardFrm->DetailDataSet(QStringLiteral("Docs")), Mode());
    CheckRepresentative();
}

void T_ArSubjFrm::MoveTestatorFinInfoItemClick()
{
    if (!CardFrm || !MoveTestatorFinInfoItem->isEnabled())
        return;
    PostIfEditing(CDS_);
    services::MoveTestatorFinInfo(&CardFrm->AsLeaseCard());
    RefreshControls();
}

void T_ArSubjFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    const bool edit = Mode() == 2 || Mode() == 3 || Mode() == 4;
    const bool row = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    const bool doc = row && IntOf(CDS_, "Docs_ID") != 0;
    // the document's number and date are shown, never typed
    NDocDBEdit->SetReadOnly(true);
    DDocDBEdit->SetReadOnly(true);
    ChooseSubjBtn->setEnabled(row);
    OpenSubjCardBtn->setEnabled(row && IntOf(CDS_, "Subj_ID") != 0);
    SubjTypeSprBtn->setEnabled(edit && row && OwnRow());
    RefreshTestatorBoxes();
    DocClearBtn->setEnabled(edit && doc && OwnRow());
    DocChooseBtn->setEnabled(row && (doc || (edit && OwnRow())));
    RefreshOperations(row);
    _CanEdit();
}

bool T_ArSubjFrm::ChooseSubjClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    const bool edit = (Mode() == 2 || Mode() == 3 || Mode() == 4) && OwnRow();
    const int old = IntOf(CDS_, "Subj_ID");
    const int kind = IntOf(CDS, "SpArDogType_ID");
    const QString item = old == 0 && (kind == 131 || kind == 161) ? QStringLiteral("rSpFiz") : QStringLiteral("sUrFiz");
    services::SprChoice().Choose = false;
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(item), old, edit, {}, {}) || !edit
        || !services::SprChoice().Choose || services::SprChoice().ID == 0 || services::SprChoice().ID == old)
        return false;
    const services::tSprCommonRecord choice = services::SprChoice();
    const int state = IntOf(CDS, "SpState_ID");
    // the accruals check posts the row it looks at: a new row, still without its subject, is not held to the
    // row's rules meanwhile
    const bool was = FIsEvent;
    FIsEvent = false;
    // a subject in debt is warned about and not taken
    if (!services::CheckDogSubjInNachPlat(old, choice.ID, CDS_, false)
        || !services::CanChooseUrFizForGPrivat(CDS, choice.ID, state != 2 && state != 21)
        || services::CheckSubjDolg(choice.ID, false, QStringLiteral("Операция назначения/смены субъекта договора невозможна!"))) {
        FIsEvent = was;
        return false;
    }
    EditRow(CDS_);
    Put(CDS_, "Subj_ID", Variant(int32_t(choice.ID)));
    Put(CDS_, "ArName", choice.FullName.IsEmptyOrNull() ? choice.Name : choice.FullName);
    Put(CDS_, "INN", choice.INN);
    Put(CDS_, "IsSMBusiness", choice.IsSMBusiness);
    FIsEvent = was;
    RefreshControls();
    return true;
}

bool T_ArSubjFrm::SubjCodeEntered(Variant& ACode, QString& AError)
{
    // the accruals check posts the row, which takes the editor's value in: that value is the one checked here
    if (!HasRows(CDS_) || FSubjCodeChecking)
        return true;
    // the checks below show their own messages: the refusal adds none
    AError.clear();
    const QString code = ACode.IsEmptyOrNull() ? QString() : ACode.AsString().trimmed();
    if (code.isEmpty()) {
        AError = QStringLiteral("Субъект договора обязательно должен быть указан!!!");
        return false;
    }
    const int old = IntOf(CDS_, "Subj_ID");
    QString fullName, name, inn, smb;
    int vidSob = 0;
    if (!services::FindUrFizByCodeEx(code, fullName, name, inn, smb, vidSob, true))
        return false;
    const int subject = code.toInt();
    if (subject != old) {
        const bool was = FIsEvent;
        FIsEvent = false; // the accruals check posts the row it looks at
        FSubjCodeChecking = true;
        bool allowed = false;
        {
            const auto restore = qScopeGuard([&] {
                FSubjCodeChecking = false;
                FIsEvent = was;
            });
            allowed = !services::CheckSubjDolg(
                          subject, FLand, QStringLiteral("Операция назначения/смены субъекта договора невозможна!"))
                && (FLand || services::CanChooseUrFizForGPrivat(CDS, subject, false))
                && services::CheckDogSubjInNachPlat(old, subject, CDS_, false);
        }
        if (!allowed) {
            // the post inside the check may have taken the refused code: the row keeps its subject
            if (IntOf(CDS_, "Subj_ID") != old) {
                EditRow(CDS_);
                Put(CDS_, "Subj_ID", old == 0 ? Variant::Null() : Variant(int32_t(old)));
            }
            return false;
        }
    }
    EditRow(CDS_);
    Put(CDS_, "ArName", fullName.isEmpty() ? Variant(name) : Variant(fullName));
    Put(CDS_, "INN", Variant(inn));
    if (!FLand)
        Put(CDS_, "IsSMBusiness", smb.isEmpty() ? Variant::Null() : Variant(smb));
    return true;
}

bool T_ArSubjFrm::SubjTypeAllowed(int AType)
{
    if (!services::CheckTenantChangeAllowed(AType))
        return false;
    if (!FLand || !CardFrm)
        return true;
    bool perRecord = false;
    return services::CheckUserRights(CDS, CardFrm->Reestr(), Mode() == 4 ? 3 : Mode(), QStringLiteral("ArSubj"), AType, false,
        perRecord, true, 0, nullptr, QStringLiteral("SpSubjType"));
}

void T_ArSubjFrm::SubjTypeTaken(int AType)
{
    EditRow(CDS_);
    services::SetArSubjTestatorFlags(CDS_, AType);
    RefreshTestatorBoxes(AType);
    _CanEdit();
}

bool T_ArSubjFrm::SubjTypeSprBtnClick()
{
    if (!HasRows(CDS_) || !SubjTypeSprBtn->isEnabled())
        return false;
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpSubjTypeCDS")), QStringLiteral("SpSubjType"),
            FLand ? QStringLiteral("Классификатор типов субъектов договора")
                  : QStringLiteral("Справочник типов субъектов договора"),
            true, this, nullptr)
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return false;
    const int type = services::SprChoice().ID;
    if (!SubjTypeAllowed(type))
        return false;
    EditRow(CDS_);
    CDS_->FieldByName(QStringLiteral("SpSubjType_ID")).SetAsInteger(type);
    SubjTypeTaken(type);
    return true;
}

void T_ArSubjFrm::RefreshTestatorBoxes(int AType)
{
    const int type = AType != 0 ? AType : HasRows(CDS_) ? IntOf(CDS_, "SpSubjType_ID") : 0;
    const int liquidated = services::LiquidatedSubjTypeID();
    const bool shown = type == 10 || (liquidated > 0 && type == liquidated);
    TestatorPanel->setVisible(shown);
    // the marks are written where the row's type is
    const bool edit = (Mode() == 2 || Mode() == 3 || Mode() == 4) && HasRows(CDS_) && !SubjTypeDBEdit->ReadOnly();
    // a liquidated subject is a testator by its type
    IsTestatorDBCheckBox->SetReadOnly(!edit || (liquidated > 0 && type == liquidated));
    IsAssignDatAsEndDatDBCheckBox->SetReadOnly(!edit);
}

void T_ArSubjFrm::ChooseDocClick()
{
    if (!CardFrm || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    CardFrm->CreateDocTab(false);
    services::TChooseDocument args;
    args.EditMode = OwnRow() ? Mode() : 1;
    args.Owner = CDS_;
    args.Master = CDS;
    args.Docs = CardFrm->DetailDataSet(QStringLiteral("Docs"));
    args.Reestr = CardFrm->Reestr();
    args.Choose = args.EditMode != 1 && args.EditMode != 7;
    args.InitID = IntOf(CDS_, "Docs_ID");
    args.IDField = QStringLiteral("Docs_ID");
    args.NumberField = QStringLiteral("NDoc");
    args.DateField = QStringLiteral("DDoc");
    services::ChooseDocument(args);
    RefreshControls();
}

void T_ArSubjFrm::ClearDocClick()
{
    if (!OwnRow())
        return;
    services::ClearDocLink(CDS_, QStringLiteral("Docs_ID"), QStringLiteral("NDoc"), QStringLiteral("DDoc"));
    RefreshControls();
}

void T_ArSubjFrm::ApplyColumns()
{
    // an exchange lists its parties and their shares; a land contract keeps no shares
    TListDecl d {.StorageName = FLand ? QStringLiteral("Субъекты договора ЗУ") : QStringLiteral("Субъекты договора"),
        .Columns = {{"Subj_ID", QStringLiteral("Код"), 8}, {"ArName", QStringLiteral("Наименование"), 40},
            {"INN", QStringLiteral("ИНН"), 12}}};
    if (!IsMena) {
        d.Columns.insert(d.Columns.end(),
            {{"SubjType", QStringLiteral("Тип субъекта"), 12}, {"DogNum", QStringLiteral("Номер"), 10},
                {"DogDat", QStringLiteral("Дата"), 10}, {"IsTestator", QStringLiteral("Наследодатель"), 4, true}});
        if (!FLand)
            d.Columns.push_back({"Dolja", QStringLiteral("Доля"), 6});
        d.Columns.insert(
            d.Columns.end(), {{"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}});
    }
    if (WithDolja)
        d.Columns.insert(d.Columns.end(),
            {{"Dolja_Up", QStringLiteral("Доля числитель"), 8}, {"Dolja_Down", QStringLiteral("Доля знаменатель"), 8}});
    ApplyListDecl(d, *Grid, *CDS_);
}

void T_ArSubjFrm::BeforeOpenRows()
{
    const int reestr = CardFrm ? CardFrm->Reestr() : 0;
    IsMena = !FLand && CardFrm && CardFrm->IsMena();
    WithDolja = !FLand && (IsMena || reestr == 133 || reestr == 186);
}

void T_ArSubjFrm::AfterOpen()
{
    TArDetailForm::AfterOpen();
    const int reestr = CardFrm ? CardFrm->Reestr() : 0;
    bool perRecord = false;
    FMayReassign = CardFrm && CardFrm->MayReassignRights();
    FMayEditAccruals
        = CardFrm && services::CheckUserRights(CDS, reestr, 2, QStringLiteral("UNachPlat"), -1, true, perRecord, false);
    ReInitCanCard();
    FSubArSubject = -1;
    OpenSubAr();
}

bool T_ArSubjFrm::CopiedWithContract() const
{
    return services::ReadConstValue(QStringLiteral("AddAsSubjInLArenda"), QStringLiteral("Y"), true) == QLatin1String("Y");
}

int T_ArSubjFrm::ProposedSubjType(
    const std::vector<int>& ATypes, bool AAgreement, TSubjRule ARule, int ACreditOrganization, int AProjectCurator)
{
    const auto lacks = [&](int AType) { return AType != 0 && std::find(ATypes.begin(), ATypes.end(), AType) == ATypes.end(); };
    switch (ARule) {
    case TSubjRule::Pledge:
        for (int type : {1, ACreditOrganization, AProjectCurator})
            if (lacks(type))
                return type;
        return 0;
    case TSubjRule::TaxPotential: return 1;
    case TSubjRule::Exchange: return ATypes.empty() ? 1 : 11;
    case TSubjRule::Plain: break;
    }
    return AAgreement || !ATypes.empty() ? 2 : 1;
}

T_ArSubjFrm::TSubjRule T_ArSubjFrm::SubjRule() const
{
    if (!CardFrm)
        return TSubjRule::Plain;
    const int reestr = CardFrm->Reestr();
    const auto in = [reestr](const char* AItem) {
        try {
            return reestr != 0 && services::IsReestrInItem(reestr, QString::fromLatin1(AItem));
        } catch (const EOrmelError&) {
            return false; // a program without that register item
        }
    };
    if (in("sZalogForm") || in("sLZalogForm"))
        return TSubjRule::Pledge;
    if (in("sNPForm") || in("sLNPForm"))
        return TSubjRule::TaxPotential;
    return CardFrm->IsMena() ? TSubjRule::Exchange : TSubjRule::Plain;
}

double T_ArSubjFrm::SPercent(double ASubS, const Variant& AContractS)
{
    const double total = AContractS.IsEmptyOrNull() ? 0 : AContractS.AsFloat();
    return total > 0 ? ASubS * 100 / total : 0;
}

double T_ArSubjFrm::GetSPercent(const Variant& ASubS)
{
    const db::TField* area = CDS ? CDS->FindField(QStringLiteral("S")) : nullptr;
    const double percent = SPercent(ASubS.IsEmptyOrNull() ? 0 : ASubS.AsFloat(), area ? area->Value() : Variant());
    if (SPercentEdit)
        SPercentEdit->setText(QString::number(percent, 'f', 2));
    if (isVisible()) {
        const double limit = services::SystemConsts().SubArendaSPercentLimit;
        if (SPercentOverLimit(percent, limit))
            ui::ShowWarningMsg(QStringLiteral("Превышено допустимое значение сдаваемой в субаренду площади!!!\r\nМаксимально "
                                              "допустимое значение - ")
                + QString::number(limit) + QStringLiteral("%"));
    }
    return percent;
}

bool T_ArSubjFrm::DelSubjRow()
{
    if (!OwnRow())
        return false;
    if (!services::CheckDogSubjInNachPlat(IntOf(CDS_, "Subj_ID"), 0, CDS_, true))
        return false;
    DelBtnClick();
    return true;
}

bool T_ArSubjFrm::AddSubjRow()
{
    if (SubjRule() == TSubjRule::TaxPotential && CDS_ && CDS_->Active() && !CDS_->IsEmpty()) {
        ui::ShowWarningMsg(QStringLiteral("Добавление более одного субъекта запрещено!"));
        return false;
    }
    return AddRow();
}

void T_ArSubjFrm::BeforeAppend()
{
    FTypes.clear();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        FTypes.push_back(IntOf(CDS_, "SpSubjType_ID"));
}

void T_ArSubjFrm::FillNewRow()
{
    const TSubjRule rule = SubjRule();
    const int type = ProposedSubjType(FTypes, IntOf(CDS, "IsDopSogl") == 1, rule,
        rule == TSubjRule::Pledge ? services::SprIDByWorkName(QStringLiteral("SpSubjType"), QStringLiteral("CreditOrganization"))
                                  : 0,
        rule == TSubjRule::Pledge ? services::SprIDByWorkName(QStringLiteral("SpSubjType"), QStringLiteral("ProjectCurator"))
                                  : 0);
    if (type != 0)
        Put(CDS_, "SpSubjType_ID", Variant(int32_t(type)));
    // the first party holds the whole, a further one nothing until its share is told
    if (WithDolja) {
        Put(CDS_, "Dolja_Up", Variant(FTypes.empty() ? 1.0 : 0.0));
        Put(CDS_, "Dolja_Down", Variant(1.0));
    }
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
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    // the contract row's fields of its main subject and where they come from in the subject's row
    static constexpr std::pair<const char*, const char*> kMirror[]
        = {{"ArSubj_ID", "ID"}, {"ArID", "Subj_ID"}, {"ArName", "ArName"}, {"INN", "INN"}, {"ArIsSMBusiness", "IsSMBusiness"}};
    Variant values[std::size(kMirror)];
    bool found = false;
    const bool empty = CDS_->IsEmpty();
    const Variant here = empty ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (IntOf(CDS_, "SpSubjType_ID") == 1 && CDS_->FieldByName(QStringLiteral("EndDat")).IsNull()
            && IntOf(CDS_, "Subj_ID") != 0) {
            found = true;
            for (size_t i = 0; i < std::size(kMirror); ++i)
                if (const db::TField* f = CDS_->FindField(QString::fromLatin1(kMirror[i].second)))
                    values[i] = f->Value();
        }
    if (!here.IsEmptyOrNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    // a contract left without subjects has no main subject either; otherwise a main subject stays until another comes
    if (!found && !empty)
        return;
    const bool changed = !(CDS->FieldByName(QStringLiteral("ArID")).Value() == values[1]);
    EditRow(CDS);
    for (size_t i = 0; i < std::size(kMirror); ++i)
        if (db::TField* to = CDS->FindField(QString::fromLatin1(kMirror[i].first));
            to && to->FieldKind() == db::TFieldKind::fkData) {
            // shown on the contract row, read-only to the user, kept equal to the main subject here
            const bool readOnly = to->ReadOnly();
            to->SetReadOnly(false);
            to->SetValue(values[i].IsEmpty() ? Variant::Null() : values[i]);
            to->SetReadOnly(readOnly);
        }
    if (changed && CardFrm)
        CardFrm->OsnSubjChanged();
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
    CalcAPItem = menu->addAction(QStringLiteral("Калькулятор суммы за период"));
    CalcAPItem->setObjectName(QStringLiteral("CalcAPItem"));
    OperBtn->setMenu(menu);
    bl->insertWidget(2, OperBtn);
    NeedUNachPlatCB = new QCheckBox(QStringLiteral("Требует администрирование поступлений"), BtnPanel);
    NeedUNachPlatCB->setObjectName(QStringLiteral("NeedUNachPlatCB"));
    NeedUNachPlatCB->setVisible(false);
    bl->addWidget(NeedUNachPlatCB);
    QObject::connect(AutoCalcItem, &QAction::triggered, this, [this] { RunAutoCalc(); });
    QObject::connect(ShowOperItem, &QAction::triggered, this, [this] { ShowOperation(); });
    QObject::connect(CalcAPItem, &QAction::triggered, this, [this] { ShowCalcAP(); });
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
    CalcAPItem->setEnabled(CalcAPAvailable());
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
    if (!CardSavedFirst())
        return;
    if (!services::RunAutoCalcAP(UNPReestr, OrmelProperties().Reestr(), true, TextOf(CDS, "ArName"), IntOf(CDS, "ArID")))
        return;
    services::OpenDataSetWithParam(CDS_, CDS->FieldByName(QStringLiteral("Main_ID")).Value(), QStringLiteral("Key_ID"), true);
    ApplyColumns();
    if (!here.IsNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    RefreshControls();
}

bool T_ArSumFrm::CardSavedFirst()
{
    if (!CardFrm || !CardFrm->IsChangeCard())
        return true;
    return YesAnswer(QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции.\r\nДля "
                                    "корректного расчета рекомендуем сохранить выполненные изменения. \r\rСохранить изменения?"),
               ui::miWarning)
        && CardFrm->Save(true, true);
}

bool T_ArSumFrm::CalcAPAvailable() const
{
    // a main contract of a lease or a land-lease register: an agreement's sums are its contract's
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || IntOf(CDS, "Parent_ID") != 0)
        return false;
    const int kind = services::ReestrQueryKind(services::GetDataSetReestrID(CDS, CardFrm ? CardFrm->Reestr() : 0));
    return kind == 5 || kind == 8;
}

void T_ArSumFrm::ShowCalcAP()
{
    if (!CalcAPAvailable() || !CardSavedFirst())
        return;
    TCalcAPFrm calc(this);
    calc.Init(CDS, UNPReestr);
    if (BeforeCalcAPShown)
        BeforeCalcAPShown(calc);
    calc.ShowModal();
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
