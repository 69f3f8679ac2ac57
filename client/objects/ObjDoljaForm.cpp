/*
 * Edits the object a card's record points to and the fractional shares recorded under that record.
 * Three data sources divide the window: DS feeds the object key from the card's dataset CDS, DS_
 * feeds the share rows of CDS_, and ObjInfoDS_ feeds a read-only summary queried anew whenever the
 * object changes. Init must run before the window is used, because it attaches the datasets,
 * settles the mode in FMode and loads the rows. Every change of object ends in REfreshObjInfo, and
 * that in turn calls CanEdit, so summary and button states follow the data.
 */
#include "client/objects/ObjDoljaForm.h"

#include "client/objects/CardDetailDialog.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"

#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(T_ObjDoljaFrm);

namespace {

using Self = T_ObjDoljaFrm;
using namespace forms;

// Names the detail towards the card and its rights. The same word is written out again as the key
// generator name and in the CheckUserRights calls, so a change here has to be carried over to
// those literals.
const QString kAlias = QStringLiteral("ObjDolja");

// Applied to the grid in Init after CDS_ has been opened. The first string of each column is the
// field name in CDS_, so it has to match the share rows and not the summary query.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Объект и доли"),
        .Columns = {{"Dolja", QStringLiteral("Доля"), 10}, {"Dolja_Up", QStringLiteral("Доля числитель"), 10},
            {"Dolja_Down", QStringLiteral("Доля знаменатель"), 10}, {"NDoc", QStringLiteral("Номер документа"), 12},
            {"DDoc", QStringLiteral("Дата документа"), 10}, {"Prim", QStringLiteral("Примечание"), 24},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}};
    return d;
}

// Built against DS, so the editor writes Obj_ID straight into the card's own record. Typed values
// pass through ObjDBEditPropertiesValidate, while the two buttons set the field in code.
const TNode& ObjLayout()
{
    static const TNode n = Group(ORMEL_MEMBER(LMDGroupBox2), QStringLiteral("Объект"), TLayout::Form,
        {
            Row(QStringLiteral("Объект"),
                {
                    Field(ORMEL_MEMBER(ObjDBEdit), "Obj_ID"),
                    Button(ORMEL_MEMBER(actObj), QStringLiteral("Выбрать из списка")),
                    Button(ORMEL_MEMBER(actDelObj), QStringLiteral("Очистить")),
                }),
        });
    return n;
}

// Built against ObjInfoDS_, so its field names are those selected by kObjInfoSql. All fields are
// read-only, since the summary belongs to another record. ObjPanel and UrFizPanel exclude each
// other: Init shows one of them depending on the register.
const TNode& InfoLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(ObjPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№Карточки")).ReadOnly(),
                    Field(ORMEL_MEMBER(SDbEdit), "S", QStringLiteral("Общая площадь")).ReadOnly(),
                }),
            Panel(ORMEL_MEMBER(UrFizPanel), TLayout::Form,
                {Field(ORMEL_MEMBER(NameEdit), "FullName", QStringLiteral("Наименование")).ReadOnly()}),
            Panel(TLayout::Form, {Field(ORMEL_MEMBER(AdrEdit), "AdrStr", QStringLiteral("Адрес")).ReadOnly()}),
            FormPanel(ORMEL_MEMBER(AdrGDFormDisplay)),
        });
    return n;
}

// Built against DS_ and edits the current share row. A share of one third is held as two fields,
// Dolja_Up 1 and Dolja_Down 3, not as a decimal. DocEdit is a custom node without a field name
// here, which is why the constructor binds it to Docs_ID itself.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Доля"),
                {
                    Field(ORMEL_MEMBER(DoljaUPDbEdit), "Dolja_Up"),
                    Label(QStringLiteral("/")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down"),
                }),
            Row(QStringLiteral("Период действия записи: "),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")),
                }),
            Field(ORMEL_MEMBER(PrimDbEdit), "Prim", QStringLiteral("Примечание")),
            Custom(ORMEL_MEMBER(DocEdit)),
        });
    return n;
}

// The summary of the object of the share; the key is bound.
const QString kObjInfoSql = QStringLiteral(
    "Select o.ID, o.Main_ID, o.Parent_ID, o.SpBase_ID, o.NKar, o.SpReestr_ID, Cast(o.S As Numeric(19,4)) as S, "
    "o.SpPodReestr_ID as SpPodreestr_ID, o.IsDel, o.FullName, o.Name, o.SpState_ID, o.BegDat, o.EndDat, o.NReestr, o.DReestr, "
    "Cast(Trim(Coalesce(st.Name || ', ', '') || Coalesce('д. ' || o.Dom, '') || Coalesce(' ' || o.Litera, '') || "
    "Coalesce(', кв. ' || o.Kv, '') || Coalesce(' ' || o.AdrOther, '')) As varchar(1024)) as AdrStr, "
    "o.SpArea_ID, ar.Name as CalcArea, g.Name as Gorod, np.Name as Np, r.Name as Rai, st.Name as Street, o.Dom, o.Litera, "
    "o.Korpus, o.Kv, o.Room, o.AdrOther, o.DopField1, o.DopField2 "
    "From AllObjectsView o Left Join SpStreet st On st.ID = o.SpStreet_ID Left Join SpArea ar On ar.ID = o.SpArea_ID "
    "Left Join SpGorod g On g.ID = o.SpGorod_ID Left Join SpNP np On np.ID = o.SpNP_ID "
    "Left Join SpRai r On r.ID = o.SpRai_ID Where o.ID = :ID");

} // namespace

T_ObjDoljaFrm::T_ObjDoljaFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_ObjDoljaFrm"));
    setWindowTitle(QStringLiteral("Объект, доли"));
    // The data sources are created without an owner and without datasets. They have to exist
    // before the Build calls below that bind editors to them; Init attaches the data later and the
    // destructor deletes them.
    DS = new db::TDataSource;
    DS_ = new db::TDataSource;
    ObjInfoDS_ = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    auto* objHost = new QWidget(this);
    root->addWidget(objHost);
    Build(*this, ObjLayout(), objHost, DS);
    auto* infoHost = new QWidget(this);
    root->addWidget(infoHost);
    Build(*this, InfoLayout(), infoHost, ObjInfoDS_);
    UrFizPanel->setVisible(false);
    // Hooked up only after Build, because Build is what fills ObjDBEdit and the button members.
    ObjDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        ObjDBEditPropertiesValidate(AValue, AError, AValid);
    };
    QObject::connect(actObj, &QPushButton::clicked, this, [this] { actObjExecute(); });
    QObject::connect(actDelObj, &QPushButton::clicked, this, [this] { actDelObjExecute(); });

    auto* shares = new QGroupBox(QStringLiteral("Доли объекта"), this);
    LMDGroupBox1 = shares;
    LMDGroupBox1->setObjectName(QStringLiteral("LMDGroupBox1"));
    auto* sl = new QVBoxLayout(shares);
    cxdbGridConteiner = new ui::TOrmelGrid(shares);
    cxdbGridConteiner->setObjectName(QStringLiteral("cxdbGridConteiner"));
    cxDBGrid = cxdbGridConteiner->ActiveView();
    cxDBGrid->setObjectName(QStringLiteral("cxDBGrid"));
    sl->addWidget(cxdbGridConteiner, 1);
    auto* rowHost = new QWidget(shares);
    sl->addWidget(rowHost);
    Build(*this, RowLayout(), rowHost, DS_);
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS_);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    auto* bl = new QHBoxLayout;
    AddBtn = AddDialogButton(bl, shares, this, "AddBtn", QStringLiteral("Добавить"), &T_ObjDoljaFrm::AddBtnClick);
    DelBtn = AddDialogButton(bl, shares, this, "DelBtn", QStringLiteral("Удалить"), &T_ObjDoljaFrm::DelBtnClick);
    bl->addStretch(1);
    sl->addLayout(bl);
    root->addWidget(shares, 1);
    resize(640, 460);
    FCurrent = std::make_unique<TCurrentDialog>("Tek_ObjDoljaFrm", this);
    Loaded();
}

T_ObjDoljaFrm::~T_ObjDoljaFrm()
{
    _AdrTextFrm.reset(); // the panel's window owns it, not its host
    // the editors go before their data sources, which would otherwise still show them a value
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The summary is detached before its dataset is freed, so the data source never points at a
    // freed one. CDS and CDS_ are only borrowed from the callers of Init and are therefore not
    // freed here.
    ObjInfoDS_->SetDataSet(nullptr);
    if (ObjCDS_)
        services::FreeCDS(ObjCDS_);
    delete DS;
    delete DS_;
    delete ObjInfoDS_;
}

// Static, so it can be asked without a window. The register is read from the card's current record
// and falls back to the card's own property when there is no dataset, no SpReestr_ID field or a
// null in it. Shares are offered only if that register belongs to the sDolja item and the dialog
// itself is available for the card.
bool T_ObjDoljaFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    const db::TField* r = ACard.CDS ? ACard.CDS->FindField(QStringLiteral("SpReestr_ID")) : nullptr;
    const int reestr = r && !r->IsNull() ? r->AsInteger() : ACard.OrmelProperties().Reestr();
    return services::IsReestrInItem(reestr, QStringLiteral("sDolja")) && DetailDialogAvailable(ACard, "ObjDolja");
}

bool T_ObjDoljaFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TOrmelForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

// Entry point used by the card; it may be called repeatedly. The share dataset is obtained on the
// first call only and kept afterwards. Availability is checked only until then, so a form already
// set up goes on being served.
void T_ObjDoljaFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    int mode = 0;
    forms::TCardForm* card = &DetailDialogCard(ACard, AAlias, kAlias, mode);
    if (!CDS_ && !FormAvailable(ACard, AAlias))
        return; // not a share: the card keeps the panel hidden and reads no share rows
    if (!CDS_) {
        CardForm = card;
        CDS_ = DetailDialogDataSet(*card, "ObjDoljaCDS_", kAlias, mode);
    }
    // A reload happens when the card is reinitialising or the requested mode differs from FMode.
    // FMode holds the mode the form settled on, which may differ from the one asked for: a refused
    // right turns it into 1, and 4 ends as 3.
    if (card->InReInit || mode != FMode)
        Init(card->CDS, CDS_, card->OrmelProperties().Reestr(), card->OldCDSID, mode, card->DetailDataSet(QStringLiteral("Docs")),
            card->TekEditDocID, card);
}

// Does the real loading: remembers the callers' datasets, settles the mode, opens the shares of
// the current record and, in mode 4, copies the shares of the source record OldDocID.
void T_ObjDoljaFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int Reestr, int OldDocID, int EditMode, db::TDataSet* ADocCDS_,
    int AInitDocID, forms::TCardForm* InitCardFrm)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    DocCDS_ = ADocCDS_;
    InitDocID = AInitDocID;
    CardForm = InitCardFrm;
    FReestr = Reestr;
    OrmelProperties().SetReestr(Reestr);
    // Register 24 holds subjects, so the summary shows a name there, and a card number with area
    // for the others.
    UrFizPanel->setVisible(Reestr == 24);
    ObjPanel->setVisible(Reestr != 24);
    // Modes 1 and 7 both mean viewing and are folded into 1, for which no right is asked. In the
    // other modes a refused right does not keep the window from opening; it only makes it a
    // viewing one.
    int mode = (EditMode == 1 || EditMode == 7) ? 1 : EditMode;
    if (mode != 1 && !services::CheckUserRights(CDS, Reestr, mode, QStringLiteral("ObjDolja"), -1, true, AdmWithSp, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    DS->SetDataSet(CDS);
    DS_->SetDataSet(CDS_);
    cxDBGrid->SetDataSet(CDS_);
    // Lowered while rows are loaded and copied, and raised again on the normal path as well as in
    // the catch block. An exit added between them must restore both this flag and the dataset's
    // controls.
    IsEvent_ = false;
    CDS_->DisableControls();
    try {
        const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
        services::OpenDataSetWithParam(CDS_, key, QStringLiteral("Key_ID"));
        ApplyListDecl(GridDecl(), *cxDBGrid, *CDS_);
        // Rows already present mean the copy has been made, so mode 4 becomes plain editing.
        // Without this a second Init would append the source's shares again and double them.
        if (FMode == 4 && !CDS_->IsEmpty())
            FMode = 3;
        if (FMode == 4 && OldDocID != 0) {
            try {
                std::unique_ptr<TOrmelClientDataSet> OldCDS_ = SourceRows("ObjDoljaCDS_", OldDocID);
                bool perRecord = false;
                for (OldCDS_->First(); !OldCDS_->Eof(); OldCDS_->Next()) {
                    // The right is asked for the row the loop stands on; rows it refuses are left
                    // out of the copy and the loop goes on.
                    if (!services::CheckUserRights(CDS, Reestr, 3, QStringLiteral("ObjDolja"), -1, false, perRecord, false))
                        continue;
                    const int id = services::GetGenValue(QStringLiteral("ObjDolja"), true);
                    // Without a key no row can be added. The rows copied so far are dropped too,
                    // so that the record does not end up with only part of the shares.
                    if (id == 0) {
                        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                            c->CancelUpdates();
                        break;
                    }
                    // The new ID and the key of the current record are set before the remaining
                    // fields are copied, so the row belongs to this card and not to the source
                    // one.
                    CDS_->Append();
                    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(key);
                    services::CopyRecordFields(OldCDS_.get(), CDS_, false, true, false, false, QString());
                    CDS_->Post();
                }
                services::FreeCDS(OldCDS_);
                CDS_->First();
            } catch (const std::exception& e) {
                // A failed copy is reported but does not stop the opening: the code after it still
                // runs and the form ends in mode 3.
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        }
    } catch (...) {
        CDS_->EnableControls();
        IsEvent_ = true;
        throw;
    }
    CDS_->EnableControls();
    CanEdit();
    IsEvent_ = true;
    // -1 makes the summary follow Obj_ID of the card's record. It comes after the controls are
    // enabled and the mode is settled, since it calls CanEdit again.
    REfreshObjInfo(-1);
    // Mode 4 matters only for the copying above; from here on the form is in ordinary editing.
    if (FMode == 4)
        FMode = 3;
}

// Derives all enabled states from FMode and the two datasets, so it can be called at any time and
// has to be called after whatever changes them. The argument is ignored.
void T_ObjDoljaFrm::CanEdit(bool)
{
    const bool view = FMode == 1 || FMode == 7;
    ObjDBEdit->SetReadOnly(view);
    actDelObj->setEnabled(!view);
    actObj->setEnabled(true); // the list opens for viewing in the view modes
    const bool mayChange = !view && !ObjDBEdit->ReadOnly() && ObjDBEdit->isEnabled();
    // A share needs a parent record to take its Key_ID from, so adding depends on CDS. Changing
    // and deleting depend on CDS_ having a row.
    AddBtn->setEnabled(mayChange && CDS && CDS->Active() && !CDS->IsEmpty());
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool locked = !mayChange || empty;
    for (ui::TOrmelDataEditor* e : {DoljaUPDbEdit, DoljaDownDBEdit, PrimDbEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(locked);
    DocEdit->setEnabled(!locked);
    DelBtn->setEnabled(!locked);
}

// Reloads the summary and the address panel. ObjID -1 takes the key from the card's record, 0
// shows nothing, and another value is looked up as given, which lets validation show an object not
// yet stored in the field.
void T_ObjDoljaFrm::REfreshObjInfo(int ObjID)
{
    if (ObjID == -1)
        ObjID = FieldInt(CDS, "Obj_ID");
    // The data source and the embedded address window both let go of the old summary before it is
    // freed; freeing first would leave them with a dangling pointer.
    ObjInfoDS_->SetDataSet(nullptr);
    services::EmbedServiceWindow(AdrGDFormDisplay, _AdrTextFrm, QStringLiteral("T_AdrTextFrm"), {{"CDS", nullptr}});
    if (ObjCDS_)
        services::FreeCDS(ObjCDS_);
    if (ObjID != 0) {
        try {
            // Address parts that are null drop out of AdrStr together with their prefix. A street
            // X with Dom 5, no Litera and Kv 12 gives "X, д. 5, кв. 12".
            ObjCDS_ = services::CreateTempDataSet(kObjInfoSql, true);
            ObjCDS_->Params().Add(QStringLiteral("ID")).SetValue(Variant(int32_t(ObjID)));
            ObjCDS_->Open();
            ObjInfoDS_->SetDataSet(ObjCDS_.get());
        } catch (const std::exception&) {
            if (ObjCDS_)
                services::FreeCDS(ObjCDS_); // no summary: the fields stay empty
        }
    }
    // The address window gets the new dataset, or null again when the key was 0 or the query
    // failed.
    services::EmbedServiceWindow(AdrGDFormDisplay, _AdrTextFrm, QStringLiteral("T_AdrTextFrm"), {{"CDS", ObjCDS_.get()}});
    CanEdit();
}

bool T_ObjDoljaFrm::ObjectExists(int AID) const
{
    return services::SQLHasRecords(
        QStringLiteral("Select ID From AllObjectsView Where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(AID))}});
}

// Accepts an empty value or the whole-number key of an existing object. Text is trimmed first, so
// " 15 " becomes 15, while "15a" is refused without asking the server.
void T_ObjDoljaFrm::ObjDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid)
{
    // Set in advance for the refusal below; the accepting paths leave AValid untouched.
    AError = QStringLiteral("Для отмены нажмите ESC!");
    // Emptying the field is allowed: it stores null, forgets the last list choice and clears the
    // summary through key 0.
    if (AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty()) {
        services::SprChoice() = services::tSprCommonRecord();
        AValue = Variant::Null();
        REfreshObjInfo(0);
        return;
    }
    bool ok = false;
    const int id = AValue.AsString().trimmed().toInt(&ok);
    if (!ok || !ObjectExists(id)) {
        ui::ShowErrorMsg(QStringLiteral("Объект с кодом ") + AValue.AsString().trimmed() + QStringLiteral(" не найден!"));
        AValid = false;
        return;
    }
    AValue = Variant(int32_t(id));
    // The checked key is passed on explicitly, because -1 would read the dataset's field instead
    // of the value being validated.
    REfreshObjInfo(id);
}

// Opens the list that fits the register and takes over the chosen object. In the view modes the
// same list opens with choose false, and the method returns before anything is written.
void T_ObjDoljaFrm::actObjExecute()
{
    const bool choose = FMode != 1 && FMode != 7;
    const int current = FieldInt(CDS, "Obj_ID");
    int kind = 0; // 1 premises, 2 land, 3 subject
    // Register 39 can refer to either premises or land, so the user picks from a menu. Closing the
    // menu yields a null action, which matches neither item and leaves kind at 0, ending the
    // method.
    if (FReestr == 39) {
        QMenu ObjPM;
        QAction* appart = ObjPM.addAction(QStringLiteral("Имущество"));
        QAction* land = ObjPM.addAction(QStringLiteral("Земельный участок"));
        QAction* chosen = ObjPM.exec(QCursor::pos());
        kind = chosen == appart ? 1 : chosen == land ? 2 : 0;
    } else if (FReestr == 24)
        kind = 3;
    else if (services::IsReestrInItem(FReestr, QStringLiteral("sAppartTable")))
        kind = 1;
    else if (services::IsReestrInItem(FReestr, QStringLiteral("sLandTable")))
        kind = 2;
    if (kind == 0)
        return;
    // SprChoice is shared between windows, so an earlier choice has to be cleared; otherwise
    // closing the list without choosing could pass for a new choice.
    services::SprChoice().Choose = false;
    bool ok = false;
    try {
        if (kind == 1)
            ok = services::ShowAppartSpis(
                services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")), current, choose, QString(), QString());
        else if (kind == 2)
            ok = services::ShowLandSpis(
                services::GetReestrItemByWorkName(QStringLiteral("sLandTable")), current, choose, QString(), QString());
        else
            // a card choosing its owner searches by the short subject window
            ok = services::ShowUrFizSpis(
                services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), current, choose, QString(), QString(), 2);
    } catch (const std::exception&) {
        ok = false;
    }
    // Everything must agree before the record is touched: an editing mode, a list that reported
    // success, a confirmed choice and a nonzero key.
    if (!choose || !ok || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    // Fields can be assigned only while the record is being edited or inserted. An edit already
    // under way is kept.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(services::SprChoice().ID);
    // The quarter and number are extras: a field the card's dataset lacks is passed over, and an
    // error here leaves the object itself chosen.
    if (kind == 2 && !services::SprChoice().FullKNum.IsEmptyOrNull()) {
        // the share of a plot carries the plot's cadastral number
        try {
            if (db::TField* k = CDS->FindField(QStringLiteral("SpKvartal_ID"));
                k && !services::SprChoice().Kvartal.IsEmptyOrNull())
                k->SetValue(services::SprChoice().Kvartal);
            if (db::TField* n = CDS->FindField(QStringLiteral("KNum")))
                n->SetValue(services::SprChoice().KNum);
        } catch (const std::exception&) {
        }
    }
    REfreshObjInfo(-1);
}

// Clears only the reference to the object and the remembered list choice; the share rows stay as
// they are.
void T_ObjDoljaFrm::actDelObjExecute()
{
    if (!CDS || FMode == 1 || FMode == 7)
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("Obj_ID")).Clear();
    services::SprChoice() = services::tSprCommonRecord();
    REfreshObjInfo(-1);
}

void T_ObjDoljaFrm::AddBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // The key is fetched before anything changes, so a failure leaves the current row and its
    // unposted edits alone.
    const int id = services::GetGenValue(QStringLiteral("ObjDolja"), true);
    if (id == 0)
        return; // no key: no row
    NewID = id;
    // Pending edits of the current share are posted explicitly before the new row is started.
    if (Editing(CDS_))
        CDS_->Post();
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    // A new share starts as 1/1, the whole object. The row is not posted here, so the user can go
    // on filling it in.
    CDS_->FieldByName(QStringLiteral("Dolja_Up")).SetAsInteger(1);
    CDS_->FieldByName(QStringLiteral("Dolja_Down")).SetAsInteger(1);
    FocusEditor(QStringLiteral("DoljaUPDbEdit"));
    CanEdit();
}

void T_ObjDoljaFrm::DelBtnClick()
{
    if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
        CDS_->Delete();
    // Deleting the last share leaves nothing to edit, and this call locks the row editors and the
    // delete button again.
    CanEdit();
}

// Lets the rules reach the summary by name; the result is null while no object is shown. Other
// names go to the base class.
db::TDataSet* T_ObjDoljaFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("ObjCDS_"))
        return ObjCDS_.get();
    return TDetailRuleWindow::DataSet(AName);
}

} // namespace ormel::client::objects
