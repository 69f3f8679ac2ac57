/*
 * Adds a sub-lease block to the contract's subject page: the plots of the contract that a subject
 * of type 2 sub-lets, one row per plot. After the page opens, ReInitCanCard settles whether the
 * block is shown and in which mode. OpenSubAr then loads the rows of the current subject, and
 * _CanEdit switches the editors and buttons. FSubArSubject remembers whose rows are loaded, so a
 * move to another subject reloads them. Choosing a plot copies its data into the row, and each
 * purpose written there makes a change hook ask the server for the matching value.
 */
#include "client/leases/LArDetailForms.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_LArSubjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_LArSumFrm);

namespace {

using forms::IntOf;
using namespace forms;

// Null, closed and empty datasets all answer false, so a caller may pass a dataset that has not
// been made yet.
bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

// Mode 4 counts as editable here, but the rights checks below ask for it as mode 3.
bool EditableMode(int AMode)
{
    return AMode == 2 || AMode == 3 || AMode == 4;
}

// A row that is being inserted stays in its insert state; Edit is called only when no edit is
// under way.
void EditRow(db::TDataSet* ADataSet)
{
    if (!Editing(ADataSet))
        ADataSet->Edit();
}

// A field the dataset lacks is skipped silently, so callers can name fields without checking for
// them.
void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

// Answers Null for a missing field. Together with Put this means that a field absent from the
// source overwrites the target with Null rather than leaving it alone.
Variant Of(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f ? f->Value() : Variant::Null();
}

// The registers whose land is never sub-let: pledges, buy-outs, exchanges and the other contracts without a sub-tenant.
constexpr int kNoSubLeaseReestrs[] = {130, 131, 132, 135, 162, 169, 178, 179, 182, 184, 188, 189};

// The land-use rows of a contract object as the server keeps them (the card's unsaved ones stay with the
// objects form), read only.
class TObjectPurposes {
public:
    // Opens a dataset of its own, modelled on _NaznCDS, for one contract object. The clone, the
    // open and the active state must all succeed; otherwise get() answers null and the caller
    // copies no purposes.
    explicit TObjectPurposes(int AArObjID)
    {
        auto& source = services::Services().DataSets().ClientDataSet(QStringLiteral("_NaznCDS"));
        FOk = services::CloneClientDataSet(1, &source, FRows.get(), false, false)
            && services::OpenDataSetWithParam(FRows.get(), Variant(int32_t(AArObjID)), QStringLiteral("ArObj_ID"), true)
            && FRows->Active();
    }
    ~TObjectPurposes() { services::FreeCDS(FRows); }
    TOrmelClientDataSet* get() const { return FOk ? FRows.get() : nullptr; }

private:
    std::unique_ptr<TOrmelClientDataSet> FRows = std::make_unique<TOrmelClientDataSet>();
    bool FOk = false;
};

} // namespace

T_LArSubjFrm::T_LArSubjFrm(QWidget* AParent)
    : T_ArSubjFrm(AParent)
{
    using Self = T_LArSubjFrm;
    setObjectName(QStringLiteral("_LArSubjFrm"));
    // a land plot has no parts of premises to sub-let
    SubArObjBtn->setVisible(false);
    FWithSubArParts = false;

    SubArDS = new db::TDataSource;
    SubArGroupBox = new QGroupBox(QStringLiteral("Субаренда"), this);
    SubArGroupBox->setObjectName(QStringLiteral("SubArGroupBox"));
    auto* gl = new QVBoxLayout(SubArGroupBox);
    SubArcxGrid = new ui::TOrmelGrid(SubArGroupBox);
    SubArcxGrid->setObjectName(QStringLiteral("SubArcxGrid"));
    SubArGrid = SubArcxGrid->ActiveView();
    SubArGrid->setObjectName(QStringLiteral("SubArGrid"));
    gl->addWidget(SubArcxGrid, 1);
    SubArEditPanel = new QWidget(SubArGroupBox);
    SubArEditPanel->setObjectName(QStringLiteral("SubArEditPanel"));
    new QVBoxLayout(SubArEditPanel);
    SubArEditPanel->layout()->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(SubArEditPanel);
    // Built once and shared by every instance of the form, so nothing that belongs to a single
    // instance may go into it.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Объект субаренды"),
                        {Button(ORMEL_MEMBER(ChooseArObjBtn), QStringLiteral("Выбрать из списка")), Stretch()}),
                    Field(ORMEL_MEMBER(SDBEdit), "S", QStringLiteral("Площадь субаренды")),
                    Field(ORMEL_MEMBER(LNaznDBLEdit), "SpLNazn_ID", QStringLiteral("Коэф.кратности")).List("SpLNaznCDS"),
                    Field(ORMEL_MEMBER(LKNaznDBLEdit), "SpLKNazn_ID", QStringLiteral("Кадастр. оценка")).List("SpLKNaznCDS"),
                }),
            Panel(ORMEL_MEMBER(ZNaznPanel), TLayout::Form,
                {Field(ORMEL_MEMBER(LZNaznDBLEdit), "SpLZNazn_ID", QStringLiteral("Базовая САП")).List("SpLZNaznCDS")}),
            Panel(ORMEL_MEMBER(ZNaznNlgPanel), TLayout::Form,
                {Field(ORMEL_MEMBER(LZNaznNlgDBLEdit), "SpLZNaznNlg_ID", QStringLiteral("Ставка зем. налога"))
                        .List("SpLZNaznNlgCDS")}),
        });
    // The members named in the layout, such as SDBEdit and ChooseArObjBtn, are used only below
    // this call, which creates their controls.
    Build(*this, layout, SubArEditPanel, SubArDS);
    // the share of the contract's area the sub-lease takes, recomputed with every change of the area
    SPercentEdit = new QLineEdit(SubArEditPanel);
    SPercentEdit->setObjectName(QStringLiteral("SPercentEdit"));
    SPercentEdit->setReadOnly(true);
    SPercentEdit->setToolTip(QStringLiteral("% от площади договора"));
    SubArEditPanel->layout()->addWidget(SPercentEdit);
    // A value already refused does not reach GetSPercent, so the percentage shown stays that of
    // the last accepted area.
    SDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (AValid)
            GetSPercent(AValue);
    };
    auto* bl = new QHBoxLayout;
    AddSubArBtn = new QPushButton(QStringLiteral("Добавить объект субаренды"), SubArGroupBox);
    AddSubArBtn->setObjectName(QStringLiteral("AddSubArBtn"));
    DelSubArBtn = new QPushButton(QStringLiteral("Удалить объект субаренды"), SubArGroupBox);
    DelSubArBtn->setObjectName(QStringLiteral("DelSubArBtn"));
    bl->addWidget(AddSubArBtn);
    bl->addWidget(DelSubArBtn);
    bl->addStretch(1);
    gl->addLayout(bl);
    // The local constant named layout hides the method of that name, hence the qualified call. The
    // cast relies on the base form having a QVBoxLayout at the top.
    static_cast<QVBoxLayout*>(QWidget::layout())->addWidget(SubArGroupBox, 1);
    // Stays hidden until ReInitCanCard has checked the register and the user's rights.
    SubArGroupBox->hide();
    QObject::connect(AddSubArBtn, &QPushButton::clicked, this, [this] { AddSubArObj(); });
    QObject::connect(DelSubArBtn, &QPushButton::clicked, this, [this] { DelSubArObj(); });
    QObject::connect(ChooseArObjBtn, &QPushButton::clicked, this, [this] { ChooseArObj(); });
    QObject::connect(SubArGrid, &QAbstractItemView::doubleClicked, this, [this] { ChooseArObj(); });
    // ChooseArObj runs its dialog through this member, so the modal exec can be replaced. A
    // replacement must return QDialog::Accepted for a choice to count.
    RunObjChoice = [](T_ArObjFrm& AForm) { return AForm.exec(); };
    // another subject's sub-leases follow the subject row
    DS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // A non-null AField is a change inside the row, not a move to another one, and is ignored,
        // as is everything while the subject is being edited. With the rows of subject 5 loaded, a
        // move to subject 7 reloads them, while a further signal on 7 only refreshes the buttons.
        // An empty subject list counts as subject 0.
        if (AField || !CDS_ || !CDS_->Active() || Editing(CDS_) || !FSubArVisible)
            return;
        if (const int subject = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID"); subject != FSubArSubject)
            OpenSubAr();
        else
            _CanEdit();
    };
}

T_LArSubjFrm::~T_LArSubjFrm()
{
    // The handler captures this form and DS is not deleted here, so it is detached before the
    // members it reads are gone.
    DS->OnDataChange = nullptr;
    // Created in the constructor without an owner, so it has to be deleted by hand.
    delete SubArDS;
}

void T_LArSubjFrm::AfterOpen()
{
    T_ArSubjFrm::AfterOpen();
    ReInitCanCard();
    // -1 differs even from 0, the value for an empty subject list. If OpenSubAr returns early, the
    // next row change therefore still loads the rows.
    FSubArSubject = -1;
    OpenSubAr();
}

// Must run before OpenSubAr, which reads both FSubArVisible and SubAr_Mode. Visibility needs a
// card, a register outside the list above, no land pledge and the right to view; the conditions
// are tested in that order, so register 130 hides the block without the rights being asked.
void T_LArSubjFrm::ReInitCanCard()
{
    const int reestr = CardFrm ? CardFrm->Reestr() : 0;
    bool perRecord = false;
    bool pledge = false;
    try {
        pledge = services::IsReestrInItem(reestr, QStringLiteral("sLZalogForm"));
    } catch (const EOrmelError&) {
        // a program without land pledges
    }
    FSubArVisible = CardFrm
        && std::find(std::begin(kNoSubLeaseReestrs), std::end(kNoSubLeaseReestrs), reestr) == std::end(kNoSubLeaseReestrs)
        && !pledge && services::CheckUserRights(CDS, reestr, 1, QStringLiteral("SubAr"), -1, true, perRecord, false);
    SubArGroupBox->setVisible(FSubArVisible);
    // Starts from viewing and takes over the form's mode only with the matching right. With FMode
    // 4 the right is asked for mode 3: if granted SubAr_Mode becomes 4, if refused it stays 1.
    SubAr_Mode = 1;
    if (FSubArVisible && EditableMode(FMode)) {
        SubAr_Mode = FMode;
        if (!services::CheckUserRights(CDS, reestr, FMode == 4 ? 3 : FMode, QStringLiteral("SubAr"), -1, true, perRecord, false))
            SubAr_Mode = 1;
    }
    // The panels depend on the register alone, so the reference book is read again only when the
    // register changes. A hidden block returns before the register is recorded, so its panels are
    // still set once it is shown.
    if (!FSubArVisible || reestr == FPanelsReestr)
        return;
    // the contract kind says whether its land is valued by the base rate and by the land tax
    FPanelsReestr = reestr;
    // A failed lookup counts as "not used": the panel is hidden and the page still opens.
    auto kindFlag = [reestr](const char* AField) {
        try {
            return services::GetSprFieldValue(&services::RefBookDataSet(QStringLiteral("SpLArDogTypeCDS")),
                       Variant(int32_t(reestr)), QString::fromLatin1(AField))
                       .AsString()
                == QLatin1String("Y");
        } catch (const std::exception&) {
            return false;
        }
    };
    // without the base rate the land-tax purpose takes its place: the panels stack, so hiding one moves the other up
    ZNaznPanel->setVisible(kindFlag("UseZNazn"));
    ZNaznNlgPanel->setVisible(kindFlag("UseZNaznNlg"));
}

// Loads the sub-leases of the current subject and binds them to the editors and the grid. It can
// be called repeatedly; a row still being edited is posted first, so its input is kept.
void T_LArSubjFrm::OpenSubAr()
{
    if (!FSubArVisible || !CardFrm || !CDS_ || !CDS_->Active())
        return;
    // Recorded before the rows are touched, so a row change signalled during the opening finds the
    // same subject and does not come back here.
    FSubArSubject = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID");
    if (Editing(_LSubArCDS))
        _LSubArCDS->Post();
    if (!KeyedRows(_LSubArCDS, "_LSubArCDS", "LSubAr", "ArSubj_ID", FSubArSubject, SubAr_Mode))
        return;
    if (SubArDS->DataSet() != _LSubArCDS)
        SubArDS->SetDataSet(_LSubArCDS);
    SubArGrid->SetDataSet(_LSubArCDS);
    static const TListDecl d {.StorageName = QStringLiteral("Объекты субаренды (земля)"),
        .Columns = {{"Obj_ID", QStringLiteral("Код объекта"), 8}, {"FullKNum", QStringLiteral("Кадастровый номер"), 20},
            {"S", QStringLiteral("S субаренды"), 10}, {"ObjS", QStringLiteral("S об-та по договору"), 10},
            {"Dolja", QStringLiteral("Доля"), 8}, {"DoljaProc", QStringLiteral("%"), 8},
            {"LNazn", QStringLiteral("Коэф.кратности"), 20}, {"LKNazn", QStringLiteral("Кадастр. оценка"), 20},
            {"KNVal", QStringLiteral("Кадастр. стоимость"), 10}, {"LZNazn", QStringLiteral("Базовая САП"), 20},
            {"ZNVal", QStringLiteral("САП"), 10}, {"LZNaznNlg", QStringLiteral("Ставка зем. налога"), 20},
            {"ZNNlgVal", QStringLiteral("Ставка"), 10}, {"K", QStringLiteral("Коэф-т"), 8}}};
    ApplyListDecl(d, *SubArGrid, *_LSubArCDS);
    {
        // the fields are made anew on every open
        auto hook = [this](const char* AField, void (T_LArSubjFrm::*ARefresh)()) {
            // Only the purpose fields get a handler. The refresh methods write KNVal, ZNVal and
            // ZNNlgVal, which have none, so a refresh does not set itself off again.
            if (db::TField* f = _LSubArCDS->FindField(QString::fromLatin1(AField)))
                f->OnChange = [this, ARefresh](db::TField&) { (this->*ARefresh)(); };
        };
        hook("SpLKNazn_ID", &T_LArSubjFrm::RefreshKNVal);
        hook("SpLZNazn_ID", &T_LArSubjFrm::RefreshZNVal);
        hook("SpLZNaznNlg_ID", &T_LArSubjFrm::RefreshZNNlgVal);
    }
    _CanEdit();
}

void T_LArSubjFrm::RefreshControls()
{
    T_ArSubjFrm::RefreshControls();
    _CanEdit();
}

// Editing needs four things at once: a subject of type 2, an editable mode of both the form and
// the block, a current row, and the right. The right is asked only in an editable mode, since the
// test before it ends the expression.
void T_LArSubjFrm::_CanEdit()
{
    if (!FSubArVisible || !SubArGroupBox)
        return;
    bool perRecord = false;
    const bool subTenant = HasRows(CDS_) && IntOf(CDS_, "SpSubjType_ID") == 2;
    const bool modes = EditableMode(FMode) && EditableMode(SubAr_Mode);
    const bool row = HasRows(_LSubArCDS);
    const bool right = modes && CardFrm
        && services::CheckUserRights(
            CDS, CardFrm->Reestr(), SubAr_Mode == 4 ? 3 : SubAr_Mode, QStringLiteral("SubAr"), -1, true, perRecord, false);
    const bool editable = subTenant && modes && row && right;
    for (ui::TOrmelDataEditor* e :
        {SDBEdit, static_cast<ui::TOrmelDataEditor*>(LNaznDBLEdit), static_cast<ui::TOrmelDataEditor*>(LKNaznDBLEdit),
            static_cast<ui::TOrmelDataEditor*>(LZNaznDBLEdit), static_cast<ui::TOrmelDataEditor*>(LZNaznNlgDBLEdit)})
        e->SetReadOnly(!editable);
    // No right is asked again here: SubAr_Mode is editable only if ReInitCanCard found the right
    // granted.
    AddSubArBtn->setEnabled(subTenant && modes);
    // The subject's type is not required, so rows can still be deleted after a subject has stopped
    // being type 2.
    DelSubArBtn->setEnabled(modes && HasRows(CDS_) && row && right);
    // Enabled in view mode too, where ChooseArObj shows the plots without letting one be chosen.
    ChooseArObjBtn->setEnabled(row);
}

// Answers true once a row has been appended, even if the choice of a plot is then cancelled; the
// row is not removed. The test of the button applies _CanEdit's rules to callers that do not come
// through a click.
bool T_LArSubjFrm::AddSubArObj()
{
    if (!CardFrm || !HasRows(CDS_) || !AddSubArBtn->isEnabled())
        return false;
    // The sub-lease rows draw on the contract's objects, so their page is created first, even if
    // the user has not visited it.
    CardFrm->CreateArObjTab(false);
    db::TDataSet* objects = CardFrm->DetailDataSet(QStringLiteral("ArObj"));
    if (!HasRows(objects)) {
        services::ShowWarning(
            QStringLiteral("Объекты для данного договора не указаны.\r\nНеобходимо сначала указать объекты договора"));
        return false;
    }
    if (Editing(CDS_))
        CDS_->Post();
    // While a subject is being edited the data source handler ignores row changes, so after adding
    // a subject the loaded rows may still be those of the previous one. Without this check the new
    // row could go into the wrong subject's set.
    if (FSubArSubject != IntOf(CDS_, "ID"))
        OpenSubAr();
    if (!_LSubArCDS)
        return false;
    if (Editing(_LSubArCDS))
        _LSubArCDS->Post();
    // The key is fetched before Append, so an answer of 0 ends the call with no new row begun.
    const int id = services::GetGenValue(QStringLiteral("LSubAr"), true);
    if (id == 0) {
        if (auto* c = dynamic_cast<db::TClientDataSet*>(_LSubArCDS))
            c->CancelUpdates();
        return false;
    }
    _LSubArCDS->Append();
    _LSubArCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    Put(_LSubArCDS, "ArSubj_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
    _CanEdit();
    if (objects->RecordCount() == 1) {
        // the contract's one plot is the only one to sub-let
        objects->First();
        SetSubArObject(*objects);
        SDBEdit->setFocus();
    } else
        ChooseArObj();
    return true;
}

void T_LArSubjFrm::DelSubArObj()
{
    if (!HasRows(_LSubArCDS) || !DelSubArBtn->isEnabled())
        return;
    _LSubArCDS->Delete();
    _CanEdit();
}

void T_LArSubjFrm::ChooseArObj()
{
    if (!CardFrm || !HasRows(_LSubArCDS))
        return;
    CardFrm->CreateArObjTab(false);
    db::TDataSet* objects = CardFrm->DetailDataSet(QStringLiteral("ArObj"));
    if (!objects || !objects->Active())
        return;
    // The choice record is shared; clearing it keeps an earlier dialog's choice from being taken
    // for this one.
    services::ClearSprCommonRecord(services::SprChoice());
    const bool choose = EditableMode(FMode) && HasRows(objects);
    int initID = 0;
    if (const db::TField* o = _LSubArCDS->FindField(QStringLiteral("ArObj_ID")); o && !o->IsNull())
        initID = o->AsInteger();
    // the objects form over the card's objects, the row's own plot current; the card's form keeps its row
    const Variant here = HasRows(objects) ? objects->FieldByName(QStringLiteral("ID")).Value() : Variant::Null();
    bool chosen = false;
    {
        T_ArObjFrm form(this);
        form.setWindowTitle(QStringLiteral("Объекты"));
        form.InitChoice(*CardFrm, objects, choose, initID);
        chosen = RunObjChoice(form) == QDialog::Accepted && choose && services::SprChoice().Choose;
        // SetSubArObject reads the current row of the objects, so the chosen one has to be found
        // first; if it is not, nothing is copied.
        if (chosen)
            chosen = objects->Locate(QStringLiteral("ID"), Variant(int32_t(services::SprChoice().ID)));
        if (chosen)
            SetSubArObject(*objects);
    }
    if (!here.IsEmptyOrNull())
        objects->Locate(QStringLiteral("ID"), here);
    if (chosen)
        SDBEdit->setFocus();
}

// Copies the current row of AObjects into the current sub-lease row, which must exist. The
// contract's area goes, rounded, into ObjS. The sub-let area S is not filled here, which is why
// the callers then move the focus to its editor.
void T_LArSubjFrm::SetSubArObject(db::TDataSet& AObjects)
{
    EditRow(_LSubArCDS);
    const int arObj = AObjects.FieldByName(QStringLiteral("ID")).AsInteger();
    Put(_LSubArCDS, "ArObj_ID", Variant(int32_t(arObj)));
    Variant area;
    services::LRoundSumVariant(Of(AObjects, "S"), area);
    Put(_LSubArCDS, "ObjS", area);
    // These fields and ArObj_ID must be written before the purposes below. Setting a purpose
    // triggers its refresh at once, and that reads SpKvartal_ID from this row or finds the zone
    // through ArObj_ID; in another order the values would be fetched for the previously chosen
    // plot.
    for (const char* f : {"Obj_ID", "Dolja_Up", "Dolja_Down", "SpGorod_ID", "SpRai_ID", "SpStreet_ID", "Dom", "Litera", "Kv",
             "PostIndex", "AdrOther", "SpArea_ID", "SpNP_ID", "SpKvartal_ID", "KNum"})
        Put(_LSubArCDS, f, Of(AObjects, f));
    // the plot's purposes of today; the values they give follow each one
    TObjectPurposes purposes(arObj);
    // Without readable purpose rows the three fields keep what they held. The land-tax purpose
    // SpLZNaznNlg_ID is not among them and is left to the user.
    if (db::TDataSet* history = purposes.get(); HasRows(history))
        for (const char* f : {"SpLNazn_ID", "SpLKNazn_ID", "SpLZNazn_ID"})
            services::SetFieldFromActualHistory(_LSubArCDS, history, QString::fromLatin1(f), false, Variant(int32_t(arObj)),
                QStringLiteral("ArObj_ID"), QString::fromLatin1(f));
}

// The zone is not kept in the sub-lease row but looked up in the card's objects by ArObj_ID.
// Lookup leaves the current object where it is. No objects, no row, an unknown object or an empty
// zone all give 0.
int T_LArSubjFrm::ObjectZona() const
{
    db::TDataSet* objects = CardFrm ? CardFrm->DetailDataSet(QStringLiteral("ArObj")) : nullptr;
    if (!HasRows(objects) || !HasRows(_LSubArCDS))
        return 0;
    const Variant zona = objects->Lookup(
        QStringLiteral("ID"), _LSubArCDS->FieldByName(QStringLiteral("ArObj_ID")).Value(), QStringLiteral("SpZona_ID"));
    return zona.IsEmptyOrNull() ? 0 : zona.AsInteger();
}

namespace {

// The value of today the server gives for the row's purpose into the target field; no purpose empties it, a
// failure is told and leaves the value as it was.
void PurposeValue(
    db::TDataSet* ARows, const char* APurpose, const char* ATarget, const char* AMember, int AFirst, const QString& AFailure)
{
    if (!HasRows(ARows))
        return;
    db::TField* target = ARows->FindField(QString::fromLatin1(ATarget));
    const db::TField* purpose = ARows->FindField(QString::fromLatin1(APurpose));
    if (!target || !purpose)
        return;
    // Without a purpose there is nothing to ask the server, and a value left from the previous one
    // would be misleading.
    if (purpose->IsNull()) {
        EditRow(ARows);
        target->Clear();
        return;
    }
    try {
        Variant val;
        // A non-zero answer leaves the old value in place without a message; only an exception is
        // shown. The row is put into edit after the call, so a failed call does not open it for
        // editing.
        if (services::Services()
                .AppServer()
                .Call(QString::fromLatin1(AMember), int32_t(AFirst), int32_t(purpose->AsInteger()), val)
                .AsInteger()
            != 0)
            return;
        EditRow(ARows);
        target->SetValue(val);
    } catch (const std::exception& e) {
        // The exception ends here, because this runs inside a field's change handler and would
        // otherwise break off the assignment that set it off.
        services::ShowWarning(AFailure + QString::fromUtf8(e.what()));
    }
}

} // namespace

void T_LArSubjFrm::RefreshKNVal()
{
    // The arguments are evaluated before PurposeValue tests for rows, so the field read needs its
    // own test.
    PurposeValue(_LSubArCDS, "SpLKNazn_ID", "KNVal", "GetKvartalNaznVal",
        HasRows(_LSubArCDS) ? IntOf(_LSubArCDS, "SpKvartal_ID") : 0,
        QStringLiteral("Ошибка обновления значения кадастровой стоимости для данного кадастрового назначения.\r\n\r\n"));
}

// Here the server is asked by zone, not by SpKvartal_ID. For a plot with SpZona_ID 3 and a purpose
// 8 the call is GetZonaNaznVal with 3 and 8, and the result goes into ZNVal.
void T_LArSubjFrm::RefreshZNVal()
{
    PurposeValue(_LSubArCDS, "SpLZNazn_ID", "ZNVal", "GetZonaNaznVal", ObjectZona(),
        QStringLiteral("Ошибка обновления значения кадастровой стоимости для данного кадастрового назначения.\r\n\r\n"));
}

void T_LArSubjFrm::RefreshZNNlgVal()
{
    PurposeValue(_LSubArCDS, "SpLZNaznNlg_ID", "ZNNlgVal", "GetZonaNaznNlgVal", ObjectZona(),
        QStringLiteral("Ошибка обновления ставки земельного налога\r\n\r\n"));
}

// Differs from the base form only in its object name.
T_LArSumFrm::T_LArSumFrm(QWidget* AParent)
    : T_ArSumFrm(AParent)
{
    setObjectName(QStringLiteral("_LArSumFrm"));
}

} // namespace ormel::client::leases
