/*
 * Shows the main object of a contract as a panel on the card and lets the user change it without
 * opening the objects tab. The editors read the contract row, but changes are made in the objects
 * form: ObjForm fetches it, LocateMain puts its rows on the main object, and the form's own
 * command does the work. ShowMain then copies the result back into the contract row, and
 * RefreshControls sets the buttons to match. Init has to run after construction, because until
 * then the editors have no data set and the panel no card.
 */
#include "client/leases/ArObjExpressForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/CardEventsOff.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using namespace forms;
using Self = TArObjExpressFrm;

const QString kNotFound = QStringLiteral("Сообщение для разработчика.\r\nОбъект не найден!");
const QString kFormulaNotFound = QStringLiteral("Сообщение для разработчика.\r\nФормула не найдена!");
const QString kSeveralFormulas = QStringLiteral("При наличии более одной формулы, редактирование формул осуществляется на "
                                                "вкладке \"Объекты\" блок \"Формулы расчета для текущего объекта\"!");

// The contract row keeps these of its main object (its address through the objects form).
constexpr const char* kMainFields[] = {"FullKNum", "S", "KNum", "Kvartal", "Area", "Dolja_Up", "Dolja_Down", "AdrStr"};

} // namespace

TArObjExpressFrm::TArObjExpressFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setWindowFlags(Qt::Widget); // a panel of the card's page, not a window of its own
    setObjectName(QStringLiteral("ArObjExpressFrm"));
    setWindowTitle(QStringLiteral("Объекты договора"));
    // Created without an owner, so the destructor deletes it by hand.
    FDS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Объекты договора"), this);
    root->addWidget(group);
    auto* gl = new QVBoxLayout(group);
    auto* top = new QWidget(group);
    auto* tl = new QHBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    ObjBtn = new QToolButton(top);
    ObjBtn->setObjectName(QStringLiteral("ObjBtn"));
    ObjBtn->setText(QStringLiteral("Объект"));
    // Splits the button: a click on it goes to ObjBtnClick, the arrow beside it opens the menu for
    // changing or deleting the object.
    ObjBtn->setPopupMode(QToolButton::MenuButtonPopup);
    ObjMenu = new QMenu(ObjBtn);
    ChangeObjItem = ObjMenu->addAction(QStringLiteral("Изменить объект"));
    DelObjItem = ObjMenu->addAction(QStringLiteral("Удалить объект"));
    ObjBtn->setMenu(ObjMenu);
    tl->addWidget(ObjBtn);
    gl->addWidget(top);
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID").ReadOnly().WithHint(QStringLiteral("Код объекта")),
                    Field(ORMEL_MEMBER(FullKNumDBEdit), "FullKNum", QStringLiteral("Кадастровый номер"))
                        .ReadOnly()
                        .WithStretch(1),
                    Button(ORMEL_MEMBER(MapBtn), QStringLiteral("Карта")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(SDBEdit), "S", QStringLiteral("Площадь: общая")).ReadOnly(),
                    Field(ORMEL_MEMBER(DogSDBEdit), "DogS", QStringLiteral("по документу")).ReadOnly(),
                    Button(ORMEL_MEMBER(KoefBtn), QStringLiteral("Коэффициенты")),
                }),
            Panel(ORMEL_MEMBER(DoljaPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DoljaUpDBEdit), "Dolja_Up", QStringLiteral("Доля")).ReadOnly(),
                    Label(QStringLiteral("/")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down").ReadOnly(),
                    Button(ORMEL_MEMBER(DoljaBtn), QStringLiteral("Доля")),
                }),
            Panel(ORMEL_MEMBER(FormulaPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(FormulaDBLEdit), "ArObjFormula_SpID", QStringLiteral("Формула"))
                        .List("FormulaCDS")
                        .ReadOnly(),
                }),
            Panel(ORMEL_MEMBER(BalPanel), TLayout::Horizontal,
                {
                    Custom(ORMEL_MEMBER(BalLabel)),
                    Field(ORMEL_MEMBER(BalIDDBEdit), "ZP_ID").ReadOnly(),
                    Field(ORMEL_MEMBER(BalNameDBEdit), "ZP_Name").ReadOnly().WithStretch(1),
                }),
        });
    auto* body = new QWidget(group);
    new QVBoxLayout(body);
    body->layout()->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(body);
    // The holder editors are laid out here with the ZP_ID and ZP_Name fields; Init renames them to
    // BalID and BalName on cards of the other kind.
    Build(*this, layout, body, FDS);
    MapBtn->setText(services::GetMapCaption());
    AdrGDFormDisplay = new ui::TOrmelEmbeddedFormPanel(body);
    AdrGDFormDisplay->setObjectName(QStringLiteral("AdrGDFormDisplay"));
    body->layout()->addWidget(AdrGDFormDisplay);
    QObject::connect(ObjBtn, &QToolButton::clicked, this, [this] { ObjBtnClick(); });
    QObject::connect(ChangeObjItem, &QAction::triggered, this, [this] { ChangeObjClick(); });
    QObject::connect(DelObjItem, &QAction::triggered, this, [this] { DelObjClick(); });
    QObject::connect(KoefBtn, &QPushButton::clicked, this, [this] { KoefBtnClick(); });
    QObject::connect(DoljaBtn, &QPushButton::clicked, this, [this] { DoljaBtnClick(); });
    QObject::connect(MapBtn, &QPushButton::clicked, this, [this] { MapBtnClick(); });
    // The menu items are judged again at each opening, so they follow the current mode and main
    // object.
    QObject::connect(ObjMenu, &QMenu::aboutToShow, this, [this] { RefreshControls(); });
    // the formula is written through the objects form: the editor's value is only taken when that worked
    FormulaDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        // A value already found invalid isn't sent on. When SetFormula fails, the editor is told
        // to refuse the value, so it doesn't show a formula that the objects form hasn't taken.
        if (AValid && !SetFormula(AValue))
            AValid = false;
    };
    // The filter lives just while the list is open. A null ForNalog has to be tested by itself: in
    // SQL a comparison of null with 'Y' is not true, so formulas with no mark would vanish from
    // the ordinary list.
    FormulaDBLEdit->SetPopupHooks(
        [this] {
            // The exception keeps the list closed; FormulaListMayOpen has already told the user
            // why.
            if (!FormulaListMayOpen())
                throw EAbort();
            // the user's formulas, the tax-potential ones only on a tax-potential card
            if (auto& hooks = services::LookupListHooks(); hooks.SetLookupFilter)
                hooks.SetLookupFilter(FormulaDBLEdit, CDS, CardForm ? CardForm->Reestr() : 0, 0,
                    FTaxCard ? QStringLiteral("ForNalog = 'Y'") : QStringLiteral("(ForNalog is null) or (ForNalog <> 'Y')"));
        },
        [this] {
            if (auto& hooks = services::LookupListHooks(); hooks.ClearLookupFilter)
                hooks.ClearLookupFilter(FormulaDBLEdit);
        });
}

TArObjExpressFrm::~TArObjExpressFrm()
{
    AdrTextFrm.reset(); // the panel's window owns it, not its host
    // the editors go before their source: its end would have them draw again inside a closing card
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // Comes after the editors bound to it are gone.
    delete FDS;
}

// Binds the panel to a card. It settles what depends on the card's table, register and kind: the
// holder's fields and caption, and which panels are visible. RefreshControls later changes just
// the enabled and read-only states, so a panel hidden here stays hidden until Init runs again.
void TArObjExpressFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, db::TDataSet* ADocsCDS, int AMode, TArCardFrm* ACardForm)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    DocsCDS = ADocsCDS;
    Mode = AMode;
    CardForm = ACardForm;
    // The name of the kind field tells a land card from the others; FLand then picks the holder's
    // fields and caption.
    FLand = CardForm && QLatin1String(CardForm->Table().KindField) == QLatin1String("SpLArDogType_ID");
    // the holder's fields of the card's own table before the editors meet its row
    BalIDDBEdit->SetDataField(FLand ? QStringLiteral("ZP_ID") : QStringLiteral("BalID"));
    BalNameDBEdit->SetDataField(FLand ? QStringLiteral("ZP_Name") : QStringLiteral("BalName"));
    FDS->SetDataSet(CDS);
    const int reestr = CardForm ? CardForm->Reestr() : 0;
    // Stays false when there is no card or when the lookup throws, and the card is then treated as
    // an ordinary one.
    bool tax = false;
    try {
        tax = reestr != 0 && services::IsReestrInItem(reestr, QStringLiteral("sNPForm"));
    } catch (const EOrmelError&) {
        // a program without the tax-potential register
    }
    FTaxCard = tax;
    // On a tax-potential card the holder is hidden, though its caption and fields are still set
    // below.
    BalPanel->setVisible(!tax);
    if (FLand)
        BalLabel->setText(QStringLiteral("Землепользователь"));
    else {
        // the program's term for the balance holder, read once at start; smaller when it is long
        QString holder = services::SystemConsts().BalansHolderCaption;
        if (holder.isEmpty())
            holder = QStringLiteral("Балансодержатель");
        BalLabel->setText(holder);
        QFont font = BalLabel->font();
        // The built-in caption "Балансодержатель" has 16 characters and gets 8 points; a term of
        // 21 characters or more gets 7.
        font.setPointSize(holder.size() <= 20 ? 8 : 7);
        BalLabel->setFont(font);
    }
    const QString kindField = CardForm ? QString::fromLatin1(CardForm->Table().KindField) : QString();
    // The share is shown when the contract's kind allows one. Without a card the field name is
    // empty, the lookup finds no field and the panel is hidden.
    DoljaPanel->setVisible(
        CDS && CDS->FindField(kindField) && services::IsArDogTypeWithDolja(CDS->FieldByName(kindField).AsInteger()));
    FormulaPanel->setVisible(reestr != 183 && reestr != 186);
    services::EmbedServiceWindow(AdrGDFormDisplay, AdrTextFrm, QStringLiteral("T_AdrTextFrm"), {{"CDS", CDS}});
    RefreshControls();
}

// The test that the other methods use before they rely on Obj_ID. A closed data set, a missing
// field, a null and a 0 all mean that the contract has no main object.
bool TArObjExpressFrm::HasMain() const
{
    return CDS && CDS->Active() && CDS->FindField(QStringLiteral("Obj_ID"))
        && !CDS->FieldByName(QStringLiteral("Obj_ID")).IsNull() && CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger() != 0;
}

void TArObjExpressFrm::RefreshControls()
{
    const bool main = HasMain();
    // Modes 1 and 7 are for viewing; changing, deleting and choosing a formula are off in them.
    const bool edit = Mode != 1 && Mode != 7;
    MapBtn->setEnabled(main);
    KoefBtn->setEnabled(main);
    // Stays on while viewing if there is an object, because the click then opens its card. Without
    // an object a click starts a choice, which needs an editing mode.
    ObjBtn->setEnabled(main || edit);
    DoljaBtn->setEnabled(main);
    ChangeObjItem->setEnabled(edit);
    DelObjItem->setEnabled(edit && main);
    // the formula: with none the table right in the mode, with one the right for that formula
    bool formula = edit && main && CardForm && CDS;
    if (formula) {
        // A contract row without the field counts as having no formula, and the right for the
        // whole table is asked.
        const int current = CDS->FindField(QStringLiteral("ArObjFormula_SpID")) ? IntOf(CDS, "ArObjFormula_SpID") : 0;
        formula = current == 0
            ? services::CheckUserRights(CDS, CardForm->Reestr(), Mode, QStringLiteral("ArObj_Formula"), -1, true, WithSp, false)
            : services::CheckUserRights(
                CDS, CardForm->Reestr(), Mode, QStringLiteral("ArObj_Formula"), current, false, Formula_AdmWithSp, false);
    }
    FormulaDBLEdit->SetReadOnly(!formula);
}

// Decides whether the formula list may drop down. The panel can edit one formula, so with two or
// more for the main object the user is sent to the objects tab. Where there is nothing to judge,
// such as no form or no main row, the answer is true.
bool TArObjExpressFrm::FormulaListMayOpen()
{
    if (FormulaDBLEdit->ReadOnly())
        return true;
    T_ArObjFrm* form = ObjForm();
    // Asked without a message: a missing main object is reported later by SetFormula, if the user
    // does pick a value.
    if (!form || !LocateMain(*form, false))
        return true;
    form->RefreshCommands(QStringLiteral("_CanEdit")); // the main object's formulas
    db::TDataSet* formulas = form->_FCDS;
    // No formula and one formula both pass: SetFormula adds a row in the first case and rewrites
    // the existing one in the second.
    if (!formulas || !formulas->Active() || formulas->RecordCount() <= 1)
        return true;
    // The jump is offered just when the tab exists and is visible; otherwise the user gets the
    // plain message. The list stays closed whatever the answer.
    if (CardForm && CardForm->ArObjTab && CardForm->PageVisible(QStringLiteral("ArObjTab"))) {
        if (ui::MessageDlgButtons(kSeveralFormulas + QStringLiteral("\r\nПерейти на вкладку \"Объекты\"?"), ui::miInformation,
                {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            == 1)
            CardForm->ShowPage(QStringLiteral("ArObjTab"));
    } else
        ui::ShowInfoMsg(kSeveralFormulas);
    return false;
}

// Writes the value picked in the editor into the main object's formula row. An empty value deletes
// the row, a value with no row yet adds one, and otherwise the existing row is changed. The result
// tells the editor whether to accept the value.
bool TArObjExpressFrm::SetFormula(const Variant& AFormulaID)
{
    T_ArObjFrm* form = ObjForm();
    const int formula = AFormulaID.IsEmptyOrNull() ? 0 : AFormulaID.AsInteger();
    // The user's right to this formula is asked before anything moves or changes. Clearing needs
    // no such question, as 0 names no formula.
    if (!form || (formula != 0 && !form->CanSelectFormulaID(formula))) {
        RefreshControls();
        return false;
    }
    if (!LocateMain(*form, true))
        return false;
    form->RefreshCommands(QStringLiteral("_CanEdit")); // the main object's formulas
    db::TDataSet* formulas = form->_FCDS;
    // The contract row remembers which formula row it shows; that ID is what locateRow looks for.
    const Variant row = CDS->FindField(QStringLiteral("ArObjFormula_ID"))
        ? CDS->FieldByName(QStringLiteral("ArObjFormula_ID")).Value()
        : Variant::Null();
    auto locateRow = [&] {
        if (formulas && formulas->Active() && !row.IsEmptyOrNull() && formulas->Locate(QStringLiteral("ID"), row))
            return true;
        ui::ShowErrorMsg(kFormulaNotFound);
        return false;
    };
    bool done = false;
    {
        // Needs the card, which is there because ObjForm returns null without one. The block ends
        // before RefreshControls, so the guard is gone when the controls are set.
        TCardEventsOff off(*CardForm);
        if (formula == 0) {
            if (locateRow()) {
                form->DelFormula();
                done = true;
            }
        } else if (!formulas || !formulas->Active() || formulas->IsEmpty()) {
            done = form->AddFormula(true) && form->_FCDS;
            // The data set is fetched again: before AddFormula it may have been null, and the old
            // pointer would be used below.
            formulas = form->_FCDS;
        } else
            done = locateRow();
        if (done && formula != 0) {
            // A row just added may still be in insert or edit state, while one found by locateRow
            // is normally being browsed; Edit is called for the latter. Picking formula 12 thus
            // ends in the same way for both, with Formula_ID 12 posted.
            if (formulas->State() != db::dsEdit && formulas->State() != db::dsInsert)
                formulas->Edit();
            formulas->FieldByName(QStringLiteral("Formula_ID")).SetValue(Variant(int32_t(formula)));
            formulas->Post();
        }
        if (done)
            form->SetCDSFormulaInfo();
    }
    RefreshControls();
    return done;
}

// Gives the objects form, having the card create its tab first if need be. Null means no card or
// no form of this type, so callers test the result before using it.
T_ArObjFrm* TArObjExpressFrm::ObjForm()
{
    if (!CardForm)
        return nullptr;
    CardForm->CreateArObjTab(false);
    auto* form = dynamic_cast<T_ArObjFrm*>(CardForm->SubForm(QStringLiteral("ArObj")));
    // The form is the authority on its rows, so the pointer received in Init is replaced by the
    // form's current one.
    if (form)
        CDS_ = form->CDS_;
    return form;
}

// Moves the objects form to the main object's row; the commands called afterwards work on that
// current row, so it has to come before them. AShow decides whether a failure is reported or left
// to the caller.
bool TArObjExpressFrm::LocateMain(T_ArObjFrm& AForm, bool AShow)
{
    db::TDataSet* rows = AForm.CDS_;
    bool found = false;
    if (rows && rows->Active()) {
        // A pending edit is settled before the cursor leaves its row.
        rows->CheckBrowseMode();
        // The ID kept in the contract row is tried first. If it is 0 or no longer found, the row
        // marked IsOsn = 'Y' is taken instead.
        const int row = CDS->FindField(QStringLiteral("ArObj_ID")) ? IntOf(CDS, "ArObj_ID") : 0;
        found = row != 0 && rows->Locate(QStringLiteral("ID"), Variant(int32_t(row)));
        if (!found)
            found = rows->Locate(QStringLiteral("IsOsn"), Variant(QStringLiteral("Y")));
    }
    if (!found && AShow)
        ui::ShowErrorMsg(kNotFound);
    return found;
}

// Brings the contract row into line with the main object's row. Without a main object the same
// fields are set to null, so nothing of a deleted object stays on the panel. The contract row is
// left in edit and isn't posted here.
void TArObjExpressFrm::ShowMain(T_ArObjFrm& AForm)
{
    db::TDataSet* rows = AForm.CDS_;
    if (!rows || !CDS)
        return;
    TCardEventsOff off(*CardForm);
    const bool main = LocateMain(AForm, false);
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    if (db::TField* f = CDS->FindField(QStringLiteral("ArObj_ID"))) {
        // The field's own read-only setting is lifted for one write and then put back as it was,
        // not simply switched on.
        const bool readOnly = f->ReadOnly();
        f->SetReadOnly(false);
        f->SetValue(main ? rows->FieldByName(QStringLiteral("ID")).Value() : Variant::Null());
        f->SetReadOnly(readOnly);
    }
    for (const char* name : kMainFields) {
        db::TField* to = CDS->FindField(QString::fromLatin1(name));
        const db::TField* from = main ? rows->FindField(QString::fromLatin1(name)) : nullptr;
        // Just stored fields are written, not calculated or look-up ones. When there is a main row
        // but it lacks the field, the contract keeps its old value; when there is no main row, the
        // value is cleared.
        if (!to || to->FieldKind() != db::TFieldKind::fkData || (main && !from))
            continue;
        // look-up fields of the contract row: read-only to the user, kept equal to the main object here
        const bool readOnly = to->ReadOnly();
        to->SetReadOnly(false);
        to->SetValue(from ? from->Value() : Variant::Null());
        to->SetReadOnly(readOnly);
    }
}

void TArObjExpressFrm::ObjBtnClick()
{
    if (!HasMain()) {
        ChangeObjClick();
        return;
    }
    services::ShowObjectCard(IntOf(CDS, "Obj_ID"), 0, 1);
}

// Lets the user choose the main object. Without one, a row is first added for the choice to fill;
// with one, the choice starts on the main object's row. The mode asked is the objects form's own,
// since that is where the change is made.
void TArObjExpressFrm::ChangeObjClick()
{
    T_ArObjFrm* form = ObjForm();
    if (!form || !form->CDS_ || form->Mode() == 1 || form->Mode() == 7)
        return;
    if (!HasMain() || !LocateMain(*form, false)) {
        if (!form->AddRow())
            return;
        // Remembered before the choice, which may move the form to another row.
        const Variant added = form->CDS_->FieldByName(QStringLiteral("ID")).Value();
        // nothing chosen: the row added for it goes again
        auto dropEmpty = [form, added] {
            // The added row is deleted just if it is still there and its Obj_ID is 0; a row that
            // received an object stays.
            db::TDataSet* rows = form->CDS_;
            rows->CheckBrowseMode();
            if (rows->Locate(QStringLiteral("ID"), added) && IntOf(rows, "Obj_ID") == 0)
                form->DelBtnClick();
        };
        try {
            form->ObjBtnClick();
        } catch (...) {
            // The empty row must not outlive a failed choice either, so it is removed and the
            // panel refreshed before the error goes on.
            dropEmpty();
            ShowMain(*form);
            RefreshControls();
            throw;
        }
        dropEmpty();
    } else
        form->ObjBtnClick();
    ShowMain(*form);
    // a tax-potential card's subject is the object's owner, while it has none
    if (HasMain() && FTaxCard)
        CardForm->AddObjOwnerAsArSubj(IntOf(CDS, "Obj_ID"));
    RefreshControls();
}

void TArObjExpressFrm::DelObjClick()
{
    T_ArObjFrm* form = ObjForm();
    if (!form || !LocateMain(*form, false))
        return;
    // The form deletes its current row, which LocateMain has just made the main one. ShowMain then
    // searches afresh: another row marked as main is shown, and with none the fields are emptied.
    form->DelBtnClick();
    ShowMain(*form);
    RefreshControls();
}

void TArObjExpressFrm::KoefBtnClick()
{
    T_ArObjFrm* form = ObjForm();
    if (form && LocateMain(*form, true))
        form->KoefBtnClick();
}

void TArObjExpressFrm::DoljaBtnClick()
{
    T_ArObjFrm* form = ObjForm();
    if (!form || !LocateMain(*form, true))
        return;
    // Dolja_Up and Dolja_Down are among the fields ShowMain copies, so the share is edited and
    // refreshed in the form first.
    form->DoljaBtnClick();
    form->RefreshDoljaInfo();
    ShowMain(*form);
}

void TArObjExpressFrm::MapBtnClick()
{
    // Guards the reads below, which need an open contract row with an object.
    if (!HasMain())
        return;
    // A field the contract row doesn't have is passed to the map as an empty string.
    auto text = [this](const char* AName) {
        const db::TField* f = CDS->FindField(QString::fromLatin1(AName));
        return f ? f->AsString() : QString();
    };
    const db::TField* s = CDS->FindField(QStringLiteral("S"));
    // A missing or null area is passed as 0.
    services::ShowObjOnMap(IntOf(CDS, "Obj_ID"), text("Area"), text("Kvartal"), text("KNum"), text("FullKNum"),
        s && !s->IsNull() ? s->AsFloat() : 0);
}

} // namespace ormel::client::leases
