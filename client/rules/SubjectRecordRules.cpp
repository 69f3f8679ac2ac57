// The subject record itself (its hand-over into the card's list, its checks and debt marks), the
// periods of its detail rows that may not overlap, its financial indicators, the bankruptcy case's
// stages and hearings, and the basis text of budget transactions.
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"
#include "db/DataSource.h"
#include "shared/CommonUnit.h"

namespace ormel::client::datasets {

namespace {

// Compared with SpReestr_ID in two places of SubjectChecks: a record of this registry may go
// without the INN question, and it is the only kind asked for the number and series of its
// identity paper.
constexpr int32_t kPersonsReestr = 17;

// Gives the card's window when the gate lets this dataset through and null otherwise; Gated takes
// the null as "do not check", so a post made without the card runs none of SubjectChecks.
IOwningWindow* SubjectCard(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("Tek_UrFizCardFrm"), ADataSet);
}

// A question on the card answered "Отмена": the first page, the editor, the silent abort.
void AskOnFirstPage(TRuleEnvironment& AEnv, IOwningWindow* ACard, const char* AText, const char* AEditor)
{
    // Consent returns to the caller, which goes on with its next check; only the other answer
    // reaches the lines below.
    if (AEnv.AskContinue(Text(AText)))
        return;
    // The page is switched before Cancelled focuses the editor, and Cancelled throws, so nothing
    // can follow it.
    ACard->ShowFirstPage();
    Cancelled(ACard, AEditor);
}

// The refusing twin of AskOnFirstPage: no answer lets the post go on. Being declared noreturn, it
// relies on Refuse throwing each time; a Refuse that came back would be undefined behaviour here.
[[noreturn]] void RefuseOnFirstPage(IOwningWindow* ACard, const char* AText, const char* AEditor)
{
    ACard->ShowFirstPage();
    Refuse(ACard, dmkError, Text(AText), AEditor);
}

// Checks run from top to bottom and the first refusal or cancelled question ends them by the
// silent abort, which is what stops the post. The caller wraps them in Gated, so any other error
// thrown here skips the remaining checks and lets the post go on.
void SubjectChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* w)
{
    const int32_t reestr = FieldInt(ADataSet, "SpReestr_ID");
    // The question is dropped only when both the setting and the persons' registry hold: with the
    // setting on, registry 17 is not asked while registry 5 still is. A number made of spaces
    // counts as missing.
    if (!(AEnv.DisableCheckFizINN() && reestr == kPersonsReestr) && FieldText(ADataSet, "INN").trimmed().isEmpty())
        AskOnFirstPage(AEnv, w, "ИНН не указан!", "INNDBEdit");
    // Asked only while the card shows the editor, so the user is never sent to a field he cannot
    // see; only the exact value "Y" of the constant turns the question off.
    if (w->EditorVisible(L("OGRNDBEdit")) && AEnv.Constant(L("DisableCheckOGRN")) != QLatin1String("Y")
        && FieldText(ADataSet, "OGRN").trimmed().isEmpty())
        AskOnFirstPage(AEnv, w, "ОГРН не указан!", "OGRNDBEdit");
    if (FieldText(ADataSet, "name").isEmpty())
        RefuseOnFirstPage(w, "Должно быть обязательно указано наименование объекта!", "NameDBEdit");
    // The null is tested on the field itself, as FieldInt has already turned it into 0 in reestr.
    // A dataset lacking the field is refused too.
    if (FieldNull(ADataSet, "SpReestr_ID"))
        RefuseOnFirstPage(w, "Не указан реестр/тип объекта учета!", "ReestrDBLEdit");
    if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
        Refuse(w, dmkError, QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!"),
            "BegDatDBEdit");
    // A null state reads as 0 and so matches none of the states tested below. With an end date
    // given, states 1 and 2 are refused here, while state 3 passes on to the archiving test
    // further down.
    const int32_t state = FieldInt(ADataSet, "SpState_ID");
    // only a user who may archive the record is stopped
    if (!FieldNull(ADataSet, "EndDat") && (state == 1 || state == 2) && AEnv.StateChangeRight(ADataSet, reestr, 3))
        Refuse(w, dmkWarning, QStringLiteral("Если указана дата сдачи в архив, то состояние должно быть \"АРХИВНЫЙ\""),
            "StateDBLEdit");
    // One missing part is enough to ask: a number without a series raises the question just as
    // neither does.
    if (reestr == kPersonsReestr && (FieldText(ADataSet, "PaspNum").isEmpty() || FieldText(ADataSet, "PaspSer").isEmpty())
        && !AEnv.AskContinue(QStringLiteral("Номер или серия документа удостоверения личности не указаны!")))
        Cancelled(w, "PaspEdit");
    if (state == 3) {
        // Only the change into state 3 needs the right. Old 1 and new 3 asks UrFizCanArchive; old
        // 3 and new 3 does not, so an archived record can still be edited. A new row has no old
        // value, counts as 0 and is asked. This code shows no message before the abort.
        const Variant old = ADataSet.FieldByName(L("SpState_ID")).OldValue();
        if ((old.IsEmptyOrNull() ? 0 : old.AsInteger()) != 3 && !AEnv.UrFizCanArchive(ADataSet))
            Abort();
    }
    // Off unless the constant is exactly "Y". On a cancel the panel is opened instead of an editor
    // being focused, so the abort is made here and not through Cancelled.
    if (AEnv.Constant(L("CheckPlatRai")) == QLatin1String("Y") && FieldNull(ADataSet, "SpPlatRai_ID")
        && !AEnv.AskContinue(QStringLiteral("Район плательщика не указан!"))) {
        w->ShowPage(L("UrFizPlatRai")); // the card's dock panel of the payer's district
        Abort();
    }
}

void UrFizCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // A failure here must not block the post, so it is swallowed on its own and the two steps
    // below still run; a silent abort does end the whole rule.
    Swallowed([&] { AEnv.RecNoFromID(ADataSet); });
    // Uses the card as found by name, not the gated one, so the copying does not depend on whether
    // the checks will run.
    CopyIntoCardList(AEnv, ADataSet, AEnv.Windows.Find(L("Tek_UrFizCardFrm")));
    Gated(SubjectCard(AEnv, ADataSet), [&](IOwningWindow* w) { SubjectChecks(AEnv, ADataSet, w); });
}

// A dataset without the field counts as unmarked, which lets one rule serve datasets with
// different sets of debt fields.
bool Marked(const db::TDataSet& ADataSet, const char* AName, const char* AValue)
{
    return ADataSet.FindField(L(AName)) && FieldText(ADataSet, AName) == QLatin1String(AValue);
}

void UrFizCDSCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        // Any one of four signs makes a debt: an ArDolg_ID that is not empty, either flag at "Y",
        // or an ODolgID other than 0. Each field is looked up first, as the dataset may lack it; a
        // null ODolgID reads as 0 and gives no mark.
        const bool debt = (ADataSet.FindField(L("ArDolg_ID")) && !FieldText(ADataSet, "ArDolg_ID").isEmpty())
            || Marked(ADataSet, "NIsDolg", "Y") || Marked(ADataSet, "LIsDolg", "Y")
            || (ADataSet.FindField(L("ODolgID")) && FieldInt(ADataSet, "ODolgID") != 0);
        // No debt is shown as null, not as "N", so readers of IsDolg should test for "Y".
        if (db::TField* f = ADataSet.FindField(L("IsDolg"))) {
            if (debt)
                f->SetAsString(L("Y"));
            else
                f->Clear();
        }
        CalcLDolg(ADataSet);
    });
    // Outside the swallowed block, so these two fields are still computed when the debt part ended
    // on an error.
    CalcInKazna(AEnv, ADataSet);
    CalcAreaName(ADataSet);
}

// A director's and a chief accountant's periods do not overlap.
void TelCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_TelFrm"), ADataSet), [&](IOwningWindow* w) {
        // Only a row that itself carries the flag is compared, so an ordinary contact may overlap
        // anyone. A row with both flags goes through both checks, and an overlap of directors ends
        // the rule before the accountants are looked at.
        if (FieldText(ADataSet, "IsDir") == QLatin1String("Y") && !AEnv.PeriodsApart(ADataSet, L("IsDir")))
            ReopeningRefusal(
                ADataSet, w, QStringLiteral("Обнаружено пересечение периодов действия руководителей!"), "BegDatDBEdit");
        if (FieldText(ADataSet, "IsBuh") == QLatin1String("Y") && !AEnv.PeriodsApart(ADataSet, L("IsBuh")))
            ReopeningRefusal(
                ADataSet, w, QStringLiteral("Обнаружено пересечение периодов действия главных бухгалтеров!"), "BegDatDBEdit");
    });
}

// The indicators are edited in copies the balance form makes; their Frm is that form.
IOwningWindow* BalanceForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    // The form is looked up from the dataset itself because no fixed window name would find the
    // right copy.
    return GateWindow(AEnv.Windows.FormOf(ADataSet), ADataSet, false);
}

void BalansCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(BalanceForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("BalansCDS_", ADataSet, w);
        // A null year reads as 0 and is refused by the same test; 1900 is refused, 1901 passes.
        if (FieldInt(ADataSet, "God") <= 1900)
            Refuse(w, dmkError, QStringLiteral("Год обязательно должен быть указан!"), "BalansEdit");
        if (FieldNull(ADataSet, "SpBalansPeriod_ID"))
            Refuse(w, dmkError, QStringLiteral("Период обязательно должен быть указан!"), "BalansEdit");
    });
}

// One indicator once a year and period.
void BalansCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(BalanceForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        // The posted row's values are taken before the walk, since First moves the cursor off that
        // row and the fields then give other rows' values.
        const int32_t id = FieldInt(ADataSet, "ID");
        const Variant year = ADataSet.FieldByName(L("God")).Value();
        const Variant period = ADataSet.FieldByName(L("SpBalansPeriod_ID")).Value();
        const Variant kind = ADataSet.FieldByName(L("SpBalans_ID")).Value();
        bool twice = false;
        {
            // The inner block ends the guard before the refusal below, so the posted row is
            // current again and the controls are back on when the message shows and the editor
            // gets the focus.
            TWalkGuard walk(ADataSet);
            // The row's own ID is left out, or every row would be its own duplicate. For a posted
            // row 5 with year 2020, period 1 and indicator 7, a row 9 with the same three values
            // is a repeat, while one with indicator 8 is not. The walk stops at the first repeat.
            for (ADataSet.First(); !ADataSet.Eof() && !twice; ADataSet.Next())
                twice = FieldInt(ADataSet, "ID") != id && ADataSet.FieldByName(L("God")).Value() == year
                    && ADataSet.FieldByName(L("SpBalansPeriod_ID")).Value() == period
                    && ADataSet.FieldByName(L("SpBalans_ID")).Value() == kind;
        }
        if (twice)
            Refuse(
                w, dmkError, QStringLiteral("Для данного периода указанный показатель уже присутствует в списке!"), "PeriodEdit");
    });
}

// A detail the server cannot give stays closed; the case itself is open.
void OpenDetails(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    Swallowed([&] { OpenDetailDataSets(&ADataSet); });
}

void DeleteDetailRows(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Not swallowed, unlike the opening of details: an error leaves this before-delete rule, so
    // the master is not deleted over details that could not be removed.
    AEnv.DeleteDetails(ADataSet);
}

void BankrotMainCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_BankrotFrm"), ADataSet),
        [](IOwningWindow* w) { w->RefreshCommands(L("SynchronizationSpBankrotState")); });
}

void _BankrotStepCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_BankrotFrm"), ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("_BankrotStepCDS", ADataSet, w);
        // Having no document is allowed after a confirmation, and the question returns on each
        // post for as long as Docs_ID is null.
        if (FieldNull(ADataSet, "Docs_ID")
            && !AEnv.AskContinue(QStringLiteral("При изменении данных должен быть указан документ-основание!!!")))
            Cancelled(w, "DocEdit");
    });
}

// The table is a template argument, so each one yields a plain function of its own whose address
// the registry can take. Its three entries are read by position: the window's reference, the
// message, and the key field whose values are kept apart, or null for none.
template <const char* const* AMessage> void OverlapAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L(AMessage[0]), ADataSet, false), [&](IOwningWindow* w) {
        if (!AEnv.PeriodsApart(ADataSet, AMessage[2] ? L(AMessage[2]) : QString()))
            ReopeningRefusal(ADataSet, w, Text(AMessage[1]), "BegDatDBEdit");
    });
}

// A null third entry reaches PeriodsApart as an empty key, so stages are compared whatever their
// kind.
constexpr const char* kBankrotSteps[]
    = {"Tek_BankrotFrm", "Обнаружено пересечение периодов действия стадий банкротства!", nullptr};
constexpr const char* kFormerNames[]
    = {"Tek_UrFizNameHistFrm", "Обнаружено пересечение периодов действия наименований!", nullptr};
// kinds of representation are kept apart: one person may represent in several
constexpr const char* kRepresentatives[]
    = {"Tek_RepresentativeFrm", "Обнаружено пересечение периодов действия представителей!", "SpRepresentativeType_ID"};

// The stage shows its latest court hearing (the earliest of equal latest dates; with none dated, the
// first row; with none left, nothing). The hearing's note stays its own: the stage's note is typed for the
// stage, and mirroring would overwrite it (an empty hearing note emptying it).
void SyncStepConvention(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // The stage is reached through the hearings' master link; without one the walk still runs but
    // nothing is written.
    db::TDataSource* src = ADataSet.MasterSource();
    db::TDataSet* stage = src ? src->DataSet() : nullptr;
    Variant dat, questions;
    {
        // The guard's block closes before the stage is touched, so the hearings are back on their
        // own row with events on by then.
        TWalkGuard walk(ADataSet);
        ADataSet.First();
        if (!ADataSet.Eof()) {
            TDateTime best;
            // Starting from the first row is what makes it the choice when no hearing is dated.
            db::TBookmark candidate = ADataSet.GetBookmark();
            for (; !ADataSet.Eof(); ADataSet.Next()) {
                const db::TField& d = ADataSet.FieldByName(L("ConventionDat"));
                // The strict comparison keeps the earlier row on a tie: for no date, 10 March, 5
                // April, 5 April the third row wins. The bookmark is kept so that date and
                // question come from the same hearing.
                if (!d.IsNull() && d.AsDateTime() > best) {
                    best = d.AsDateTime();
                    candidate = ADataSet.GetBookmark();
                }
            }
            ADataSet.GotoBookmark(candidate);
            dat = ADataSet.FieldByName(L("ConventionDat")).Value();
            questions = ADataSet.FieldByName(L("ConventionQ")).Value();
        }
    }
    // With no hearings left both values are still null here, and writing them clears the stage's
    // fields.
    if (!stage || !stage->Active() || stage->IsEmpty())
        return;
    const std::pair<const char*, const Variant*> values[] = {{"ConventionDat", &dat}, {"ConventionQ", &questions}};
    for (const auto& [name, value] : values) {
        db::TField* f = stage->FindField(L(name));
        // Equal values are skipped so that a stage already up to date is not put into edit.
        // Nothing here posts the stage: a changed one is left in edit.
        if (!f || f->Value() == *value)
            continue;
        EditDataSet(stage);
        f->SetValue(*value);
    }
}

// The basis of a budget transaction: the text typed, else the document, the payment order or the contract.
void buhTransCDS_CalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        db::TField* info = ADataSet.FindField(L("DocInfo"));
        if (!info)
            return;
        auto has = [&](const char* n) { return ADataSet.FindField(L(n)) != nullptr; };
        // Uses FieldByName, so each branch below asks has() for the date field first. A null date
        // gives an empty text.
        auto date = [&](const char* n) {
            const db::TField& f = ADataSet.FieldByName(L(n));
            return f.IsNull() ? QString() : DateToText(f.AsDateTime());
        };
        // The first source that fits wins: a typed text hides a document, and with Docs_ID 0 and
        // PlatNum 45 the payment order is named. When none fits, DocInfo is not written.
        if (has("ManualDocInfo") && !FieldText(ADataSet, "ManualDocInfo").isEmpty())
            info->SetAsString(FieldText(ADataSet, "ManualDocInfo"));
        else if (has("Docs_ID") && has("NDoc") && has("DDoc") && FieldInt(ADataSet, "Docs_ID") != 0)
            info->SetAsString(QStringLiteral("док-т №") + FieldText(ADataSet, "NDoc") + QStringLiteral(" от ") + date("DDoc"));
        else if (has("PlatNum") && has("PlatDat") && !FieldText(ADataSet, "PlatNum").isEmpty())
            info->SetAsString(
                QStringLiteral("п/п № ") + FieldText(ADataSet, "PlatNum") + QStringLiteral(" от ") + date("PlatDat"));
        else if (has("Arenda_ID") && has("DogNum") && has("DogDat") && FieldInt(ADataSet, "Arenda_ID") != 0)
            info->SetAsString(
                QStringLiteral("дог. № ") + FieldText(ADataSet, "DogNum") + QStringLiteral(" от ") + date("DogDat"));
    });
}

// The transaction window's basis editor shows the row's basis.
void buhSetDocInfoEdit(TRuleEnvironment& AEnv, const db::TField* ADocInfo)
{
    Swallowed([&] {
        // A closed window is simply passed over. A missing or null basis sends an empty text, so
        // the editor does not keep the previous row's.
        if (IOwningWindow* w = AEnv.Windows.Find(L("Tek_buhTransFrm")))
            w->SetValue(L("DocInfoEdit"), Variant(ADocInfo && !ADocInfo->IsNull() ? ADocInfo->AsString() : QString()));
    });
}

void buhSetDocInfoEdit(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    buhSetDocInfoEdit(AEnv, ADataSet.FindField(L("DocInfo")));
}

// Takes the text from the changed field itself, so the editor follows DocInfo without a move to
// another row.
void buhSetDocInfoEditOnChange(TRuleEnvironment& AEnv, db::TField& AField)
{
    buhSetDocInfoEdit(AEnv, &AField);
}

// A move off an object's row while the tree card shows it asks the embedded card first.
void AllObjCDSBeforeScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The cast gives null both when the gate refused and when the window is not an object tree,
    // and then the move is free.
    auto* w = dynamic_cast<IObjectTreeWindow*>(GateWindow(AEnv.Windows, L("Tek_CardFrm"), ADataSet));
    // The same rule hangs on three datasets, so only the one the tree is showing may ask its card;
    // a refusal aborts the move.
    if (w && w->TreeDataSet() == &ADataSet && !w->BeforeTreeScroll())
        Abort();
}

} // namespace

// Rules used by several datasets are registered under a name and attached through On by that same
// text, so a renamed handler must be renamed in each On line too.
void RegisterSubjectRecordRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("UrFizCDS", deBeforePost, "UrFizCDSBeforePost", &UrFizCDSBeforePost);
    ARegistry.On("UrFizCDS", deAfterScroll, "AppartCDSAfterScroll"); // the tree card's record
    ARegistry.Handler("AllObjCDSBeforeScroll", &AllObjCDSBeforeScroll);
    for (const char* ds : {"UrFizCDS", "AppartCDS", "LandCDS"})
        ARegistry.On(ds, deBeforeScroll, "AllObjCDSBeforeScroll");
    ARegistry.Own("UrFizCDS", deOnCalcFields, "UrFizCDSCalcFields", &UrFizCDSCalcFields);
    ARegistry.Own("TelCDS_", deAfterPost, "TelCDS_AfterPost", &TelCDS_AfterPost);
    ARegistry.Own("BalansCDS_", deBeforePost, "BalansCDS_BeforePost", &BalansCDS_BeforePost);
    ARegistry.Own("BalansCDS_", deAfterPost, "BalansCDS_AfterPost", &BalansCDS_AfterPost);
    ARegistry.Handler("OpenNestedDetails", &OpenDetails);
    ARegistry.Handler("DeleteDetailRecords", &DeleteDetailRows);
    // Both the case and its stages are masters of further rows: details open after them and go
    // before them.
    for (const char* ds : {"BankrotMainCDS_", "_BankrotStepCDS"}) {
        ARegistry.On(ds, deAfterOpen, "OpenNestedDetails");
        ARegistry.On(ds, deBeforeDelete, "DeleteDetailRecords");
    }
    ARegistry.On("TransferenceEstateCDS_", deBeforeDelete, "DeleteDetailRecords");
    ARegistry.Own("BankrotMainCDS_", deAfterPost, "BankrotMainCDS_AfterPost", &BankrotMainCDS_AfterPost);
    ARegistry.Own("_BankrotStepCDS", deBeforePost, "_BankrotStepCDSBeforePost", &_BankrotStepCDSBeforePost);
    ARegistry.Own("_BankrotStepCDS", deAfterPost, "_BankrotStepCDSAfterPost", &OverlapAfterPost<kBankrotSteps>);
    ARegistry.Own("UrFizNameHistCDS", deAfterPost, "UrFizNameHistCDSAfterPost", &OverlapAfterPost<kFormerNames>);
    ARegistry.Own("_RepresentativeCDS", deAfterPost, "_RepresentativeCDSAfterPost", &OverlapAfterPost<kRepresentatives>);
    ARegistry.On("_LRepresentativeCDS", deAfterPost, "_RepresentativeCDSAfterPost");
    ARegistry.Handler("SyncStepConvention", &SyncStepConvention);
    // Deleting a hearing can change which one is the latest just as posting can, so both events
    // are needed.
    ARegistry.On("__BankrotStepConvCDS", deAfterPost, "SyncStepConvention");
    ARegistry.On("__BankrotStepConvCDS", deAfterDelete, "SyncStepConvention");
    ARegistry.Own("buhTransCDS_", deOnCalcFields, "buhTransCDS_CalcFields", &buhTransCDS_CalcFields);
    // The cast picks the dataset overload, as the name alone also fits the one taking a field.
    ARegistry.Handler("buhSetDocInfoEdit", static_cast<TDataSetRule>(&buhSetDocInfoEdit));
    // These events can change the current row or its basis; changes of DocInfo while a row is
    // being edited come through OnChange below.
    for (TDataSetEventKind e : {deAfterOpen, deAfterInsert, deAfterPost, deAfterScroll, deAfterDelete})
        ARegistry.On("buhTransCDS_", e, "buhSetDocInfoEdit");
    ARegistry.FieldHandler("buhSetDocInfoEditOnChange", &buhSetDocInfoEditOnChange);
    ARegistry.OnChange("buhTransCDS_", "DocInfo", "buhSetDocInfoEditOnChange");
}

} // namespace ormel::client::datasets
