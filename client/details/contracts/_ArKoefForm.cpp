/*
 * Joins five embedded forms, for areas, coefficients, purposes, characteristics and parts, into
 * one window over datasets handed in by the caller. Init stores the datasets, works out the
 * register and the kind of object, lets ReInitCanCard decide which tabs and panels are shown, and
 * then starts the forms that have something to show. The import follows the same decisions: it
 * runs through the shown tables one by one with a single TKoefImport and takes the parts last,
 * each with its own detail rows. ReInitCanCard therefore has to run before InitSubForms and before
 * an import.
 */
#include "client/details/contracts/_ArKoefForm.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/ChecklistForms.h"
#include "client/details/attributes/PartsForm.h"
#include "client/details/contracts/KoefImport.h"
#include "client/details/costs/KoefForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(T_ArKoefFrm, &T_ArKoefFrm::Init);

namespace {

using Self = T_ArKoefFrm;
using namespace forms;

void PostIfEditing(db::TDataSet* ADataSet)
{
    if (InEdit(ADataSet))
        ADataSet->Post();
}

// Register 0 means no register and is answered without asking the tree.
bool InItem(int AReestr, const char* AWorkName)
{
    try {
        return AReestr != 0 && services::IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false; // a database without the item has no such registers
    }
}

// The form is made as a child of its host. Its window flags are reset to a plain widget's, as
// otherwise a form that is a window by itself would open apart from the host instead of inside it.
template <typename TForm> TForm* EmbedIn(QWidget* AHost)
{
    auto* form = new TForm(AHost);
    form->setWindowFlags(Qt::Widget);
    form->Embed();
    // A group built from the declaration may bring its own layout, and a widget can have only one,
    // so a layout is made only where none exists.
    if (!AHost->layout()) {
        auto* l = new QVBoxLayout(AHost);
        l->setContentsMargins(0, 0, 0, 0);
    }
    AHost->layout()->addWidget(form);
    return form;
}

// The characteristics of an object are offered where the book has types of the object's level.
bool HasObjectCharacteristics()
{
    db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpPartsTypeHarCDS"));
    if (!types.Active())
        types.Open();
    TQuiet quiet(&types);
    // The book is shared with other code, so its current row is remembered before the scan and
    // restored after it.
    const db::TBookmark mark = types.GetBookmark();
    bool any = false;
    // Stops after the first row of level 41, the same level InitSubForms passes to the
    // characteristics form.
    for (types.First(); !types.Eof() && !any; types.Next())
        any = IntOf(&types, QStringLiteral("Ur")) == 41;
    if (mark.Assigned())
        types.GotoBookmark(mark);
    return any;
}

} // namespace

T_ArKoefFrm::T_ArKoefFrm(QWidget* AParent)
    : TContractObjectWindow(AParent)
{
    setObjectName(QStringLiteral("_ArKoefFrm"));
    setWindowTitle(QStringLiteral("Коэффициенты и части помещений объекта договора"));
    // Both declarations are static: they are built once and used for every window of this class,
    // and only Build ties them to the members of this one.
    static const TNode left = Panel(ORMEL_MEMBER(LeftPanel), TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(ZonaPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(ZonaBtn), QStringLiteral("Зона градостроительной ценности")),
                    Field(ORMEL_MEMBER(ZonaKEdit), "ZonaK").ReadOnly(),
                    Field(ORMEL_MEMBER(ZonaEdit), "Zona").ReadOnly().WithStretch(1),
                }),
            Group(ORMEL_MEMBER(SGroupBox), QStringLiteral("Площади объекта"), TLayout::Vertical, {}),
            forms::PageControl(ORMEL_MEMBER(PageControl),
                {
                    Page(ORMEL_MEMBER(KoefTab), QStringLiteral("Коэффициенты объекта"), {}),
                    Page(ORMEL_MEMBER(NaznTab), QStringLiteral("Назначение"), {}),
                    Page(ORMEL_MEMBER(BlagoTab), QStringLiteral("Благоустройство"), {}),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(ImportBtn), QStringLiteral("Импорт из карточки объекта")),
                    Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                }),
        });
    static const TNode right = Group(ORMEL_MEMBER(PartsGroupBox), QStringLiteral("Части помещения"), TLayout::Vertical, {});
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    root->addWidget(Splitter);
    auto* leftHost = new QWidget(Splitter);
    new QVBoxLayout(leftHost);
    leftHost->layout()->setContentsMargins(0, 0, 0, 0);
    // The host needs its layout before this call, and the group and tab pages that receive the
    // embedded forms exist only after it.
    Build(*this, left, leftHost, FDS.get());
    RightPanel = new QWidget(Splitter);
    RightPanel->setObjectName(QStringLiteral("RightPanel"));
    new QVBoxLayout(RightPanel);
    RightPanel->layout()->setContentsMargins(0, 0, 0, 0);
    Build(*this, right, RightPanel, FDS.get());
    // Both widgets are already children of the splitter; adding them again fixes their order, the
    // coefficients on the left and the parts on the right.
    Splitter->addWidget(leftHost);
    Splitter->addWidget(RightPanel);
    _SFrm = EmbedIn<T_SFrm>(SGroupBox);
    _KFrm = EmbedIn<T_KFrm>(KoefTab);
    _NaznFrm = EmbedIn<T_NaznFrm>(NaznTab);
    _BlagoFrm = EmbedIn<T_BlagoFrm>(BlagoTab);
    _PartsFrm = EmbedIn<T_PartsFrm>(PartsGroupBox);
    // No tab shows until ReInitCanCard has checked data and rights. The code addresses the tabs by
    // index: 0 coefficients, 1 purposes, 2 characteristics, so their order in the declaration must
    // not change alone.
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
    KoefPanelWidth = 560;
    // the parts form's own forms took the current names after these were made
    CurrentOnEnter({{KoefTab, _KFrm}, {NaznTab, _NaznFrm}, {BlagoTab, _BlagoFrm}, {PartsGroupBox, _PartsFrm}});
    QObject::connect(ZonaBtn, &QPushButton::clicked, this, [this] { ZonaBtnClick(); });
    QObject::connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    // leaving the purposes or characteristics posts their row
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        // Posting can fail on the row's own rules. The error is shown here because an exception
        // must not escape from a slot into Qt's event loop.
        try {
            PostIfEditing(_ANaznCDS);
            PostIfEditing(_DescCDS);
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
    });
    resize(1100, 650);
    Loaded();
}

T_ArKoefFrm::~T_ArKoefFrm()
{
    // the sub-forms go while their window is whole: their editors answer their sources' last notices
    delete _PartsFrm;
    // Each delete also takes the form off its parent's list of children, so Qt does not destroy it
    // a second time.
    delete _BlagoFrm;
    delete _NaznFrm;
    delete _KFrm;
    delete _SFrm;
}

// Needs a current contract object and the coefficient rows; without them it returns false before
// touching any member. The other datasets may be null, and what belongs to them is then hidden and
// left out of the import. The window can be initialised again for another object.
bool T_ArKoefFrm::Init(db::TDataSet* AdmMainCDS_, db::TDataSet* CDS__, db::TDataSet* _PartsCDS_, db::TDataSet* _KCDS_,
    db::TDataSet* _DescCDS_, db::TDataSet* _ANaznCDS_, db::TDataSet* _ZonaCDS_, db::TDataSet* _LNaznCDS_, db::TDataSet* SCDS__,
    int Mode_, db::TDataSet* DocsCDS_, int InitDocID)
{
    if (!HasRows(CDS__) || !_KCDS_)
        return false;
    AdmMainCDS = AdmMainCDS_;
    CDS = CDS__;
    _PartsCDS = _PartsCDS_;
    _KCDS = _KCDS_;
    _DescCDS = _DescCDS_;
    _ANaznCDS = _ANaznCDS_;
    _ZonaCDS = _ZonaCDS_;
    _LNaznCDS = _LNaznCDS_;
    SCDS_ = SCDS__;
    DocsCDS = DocsCDS_;
    Mode = Mode_;
    TekEditDocID = InitDocID;
    FollowObject({_KCDS, _DescCDS, _ANaznCDS, _ZonaCDS, _PartsCDS});
    setWindowTitle(CaptionOf(QStringLiteral("Коэффициенты и части помещений объекта договора"),
        QStringLiteral("Коэффициенты и части помещений объекта ")));
    OkBtn->setEnabled(EditMode());
    ImportBtn->setEnabled(EditMode());
    CancelBtn->setText(EditMode() ? QStringLiteral("Отменить") : QStringLiteral("Закрыть"));
    // the register of the contract, the object's own where the contract has none
    const int objectReestr = IntOf(CDS, "SpReestr_ID");
    Reestr = AdmMainCDS ? services::GetDataSetReestrID(AdmMainCDS, objectReestr) : objectReestr;
    // Either register is enough: the object's own or the one worked out for the contract.
    IsDvig = InItem(objectReestr, "sDvig") || InItem(Reestr, "sDvig");
    // One of the conditions for showing the parts. A contract register of 171 or an object
    // register of 5 rules them out whatever else holds, and so does any object that counts as
    // IsDvig.
    IsAppart = !IsDvig && Reestr != 171 && !InItem(Reestr, "sOForm") && !InItem(Reestr, "sZalogForm") && objectReestr != 5;
    {
        services::THourGlass hg;
        // Has to be worked out before TekArKoefObjID is overwritten below, since it compares with
        // the object of the previous initialisation.
        const bool otherObject = TekArKoefObjID != IntOf(CDS, "Obj_ID");
        // Sets the tab visibility and the two flags that InitSubForms reads next.
        ReInitCanCard(true);
        InitSubForms();
        // The last argument is true for another object and also for the same one when the contract
        // object's row has changes.
        if (SCDS_)
            _SFrm->Init(SCDS_, IntOf(CDS, "Obj_ID"), otherObject || IsDataSetModified(CDS));
        SGroupBox->setVisible(SCDS_ != nullptr);
    }
    RefreshImportBtn();
    TekArKoefObjID = IntOf(CDS, "Obj_ID");
    // Any change the starting sub-forms make to the contract object falls before this point. A
    // dataset of another class has no save point, and the member keeps its value.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS))
        CDSSavePoint = c->SavePoint();
    CanEdit();
    // Mode 4 matters only while the sub-forms are being started, as they receive it in their
    // initialisation; afterwards the window goes on as in mode 3.
    if (Mode == 4)
        Mode = 3;
    return true;
}

// One filled structure serves several forms, with only Rows exchanged before each call, so Rows
// has to be set anew for every form. A form whose tab or panel is hidden is not started.
void T_ArKoefFrm::InitSubForms()
{
    TTimeSlicedInit init;
    init.CDS = CDS;
    init.Mode = Mode;
    init.Reestr = Reestr;
    init.Docs = DocsCDS;
    init.InitDocID = TekEditDocID;
    init.InFormDisplay = true;
    if (FPartsShown && _PartsCDS) {
        init.Rows = _PartsCDS;
        _PartsFrm->InitDetail(init);
    }
    if (PageControl->isTabVisible(0)) {
        init.Rows = _KCDS;
        _KFrm->InitKoef(init, false, 0, 0);
    }
    if (FBlagoShown && _DescCDS)
        _BlagoFrm->InitBlago(CDS, _DescCDS, 41, Mode, 0);
    if (PageControl->isTabVisible(1) && _ANaznCDS) {
        init.Rows = _ANaznCDS;
        _NaznFrm->InitDetail(init);
    }
}

// A part of the window shows only if its dataset was handed in and the user may view its table;
// for the coefficients Init has already made sure of the dataset. The results in FBlagoShown,
// FPartsShown and the tab visibility also steer the start of the sub-forms and the import.
void T_ArKoefFrm::ReInitCanCard(bool)
{
    ZonaPanel->setVisible(_ZonaCDS && MayView("Zona"));
    const bool koef = MayView("Koef");
    // The book is searched only when there is a dataset for the rows, and the right is checked
    // last.
    FBlagoShown = _DescCDS && HasObjectCharacteristics() && MayView("Blago");
    const bool nazn = _ANaznCDS && MayView("PartsNazn");
    const int objectReestr = IntOf(CDS, "SpReestr_ID");
    // The register book can switch the parts off for a whole register; the letter counts in either
    // case.
    const bool hidesParts
        = services::BookRowText(&services::RefBookDataSet(QStringLiteral("SpReestrCDS")), objectReestr, "HideParts").toUpper()
        == QLatin1String("Y");
    FPartsShown = _PartsCDS && IsAppart && !hidesParts && MayView("Parts");
    PageControl->setTabVisible(0, koef);
    PageControl->setTabVisible(1, nazn);
    PageControl->setTabVisible(2, FBlagoShown);
    // With no tab left the whole control is hidden instead of standing there as an empty frame.
    PageControl->setVisible(koef || FBlagoShown || nazn);
    // land-use kinds are the land objects' window's; here the right side holds the parts or nothing
    PartsGroupBox->setTitle(QStringLiteral("Части помещения"));
    RightPanel->setVisible(FPartsShown);
    // The left side gets its fixed width and the parts get the rest, but not less than 200: a
    // window 1100 wide gives 560 and 540, while one 700 wide asks for 560 and 200, not 140.
    if (FPartsShown)
        Splitter->setSizes({KoefPanelWidth, qMax(200, width() - KoefPanelWidth)});
}

void T_ArKoefFrm::CanEdit()
{
    // the sub-forms' own enabling may fail on a closed book
    for (TTimeSlicedForm* f : {static_cast<TTimeSlicedForm*>(_KFrm), static_cast<TTimeSlicedForm*>(_NaznFrm),
             static_cast<TTimeSlicedForm*>(_BlagoFrm), static_cast<TTimeSlicedForm*>(_PartsFrm)})
        if (f->CDS_)
            try {
                // The error is caught for each form separately, so one that fails does not keep
                // the following ones from being enabled.
                f->CanEdit(false);
            } catch (const std::exception&) {
            }
}

// Dark red text on the button marks an editable object whose coefficients, characteristics,
// purposes and parts are all still empty. It is refreshed after each import, when rows may have
// appeared.
void T_ArKoefFrm::RefreshImportBtn()
{
    const bool empty = !HasRows(_KCDS) && !HasRows(_DescCDS) && !HasRows(_ANaznCDS) && !HasRows(_PartsCDS);
    QPalette p = ImportBtn->palette();
    // The normal colour is taken from the window and not from the button, whose own palette may
    // still hold the red of an earlier call.
    p.setColor(QPalette::ButtonText, EditMode() && empty ? QColor(0x80, 0, 0) : palette().color(QPalette::ButtonText));
    ImportBtn->setPalette(p);
}

void T_ArKoefFrm::ImportBtnClick()
{
    if (!EditMode())
        return;
    // Rows in any one of the tables lead to the question or the refusal; an object with none is
    // imported without asking.
    const bool filled = HasRows(_KCDS) || HasRows(_DescCDS) || HasRows(_ANaznCDS) || HasRows(_ZonaCDS) || HasRows(_LNaznCDS)
        || HasRows(_PartsCDS);
    if (filled && !TKoefImport::MayReplace(QStringLiteral("DenyRepeatImportKoef")))
        return;
    ImportFromObjectCard();
}

// Returns whether at least one row was copied. Each table is gated by the visibility that
// ReInitCanCard set, so what the user cannot see here is neither replaced nor filled.
bool T_ArKoefFrm::ImportFromObjectCard()
{
    const int object = IntOf(CDS, "Obj_ID");
    // Without an object there are no own rows to copy from.
    if (object == 0)
        return false;
    services::THourGlass hg;
    const int mode = Mode == 4 ? 3 : Mode;
    // One importer serves all tables and the nested rows of the parts, so the object's documents
    // are read once for the whole run. The mode is captured by value, with 4 already turned into
    // 3.
    TKoefImport import(
        CDS, DocsCDS, [this, mode](const QString& ATable, const Variant& AValue) { return MayUse(ATable, AValue, mode); });
    const Variant key {int32_t(object)};
    bool any = false;
    // the rules of the rows stay silent while the import fills them
    std::vector<TTimeSlicedForm*> forms {
        _KFrm, _NaznFrm, _BlagoFrm, _PartsFrm, _PartsFrm->_PartsKFrm, _PartsFrm->_NaznFrm, _PartsFrm->_BlagoFrm};
    for (TTimeSlicedForm* f : forms)
        f->SetIsEvent(false);
    // Switches the rules back on however the block is left, by return or by exception. It is
    // declared after the list it refers to and is therefore destroyed before it.
    struct TOn {
        std::vector<TTimeSlicedForm*>& Forms;
        ~TOn()
        {
            for (TTimeSlicedForm* f : Forms)
                f->SetIsEvent(true);
        }
    } on {forms};
    try {
        if (PageControl->isTabVisible(0)) {
            TKoefImportSection koef {"KoefCDS_", _KCDS, "Koef", "SpKoef_ID", _KFrm->AdmTable,
                QStringLiteral("Ошибка импорта таблицы коэффициентов для данного объекта!\r")};
            koef.Coefficients = true;
            // The call stands to the left of the operator on purpose: with any first, a table
            // already copied would make the short circuit skip all later imports.
            any = import.Import(koef, object, key) || any;
        }
        if (FBlagoShown) {
            TKoefImportSection desc {"DescCDS_", _DescCDS, "PartsDesc", "PartsType", _BlagoFrm->AdmTable,
                QStringLiteral("Ошибка импорта информации о благоустройстве для данного объекта!\r")};
            // Characteristics and purposes name their owner in Parts_ID at the object's level too,
            // so here the field receives the object's key instead of a part's.
            desc.OwnerField = "Parts_ID";
            any = import.Import(desc, object, key) || any;
        }
        if (PageControl->isTabVisible(1)) {
            TKoefImportSection nazn {"NaznCDS", _ANaznCDS, "PartsNazn", "SpNazn_ID", QStringLiteral("PartsNazn"),
                QStringLiteral("Ошибка импорта информации о назначении для данного объекта!\r\n")};
            nazn.OwnerField = "Parts_ID";
            any = import.Import(nazn, object, key) || any;
        }
        // isHidden tells whether the panel itself was hidden; isVisible would also be false while
        // the window is not yet on screen.
        if (_ZonaCDS && !ZonaPanel->isHidden() && MayUse(QStringLiteral("Zona"), Variant(), mode)) {
            const TKoefImportSection zona {"ZonaCDS_", _ZonaCDS, "Zona", "SpZona_ID", QStringLiteral("Zona"),
                QStringLiteral("Ошибка импорта таблицы зон градостроительной ценности для данного объекта!\r\n")};
            if (import.Import(zona, object, key)) {
                any = true;
                // The contract object carries a zone of its own, which has to follow the zone rows
                // just copied; when nothing was copied it stays as it was.
                services::SetFieldFromActualHistory(
                    CDS, _ZonaCDS, QStringLiteral("SpZona_ID"), false, Variant(), QString(), QStringLiteral("SpZona_ID"));
            }
        }
        // The parts are the only table with rows below its rows: the old ones are removed in
        // BeforeDelete, and the new ones are copied after each posted part.
        if (FPartsShown) {
            TKoefImportSection parts {"PartsCDS_", _PartsCDS, "Parts", "SpPartsName_ID", _PartsFrm->AdmTable,
                QStringLiteral("Ошибка импорта таблиц частей помещений  для данного объекта!\r\n")};
            // a part replaced takes its coefficients, purposes and characteristics along
            parts.BeforeDelete = [this] {
                // The parts dataset stands on the row about to be deleted, so its key is read
                // first and compared with the owner of every detail row.
                const int part = IntOf(_PartsCDS, "ID");
                for (auto [rows, key] : {std::pair {_PartsFrm->_PartsKCDS, "Key_ID"}, std::pair {_PartsFrm->_NaznCDS, "Parts_ID"},
                         std::pair {_PartsFrm->_DescCDS, "Parts_ID"}}) {
                    if (!rows || !rows->Active())
                        continue;
                    rows->First();
                    // Delete leaves the cursor on the following row, so Next is called only after
                    // a row that stays. With owners 5, 5, 8 and part 5 both first rows go; a Next
                    // after each Delete would step over the second.
                    while (!rows->Eof())
                        if (IntOf(rows, QString::fromLatin1(key)) == part)
                            rows->Delete();
                        else
                            rows->Next();
                }
            };
            any = import.Import(parts, object, key, [&](db::TDataSet& AOwn, db::TDataSet& ACopy) {
                CopyPartRows(import, AOwn, ACopy);
            }) || any;
        }
    } catch (const EAbort&) { // no new key: the later tables are not copied
    }
    // Reached after an abort as well. The tables finished before it keep their copies, and the
    // result still reports them.
    RefreshImportBtn();
    CanEdit();
    return any;
}

// Runs inside the import of the parts, once for each posted copy. Both keys are read at the start,
// before the nested imports work on the datasets. The tabs of the parts form are addressed by
// index, 0 coefficients, 1 purposes and 2 characteristics.
void T_ArKoefFrm::CopyPartRows(TKoefImport& AImport, db::TDataSet& AOwnPart, db::TDataSet& ANewPart)
{
    // the part's own rows under the new part, on the tabs the parts form shows
    const int own = IntOf(&AOwnPart, "ID");
    const Variant part = ANewPart.FieldByName(QStringLiteral("ID")).Value();
    QTabWidget* tabs = _PartsFrm->PartsPageControl;
    if (tabs->isTabVisible(2) && _PartsFrm->_DescCDS) {
        TKoefImportSection desc {"DescCDS_", _PartsFrm->_DescCDS, "PartsDesc", "PartsType", _PartsFrm->_BlagoFrm->AdmTable,
            QStringLiteral("Ошибка импорта информации о благоустройстве для данного объекта!\r")};
        desc.OwnerField = "Parts_ID";
        // The part has only just received its new key, so no rows can belong to it and there is
        // nothing to replace. The same holds for the two tables below.
        desc.Replace = false;
        AImport.Import(desc, own, part);
    }
    if (tabs->isTabVisible(1) && _PartsFrm->_NaznCDS) {
        TKoefImportSection nazn {"NaznCDS", _PartsFrm->_NaznCDS, "PartsNazn", "SpNazn_ID", QStringLiteral("PartsNazn"),
            QStringLiteral("Ошибка импорта информации о назначении для данного объекта!\r\n")};
        nazn.OwnerField = "Parts_ID";
        nazn.Replace = false;
        AImport.Import(nazn, own, part);
    }
    if (tabs->isTabVisible(0) && _PartsFrm->_PartsKCDS) {
        TKoefImportSection koef {"KoefCDS_", _PartsFrm->_PartsKCDS, "Koef", "SpKoef_ID", _PartsFrm->_PartsKFrm->AdmTable,
            QStringLiteral("Ошибка импорта таблицы коэффициентов для данного объекта!\r")};
        koef.Replace = false;
        koef.Coefficients = true; // the kinds kept on the object's card alone stay there
        AImport.Import(koef, own, part);
    }
    // The dataset has to stand on the new part again when control goes back to the import that is
    // still running over the parts.
    ANewPart.Locate(QStringLiteral("ID"), part);
}

// Entries can be null, since Init insists only on the coefficient rows; whoever walks the list has
// to allow for that.
std::vector<db::TDataSet*> T_ArKoefFrm::Edited() const
{
    return {_KCDS, _DescCDS, _ANaznCDS, _ZonaCDS, _PartsCDS, _LNaznCDS};
}

} // namespace ormel::client::details
