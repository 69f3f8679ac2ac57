// Detail rows of objects, land plots and subjects: the required fields and date order their
// sub-forms ask for before a row is posted, the periods apart after it, and the current values
// written back into the owning card.
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

void CodeCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The codes go through FullValidationGate before and after the post, whereas the other
    // before-post handlers here use GateWindow. The bodies given to Gated use the window without a
    // null test, so they depend on being called with a real one.
    Gated(FullValidationGate(AEnv.Windows, L("Tek_CodeFrm"), ADataSet),
        [&](IOwningWindow* w) { RunCheckRows("CodeCDS_", ADataSet, w); });
}

void KatZemCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The gate names the sub-form and the check call names the dataset. Both are strings that must
    // stay in step with the name under which this handler is registered.
    Gated(GateWindow(AEnv.Windows, L("Tek_KatZemFrm"), ADataSet),
        [&](IOwningWindow* w) { RunCheckRows("KatZemCDS_", ADataSet, w); });
}

// AField is the column wanted from the category book, looked up by the row's current category. The
// callers use it for yes/no columns and compare the result with "Y".
QString CategoryText(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet, const char* AField)
{
    return BookText(AEnv, "SpClassificationCategoryCDS", ADataSet.FieldByName(L("SpClassificationCategory_ID")).Value(), AField);
}

// The wording follows the form: emergency stages or classification elements.
void ClassificationCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_ClassificationFrm"), ADataSet), [&](IOwningWindow* w) {
        // The flag changes the wording alone; the same fields are demanded in both forms.
        const bool stages = w->Flag(L("IsEmergencySystem"));
        if (FieldNull(ADataSet, "SpClassificationCategory_ID"))
            Refuse(w, dmkError,
                stages ? QStringLiteral("Категория стадии аварийности обязательно должна быть указана!")
                       : QStringLiteral("Категория классификации обязательно должна быть указана!"),
                "ClassificationCategoryDBLEdit");
        // An empty element is accepted when the category's NotNeedClassification is "Y". The book
        // is consulted just for rows where the element is missing.
        if (FieldNull(ADataSet, "SpClassification_ID")) {
            if (CategoryText(AEnv, ADataSet, "NotNeedClassification") != QLatin1String("Y"))
                Refuse(w, dmkError,
                    stages ? QStringLiteral("Стадия обязательно должна быть указана!")
                           : QStringLiteral("Элемент обязательно должен быть указан!"),
                    "ClassificationDBLEdit");
        }
        // A row beginning on 10 May and ending on 1 May is refused, with the begin date control
        // named as the one to correct.
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

void MemorialCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_MemorialFrm"), ADataSet),
        [&](IOwningWindow* w) { RunCheckRows("MemorialCDS_", ADataSet, w); });
}

void DatesCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(
        GateWindow(AEnv.Windows, L("Tek_DatesFrm"), ADataSet), [&](IOwningWindow* w) { RunCheckRows("DatesCDS_", ADataSet, w); });
}

// Only a new row needs its file.
void FilesCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The state is tested before the gate, so an edited row may be posted with an empty LocalPath.
    if (ADataSet.State() != db::dsInsert)
        return;
    Gated(GateWindow(AEnv.Windows, L("Tek_FilesFrm"), ADataSet), [&](IOwningWindow* w) {
        // No control is named here, unlike the refusals for dates and books.
        if (FieldNull(ADataSet, "LocalPath"))
            Refuse(w, dmkError, QStringLiteral("Обязательно должен быть указан файл!"), nullptr);
    });
}

void PaspCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_PaspFrm"), ADataSet), [&](IOwningWindow* w) { RunCheckRows("PaspCDS", ADataSet, w); });
}

void ObjLandCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_ObjLandFrm"), ADataSet, false), [&](IOwningWindow* w) {
        RunCheckRows("ObjLandCDS", ADataSet, w);
        // The date order is tested in addition to the check rows, and the control is called
        // BegDatEdit here, not BegDatDBEdit as in the other forms.
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(w, dmkError, QStringLiteral("Дата начала не может быть позже даты окончания!"), "BegDatEdit");
    });
}

// Change records only; on the share rows the same handler finds no such fields.
void ObjDoljaCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Presence of the fields is tested, not their values: an empty Dat gets past this line and is
    // refused below. FindField is used because it yields null for a missing field.
    if (!ADataSet.FindField(L("Dat")) || !ADataSet.FindField(L("Content")))
        return;
    Gated(GateWindow(AEnv.Windows, L("Tek_ChangesFrm"), ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "Dat"))
            Refuse(w, dmkError, QStringLiteral("Дата изменений обязательно должна быть заполнена!"), "DatDBEdit");
        if (FieldNull(ADataSet, "Content"))
            Refuse(w, dmkError, QStringLiteral("Содержание изменений обязательно должно быть заполнено!"), "ContentDBEdit");
    });
}

void _ObjTransferGNGCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_TransferGNGCardFrm"), ADataSet, false),
        [&](IOwningWindow* w) { RunCheckRows("_ObjTransferGNGCDS", ADataSet, w); });
}

// ---- after a post: periods apart and the card's current values ----

// The indicators whose current value the card shows in a field of the same name.
constexpr const char* kCardIndicators[] = {"QuantityFlats", "QuantityRooms", "Floors", "Floor", "KPP", "OKTMO", "OKVED"};

// Turns an indicator's name into its id in the books. The callers read 0 as "not set up" and skip
// the indicator, so a new caller has to test for it too.
int32_t WorkNameID(TRuleEnvironment& AEnv, const char* AWorkName)
{
    return AEnv.KoefKind(L(AWorkName));
}

// Also after a delete.
void CodeCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Stands outside the gate, so the subject's codes are synchronised even when the window checks
    // below do not run. It also comes first, ahead of a possible refusal.
    Swallowed([&] { AEnv.SyncSubjectCodes(ADataSet); });
    Gated(FullValidationGate(AEnv.Windows, L("Tek_CodeFrm"), ADataSet), [&](IOwningWindow* w) {
        // Rows are compared within the same SpCode_ID: one code held from January to June and
        // again from June to December is refused, while two different codes may run side by side.
        // A code whose MayCross is "Y" skips the comparison altogether, because the book is asked
        // first.
        if (BookText(AEnv, "SpCodeCDS", ADataSet.FieldByName(L("SpCode_ID")).Value(), "MayCross") != QLatin1String("Y")
            && PeriodsOverlap(AEnv, ADataSet, L("SpCode_ID")))
            ReopeningRefusal(ADataSet, w,
                Text("Обнаружено пересечение периодов действия классификационного кода (технического показателя)!"),
                "BegDatDBEdit");
        // A window without a CDS dataset has no card to update, so its rows are just validated.
        db::TDataSet* card = w->DataSet(L("CDS"));
        if (!card)
            return;
        // For each indicator with a nonzero id, the Val of the rows carrying that id in SpCode_ID
        // feeds the card field of the indicator's name. All indicators are refreshed, not just the
        // one posted, since the edit may have changed the row's code, and after a delete the
        // removed row can no longer be asked.
        for (const char* indicator : kCardIndicators)
            if (const int32_t id = WorkNameID(AEnv, indicator))
                TakeActual(AEnv, *card, indicator, ADataSet, "Val", "SpCode_ID", Variant(id));
    });
}

// Shaped to be handed to Gated directly, as the scroll handlers of codes and files do; it needs
// nothing but the window.
void CanEditOf(IOwningWindow* AWindow)
{
    AWindow->RefreshCommands(L("CanEdit"));
}

void CodeCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_CodeFrm"), ADataSet), &CanEditOf);
}

void KatZemCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(ShownWindow(AEnv.Windows, "Tek_KatZemFrm", ADataSet), [&](IOwningWindow* w) {
        // No grouping field is given, so all rows are compared with one another: a plot has one
        // land category at a time.
        if (PeriodsOverlap(AEnv, ADataSet))
            ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия!"), "BegDatDBEdit");
        // The land card is optional. When no such card owns these rows, the overlap check still
        // applies and the copy is skipped.
        if (db::TDataSet* land = OwnerCardRecord(AEnv, "Tek_LandCardFrm", ADataSet))
            TakeActual(AEnv, *land, "SpKatZem_ID", ADataSet, "SpKatZem_ID");
    });
}

// The land plot's description is the note valid today of its classification rows.
void TakeLandDescript(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* AWindow)
{
    // The card is the window's own CDS dataset, not one found through OwnerCardRecord. The note
    // changes its name on the way, from Prim in the row to Descript in the card.
    if (db::TDataSet* card = AWindow->DataSet(L("CDS")))
        TakeActual(AEnv, *card, "Descript", ADataSet, "Prim");
}

void ClassificationCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(FullValidationGate(AEnv.Windows, L("Tek_ClassificationFrm"), ADataSet), [&](IOwningWindow* w) {
        // The category decides both whether crossing is allowed and which rows are compared, so
        // periods in different categories may overlap freely.
        if (CategoryText(AEnv, ADataSet, "MayCross") != QLatin1String("Y")
            && PeriodsOverlap(AEnv, ADataSet, L("SpClassificationCategory_ID")))
            ReopeningRefusal(ADataSet, w,
                w->Flag(L("IsEmergencySystem"))
                    ? Text("Обнаружено пересечение периодов действия стадий!")
                    : Text("Обнаружено пересечение периодов действия элементов классификации одинаковой категории!"),
                "BegDatDBEdit");
        // Zero means that no LandDescript category is set up. Without the separate test, a
        // category id read as 0 would equal it and an unrelated note could reach the card.
        const int32_t landDescript = WorkNameID(AEnv, "LandDescript");
        if (landDescript != 0 && FieldInt(ADataSet, "SpClassificationCategory_ID") == landDescript)
            TakeLandDescript(AEnv, ADataSet, w);
    });
}

void ClassificationCDS_AfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(FullValidationGate(AEnv.Windows, L("Tek_ClassificationFrm"), ADataSet), [&](IOwningWindow* w) {
        // The deleted row's category is no longer available to compare, so the description is
        // taken anew after any delete once LandDescript is set up. Periods are not compared, since
        // removing a row cannot create an overlap.
        if (WorkNameID(AEnv, "LandDescript") != 0)
            TakeLandDescript(AEnv, ADataSet, w);
    });
}

void ClassificationCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Which commands apply can differ from row to row, so both are refreshed on each move of the
    // cursor, not once on opening.
    Gated(GateWindow(AEnv.Windows, L("Tek_ClassificationFrm"), ADataSet, true, false), [](IOwningWindow* w) {
        w->RefreshCommands(L("CanEdit"));
        w->RefreshCommands(L("CheckUseDocsOut"));
    });
}

void MemorialCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(ShownWindow(AEnv.Windows, "Tek_MemorialFrm", ADataSet), [&](IOwningWindow* w) {
        // As with land categories, rows are compared without grouping, so two memorial periods may
        // not overlap whatever their other fields hold.
        if (PeriodsOverlap(AEnv, ADataSet))
            ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия!"), "BegDatDBEdit");
        // The number is stored as RegNum in the row and as MemorialRegNum in the card. If no
        // apartment card owns the rows, nothing is copied.
        if (db::TDataSet* card = OwnerCardRecord(AEnv, "Tek_AppartCardFrm", ADataSet))
            TakeActual(AEnv, *card, "MemorialRegNum", ADataSet, "RegNum");
    });
}

void ChecksCDS_AfterOpen(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Tied to opening, not scrolling: the two commands are refreshed once the rows are loaded.
    Gated(GateWindow(AEnv.Windows, L("Tek_ChecksFrm"), ADataSet), [](IOwningWindow* w) {
        w->RefreshCommands(L("SetChecks"));
        w->RefreshCommands(L("CanEdit"));
    });
}

void FilesCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The handler also serves _TransferGNGFilesCDS, so the gate is given the dataset that raised
    // the event.
    Gated(GateWindow(AEnv.Windows, L("Tek_FilesFrm"), ADataSet), &CanEditOf);
}

// Another row of the same type with exactly this number (the others' numbers as stored).
bool PaspNumberTaken(db::TDataSet& ADataSet, const QString& ANumber)
{
    // The id and type of the posted row have to be read before the walk, because afterwards the
    // same field calls refer to whichever row the cursor is on.
    const int32_t id = FieldInt(ADataSet, "ID");
    const Variant type = ADataSet.FieldByName(L("SpPaspType_ID")).Value();
    // The guard lives until the function returns, so it covers the early exit on a match as well
    // as a full walk.
    TWalkGuard walk(ADataSet);
    // The row itself is left out by its ID. The number is compared exactly and the series is
    // ignored: "123456" of type 1 clashes with "123456" of type 1, but not with type 2 nor with a
    // stored " 123456".
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        if (FieldInt(ADataSet, "ID") != id && Variant::Compare(ADataSet.FieldByName(L("SpPaspType_ID")).Value(), type, false) == 0
            && FieldText(ADataSet, "PaspNum") == ANumber)
            return true;
    return false;
}

void PaspCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(ShownWindow(AEnv.Windows, "Tek_PaspFrm", ADataSet), [&](IOwningWindow* w) {
        // Periods are compared within one document type, so a person may hold documents of
        // different types at the same time.
        if (PeriodsOverlap(AEnv, ADataSet, L("SpPaspType_ID")))
            ReopeningRefusal(
                ADataSet, w, Text("Обнаружено пересечение периодов действия удостоверений личности!"), "BegDatDBEdit");
        // The posted number is trimmed before the search, and an empty one is not searched for, so
        // several rows without a number can coexist.
        const QString number = FieldText(ADataSet, "PaspNum").trimmed();
        // PaspType is read for the message after the search has moved the cursor, so the dataset
        // must be back on the posted row by then.
        if (!number.isEmpty() && PaspNumberTaken(ADataSet, number))
            ReopeningRefusal(ADataSet, w,
                Text("Удостоверение ") + FieldText(ADataSet, "PaspType") + Text(" с номером ") + number + Text(" уже имеется!"),
                "PaspNumDBEdit");
    });
}

void ObjDoljaCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(ShownWindow(AEnv.Windows, "Tek_ObjDoljaFrm", ADataSet), [&](IOwningWindow* w) {
        // Shares are compared without grouping: one share is in force at a time.
        if (PeriodsOverlap(AEnv, ADataSet))
            ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия ДОЛЕЙ!"), "BegDatDBEdit");
        // The same rows can belong to an apartment or a land card, so both are tried and the
        // absent one is skipped.
        for (const char* ref : {"Tek_AppartCardFrm", "Tek_LandCardFrm"})
            if (db::TDataSet* card = OwnerCardRecord(AEnv, ref, ADataSet)) {
                // Numerator and denominator are copied as a pair. On a change from 1/2 to 2/3,
                // taking the numerator alone would leave the card showing 2/2.
                TakeActual(AEnv, *card, "Dolja_Up", ADataSet, "Dolja_Up");
                TakeActual(AEnv, *card, "Dolja_Down", ADataSet, "Dolja_Down");
            }
    });
}

// Adapts CalcPaspText to the handler signature; the function itself needs no environment and stays
// callable from outside this namespace.
void PaspTextCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    CalcPaspText(ADataSet);
}

} // namespace

void CalcPaspText(db::TDataSet& ADataSet)
{
    // Pasp is the target field; without it there is nothing to calculate.
    db::TField* pasp = ADataSet.FindField(L("Pasp"));
    if (!pasp)
        return;
    // The text is built in a local string and stored as the last step, so an exception on the way
    // cannot leave half a text in Pasp.
    try {
        // Type "Паспорт", series "4500", number "123456", 5 March 2001, issuer "ОВД" and code
        // "770-001" give "Паспорт серия 4500 номер 123456 выдан 05.03.2001 ОВД (770-001)". An
        // empty series, number or code drops out together with its label.
        QString s = ADataSet.FieldByName(L("PaspType")).AsString();
        if (const QString ser = FieldText(ADataSet, "PaspSer"); !ser.isEmpty())
            s += Text(" серия ") + ser;
        if (const QString num = FieldText(ADataSet, "PaspNum"); !num.isEmpty())
            s += Text(" номер ") + num;
        // Without a date the word "выдан" is left out too, and the issuer follows directly.
        if (!FieldNull(ADataSet, "PaspDat"))
            s += Text(" выдан ")
                + ADataSet.FieldByName(L("PaspDat")).AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
        // The issuer is added without a test, so an empty one still leaves its leading space in
        // the text.
        s += QLatin1Char(' ') + ADataSet.FieldByName(L("PaspOrg")).AsString();
        if (const QString code = FieldText(ADataSet, "PaspOrgCode"); !code.isEmpty())
            s += QStringLiteral(" (") + code + QLatin1Char(')');
        pasp->SetAsString(s);
    } catch (const std::exception&) {
        // a row without the document's fields keeps its text
    }
}

// Own ties a dataset event to a function under a handler name, and On attaches a further dataset
// or event to a name already given. The names are not checked by the compiler, so a renamed
// handler has to be followed through the On lines.
void RegisterObjectDetailRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("CodeCDS_", deBeforePost, "CodeCDS_BeforePost", &CodeCDS_BeforePost);
    ARegistry.Own("KatZemCDS_", deBeforePost, "KatZemCDS_BeforePost", &KatZemCDS_BeforePost);
    ARegistry.Own("ClassificationCDS_", deBeforePost, "ClassificationCDS_BeforePost", &ClassificationCDS_BeforePost);
    ARegistry.Own("MemorialCDS_", deBeforePost, "MemorialCDS_BeforePost", &MemorialCDS_BeforePost);
    ARegistry.Own("DatesCDS_", deBeforePost, "DatesCDS_BeforePost", &DatesCDS_BeforePost);
    ARegistry.Own("FilesCDS_", deBeforePost, "FilesCDS_BeforePost", &FilesCDS_BeforePost);
    ARegistry.Own("PaspCDS", deBeforePost, "PaspCDSBeforePost", &PaspCDSBeforePost);
    ARegistry.Own("ObjLandCDS", deBeforePost, "ObjLandCDSBeforePost", &ObjLandCDSBeforePost);
    ARegistry.Own("ObjDoljaCDS_", deBeforePost, "ObjDoljaCDS_BeforePost", &ObjDoljaCDS_BeforePost);
    ARegistry.Own("_ObjTransferGNGCDS", deBeforePost, "_ObjTransferGNGCDSBeforePost", &_ObjTransferGNGCDSBeforePost);
    ARegistry.On("_TransferGNGFilesCDS", deBeforePost, "FilesCDS_BeforePost");
    // Change records share the handler of the share rows, which is why that handler first looks
    // for Dat and Content.
    ARegistry.On("ChangesCDS_", deBeforePost, "ObjDoljaCDS_BeforePost");

    ARegistry.Own("CodeCDS_", deAfterPost, "CodeCDS_AfterPost", &CodeCDS_AfterPost);
    // A delete runs the same code as a post, so the card's indicators are worked out again without
    // the removed row.
    ARegistry.On("CodeCDS_", deAfterDelete, "CodeCDS_AfterPost");
    ARegistry.Own("CodeCDS_", deAfterScroll, "CodeCDS_AfterScroll", &CodeCDS_AfterScroll);
    ARegistry.Own("KatZemCDS_", deAfterPost, "KatZemCDS_AfterPost", &KatZemCDS_AfterPost);
    ARegistry.Own("ClassificationCDS_", deAfterPost, "ClassificationCDS_AfterPost", &ClassificationCDS_AfterPost);
    // Unlike the codes, classification needs its own delete handler, as the one for posting relies
    // on the category of the posted row.
    ARegistry.Own("ClassificationCDS_", deAfterDelete, "ClassificationCDS_AfterDelete", &ClassificationCDS_AfterDelete);
    ARegistry.Own("ClassificationCDS_", deAfterScroll, "ClassificationCDS_AfterScroll", &ClassificationCDS_AfterScroll);
    ARegistry.Own("MemorialCDS_", deAfterPost, "MemorialCDS_AfterPost", &MemorialCDS_AfterPost);
    ARegistry.Own("ChecksCDS_", deAfterOpen, "ChecksCDS_AfterOpen", &ChecksCDS_AfterOpen);
    ARegistry.Own("FilesCDS_", deAfterScroll, "FilesCDS_AfterScroll", &FilesCDS_AfterScroll);
    ARegistry.On("_TransferGNGFilesCDS", deAfterScroll, "FilesCDS_AfterScroll");
    ARegistry.Own("PaspCDS", deAfterPost, "PaspCDSAfterPost", &PaspCDSAfterPost);
    ARegistry.Own("ObjDoljaCDS_", deAfterPost, "ObjDoljaCDS_AfterPost", &ObjDoljaCDS_AfterPost);
    // Registered by name alone, without a dataset of its own; the loop below attaches it to the
    // three datasets that show a document text.
    ARegistry.Handler("CalcPaspText", &PaspTextCalcFields);
    for (const char* ds : {"CitizensManyChildrenCDS", "CMCApplicantCDS", "FamilyCDS_"})
        ARegistry.On(ds, deOnCalcFields, "CalcPaspText");
}

} // namespace ormel::client::datasets
