/*
 * Finds the SQL text of a register's query, fills in its parameters and sets up the grid columns
 * from caption markers in that text. GetReestrQueryText picks the register's own library query or
 * system query 26; ShowQueryParams puts the parameter values into the shared ParamsCDS, and
 * InsertQueryParamValues places them in the text. BuildQueryGridColumns fetches the text again
 * without asking the user, to read the captions. Since ParamsCDS is shared, each round of
 * parameters wipes the one before.
 */
#include "client/services/openers/LibQueryReestrs.h"

#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Registers.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <algorithm>
#include <vector>

namespace ormel::client::services {

namespace {

db::TDataSet& ParamValues()
{
    return Services().DataSets().DataSet(QStringLiteral("ParamsCDS"));
}

QString SysQuery26Text()
{
    return GetSysQuery(26).EtalonSQL;
}

} // namespace

void ClearQueryParamValues()
{
    db::TDataSet& values = ParamValues();
    if (!values.Active())
        values.Open();
    while (!values.IsEmpty()) {
        values.First();
        values.Delete();
    }
}

bool ShowQueryParams(int AQueryID, bool ASilent)
{
    ClearQueryParamValues();
    TClientServices& svc = Services();
    db::TDataSet& query = svc.DataSets().DataSet(QStringLiteral("SpQueryEditCDS"));
    // With -1 nothing is loaded, and the parameters are those the datasets hold already.
    if (AQueryID != -1)
        OpenDataSetWithParam(&query, Variant(int32_t(AQueryID)), QStringLiteral("ID"), true, true);
    db::TDataSet& params = svc.DataSets().DataSet(QStringLiteral("SpQueryParamsCDS"));
    // A query without parameters counts as confirmed; ParamsCDS has been emptied above, so no old
    // value can slip into its text.
    if (!params.Active() || params.IsEmpty())
        return true;
    if (ASilent) {
        db::TDataSet& values = ParamValues();
        const db::TField& id = params.FieldByName(QStringLiteral("id"));
        const db::TField& pos = params.FieldByName(QStringLiteral("StrPos"));
        // Each parameter gets the text null, which gives the statement a value at every position
        // without a window.
        for (params.First(); !params.Eof(); params.Next())
            values.AppendRecord({id.Value(), pos.Value(), Variant(QStringLiteral("null"))});
        return true;
    }
    // the window restores the last values and, on OK, fills ParamsCDS (SQL texts of the values)
    int result = 0;
    return OpenServiceWindow(QStringLiteral("TShowQueryParamFrm"),
               {{"Caption", QStringLiteral("Введите параметры, необходимые для выполнения запроса")}, {"Query", &query},
                   {"Params", &params}, {"ParamValues", &ParamValues()}},
               &result)
        && result == 1;
}

QString InsertQueryParamValues(const QString& AText)
{
    db::TDataSet& values = ParamValues();
    if (!values.Active())
        return AText;
    std::vector<std::pair<int, QString>> inserts;
    const db::TField& pos = values.FieldByName(QStringLiteral("StrPos"));
    const db::TField& value = values.FieldByName(QStringLiteral("Value"));
    for (values.First(); !values.Eof(); values.Next())
        inserts.emplace_back(pos.AsInteger(), value.AsString());
    // Inserting needs ascending positions; the stable sort keeps values with equal positions in
    // record order.
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    QString result;
    int p = 1;
    for (const auto& [at, text] : inserts) {
        // Positions count from 1 in the original text, so p moves through AText and not through
        // the result. For "a= and b=" with 1 at 3 and 2 at 10 this gives "a=1 and b=2". The clamp
        // sends a position past the end to the end.
        const int to = std::clamp(at, p, static_cast<int>(AText.size()) + 1);
        result += AText.mid(p - 1, to - p) + text;
        p = to;
    }
    return result + AText.mid(p - 1);
}

void GetReestrQueryText(const TReestrMenuItem* AItem, bool ASilent, QString& ASQL)
{
    // Stays empty if the user cancels the parameters, which is how a caller can tell.
    ASQL.clear();
    if (!AItem || IsCompositeReestr(AItem)) {
        ASQL = SysQuery26Text();
        return;
    }
    db::TDataSet& types = RefBookDataSet(QStringLiteral("SpCardsTypeCDS"));
    int queryID = 0;
    // For an item with several registers the first one decides. An unknown register or a null
    // qlMain_ID leaves 0 and leads to system query 26.
    if (types.Locate(QStringLiteral("ID"), Variant(int32_t(GetFirstReestrID(AItem))))) {
        const db::TField* f = types.FindField(QStringLiteral("qlMain_ID"));
        queryID = f && !f->IsNull() ? f->AsInteger() : 0;
    }
    db::TDataSet& library = Services().DataSets().DataSet(QStringLiteral("SpQueryCDS"));
    if (queryID != 0 && !library.Active())
        library.Open();
    if (queryID == 0 || !library.Locate(QStringLiteral("ID"), Variant(int32_t(queryID)))) {
        ASQL = SysQuery26Text();
        return;
    }
    const QString parsed = library.FieldByName(QStringLiteral("ParsedBody")).AsString();
    if (ShowQueryParams(queryID, ASilent))
        ASQL = InsertQueryParamValues(parsed);
}

void ApplyQueryFieldCaptions(const QString& AFieldsText, db::TDataSet* ADataSet)
{
    const QStringList lines = AFieldsText.split(QLatin1Char('\n'));
    for (int i = 0; i < ADataSet->Fields().Count(); ++i) {
        db::TField& field = *ADataSet->Fields()[i];
        const QString upper = field.FieldName().toUpper();
        // A line containing {[SUMALL]=Сумма} labels the field SumAll "Сумма"; names match in any
        // case. Without a closing brace the caption runs to the end of the line.
        const QString marker = QStringLiteral("{[") + upper + QStringLiteral("]=");
        bool column = false;
        QString caption;
        for (const QString& line : lines) {
            const QString u = line.toUpper();
            const qsizetype at = u.indexOf(marker);
            // SPSTATE_ID is also matched without the equals sign. The first line naming it ends
            // the search, so without a caption there it stays hidden.
            const bool state = upper == QLatin1String("SPSTATE_ID") && u.contains(QLatin1String("{[SPSTATE_ID]"));
            if (at < 0 && !state)
                continue;
            caption.clear();
            if (at >= 0) {
                const qsizetype from = at + marker.size();
                const qsizetype close = line.indexOf(QLatin1Char('}'), from);
                caption = line.mid(from, close < 0 ? -1 : close - from).trimmed();
            }
            if (!caption.isEmpty() || state) {
                column = true;
                break;
            }
        }
        // A field with no caption in the text is hidden and keeps its old label.
        field.SetVisible(column && !caption.isEmpty());
        if (column && !caption.isEmpty())
            field.SetDisplayLabel(caption);
    }
}

QString GetSysQuerySQL(int AQueryKind, const TReestrMenuItem* AItem)
{
    // This path may open the parameter window, and returns an empty text if the user cancels.
    if (AQueryKind == 26 && AItem && AItem->SpQueryName_ID == 26) {
        QString sql;
        GetReestrQueryText(AItem, false, sql);
        return sql;
    }
    return GetSysQuery(AQueryKind).EtalonSQL;
}

QString GetReestrItemSQL(db::TDataSet* ADataSet, const TReestrMenuItem* AItem)
{
    if (AItem && AItem->SpQueryName_ID == 26)
        return GetSysQuerySQL(26, AItem);
    return GetDataSetSQLText(ADataSet, AItem ? AItem->SpQueryName_ID : 0);
}

void BuildQueryGridColumns(const TReestrMenuItem* AItem, db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView)
{
    if (!AItem || !ADataSet)
        return;
    QString sql;
    // Silent, as only the captions are wanted. For a library query with parameters this replaces
    // the values in ParamsCDS with null.
    GetReestrQueryText(AItem, true, sql);
    QString fields;
    try {
        fields = shared::GetSQLSection(QStringLiteral("Fields"), sql);
    } catch (const std::exception&) {
        // a query written without the section markers, whose field list cannot be told apart
    }
    // Without a field section the whole text is searched for markers.
    if (fields.trimmed().isEmpty())
        fields = sql;
    // Has to run before the column loop below, which reads the visibility set here.
    ApplyQueryFieldCaptions(fields, ADataSet);
    if (!AView)
        return;
    AView->SetDataSet(ADataSet);
    // the view's columns anew: one per named field in the fields' order, whatever a design or another
    // register of the view left
    QHeaderView* header = AView->header();
    for (int c = 0; c < AView->model()->columnCount(); ++c) {
        const db::TField* field = AView->Model().Field(c);
        const bool shown = field && field->Visible();
        // Going upwards, each step fixes column c at place c and leaves the columns already placed
        // before it untouched.
        header->moveSection(header->visualIndex(c), c);
        header->setSectionHidden(c, !shown);
        header->resizeSection(c, 150);
        AView->SetColumnAvailable(c, shown);
    }
    AView->GroupByBoxVisible = false;
}

} // namespace ormel::client::services
