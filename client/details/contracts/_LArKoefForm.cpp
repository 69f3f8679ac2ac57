/*
 * Builds and runs the window for the share, zone, areas, coefficients and types of use of one
 * contract object, over data sets that belong to the caller and are edited in place. Init must run
 * before anything else: it stores those data sets, settles the register and the mode, and starts
 * the embedded forms whose groups the view rights leave shown. Import then skips the hidden parts
 * and copies the rest from the plot's card through one TKoefImport. The share and zone in force
 * are mirrored from their rows into fields of the object row. Confirming passes through
 * LandOkBtnClick, which can refuse before OkBtnClick is reached.
 */
#include "client/details/contracts/_LArKoefForm.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/LNaznForm.h"
#include "client/details/contracts/KoefImport.h"
#include "client/details/costs/KoefForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(T_LArKoefFrm, &T_LArKoefFrm::Init);

namespace {

using Self = T_LArKoefFrm;
using namespace forms;

// Accepts null and does nothing on a set that is merely browsing. In an insert the unposted row is
// dropped, in an edit its old values return; rows already posted stay as they are.
void CancelIfEditing(db::TDataSet* ADataSet)
{
    if (ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert))
        ADataSet->Cancel();
}

} // namespace

// Only widgets are made here; no data is read until Init. The left half comes from the declarative
// tree, the right half is put together by hand, and the three sub-forms go in last because they
// need their groups to exist.
T_LArKoefFrm::T_LArKoefFrm(QWidget* AParent)
    : TContractObjectWindow(AParent)
{
    setObjectName(QStringLiteral("_LArKoefFrm"));
    setWindowTitle(QStringLiteral("Коэффициенты и назначение объекта договора"));
    // The tree is static, so it is made once and reused by later windows. That is why the window
    // itself is handed to Build instead of being part of the tree.
    static const TNode left = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(DoljaPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(DoljaBtn), QStringLiteral("Доля")),
                    Field(ORMEL_MEMBER(DoljaUpEdit), "Dolja_Up").ReadOnly(),
                    Field(ORMEL_MEMBER(DoljaDownEdit), "Dolja_Down", QStringLiteral("/")).ReadOnly(),
                    Field(ORMEL_MEMBER(DogSEdit), "DogS", QStringLiteral("Площадь")).ReadOnly(),
                    Field(ORMEL_MEMBER(SEdit), "S", QStringLiteral("из")).ReadOnly(),
                }),
            Panel(ORMEL_MEMBER(ZonaPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(ZonaBtn), QStringLiteral("Зона градостроительной ценности")),
                    Field(ORMEL_MEMBER(ZonaKEdit), "ZonaK").ReadOnly(),
                    Field(ORMEL_MEMBER(ZonaEdit), "Zona").ReadOnly().WithStretch(1),
                }),
            Group(ORMEL_MEMBER(SGroupBox), QStringLiteral("Площади объекта"), TLayout::Vertical, {}),
            Group(ORMEL_MEMBER(KoefGroupBox), QStringLiteral("Коэффициенты объекта"), TLayout::Vertical, {}).WithStretch(1),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(ImportBtn), QStringLiteral("Импорт из карточки объекта")),
                    Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                }),
        });
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto* leftPanel = new QWidget(this);
    leftPanel->setObjectName(QStringLiteral("LeftPanel"));
    new QVBoxLayout(leftPanel);
    leftPanel->layout()->setContentsMargins(0, 0, 0, 0);
    root->addWidget(leftPanel, 3);
    // Build fills the members named in the tree, so it has to come before the first use of
    // SGroupBox, KoefGroupBox and the buttons below.
    Build(*this, left, leftPanel, FDS.get());
    // the right panel: the plot's types of use kept for the contract
    LNaznGroupBox = new QGroupBox(QStringLiteral("Тип использования"), this);
    LNaznGroupBox->setObjectName(QStringLiteral("LNaznGroupBox"));
    new QVBoxLayout(LNaznGroupBox);
    root->addWidget(LNaznGroupBox, 2);
    _LNaznFrm = new T_LNaznFrm(LNaznGroupBox);
    // Plain widget flags make the form a child drawn inside its group; a dialog would otherwise
    // open as a window of its own even with a parent. The other two sub-forms get the same
    // treatment.
    _LNaznFrm->setWindowFlags(Qt::Widget);
    _LNaznFrm->Embed();
    LNaznGroupBox->layout()->addWidget(_LNaznFrm);
    // the sub-forms live in their groups
    _SFrm = new T_SFrm(SGroupBox);
    _SFrm->setWindowFlags(Qt::Widget);
    _SFrm->Embed();
    SGroupBox->layout()->addWidget(_SFrm);
    _KFrm = new T_KFrm(KoefGroupBox);
    _KFrm->setWindowFlags(Qt::Widget);
    _KFrm->Embed();
    KoefGroupBox->layout()->addWidget(_KFrm);
    // the areas are coefficient rows too: their rules act through the coefficient form
    CurrentOnEnter({{KoefGroupBox, _KFrm}, {SGroupBox, _KFrm}, {LNaznGroupBox, _LNaznFrm}});
    QObject::connect(DoljaBtn, &QPushButton::clicked, this, [this] { DoljaBtnClick(); });
    QObject::connect(ZonaBtn, &QPushButton::clicked, this, [this] {
        ZonaBtnClick();
        // the base rent rates follow the zone; a missing form or a failure changes nothing
        try {
            // SpZona_ID is read only after ZonaBtnClick has returned, so the refresh sees the zone
            // just chosen.
            if (EditMode() && !LNaznGroupBox->isHidden())
                _LNaznFrm->RefreshLZNaznVal(IntOf(CDS, "SpZona_ID"));
        } catch (const std::exception&) {
        }
    });
    QObject::connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] { LandOkBtnClick(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    resize(1200, 650);
    Loaded();
}

// Left to Qt, the sub-forms would be destroyed with their groups in the base destructor, after
// this class's own part is gone. Deleting a child also takes it off its parent, so nothing is
// deleted twice.
T_LArKoefFrm::~T_LArKoefFrm()
{
    // the sub-forms go while their window is whole: their editors answer their sources' last notices
    delete _KFrm;
    delete _LNaznFrm;
    delete _SFrm;
}

// Returns false, with no member changed, when there is no object row or no coefficient set. The
// contract row and the zone, land-use, area and share sets may be null; a null set hides its part.
// Only pointers are kept, so the sets must outlive their use by the window.
bool T_LArKoefFrm::Init(db::TDataSet* AdmMainCDS_, db::TDataSet* CDS_, db::TDataSet* _LNaznCDS_, db::TDataSet* _KCDS_,
    db::TDataSet* _ZonaCDS_, db::TDataSet* SCDS__, db::TDataSet* _DoljaCDS_, int Mode_, db::TDataSet* DocsCDS_, int InitDocID)
{
    if (!CDS_ || !HasRows(CDS_) || !_KCDS_)
        return false;
    AdmMainCDS = AdmMainCDS_;
    CDS = CDS_;
    _LNaznCDS = _LNaznCDS_;
    _KCDS = _KCDS_;
    _ZonaCDS = _ZonaCDS_;
    SCDS_ = SCDS__;
    _DoljaCDS = _DoljaCDS_;
    DocsCDS = DocsCDS_;
    Mode = Mode_;
    TekEditDocID = InitDocID;
    FollowObject({_KCDS, _ZonaCDS, _LNaznCDS});
    // The contract's type sits in a different field depending on the kind of register; the land
    // field wins where it exists.
    const QString kind = AdmMainCDS && AdmMainCDS->FindField(QStringLiteral("SpLArDogType_ID"))
        ? QStringLiteral("SpLArDogType_ID")
        : QStringLiteral("SpArDogType_ID");
    Reestr = AdmMainCDS ? IntOf(AdmMainCDS, kind) : 0;
    // With no contract row, or with its type empty, the register is taken from the object. This
    // has to be settled before ReInitCanCard, whose rights are looked up by register.
    if (Reestr == 0)
        Reestr = IntOf(CDS, "SpReestr_ID");
    setWindowTitle(CaptionOf(
        QStringLiteral("Коэффициенты и назначение объекта договора"), QStringLiteral("Коэффициенты и назначение объекта ")));
    OkBtn->setEnabled(EditMode());
    ImportBtn->setEnabled(EditMode());
    CancelBtn->setText(EditMode() ? QStringLiteral("Отменить") : QStringLiteral("Закрыть"));
    {
        services::THourGlass hg;
        // Visibility comes first because the tests below decide by it which sub-forms are started.
        ReInitCanCard(true);
        TTimeSlicedInit init;
        init.CDS = CDS;
        init.Rows = _KCDS;
        init.Mode = Mode;
        init.Reestr = Reestr;
        init.Docs = DocsCDS;
        init.InitDocID = InitDocID;
        init.InFormDisplay = true;
        // isHidden, not isVisible: a child of a window that has not been shown yet is never
        // visible, but it counts as hidden only if it was hidden explicitly.
        if (!KoefGroupBox->isHidden())
            _KFrm->InitKoef(init, false, 0, 0);
        if (!LNaznGroupBox->isHidden()) {
            _LNaznFrm->Init(CDS, _LNaznCDS, 0, Mode, Reestr);
            _LNaznFrm->RefreshLKNaznVal(true, -1);
        }
        // The areas depend only on whether the caller passed area rows; no view right is asked for
        // here.
        if (SCDS_)
            _SFrm->Init(SCDS_, IntOf(CDS, "Obj_ID"), true);
        SGroupBox->setVisible(SCDS_ != nullptr);
    }
    RefreshImportBtn();
    TekArKoefObjID = IntOf(CDS, "Obj_ID");
    // Taken after the sub-forms have started, so the mark includes whatever their start changed in
    // the object row. Sets that are not client data sets get no save point.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS))
        CDSSavePoint = c->SavePoint();
    CanEdit();
    // Mode 4 matters only during the start: the sub-forms and CanEdit above still see 4, and
    // everything afterwards works as mode 3.
    if (Mode == 4)
        Mode = 3;
    return true;
}

// The flag is ignored. The coefficient group has no null test because Init refuses a null
// coefficient set.
void T_LArKoefFrm::ReInitCanCard(bool)
{
    // each part needs the view right on its table in the contract's register
    DoljaPanel->setVisible(_DoljaCDS && MayView("ArObj_Dolja"));
    ZonaPanel->setVisible(_ZonaCDS && MayView("Zona"));
    KoefGroupBox->setVisible(MayView("Koef"));
    LNaznGroupBox->setVisible(_LNaznCDS && MayView("LNazn"));
}

// Runs at the end of Init and again after an import, when the rows the sub-forms stand on may have
// changed.
void T_LArKoefFrm::CanEdit()
{
    try {
        _KFrm->CanEdit(false);
        if (!LNaznGroupBox->isHidden())
            _LNaznFrm->CanEdit(false);
    } catch (const std::exception&) { // the sub-form's own enabling may fail on a closed book
    }
}

// Dark red marks an import still worth doing: edit mode with neither coefficients nor types of
// use. Zone rows do not count here, though ImportBtnClick does ask before replacing them. The
// normal colour is taken from the window's palette, so the mark disappears once rows arrive.
void T_LArKoefFrm::RefreshImportBtn()
{
    const bool empty = !HasRows(_KCDS) && !HasRows(_LNaznCDS);
    QPalette p = ImportBtn->palette();
    p.setColor(QPalette::ButtonText, EditMode() && empty ? QColor(0x80, 0, 0) : palette().color(QPalette::ButtonText));
    ImportBtn->setPalette(p);
}

void T_LArKoefFrm::DoljaBtnClick()
{
    auto* shares = dynamic_cast<db::TClientDataSet*>(_DoljaCDS);
    if (!shares)
        return;
    // Shares hang on the contract object's own row, ID, while the imports below look up the plot
    // by Obj_ID.
    const int object = IntOf(CDS, "ID");
    if (!shares->Active())
        services::OpenDataSetWithParam(shares, Variant(int32_t(object)), QStringLiteral("Key_ID"), true);
    // The mark is set before the area, number and date are written below, so refusing the window
    // undoes those as well.
    const int point = shares->SavePoint();
    if (EditMode() && HasRows(shares)) {
        shares->Edit();
        shares->FieldByName(QStringLiteral("S")).SetValue(CDS->FieldByName(QStringLiteral("S")).Value());
        const Variant num = AdmMainCDS ? AdmMainCDS->FieldByName(QStringLiteral("DogNum")).Value() : Variant();
        const Variant dat = AdmMainCDS ? AdmMainCDS->FieldByName(QStringLiteral("DogDat")).Value() : Variant();
        // Number and date go to the shares only as a pair; if either is empty, neither is passed
        // on.
        if (!num.IsEmptyOrNull() && !dat.IsEmptyOrNull())
            services::PropagateArDogNumDat(AdmMainCDS, shares, num, dat);
    }
    // Starting from Rejected means that a window which never reports a result counts as refused.
    int result = QDialog::Rejected;
    services::OpenServiceWindow(QStringLiteral("T_ArObjDoljaFrm"),
        {{"ArCDS", AdmMainCDS}, {"ObjCDS", CDS}, {"SharesCDS", static_cast<db::TDataSet*>(shares)}, {"EditMode", Mode}}, &result);
    if (!EditMode())
        return;
    if (result != QDialog::Accepted) {
        // Order matters: the open edit is dropped first, then the save point takes back what was
        // already posted.
        CancelIfEditing(shares);
        shares->SetSavePoint(point);
        return;
    }
    // the object shows the share valid today: an empty numerator is 0, an empty or zero denominator 1
    services::SetFieldFromActualHistory(
        CDS, shares, QStringLiteral("Dolja_Up"), false, Variant(), QString(), QStringLiteral("Dolja_Up"));
    services::SetFieldFromActualHistory(
        CDS, shares, QStringLiteral("Dolja_Down"), false, Variant(), QString(), QStringLiteral("Dolja_Down"));
    // Fields can be written only in edit or insert state. The row is not posted here, so it stays
    // open for editing afterwards.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    db::TField& up = CDS->FieldByName(QStringLiteral("Dolja_Up"));
    db::TField& down = CDS->FieldByName(QStringLiteral("Dolja_Down"));
    // A share of 1/4 passes through unchanged, two empty fields become 0/1, and 3/0 becomes 3/1.
    if (up.IsNull())
        up.SetValue(Variant(0.0));
    if (down.IsNull() || down.AsFloat() == 0)
        down.SetValue(Variant(1.0));
}

// The question is asked only if coefficients, zones or types of use already exist; into an empty
// object the import starts at once.
void T_LArKoefFrm::ImportBtnClick()
{
    if (!EditMode())
        return;
    if ((HasRows(_KCDS) || HasRows(_ZonaCDS) || HasRows(_LNaznCDS))
        && !TKoefImport::MayReplace(QStringLiteral("LDenyRepeatImportKoef")))
        return;
    ImportFromObjectCard();
}

// Copies coefficients, then zones, then types of use, each only if its part is shown. An object
// with no plot behind it has no card to read, so the result is false.
bool T_LArKoefFrm::ImportFromObjectCard()
{
    const int plot = IntOf(CDS, "Obj_ID");
    if (plot == 0)
        return false;
    services::THourGlass hg;
    const int mode = Mode == 4 ? 3 : Mode;
    TKoefImport import(
        CDS, DocsCDS, [this, mode](const QString& ATable, const Variant& AValue) { return MayUse(ATable, AValue, mode); });
    bool any = false;
    try {
        if (!KoefGroupBox->isHidden()) {
            // The coefficient form's events stay off while rows are copied. The guard turns them
            // on again when this block is left, also when a missing key aborts the import.
            _KFrm->SetIsEvent(false);
            struct TOn {
                T_KFrm* Form;
                ~TOn() { Form->SetIsEvent(true); }
            } on {_KFrm};
            TKoefImportSection koef {"LKoefCDS_", _KCDS, "LKoef", "SpKoef_ID", _KFrm->AdmTable,
                QStringLiteral("Ошибка импорта таблицы коэффициентов для данного объекта!\r\n")};
            koef.Coefficients = true;
            // A result of 0 means the reference book has no such kind, and both cadastral steps
            // below are then skipped.
            const int cadastral
                = services::GetSQLInt(QStringLiteral("select top 1 ID from SpKoef where WorkName = 'CadastrCost'"));
            bool hadCadastral = false;
            any = import.Import(koef, plot, Variant(int32_t(plot)), [&](db::TDataSet& AOwn, db::TDataSet&) {
                hadCadastral = hadCadastral || (cadastral != 0 && IntOf(&AOwn, "SpKoef_ID") == cadastral);
            }) || any;
            // The cost register is used only when the card's own coefficients brought no cadastral
            // row; otherwise the value would come in twice.
            if (cadastral != 0 && !hadCadastral)
                ImportCadastralCost(import, plot, cadastral);
        }
        if (_ZonaCDS && !ZonaPanel->isHidden() && MayUse(QStringLiteral("Zona"), Variant(), mode)) {
            const TKoefImportSection zona {"ZonaCDS_", _ZonaCDS, "Zona", "SpZona_ID", QStringLiteral("Zona"),
                QStringLiteral("Ошибка импорта таблицы зон градостроительной ценности для данного объекта!\r\n")};
            if (import.Import(zona, plot, Variant(int32_t(plot)))) {
                any = true;
                // The object row shows the zone in force, so it has to be brought in line with the
                // rows just copied.
                services::SetFieldFromActualHistory(
                    CDS, _ZonaCDS, QStringLiteral("SpZona_ID"), false, Variant(), QString(), QStringLiteral("SpZona_ID"));
            }
        }
        // The call stands left of the "or" on purpose: with any first, a successful earlier import
        // would short-circuit it and no type of use would be copied.
        if (_LNaznCDS && !LNaznGroupBox->isHidden())
            any = ImportLandUse(import, plot, mode) || any;
    } catch (const EAbort&) { // no new key: the later tables are not copied
    }
    // Reached after an abort too, since the tables copied before it stay and the button and
    // editors must reflect them.
    RefreshImportBtn();
    CanEdit();
    return any;
}

// Kind 0 fits every contract and an equal kind always fits. Otherwise the rule runs one way: a row
// of kind 114 fits a contract of 148, but a row of 148 does not fit 114. Kinds 157 and 167 stand
// in both sets, so each serves the other.
bool T_LArKoefFrm::LandUseFitsContract(int ARowKind, int AContractReestr)
{
    // a row meant for a kind of the first-stage leases serves any of their successors too
    static const std::set<int> kFirst {114, 157, 167, 168, 173}, kSuccessors {128, 148, 152, 157, 167, 174};
    return ARowKind == 0 || ARowKind == AContractReestr || (kFirst.contains(ARowKind) && kSuccessors.contains(AContractReestr));
}

bool T_LArKoefFrm::ImportLandUse(TKoefImport& AImport, int APlotID, int AMode)
{
    _LNaznFrm->SetIsEvent(false);
    struct TOn {
        T_LNaznFrm* Form;
        ~TOn() { Form->SetIsEvent(true); }
    } on {_LNaznFrm};
    const int reestr = Reestr;
    TKoefImportSection nazn {"LNaznCDS_", _LNaznCDS, "LNazn", "SpLNazn_ID", _LNaznFrm->AdmTable,
        QStringLiteral("Ошибка импорта таблицы типов использования для данного объекта!\r\n")};
    // The filter drops card rows meant for another kind of contract before they are copied.
    nazn.CopyIf = [reestr](const db::TDataSet& AOwn) { return LandUseFitsContract(IntOf(&AOwn, "SpLArDogType_ID"), reestr); };
    (void)AMode;
    return AImport.Import(nazn, APlotID, Variant(int32_t(APlotID)));
}

// Checks that each type-of-use row has the classifications this register demands, and confirms
// only then. In view mode or without rows it goes straight to OkBtnClick.
void T_LArKoefFrm::LandOkBtnClick()
{
    if (EditMode() && _LNaznCDS && HasRows(_LNaznCDS)) {
        // The row being typed is posted first, so the check reads its final values and can move
        // off it.
        if (_LNaznCDS->State() == db::dsEdit || _LNaznCDS->State() == db::dsInsert)
            _LNaznCDS->Post();
        const bool general = services::LArDogTypeRequiresLComNazn(Reestr), regional = services::LArDogTypeRequiresOblNazn(Reestr);
        if (general || regional) {
            // Remembered so that the user's row can be found again if the check passes.
            const Variant current = _LNaznCDS->FieldByName(QStringLiteral("ID")).Value();
            QString missing;
            const char* editor = nullptr;
            {
                // The inner block ends the quiet before the warning, so the form can follow to the
                // faulty row by the time its editor takes the focus.
                TQuiet quiet(_LNaznCDS);
                for (_LNaznCDS->First(); !_LNaznCDS->Eof() && !editor; _LNaznCDS->Next()) {
                    // The general classification is tested first, so a row lacking both is
                    // reported for that one; the regional gap comes up at the next attempt.
                    if (general && IntOf(_LNaznCDS, "SpLComNazn_ID") == 0) {
                        missing = QStringLiteral(
                            "В одном или нескольких записях информации по типам использования не заполнена информация по "
                            "типу использования в соответствии с общей классификацией.\r\nВ соответствии с настройками "
                            "cистемы тип учета обязательно должен быть указан.\r\rИсправьте ошибку и попробуйте снова");
                        editor = "LComNaznDbLEdit";
                    } else if (regional && IntOf(_LNaznCDS, "SpLOblNazn_ID") == 0) {
                        missing = QStringLiteral(
                            "В одном или нескольких записях информации по типам использования не заполнена информация по "
                            "типу использования в соответствии с классификацией по региональной/областной "
                            "методике.\r\nВ соответствии с настройками cистемы тип учета обязательно должен быть "
                            "указан.\r\rИсправьте ошибку и попробуйте снова");
                        editor = "LOblNaznDBLEdit";
                    }
                    // Leaving by break skips the loop's Next, which keeps the cursor on the
                    // incomplete row for FocusEditor.
                    if (editor)
                        break;
                }
                if (!editor)
                    _LNaznCDS->Locate(QStringLiteral("ID"), current);
            }
            if (editor) {
                ui::ShowWarningMsg(missing);
                _LNaznFrm->FocusEditor(QString::fromLatin1(editor));
                return;
            }
        }
    }
    OkBtnClick();
}

// Turns the plot's latest cadastral cost into a coefficient row, with Summa as the value and
// Dat_In as its start. A failure is shown and swallowed here, so the zones and types of use are
// still imported.
void T_LArKoefFrm::ImportCadastralCost(TKoefImport& AImport, int APlotID, int ACadastralKind)
{
    try {
        // Both queries share this tail, so amount and date are picked by the same filter and
        // order, newest first.
        const QString where = QStringLiteral(" from Cost where Key_ID = :K and SpCost_ID = (select top 1 ID from SpCost where "
                                             "WorkName = 'CadastrCost') order by Dat_In desc");
        const services::TSQLParams key {{QStringLiteral("K"), Variant(int32_t(APlotID))}};
        const Variant summa = services::GetSQLValue(QStringLiteral("select top 1 Summa") + where, key);
        // Tested before the deletion below: with no cost on record or no right to use the table,
        // the existing rows stay.
        if (summa.IsEmptyOrNull() || !MayUse(_KFrm->AdmTable, Variant(), Mode == 4 ? 3 : Mode))
            return;
        const Variant since = services::GetSQLValue(QStringLiteral("select top 1 Dat_In") + where, key);
        // one coefficient of the latest cadastral cost in place of those the contract object had
        _KCDS->First();
        // Delete already brings the cursor to the following row, so Next is called only for rows
        // that are kept. Moving on after a delete would miss the second of two adjacent cadastral
        // rows.
        while (!_KCDS->Eof())
            if (IntOf(_KCDS, "SpKoef_ID") == ACadastralKind)
                _KCDS->Delete();
            else
                _KCDS->Next();
        const int id = services::GetGenValue(QStringLiteral("LKoef"), true);
        if (id == 0)
            return;
        AImport.AppendRow(*_KCDS, id, "Key_ID", Variant(int32_t(APlotID)));
        _KCDS->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(ACadastralKind);
        _KCDS->FieldByName(QStringLiteral("Val")).SetValue(summa);
        _KCDS->FieldByName(QStringLiteral("BegDat")).SetValue(since);
        _KCDS->Post();
        _KCDS->First();
    } catch (const std::exception& e) {
        // An appended row that was not posted yet is dropped, so no half-filled coefficient is
        // left behind.
        CancelIfEditing(_KCDS);
        ui::ShowErrorMsg(QStringLiteral("Ошибка импорта кадастровой стоимости!\r\n") + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::details
