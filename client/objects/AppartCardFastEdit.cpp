// The property object card's quick-entry editors: the area, quantity, costs and owner typed in beside their
// lists, their checks, and the buttons that open the lists behind them.
#include "client/objects/AppartCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/FieldValues.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/forms/ReestrListForm.h"
#include "client/objects/AppartCardHelpers.h"
#include "client/objects/CardForm.h"
#include "client/objects/FastAccessValidation.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/objects/ResettlementForm.h"
#include "client/services/core/Services.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <tuple>
#include <utility>

namespace ormel::client::objects {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace appartcard;

} // namespace

// Works out the attribute kind, the read-only state and the buttons of the quick-entry editors. A
// null AEditor refreshes all of them, another value just that one. Run it again after a change of
// mode, row ID or value, since the state shown depends on all three.
void TAppartCardFrm::RefreshFastEdit(ui::TOrmelDBTextEdit* AEditor)
{
    struct TFast {
        ui::TOrmelDBTextEdit* Editor;
        const char* Table;
        const char* WorkName; // the attribute kind by work name; empty: a fixed kind
        // A positive kind is used as it stands, and 0 is replaced by the kind found under the work
        // name. A kind of -1 keeps what the editor already holds, and -2 leaves table and kind to
        // the source of the cadastral value.
        int Kind;
    };
    const QString quantity = QuantityDBEdit->DataField();
    const QString second = BuildSDBEdit->DataField();
    // Built anew on each call because some rows depend on the field an editor is bound to at the
    // moment. QuantityDBEdit counts rooms when bound to QuantityRooms and flats otherwise.
    const TFast fast[] = {
        {QuantityDBEdit, "Code", quantity == QLatin1String("QuantityRooms") ? "QuantityRooms" : "QuantityFlats", 0},
        {FloorsDBEdit, "Code", "Floors", 0},
        {FloorDBEdit, "Code", "Floor", 0},
        {SDbEdit, "Koef", "", 1},
        {LivingSEdit, "Koef", "LivingSquare", 0},
        {TotalUsableSEdit, "Koef", "TotalUsableSquare", 0},
        {BuildSDBEdit, "Koef", second == QLatin1String("RegS") ? "RegS" : "", second == QLatin1String("L") ? 2 : -1},
        {CadCostDBEdit, "Koef", "", -2},
        {BalCostDBEdit, "Cost", "", 1},
        {OstCostDBEdit, "Cost", "", 2},
        {BalIDDBEdit, "Owners", "Balansoderjatel", 0},
        {MCIDEdit, "Owners", "ManagementCompany", 0},
    };
    const int mode = Mode();
    // Modes 1 and 7 are the viewing modes, in which no quick entry is allowed.
    const bool view = mode == 1 || mode == 7;
    for (const TFast& f : fast) {
        ui::TOrmelDBTextEdit* e = f.Editor;
        if (AEditor && AEditor != e)
            continue;
        QString table = QString::fromLatin1(f.Table);
        int kind = f.Kind;
        const db::TField* field = e->Field();
        // A missing field, a null and an empty string all count as no value.
        const bool hasValue = field && !field->IsNull() && !field->AsString().isEmpty();
        if (f.Kind == -2) {
            // The table and the kind must change together, since the right is asked on this table
            // and the editor keeps this kind. Without services the kind is 0, which makes the
            // editor read-only.
            const bool cost = CadCostIsCost();
            table = cost ? QStringLiteral("Cost") : QStringLiteral("Koef");
            kind = services::HasServices()
                ? GlobalInfo().WorkNames.ByName(cost ? QStringLiteral("CadastrCostByCost") : QStringLiteral("CadastrCostByKoef"))
                : 0;
        } else if (f.Kind == -1)
            kind = e->OrmelFastAccessSpID; // the area of the address object: the detail forms' kind
        else if (*f.WorkName)
            kind = services::HasServices() ? GlobalInfo().WorkNames.ByName(QString::fromLatin1(f.WorkName)) : 0;
        // Stored in the editor because FastValidate and ShowFastRows later hand this kind to their
        // hooks.
        e->OrmelFastAccessSpID = kind;
        const bool current = e->OrmelFastAccessID != 0;
        // The table right is asked last, after the cheaper conditions have held. A value whose row
        // is not known gets no right at all.
        const bool right
            = !view && kind != 0 && (current || !hasValue) && CDS && CDS->Active() && CardRights().TableRight(*this, table, 2);
        const bool readOnly = FastEditReadOnly(mode, kind, current, hasValue, right);
        e->SetReadOnly(readOnly);
        e->setProperty("ParentColor", readOnly);
        // The owner editors have three buttons: select goes away when the editor is read-only,
        // show needs a known kind, and card needs a value. The other editors have one button,
        // which shows when the kind is known and the editor is not hidden.
        if (e == BalIDDBEdit || e == MCIDEdit) {
            const bool bal = e == BalIDDBEdit;
            (bal ? BalIDSelectBtn : MCSelectBtn)->setVisible(!readOnly);
            (bal ? BalIDShowBtn : MCShowBtn)->setVisible(kind != 0);
            (bal ? BalIDCardBtn : MCCardBtn)->setEnabled(hasValue);
        } else if (QPushButton* b = FastButtonOf(e))
            b->setVisible(kind != 0 && !e->isHidden());
    }
}

QPushButton* TAppartCardFrm::FastButtonOf(const ui::TOrmelDBTextEdit* AEdit) const
{
    // The two owner editors are left out on purpose of this table, so they give null. An editor
    // hooked in HookFastButtons' first loop must have a pair here, because the button is used
    // there without a test.
    const std::pair<const ui::TOrmelDBTextEdit*, QPushButton*> buttons[] = {{SDbEdit, SBtn}, {BuildSDBEdit, BuildSBtn},
        {LivingSEdit, LivingSBtn}, {TotalUsableSEdit, TotalUsableSBtn}, {QuantityDBEdit, QuantityBtn}, {FloorsDBEdit, FloorsBtn},
        {FloorDBEdit, FloorBtn}, {CadCostDBEdit, CadCostBtn}, {BalCostDBEdit, BalCostBtn}, {OstCostDBEdit, OstCostBtn}};
    for (const auto& [e, b] : buttons)
        if (e == AEdit)
            return b;
    return nullptr;
}

bool TAppartCardFrm::CadCostIsCost() const
{
    const db::TField* f = CadCostDBEdit->Field();
    const bool hasValue = f && !f->IsNull() && !f->AsString().isEmpty();
    // An empty value counts as coming from Koef, so a first entry goes to that table. A value of
    // 100 belongs to Cost unless CadCostFromKoef is 'Y'.
    return hasValue && TextOf(CDS, "CadCostFromKoef") != QLatin1String("Y");
}

// Depends on its arguments alone. In mode 2 with kind 5, a value without a row is read-only even
// with the table right, while an empty editor with that right can be typed in.
bool TAppartCardFrm::FastEditReadOnly(int AMode, int AKind, bool AHasCurrentRow, bool AHasValue, bool ATableRight)
{
    if (AMode == 1 || AMode == 7 || AKind == 0)
        return true;
    // a value without a current row comes from elsewhere
    if (!AHasCurrentRow && AHasValue)
        return true;
    return !ATableRight;
}

bool TAppartCardFrm::FastValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue, const QString& ATable)
{
    const auto& validate = forms::QuickEntryHooks().Validate;
    // With no validator hooked in, the value is accepted. Otherwise the hook gets the table and
    // the kind that RefreshFastEdit stored in the editor.
    return !validate || validate(*AEdit, AValue, *this, ATable, AEdit->OrmelFastAccessSpID);
}

bool TAppartCardFrm::SDbEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Koef"));
}

bool TAppartCardFrm::QuantityDBEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Code"));
}

bool TAppartCardFrm::BalCostDBEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Cost"));
}

bool TAppartCardFrm::OrmelDBIDEdit1PropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Owners"));
}

void TAppartCardFrm::QuantityDBEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit)
{
    // A cleared field, or a write made outside the editor's own validation, no longer matches the
    // remembered row, so the ID is dropped and the editor refreshed. The editor's own change keeps
    // its ID and needs a refresh just when that ID is still 0.
    if (FastValueEmpty(AEdit->Field()) || !AEdit->OrmelFastAccessIsValidating) {
        AEdit->OrmelFastAccessID = 0;
        RefreshFastEdit(AEdit);
    } else if (AEdit->OrmelFastAccessID == 0)
        RefreshFastEdit(AEdit);
    // The flag covers one change; left up, it would make the next write by the program look like
    // the user's own.
    AEdit->OrmelFastAccessIsValidating = false;
}

void TAppartCardFrm::MCIDEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit)
{
    // a subject chosen from the list is written by its own step, which keeps the row
    if (!NoCheckModify)
        QuantityDBEditPropertiesEditValueChanged(AEdit);
    (AEdit == BalIDDBEdit ? BalIDCardBtn : MCCardBtn)->setEnabled(!(AEdit->Field() && AEdit->Field()->IsNull()));
}

void TAppartCardFrm::ShowFastRows(ui::TOrmelDBTextEdit* AEdit, const QString& ATable)
{
    if (const auto& show = forms::QuickEntryHooks().Show)
        show(*AEdit, *this, ATable, AEdit->OrmelFastAccessSpID);
    // The window may have changed the rows, so the editor is refreshed after it closes, whether or
    // not a hook was there to show one.
    RefreshFastEdit(AEdit);
}

void TAppartCardFrm::actShowKFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Koef"));
}

void TAppartCardFrm::actShowCodeFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Code"));
}

void TAppartCardFrm::actShowCostFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Cost"));
}

void TAppartCardFrm::actShowOwnerFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Owners"));
}

void TAppartCardFrm::actSelectOwnerFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    // The mode decides whether the chosen subject may be written; in modes 1 and 7 the list is for
    // looking. NoCheckModify goes along because MCIDEditPropertiesEditValueChanged tests it to
    // leave the row ID alone.
    const int mode = Mode();
    const db::TField* f = ASender->Field();
    // the chosen code goes in as though typed, so that the holder's row follows
    ChooseSubjectAsTyped(ASender, f && !f->IsNull() ? f->AsInteger() : 0, mode != 1 && mode != 7, NoCheckModify);
}

void TAppartCardFrm::actShowCardFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    const db::TField* f = ASender->Field();
    // An owner editor without a value has no card to open, so the click does nothing.
    if (f && !f->IsNull())
        services::ShowObjectCard(f->AsInteger(), 0, 1);
}

void TAppartCardFrm::HookFastEditors()
{
    // a refused value stays out of the field, with the editor's word on it
    auto hook = [this](ui::TOrmelDBTextEdit* e, std::function<bool(Variant&)> AValidate, const QString& ARefusal) {
        // The callback keeps the editor being validated in FValidatingEdit. The data link's
        // handler passes that editor over, so its own write is not taken for one made by the
        // program.
        BindFastAccessValidation(
            e, std::move(AValidate), ARefusal, [this](ui::TOrmelDBTextEdit* AEdit) { FValidatingEdit = AEdit; });
    };
    // The lambdas hold the editor pointer by value because they outlive the loop variable. The
    // same goes for the groups below.
    for (ui::TOrmelDBTextEdit* e : {BalCostDBEdit, OstCostDBEdit})
        hook(
            e, [this, e](Variant& v) { return BalCostDBEditPropertiesValidate(e, v); },
            QStringLiteral("Значение экономического показателя не принято"));
    for (ui::TOrmelDBTextEdit* e : {QuantityDBEdit, FloorsDBEdit, FloorDBEdit})
        hook(
            e, [this, e](Variant& v) { return QuantityDBEditPropertiesValidate(e, v); },
            QStringLiteral("Значение показателя не принято"));
    for (ui::TOrmelDBTextEdit* e : {SDbEdit, BuildSDBEdit, LivingSEdit, TotalUsableSEdit})
        hook(
            e, [this, e](Variant& v) { return SDbEditPropertiesValidate(e, v); },
            QStringLiteral("Значение коэффициента не принято"));
    // the cadastral value by its source at the moment
    hook(
        CadCostDBEdit,
        [this](Variant& v) {
            // The source is asked at each validation and not once when hooking, so the same editor
            // can check against Cost for one value and against Koef for the next.
            return CadCostIsCost() ? BalCostDBEditPropertiesValidate(CadCostDBEdit, v)
                                   : SDbEditPropertiesValidate(CadCostDBEdit, v);
        },
        QStringLiteral("Значение кадастровой стоимости не принято"));
    for (ui::TOrmelDBTextEdit* e : {BalIDDBEdit, MCIDEdit})
        hook(
            e, [this, e](Variant& v) { return OrmelDBIDEdit1PropertiesValidate(e, v); }, QStringLiteral("Субъект не принят"));
}

void TAppartCardFrm::HookFastButtons()
{
    for (ui::TOrmelDBTextEdit* e : {SDbEdit, BuildSDBEdit, LivingSEdit, TotalUsableSEdit, QuantityDBEdit, FloorsDBEdit,
             FloorDBEdit, CadCostDBEdit, BalCostDBEdit, OstCostDBEdit}) {
        QPushButton* b = FastButtonOf(e);
        b->setToolTip(QStringLiteral("Открыть в отдельном окне"));
        QObject::connect(b, &QPushButton::clicked, this, [this, e] {
            // The button opens the rows of the table that its editor writes to. For the cadastral
            // value this is settled at the click: Cost when CadCostIsCost() says so, otherwise
            // Koef.
            if (e == QuantityDBEdit || e == FloorsDBEdit || e == FloorDBEdit)
                actShowCodeFormExecute(e);
            else if (e == BalCostDBEdit || e == OstCostDBEdit || (e == CadCostDBEdit && CadCostIsCost()))
                actShowCostFormExecute(e);
            else
                actShowKFormExecute(e);
        });
    }
    for (const auto& [e, select, show, card] : {std::tuple {BalIDDBEdit, BalIDSelectBtn, BalIDShowBtn, BalIDCardBtn},
             std::tuple {MCIDEdit, MCSelectBtn, MCShowBtn, MCCardBtn}}) {
        select->setToolTip(QStringLiteral("Выбрать из списка"));
        show->setToolTip(QStringLiteral("Открыть в отдельном окне"));
        card->setToolTip(QStringLiteral("Карточка субъекта"));
        // Copied into a plain variable because a structured binding is not one, and not every C++
        // dialect lets a lambda capture it.
        ui::TOrmelDBTextEdit* edit = e;
        QObject::connect(select, &QPushButton::clicked, this, [this, edit] { actSelectOwnerFormExecute(edit); });
        QObject::connect(show, &QPushButton::clicked, this, [this, edit] { actShowOwnerFormExecute(edit); });
        QObject::connect(card, &QPushButton::clicked, this, [this, edit] { actShowCardFormExecute(edit); });
    }
    // a value written into an editor's field: the program's forgets the editor's row, the editor's own keeps it
    FFastLink = std::make_unique<ui::TOrmelDataLink>();
    FFastLink->OnDataEvent = [this](db::TDataEvent AEvent, db::TField* AField) {
        // Just a change of a named field matters here; scrolling, state changes and events without
        // a field are passed over.
        if (AEvent != db::deFieldChange || !AField)
            return;
        if (AField == PodReestrDBEditTree->Field())
            PodReestrDBEditTreePropertiesEditValueChanged();
        // The loop goes on after a match, so two editors bound to the same field are both brought
        // up to date.
        for (ui::TOrmelDBTextEdit* e : {QuantityDBEdit, FloorsDBEdit, FloorDBEdit, SDbEdit, BuildSDBEdit, LivingSEdit,
                 TotalUsableSEdit, CadCostDBEdit, BalCostDBEdit, OstCostDBEdit, BalIDDBEdit, MCIDEdit}) {
            if (e->Field() != AField || e == FValidatingEdit)
                continue;
            // The owner editors take their own handler, which also sets the card button and leaves
            // the row alone while NoCheckModify is on.
            if (e == BalIDDBEdit || e == MCIDEdit)
                MCIDEditPropertiesEditValueChanged(e);
            else
                QuantityDBEditPropertiesEditValueChanged(e);
        }
    };
    // The source is attached after the handler is in place, so events that come with the attaching
    // already find it.
    FFastLink->SetDataSource(DS);
}

} // namespace ormel::client::objects
