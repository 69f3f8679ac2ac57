// Costs of an accounting object: their checks, the card's current book, residual and cadastral
// values taken from them, the costs of a treasury period kept, and costly movable property offered
// its sub-register. Attributes of an object: their checks, display texts, and one attribute kept
// alike in all attribute forms of a card.
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"
#include "db/FieldFormat.h"
#include "shared/CommonUnit.h"

#include <cmath>
#include <optional>

namespace ormel::client::datasets {

namespace {

bool ConstantOn(TRuleEnvironment& AEnv, const char* AName)
{
    // Only an exact "Y" turns a constant on; an empty or any other value leaves it off.
    return AEnv.Constant(L(AName)) == QLatin1String("Y");
}

// With accounting on, a cost's date and basis document may not be waived.
struct TCostSettings {
    // WithBuh has to stay the first member: members are initialised in the order of their
    // declaration, and the other two read it. With WithBuh on, both waivers are false whatever
    // their own constants say.
    bool WithBuh, AllowEmptyCostDat, DisableCheckCostDoc;
    explicit TCostSettings(TRuleEnvironment& AEnv)
        : WithBuh(ConstantOn(AEnv, "WithBuh"))
        , AllowEmptyCostDat(!WithBuh && ConstantOn(AEnv, "AllowEmptyCostDat"))
        , DisableCheckCostDoc(!WithBuh && ConstantOn(AEnv, "DisableCheckCostDoc"))
    {
    }
};

// The basis document's editor takes the focus when it can.
[[noreturn]] void StopAtDocument(IOwningWindow* AWindow)
{
    // Abort stands outside the guarded block, so the operation stops even when there is no window,
    // it is hidden, or the focus cannot be set.
    Swallowed([&] {
        if (AWindow && AWindow->Visible())
            AWindow->FocusEditor(L("DocEdit"));
    });
    Abort();
}

void CostCDS_BeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    if (AEnv.SprBeforeOpen)
        OpenBooks(AEnv, {"SpCostCDS"});
}

void CostCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(FullValidationGate(AEnv.Windows, L("Tek_CostFrm"), ADataSet), [&](IOwningWindow* w) {
        // The constants are read anew for each post, so a changed setting takes effect with the
        // next row.
        const TCostSettings settings(AEnv);
        RunCheckRows("CostCDS_", ADataSet, w);
        if (FieldNull(ADataSet, "Dat_In") && !settings.AllowEmptyCostDat)
            Refuse(w, dmkError, Text("Обязательно должна быть указана дата экономического показателя!"), "DatDbEdit");
        // An empty amount is stored as 0, so the value that CostCDS_AfterPost later carries to the
        // card is a number.
        if (FieldNull(ADataSet, "Summa"))
            ADataSet.FieldByName(L("Summa")).SetAsFloat(0);
        // A cost tied to a treasury period must also say which kind of value it is; a cost without
        // Kazna_ID needs no such mark.
        if (!FieldNull(ADataSet, "Kazna_ID") && FieldNull(ADataSet, "ForCost_ID"))
            Refuse(w, dmkError, Text("Не указан характер внесенного показателя (Балансовая или остаточная стоимость)!"),
                "ForCostDBLEdit");
        // Everything below concerns a missing basis document, so a row that has one is finished
        // here. A new check that applies to all rows must go above this line.
        if (!FieldNull(ADataSet, "Docs_ID"))
            return;
        const QString text = Text("При изменении данных должен быть указан документ-основание!");
        // With accounting on and the form marked for the treasury there is no choice: the message
        // is shown and the post stops.
        if (settings.WithBuh && w->Flag(L("ForKazna"))) {
            ShowRuleMessage(dmkError, text);
            StopAtDocument(w);
        }
        // Elsewhere the user may go on without a document, and is not even asked when the setting
        // waives the check. With accounting on the waiver is always off, so the question comes.
        if (!settings.DisableCheckCostDoc && !AEnv.AskContinueByDefault(text))
            StopAtDocument(w);
    });
}

// The latest value of one cost kind dated today or earlier; among rows of one date the later row.
struct TCandidate {
    // A kind of 0 matches no row, so a candidate whose kind is unknown stays empty.
    int32_t Kind = 0;
    Variant Value;
    // The starting date is also the lower limit: rows dated before 1900 are passed over. If no row
    // fits, this date remains and Value stays empty.
    TDateTime Dat = TDateTime::EncodeDate(1900, 1, 1);
    void Take(const db::TDataSet& ACosts, TDateTime AToday)
    {
        if (Kind == 0 || FieldNull(ACosts, "Dat_In") || FieldInt(ACosts, "SpCost_ID") != Kind || FieldNull(ACosts, "SpCost_ID"))
            return;
        const TDateTime dat = ACosts.FieldByName(L("Dat_In")).AsDateTime();
        // Days are compared without their time. An equal date is let through on purpose: for two
        // rows of 1 March with 100 and then 120, the second replaces the first and 120 remains. A
        // row dated tomorrow is skipped.
        if (dat.DateOf() < Dat.DateOf() || dat.DateOf() > AToday)
            return;
        Value = ACosts.FieldByName(L("Summa")).Value();
        Dat = dat;
    }
};

void WalkCosts(db::TDataSet& ACosts, std::initializer_list<TCandidate*> ACandidates)
{
    // The row and the filter state are noted before the walk changes either of them.
    const Variant id = ACosts.FieldByName(L("ID")).Value();
    const bool filtered = ACosts.Filtered();
    const TDateTime today = TDateTime::Today();
    {
        TWalkGuard walk(ACosts);
        walk.Stay();
        // Puts the filter and the current row back on every way out. Being declared after the walk
        // guard, it is destroyed before it, so the return to the row still happens under the
        // guard.
        struct TFilterBack {
            db::TDataSet& D;
            bool F;
            ~TFilterBack()
            {
                // An exception leaving a destructor could end the program, so a failed return to
                // the row is dropped.
                try {
                    D.SetFiltered(F);
                    D.Locate(L("ID"), ID);
                } catch (const std::exception&) {
                }
            }
            Variant ID;
        } back {ACosts, filtered, id};
        // Rows hidden by a filter count as well; with the filter on, the latest value could be
        // missed.
        ACosts.SetFiltered(false);
        // One pass serves all the candidates, each picking the rows of its own kind.
        for (ACosts.First(); !ACosts.Eof(); ACosts.Next())
            for (TCandidate* c : ACandidates)
                c->Take(ACosts, today);
    }
}

bool SameValue(const db::TField& AField, const Variant& AValue)
{
    // Two empty values are the same; an empty one and a filled one differ, even if the filled one
    // is 0.
    if (AField.IsNull() || AValue.IsEmptyOrNull())
        return AField.IsNull() && AValue.IsEmptyOrNull();
    // The small tolerance keeps floating-point rounding from being taken for a change.
    return std::fabs(AField.AsFloat() - AValue.AsFloat()) < 1e-9;
}

// A value and its date written into the card's record where they differ.
void WriteCardValue(db::TDataSet& ACard, const char* AValue, const char* ADat, const TCandidate& ACandidate)
{
    db::TField* value = ACard.FindField(L(AValue));
    db::TField* dat = ACard.FindField(L(ADat));
    if (!value || !dat)
        return;
    // An unchanged value and date leave the card out of edit mode, so merely posting a cost does
    // not make the card look modified. The date is compared with its time.
    if (SameValue(*value, ACandidate.Value) && !dat->IsNull() && dat->AsDateTime() == ACandidate.Dat)
        return;
    EditDataSet(&ACard);
    value->SetValue(ACandidate.Value);
    dat->SetAsDateTime(ACandidate.Dat);
}

// A cadastral cost from a coefficient stays; otherwise the cost rows' one.
void WriteCadastrCost(db::TDataSet& ACard, const TCandidate& ACandidate)
{
    db::TField* cost = ACard.FindField(L("CadastrCost"));
    db::TField* fromKoef = ACard.FindField(L("CadCostFromKoef"));
    if (ACandidate.Kind == 0 || !cost || !fromKoef)
        return;
    // A cost marked as coming from a coefficient is replaced only when it is empty, and the mark
    // then becomes "N". So "Y" with a filled cost stays, while "Y" with an empty one takes the
    // value of the cost rows.
    if ((fromKoef->AsString() == QLatin1String("N") || cost->IsNull()) && !SameValue(*cost, ACandidate.Value)) {
        EditDataSet(&ACard);
        cost->SetValue(ACandidate.Value);
        fromKoef->SetAsString(L("N"));
    }
}

// The card reacts to the costs' changes: set, listening, and the costs not filled by code.
IOwningWindow* ListeningCard(TRuleEnvironment& AEnv, const char* AReference, const db::TDataSet& ACosts)
{
    IOwningWindow* card = AEnv.Windows.Find(L(AReference));
    return card && card->IsEvent() && !ACosts.ControlsDisabled() ? card : nullptr;
}

// Movable property of over 200 000 belongs in its sub-register: added after a yes, or the
// sub-register form shown when the object is in another one already.
void OfferCostlyPropertyPodReestr(TRuleEnvironment& AEnv, db::TDataSet& ACosts, IOwningWindow& ACard, db::TDataSet& ACardCDS)
{
    // All three conditions must hold for the current cost row. The limit itself does not count:
    // 200 000 passes silently, 200 001 brings the offer.
    if (FieldInt(ACardCDS, "SpReestr_ID") != 8 || FieldInt(ACosts, "SpCost_ID") != 1 || FieldFloat(ACosts, "Summa") <= 200000)
        return;
    db::TDataSet* reestrs = AEnv.RefBook(L("SpReestrCDS"));
    // The sub-register is found by its working name in the register book, not by a fixed number.
    // If the book has no such entry, nothing is offered.
    if (!reestrs || !LocateByCode(reestrs, L("DICostMore200000"), L("WorkName"), QString(), false))
        return;
    const int32_t r = FieldInt(*reestrs, "ID");
    // The sub-registers may not be loaded yet. The card is asked to create their form, and if the
    // dataset is still closed after that, the offer is given up.
    db::TDataSet& pod = AEnv.DataSets.DataSet(L("PodReestrCDS_"));
    if (!pod.Active())
        ACard.RefreshCommands(L("CreatePodReestrFrm"));
    if (!pod.Active())
        return;
    const QString over = Text("Указанная первоначальная стоимость превышает 200 000 рублей!\r\n");
    const QString name
        = Text("\"Движимое имущество, первоначальная стоимость которого превышает 200 тыс. руб. и особо ценное имущество\"");
    if (pod.IsEmpty()) {
        if (!AEnv.AskYesNo(over + Text("Добавить объект в подреестр ") + name + Text("?")))
            return;
        // The number is drawn before the row is appended, so a failure that gives 0 leaves no
        // half-filled row behind.
        const int32_t id = AEnv.GenValue(L("PodReestr"));
        if (id == 0)
            return;
        pod.Append();
        pod.FieldByName(L("ID")).SetAsInteger(id);
        pod.FieldByName(L("Key_ID")).SetValue(ACardCDS.FieldByName(L("ID")).Value());
        // the sub-register's register may be a look-up of its sub-register kind
        if (db::TField* reestr = pod.FindField(L("SpReestr_ID")); reestr && reestr->FieldKind() == db::TFieldKind::fkData)
            reestr->SetValue(ACardCDS.FieldByName(L("SpReestr_ID")).Value());
        pod.FieldByName(L("SpPodReestr_ID")).SetAsInteger(r);
        pod.Post();
        // The card's own sub-register follows the row just posted. The card is only put into edit
        // mode here; posting it is left to others.
        EditDataSet(&ACardCDS);
        ACardCDS.FieldByName(L("SpPodReestr_ID")).SetAsInteger(r);
        return;
    }
    bool filed = false;
    {
        // The inner block ends the walk before the question below is shown, so the dataset is not
        // held by the guard while the user reads it.
        TWalkGuard walk(pod);
        // The search stops at the first row with this sub-register. An empty field is excluded
        // separately, so that it cannot be taken for a number.
        for (pod.First(); !pod.Eof() && !filed; pod.Next())
            filed = FieldInt(pod, "SpPodReestr_ID") == r && !FieldNull(pod, "SpPodReestr_ID");
    }
    // An object already filed there is left alone without a question, because the first condition
    // cuts off the second.
    if (filed
        || !AEnv.AskOkByDefault(over + Text("Если объект необходимо добавить в подреестр ") + name
            + Text(":\r\n  - нажмите кнопку \"Ок\";\r\n  - в появившемся окне \"Подреестр\":\r\n      - укажите дату "
                   "окончания действия текущего подреестра;\r\n      - нажмите кнопку \"Добавить подреестр\";\r\n      - "
                   "укажите дату начала действия;\r\n      - нажмите кнопку \"Выполнить\".")))
        return;
    // The sub-register to propose is stored before the command that shows the form, so it is in
    // place when the form appears.
    ACard.SetValue(L("InitPodReestr_ID"), Variant(r));
    ACard.RefreshCommands(L("actShowPodreestrForm"));
}

int32_t CadastrKind(TRuleEnvironment& AEnv)
{
    // The result becomes the kind of a candidate; if it is 0, no row is taken and WriteCadastrCost
    // leaves the card alone.
    return AEnv.KoefKind(L("CadastrCostByCost"));
}

// After a cost is posted or deleted: the object card's current values, and the land card's cadastral cost.
void CostCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        IOwningWindow* card = ListeningCard(AEnv, "Tek_AppartCardFrm", ADataSet);
        db::TDataSet* cds = card ? card->DataSet(L("CDS")) : nullptr;
        if (!cds)
            return;
        // Kinds 1 and 2 feed the book and the residual value of the card; the cadastral kind is
        // looked up, as it is not fixed in the code.
        TCandidate book {.Kind = 1}, rest {.Kind = 2}, cadastr {.Kind = CadastrKind(AEnv)};
        WalkCosts(ADataSet, {&book, &rest, &cadastr});
        WriteCardValue(*cds, "BalCost", "BalCostDat", book);
        WriteCardValue(*cds, "OstCost", "OstCostDat", rest);
        WriteCadastrCost(*cds, cadastr);
        // Comes last because it may ask the user and reads the current cost row, which WalkCosts
        // has moved away from and then restored.
        OfferCostlyPropertyPodReestr(AEnv, ADataSet, *card, *cds);
    });
    Swallowed([&] {
        IOwningWindow* card = ListeningCard(AEnv, "Tek_LandCardFrm", ADataSet);
        db::TDataSet* cds = card ? card->DataSet(L("CDS")) : nullptr;
        if (!cds)
            return;
        // The land card takes no book or residual value, so a single candidate is enough.
        TCandidate cadastr {.Kind = CadastrKind(AEnv)};
        WalkCosts(ADataSet, {&cadastr});
        WriteCadastrCost(*cds, cadastr);
    });
}

// A cost of a treasury period stays once a closed accounting period or an owner row holds it; else it is asked about.
void CostCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Deletions made by code with the controls off are not questioned, nor are costs outside a
    // treasury period or datasets without that field.
    if (!ADataSet.FindField(L("Kazna_ID")) || ADataSet.ControlsDisabled() || FieldNull(ADataSet, "Kazna_ID"))
        return;
    Swallowed([&] {
        const std::vector<std::pair<QString, Variant>> id {{L("ID"), ADataSet.FieldByName(L("ID")).Value()}};
        // An accounting entry blocks the deletion if it is dated on or before the latest block
        // date of the same SpKBK_ID. If that code has no block date, max gives null and the entry
        // does not match. The second query finds an owner row that refers to the cost in any of
        // its four value fields.
        if ((AEnv.HasRecords(L("select ID from BuhTrans where Key_ID = :ID and Dat <= (select max(Dat) from BuhBlock where "
                               "SpKBK_ID = BuhTrans.SpKBK_ID)"),
                 id)
                || AEnv.HasRecords(L("select ID from Owners where :ID in (BalIn_ID, OstIn_ID, BalOut_ID, OstOut_ID)"), id)))
            Refuse(nullptr, dmkError,
                Text("Удаление невозможно, так как данная стоимость связана с периодом нахождения объекта в казне!"), nullptr);
        // Reached when neither query holds the cost: it still belongs to a treasury period, so the
        // user has to confirm, and a "no" cancels the deletion.
        if (!AEnv.AskYesNo(Text("Данная стоимость связана с периодом нахождения объекта в казне!\r\n\r\nВыполнить удаление?")))
            Abort();
    });
}

void CostCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_CostFrm"), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

// ---- attributes ----

enum TAttributeKind : int32_t { akNumber = 1, akCode, akSum, akDate, akFlag, akClassification };

// Maps an attribute's kind to the column that holds its value. An unknown kind gives null, which
// AttributeValueChecks turns into an error and AttributeCDSCalcFields into an empty text.
const char* ValueField(int32_t AKind)
{
    switch (AKind) {
    case akNumber: return "KoefVal";
    case akCode: return "CodeVal";
    case akSum: return "Summa";
    case akDate: return "Dat";
    case akFlag: return "CheckVal";
    case akClassification: return "SpClassification_ID";
    }
    return nullptr;
}

// The attribute form a dataset serves, while no other form is updating it.
IAttributeWindow* AttributeForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    // The sync test is what stops an endless echo: while TMirror changes another form's dataset,
    // that dataset's own rules get null here and do not pass the change on again.
    auto* form = dynamic_cast<IAttributeWindow*>(AEnv.Windows.FormOf(ADataSet));
    return form && !form->IsSyncMode() ? form : nullptr;
}

} // namespace

// The value itself is not considered, only the documents, the note and the dates. A note of
// nothing but spaces counts as empty. Such a row may be posted without a value, so filling in any
// of these fields makes the value required.
bool IsBlankAttributeRow(const db::TDataSet& ARow)
{
    return FieldNull(ARow, "Docs_ID") && FieldNull(ARow, "DocsOut_ID") && FieldText(ARow, "Prim").trimmed().isEmpty()
        && FieldNull(ARow, "BegDat") && FieldNull(ARow, "EndDat");
}

void CopyAttributeValues(const db::TDataSet& ASource, db::TDataSet& ATarget)
{
    // The kind and Sp_ID are not copied, so the target row must already be the same attribute.
    // Rec_ID is copied, which lets the next change find the row by its number. A new value column
    // has to be added here and in ValueField, or the forms will drift apart.
    for (const char* f : {"Rec_ID", "KoefVal", "CodeVal", "Summa", "Dat", "CheckVal", "SpClassification_ID", "Docs_ID",
             "DocsOut_ID", "NDoc", "DDoc", "NDocOut", "DDocOut", "Prim", "BegDat", "EndDat"})
        ATarget.FieldByName(L(f)).SetValue(ASource.FieldByName(L(f)).Value());
}

namespace {

void AttributeCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    OpenBooks(AEnv, {"sysSpAttributesKindCDS", "sysSpAttributesCDS", "SpClassificationCDS", "SpCostCDS"});
}

void AttributeCDSAfterOpen(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The form is taken directly and not through AttributeForm, so the end dates are calculated
    // even while the form is synchronising.
    if (auto* form = dynamic_cast<IAttributeWindow*>(AEnv.Windows.FormOf(ADataSet)))
        form->CalcAllEndDatForCost();
}

// A classification category that needs no element.
bool NeedsNoClassification(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    db::TDataSet* categories = AEnv.RefBook(L("SpClassificationCategoryCDS"));
    // The element is waived only if the book is there, the row names a category, the category is
    // found and it is marked "Y"; in any other case it is required. The search moves the book's
    // current row.
    return categories && !FieldNull(ADataSet, "Sp_ID") && categories->Locate(L("ID"), ADataSet.FieldByName(L("Sp_ID")).Value())
        && FieldText(*categories, "NotNeedClassification") == QLatin1String("Y");
}

void AttributeValueChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IAttributeWindow& AForm, int32_t AKind)
{
    const char* field = ValueField(AKind);
    // Thrown as an ordinary error; AttributeCDSBeforePost catches it, shows it together with the
    // kind's code and stops the post.
    if (!field)
        throw EOrmelError(Text("Вид атрибута не определен."));
    const bool empty = FieldNull(ADataSet, field) && !IsBlankAttributeRow(ADataSet);
    const QString required = Text("Значение атрибута обязательно должно быть указано!");
    // Numbers, dates and sums need a value. A code or a flag may stay empty, as no check here
    // covers them.
    if (empty && (AKind == akNumber || AKind == akDate || AKind == akSum))
        Refuse(&AForm, dmkError, required, "KoefEdit");
    if (empty && AKind == akClassification && !NeedsNoClassification(AEnv, ADataSet))
        Refuse(&AForm, dmkError, required, "ClassificationEdit");
    // A sum is treated like a cost and follows the same settings, with BegDat in the role of the
    // cost's date.
    if (AKind == akSum) {
        const TCostSettings settings(AEnv);
        if (!FieldNull(ADataSet, "Summa") && FieldNull(ADataSet, "BegDat") && !settings.AllowEmptyCostDat)
            Refuse(&AForm, dmkError, Text("Обязательно должна быть указана дата экономического показателя (атрибута)!"),
                "CostOnDatEdit");
        if (FieldNull(ADataSet, "Docs_ID") && !settings.DisableCheckCostDoc
            && !AEnv.AskContinueByDefault(
                Text("При изменении данных экономического показателя (атрибута) должен быть указан документ-основание!")))
            StopAtDocument(&AForm);
    }
    // The period is checked only while its panel is shown, as the user could not correct dates
    // that are out of sight.
    if (AForm.PeriodPanelVisible() && EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
        Refuse(
            &AForm, dmkError, Text("Дата начала действия атрибута не может быть позже даты окончания действия!"), "BegDatEdit");
}

void AttributeCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IAttributeWindow* form = AttributeForm(AEnv, ADataSet);
    if (!form)
        return;
    const int32_t kind = FieldInt(ADataSet, "sysSpAttributesKind_ID");
    // a row without its key would only fail later, on the server: the post stops here with the reason
    if (FieldNull(ADataSet, "Rec_ID")) {
        try {
            ADataSet.FieldByName(L("Rec_ID")).SetAsInteger(form->GetNewRecID(kind));
        } catch (const EAbort&) {
            // A deliberate stop is passed on first; the handler below would otherwise show it as
            // an error message.
            throw;
        } catch (const std::exception& e) {
            ShowRuleMessage(dmkError, QString::fromUtf8(e.what()));
            Abort();
        }
    }
    Swallowed([&] {
        try {
            AttributeValueChecks(AEnv, ADataSet, *form, kind);
        } catch (const EAbort&) {
            // As above, a refusal has already told the user why, so it must not be reported a
            // second time as a failed verification.
            throw;
        } catch (const std::exception& e) {
            ShowRuleMessage(dmkError,
                Text("Ошибка верификации атрибута (код вида атрибута \"") + QString::number(kind) + Text("\")!\r\n")
                    + QString::fromUtf8(e.what()));
            Abort();
        }
    });
}

// The other form's dataset while it takes a change: the form marked as synchronising, no change
// log, controls and events off; all back as they were afterwards and its row current again.
class TMirror {
public:
    // The form must have a dataset, since it is dereferenced at once; OtherForms lets no other
    // form through. The initialisers build on each other, so the order of the members matters: the
    // client dataset gives the log state, and the row's ID is read before anything moves.
    explicit TMirror(IAttributeWindow& AForm)
        : FForm(AForm)
        , FData(*AForm.CDS_())
        , FClient(dynamic_cast<db::TClientDataSet*>(&FData))
        , FLog(FClient && FClient->LogChanges())
        , FID(FData.Active() && !FData.IsEmpty() ? FData.FieldByName(L("ID")).Value() : Variant())
    {
        // Sync mode is switched on before anything else, so no rule of this dataset can react to
        // the steps that follow.
        FForm.SetSyncMode(true);
        if (FClient)
            FClient->SetLogChanges(false);
        FWalk.emplace(FData);
        FWalk->Stay();
    }
    ~TMirror()
    {
        try {
            // The return to the former row comes first, while the walk guard still holds the
            // dataset, and a failure is dropped because a destructor must not throw. Sync mode is
            // switched off last, when everything else is back in place.
            if (!FID.IsEmptyOrNull())
                FData.Locate(L("ID"), FID);
        } catch (const std::exception&) {
        }
        FWalk.reset();
        if (FClient)
            FClient->SetLogChanges(FLog);
        FForm.SetSyncMode(false);
    }
    db::TDataSet& Data() { return FData; }
    TMirror(const TMirror&) = delete;
    TMirror& operator=(const TMirror&) = delete;

private:
    IAttributeWindow& FForm;
    db::TDataSet& FData;
    db::TClientDataSet* FClient;
    // The log state found at the start, false if this is not a client dataset; in that case it is
    // never written back.
    bool FLog;
    Variant FID;
    // Optional so that the destructor can end the walk at a chosen moment. As a plain member it
    // would be destroyed only after the destructor's body, when sync mode is already off.
    std::optional<TWalkGuard> FWalk;
};

bool SameField(const db::TDataSet& A, const db::TDataSet& B, const char* AField)
{
    return A.FieldByName(L(AField)).Value() == B.FieldByName(L(AField)).Value();
}

// The same attribute: of the same record, not yet numbered, or (a definition) of any record.
enum TRecordMatch : uint8_t { rmSameRecord, rmNotNumbered, rmAnyRecord };

// On success the target is left standing on the row found, and the callers edit or delete exactly
// that row. On failure it stands at the end.
bool LocateAttribute(db::TDataSet& ATarget, const db::TDataSet& ASource, TRecordMatch AMatch)
{
    for (ATarget.First(); !ATarget.Eof(); ATarget.Next())
        if (SameField(ATarget, ASource, "sysSpAttributesKind_ID") && SameField(ATarget, ASource, "Sp_ID")
            && (AMatch == rmAnyRecord
                || (AMatch == rmNotNumbered ? FieldNull(ATarget, "Rec_ID") : SameField(ATarget, ASource, "Rec_ID"))))
            return true;
    return false;
}

std::vector<IAttributeWindow*> OtherForms(IAttributeWindow& AForm, const db::TDataSet& ADataSet)
{
    std::vector<IAttributeWindow*> others;
    // A form is recognised as another one by its dataset, so the form being posted never mirrors
    // into itself.
    for (IAttributeWindow* f : AForm.AttributesFrmList())
        if (f && f->CDS_() && f->CDS_() != &ADataSet)
            others.push_back(f);
    return others;
}

void AttributeCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IAttributeWindow* form = AttributeForm(AEnv, ADataSet);
    if (!form)
        return;
    Swallowed([&] {
        if (!ADataSet.ControlsDisabled())
            form->CalcEndDatForCost();
        for (IAttributeWindow* other : OtherForms(*form, ADataSet)) {
            // Built anew for each form and destroyed at the end of the turn, so one form is fully
            // restored before the next is touched.
            TMirror mirror(*other);
            db::TDataSet& target = mirror.Data();
            try {
                // The numbered row is searched for first. Otherwise an empty row of the same
                // attribute standing earlier could take a change meant for a record the form
                // already has.
                if (LocateAttribute(target, ADataSet, rmSameRecord) || LocateAttribute(target, ADataSet, rmNotNumbered)) {
                    EditDataSet(&target);
                    CopyAttributeValues(ADataSet, target);
                } else if (db::TDataSet* definitions = other->SpCDS();
                           definitions && LocateAttribute(*definitions, ADataSet, rmAnyRecord)) {
                    // The other form does not hold the attribute yet but its definitions include
                    // it, so a row is added and then filled. A form whose definitions lack the
                    // attribute is left unchanged.
                    other->AddNewRecord(FieldInt(ADataSet, "sysSpAttributesKind_ID"), FieldInt(ADataSet, "Sp_ID"));
                    CopyAttributeValues(ADataSet, target);
                }
            } catch (...) {
                // The row is posted even when copying fails, so the other form is not left in edit
                // mode, and the error then goes on.
                PostDataSetWithDetails(&target);
                throw;
            }
            PostDataSetWithDetails(&target);
        }
    });
}

void AttributeCDSBeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IAttributeWindow* form = AttributeForm(AEnv, ADataSet);
    if (!form)
        return;
    Swallowed([&] {
        for (IAttributeWindow* other : OtherForms(*form, ADataSet)) {
            TMirror mirror(*other);
            // Only a row with the same record number is deleted; rows not yet numbered stay. This
            // runs before the deletion because the source row is still needed for the comparison.
            if (LocateAttribute(mirror.Data(), ADataSet, rmSameRecord))
                mirror.Data().Delete();
        }
    });
}

void AttributeCDSAfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // After a deletion there is no current change to work from, so the end dates of all rows are
    // calculated again, not just one as after a post.
    if (IAttributeWindow* form = AttributeForm(AEnv, ADataSet); form && !ADataSet.ControlsDisabled())
        form->CalcAllEndDatForCost();
}

// An attribute's value as grids and cards show values: a number with its decimals that are not zeros ("64,20", not
// "64,20000000"), a date without a time at midnight.
QString ShownValue(const db::TField& AValue)
{
    if (AValue.IsNull())
        return {};
    switch (AValue.DataType()) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return db::NumberText(AValue.AsBCD());
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return db::DateText(AValue.AsDateTime());
    default: return AValue.AsString();
    }
}

void AttributeCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        if (db::TField* display = ADataSet.FindField(L("DisplayVal"))) {
            const int32_t kind = FieldInt(ADataSet, "sysSpAttributesKind_ID");
            // A classification is shown by its name, since its value column holds only an ID.
            const char* field = kind == akClassification ? "ClassificationName" : ValueField(kind);
            const db::TField* value = field ? ADataSet.FindField(L(field)) : nullptr;
            display->SetAsString(value ? ShownValue(*value) : QString());
        }
        if (db::TField* current = ADataSet.FindField(L("IsCurrent"))) {
            const TDateTime today = TDateTime::Today();
            const auto day = [&](const char* f) { return ADataSet.FieldByName(L(f)).AsDateTime().DateOf(); };
            // An empty bound is open and both days are included. On 10 May a row from 10 May
            // without an end is current, and one that ended on 9 May is not.
            current->SetAsBoolean((FieldNull(ADataSet, "BegDat") || day("BegDat") <= today)
                && (FieldNull(ADataSet, "EndDat") || day("EndDat") >= today));
        }
        if (db::TField* doc = ADataSet.FindField(L("DocStr"))) {
            // The number and the date are added independently: number 15 with a date gives "№ 15
            // от" and the date, without a date just "№ 15", and with neither the text is empty.
            QString s;
            if (const QString n = FieldText(ADataSet, "NDoc"); !n.isEmpty())
                s = Text("№ ") + n;
            if (!FieldNull(ADataSet, "DDoc"))
                s += Text(" от ") + DateToText(ADataSet.FieldByName(L("DDoc")).AsDateTime());
            doc->SetAsString(s);
        }
    });
}

} // namespace

void RegisterCostRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("CostCDS_", deBeforeOpen, "CostCDS_BeforeOpen", &CostCDS_BeforeOpen);
    ARegistry.Own("CostCDS_", deBeforePost, "CostCDS_BeforePost", &CostCDS_BeforePost);
    ARegistry.Own("CostCDS_", deAfterPost, "CostCDS_AfterPost", &CostCDS_AfterPost);
    // A deletion can make an older cost the latest one, so it runs the same rule as a post,
    // attached by the name registered just above.
    ARegistry.On("CostCDS_", deAfterDelete, "CostCDS_AfterPost");
    ARegistry.Own("CostCDS_", deBeforeDelete, "CostCDS_BeforeDelete", &CostCDS_BeforeDelete);
    ARegistry.Own("CostCDS_", deAfterScroll, "CostCDS_AfterScroll", &CostCDS_AfterScroll);

    ARegistry.Own("AttributeCDS", deBeforeOpen, "AttributeCDSBeforeOpen", &AttributeCDSBeforeOpen);
    ARegistry.Own("AttributeCDS", deAfterOpen, "AttributeCDSAfterOpen", &AttributeCDSAfterOpen);
    ARegistry.Own("AttributeCDS", deBeforePost, "AttributeCDSBeforePost", &AttributeCDSBeforePost);
    ARegistry.Own("AttributeCDS", deAfterPost, "AttributeCDSAfterPost", &AttributeCDSAfterPost);
    ARegistry.Own("AttributeCDS", deBeforeDelete, "AttributeCDSBeforeDelete", &AttributeCDSBeforeDelete);
    ARegistry.Own("AttributeCDS", deAfterDelete, "AttributeCDSAfterDelete", &AttributeCDSAfterDelete);
    ARegistry.Own("AttributeCDS", deOnCalcFields, "AttributeCDSCalcFields", &AttributeCDSCalcFields);
}

} // namespace ormel::client::datasets
