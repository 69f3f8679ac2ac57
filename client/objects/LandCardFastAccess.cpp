// The land plot card's fast-access editors: the area, the cadastral value and the land user are the values
// of the plot's current coefficient, cost and right-holder rows, the sub-register and the land category those
// of its current period rows. A value given to an editor goes into its row (or a new one) through the rows'
// form, so that the rows' rights, checks and dates apply; each editor's open button shows its rows.
#include "client/objects/LandCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/PeriodPickerEntry.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/objects/FastAccessValidation.h"
#include "client/objects/PodReestrForm.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace ormel::client::objects {

using forms::IntOf;
using forms::TextOf;

namespace {

bool FieldEmpty(const db::TField* AField)
{
    return !AField || AField->IsNull() || AField->AsString().isEmpty();
}

int WorkNameKind(const char* AName)
{
    return services::HasServices() ? GlobalInfo().WorkNames.ByName(QString::fromLatin1(AName)) : 0;
}

bool InEdit(db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

} // namespace

// A picker over the card's period rows of a sub-form.
struct TLandCardFrm::TFastPicker {
    ui::TOrmelDBLookupComboBox* TLandCardFrm::*Picker;
    int TLandCardFrm::*FastAccessID;
    const char* Alias; // the sub-form, its rows and the table of its rights
    const char* Field; // the same field in the record and in the rows
    const char* Question;
    const char* Title;
};

const TLandCardFrm::TFastPicker& TLandCardFrm::Picker(bool APodReestr) const
{
    static const TFastPicker pod {&TLandCardFrm::PodReestrDBLEditTree, &TLandCardFrm::PodReestrFastAccessID, "PodReestr",
        "SpPodReestr_ID", "Вы хотите удалить \"подреестр\"?", "Удаление подреестра"};
    static const TFastPicker kat {&TLandCardFrm::KatZemDBLEditTree, &TLandCardFrm::KatZemFastAccessID, "KatZem", "SpKatZem_ID",
        "Вы хотите удалить \"Категорию земель\"?", "Удаление категории земель"};
    return APodReestr ? pod : kat;
}

void TLandCardFrm::HookFastAccess()
{
    if (FFastLink)
        return;
    auto validating = [this](ui::TOrmelDBTextEdit* AEdit) { FValidating = AEdit; };
    for (ui::TOrmelDBTextEdit* e : {SDbEdit, CadastrCostDBEdit})
        BindFastAccessValidation(
            e, [this, e](Variant& v) { return SDbEditPropertiesValidate(e, v); },
            e == SDbEdit ? QStringLiteral("Значение коэффициента не принято")
                         : QStringLiteral("Значение кадастровой стоимости не принято"),
            validating);
    BindFastAccessValidation(
        BalIDDbEdit, [this](Variant& v) { return BalIDDbEditPropertiesValidate(v); }, QStringLiteral("Субъект не принят"),
        validating);
    for (const bool pod : {true, false}) {
        ui::TOrmelDBLookupComboBox* picker = this->*Picker(pod).Picker;
        // a refused step has told the user why; the field's value is shown again
        picker->OnValidate = [this, pod, picker](QObject*, Variant& AValue, QString& AError, bool& AValid) {
            // a category the book forbids is refused before it reaches a period row
            if (!pod && IsEditMode() && !AValue.IsEmptyOrNull()
                && services::RefuseDeniedChoice(services::Services().RefBook(QStringLiteral("SpKatZemCDS")), AValue)) {
                AValid = false;
                AError.clear();
                return;
            }
            FValidating = picker;
            bool ok = false;
            try {
                ok = pod ? PodReestrDBLEditTreeValidateKeyValue(AValue) : KatZemDBLEditTreeValidateKeyValue(AValue);
            } catch (...) {
                FValidating = nullptr;
                throw;
            }
            // the value the step settled is written right after this: that change is the step's own; the
            // mark goes with the next turn of the event loop when nothing was written
            if (ok)
                QTimer::singleShot(0, this, [this, picker] {
                    if (FValidating == picker)
                        FValidating = nullptr;
                });
            else
                FValidating = nullptr;
            if (!ok) {
                AValid = false;
                AError.clear();
            }
        };
    }
    // while down, the sub-register list offers the sub-registers of the plot's register that are not deleted,
    // and the quarter list those of the plot's register item
    PodReestrDBLEditTree->SetPopupHooks(
        [this] {
            db::TDataSet& list = services::Services().RefBook(QStringLiteral("SpReestrCDS"));
            const int reestr = CDS && CDS->Active() && !CDS->IsEmpty()
                ? services::GetDataSetReestrID(CDS, OrmelProperties().Reestr())
                : OrmelProperties().Reestr();
            list.SetFilter(QStringLiteral("Reestr_ID=") + QString::number(reestr)
                + QStringLiteral(" And ((IsDel is Null) Or (IsDel<>'Y'))"));
            list.SetFiltered(true);
        },
        [] {
            db::TDataSet& list = services::Services().RefBook(QStringLiteral("SpReestrCDS"));
            list.SetFiltered(false);
            list.SetFilter(QString());
        });
    KvartalDBLEdit->SetPopupHooks([this] { services::NarrowLookup(KvartalDBLEdit, CDS, OrmelProperties().Reestr()); },
        [this] { services::WidenLookup(KvartalDBLEdit); });
    // the inclusion reasons of the plot's register item while the editor has the focus
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        const auto within
            = [this](const QWidget* w) { return w && (w == CreateReasonDbLEdit || CreateReasonDbLEdit->isAncestorOf(w)); };
        if (within(ANew) && !within(AOld))
            CreateReasonDbLEditEnter();
        else if (within(AOld) && !within(ANew))
            CreateReasonDbLEditExit();
    });
    const std::pair<QPushButton*, void (TLandCardFrm::*)()> buttons[] = {
        {actSelectZemPolzUrFizForm, &TLandCardFrm::actSelectZemPolzUrFizFormExecute},
        {actShowOwnersForm, &TLandCardFrm::actShowOwnersFormExecute},
        {actShowSquareForm, &TLandCardFrm::actShowSquareFormExecute},
        {actShowCadastrCostForm, &TLandCardFrm::actShowCadastrCostFormExecute},
        {actShowCostForm, &TLandCardFrm::actShowCostFormExecute},
        {actShowClassificationForm, &TLandCardFrm::actShowClassificationFormExecute},
        {actShowPodReestrForm, &TLandCardFrm::actShowPodReestrFormExecute},
        {actShowKatZemForm, &TLandCardFrm::actShowKatZemFormExecute},
        {actDescript, &TLandCardFrm::actDescriptExecute},
        {actOtherInfo, &TLandCardFrm::actOtherInfoExecute},
        {KvartalBtn, &TLandCardFrm::KvartalBtnClick},
        {KNumPrimBtn, &TLandCardFrm::KNumPrimBtnClick},
    };
    for (const auto& [button, click] : buttons)
        QObject::connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    FFastLink = std::make_unique<ui::TOrmelDataLink>();
    FFastLink->OnDataEvent = [this](db::TDataEvent AEvent, db::TField* AField) {
        if (AEvent != db::deFieldChange || !AField)
            return;
        // a field the rows' rules write while an editor's own value is being validated is not the editor's change
        for (ui::TOrmelDBTextEdit* e : {SDbEdit, CadastrCostDBEdit, BalIDDbEdit})
            if (AField == e->Field() && FValidating != e) {
                e == BalIDDbEdit ? BalIDDbEditPropertiesEditValueChanged() : SDbEditPropertiesEditValueChanged(e);
                return;
            }
        for (const bool pod : {true, false}) {
            ui::TOrmelDBLookupComboBox* picker = this->*Picker(pod).Picker;
            if (AField != picker->Field())
                continue;
            if (FValidating != picker)
                pod ? PodReestrDBLEditTreePropertiesEditValueChanged() : KatZemDBLEditTreePropertiesEditValueChanged();
            else {
                // a validated change keeps its row; one without a row is looked at again
                FValidating = nullptr;
                if (this->*Picker(pod).FastAccessID == 0)
                    RefreshFastAccessControls(picker);
            }
            return;
        }
        if (AField == KNumPrimMemo->Field())
            RefreshKNumPrimBtn();
    };
    FFastLink->SetDataSource(DS);
}

void TLandCardFrm::RefreshMainTab()
{
    RefreshFastAccessControls();
}

void TLandCardFrm::RefreshFastAccessControls(QWidget* AEditor)
{
    const int mode = Mode();
    const bool view = mode == 1 || mode == 7;
    const bool open = CDS && CDS->Active();
    auto right = [this](const char* ATable) { return forms::CardRights().TableRight(*this, QString::fromLatin1(ATable), 2); };
    // a value from a cost rather than a coefficient is the cost rows' value
    const bool cost = !FieldEmpty(CadastrCostDBEdit->Field()) && TextOf(CDS, "CadCostFromKoef") != QLatin1String("Y");
    struct TFastEdit {
        ui::TOrmelDBTextEdit* Editor;
        const char* RightTable;
        int Kind;
    };
    const TFastEdit edits[] = {
        {SDbEdit, "LKoef", 1},
        {CadastrCostDBEdit, cost ? "Cost" : "LKoef", WorkNameKind(cost ? "CadastrCostByCost" : "CadastrCostByKoef")},
        {BalIDDbEdit, "Cost", WorkNameKind("Zemlepolzovatel")},
    };
    for (const TFastEdit& f : edits) {
        ui::TOrmelDBTextEdit* e = f.Editor;
        if (AEditor && AEditor != e)
            continue;
        e->OrmelFastAccessSpID = f.Kind;
        // a value shown without its row comes from elsewhere
        const bool editable
            = !view && open && f.Kind != 0 && (e->OrmelFastAccessID != 0 || FieldEmpty(e->Field())) && right(f.RightTable);
        e->SetReadOnly(!editable);
        e->setProperty("ParentColor", !editable);
        if (e == SDbEdit)
            actShowSquareForm->setVisible(f.Kind != 0);
        else if (e == CadastrCostDBEdit) {
            actShowCadastrCostForm->setVisible(f.Kind != 0 && !cost);
            actShowCostForm->setVisible(f.Kind != 0 && cost);
        } else {
            actSelectZemPolzUrFizForm->setVisible(editable);
            actShowOwnersForm->setVisible(f.Kind != 0);
        }
    }
    for (const bool pod : {true, false}) {
        const TFastPicker& p = Picker(pod);
        ui::TOrmelDBLookupComboBox* picker = this->*p.Picker;
        if (AEditor && AEditor != picker)
            continue;
        const bool editable = !view && open && (this->*p.FastAccessID != 0 || FieldEmpty(picker->Field())) && right(p.Alias);
        picker->SetReadOnly(!editable);
        picker->setProperty("ParentColor", !editable);
    }
    if (!AEditor || AEditor == DescriptDBEdit) {
        const int kind = WorkNameKind("LandDescript");
        DescriptDBEdit->OrmelFastAccessSpID = kind;
        actDescript->setVisible(kind != 0);
        actShowClassificationForm->setVisible(kind != 0);
        // kept as a classification value, the text is edited through its row of today; a text without one is
        // read-only, an empty memo starts a row
        if (kind != 0) {
            const bool may = !view && open && ComponentEditable(QStringLiteral("DescriptDBEdit"));
            const auto& current = forms::QuickEntryHooks().CurrentMemoRow;
            if (may && DescriptDBEdit->OrmelFastAccessID == 0 && !FieldEmpty(DescriptDBEdit->Field()) && current)
                DescriptDBEdit->OrmelFastAccessID = current(*DescriptDBEdit, *this, QStringLiteral("Classification"), kind);
            const bool editable = may && (DescriptDBEdit->OrmelFastAccessID != 0 || FieldEmpty(DescriptDBEdit->Field()));
            DescriptDBEdit->SetReadOnly(!editable);
            DescriptDBEdit->setProperty("ParentColor", !editable);
        }
    }
}

bool TLandCardFrm::SDbEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    // a cadastral value of the cost rows is edited in their window only: the editor checks nothing of it
    if (AEdit == CadastrCostDBEdit && actShowCostForm->isVisibleTo(this))
        return true;
    const auto& validate = forms::QuickEntryHooks().Validate;
    return !validate || validate(*AEdit, AValue, *this, QStringLiteral("Koef"), AEdit->OrmelFastAccessSpID);
}

bool TLandCardFrm::BalIDDbEditPropertiesValidate(Variant& AValue)
{
    const auto& validate = forms::QuickEntryHooks().Validate;
    return !validate || validate(*BalIDDbEdit, AValue, *this, QStringLiteral("Owners"), BalIDDbEdit->OrmelFastAccessSpID);
}

void TLandCardFrm::DescriptDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const auto& validate = forms::QuickEntryHooks().ValidateMemo;
    const int category = WorkNameKind("LandDescript");
    if (validate && category != 0 && !validate(*DescriptDBEdit, AValue, *this, QStringLiteral("Classification"), category)) {
        AValid = false;
        AError = QStringLiteral("Описание участка не принято");
    }
}

void TLandCardFrm::SDbEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit)
{
    if (NoCheckModify)
        return;
    if (FieldEmpty(AEdit->Field()) || !AEdit->OrmelFastAccessIsValidating) {
        AEdit->OrmelFastAccessID = 0;
        RefreshFastAccessControls(AEdit);
    } else if (AEdit->OrmelFastAccessID == 0)
        RefreshFastAccessControls(AEdit);
    AEdit->OrmelFastAccessIsValidating = false;
}

void TLandCardFrm::BalIDDbEditPropertiesEditValueChanged()
{
    SDbEditPropertiesEditValueChanged(BalIDDbEdit);
}

void TLandCardFrm::PickerEditValueChanged(const TFastPicker& APicker)
{
    if (NoCheckModify)
        return;
    // a value the program wrote (a copy, a register change) has no row of the picker's
    this->*APicker.FastAccessID = 0;
    RefreshFastAccessControls(this->*APicker.Picker);
}

void TLandCardFrm::PodReestrDBLEditTreePropertiesEditValueChanged()
{
    PickerEditValueChanged(Picker(true));
}

void TLandCardFrm::KatZemDBLEditTreePropertiesEditValueChanged()
{
    PickerEditValueChanged(Picker(false));
}

bool TLandCardFrm::PodReestrDBLEditTreeValidateKeyValue(Variant& AValue)
{
    return PickerValidateKeyValue(Picker(true), AValue);
}

bool TLandCardFrm::KatZemDBLEditTreeValidateKeyValue(Variant& AValue)
{
    return PickerValidateKeyValue(Picker(false), AValue);
}

bool TLandCardFrm::PickerValidateKeyValue(const TFastPicker& APicker, Variant& AValue)
{
    const bool pod = APicker.Alias == Picker(true).Alias;
    const forms::TPeriodPicker picker {APicker.Alias, APicker.Field, APicker.Question, APicker.Title, pod};
    return forms::ApplyPeriodPickerKey(
        *this, *(this->*APicker.Picker), picker, this->*APicker.FastAccessID, AValue, [this, pod](const Variant& AActual) {
            if (pod)
                CheckReestrCategoryChanged(IntOf(CDS, "SpReestr_ID"), AActual.IsEmptyOrNull() ? 0 : AActual.AsInteger());
        });
}

void TLandCardFrm::ShowPickerForm(const TFastPicker& APicker)
{
    const bool pod = APicker.Alias == Picker(true).Alias;
    if (pod && IsEditMode() && IntOf(CDS, "SpReestr_ID") == 0) {
        ui::ShowWarningMsg(QStringLiteral("Реестр/Тип объекта учета не указан!"));
        ReestrDBLEdit->setFocus();
        return;
    }
    const QString alias = QString::fromLatin1(APicker.Alias), field = QString::fromLatin1(APicker.Field);
    ui::TOrmelCustomForm* form = CreateSubForm(alias, false);
    auto* owning = dynamic_cast<datasets::IOwningWindow*>(form);
    db::TDataSet* rows = owning ? owning->DataSet(QStringLiteral("CDS_")) : nullptr;
    if (!rows)
        return;
    auto* cds = dynamic_cast<db::TClientDataSet*>(rows);
    const bool wasOpen = rows->Active();
    const int savePoint = cds && wasOpen ? cds->SavePoint() : 0;
    // anything but OK leaves the periods as they were
    if (form->ShowModal() != QDialog::Accepted) {
        if (IsEditMode() && cds)
            wasOpen ? cds->SetSavePoint(savePoint) : cds->CancelUpdates();
        return;
    }
    if (!IsEditMode())
        return;
    Variant actual = Variant::Null();
    int actualID = 0;
    if (services::LocateActualRow(rows, QString(), Variant())) {
        actual = rows->FieldByName(field).Value();
        actualID = IntOf(rows, "ID");
    }
    int& bound = this->*APicker.FastAccessID;
    if (actualID != bound)
        bound = 0;
    if (!InEdit(CDS))
        CDS->Edit();
    NoCheckModify = true;
    CDS->FieldByName(field).SetValue(actual);
    NoCheckModify = false;
    RefreshFastAccessControls(this->*APicker.Picker);
    if (pod)
        CheckReestrCategoryChanged(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
}

void TLandCardFrm::actShowPodReestrFormExecute()
{
    ShowPickerForm(Picker(true));
}

void TLandCardFrm::actShowKatZemFormExecute()
{
    ShowPickerForm(Picker(false));
}

namespace {

void ShowFastRows(TLandCardFrm& ACard, ui::TOrmelDBTextEdit* AEdit, const QString& AAlias)
{
    if (const auto& show = forms::QuickEntryHooks().Show)
        show(*AEdit, ACard, AAlias, AEdit->OrmelFastAccessSpID);
    ACard.RefreshFastAccessControls(AEdit);
}

} // namespace

void TLandCardFrm::actShowSquareFormExecute()
{
    ShowFastRows(*this, SDbEdit, QStringLiteral("Koef"));
}

void TLandCardFrm::actShowCadastrCostFormExecute()
{
    ShowFastRows(*this, CadastrCostDBEdit, QStringLiteral("Koef"));
}

void TLandCardFrm::actShowCostFormExecute()
{
    ShowFastRows(*this, CadastrCostDBEdit, QStringLiteral("Cost"));
}

void TLandCardFrm::actShowOwnersFormExecute()
{
    ShowFastRows(*this, BalIDDbEdit, QStringLiteral("Owners"));
}

void TLandCardFrm::actShowClassificationFormExecute()
{
    const auto& show = forms::QuickEntryHooks().ShowMemo;
    if (const int category = WorkNameKind("LandDescript"); show && category != 0)
        show(*DescriptDBEdit, *this, QStringLiteral("Classification"), category);
}

void TLandCardFrm::actSelectZemPolzUrFizFormExecute()
{
    const int mode = Mode();
    // the chosen code goes in as though typed, so that the land user's row follows
    if (ChooseSubjectAsTyped(BalIDDbEdit, IntOf(CDS, "BalZID"), mode != 1 && mode != 7, NoCheckModify))
        BalIDDbEdit->setFocus();
}

namespace {

// A template of the book appended to the memo's text, after a line break when it has one; the book opens
// for a choice only while the memo may change.
bool AppendTemplate(TLandCardFrm& ACard, ui::TOrmelDBMemo* AMemo, const char* ABook, const char* ACaption)
{
    const bool editable = ACard.IsEditMode() && !AMemo->ReadOnly();
    services::SprChoice().Choose = false;
    services::ShowSpr(&services::RefBookDataSet(QString::fromLatin1(ABook) + QStringLiteral("CDS")), QString::fromLatin1(ABook),
        QString::fromUtf8(ACaption), editable, &ACard, nullptr);
    const services::tSprCommonRecord& c = services::SprChoice();
    if (!editable || !c.Choose || c.ID == 0)
        return false;
    const Variant name = services::RefBookDataSet(QString::fromLatin1(ABook) + QStringLiteral("CDS"))
                             .Lookup(QStringLiteral("ID"), Variant(int32_t(c.ID)), QStringLiteral("Name"));
    db::TField* f = AMemo->Field();
    if (!f || name.IsEmptyOrNull())
        return false;
    if (!InEdit(ACard.CDS))
        ACard.CDS->Edit();
    const QString text = f->AsString();
    ACard.NoCheckModify = true;
    f->SetAsString(text.isEmpty() ? name.AsString() : text + QStringLiteral("\r\n") + name.AsString());
    ACard.NoCheckModify = false;
    return true;
}

} // namespace

void TLandCardFrm::actDescriptExecute()
{
    if (!AppendTemplate(*this, DescriptDBEdit, "SpDescript", "Классификатор шаблонов целевого/разрешенного использования ЗУ"))
        return;
    // the text with the template is the classification value as though typed
    Variant text = DescriptDBEdit->Field()->Value();
    QString error;
    bool valid = true;
    DescriptDBEditPropertiesValidate(text, error, valid);
    if (!valid && !error.isEmpty())
        ui::ShowErrorMsg(error);
    DescriptDBEdit->setFocus();
}

void TLandCardFrm::actOtherInfoExecute()
{
    if (AppendTemplate(*this, OtherInfoDBEdit, "SpOtherInfo", "Классификатор шаблонов доп. информации по объектам"))
        OtherInfoDBEdit->setFocus();
}

void TLandCardFrm::KvartalBtnClick()
{
    if (ChooseKvartal(this, IsEditMode(), KvartalDBLEdit))
        KNumDBEdit->setFocus();
}

void TLandCardFrm::KNumPrimBtnClick()
{
    ui::EditDBMemoInWindow(*KNumPrimMemo, QStringLiteral("Примечание кадастрового номера"));
    RefreshKNumPrimBtn();
}

void TLandCardFrm::RefreshKNumPrimBtn()
{
    const bool note = !TextOf(CDS, "KNumPrim").trimmed().isEmpty();
    QFont f = KNumPrimBtn->font();
    f.setBold(note);
    KNumPrimBtn->setFont(f);
    KNumPrimBtn->setStyleSheet(note ? QStringLiteral("color: #DF0000;") : QString());
}

void TLandCardFrm::CreateReasonDbLEditEnter()
{
    services::NarrowLookup(CreateReasonDbLEdit, CDS, OrmelProperties().Reestr());
}

void TLandCardFrm::CreateReasonDbLEditExit()
{
    services::WidenLookup(CreateReasonDbLEdit);
}

} // namespace ormel::client::objects
