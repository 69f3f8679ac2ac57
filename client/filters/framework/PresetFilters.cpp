/*
 * Builds SQL conditions for filter windows from three sources: named presets, quick-search words
 * and ticked registers. A window fills its preset combo through LoadPresetCombo, which gets the
 * list and the user's default from LoadDefFilters; the ID picked there goes back with the same
 * list to GetPresetFilterSQL for its text. The register windows' quick-search builders end in
 * QuickOver, which joins the ticked columns and hands them to BuildQuickFilterSQL. An empty text
 * from the preset and quick-search builders means no condition.
 */
#include "client/filters/framework/PresetFilters.h"

#include "client/filters/framework/FilterUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QRegularExpression>
#include <QStringList>

namespace ormel::client::filters {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A missing field and a null both read as 0, so 0 stands for "no value" here. LoadDefFilters skips
// a key of 0 for that reason: rows without the key would match it.
int IntOf(db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The ticked columns become one SQL expression, so the words of a search may lie in different
// columns: with main and address ticked, every word is looked for in M.QFilterMain+M.QFilterAdr.
QString QuickOver(const QString& AText, const std::vector<std::pair<bool, const char*>>& AColumns)
{
    QStringList columns;
    for (const auto& [ticked, column] : AColumns)
        if (ticked)
            columns << QString::fromLatin1(column);
    return columns.isEmpty() ? QString() : BuildQuickFilterSQL(columns.join(QLatin1Char('+')), AText);
}

} // namespace

void LoadDefFilters(const services::TReestrMenuItem& AItem, std::vector<TPresetFilter>* AList, Variant& ADefaultID)
{
    ADefaultID = Variant::Null();
    services::TClientServices& svc = services::Services();
    // the server answers the session user's rows whatever is asked
    db::TDataSet& defaults = svc.RefBook(QStringLiteral("cfgDefFilterCDS"));
    // Closed first so that Open reads again with the parameter set below instead of keeping rows
    // of an earlier call.
    defaults.Close();
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(&defaults)) {
        if (!cds->Params().FindParam(QStringLiteral("User_ID")))
            cds->FetchParams();
        cds->Params().ParamByName(QStringLiteral("User_ID")).SetValue(Variant(int32_t(svc.UserID)));
    }
    defaults.Open();
    const char* keyField = nullptr;
    int keyValue = 0;
    // The item's ID is tried over the whole dataset before the query kind is. With ID 12 and
    // SpQueryName_ID 3, a row for 12 wins even when it stands after a row for 3.
    for (const auto& [field, value] :
        {std::pair {"cfgSpMenu_ID", AItem.ID}, std::pair {"cfgSpQueryName_ID", AItem.SpQueryName_ID}}) {
        for (defaults.First(); !defaults.Eof() && !keyField; defaults.Next())
            if (value != 0 && IntOf(defaults, field) == value) {
                // Read while the matching row is current: the loop's Next moves off it before
                // keyField ends the loop.
                ADefaultID = Variant(int32_t(IntOf(defaults, "cfgSpDefFilter_ID")));
                keyField = field;
                keyValue = value;
            }
        if (keyField)
            break;
    }
    if (!AList)
        return;
    AList->clear();
    db::TDataSet& presets = svc.RefBook(QStringLiteral("cfgSpDefFilterCDS"));
    services::OpenDataSetIfClosed(&presets);
    // Appends in the dataset's order; a key of 0 adds nothing.
    auto take = [&](const char* AField, int AValue) {
        for (presets.First(); !presets.Eof(); presets.Next())
            if (AValue != 0 && IntOf(presets, AField) == AValue)
                AList->push_back({IntOf(presets, "ID"), presets.FieldByName(QStringLiteral("Name")).AsString(),
                    presets.FieldByName(QStringLiteral("FilterSQL")).AsString()});
    };
    // With a default found, only its own key supplies the list, even if that leaves it empty. The
    // step from item to query kind is for a user without a default.
    if (keyField) {
        take(keyField, keyValue);
    } else {
        take("cfgSpMenu_ID", AItem.ID);
        if (AList->empty())
            take("cfgSpQueryName_ID", AItem.SpQueryName_ID);
    }
}

QString GetPresetFilterSQL(const std::vector<TPresetFilter>& AList, int AID)
{
    if (AID == 0)
        return {};
    for (const TPresetFilter& p : AList)
        if (p.ID == AID) {
            QString name = p.Name;
            name.replace(QStringLiteral("/*"), QStringLiteral("/ *")).replace(QStringLiteral("*/"), QStringLiteral("* /"));
            name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return QLatin1Char('(') + p.FilterSQL + QStringLiteral(") /*") + name + QStringLiteral("*/ And ");
        }
    return {};
}

bool IsQuickFilterEnabled()
{
    return services::GetSQLInt(
               QStringLiteral("select case when exists(select * from Triggers where QuickFilter) then 1 else 0 end as Enabled"))
        == 1;
}

QString BuildQuickFilterSQL(const QString& AExpression, const QString& AText)
{
    QString text = AText.trimmed();
    if (AExpression.isEmpty() || text.isEmpty())
        return {};
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    QStringList conditions;
    // the database keeps the search texts lower-cased, so a word is found whatever its case
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts))
        conditions << AExpression + QStringLiteral(" Like ")
                + FilterLiteral(QLatin1Char('%') + word.toLower() + QLatin1Char('%'));
    // A text of commas alone gets past the first test but holds no word.
    if (conditions.isEmpty())
        return {};
    // "Smith 12" gives two Like tests joined by And, so both words must occur, in either order.
    QString r = QLatin1Char('(') + conditions.join(QStringLiteral(" And") + CRLF) + QLatin1Char(')');
    bool whole = false;
    // The whole text has to be the number: "125" also finds M.ID = 125, while "125 7" is only two
    // words. The outer brackets keep the "or" inside when the result is joined to other
    // conditions.
    const qlonglong n = text.toLongLong(&whole);
    if (whole && n != 0)
        r = QStringLiteral("((M.ID = %1) or ").arg(n) + CRLF + r + QLatin1Char(')');
    return CRLF + QStringLiteral("-- Быстрый фильтр --") + CRLF + r;
}

QString GetUrFizQuickFilterSQL(const QString& AText, bool AMain, bool APasp, bool AAdr)
{
    return QuickOver(AText, {{AMain, "M.QFilterMain"}, {APasp, "M.QFilterPasp"}, {AAdr, "M.QFilterAdr"}});
}

QString QuickFilterMainAdr(const QString& SearchText, bool InMain, bool InAdr)
{
    return QuickOver(SearchText, {{InMain, "M.QFilterMain"}, {InAdr, "M.QFilterAdr"}});
}

QString GetAppartQuickFilterSQL(const QString& AText, bool AMain, bool AAdr)
{
    return QuickFilterMainAdr(AText, AMain, AAdr);
}

QString GetLandQuickFilterSQL(const QString& AText, bool AMain, bool AAdr)
{
    return QuickFilterMainAdr(AText, AMain, AAdr);
}

QString GetArendaQuickFilterSQL(const QString& AText, bool AMain, bool AAdr)
{
    return GetAppartQuickFilterSQL(AText, AMain, AAdr);
}

QString GetLArendaQuickFilterSQL(const QString& AText, bool AMain, bool AAdr)
{
    return GetAppartQuickFilterSQL(AText, AMain, AAdr);
}

QString GetIskQuickFilterSQL(const QString& AText, bool AMain, bool AAdr)
{
    return GetAppartQuickFilterSQL(AText, AMain, AAdr);
}

// Two ticked registers give "(Reestr_ID = 3) or (Reestr_ID = 5)" with no brackets around the
// whole, so a caller that joins it with And has to add them.
QString GetReestrIDCondition(const ui::TOrmelCheckComboBox* ARegisters, const QString& ADefault)
{
    QStringList parts;
    for (int id : GetCheckComboIDArray(ARegisters))
        parts << QStringLiteral("(Reestr_ID = %1)").arg(id);
    return parts.isEmpty() ? ADefault : parts.join(QStringLiteral(" or "));
}

void LoadPresetCombo(
    const services::TReestrMenuItem& AItem, std::vector<TPresetFilter>& APresets, ui::TOrmelComboBox& ACombo, QWidget& APanel)
{
    Variant id;
    APresets.clear();
    try {
        if (services::HasServices())
            LoadDefFilters(AItem, &APresets, id);
    } catch (const std::exception&) {
        // The read may have failed after some presets were added, so the partial list is dropped
        // too.
        APresets.clear(); // no presets to offer
    }
    ACombo.clear();
    // Its data of 0 is the ID for which GetPresetFilterSQL returns an empty text.
    ACombo.addItem(QString(), 0);
    for (const TPresetFilter& p : APresets)
        ACombo.addItem(p.Name, p.ID);
    // The default may be set although the presets could not be read, or may not be among them; the
    // empty entry is then chosen.
    ChoosePresetIn(ACombo, id);
    APanel.setVisible(!APresets.empty());
}

int ChosenPresetOf(const ui::TOrmelComboBox& ACombo)
{
    return ACombo.currentData().toInt();
}

void ChoosePresetIn(ui::TOrmelComboBox& ACombo, const Variant& AID)
{
    // findData answers -1 for an ID that is not in the combo, which the next line turns into entry
    // 0.
    const int at = AID.IsEmptyOrNull() ? 0 : ACombo.findData(AID.AsInteger());
    ACombo.setCurrentIndex(at < 0 ? 0 : at);
}

void UpdateFilterModeItems(
    bool APrevious, bool AManual, QAction* AFilterAnd, QAction* AFilterOr, QAction* ABuildAnd, QAction* ABuildOr)
{
    // With a previous filter and a hand-written query these two go off, while the build menu's
    // pair below stays on.
    for (QAction* a : {AFilterAnd, AFilterOr})
        if (a)
            a->setEnabled(APrevious && !AManual);
    for (QAction* a : {ABuildAnd, ABuildOr})
        if (a)
            a->setEnabled(APrevious);
}

} // namespace ormel::client::filters
