/*
 * Reads and writes datasets on behalf of the windows bound to them: it writes fields without
 * waking the screen, works out free category periods and balance totals by walking rows, and moves
 * tree focus. The caller's own dataset is used, so its cursor and edit state are shared with those
 * windows. Pending edits are posted before periods are computed, because the walks read the rows
 * as they stand. A second group switches editors between edit and read-only; the program-wide
 * colours kept here serve whenever a caller passes no valid colour.
 */
#include "client/services/checks/EditorHelpers.h"

#include "client/foundation/DSUnit.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "shared/OrmelQuery.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <optional>

namespace ormel::client::services {

void SetFieldValueQuiet(db::TDataSet* ADataSet, const QString& AFieldName, const Variant& AValue, bool AWithoutLog)
{
    // Events and controls are both switched back on in the catch block as well as after it, in
    // reverse order. A way out that missed one would leave the dataset with its events or controls
    // off.
    SwitchOffEvents(ADataSet);
    ADataSet->DisableControls();
    try {
        // Declared inside the try, so it is destroyed, and logging comes back, before controls and
        // events are enabled, also when the write throws.
        std::optional<TNoChangeLog> noLog;
        if (AWithoutLog)
            noLog.emplace(ADataSet);
        // Taken before the write, because WriteField may open the edit itself. Only an edit opened
        // here is posted below; a row the caller was already editing stays open for the caller.
        const bool editing = ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert;
        WriteField(ADataSet, AFieldName, AValue);
        // a write that is to stay out of the change log is posted while logging is off
        if (AWithoutLog && !editing && ADataSet->State() == db::dsEdit)
            ADataSet->Post();
    } catch (...) {
        ADataSet->EnableControls();
        SwitchOnEvents(ADataSet);
        throw;
    }
    ADataSet->EnableControls();
    SwitchOnEvents(ADataSet);
}

void SyncDBTreeListFocus(ui::TOrmelDBTreeList* ATreeList)
{
    db::TDataSet* ds = ATreeList ? ATreeList->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    ui::TDataSetModel* rows = ATreeList->TreeModel()->Source();
    const int idColumn = rows->ColumnOfField(QStringLiteral("ID"));
    const db::TField* idField = ds->FindField(QStringLiteral("ID"));
    if (idColumn < 0 || !idField)
        return;
    const QModelIndex focused = ATreeList->currentIndex();
    const int focusedRow = ATreeList->TreeModel()->SourceRow(focused);
    // Focus already on the dataset's row ends the work here, before the post, so an edit in
    // progress is not closed without need.
    if (focused.isValid() && focusedRow >= 0 && rows->Value(focusedRow, idColumn) == idField->Value())
        return;
    // Has to be read before the post, which ends the edit and with it the answer.
    const bool changed = IsDataSetModified(ds);
    SwitchOffEvents(ds);
    ds->DisableControls();
    try {
        PostDataSetWithDetails(ds);
    } catch (...) {
        ds->EnableControls();
        SwitchOnEvents(ds);
        throw;
    }
    ds->EnableControls();
    SwitchOnEvents(ds);
    // The ID is read again after the post and searched among the source rows. A match is a source
    // row number and must be mapped to a tree index; without a match the focus stays where it was.
    const Variant id = ds->FieldByName(QStringLiteral("ID")).Value();
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->Value(r, idColumn) == id) {
            ATreeList->setCurrentIndex(ATreeList->TreeModel()->IndexOfSourceRow(r));
            break;
        }
    if (changed) {
        // the row still counts as changed
        EditDataSet(ds);
        if (db::TField* f = ds->FindField(QStringLiteral("LastAccess")))
            f->SetValue(Variant(TDateTime::Now()));
    }
}

void ResetObjLinkParams(db::TDataSet* AQuery)
{
    // Params is reached through two separate classes. For a dataset of another class the pointer
    // stays null and nothing is changed; a parameter the query does not have is skipped in the
    // loop.
    db::TParams* params = nullptr;
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(AQuery))
        params = &q->Params();
    else if (auto* c = dynamic_cast<db::TClientDataSet*>(AQuery))
        params = &c->Params();
    if (!params)
        return;
    for (const char* name : {"arenda_id", "obj_id", "zkmain_id", "subj_id"})
        if (db::TParam* p = params->FindParam(QString::fromLatin1(name)))
            p->SetValue(Variant(int32_t(-1)));
}

namespace {

// A missing field and a null one both give 0, the "not set" value that FindCategoryPeriod tests
// for.
double DateOf(const db::TField* AField)
{
    return AField && !AField->IsNull() ? AField->AsDateTime().Value() : 0;
}

// One pass over the rows of the category value collects the day after the current period (e) and
// the nearest future begin (f). The result is the gap between them. The cursor is left wherever
// the pass stopped, and ABegin and AEnd are written only when a gap is found, so the caller clears
// them first.
void FindCategoryPeriod(
    db::TDataSet* ADataSet, const QString& AFieldName, int AValue, double AToday, TDateTime& ABegin, TDateTime& AEnd)
{
    const db::TField& category = ADataSet->FieldByName(AFieldName);
    const db::TField* beg = ADataSet->FindField(QStringLiteral("BegDat"));
    const db::TField* end = ADataSet->FindField(QStringLiteral("EndDat"));
    double latestBegun = 0, e = 0, f = 0, g = 0, h = 0;
    bool any = false;
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
        if ((category.IsNull() ? 0 : category.AsInteger()) != AValue)
            continue;
        const double b = DateOf(beg), n = DateOf(end);
        if ((b == 0 && n == 0) || (b != 0 && b <= AToday && n == 0))
            return; // running without end: no free period
        // Of the periods begun by today the one begun last counts, the later row on a tie. A row
        // without a begin date also counts as begun, its 0 being below today.
        if (b <= AToday && (!any || b >= latestBegun)) {
            latestBegun = b;
            any = true;
            e = n + 1;
        }
        if (b > AToday && (f == 0 || b < f))
            f = b;
        if (b > g || n > h) {
            g = b;
            h = n;
        }
    }
    // With today 100 and rows 80..110 and 130..150, e is 111 and f is 130, so the gap is 111..129.
    // With only 130..150, the begin stays 0 and the end is 129. With only 80..110, the branch
    // below gives a begin of 111 and no end.
    if ((e > 0 && e < f) || (e == 0 && f > 0)) {
        if (e > 0)
            ABegin = TDateTime(e);
        AEnd = TDateTime(f - 1);
    } else if (e > 0 && h < e) {
        ABegin = TDateTime(e);
    }
}

} // namespace

void GetCategoryPeriod(
    db::TDataSet* ADataSet, const QString& AFieldName, int AValue, TDateTime& ABegin, TDateTime& AEnd, bool AKeepPosition)
{
    ABegin = TDateTime();
    AEnd = TDateTime();
    PostDataSetWithDetails(ADataSet);
    // The time of day is cut off, so the comparisons with begin dates work on whole days.
    const double today = static_cast<double>(static_cast<int64_t>(GetServerDate().Value()));
    if (!AKeepPosition) {
        FindCategoryPeriod(ADataSet, AFieldName, AValue, today, ABegin, AEnd);
        return;
    }
    // Only this branch guards the cursor. GetCategoryPeriodList holds a walk of its own and
    // therefore passes false.
    TDataSetWalk walk(ADataSet);
    FindCategoryPeriod(ADataSet, AFieldName, AValue, today, ABegin, AEnd);
}

void GetCategoryPeriodList(db::TDataSet* ADataSet, const QString& AFieldName, TCategoryPeriodList& AList)
{
    AList.clear();
    PostDataSetWithDetails(ADataSet);
    TDataSetWalk walk(ADataSet);
    const db::TField& category = ADataSet->FieldByName(AFieldName);
    // The distinct values are collected first, in order of appearance with null as 0. The periods
    // follow in a second loop, because GetCategoryPeriod moves the same cursor and would upset
    // this one.
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
        const int v = category.IsNull() ? 0 : category.AsInteger();
        if (std::none_of(AList.begin(), AList.end(), [v](const TCategoryPeriod& p) { return p.Sp_ID == v; }))
            AList.push_back({v, {}, {}});
    }
    for (TCategoryPeriod& p : AList)
        GetCategoryPeriod(ADataSet, AFieldName, p.Sp_ID, p.BegDat, p.EndDat, false);
}

void RecalcBalansTotals(db::TDataSet* ADataSet, int ARazdelID, int ACategoryID)
{
    TDataSetWalk walk(ADataSet);
    double razdel = 0, category = 0;
    auto yes = [&](const char* AName) { return FieldStr(ADataSet, QString::fromLatin1(AName)) == QLatin1String("Y"); };
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
        // Totals rows are left out, otherwise a total would be added into itself. The other rows
        // can count towards both sums.
        if (yes("IsRazdelTotal") || yes("IsCategoryTotal"))
            continue;
        const Variant sum = FieldVal(ADataSet, QStringLiteral("Summa"));
        const double s = sum.IsEmptyOrNull() ? 0 : sum.AsFloat();
        if (FieldInt(ADataSet, QStringLiteral("Razdel_ID")) == ARazdelID)
            razdel += s;
        if (FieldInt(ADataSet, QStringLiteral("Category_ID")) == ACategoryID)
            category += s;
    }
    // The flag is part of the key, so that an ordinary row of the same section or category is not
    // taken for the total. Where no totals row exists, the sum is dropped.
    auto setTotal = [&](const char* AKeyField, const char* AFlag, int AKey, double ASum) {
        if (ADataSet->Locate(QString::fromLatin1(AKeyField) + QLatin1Char(';') + QString::fromLatin1(AFlag),
                Variant(VariantArray {Variant(int32_t(AKey)), Variant(QStringLiteral("Y"))}))) {
            ADataSet->Edit();
            ADataSet->FieldByName(QStringLiteral("AutoSum")).SetAsFloat(ASum);
        }
    };
    setTotal("Razdel_ID", "IsRazdelTotal", ARazdelID, razdel);
    setTotal("Category_ID", "IsCategoryTotal", ACategoryID, category);
    PostDataSetWithDetails(ADataSet);
}

void RecalcAllBalansTotals(db::TDataSet* ADataSet)
{
    // The ids are copied out first, so the recalculation does not depend on where the reference
    // book's cursor stands.
    auto ids = [](const char* ABook) {
        db::TDataSet& book = RefBookDataSet(QString::fromLatin1(ABook));
        std::vector<int> r;
        const db::TField& id = book.FieldByName(QStringLiteral("ID"));
        for (book.First(); !book.Eof(); book.Next())
            r.push_back(id.AsInteger());
        return r;
    };
    for (int razdel : ids("SpBalansRazdelCDS"))
        RecalcBalansTotals(ADataSet, razdel, 0);
    for (int category : ids("SpBalansCategoryCDS"))
        RecalcBalansTotals(ADataSet, 0, category);
}

QString GetNumberedItemDisplayText(const Variant& AValue, bool AGroupRow, const QString& ACaption, const QString& AText)
{
    try {
        const QString value = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        const qsizetype p = value.indexOf(QStringLiteral(". "));
        // "12. Name" splits at 2 into "12" and "Name". "1.2. Name" splits at 3, but "1.2" is not
        // all digits, so AText is returned. An exception while reading the value ends in AText
        // too.
        if (p > 0 && p + 2 < value.size() && IsDigitsOnly(value.left(p))) {
            const QString name = value.mid(p + 2);
            return AGroupRow ? ACaption + QStringLiteral(" : ") + name : name;
        }
    } catch (const std::exception&) {
    }
    return AText;
}

namespace {

QColor& ProgramEditColor()
{
    static QColor c(Qt::white);
    return c;
}
QColor& ProgramReadOnlyColor()
{
    // Starts out invalid, which GetEditModeColor takes as "no program colour" and answers with the
    // style's window colour.
    static QColor c;
    return c;
}

} // namespace

void SetProgramEditColors(const QColor& AEdit, const QColor& AReadOnly)
{
    // Editors already coloured are not repainted; the new colours show the next time
    // SetComponentEditMode runs on them.
    ProgramEditColor() = AEdit;
    ProgramReadOnlyColor() = AReadOnly;
}

QColor GetEditModeColor(bool AEdit, const QColor& AEditColor, const QColor& AReadOnlyColor)
{
    if (AEdit)
        return AEditColor.isValid() ? AEditColor : ProgramEditColor();
    if (AReadOnlyColor.isValid())
        return AReadOnlyColor;
    if (ProgramReadOnlyColor().isValid())
        return ProgramReadOnlyColor();
    return QApplication::palette().color(QPalette::Window);
}

namespace {

void SetBaseColor(QWidget* AWidget, const QColor& AColor)
{
    // A copy of the widget's own palette is changed, so its other colour roles are kept.
    QPalette p = AWidget->palette();
    p.setColor(QPalette::Base, AColor);
    AWidget->setPalette(p);
}

} // namespace

void SetComponentEditMode(QWidget* AEditor, bool AEdit, const QColor& AEditColor, const QColor& AReadOnlyColor)
{
    // Tested first, so a check box gets no colour whatever other editor class it may derive from.
    if (auto* check = dynamic_cast<ui::TOrmelDBCheckBox*>(AEditor)) {
        check->SetReadOnly(!AEdit);
    } else if (auto* data = dynamic_cast<ui::TOrmelDataEditor*>(AEditor)) {
        data->SetReadOnly(!AEdit);
        SetBaseColor(data, GetEditModeColor(AEdit, AEditColor, AReadOnlyColor));
        if (QWidget* inner = data->InnerWidget())
            SetBaseColor(inner, GetEditModeColor(AEdit, AEditColor, AReadOnlyColor));
    } else if (auto* line = dynamic_cast<QLineEdit*>(AEditor)) {
        line->setReadOnly(!AEdit);
        SetBaseColor(line, GetEditModeColor(AEdit, AEditColor, AReadOnlyColor));
    } else {
        // A null editor also ends here, since dynamic_cast of null gives null; it is named "nil"
        // in the message.
        throw EOrmelError(QStringLiteral("Ошибка установки режима компонента!!!\r\rТип компонента (%1) не поддерживается.")
                              .arg(AEditor ? QString::fromLatin1(AEditor->metaObject()->className()) : QStringLiteral("nil")));
    }
}

} // namespace ormel::client::services
