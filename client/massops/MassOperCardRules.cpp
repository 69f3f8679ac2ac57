// The steps of each parameter card beyond the frame of TMassOperParamsFrm: starting values, the
// checks in their order, the result entries a card changes, and what follows a changed value.
#include "client/massops/MassOperParamsForm.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/StateLists.h"
#include "core/DateTime.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DBMemoForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace ormel::client::massops {

namespace {

using F = TMassOperParamsFrm;

// Reads UTF-8, so it serves both the ASCII field names and the Russian messages of the checks.
QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

// An empty or null value gives 0, which the rules below read as "nothing chosen".
int IntOf(const F& ACard, const char* AName)
{
    const Variant v = ACard.Value(S(AName));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

bool Blank(const F& ACard, const char* AName)
{
    return ACard.IsBlankValue(S(AName));
}

// The comparison with 0 comes first because toInt gives 0 for a constant that is not a number;
// without it a card with no subject would then count as the treasury.
bool IsTreasury(int ASubjID)
{
    return ASubjID != 0
        && ASubjID == services::ReadConstValue(QStringLiteral("Kazna_ID"), QStringLiteral("-1")).trimmed().toInt();
}

bool WithBuh()
{
    // Just "Y" after trimming switches the accounting rules on. They make the KOSGU level and the
    // base document mandatory for the treasury.
    return services::ReadConstValue(QStringLiteral("WithBuh"), QStringLiteral("N"), true).trimmed() == QLatin1String("Y");
}

// Shows or hides an editor together with its caption. The form layout knows the row by the widget
// placed in it, which is the editor itself or the wrapper around it, so the caption is looked up
// by that widget. A name without an editor is passed over.
void ShowEditor(F& ACard, const char* AName, bool AVisible)
{
    if (QWidget* e = ACard.Editor(S(AName))) {
        e->setVisible(AVisible);
        if (auto* form = qobject_cast<QFormLayout*>(ACard.DocFieldsPanel->layout())) {
            QWidget* row = e->parentWidget() == ACard.DocFieldsPanel ? e : e->parentWidget();
            if (QWidget* label = form->labelForField(row))
                label->setVisible(AVisible);
            row->setVisible(AVisible);
        }
    }
}

// Asked by several checks when the base document is empty; the answer to cancel stops the
// operation, otherwise the check goes on.
const char* const kNoDocQuestion = "Ни один из параметров документа-основания не указан!\r\rОтменить выполнение операции?";

// ---- estate transfer and write-off

void TransferInit(F& ACard, const TMassOper&)
{
    // The rules depend on the subject, so they are applied to the starting one here and again by
    // TransferChanged when another is chosen.
    ACard.ApplyTreasuryRules(IntOf(ACard, "UrFiz_ID"));
}

void TransferChanged(F& ACard, const QString& AName)
{
    if (AName == QLatin1String("UrFiz_ID"))
        ACard.ApplyTreasuryRules(IntOf(ACard, "UrFiz_ID"));
}

// Just the subject is mandatory. A missing document or start date leads to a question, and
// CancelAsked returning true means the user gives up, so the check fails.
bool IntentionCheck(F& ACard)
{
    if (Blank(ACard, "UrFiz_ID"))
        return ACard.Fail(S("Субъект права обязательно должен быть указан!"));
    if (ACard.DocumentEmpty(0) && ACard.CancelAsked(S(kNoDocQuestion), QStringLiteral("DocDescription"), true))
        return false;
    if (Blank(ACard, "Dat")
        && ACard.CancelAsked(
            S("Дата начала действия не указана!\r\rОтменить выполнение операции?"), QStringLiteral("Dat"), false))
        return false;
    return true;
}

// The KOSGU level is set to 1 even when its editor is hidden. TransferInit comes last, so the
// treasury rules are applied on top of these values.
void FactInit(F& ACard, const TMassOper& AOper)
{
    // fixed starting values, whatever the presets say
    ACard.SetValue(QStringLiteral("BuhSpKOSGU_ID"), Variant(1));
    ACard.SetValue(QStringLiteral("IsSpisOut"), Variant(QStringLiteral("N")));
    ACard.SetValue(QStringLiteral("CopyInvNum"), Variant(QStringLiteral("N")));
    ShowEditor(ACard, "BuhSpKOSGU_ID", WithBuh());
    TransferInit(ACard, AOper);
}

// Stricter than IntentionCheck: the start date is mandatory. For the treasury with accounting
// switched on, the KOSGU level and a base document are mandatory too; in other cases a missing
// document is a question the user may pass.
bool FactCheck(F& ACard)
{
    const bool treasury = IsTreasury(IntOf(ACard, "UrFiz_ID"));
    if (Blank(ACard, "UrFiz_ID"))
        return ACard.Fail(S("Субъект права обязательно должен быть указан!"), QStringLiteral("UrFiz_ID"));
    if (treasury && Blank(ACard, "BuhSpKOSGU_ID") && WithBuh())
        return ACard.Fail(S("Уровень передачи/КОСГУ обязательно должен быть указан!"), QStringLiteral("BuhSpKOSGU_ID"));
    if (Blank(ACard, "Dat"))
        return ACard.Fail(S("Дата начала действия обязательно должна быть указана!"), QStringLiteral("Dat"));
    if (!ACard.DocumentEmpty(0))
        return true;
    const QString text = S("Ни один из параметров документа-основания исключения текущего субъекта не указан!");
    if (treasury && WithBuh())
        return ACard.Fail(text, QStringLiteral("DocDescription"));
    // Negated because CancelAsked gives true when the user wants to stop, while the check gives
    // true to go on.
    return !ACard.CancelAsked(text + S("\r\rОтменить выполнение операции?"), QStringLiteral("DocDescription"), false);
}

// Document, reason and date are all mandatory here, and the first one missing ends the check
// without a question.
bool WriteDownCheck(F& ACard)
{
    if (ACard.DocumentEmpty(0))
        return ACard.Fail(S("Ни один из параметров документа-основания не указан!"), QStringLiteral("DocDescription"));
    if (Blank(ACard, "SpArhReason_ID"))
        return ACard.Fail(S("Причина списания не указана!"), QStringLiteral("SpArhReason_ID"));
    if (Blank(ACard, "Dat"))
        return ACard.Fail(S("Дата списания не указана!"), QStringLiteral("Dat"));
    return true;
}

// ---- address

bool WithAdrEx()
{
    // Switches on two more parts of the address card, SpArea_ID and SpNP_ID; AdrInit hides both
    // without it.
    return services::ReadConstValue(QStringLiteral("WithAdrEx"), QStringLiteral("N"), true).trimmed() == QLatin1String("Y");
}

// The book row of a reference; false when the book lacks it.
bool BookRow(const char* ABook, int AID, const char* AField, int& AValue)
{
    // Walks the book from its start and leaves the cursor on the row found, so callers must not
    // rely on its position. An empty reference gives -1, which differs from each real id, and
    // AValue stays untouched when the row is missing.
    db::TDataSet& book = services::RefBookDataSet(S(ABook));
    for (book.First(); !book.Eof(); book.Next())
        if (book.FieldByName(QStringLiteral("ID")).AsInteger() == AID) {
            const Variant v = book.FieldByName(S(AField)).Value();
            AValue = v.IsEmptyOrNull() ? -1 : v.AsInteger();
            return true;
        }
    return false;
}

// Sets the ticks of the parts first and then loads the address of the object. Without an object
// the card keeps the values it has.
void AdrInit(F& ACard, const TMassOper&)
{
    const bool ex = WithAdrEx();
    for (const QString& n : ACard.UseNames) {
        // Without the WithAdrEx constant these two parts are neither ticked nor shown; the others
        // are offered in either case.
        const bool offered = ex || (n != QLatin1String("SpArea_ID") && n != QLatin1String("SpNP_ID"));
        QCheckBox* use = ACard.UseBox(n);
        // The flat (Kv) starts unticked even though it is offered, so its number is written when
        // the user asks for it.
        use->setChecked(offered && n != QLatin1String("Kv"));
        // The list of parts says SpNP_ID while the editor is called SpNp_ID, so the name is
        // translated before the lookup. The editor is enabled just for a ticked part.
        ACard.Editor(n == QLatin1String("SpNP_ID") ? QStringLiteral("SpNp_ID") : n)->setEnabled(use->isChecked());
        if (!offered)
            ShowEditor(ACard, n == QLatin1String("SpNP_ID") ? "SpNp_ID" : "SpArea_ID", false);
    }
    if (ACard.ObjID == 0)
        return;
    // the object's current address; a failure leaves the parts empty
    try {
        // Reads from a copy, so the key set below does not disturb the AdrCDS_ dataset of the
        // services.
        auto adr = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QStringLiteral("AdrCDS_")), adr.get(), true, false))
            return;
        // The key selects the object's addresses and therefore has to be set before Open.
        if (db::TParam* p = adr->Params().FindParam(QStringLiteral("Key_ID")))
            p->SetValue(Variant(int32_t(ACard.ObjID)));
        adr->Open();
        struct TFree {
            std::unique_ptr<TOrmelClientDataSet>& DS;
            ~TFree() { services::FreeCDS(DS); } // the server's provider copy goes with it
        } freeCopy {adr};
        bool found = false;
        for (adr->First(); !adr->Eof() && !found; adr->Next())
            found = adr->FieldByName(QStringLiteral("SpAdrType_ID")).AsInteger() == 0;
        if (found)
            adr->Prior();
        else
            adr->First();
        // An object without addresses ends here with the card unchanged. Parts the address dataset
        // lacks are passed over; the others are set even when their value is null.
        if (!adr->Eof())
            for (const char* n : {"SpAdrType_ID", "PostIndex", "SpArea_ID", "SpGorod_ID", "SpNp_ID", "SpRai_ID", "SpStreet_ID",
                     "Dom", "Litera", "Kv", "AdrOther"})
                if (db::TField* f = adr->FindField(S(n)))
                    ACard.SetValue(S(n), f->Value());
    } catch (const std::exception&) {
    }
}

// Keeps area, town and the parts below the town consistent after one of them changes. A reference
// the book does not know is left alone, because BookRow then gives false and nothing can be said
// about its parent.
void AdrChanged(F& ACard, const QString& AName)
{
    const int area = IntOf(ACard, "SpArea_ID"), town = IntOf(ACard, "SpGorod_ID");
    int v = 0;
    if (AName == QLatin1String("SpArea_ID")) {
        // A town stays if it belongs to the new area. With area 3 chosen and a town whose
        // SpArea_ID is 8, or is empty and so read as -1, the town is cleared.
        if (area != 0 && town != 0 && BookRow("SpGorodCDS", town, "SpArea_ID", v) && v != area)
            ACard.SetValue(QStringLiteral("SpGorod_ID"), Variant::Null());
    } else if (AName == QLatin1String("SpGorod_ID")) {
        // Choosing a town fills in an empty area; an area already chosen is not replaced.
        if (area == 0 && town != 0 && BookRow("SpGorodCDS", town, "SpArea_ID", v) && v > 0)
            ACard.SetValue(QStringLiteral("SpArea_ID"), Variant(v));
        // District, settlement and street are cleared when they belong to another town: with town
        // 5 a street of town 7 goes. An empty town is compared as -1, the value BookRow gives for
        // an empty reference, so parts that have no town stay when the town is cleared.
        for (const auto& [part, book] :
            {std::pair {"SpRai_ID", "SpRaiCDS"}, {"SpNp_ID", "SpNpCDS"}, {"SpStreet_ID", "SpStreetCDS"}})
            if (const int id = IntOf(ACard, part); id != 0 && BookRow(book, id, "SpGorod_ID", v) && v != (town == 0 ? -1 : town))
                ACard.SetValue(S(part), Variant::Null());
    }
}

// The validator matches the pattern against the whole text, so a seventh digit is refused while
// fewer than six can still be typed as unfinished input. It is a child of the edit box and is
// deleted with it.
void AdrCardInit(F& ACard, const TMassOper& AOper)
{
    // a postal code is six digits or none
    if (auto* index = qobject_cast<QLineEdit*>(ACard.Editor(QStringLiteral("PostIndex"))))
        index->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{6}")), index));
    AdrInit(ACard, AOper);
}

// Needs the address type and at least one ticked part. The values behind the ticks are not
// checked, so a ticked part may be empty.
bool AdrCheck(F& ACard)
{
    if (Blank(ACard, "SpAdrType_ID"))
        return ACard.Fail(S("Тип адреса не указан!"));
    for (const QString& n : ACard.UseNames)
        if (ACard.UseBox(n)->isChecked())
            return true;
    return ACard.Fail(S("Укажите используемые поля!"));
}

// ---- check mark, land link, state, object type, receipt

// The caption names the number the way the register names it (an identification number, say).
void ReestrNumberInit(F& ACard, const TMassOper&)
{
    services::TReestrMenuItem item;
    services::GetReestrItemByReestrID(ACard.ReestrID, QString(), item);
    // This wording stands when the register is not found, that is when the item comes back with ID
    // 0.
    QString wording = S("реестрового номера");
    if (item.ID != 0)
        services::GetNReestrCaption(&item, 4, wording);
    ACard.setWindowTitle(S("Присвоение ") + wording);
}

// A double click opens the note in the large text window.
class TMemoInWindow : public QObject {
public:
    // The filter is a child of the memo and goes away with it, so FMemo stays valid for the
    // filter's whole life and nobody has to delete it.
    TMemoInWindow(QPlainTextEdit* AMemo, QString ACaption)
        : QObject(AMemo)
        , FMemo(AMemo)
        , FCaption(std::move(ACaption))
    {
        // Mouse events of a text box arrive at its viewport, so a filter on the memo itself would
        // miss the double click.
        AMemo->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::MouseButtonDblClick)
            return false;
        // Returning true afterwards keeps the double click from the memo, which would otherwise
        // also select the word under the mouse. Other events pass through untouched.
        ui::EditMemoInWindow(*FMemo, FCaption, true);
        return true;
    }

private:
    QPlainTextEdit* FMemo;
    QString FCaption;
};

void ChecksInit(F& ACard, const TMassOper&)
{
    // always starts as setting the mark; removing makes the note read-only
    ACard.SetValue(QStringLiteral("IsDel"), Variant(QStringLiteral("N")));
    auto* prim = qobject_cast<QPlainTextEdit*>(ACard.Editor(QStringLiteral("Prim")));
    // Matches the starting value "N" set above. From here on the state follows the radio button:
    // its toggled signal carries true when removing is chosen, which is passed directly to
    // setReadOnly, and false makes the note editable again.
    prim->setReadOnly(false);
    if (auto* del = ACard.Editor(QStringLiteral("IsDel"))->findChild<QRadioButton*>(QStringLiteral("IsDelY")))
        QObject::connect(del, &QRadioButton::toggled, prim, &QPlainTextEdit::setReadOnly);
    new TMemoInWindow(prim, S("Примечание"));
}

bool ChecksCheck(F& ACard)
{
    if (Blank(ACard, "SpCheckName_ID"))
        return ACard.Fail(S("Признак обязательно должен быть указан!"), QStringLiteral("SpCheckName_ID"));
    return true;
}

bool ReestrNumberCheck(F& ACard)
{
    if (Blank(ACard, "DReestr"))
        return ACard.Fail(S("Дата номера обязательно должна быть указана!"), QStringLiteral("DReestr"));
    // Passes when a document is given or when the user chooses to go on without one.
    return !(ACard.DocumentEmpty(0) && ACard.CancelAsked(S(kNoDocQuestion), QStringLiteral("DocDescription"), false));
}

// An end before the start (no start: the earliest date).
bool EndsBeforeStart(const F& ACard)
{
    // Gives true when both dates are filled and the end is earlier: start 10 May with end 9 May
    // fails, equal dates pass, and a period open on either side passes too.
    const Variant beg = ACard.Value(QStringLiteral("BegDat")), end = ACard.Value(QStringLiteral("EndDat"));
    return !end.IsEmptyOrNull() && !beg.IsEmptyOrNull() && end.AsDateTime() < beg.AsDateTime();
}

const char* const kEndBeforeStart = "Дата начала действия не может быть позже даты окончания действия!";

// Checks the name and not Subj_ID, so a subject that was just typed in is enough. The name is
// trimmed, as spaces alone are no name.
bool ServitudeCheck(F& ACard)
{
    const Variant name = ACard.Value(QStringLiteral("SubjName"));
    if (name.IsEmptyOrNull() || name.AsString().trimmed().isEmpty())
        return ACard.Fail(S("Субъект обременения обязательно должен быть указан!"), QStringLiteral("SubjName"), true);
    if (Blank(ACard, "SpServitudeReason_ID"))
        return ACard.Fail(
            S("Причина обременения обязательно должна быть указана!"), QStringLiteral("SpServitudeReason_ID"), true);
    if (EndsBeforeStart(ACard))
        return ACard.Fail(S(kEndBeforeStart), QStringLiteral("BegDat"), true);
    return true;
}

// The servitude's subject: a chosen or typed subject gives its full name, which may still be typed over.
void ServitudeInit(F& ACard, const TMassOper&)
{
    // Fills the name if a subject is chosen and has a name to show; otherwise a name the card
    // already holds stays.
    if (IntOf(ACard, "Subj_ID") != 0 && !ACard.ShownName(QStringLiteral("Subj_ID")).isEmpty())
        ACard.SetValue(QStringLiteral("SubjName"), Variant(ACard.ShownName(QStringLiteral("Subj_ID"))));
}

// Choosing another subject replaces the name, including one that was typed over before.
void ServitudeChanged(F& ACard, const QString& AName)
{
    if (AName == QLatin1String("Subj_ID"))
        ACard.SetValue(QStringLiteral("SubjName"), Variant(ACard.ShownName(QStringLiteral("Subj_ID"))));
}

// Only the sub-registers of the card's register are offered.
void PodReestrInit(F& ACard, const TMassOper&)
{
    // The card owns this copy, which feeds the lookup list. It is created outside the try block,
    // so SetLookupList at the end has a dataset to work with even if loading fails.
    ACard.SpReestrCDS = std::make_unique<TOrmelClientDataSet>();
    try {
        // The filter below is set on the copy, so other users of the register book still see all
        // registers. A book that is not a client dataset gives null here, and the list then stays
        // empty.
        auto* book = dynamic_cast<db::TClientDataSet*>(&services::RefBookDataSet(QStringLiteral("SpReestrCDS")));
        if (book && services::CloneClientDataSet(0, book, ACard.SpReestrCDS.get(), true, false)) {
            ACard.SpReestrCDS->Open();
            ACard.SpReestrCDS->SetFilter(QStringLiteral("Reestr_ID = ") + QString::number(ACard.ReestrID));
            ACard.SpReestrCDS->SetFiltered(true);
        }
    } catch (const std::exception&) {
        // without the register book the list stays empty
    }
    ACard.SetLookupList(QStringLiteral("SpPodReestr_ID"), *ACard.SpReestrCDS);
}

// A sub-register or an end date is enough on its own. The card's register is refused as its own
// sub-register: in a card of register 5, choosing 5 fails.
bool PodReestrCheck(F& ACard)
{
    if (Blank(ACard, "SpPodReestr_ID") && Blank(ACard, "EndDat"))
        return ACard.Fail(S("Не указаны ключевые параметры операции!"), QStringLiteral("SpPodReestr_ID"), true);
    if (ACard.ReestrID != 0 && IntOf(ACard, "SpPodReestr_ID") == ACard.ReestrID)
        return ACard.Fail(S("Выбор реестра в качестве подреестра запрещен!"), QStringLiteral("SpPodReestr_ID"), true);
    if (EndsBeforeStart(ACard))
        return ACard.Fail(S(kEndBeforeStart), QStringLiteral("BegDat"));
    return true;
}

bool ObjLandCheck(F& ACard)
{
    if (Blank(ACard, "Land_ID"))
        return ACard.Fail(S("Земельный участок обязательно должен быть указан!"), QStringLiteral("Land_ID"));
    return true;
}

// The states for which date and reason apply. ApplyStateRules enables the two fields by this test
// and ChangeStateCheck asks for them by it, so both have to use the same list.
bool IsReasonedState(int AState)
{
    return AState == 2 || AState == 3 || AState == 21;
}

// The state's reasons and whether date and reason apply: creation reasons for the new states,
// archive reasons otherwise; outside 2, 3 and 21 (or for a reason of the other list) both are cleared.
void ApplyStateRules(F& ACard, int AState)
{
    // ChangeStateChanged passes 0 to have the new state read from the card. If that is 0 too, no
    // state is chosen and date and reason are disabled and cleared.
    const int state = AState != 0 ? AState : IntOf(ACard, "SpState_ID");
    const bool created = state == 2 || state == 21;
    // Read before the list is exchanged, because afterwards the value may count as blank and it
    // could no longer be told whether there had been one.
    const Variant reason = ACard.Value(QStringLiteral("SpReason_ID"));
    ACard.SetLookupList(QStringLiteral("SpReason_ID"),
        services::RefBookDataSet(created ? QStringLiteral("SpCreateReasonCDS") : QStringLiteral("SpArhReasonCDS")));
    // States 2 and 21 take the creation reasons, while 3 takes the archive reasons, so a change
    // from 2 to 3 exchanges the list although both have a reason.
    const bool reasoned = IsReasonedState(state);
    for (const char* n : {"Dat", "SpReason_ID"})
        ACard.Editor(S(n))->setEnabled(reasoned);
    // An empty reason counts as kept, so a date typed before the reason survives a change between
    // states that need both. A reason that was filled and is blank under the new list takes the
    // date with it.
    const bool reasonKept = reason.IsEmptyOrNull() || !ACard.IsBlankValue(QStringLiteral("SpReason_ID"));
    if (!reasoned || !reasonKept) {
        ACard.SetValue(QStringLiteral("Dat"), Variant::Null());
        ACard.SetValue(QStringLiteral("SpReason_ID"), Variant::Null());
    }
}

// Connects a kind of register with the state list its card offers.
struct TStateList {
    // Compared with what GetReestrQueryNameID gives for the card's register.
    int QueryKind;
    const char* Source; // the data source the card names
    // Name by which SpStateMemDS finds the dataset that fills the lookup list.
    const char* List;
};
// Kinds 5 and 8 share one list, and so do 6 and 9. A kind without an entry gets the list for
// objects set as default in ChangeStateInit.
constexpr TStateList kStateLists[] = {{4, "SpStateSubjMDS", "SpStateSubjMemDS"}, {5, "SpStateDogMDS", "SpStateDogMemDS"},
    {8, "SpStateDogMDS", "SpStateDogMemDS"}, {6, "SpStateNalogMDS", "SpStateNalogMemDS"},
    {9, "SpStateNalogMDS", "SpStateNalogMemDS"}, {12, "SpStateCMCMDS", "SpStateCMCMemDS"}};

// Applies the rules for the starting state, then picks the list of states by the kind of register.
void ChangeStateInit(F& ACard, const TMassOper&)
{
    ApplyStateRules(ACard, IntOf(ACard, "SpState_ID"));
    int kind = 0;
    try {
        // Without a register, or when the query fails, the kind stays 0. No entry has that kind,
        // so the default list is used and the card still opens.
        kind = ACard.ReestrID != 0 ? services::GetReestrQueryNameID(ACard.ReestrID) : 0;
    } catch (const std::exception&) {
    }
    TStateList chosen {0, "SpStateObjMDS", "SpStateObjMemDS"};
    for (const TStateList& l : kStateLists)
        if (l.QueryKind == kind)
            chosen = l;
    ACard.StateList = S(chosen.Source);
    db::TDataSet& list = services::SpStateMemDS(S(chosen.List));
    // The lists are built on first need; one that is open and has rows is used as it is.
    if (!list.Active() || list.RecordCount() == 0)
        services::CreateSpStateMemDS();
    ACard.SetLookupList(QStringLiteral("SpState_ID"), list);
}

void ChangeStateChanged(F& ACard, const QString& AName)
{
    // Needed because both the list of reasons and the enabled fields depend on the state.
    if (AName == QLatin1String("SpState_ID"))
        ApplyStateRules(ACard, 0);
}

// Just the state is mandatory. For states other than 2, 3 and 21 nothing more is asked, as
// ApplyStateRules has disabled and cleared date and reason. For those three a missing document,
// date or reason each brings a question, and the first answer to cancel ends the check.
bool ChangeStateCheck(F& ACard)
{
    if (Blank(ACard, "SpState_ID"))
        return ACard.Fail(S("Новое состояние обязательно должно быть указано!"), QStringLiteral("SpState_ID"));
    if (!IsReasonedState(IntOf(ACard, "SpState_ID")))
        return true;
    if (ACard.DocumentEmpty(0) && ACard.CancelAsked(S(kNoDocQuestion), QStringLiteral("DocDescription"), false))
        return false;
    if (Blank(ACard, "Dat")
        && ACard.CancelAsked(S("Дата не указана!\r\n\r\nОтменить выполнение операции?"), QStringLiteral("Dat"), true))
        return false;
    if (Blank(ACard, "SpReason_ID")
        && ACard.CancelAsked(S("Причина не указана!\r\rОтменить выполнение операции?"), QStringLiteral("SpReason_ID"), true))
        return false;
    return true;
}

void PomTypeKindChanged(F& ACard, const QString& AName)
{
    // a value chosen means the attribute is to be applied
    const char* box = AName == QLatin1String("SpPomType_ID") ? "IsUseType"
        : AName == QLatin1String("SpPomKind_ID")             ? "IsUseKind"
                                                             : nullptr;
    // Works one way: clearing the value leaves the tick as it is, and a change of another field
    // gives a null box name and does nothing.
    if (box && !ACard.IsBlankValue(AName))
        ACard.SetValue(S(box), Variant(1));
}

bool PomTypeKindCheck(F& ACard)
{
    // Looks at the ticks, one of which is enough, and not at the values behind them.
    if (IntOf(ACard, "IsUseType") != 1 && IntOf(ACard, "IsUseKind") != 1)
        return ACard.Fail(S("Необходимо указать используемые в операции атрибуты (галочка справа)!"));
    return true;
}

// The year starts as the current one by the local clock, in place of what the card held. The
// operation's list of parameters that cannot be edited is then applied to the three named fields.
void ReceiptInit(F& ACard, const TMassOper& AOper)
{
    ACard.SetValue(QStringLiteral("God"), Variant(QDate::currentDate().year()));
    ACard.LockFields(AOper.CannotEditParamList, {QStringLiteral("God"), QStringLiteral("SpPeriod_ID"), QStringLiteral("Prim")});
}

bool ReceiptCheck(F& ACard)
{
    if (Blank(ACard, "God"))
        return ACard.Fail(S("Не указан год!"), QStringLiteral("God"));
    if (Blank(ACard, "SpPeriod_ID"))
        return ACard.Fail(S("Не указан период!"), QStringLiteral("SpPeriod_ID"));
    return true;
}

// ---- cards with base documents

void ClearValues(F& ACard, std::initializer_list<const char*> ANames)
{
    for (const char* n : ANames)
        ACard.SetValue(S(n), Variant::Null());
}

// The elements of a category (all without one) as the element list offers them.
std::vector<int> CategoryElements(int ACategory)
{
    // Category 0 stands for no category and gives the ids of all elements. The walk leaves the
    // book's cursor at the end.
    std::vector<int> ids;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpClassificationCDS"));
    for (book.First(); !book.Eof(); book.Next())
        if (ACategory == 0 || book.FieldByName(QStringLiteral("SpClassificationCategory_ID")).AsInteger() == ACategory)
            ids.push_back(book.FieldByName(QStringLiteral("ID")).AsInteger());
    return ids;
}

// Hides the element field when there is nothing to choose: no element is set, the category is
// marked as not needing one, and it has no elements in the book. One element in the category is
// enough to show the field. ClassificationCheck relies on this, since it demands an element as
// long as the field is not hidden.
void SetClassificationVisible(F& ACard)
{
    const int category = IntOf(ACard, "SpClassificationCategory_ID");
    bool hide = false;
    if (Blank(ACard, "SpClassification_ID") && category != 0) {
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpClassificationCategoryCDS"));
        // CategoryElements walks the book of elements, a different one, so calling it inside this
        // loop does not disturb the position here.
        for (book.First(); !book.Eof(); book.Next())
            if (book.FieldByName(QStringLiteral("ID")).AsInteger() == category)
                hide = book.FieldByName(QStringLiteral("NotNeedClassification")).AsString() == QLatin1String("Y")
                    && CategoryElements(category).empty();
    }
    ShowEditor(ACard, "SpClassification_ID", !hide);
}

// Follows a change of category. With category 4 chosen, an element that belongs to category 2 is
// cleared; if 4 has the single element 15, that one is then filled in. Without a category the
// element and its field stay as they are.
void SetClassification(F& ACard)
{
    const int category = IntOf(ACard, "SpClassificationCategory_ID");
    if (category == 0)
        return;
    int own = 0;
    if (const int element = IntOf(ACard, "SpClassification_ID");
        element != 0 && BookRow("SpClassificationCDS", element, "SpClassificationCategory_ID", own) && own != category)
        ACard.SetValue(QStringLiteral("SpClassification_ID"), Variant::Null());
    // Must come after the clearing above, so that an element of the old category makes room for
    // the single one of the new.
    if (Blank(ACard, "SpClassification_ID"))
        if (const std::vector<int> ids = CategoryElements(category); ids.size() == 1)
            ACard.SetValue(QStringLiteral("SpClassification_ID"), Variant(ids.front()));
    // Comes last, because whether the field shows depends on the element just set or cleared.
    SetClassificationVisible(ACard);
}

// The opposite direction: choosing an element brings its category along. An element without a
// category gives -1 and leaves the chosen category alone. As the category set here is the
// element's own, SetClassification would find no mismatch and keep the element.
void SetClassificationCategory(F& ACard)
{
    int own = 0;
    if (const int element = IntOf(ACard, "SpClassification_ID");
        element != 0 && BookRow("SpClassificationCDS", element, "SpClassificationCategory_ID", own) && own > 0)
        ACard.SetValue(QStringLiteral("SpClassificationCategory_ID"), Variant(own));
    SetClassificationVisible(ACard);
}

void ClassificationInit(F& ACard, const TMassOper&)
{
    // These three start empty whatever values the card came with.
    ClearValues(ACard, {"Prim", "BegDat", "EndDat"});
    // the closing document is handed on as it came, not edited here
    if (auto* btn = ACard.findChild<QPushButton*>(QStringLiteral("DopDocBtn"))) {
        // The button sits in a wrapper that forms the row of the layout, so the wrapper is hidden
        // and its caption is looked up by it; hiding the button alone would leave an empty
        // captioned row.
        btn->parentWidget()->hide();
        if (auto* form = qobject_cast<QFormLayout*>(ACard.DocFieldsPanel->layout()))
            if (QWidget* label = form->labelForField(btn->parentWidget()))
                label->hide();
    }
    // The starting category may already be one without elements, so the field is adjusted before
    // any change is made.
    SetClassificationVisible(ACard);
}

void ClassificationChanged(F& ACard, const QString& AName)
{
    if (AName == QLatin1String("SpClassificationCategory_ID"))
        SetClassification(ACard);
    else if (AName == QLatin1String("SpClassification_ID"))
        SetClassificationCategory(ACard);
}

bool ClassificationCheck(F& ACard)
{
    if (Blank(ACard, "SpClassificationCategory_ID"))
        return ACard.Fail(S("Категория обязательно должна быть указана!"), QStringLiteral("SpClassificationCategory_ID"));
    // An element is demanded as long as SetClassificationVisible has not hidden its field, so a
    // category that needs none can pass.
    if (Blank(ACard, "SpClassification_ID") && !ACard.Editor(QStringLiteral("SpClassification_ID"))->isHidden())
        return ACard.Fail(S("Элемент обязательно должен быть указан!"), QStringLiteral("SpClassification_ID"));
    return true;
}

void CostInit(F& ACard, const TMassOper&)
{
    // The date and amount start empty, and CostCheck refuses to go on without them, so they have
    // to be entered in this card. ForCost_ID and the note may stay empty.
    ClearValues(ACard, {"ForCost_ID", "Dat_In", "Summa", "Prim"});
}

bool CostCheck(F& ACard)
{
    if (Blank(ACard, "SpCost_ID"))
        return ACard.Fail(S("Тип показателя обязательно должен быть указан!"), QStringLiteral("SpCost_ID"));
    if (Blank(ACard, "Dat_In"))
        return ACard.Fail(S("Дата обязательно должна быть указан!"), QStringLiteral("Dat_In"));
    if (Blank(ACard, "Summa"))
        return ACard.Fail(S("Величина обязательно должна быть указан!"), QStringLiteral("Summa"));
    return true;
}

void OwnersInit(F& ACard, const TMassOper&)
{
    // OwnersCheck demands this date, so the user has to enter it each time the card is set up.
    ClearValues(ACard, {"Dat"});
}

// Five fields and the date are tested first, then the documents. Owner type 1 is refused here,
// although OwnersHozVedInit offers the same type as the default of its own card.
bool OwnersCheck(F& ACard)
{
    if (Blank(ACard, "UrFiz_ID"))
        return ACard.Fail(S("Субъект права обязательно должен быть указан!"), QStringLiteral("UrFiz_ID"));
    if (Blank(ACard, "SpOwnerType_ID"))
        return ACard.Fail(S("Тип субъекта обязательно должен быть указан!"), QStringLiteral("SpOwnerType_ID"));
    if (IntOf(ACard, "SpOwnerType_ID") == 1)
        return ACard.Fail(
            S("Тип субъекта \"Балансодержатель\" в данной массовой операции запрещен!"), QStringLiteral("SpOwnerType_ID"));
    if (Blank(ACard, "SpHozVed_ID"))
        return ACard.Fail(S("Право пользования обязательно должно быть указано!"), QStringLiteral("SpHozVed_ID"));
    if (Blank(ACard, "SpVidSob_ID"))
        return ACard.Fail(S("Вид собственности обязательно должен быть указан!"), QStringLiteral("SpVidSob_ID"));
    if (Blank(ACard, "Dat"))
        return ACard.Fail(S("Дата начала действия обязательно должна быть указана!"), QStringLiteral("Dat"));
    // Document 0 is the base document, 1 the additional one. With the base given the additional
    // one does not matter; the additional one alone is an error. With neither, the treasury under
    // accounting is refused, while for other subjects the user is asked.
    const bool base = !ACard.DocumentEmpty(0), extra = !ACard.DocumentEmpty(1);
    if (base)
        return true;
    if (extra)
        return ACard.Fail(
            S("Если указан дополнительный документ, то должен быть указан и основной!"), QStringLiteral("DocDescription"));
    if (IsTreasury(IntOf(ACard, "UrFiz_ID")) && WithBuh())
        return ACard.Fail(S("Ни один из параметров документа-основания не указан!"), QStringLiteral("DocDescription"));
    return !ACard.CancelAsked(S(kNoDocQuestion), QStringLiteral("DocDescription"), false);
}

bool ExcludeCMCCheck(F& ACard)
{
    if (Blank(ACard, "SpCMCReasonOut_ID"))
        return ACard.Fail(S("Причина исключения обязательно должна быть указана!"), QStringLiteral("SpCMCReasonOut_ID"));
    if (Blank(ACard, "Dat"))
        return ACard.Fail(S("Дата обязательно должна быть указана!"), QStringLiteral("Dat"));
    return true;
}

void OwnersHozVedInit(F& ACard, const TMassOper&)
{
    // A type that came with the card is kept; 1 is just the default for an empty field.
    if (Blank(ACard, "SpOwnerType_ID"))
        ACard.SetValue(QStringLiteral("SpOwnerType_ID"), Variant(1));
}

bool OwnersHozVedCheck(F& ACard)
{
    if (Blank(ACard, "SpOwnerType_ID"))
        return ACard.Fail(S("Тип субъекта обязательно должен быть указан!"), QStringLiteral("SpOwnerType_ID"));
    if (Blank(ACard, "SpHozVed_ID"))
        return ACard.Fail(S("Вид права обязательно должен быть указан!"), QStringLiteral("SpHozVed_ID"));
    return true;
}

// The kinds of imported data ticked unless the presets say otherwise.
void TickUnlessPreset(F& ACard, const TMassOper& AOper, std::initializer_list<const char*> ANames)
{
    // Looks at the operation's parameters and not at the card, so a default of the card itself
    // does not count as a preset. A missing or empty preset gives "Y"; a preset "N" is left as it
    // is.
    for (const char* n : ANames)
        if (const Variant v = GetMassOperParamValue(AOper.Params, S(n)); v.IsEmptyOrNull() || v.AsString().isEmpty())
            ACard.SetValue(S(n), Variant(QStringLiteral("Y")));
}

void ImportIntoDogInit(F& ACard, const TMassOper& AOper)
{
    TickUnlessPreset(ACard, AOper, {"IsCadCost"});
}

void ImportIntoObjInit(F& ACard, const TMassOper& AOper)
{
    // Four kinds of data are ticked here, against the cadastral cost alone in ImportIntoDogInit.
    TickUnlessPreset(ACard, AOper, {"IsDescript", "IsCadCost", "IsS", "IsKatZem"});
}

bool ImportCheck(F& ACard)
{
    // Goes over the fields declared for the card, so one check serves both import cards. A single
    // "Y" is enough.
    for (const TParamFieldDecl& f : ACard.Decl.Fields)
        if (ACard.Value(S(f.Name)).AsString() == QLatin1String("Y"))
            return true;
    return ACard.Fail(S("Не указан ни один из допустимых видов импортируемых данных!"));
}

bool MergTwinCheck(F& ACard)
{
    if (Blank(ACard, "Elit_ID"))
        return ACard.Fail(S("Элитный объект обязательно должен быть указан!"), QStringLiteral("Elit_ID"));
    return true;
}

// Connects the code of a card with its steps: starting values second, the check third and the
// reaction to a changed value last. Steps left out at the end of a row are null, and so is the
// fourth one wherever it is written, so whoever runs the steps has to test each pointer. Codes
// must be in upper case, because the search raises the asked code before comparing.
const TParamsCardRules kRules[] = {
    {"SETTLEDESTATEINTENTION", TransferInit, IntentionCheck, nullptr, TransferChanged},
    {"SETTLEDESTATEFACT", FactInit, FactCheck, nullptr, TransferChanged},
    {"WRITEDOWNESTATE", nullptr, WriteDownCheck},
    {"ADRPARAMS", AdrCardInit, AdrCheck, nullptr, AdrChanged},
    {"GETREESTRNUMBER", ReestrNumberInit, ReestrNumberCheck},
    {"SERVITUDE", ServitudeInit, ServitudeCheck, nullptr, ServitudeChanged},
    {"PODREESTRPARAMS", PodReestrInit, PodReestrCheck},
    {"CHECKSPARAMS", ChecksInit, ChecksCheck},
    {"OBJLANDPARAMS", nullptr, ObjLandCheck},
    {"CHANGESTATE", ChangeStateInit, ChangeStateCheck, nullptr, ChangeStateChanged},
    {"POMTYPEKIND", nullptr, PomTypeKindCheck, nullptr, PomTypeKindChanged},
    {"DOCRECEIPTNOTIFICATION", ReceiptInit, ReceiptCheck},
    {"CLASSIFICATIONPARAMS", ClassificationInit, ClassificationCheck, nullptr, ClassificationChanged},
    {"COSTPARAMS", CostInit, CostCheck},
    {"OWNERSPARAMS", OwnersInit, OwnersCheck},
    {"EXCLUDECMC", nullptr, ExcludeCMCCheck},
    {"OWNERSHOZVED", OwnersHozVedInit, OwnersHozVedCheck},
    {"ROSREESTRLANDDATAINTODOG", ImportIntoDogInit, ImportCheck},
    {"ROSREESTRLANDDATAINTOOBJ", ImportIntoObjInit, ImportCheck},
    {"MERGTWINAPPARTPARAMS", nullptr, MergTwinCheck},
};

} // namespace

// Spaces around the code and its case do not matter: " servitude " finds SERVITUDE. A card without
// rules gives null, which the caller has to expect. The result points into the static table, so it
// stays valid and must not be deleted.
const TParamsCardRules* FindParamsCardRules(const QString& ACode)
{
    const QString code = ACode.trimmed().toUpper();
    for (const TParamsCardRules& r : kRules)
        if (code == QLatin1String(r.Code))
            return &r;
    return nullptr;
}

} // namespace ormel::client::massops
