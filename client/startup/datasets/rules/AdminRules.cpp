// Administration and catalogue datasets: linked reports, additional fields, users and groups,
// menu and mass-operation journal texts.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"
#include "shared/OrmelBaseDataSet.h"

namespace ormel::client::datasets {

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// Controls and events off for a walk over the dataset; back on and the row current again after it.
class TWalkGuard {
public:
    // The bookmark is taken while the caller's row is still current. A dataset without
    // IOrmelBaseDataSet gets only its controls disabled through DisableControls, with no call to
    // switch its events off.
    explicit TWalkGuard(db::TDataSet& ds)
        : FDataSet(ds)
        , FBase(dynamic_cast<shared::IOrmelBaseDataSet*>(&ds))
        , FMark(ds.GetBookmark())
    {
        FBase ? FBase->DisableControlsAndEvents() : ds.DisableControls();
    }
    ~TWalkGuard()
    {
        // The return to the row comes before the enabling, so the move happens while things are
        // still off. An exception must not leave a destructor, and swallowing it also lets the
        // enabling below run.
        try {
            Back();
        } catch (const std::exception&) {
        }
        FBase ? FBase->EnableControlsAndEvents() : FDataSet.EnableControls();
    }
    void Back()
    {
        // The marked row may be gone by now; then the cursor stays where the walk ended.
        if (FDataSet.BookmarkValid(FMark))
            FDataSet.GotoBookmark(FMark);
    }
    // A copy would enable the controls a second time.
    TWalkGuard(const TWalkGuard&) = delete;
    TWalkGuard& operator=(const TWalkGuard&) = delete;

private:
    db::TDataSet& FDataSet;
    shared::IOrmelBaseDataSet* FBase;
    db::TBookmark FMark;
};

// Keeps the pair consistent: a report whose link was emptied must not go on carrying the linked
// report's name.
void SpReportsCDSBeforePost(TRuleEnvironment&, db::TDataSet& ds)
{
    if (FieldNull(ds, "LinkedSpReport_ID") && !FieldNull(ds, "LinkedReportName")) {
        EditDataSet(&ds);
        ds.FieldByName(L("LinkedReportName")).Clear();
    }
}

// Walks back from the posted report S along the reports that link to the current one; reaching the
// report S links to means a cycle.
void SpReportsCDSAfterPost(TRuleEnvironment&, db::TDataSet& ds)
{
    Swallowed([&] {
        const db::TField& link = ds.FieldByName(L("LinkedSpReport_ID"));
        if (link.IsNull())
            return;
        // Both numbers are copied before the walk, since link belongs to the current row and would
        // read another report's value after Locate.
        const int32_t s = ds.FieldByName(L("Id")).AsInteger(), t = link.AsInteger();
        bool cycle = false;
        {
            // The block ends before the message and the edit below, so the guard has already gone
            // back to the posted row when the link is cleared.
            TWalkGuard walk(ds);
            int32_t current = s;
            // The step limit ends a walk caught in a loop that does not contain T.
            for (int steps = 0; steps <= ds.RecordCount(); ++steps) {
                // Each step looks for a report linking to the current one. If 5 links to 7, and 7
                // is posted linking to 5, S is 7 and T is 5; a Locate that finds 5 has reached T,
                // and the cycle is proved.
                if (!ds.Locate(L("LinkedSpReport_ID"), Variant(current)))
                    break;
                current = ds.FieldByName(L("Id")).AsInteger();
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
        EditDataSet(&ds);
        // The cleared link stays in the edited row; nothing here posts it.
        ds.FieldByName(L("LinkedSpReport_ID")).Clear();
        Abort();
    });
}

void SpReportsCDSAfterScroll(TRuleEnvironment& env, db::TDataSet& ds)
{
    Swallowed([&] {
        // Either window may be absent; each is looked up and refreshed on its own.
        if (IOwningWindow* w = GateWindow(env.Windows, L("TReportsFrm"), ds)) {
            w->RefreshCommands(L("CanReports"));
            w->RefreshCommands(L("GetReportSigner"));
        }
        if (IOwningWindow* w = GateWindow(env.Windows, L("TManageReportsFrm"), ds, false, false))
            w->RefreshCommands(L("CanEdit"));
    });
}

// One window serves both the additional fields and their items, so the rules of both datasets go
// through this gate.
IOwningWindow* MoreFieldsWindow(TRuleEnvironment& env, const db::TDataSet& ds)
{
    return GateWindow(env.Windows, L("TSprMoreFieldsFrm"), ds, false);
}

void SpMoreFieldsCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(MoreFieldsWindow(env, ds), [&](IOwningWindow* w) {
        if (FieldText(ds, "Caption").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Заголовок колонки обязательно должен быть указан!"), "CaptionEdit");
        if (FieldNull(ds, "coreSpDataType_ID"))
            Refuse(w, dmkError, QStringLiteral("Тип данных обязательно должен быть указан!"), "DataTypeEdit");
        // Column kind 2 is accepted only with data type 1: type 3 with kind 2 is refused, type 3
        // with an empty kind passes.
        if (ds.FieldByName(L("coreSpDataType_ID")).AsInteger() != 1 && !FieldNull(ds, "coreSpColumnKind_ID")
            && ds.FieldByName(L("coreSpColumnKind_ID")).AsInteger() == 2)
            Refuse(w, dmkError, QStringLiteral("Данный вид колонки допустим только для целочисленного типа данных!"),
                "DataTypeEdit");
        if (FieldText(ds, "FieldText").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Значение секции \"Fields\" обязательно должно быть указано!"), "FieldTextEdit");
    });
}

// Fills the placeholders of the format from the row's own fields. With SQLFormat
// numeric([Precision],[Size]), Precision 10 and Size 2, the type in the cast becomes
// numeric(10,2). Only the first occurrence of each placeholder is replaced.
void SpMoreFieldsCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    QString t = FieldText(ds, "SQLFormat");
    for (const char* placeholder : {"Precision", "Size"}) {
        const QString mark = QLatin1Char('[') + L(placeholder) + QLatin1Char(']');
        const qsizetype at = t.indexOf(mark);
        // A format without the mark, such as a plain int, is left as it is.
        if (at >= 0)
            t.replace(at, mark.size(), FieldText(ds, placeholder));
    }
    ds.FieldByName(L("SQLFormatStr")).SetAsString(QStringLiteral("cast(<\"Fields\"> as ") + t + QLatin1Char(')'));
}

void SpMoreFieldsAfterScroll(TRuleEnvironment& env, db::TDataSet& ds)
{
    Swallowed([&] {
        if (IOwningWindow* w = MoreFieldsWindow(env, ds)) {
            w->RefreshCommands(L("CanEdit"));
            w->RefreshCommands(L("CanItemsEdit"));
        }
    });
}

void SpMoreFieldsItemsCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(MoreFieldsWindow(env, ds), [&](IOwningWindow* w) {
        // Only Null is refused in these two checks, so 0 passes as a value or a colour.
        if (FieldNull(ds, "DataValueInt"))
            Refuse(w, dmkError, QStringLiteral("Значение поля обязательно должно быть указано!"), "DataValueIntEdit");
        if (FieldNull(ds, "ItemValueInt"))
            Refuse(w, dmkError, QStringLiteral("Цвет ячейки обязательно должен быть указан!"), "ItemValueIntEdit");
    });
}

IOwningWindow* UsersWindow(TRuleEnvironment& env, const db::TDataSet& ds)
{
    return GateWindow(env.Windows, L("Tek_UsersFrm"), ds, false);
}

// A group needs a name; users are checked by their card.
void rUsersCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(UsersWindow(env, ds), [&](IOwningWindow* w) {
        // The window's flag, not the row, tells whether a user or a group is being posted.
        if (!w->Flag(L("IsUser")) && FieldText(ds, "Name").trimmed().isEmpty())
            Refuse(w, dmkWarning, QStringLiteral("Наименование группы обязательно должно быть указано!"), "NameEdit");
    });
}

void rUsersCDSAfterPost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Swallowed([&] {
        if (IOwningWindow* w = UsersWindow(env, ds))
            w->RefreshCommands(L("SetCheck"));
    });
}

void rUsersCDSAfterScroll(TRuleEnvironment& env, db::TDataSet& ds)
{
    Swallowed([&] {
        if (IOwningWindow* w = UsersWindow(env, ds))
            w->RefreshCommands(L("CanEdit"));
    });
}

void SpMenuCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    ds.FieldByName(L("Pict")).SetAsBoolean(ds.FieldByName(L("IsFolder")).AsBoolean() || ds.FieldByName(L("IsGroup")).AsBoolean());
}

void MassOperCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    ds.FieldByName(L("Name")).SetAsString(FieldText(ds, "DatOper") + QLatin1Char(' ') + FieldText(ds, "OperName"));
}

} // namespace

void RegisterAdminRules(TRuleRegistry& r)
{
    r.Own("SpReportsCDS", deBeforePost, "SpReportsCDSBeforePost", &SpReportsCDSBeforePost);
    r.Own("SpReportsCDS", deAfterPost, "SpReportsCDSAfterPost", &SpReportsCDSAfterPost);
    r.Own("SpReportsCDS", deAfterScroll, "SpReportsCDSAfterScroll", &SpReportsCDSAfterScroll);

    r.Own("SpMoreFieldsCDS", deBeforePost, "SpMoreFieldsCDSBeforePost", &SpMoreFieldsCDSBeforePost);
    r.Own("SpMoreFieldsCDS", deOnCalcFields, "SpMoreFieldsCDSCalcFields", &SpMoreFieldsCDSCalcFields);
    r.Own("SpMoreFieldsCDS", deAfterScroll, "SpMoreFieldsCDSAfterScroll", &SpMoreFieldsAfterScroll);
    // The items dataset reuses the handler registered under this name just above, so scrolling
    // through items refreshes the commands of the same window. The name is the registered string,
    // which differs from the function's own.
    r.On("SpMoreFieldsItemsCDS", deAfterScroll, "SpMoreFieldsCDSAfterScroll");
    r.Own("SpMoreFieldsItemsCDS", deBeforePost, "SpMoreFieldsItemsCDSBeforePost", &SpMoreFieldsItemsCDSBeforePost);

    r.Own("rUsersCDS", deBeforePost, "rUsersCDSBeforePost", &rUsersCDSBeforePost);
    r.Own("rUsersCDS", deAfterPost, "rUsersCDSAfterPost", &rUsersCDSAfterPost);
    r.Own("rUsersCDS", deAfterScroll, "rUsersCDSAfterScroll", &rUsersCDSAfterScroll);

    r.Own("SpMenuCDS", deOnCalcFields, "SpMenuCDSCalcFields", &SpMenuCDSCalcFields);
    r.Own("MassOperCDS", deOnCalcFields, "MassOperCDSCalcFields", &MassOperCDSCalcFields);
}

} // namespace ormel::client::datasets
