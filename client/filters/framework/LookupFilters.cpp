/*
 * Narrows reference lists by composing filter texts and putting them on the list or handing them
 * to the editor that shows it. BuildLookupFilter is the centre: it checks which fields the list
 * has, gathers conditions from the arguments and the edited record, and returns one text. The
 * editor functions find the list, settle whether the held value stays visible and whether the list
 * itself is filtered, then call it. WithLookupFilter lends the narrowed list to a callback and
 * restores the former filter. The address, budget code and period functions compose shorter texts
 * of their own.
 */
#include "client/filters/framework/LookupFilters.h"

#include "client/filters/framework/FilterCriteriaBuilder.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetTreeModel.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelTreeListCombo.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace ormel::client::filters {

namespace {

// The Null test is needed because under SQL comparison rules IsDel<>'Y' is not true for Null, so
// unmarked rows would vanish. The outer brackets let it be joined with And.
const QString kNotDeleted = QStringLiteral("((IsDel is Null) Or (IsDel<>'Y'))");

// Lists differ in their columns, so conditions are guarded by this test; a filter naming a missing
// field could not be evaluated. A null data set has no fields.
bool Has(const db::TDataSet* ADataSet, const char* AField)
{
    return ADataSet && ADataSet->FindField(QString::fromLatin1(AField));
}

// B joined to A: "(" + A + ")" + joiner + B, or B alone.
void Join(QString& A, const QString& AJoiner, const QString& B)
{
    if (B.isEmpty())
        return;
    A = A.isEmpty() ? B : QLatin1Char('(') + A + QLatin1Char(')') + AJoiner + B;
}

// An empty mark field means the row is open to any register. The bars around the number keep
// register 5 from matching 15 or 50: the text looks for '%|5|%'.
QString RegisterMarks(const char* AField, int AReestrID)
{
    return QStringLiteral("(%1='' Or %1 Like '%|%2|%')").arg(QLatin1String(AField)).arg(AReestrID);
}

// Like RegisterMarks, but any register of the menu item will do: for 3 and 7 the marks may hold
// |3| or |7|, or be empty. The item's list must not be empty, or the text would end in a dangling
// "or"; BuildLookupFilter checks that first.
QString ItemMarks(const char* AField, const services::TReestrMenuItem& AItem)
{
    QStringList parts;
    for (int id : AItem.ReestrIDList)
        parts << QStringLiteral("(%1 Like '%|%2|%')").arg(QLatin1String(AField)).arg(id);
    return QStringLiteral("((%1='') or ").arg(QLatin1String(AField)) + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Reads a whole number from the current row of the record. A closed or empty data set, a missing
// field and Null all give 0, so callers treat 0 as "no value".
int OwnerInt(db::TDataSet* AOwner, const char* AField)
{
    if (!AOwner || !AOwner->Active() || AOwner->IsEmpty() || !Has(AOwner, AField))
        return 0;
    const db::TField& f = AOwner->FieldByName(QString::fromLatin1(AField));
    return f.IsNull() ? 0 : f.AsInteger();
}

// The documents and owners tables take rights per direction and per owner type; other lists none.
QString RightsTableOf(const db::TDataSet* AList)
{
    if (AList->Name().contains(QLatin1String("SpDocNapr")))
        return QStringLiteral("Docs");
    if (AList->Name().contains(QLatin1String("SpOwnerType")))
        return QStringLiteral("Owners");
    return {};
}

// "(id=1 or id=5)" of the rows the test takes, "(0=1)" when none. The rows are visited whole (the
// text is ANDed to the rest), with the list's screens and events quiet and its row kept.
QString TakenRows(db::TDataSet* AList, const std::function<bool(int AID, const QString& AWithAdm)>& ATake)
{
    services::OpenDataSetIfClosed(AList);
    QStringList ids;
    {
        // The inner block ends the walk before the text is put together.
        services::TDataSetWalk walk(AList, true);
        const db::TField* withAdm = AList->FindField(QStringLiteral("WithAdm"));
        for (AList->First(); !AList->Eof(); AList->Next()) {
            const int id = AList->FieldByName(QStringLiteral("ID")).AsInteger();
            if (ATake(id, withAdm ? withAdm->AsString() : QString()))
                ids << QStringLiteral("id=%1").arg(id);
        }
    }
    // The impossible condition matters: an empty text would be skipped by Join and would show the
    // whole list instead of none of it.
    return ids.isEmpty() ? QStringLiteral("(0=1)") : QLatin1Char('(') + ids.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Built once for the run, per rights table, in the mode that asks the general right and each row's own.
struct TCachedRightsRows {
    QHash<QString, QString> Text;
};

// The ShowDocsWithRightsFilter constant picks the way: "S" asks the general right plus the right
// of rows marked WithAdm and caches the text, "Y" asks CheckUserRights for each row on each call,
// and other values add no condition.
QString RightsRowsCondition(db::TDataSet* AList, const TLookupFilterArgs& AArgs, int AReestrID)
{
    const QString table = RightsTableOf(AList);
    if (table.isEmpty())
        return {};
    const QString mode
        = services::ReadConstValue(QStringLiteral("ShowDocsWithRightsFilter"), QStringLiteral("Y"), true).trimmed();
    if (mode == QLatin1String("S")) {
        QHash<QString, QString>& cached = services::Services().State<TCachedRightsRows>().Text;
        // The key's presence is tested, not its text. Once stored, the text is reused for later
        // editors and records, so a right changed meanwhile does not alter it.
        if (!cached.contains(table)) {
            services::TRightAsk quiet;
            quiet.ShowMessage = false;
            services::TRightQuestion general;
            general.SpBase_ID = services::GetCDSBaseID(AArgs.Owner, 0);
            general.TableName = table;
            // Asked once before the walk, as rows without their own rights share this one answer.
            const bool generally = services::AdmUserCan(general, quiet);
            const QString book = AList->Name().contains(QLatin1String("SpDocNapr")) ? QStringLiteral("SpDocNapr")
                                                                                    : QStringLiteral("SpOwnerType");
            cached[table] = TakenRows(AList, [&](int AID, const QString& AWithAdm) {
                // Only rows with WithAdm='Y' cost a question of their own, which repeats the
                // general one with the book and the row's ID added.
                if (AWithAdm != QLatin1String("Y"))
                    return generally;
                services::TRightQuestion row = general;
                row.SpTableName = book;
                row.Sp_ID = AID;
                return services::AdmUserCan(row, quiet);
            });
        }
        return cached.value(table);
    }
    if (mode == QLatin1String("Y")) {
        return TakenRows(AList, [&](int AID, const QString&) {
            // A fresh copy for each row, so that nothing the check may write into it reaches the
            // next row.
            bool perRecord = AArgs.AdmWithSp;
            return services::CheckUserRights(AArgs.Owner, AReestrID, AArgs.Mode, table, AID, false, perRecord, false, 0, AList);
        });
    }
    return {};
}

} // namespace

// Rows without a base belong to everybody. Without services the base is taken as 0, giving
// "(SpBase_ID Is Null Or SpBase_ID=0)". The brackets allow joining with And.
QString UserBaseCondition()
{
    const int base = services::HasServices() ? services::Services().UserBaseID : 0;
    return QStringLiteral("(SpBase_ID Is Null Or SpBase_ID=%1)").arg(base);
}

void SetListFilter(db::TDataSet* AList, const QString& AFilter)
{
    if (!AList)
        return;
    if (AFilter.trimmed().isEmpty()) {
        services::ClearDataSetFilter(AList);
        return;
    }
    // Setting the same text again is avoided, but filtering is switched on either way, since the
    // text may be present while the filter is off.
    if (AList->Filter() != AFilter)
        AList->SetFilter(AFilter);
    AList->SetFiltered(true);
}

// Conditions are kept in three parts: cond binds every row, types holds the register marks, and
// extra binds only rows without marks when types is present. They are merged near the end, and
// KeepVisible is ORed over the whole.
QString BuildLookupFilter(db::TDataSet* AList, const TLookupFilterArgs& AArgs, bool AApply)
{
    if (!AList)
        return {};
    QString result;
    try {
        // An explicit register wins; otherwise it is looked up from the edited record.
        const int reestr = AArgs.ReestrID != 0 ? AArgs.ReestrID : services::GetDataSetReestrID(AArgs.Owner);
        QString cond = AArgs.BaseFilter, types, extra;
        for (const char* field : {"Calc_AdmSpTypeIDList", "Calc_MainAdmSpTypeIDList"}) {
            if (!Has(AList, field))
                continue;
            QString t;
            // The first source available decides: the register, then the payments register, then
            // the menu item's registers. With none of them t stays empty and Join ignores it.
            if (reestr != 0)
                t = RegisterMarks(field, reestr);
            else if (AArgs.UNPReestr != 0)
                t = RegisterMarks(field, AArgs.UNPReestr);
            else if (AArgs.Item && !AArgs.Item->ReestrIDList.empty())
                t = ItemMarks(field, *AArgs.Item);
            Join(types, QStringLiteral(" And "), t);
        }
        if (Has(AList, "zkSpReestr_ID"))
            Join(cond, QStringLiteral(" and "), QStringLiteral("(zkSpReestr_ID = %1)").arg(reestr));
        if (Has(AList, "IsDel"))
            Join(cond, QStringLiteral(" And "), kNotDeleted);
        if (Has(AList, "MainIsDel"))
            Join(cond, QStringLiteral(" And "), QStringLiteral("((MainIsDel is Null) Or (MainIsDel<>'Y'))"));
        if (AArgs.UNPReestr != 0 && Has(AList, "SpUNPReestr_ID")) {
            const int u = AArgs.UNPReestr;
            // Some payments registers share operation types, so they get a fixed group instead of
            // their own number: 244 offers the rows of 209, 210 and 212. A register outside both
            // groups, say 300, gives " SpUNPReestr_ID=300".
            if (u == 209 || u == 210 || u == 212 || u == 244)
                extra = QStringLiteral("((SpUNPReestr_ID=210) Or (SpUNPReestr_ID=212) Or (SpUNPReestr_ID=209))");
            else if (u == 211 || u == 229 || u == 239 || u == 247)
                extra = QStringLiteral("((SpUNPReestr_ID=210) Or (SpUNPReestr_ID=229) Or (SpUNPReestr_ID=212))");
            else
                extra = QStringLiteral(" SpUNPReestr_ID=%1").arg(u);
        }
        if (Has(AList, "SpBase_ID"))
            Join(cond, QStringLiteral(" And "), UserBaseCondition());
        // the record's contract type: the list's rows of that type, else those of none
        int type = 0;
        // The first non-zero field in this order gives the type; later ones are not read.
        for (const char* f : {"SpArDogType_ID", "MainSpArDogType_ID", "SpLArDogType_ID", "MainSpLArDogType_ID"})
            if (type == 0)
                type = OwnerInt(AArgs.Owner, f);
        if (type != 0) {
            static const QList<int> toCommon = {114, 148, 152, 157, 158, 167, 173, 174};
            const int alt = toCommon.contains(type) ? 168 : (type == 113 || type == 153) ? 164 : type;
            // The basic conditions go on the list before the search, so a deleted row or one of
            // another base does not count as a match. This happens even without AApply, and the
            // last step then removes the filter.
            SetListFilter(AList, cond);
            QString typeCond;
            for (const char* f : {"SpLArDogType_ID", "SpArDogType_ID"}) {
                if (!Has(AList, f))
                    continue;
                bool found = false;
                // Looks for at least one row of the type, because a list with no such row must
                // offer its untyped rows instead of nothing.
                for (AList->First(); !AList->Eof() && !found; AList->Next()) {
                    const db::TField& v = AList->FieldByName(QString::fromLatin1(f));
                    found = !v.IsNull() && (v.AsInteger() == type || v.AsInteger() == alt);
                }
                const QString name = QString::fromLatin1(f);
                // The condition is assigned, not joined: if the list has both fields,
                // SpArDogType_ID, tested second, decides.
                if (!found)
                    typeCond = name + QStringLiteral(" Is Null");
                else if (qstrcmp(f, "SpLArDogType_ID") == 0 && (toCommon.contains(type) || type == 128))
                    typeCond = QStringLiteral("(%1=%2 or %1=168)").arg(name).arg(type);
                else
                    typeCond = QStringLiteral("%1=%2").arg(name).arg(type);
            }
            Join(extra, QStringLiteral(" And "), typeCond);
        }
        // Level 10 goes to cond and binds marked rows as well; other levels go to extra, which
        // marked rows may escape. Level 8 on a list with IsSeasonK is widened by Ur=2 when
        // register marks apply, else by the row with ID 1.
        if (AArgs.Ur != 0 && Has(AList, "Ur")) {
            if (AArgs.Ur == 10)
                Join(cond, QStringLiteral(" and "), QStringLiteral("Ur=10"));
            else if (AArgs.Ur == 8 && Has(AList, "IsSeasonK"))
                Join(extra, QStringLiteral(" and "),
                    types.isEmpty() ? QStringLiteral("((Ur=8) or (ID=1))") : QStringLiteral("((Ur=8) or (Ur=2))"));
            else
                Join(extra, QStringLiteral(" and "), QStringLiteral("Ur=%1").arg(AArgs.Ur));
        }
        if (Has(AList, "IsUser"))
            Join(cond, QStringLiteral(" And "), QStringLiteral("(IsUser='Y' And IsActive='Y' And IsDel<>'Y')"));
        Join(cond, QStringLiteral(" And "), RightsRowsCondition(AList, AArgs, reestr));
        // The result is empty until here, so an error raised earlier returns an empty text.
        result = cond;
        if (!types.isEmpty()) {
            if (!result.isEmpty())
                result += QStringLiteral(" and ");
            result += types;
            // A row with marks already passed the register test in types, so extra is asked only
            // of rows whose marks are empty. No blank is needed before "And", as types ends with a
            // bracket.
            if (!extra.isEmpty())
                result += QStringLiteral("And ((Calc_AdmSpTypeIDList ='' And ") + extra
                    + QStringLiteral(") Or Calc_AdmSpTypeIDList <> '')");
        } else if (!extra.isEmpty()) {
            if (!result.isEmpty())
                result += QStringLiteral(" and ");
            result += extra;
        }
        // Levels 4 and 41 are hidden on such lists unless the caller asks for one of them; a
        // caller naming no level does not see them.
        if (Has(AList, "Ur") && Has(AList, "IsSeasonK") && AArgs.Ur != 4 && AArgs.Ur != 41) {
            if (!result.isEmpty())
                result += QStringLiteral(" and ");
            result += QStringLiteral("Ur<>4 and Ur<>41");
        }
        // Added last and outside the other conditions, so the held row shows even if deleted or of
        // another base: "(...) or (ID=17)". Without the first brackets the text would still rely
        // on And binding before Or.
        if (!AArgs.KeepVisible.isEmpty())
            result = result.isEmpty()
                ? AArgs.KeepVisible
                : QLatin1Char('(') + result + QStringLiteral(") or (") + AArgs.KeepVisible + QLatin1Char(')');
        if (AApply) {
            // An empty text does not touch the list's filter at this step.
            if (!result.isEmpty())
                SetListFilter(AList, result);
            services::OpenDataSetIfClosed(AList);
        } else {
            // The caller takes the text to the editor itself, so the list is left whole, including
            // after the trial filter of the contract type search.
            services::ClearDataSetFilter(AList);
        }
    } catch (const std::exception&) {
        // a list that cannot be narrowed is offered as it is
    }
    return result;
}

void WithLookupFilter(db::TDataSet& AList, const TLookupFilterArgs& AArgs, const std::function<void()>& AFill)
{
    if (!AList.Active())
        AList.Open();
    // Text and switch are saved separately, because a list can hold a filter text that is off.
    // They are read after opening and before BuildLookupFilter changes them.
    const QString filter = AList.Filter();
    const bool filtered = AList.Filtered();
    BuildLookupFilter(&AList, AArgs, true);
    try {
        AFill();
    } catch (...) {
        AList.SetFilter(filter);
        AList.SetFiltered(filtered);
        throw;
    }
    AList.SetFilter(filter);
    AList.SetFiltered(filtered);
}

namespace {

// "ID=<value>" of the value the editor holds, so that it stays in the list.
QString KeepValue(const Variant& AValue)
{
    double d = 0;
    if (AValue.IsEmptyOrNull() || !AValue.TryAsFloat(d) || d == 0)
        return {};
    return QStringLiteral("ID=") + QString::number(qint64(d));
}

// A value that cannot be read counts as Null, so the list is still narrowed, just without a kept
// row.
Variant EditorValue(ui::TOrmelDBLookupComboBox* AEditor)
{
    try {
        return AEditor->EditValue();
    } catch (const std::exception&) {
        return Variant::Null();
    }
}

} // namespace

// The list belongs to the lookup combo nested in the editor; null is returned when the editor or
// that child is missing.
db::TDataSet* ListOf(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor)
        return nullptr;
    const auto* inner = ui::ChildOf<ui::TLookupCombo>(*AEditor);
    return inner ? inner->ListDataSet() : nullptr;
}

// Each link from editor to tree, source and data set may be absent, and the result is then null or
// whatever the source holds.
db::TDataSet* ListOf(ui::TOrmelDBTreeListCombo* AEditor)
{
    const ui::TDataSetTreeModel* tree = AEditor ? AEditor->OrmelProperties().Tree() : nullptr;
    return tree && tree->Source() ? tree->Source()->DataSet() : nullptr;
}

void SetLookupFilter(ui::TOrmelDBLookupComboBox* AEditor, TLookupFilterArgs AArgs)
{
    db::TDataSet* list = ListOf(AEditor);
    if (!list)
        return;
    if (auto* inner = ui::ChildOf<ui::TLookupCombo>(*AEditor))
        services::FitLookupDropDownWidth(inner);
    // Overwrites any KeepVisible of the caller; the arguments come by value, so the caller's copy
    // is unaffected.
    AArgs.KeepVisible = KeepValue(EditorValue(AEditor));
    // With UseComponentFilter the text goes to the editor alone and the shared list loses its
    // filter; without it the list is filtered as well.
    const QString text = BuildLookupFilter(list, AArgs, !AEditor->UseComponentFilter);
    SetDBLookupOriginalFilter(AEditor, text, true);
}

void SetCxLookupFilter(ui::TOrmelDBLookupComboBox* AEditor, TLookupFilterArgs AArgs)
{
    db::TDataSet* list = ListOf(AEditor);
    if (!list)
        return;
    if (auto* inner = ui::ChildOf<ui::TLookupCombo>(*AEditor))
        services::FitLookupDropDownWidth(inner);
    AArgs.KeepVisible = KeepValue(EditorValue(AEditor));
    // Never filters the list itself, whatever UseComponentFilter says: the narrowing rests on the
    // criteria given to the editor.
    SetCxLookupCriteria(AEditor, BuildLookupFilter(list, AArgs, false), true);
}

void SetLookupComboFilter(ui::TOrmelLookupComboBox* AEditor, const TLookupFilterArgs& AArgs)
{
    if (!AEditor || !AEditor->ListDataSet())
        return;
    TLookupFilterArgs args = AArgs;
    // This combo reads no held value here, so a KeepVisible left in the arguments is dropped.
    args.KeepVisible.clear();
    SetLookupComboOriginalFilter(AEditor, BuildLookupFilter(AEditor->ListDataSet(), args, !AEditor->UseComponentFilter), true);
}

void SetCxLookupComboFilter(ui::TOrmelLookupComboBox* AEditor, const TLookupFilterArgs& AArgs)
{
    if (!AEditor || !AEditor->ListDataSet())
        return;
    TLookupFilterArgs args = AArgs;
    args.KeepVisible.clear();
    SetCxLookupComboCriteria(AEditor, BuildLookupFilter(AEditor->ListDataSet(), args, false), true);
}

void ResetLookupComboFilter(ui::TOrmelLookupComboBox* AEditor)
{
    if (!AEditor || !AEditor->ListDataSet())
        return;
    SetLookupComboOriginalFilter(AEditor, QString(), false);
    // Undoes what SetLookupComboFilter did: the list was filtered only if the editor does not
    // filter for itself.
    if (!AEditor->UseComponentFilter)
        services::ClearDataSetFilter(AEditor->ListDataSet());
}

void SetTreeListComboFilter(ui::TOrmelDBTreeListCombo* AEditor, const TLookupFilterArgs& AArgs)
{
    if (db::TDataSet* list = ListOf(AEditor)) {
        TLookupFilterArgs args = AArgs;
        args.KeepVisible.clear();
        // The list itself is always filtered here, so the returned text is not needed.
        BuildLookupFilter(list, args, true);
    }
}

void SetTreeListComboFilterKeepValue(ui::TOrmelDBTreeListCombo* AEditor, TLookupFilterArgs AArgs)
{
    if (db::TDataSet* list = ListOf(AEditor)) {
        AArgs.KeepVisible = KeepValue(AEditor->OrmelProperties().KeyValue());
        BuildLookupFilter(list, AArgs, true);
    }
}

void ClearTreeListComboFilter(ui::TOrmelDBTreeListCombo* AEditor)
{
    if (db::TDataSet* list = ListOf(AEditor))
        services::ClearDataSetFilter(list);
}

void ClearTreeListComboFilterSafe(ui::TOrmelDBTreeListCombo* AEditor) noexcept
{
    // Without this catch an exception leaving a noexcept function would end the program.
    try {
        ClearTreeListComboFilter(AEditor);
    } catch (...) {
        // an editor being closed keeps whatever its list had
    }
}

void FilterLookupByArea(ui::TLookupCombo* AEditor, int AAreaID, bool AShowDeleted)
{
    if (AEditor && AEditor->ListDataSet())
        FilterByArea(AEditor->ListDataSet(), AAreaID, AShowDeleted);
}

void FilterLookupUNPTypes(ui::TOrmelDBLookupComboBox* AEditor, int AUNPReestr)
{
    if (db::TDataSet* list = ListOf(AEditor))
        services::FilterUNPTypesOf(list, AUNPReestr, QString());
}

// Tries a precise filter first and falls back step by step, swallowing standard exceptions: the
// codes with deleted and base conditions, the codes alone, the land condition, and finally no
// filter.
void FilterKBKByDogType(db::TDataSet* DataSet, int ReestrID, int DogTypeID)
{
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return;
    // Declared outside the try so the handler can use it. It is still empty if the error came
    // before it was set or if the kind has its own codes.
    QString landCondition;
    try {
        DataSet->SetFiltered(false);
        QString ids;
        if (db::TDataSet* types = services::MoneyRefDataSet(QStringLiteral("SpAllArDogTypeCDS"))) {
            if (!types->Active())
                types->Open();
            const Variant list = types->Lookup(QStringLiteral("ID"), Variant(int32_t(DogTypeID)), QStringLiteral("SpKBKIDList"));
            // An unknown kind, a missing book and an empty code list all end in an empty text and
            // so in the land condition below.
            ids = list.IsEmptyOrNull() ? QString() : list.AsString().trimmed();
        }
        QString condition;
        if (!ids.isEmpty()) {
            // The stored list "12;15" becomes "ID in (12, 15)".
            condition = QStringLiteral("ID in (")
                + ids.replace(QLatin1Char(';'), QLatin1Char(',')).replace(QLatin1String(","), QLatin1String(", "))
                + QLatin1Char(')');
        } else {
            const int table = services::GetReestrTableNameID(ReestrID);
            landCondition = table == 2 || table == 5 || services::IsReestrInItem(ReestrID, QStringLiteral("sLppJournal"))
                ? QStringLiteral("ForLand='Y'")
                : QStringLiteral("ForLand is Null Or ForLand='' Or ForLand='N'");
            condition = landCondition;
        }
        // The bare condition is set first, then the fuller one is tried; if that raises, the work
        // goes on and filtering is still switched on.
        DataSet->SetFilter(condition);
        try {
            // The brackets are needed because the land condition contains Or: without them the
            // added conditions would bind only to its last alternative.
            DataSet->SetFilter(QLatin1Char('(') + condition + QStringLiteral(") And ") + kNotDeleted + QStringLiteral(" And ")
                + UserBaseCondition());
        } catch (const std::exception&) {
            // the codes of the kind without the deleted and base conditions
        }
        DataSet->SetFiltered(true);
    } catch (const std::exception&) {
        try {
            DataSet->SetFilter(landCondition);
            DataSet->SetFiltered(true);
        } catch (const std::exception&) {
            try {
                DataSet->SetFiltered(false);
                DataSet->SetFilter(QString());
            } catch (const std::exception&) {
            }
        }
    }
}

// Town 5 gives "SpGorod_ID=5 And SpGorod_ID Is Not Null"; -1 gives no town condition. If nothing
// else applies either, the empty text removes the filter.
void FilterByGorod(db::TDataSet* AList, int AGorodID, bool AShowDeleted)
{
    QString f = AGorodID != -1 ? QStringLiteral("SpGorod_ID=%1 And SpGorod_ID Is Not Null").arg(AGorodID) : QString();
    // Joins without adding brackets, so each piece that contains Or must carry its own.
    auto add = [&f](const QString& c) { f = f.isEmpty() ? c : f + QStringLiteral(" And ") + c; };
    if (!AShowDeleted && Has(AList, "IsDel"))
        add(QStringLiteral("(IsDel is Null Or IsDel='N')"));
    if (Has(AList, "SpBase_ID"))
        add(UserBaseCondition());
    SetListFilter(AList, f);
}

// The settlement decides whether there is a place condition: with ANpID -1 there is none, even if
// a town is given. AAlwaysStreetForGorod swaps the settlement condition for the town's, or for
// none if the town is -1. No base condition is added.
void FilterByNpOrGorod(db::TDataSet* AList, int ANpID, int AGorodID, bool AShowDeleted, bool AAlwaysStreetForGorod)
{
    QString f;
    if (ANpID != -1)
        f = AAlwaysStreetForGorod ? (AGorodID == -1 ? QString() : QStringLiteral("(SpGorod_ID=%1)").arg(AGorodID))
                                  : QStringLiteral("(SpNp_ID=%1)").arg(ANpID);
    if (!AShowDeleted && Has(AList, "IsDel"))
        f = f.isEmpty() ? kNotDeleted : f + QStringLiteral(" And ") + kNotDeleted;
    SetListFilter(AList, f);
}

void FilterByArea(db::TDataSet* AList, int AAreaID, bool AShowDeleted)
{
    // Matches the area itself and rows that name it as their main area. The outer brackets hold
    // the Or together when add appends more.
    QString f = AAreaID != -1 ? QStringLiteral("((SpArea_ID=%1) or (AreaMain_ID=%1))").arg(AAreaID) : QString();
    auto add = [&f](const QString& c) { f = f.isEmpty() ? c : f + QStringLiteral(" And ") + c; };
    if (!AShowDeleted && Has(AList, "IsDel"))
        add(kNotDeleted);
    if (Has(AList, "SpBase_ID"))
        add(UserBaseCondition());
    SetListFilter(AList, f);
}

namespace {

const QString kNoPeriodType = QStringLiteral("Не удалось определить периодичность начисления.\r\nОбратитесь к администратору.");

// Type 0 means unknown: the list is then left whole so a period can still be chosen, with the
// error box only on request.
void FilterPeriodsByType(db::TDataSet* APeriods, int AType, bool AShowError)
{
    if (!APeriods)
        return;
    if (AType != 0) {
        SetListFilter(APeriods, QStringLiteral("SpPeriodType_ID=") + QString::number(AType));
        return;
    }
    if (AShowError)
        services::ShowError(kNoPeriodType);
    services::ClearDataSetFilter(APeriods);
}

} // namespace

// Scheme 0 returns before the book is opened. An unknown scheme and one without a period type also
// give 0.
int PeriodTypeOfTheme(int AThemeID)
{
    if (AThemeID == 0)
        return 0;
    db::TDataSet& themes = services::RefBookDataSet(QStringLiteral("SpUNPThremeCDS"));
    services::OpenDataSetIfClosed(&themes);
    const Variant v = themes.Lookup(QStringLiteral("ID"), Variant(int32_t(AThemeID)), QStringLiteral("SpPeriodType_ID"));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

void FilterPeriodsByTheme(db::TDataSet* APeriods, int AThemeID, bool AShowError)
{
    if (!APeriods)
        return;
    services::OpenDataSetIfClosed(APeriods);
    FilterPeriodsByType(APeriods, PeriodTypeOfTheme(AThemeID), AShowError);
}

void FilterPeriodsBySubject(db::TDataSet* AOwner, db::TDataSet* APeriods, bool AShowError)
{
    // A closed or empty owner, or one without Subj_ID, gives subject 0; the subject is then not
    // looked up and the unknown type route is taken.
    const int subject = AOwner ? OwnerInt(AOwner, "Subj_ID") : 0;
    FilterPeriodsByType(APeriods, subject ? services::GetSubjPeriodTypeID(subject) : 0, AShowError);
}

void FilterPeriodsForPayment(
    db::TDataSet* APayment, db::TDataSet* AContract, db::TDataSet* APeriods, bool AShowError, int AUNPReestr)
{
    // these payments registers have no period type of their own to miss
    const bool quiet = AUNPReestr == 202 || AUNPReestr == 211 || AUNPReestr == 239 || AUNPReestr == 247;
    // The payment's own scheme comes first; the contract is consulted only when that is 0. With
    // register 202 and no scheme in either, the periods are unfiltered and no box appears, even if
    // AShowError is set.
    int theme = APayment ? OwnerInt(APayment, "SpUNPThreme_ID") : 0;
    if (theme == 0 && AContract)
        theme
            = services::GetUNPThremeForArDog(AUNPReestr, OwnerInt(AContract, "Arenda_ID"), OwnerInt(AContract, "SpArDogType_ID"));
    FilterPeriodsByTheme(APeriods, theme, AShowError && !quiet);
}

} // namespace ormel::client::filters
