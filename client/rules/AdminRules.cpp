// Administration and catalogue datasets: linked reports, additional fields, users and groups,
// menu and mass-operation journal texts.
#include "client/foundation/DSUnit.h"
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"
#include "shared/OrmelBaseDataSet.h"
#include "shared/ShareKlientServerFunc.h"

namespace ormel::client::datasets {

namespace {

void SpReportsCDSBeforePost(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // The report's name is kept beside its link, so a removed link must take the name with it.
    // When the name is already null the row is left alone.
    if (FieldNull(ADataSet, "LinkedSpReport_ID") && !FieldNull(ADataSet, "LinkedReportName")) {
        EditDataSet(&ADataSet);
        ADataSet.FieldByName(L("LinkedReportName")).Clear();
    }
}

// Walks back from the posted report S along the reports that link to the current one; reaching the
// report S links to means a cycle.
void SpReportsCDSAfterPost(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        const db::TField& link = ADataSet.FieldByName(L("LinkedSpReport_ID"));
        if (link.IsNull())
            return;
        // Both numbers are copied before the walk, because link reads the current row and the walk
        // moves it.
        const int32_t s = ADataSet.FieldByName(L("Id")).AsInteger(), t = link.AsInteger();
        bool cycle = false;
        {
            // The guard lives in this inner block so that it ends before the message and the edit
            // of the link below.
            TWalkGuard walk(ADataSet);
            int32_t current = s;
            // A chain without repeats cannot be longer than the number of rows, so the bound ends
            // the walk whatever the links hold.
            for (int steps = 0; steps <= ADataSet.RecordCount(); ++steps) {
                // Looks for the row that links to the current report and steps back to it. Say
                // report 5 was posted with a link to 8: row 3 links to 5, row 8 links to 3, and
                // reaching 8 closes the ring 8, 3, 5, 8. When no row links to the current report,
                // the walk ends without a cycle.
                if (!ADataSet.Locate(L("LinkedSpReport_ID"), Variant(current)))
                    break;
                current = ADataSet.FieldByName(L("Id")).AsInteger();
                if (current == t) {
                    cycle = true;
                    break;
                }
            }
        }
        if (!cycle)
            return;
        ShowRuleMessage(dmkError,
            QStringLiteral("В связанных отчетах обнаружена циклическая ссылка!\r\n") + QString::number(s)
                + QStringLiteral(" -><- ") + QString::number(t));
        // The row was posted with its link already, so it has to be put back into edit mode before
        // the link can be emptied.
        EditDataSet(&ADataSet);
        ADataSet.FieldByName(L("LinkedSpReport_ID")).Clear();
        Abort();
    });
}

void SpReportsCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        // The two windows are tried one after the other, not as alternatives, since both may be
        // open over this dataset; each has its own commands to refresh.
        if (IOwningWindow* w = GateWindow(AEnv.Windows, L("TReportsFrm"), ADataSet)) {
            w->RefreshCommands(L("CanReports"));
            w->RefreshCommands(L("GetReportSigner"));
        }
        if (IOwningWindow* w = GateWindow(AEnv.Windows, L("TManageReportsFrm"), ADataSet, false, false))
            w->RefreshCommands(L("CanEdit"));
    });
}

IOwningWindow* MoreFieldsWindow(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    // One gate for the extra fields and their items: the handlers of both datasets go through it,
    // so they agree on when the window counts.
    return GateWindow(AEnv.Windows, L("TSprMoreFieldsFrm"), ADataSet, false);
}

void SpMoreFieldsCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(MoreFieldsWindow(AEnv, ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("SpMoreFieldsCDS", ADataSet, w);
        // Column kind 2 goes only with data type 1, the whole number. Type 3 with kind 2 is
        // refused, while a row with no kind passes whatever its type.
        if (ADataSet.FieldByName(L("coreSpDataType_ID")).AsInteger() != 1 && !FieldNull(ADataSet, "coreSpColumnKind_ID")
            && ADataSet.FieldByName(L("coreSpColumnKind_ID")).AsInteger() == 2)
            Refuse(w, dmkError, QStringLiteral("Данный вид колонки допустим только для целочисленного типа данных!"),
                "DataTypeEdit");
        if (FieldText(ADataSet, "FieldText").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Значение секции \"Fields\" обязательно должно быть указано!"), "FieldTextEdit");
    });
}

void SpMoreFieldsCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // The first mark of each kind is replaced by the row's own value. A format of
    // numeric([Precision],[Size]) with 10 and 2 gives cast(<"Fields"> as numeric(10,2)); a format
    // without marks goes in unchanged. The part in angle brackets is literal text here, not a
    // value.
    QString t = FieldText(ADataSet, "SQLFormat");
    for (const char* placeholder : {"Precision", "Size"}) {
        const QString mark = QLatin1Char('[') + L(placeholder) + QLatin1Char(']');
        const qsizetype at = t.indexOf(mark);
        if (at >= 0)
            t.replace(at, mark.size(), FieldText(ADataSet, placeholder));
    }
    ADataSet.FieldByName(L("SQLFormatStr")).SetAsString(QStringLiteral("cast(<\"Fields\"> as ") + t + QLatin1Char(')'));
}

void SpMoreFieldsAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        if (IOwningWindow* w = MoreFieldsWindow(AEnv, ADataSet)) {
            w->RefreshCommands(L("CanEdit"));
            w->RefreshCommands(L("CanItemsEdit"));
        }
    });
}

void SpMoreFieldsItemsCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(MoreFieldsWindow(AEnv, ADataSet), [&](IOwningWindow* w) { RunCheckRows("SpMoreFieldsItemsCDS", ADataSet, w); });
}

IOwningWindow* UsersWindow(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("Tek_UsersFrm"), ADataSet, false);
}

// A group needs a name; users are checked by their card.
void rUsersCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(UsersWindow(AEnv, ADataSet), [&](IOwningWindow* w) {
        // The window says through IsUser whether it is editing a user; only when it is not must
        // the name hold something besides blanks.
        if (!w->Flag(L("IsUser")) && FieldText(ADataSet, "Name").trimmed().isEmpty())
            Refuse(w, dmkWarning, QStringLiteral("Наименование группы обязательно должно быть указано!"), "NameEdit");
    });
}

void rUsersCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        if (IOwningWindow* w = UsersWindow(AEnv, ADataSet))
            w->RefreshCommands(L("SetCheck"));
    });
}

void rUsersCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        if (IOwningWindow* w = UsersWindow(AEnv, ADataSet))
            w->RefreshCommands(L("CanEdit"));
    });
}

// Each check only when the dataset has its field.
bool HasField(const db::TDataSet& ADataSet, const char* AField)
{
    return ADataSet.FindField(L(AField)) != nullptr;
}

// The constants editor asks before a built-in constant is changed, before it posts: asked once.
void ConstCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("TConstFrm"), ADataSet, false, false);
    // Without the constants window the row is posted with none of the checks below.
    if (!w)
        return;
    if (HasField(ADataSet, "ID") && FieldInt(ADataSet, "ID") == 0)
        Refuse(w, dmkError, QStringLiteral("Поле КОД должно содержать целое положительное число!"), nullptr);
    if (HasField(ADataSet, "WorkName") && FieldText(ADataSet, "WorkName").isEmpty())
        Refuse(w, dmkError, QStringLiteral("Поле РАБОЧЕЕ НАИМЕНОВАНИЕ должно быть заполнено!"), "WorkNameEdit");
    if (HasField(ADataSet, "Name") && FieldText(ADataSet, "Name").isEmpty())
        Refuse(w, dmkError, QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!"), "NameEdit");
    // The value is tested for null, while the two names above are tested for empty text.
    if (HasField(ADataSet, "Val") && FieldNull(ADataSet, "Val"))
        Refuse(w, dmkError, QStringLiteral("Поле ЗНАЧЕНИЕ должно быть заполнено!"), "ValEdit");
}

void RepObjCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Asked before the window is looked up, so a system record is confirmed even when it is posted
    // with no window open.
    if (!AEnv.ConfirmSystemRecordChange(ADataSet))
        Abort();
    IOwningWindow* w = GateWindow(AEnv.Windows, L("TManageRepObjFrm"), ADataSet, false, false);
    if (!w)
        return;
    if (FieldInt(ADataSet, "ID") == 0)
        Refuse(w, dmkError, QStringLiteral("Поле КОД должно содержать целое положительное число!"), nullptr);
    if (FieldNull(ADataSet, "SpRepObj_ID"))
        Refuse(w, dmkError, QStringLiteral("Не указана печатная форма!"), "RepObjDBLEdit");
    // The report field is spelled in two ways, so the one the dataset has is used.
    if (FieldNull(ADataSet, HasField(ADataSet, "SpReport_ID") ? "SpReport_ID" : "SpReports_ID"))
        Refuse(w, dmkError, QStringLiteral("Не указана печатная форма!"), "ReportEdit");
    Swallowed([&] {
        const int32_t id = FieldInt(ADataSet, "ID");
        // The window's MaxID only grows: with MaxID 12, posting ID 15 raises it to 15 and posting
        // ID 9 leaves it. It is reached only after the checks, so a refused ID does not count.
        if (id > w->Value(L("MaxID")).AsInteger())
            w->SetValue(L("MaxID"), Variant(id));
    });
}

// The query library's own user: the rows the user may see.
void SpQueryCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Set before the open, because the query runs with the parameter values it has at that moment.
    // A dataset of another class, or one without USERID, opens as it is.
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(&ADataSet))
        if (db::TParam* p = cds->Params().FindParam(L("USERID")))
            p->SetValue(Variant(AEnv.CurrentUserID()));
}

void SpQueryCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        if (IOwningWindow* w = GateWindow(AEnv.Windows, L("TQueryOptionFrm"), ADataSet, false, false))
            w->RefreshCommands(L("CanQuery"));
    });
}

// A library query a card type names stays.
void SpQueryCDSBeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (!AEnv.SprCanDelete(L("SpCardsType"), L("qlMain_ID"), ADataSet))
        Abort();
}

void SpMenuCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    ADataSet.FieldByName(L("Pict")).SetAsBoolean(
        ADataSet.FieldByName(L("IsFolder")).AsBoolean() || ADataSet.FieldByName(L("IsGroup")).AsBoolean());
}

void MassOperCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    ADataSet.FieldByName(L("Name")).SetAsString(
        FieldText(ADataSet, "DatOper") + QLatin1Char(' ') + FieldText(ADataSet, "OperName"));
}

// The card kinds' own columns are shown, not written: only the standard columns of a card are saved.
void CardsCDSAfterOpen(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    shared::PrepareSprCardsFields(ADataSet);
}

void SpQueryEditCDSAfterOpen(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // The details are opened here, once the master is open and has a current row for them to
    // follow.
    OpenDetailDataSets(&ADataSet);
}

// The SQL format of a data type is the one of the database the server runs on.
void SpMoreFieldsCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Done before the open, as the look-up column has to be settled by the time the rows are read.
    // On another database the field keeps the result column it was defined with.
    if (db::TField* f = ADataSet.FindField(L("SQLFormat")); f && shared::UsePostgreSQL())
        f->SetLookupResultField(L("PostgreSQLFormat"));
    // a book that cannot open leaves its look-up column empty; the list of extra fields still opens
    for (const char* name : {"SpDataTypeCDS", "SpColumnKindCDS"})
        try {
            db::TDataSet& book = AEnv.DataSets.ClientDataSet(L(name));
            // A book that is already open is not opened again, but its details still are.
            if (!book.Active())
                book.Open();
            OpenDetailDataSets(&book);
        } catch (const std::exception&) {
        }
}

// A change's own rows go with it.
void ChangesCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Runs before the delete, while the change is still the current row and its details can be
    // found from it.
    AEnv.DeleteDetails(ADataSet);
}

} // namespace

void RegisterAdminRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("CardsCDS", deAfterOpen, "CardsCDSAfterOpen", &CardsCDSAfterOpen);
    ARegistry.Own("SpQueryEditCDS", deAfterOpen, "SpQueryEditCDSAfterOpen", &SpQueryEditCDSAfterOpen);
    ARegistry.Own("SpMoreFieldsCDS", deBeforeOpen, "SpMoreFieldsCDSBeforeOpen", &SpMoreFieldsCDSBeforeOpen);
    ARegistry.Own("ChangesCDS_", deBeforeDelete, "ChangesCDS_BeforeDelete", &ChangesCDS_BeforeDelete);

    ARegistry.Own("SpReportsCDS", deBeforePost, "SpReportsCDSBeforePost", &SpReportsCDSBeforePost);
    ARegistry.Own("SpReportsCDS", deAfterPost, "SpReportsCDSAfterPost", &SpReportsCDSAfterPost);
    ARegistry.Own("SpReportsCDS", deAfterScroll, "SpReportsCDSAfterScroll", &SpReportsCDSAfterScroll);

    ARegistry.Own("SpMoreFieldsCDS", deBeforePost, "SpMoreFieldsCDSBeforePost", &SpMoreFieldsCDSBeforePost);
    ARegistry.Own("SpMoreFieldsCDS", deOnCalcFields, "SpMoreFieldsCDSCalcFields", &SpMoreFieldsCDSCalcFields);
    ARegistry.Own("SpMoreFieldsCDS", deAfterScroll, "SpMoreFieldsCDSAfterScroll", &SpMoreFieldsAfterScroll);
    // Shares by name the handler registered just above, so scrolling the items refreshes the same
    // commands as scrolling the fields.
    ARegistry.On("SpMoreFieldsItemsCDS", deAfterScroll, "SpMoreFieldsCDSAfterScroll");
    ARegistry.Own("SpMoreFieldsItemsCDS", deBeforePost, "SpMoreFieldsItemsCDSBeforePost", &SpMoreFieldsItemsCDSBeforePost);

    ARegistry.Own("rUsersCDS", deBeforePost, "rUsersCDSBeforePost", &rUsersCDSBeforePost);
    ARegistry.Own("rUsersCDS", deAfterPost, "rUsersCDSAfterPost", &rUsersCDSAfterPost);
    ARegistry.Own("rUsersCDS", deAfterScroll, "rUsersCDSAfterScroll", &rUsersCDSAfterScroll);

    ARegistry.Own("ConstCDS", deBeforePost, "ConstCDSBeforePost", &ConstCDSBeforePost);
    ARegistry.Own("RepObjCDS", deBeforePost, "RepObjCDSBeforePost", &RepObjCDSBeforePost);
    ARegistry.Own("SpQueryCDS", deBeforeOpen, "SpQueryCDSBeforeOpen", &SpQueryCDSBeforeOpen);
    ARegistry.Own("SpQueryCDS", deAfterScroll, "SpQueryCDSAfterScroll", &SpQueryCDSAfterScroll);
    ARegistry.Own("SpQueryCDS", deBeforeDelete, "SpQueryCDSBeforeDelete", &SpQueryCDSBeforeDelete);

    ARegistry.Own("SpMenuCDS", deOnCalcFields, "SpMenuCDSCalcFields", &SpMenuCDSCalcFields);
    ARegistry.Own("MassOperCDS", deOnCalcFields, "MassOperCDSCalcFields", &MassOperCDSCalcFields);
}

} // namespace ormel::client::datasets
