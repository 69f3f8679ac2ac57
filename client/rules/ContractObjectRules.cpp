// The objects of lease and land-lease contracts, their formulas and shares over periods, the formula
// library, the formulas of a contract and the land-use purposes of a land object.
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// The objects form a contract object's working dataset serves, through its gate.
IOwningWindow* ObjectsForm(TRuleEnvironment& AEnv, const db::TDataSet& AArObj, bool AIsEvent = true, bool AControls = true)
{
    return GateWindow(AEnv.Windows.FormOf(AArObj), AArObj, AIsEvent, AControls);
}

// The null test comes first, so the register look-up runs only for a row that names a register. A
// row without one counts as not land, and the land checks and the land form of the delete test are
// then left out.
bool IsLandReestr(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return !FieldNull(ADataSet, "SpReestr_ID") && AEnv.ReestrQueryNameID(FieldInt(ADataSet, "SpReestr_ID")) == 3;
}

int32_t FormReestr(const IOwningWindow* AWindow)
{
    // An empty value becomes 0, and that 0 is then passed as the kind to the LArDogTypeRequires
    // questions.
    const Variant reestr = AWindow->Value(L("Reestr"));
    return reestr.IsEmptyOrNull() ? 0 : reestr.AsInteger();
}

void ArObjCDS_BeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    // The books are opened here only when the environment asks for it; otherwise the dataset opens
    // without touching them.
    if (AEnv.SprBeforeOpen)
        OpenBooks(AEnv, {"SpReestrCDS", "SpKvartalCDS", "SpZonaCDS"});
}

// The land-lease card shows its objects page unless one of its main pages is current.
void ShowLandObjectsPage(TRuleEnvironment& AEnv)
{
    Swallowed([&] {
        IOwningWindow* card = AEnv.Windows.Find(L("Tek_LArCardFrm"));
        if (!card)
            return;
        const QString current = card->CurrentPage();
        // A user who already stands on one of these three pages is not moved.
        for (const char* page : {"ArObjTab", "MainTab", "NPMainTab"})
            if (current == L(page))
                return;
        // The objects page is preferred, then NPMainTab if it is visible. MainTab is the last
        // resort and is taken without asking whether it is visible.
        card->ShowPage(card->PageVisible(L("ArObjTab")) ? L("ArObjTab")
                : card->PageVisible(L("NPMainTab"))     ? L("NPMainTab")
                                                        : L("MainTab"));
    });
}

// A land object of a kind that asks for a purpose needs a current purpose row holding it.
void RequirePurpose(TRuleEnvironment& AEnv, IOwningWindow* AForm, const char* AField, const QString& AText)
{
    db::TDataSet* purposes = AForm->DataSet(L("_LNaznCDS"));
    // The purposes may not have been opened yet. They are opened with their details first, because
    // a closed dataset would say nothing about whether a purpose was entered.
    if (purposes && !purposes->Active()) {
        purposes->Open();
        OpenDetailDataSets(purposes);
    }
    // Only the current row is looked at, so a purpose held by another row does not satisfy the
    // rule.
    if (purposes && !purposes->IsEmpty() && !FieldNull(*purposes, AField))
        return;
    // The flag is set and the page is shown before the refusal, so the form already stands where
    // the correction is made when the message appears.
    AForm->SetValue(L("MustCorrectLNazn"), Variant(true));
    ShowLandObjectsPage(AEnv);
    Refuse(AForm, dmkError, AText, nullptr);
}

void ArObjCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The checks belong to the form and run only when the gate yields one. The contract key below
    // is filled in either case.
    Gated(ObjectsForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("ArObjCDS_", ADataSet, w);
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(w, dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
        // This return leaves only the lambda: an object that is not land skips the purpose checks
        // but still gets its contract key below.
        if (!IsLandReestr(AEnv, ADataSet))
            return;
        // The kind comes from the form's own register value, not from the row that IsLandReestr
        // has just judged.
        const int32_t kind = FormReestr(w);
        const QString hint = Text("\r\nНажмите кнопку \"КОЭФФИЦИЕНТЫ\" и укажите тип использования.");
        if (AEnv.LArDogTypeRequiresOblNazn(kind))
            RequirePurpose(AEnv, w, "SpLOblNazn_ID",
                Text("В соответствии с настройками системы тип использования объекта договора по региональной/областной "
                     "классификации обязательно должен быть заполнен!")
                    + hint);
        if (AEnv.LArDogTypeRequiresLComNazn(kind)) {
            IOwningWindow* card = AEnv.Windows.Find(L("Tek_LArCardFrm"));
            // The document's name only completes the message. Without an open card it stays empty
            // and the check is made all the same.
            const QString docName = card ? card->Value(L("DocNameRod")).AsString() : QString();
            RequirePurpose(AEnv, w, "SpLComNazn_ID",
                Text("В соответствии с настройками системы тип использования объекта ") + docName
                    + Text(" по общей классификации обязательно должен быть заполнен!") + hint);
        }
    });
    // rows posted by code belong to their contract too
    try {
        // Key_ID is copied only into an empty Arenda_ID, so a contract already set is never
        // overwritten. A dataset without Key_ID is left as it is, and a failure while copying is
        // dropped so that it does not stop the post.
        if (FieldNull(ADataSet, "Arenda_ID") && ADataSet.FindField(L("Key_ID")))
            ADataSet.FieldByName(L("Arenda_ID")).SetValue(ADataSet.FieldByName(L("Key_ID")).Value());
    } catch (const std::exception&) {
    }
}

// One main object, and the object count written into the contract.
void RefreshObjectsForm(IOwningWindow* AForm)
{
    AForm->RefreshCommands(L("RefreshIsOsn"));
    AForm->RefreshCommands(L("RecalcArObjCount"));
}

void ArObjCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(ObjectsForm(AEnv, ADataSet), RefreshObjectsForm);
}

void ArObjCDS_AfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // A deletion changes the object count and may take the main object away, so the same two
    // commands run as after a post.
    if (IOwningWindow* w = ObjectsForm(AEnv, ADataSet))
        RefreshObjectsForm(w);
}

// The form stops listening while the object and its details go.
class TQuietForm {
public:
    // A missing or hidden form is stored as null, which makes both the constructor and the
    // destructor do nothing.
    explicit TQuietForm(IOwningWindow* AForm)
        : FForm(AForm && AForm->Visible() ? AForm : nullptr)
    {
        if (FForm)
            FForm->SetValue(L("IsEvent"), Variant(false));
    }
    // Events are turned on again on every way out of the scope, including an exception thrown by a
    // refusal or by the deletion of details.
    ~TQuietForm()
    {
        if (FForm)
            FForm->SetValue(L("IsEvent"), Variant(true));
    }
    // Copying is forbidden because the destructor of a copy would turn the events on while the
    // original still needs them off.
    TQuietForm(const TQuietForm&) = delete;
    TQuietForm& operator=(const TQuietForm&) = delete;

private:
    // Borrowed from the window list and not owned; the form has to outlive this object.
    IOwningWindow* FForm;
};

void ArObjCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Declared first, so the form stays quiet through the check and the whole deletion of details,
    // not only a part of it.
    TQuietForm quiet(AEnv.Windows.FormOf(ADataSet));
    // A row that names no object has no parts that could be sublet, so it goes without the
    // question. For the others the check is told whether the object is land.
    if (!FieldNull(ADataSet, "Obj_ID") && !AEnv.CanDelArObj(ADataSet, IsLandReestr(AEnv, ADataSet)))
        Refuse(nullptr, dmkWarning,
            Text("Объект не может быть удален, так как одна или несколько его частей выступают в качестве объектов "
                 "субаренды в данном договоре!"),
            nullptr);
    // The details go only after the check above, and before the row itself, since this handler
    // runs ahead of the deletion.
    AEnv.DeleteDetails(ADataSet);
}

void ArObjCDS_AfterInsert(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        IOwningWindow* card = AEnv.Windows.Find(L("Tek_ArCardFrm"));
        // The datasets are compared by address: the card is told only about inserts into the very
        // dataset it shows, not into another one served by the same rule.
        if (card && card->DataSet(L("ArObjCDS_")) == &ADataSet)
            card->RefreshCommands(L("ObjCountChanged"));
    });
}

void ArObjCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // AControls is passed as false here, unlike in the post and delete rules, which keep the
    // default.
    Gated(ObjectsForm(AEnv, ADataSet, true, false), [](IOwningWindow* w) { w->RefreshCommands(L("_CanEdit")); });
}

void ArObjCDS_CalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    CalcFullKNum(ADataSet);
    CalcDoljaFields(ADataSet, RoundWhole(AEnv));
    db::TField* type = ADataSet.FindField(L("ObjType"));
    // Both fields are looked up with FindField, so a dataset that lacks either of them still gets
    // its other calculated fields. A row without an object has its type cleared; with an object,
    // an empty Parent_ID makes it a whole object and a filled one a part.
    if (type && ADataSet.FindField(L("Parent_ID"))) {
        if (FieldNull(ADataSet, "Obj_ID"))
            type->Clear();
        else
            type->SetAsString(FieldNull(ADataSet, "Parent_ID") ? Text("Объект") : Text("ПодОбъект"));
    }
    CalcAreaName(ADataSet);
}

// ---- the formulas of an object, through the objects form of its master ----

IOwningWindow* FormulaObjectsForm(TRuleEnvironment& AEnv, const db::TDataSet& AFormulas)
{
    // a form that reads the formulas per object keeps them as its own rows
    if (IOwningWindow* own = AEnv.Windows.FormOf(AFormulas))
        return GateWindow(own, AFormulas);
    // Without a form of their own, the formulas are followed through their master source to the
    // objects dataset and to its form. Any missing link gives null, which the callers take as
    // nothing to check. The gate still receives the formulas dataset, not the master.
    db::TDataSource* source = AFormulas.MasterSource();
    db::TDataSet* master = source ? source->DataSet() : nullptr;
    return master ? GateWindow(AEnv.Windows.FormOf(*master), AFormulas) : nullptr;
}

// A formula is named; its period and its season run forward.
void FormulaChecks(IOwningWindow* AWindow, const db::TDataSet& ADataSet, bool ASeason)
{
    if (FieldNull(ADataSet, "Formula_ID"))
        Refuse(AWindow, dmkError, Text("Не указана формула расчета!!!"), "FormulaDBLEdit");
    if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
        Refuse(
            AWindow, dmkError, Text("Дата начала действия формулы не может быть позже даты окончания действия!"), "BegDatDBEdit");
    // The season is checked only when the caller asks for it and the row is marked "Y". Contract
    // formulas pass false and stop here.
    if (!ASeason || FieldText(ADataSet, "IsSeasonal") != QLatin1String("Y"))
        return;
    if (FieldNull(ADataSet, "BegMonth"))
        Refuse(AWindow, dmkError, Text("Укажите месяц начала сезонности!"), "BegMonthDBLEdit");
    if (FieldNull(ADataSet, "EndMonth"))
        Refuse(AWindow, dmkError, Text("Укажите месяц окончания сезонности!"), "EndMonthDBLEdit");
    // A season must lie within one calendar year: from 11 to 2 is refused because 2 < 11, while
    // from 5 to 5 passes as a season of a single month.
    if (FieldInt(ADataSet, "EndMonth") < FieldInt(ADataSet, "BegMonth"))
        Refuse(AWindow, dmkError, Text("Месяц начала сезонности превышает месяц окончания!"), "EndMonthDBLEdit");
}

void _ArObjFCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(FormulaObjectsForm(AEnv, ADataSet), [&](IOwningWindow* w) { FormulaChecks(w, ADataSet, true); });
}

// Two formulas of one object at once are counted twice: fine for a seasonal and a year-round one
// when the user says so, refused otherwise.
void _ArObjFCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = FormulaObjectsForm(AEnv, ADataSet);
    if (!w)
        return;
    // The overlap is looked for after the post, which is why a refusal has to reopen the row
    // instead of merely stopping the post.
    if (!AEnv.PeriodsApart(ADataSet, QString())) {
        // Whether the overlap may be accepted depends on the formula of the posted row: without a
        // seasonal coefficient it is refused at once, with one the user decides.
        if (!AEnv.HasSeasonKoef(FieldInt(ADataSet, "Formula_ID")))
            ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия Формул!"), "BegDatDBEdit");
        // A "no" leads to the same reopening, but with an empty text, because the question has
        // already explained the reason.
        if (!AEnv.AskContinue(
                Text("Обнаружено пересечение периодов действия Формул!\r\nПри одновременном действии более одной формулы "
                     "расчет планируемой АП будет произведен дважды с суммированием результатов (применимо для случая "
                     "сезонного и несезонного использоваиня объекта с различными формулами расчета)")))
            ReopeningRefusal(ADataSet, w, QString(), "BegDatDBEdit");
    }
    // Comes last, after the overlap has been settled, so the form's formula information is
    // refreshed from a row that stays.
    Swallowed([&] { w->RefreshCommands(L("SetCDSFormulaInfo")); });
}

void _ArObjFCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (IOwningWindow* w = FormulaObjectsForm(AEnv, ADataSet)) {
        w->RefreshCommands(L("_CanEdit"));
        w->RefreshCommands(L("CheckSeasonalVisible"));
    }
}

// ---- shares of an object ----

void RefuseNegativeShare(IOwningWindow* AWindow, const db::TDataSet& ADataSet)
{
    // Empty fields pass both tests. Zero is allowed above the line but not below it: 0/5 passes,
    // 5/0 is refused.
    if (!FieldNull(ADataSet, "Dolja_Up") && FieldFloat(ADataSet, "Dolja_Up") < 0)
        Refuse(AWindow, dmkError, Text("Числитель должен быть неотрицательным числом!"), "DoljaUpDBEdit");
    if (!FieldNull(ADataSet, "Dolja_Down") && FieldFloat(ADataSet, "Dolja_Down") <= 0)
        Refuse(AWindow, dmkError, Text("Знаменатель должен быть положительным числом!"), "DoljaDownDBEdit");
}

QString ShareOutOfRange(double AShare)
{
    // The share arrives as a fraction and is shown in percent: 1.25 is reported as 125%.
    return FloatText(AShare * 100) + Text("%.\r\nДоля должна быть в промежутке от 0% до 100%!!!");
}

void _ArObjDoljaCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_ArObjDoljaFrm"), ADataSet);
    if (!w)
        return;
    RunCheckRows("_ArObjDoljaCDS", ADataSet, w);
    RefuseNegativeShare(w, ADataSet);
    const double down = FieldFloat(ADataSet, "Dolja_Down");
    // A missing denominator counts as 1, so 3 without one gives 3 and is refused, while 1 over 4
    // gives 0.25 and passes. The numerator is taken as it is; it gets no default of 1 as in
    // LNaznCDS_BeforePost.
    const double share = FieldFloat(ADataSet, "Dolja_Up") / (down > 0 ? down : 1.0);
    if (share < 0 || share > 1)
        Refuse(w, dmkError, Text("Для данного объекта доля составляет ") + ShareOutOfRange(share), "DoljaUpDBEdit");
}

void _ArObjDoljaCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_ArObjDoljaFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        // Each share was checked by itself before the post; here its period is compared with the
        // others, and an overlap reopens the row.
        if (!AEnv.PeriodsApart(ADataSet, QString()))
            ReopeningRefusal(
                ADataSet, w, Text("Обнаружено пересечение периодов действия долей объекта договора!"), "BegDatDBEdit");
    });
}

// ---- the formula library and the formulas of a contract ----

IOwningWindow* FormulaConstructor(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("TFormulaFrm"), ADataSet, false);
}

void FormulaCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    // Opened unconditionally, without asking SprBeforeOpen as the object and purpose rules do.
    OpenBooks(AEnv, {"SpMonthCDS"});
}

void FormulaCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The name is demanded only while the constructor window is there; a formula posted without it
    // is not checked.
    if (IOwningWindow* w = FormulaConstructor(AEnv, ADataSet); w && FieldNull(ADataSet, "Name"))
        Refuse(w, dmkWarning, Text("Укажите название формулы!"), "NameDBEdit");
}

void FormulaCDSBeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.DeleteDetails(ADataSet);
}

void FormulaCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(FormulaConstructor(AEnv, ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("ReInitAllKoefData")); });
}

IOwningWindow* ContractFormulasForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("Tek_ArFormulaFrm"), ADataSet, false);
}

void ArFormulaCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The last argument is false because the season is not checked for contract formulas; the name
    // and the period are.
    Gated(ContractFormulasForm(AEnv, ADataSet), [&](IOwningWindow* w) { FormulaChecks(w, ADataSet, false); });
}

void ArFormulaCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = ContractFormulasForm(AEnv, ADataSet);
    // There is no question about seasonal formulas here: any overlap is refused, unlike in
    // _ArObjFCDSAfterPost.
    if (w && !AEnv.PeriodsApart(ADataSet, QString()))
        ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия Формул!"), "BegDatDBEdit");
}

// ---- land-use purposes ----

void LNaznCDS_BeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    if (AEnv.SprBeforeOpen)
        OpenBooks(AEnv,
            {"SpLNaznCDS", "SpLComNaznCDS", "SpLKNaznCDS", "SpLZNaznCDS", "SpLZNaznNlgCDS", "SpKvartalCDS", "SpLOblNaznCDS"});
}

// The classification is chosen in a list or a tree, whichever the form shows.
void RefuseClassification(IOwningWindow* AWindow, const QString& AText, const char* AList, const char* ATree)
{
    // The name returned is the editor that will take the focus. The tree is the fallback and is
    // not itself tested for visibility.
    Refuse(AWindow, dmkError, AText, AWindow->EditorVisible(L(AList)) ? AList : ATree);
}

void LNaznCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_LNaznFrm"), ADataSet);
    if (!w)
        return;
    bool none = true;
    // The flag survives only if all six classifications are empty; a single filled one spares the
    // user the question.
    for (const char* f : {"SpLNazn_ID", "SpLComNazn_ID", "SpLOblNazn_ID", "SpLZNazn_ID", "SpLKNazn_ID", "SpLZNaznNlg_ID"})
        none = none && FieldNull(ADataSet, f);
    if (none && !AEnv.AskContinue(Text("Информация о типе использования не заполнена!\r\nПродолжить выполнение операции?"))) {
        // The focus is set before Abort, since nothing after Abort would run.
        w->FocusEditor(L("LNaznDBLEdit"));
        Abort();
    }
    const int32_t kind = FormReestr(w);
    // These demands come after the question, so agreeing to go on with no purpose at all does not
    // waive a classification that the settings require.
    if (AEnv.LArDogTypeRequiresLComNazn(kind) && FieldNull(ADataSet, "SpLComNazn_ID"))
        RefuseClassification(w,
            Text("В соответствии с настройками системы тип использования по общей классификации обязательно должен быть "
                 "заполнен!"),
            "LComNaznDBLEdit", "LComNaznTreeEdit");
    if (AEnv.LArDogTypeRequiresOblNazn(kind) && FieldNull(ADataSet, "SpLOblNazn_ID"))
        RefuseClassification(w,
            Text("В соответствии с настройками системы тип использования по региональной/областной классификации "
                 "обязательно должен быть заполнен!"),
            "LOblNaznDBLEdit", "LOblNaznTreeEdit");
    if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
        Refuse(w, dmkError, Text("Дата начала действия не может быть позже даты \r\nокончания действия!"), "BegDatDBEdit");
    // Must come before the share is computed: the defaults below would turn a negative numerator
    // or denominator into 1 and hide it.
    RefuseNegativeShare(w, ADataSet);
    // an empty numerator stands for the whole
    const double up = FieldFloat(ADataSet, "Dolja_Up"), down = FieldFloat(ADataSet, "Dolja_Down");
    // An empty or zero numerator and an empty denominator each count as 1. Nothing over 4 gives
    // 0.25, both empty give 1, the whole, and 3 over 2 gives 1.5 and is refused.
    const double share = (up > 0 ? up : 1.0) / (down > 0 ? down : 1.0);
    if (share > 1)
        Refuse(w, dmkError, Text("Доля составляет ") + ShareOutOfRange(share), "DoljaUpDBEdit");
}

void LNaznCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_LNaznFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        // One row can be within the whole while the rows together are not: 0.6 and 0.5 each pass
        // before the post, but their sum of 1.1 is refused here.
        if (!AEnv.SharesAtMostWhole(ADataSet, QString()))
            ReopeningRefusal(ADataSet, w, Text("Суммарная доля по типам использования превышает 100%!"), "DoljaUpDBEdit");
    });
}

} // namespace

void RegisterContractObjectRules(TRuleRegistry& ARegistry)
{
    // Own ties a dataset, an event, a rule name and its function together in one call. The dataset
    // names must match exactly those the rest of the program uses, trailing underscores included.
    ARegistry.Own("ArObjCDS_", deBeforeOpen, "ArObjCDS_BeforeOpen", &ArObjCDS_BeforeOpen);
    ARegistry.Own("ArObjCDS_", deBeforePost, "ArObjCDS_BeforePost", &ArObjCDS_BeforePost);
    ARegistry.Own("ArObjCDS_", deAfterPost, "ArObjCDS_AfterPost", &ArObjCDS_AfterPost);
    ARegistry.Own("ArObjCDS_", deBeforeDelete, "ArObjCDS_BeforeDelete", &ArObjCDS_BeforeDelete);
    ARegistry.Own("ArObjCDS_", deAfterDelete, "ArObjCDS_AfterDelete", &ArObjCDS_AfterDelete);
    ARegistry.Own("ArObjCDS_", deAfterInsert, "ArObjCDS_AfterInsert", &ArObjCDS_AfterInsert);
    ARegistry.Own("ArObjCDS_", deAfterScroll, "ArObjCDS_AfterScroll", &ArObjCDS_AfterScroll);
    ARegistry.Own("ArObjCDS_", deOnCalcFields, "ArObjCDS_CalcFields", &ArObjCDS_CalcFields);

    ARegistry.Own("_ArObjFCDS", deBeforePost, "_ArObjFCDSBeforePost", &_ArObjFCDSBeforePost);
    ARegistry.Own("_ArObjFCDS", deAfterPost, "_ArObjFCDSAfterPost", &_ArObjFCDSAfterPost);
    ARegistry.Own("_ArObjFCDS", deAfterScroll, "_ArObjFCDSAfterScroll", &_ArObjFCDSAfterScroll);
    ARegistry.Own("_ArObjDoljaCDS", deBeforePost, "_ArObjDoljaCDSBeforePost", &_ArObjDoljaCDSBeforePost);
    ARegistry.Own("_ArObjDoljaCDS", deAfterPost, "_ArObjDoljaCDSAfterPost", &_ArObjDoljaCDSAfterPost);

    ARegistry.Own("FormulaCDS", deBeforeOpen, "FormulaCDSBeforeOpen", &FormulaCDSBeforeOpen);
    ARegistry.Own("FormulaCDS", deBeforePost, "FormulaCDSBeforePost", &FormulaCDSBeforePost);
    ARegistry.Own("FormulaCDS", deBeforeDelete, "FormulaCDSBeforeDelete", &FormulaCDSBeforeDelete);
    ARegistry.Own("FormulaCDS", deAfterScroll, "FormulaCDSAfterScroll", &FormulaCDSAfterScroll);
    ARegistry.Own("ArFormulaCDS", deBeforePost, "ArFormulaCDSBeforePost", &ArFormulaCDSBeforePost);
    ARegistry.Own("ArFormulaCDS", deAfterPost, "ArFormulaCDSAfterPost", &ArFormulaCDSAfterPost);

    // A rule shared by several datasets is registered once under its name and then attached to
    // each of them with On.
    ARegistry.Handler("LNaznCDS_BeforeOpen", &LNaznCDS_BeforeOpen);
    for (const char* ds : {"LNaznCDS_", "_NaznCDS", "_OwnerKaznaLNaznCDS"})
        ARegistry.On(ds, deBeforeOpen, "LNaznCDS_BeforeOpen");
    ARegistry.Handler("LNaznCDS_BeforePost", &LNaznCDS_BeforePost);
    ARegistry.Handler("LNaznCDS_AfterPost", &LNaznCDS_AfterPost);
    // The post rules are attached to two of the three datasets only; _OwnerKaznaLNaznCDS shares
    // just the opening of the books.
    for (const char* ds : {"LNaznCDS_", "_NaznCDS"}) {
        ARegistry.On(ds, deBeforePost, "LNaznCDS_BeforePost");
        ARegistry.On(ds, deAfterPost, "LNaznCDS_AfterPost");
    }
}

} // namespace ormel::client::datasets
