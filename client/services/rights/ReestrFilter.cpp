#include "client/services/rights/ReestrFilter.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "ui/OrmelGrid.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSet>

namespace ormel::client::services {

const char* const kReestrFixedFields
    = "[RECNO],[ID],[Main_ID],[Parent_ID],[Group_ID],[SpReestr_ID],[SpPodReestr_ID],[SpState_ID],[BalID],[BalName],[BalINN],"
      "[Obj_ID],[SpArDogType_ID],[SpLArDogType_ID],[BegDat],[EndDat],[PlanEndDat],[DogPlanEndDat],[DogDat],[DeliveryDat],"
      "[InKazna],[OldInKazna],[KaznaLabel],[IsNoReg],[IsDolg],[LIsDolg],[NIsDolg],[SpBankrotState_ID],[SpBase_ID],[ODolgID],"
      "[SpArea_ID],[SpKvartal_ID],[Kvartal],[Kadastr],[Area],[Kvartal],[KNum],[KNum2],[KNum3],[FullKNum],[LAND_SpArea_ID],"
      "[LAND_SpKvartal_ID],[LAND_Area],[LAND_Kvartal],[LAND_KNum],[Land_Kadastr],[FixClientErr],[SpPlatState_ID],[Summa],"
      "[PSumma],[ForSubAr],[inZalog],[IsSMBusiness],[ArID],[DogPlanEndDat],[UPlatOper_ID],[IsClosed],[IsEmergency],"
      "[IsUninhabitable],[AdrArea],[NeedUNachPlat],[UNP_Ar],[ArSubj_ID], [PeredanoPokvartirno], [SposobPeredachi], "
      "[SpPlatOperType_ID],[zkSpReestr_ID],[SpArea_ID],[Area],[SpGorod_ID],[Gorod],[SpRai_ID],[Rai],[SpStreet_ID],[Street],"
      "[SpNP_ID],[NP],[PostIndex],[Dom],[Korpus],[Litera],[KV],[Room],[AdrOther],[SpRepObj_ID],[CardIsLocked],"
      "[NoLongerExists],[SpIskState_ID],[ForObjActiveArObj_ID]";

namespace {

bool Optimizing(int AQueryKind)
{
    if (AQueryKind == 10 || AQueryKind == 20 || AQueryKind == 21 || AQueryKind == 25)
        return false;
    return ReadConstValue(QStringLiteral("WithGridOptimization"), QStringLiteral("Y"), true) == QLatin1String("Y");
}

// A line keeps its line end when it is replaced.
void ReplaceLine(QString& ALine, const QString& AWith)
{
    const bool cr = ALine.endsWith(QLatin1Char('\r'));
    ALine = AWith;
    if (cr && !ALine.endsWith(QLatin1Char('\r')))
        ALine += QLatin1Char('\r');
}

QString SysQueryText(int AQueryKind)
{
    try {
        return AQueryKind == 26 ? QString() : GetSysQuery(AQueryKind).EtalonSQL;
    } catch (const std::exception&) {
        return {}; // an unregistered kind has no lines to bring back
    }
}

// The register field of the item's and the rights' conditions named on the list's main table M: the
// register queries join other tables that have a field of the same name.
QString OnMainTable(QString ACondition, const QString& AField)
{
    if (AField.isEmpty())
        return ACondition;
    const QRegularExpression bare(
        QStringLiteral("(?<![.\\w])(%1)\\b").arg(QRegularExpression::escape(AField)), QRegularExpression::CaseInsensitiveOption);
    return ACondition.replace(bare, QStringLiteral("M.\\1"));
}

} // namespace

QString GetGridOptimizedSQL(const QString& ASQL, int AQueryKind, db::TDataSet& ADataSet, ui::TOrmelGridDBTableView* AView)
{
    if (!AView || ASQL.isEmpty() || !Optimizing(AQueryKind))
        return ASQL;
    const QString fixed = QString::fromLatin1(kReestrFixedFields);
    const bool pg = !HasServices() || Services().PostgreSQL;
    ui::TDataSetModel& model = AView->Model();
    // a shown lookup column needs its key fields
    QSet<QString> needed;
    for (int c = 0; c < model.columnCount(); ++c)
        if (db::TField* f = model.Field(c); f && f->Lookup() && !AView->isColumnHidden(c))
            for (const QString& k : f->KeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts))
                needed.insert(k.trimmed().toUpper());
    QStringList lines = ASQL.split(QLatin1Char('\n'));
    QStringList sysLines;
    bool sysRead = false;
    for (int c = 0; c < model.columnCount(); ++c) {
        db::TField* f = model.Field(c);
        if (!f || f->FieldKind() != db::TFieldKind::fkData)
            continue;
        const QString bracketed = QLatin1Char('[') + f->FieldName() + QLatin1Char(']');
        if (fixed.contains(bracketed, Qt::CaseInsensitive))
            continue;
        const bool shown = !AView->isColumnHidden(c) || needed.contains(f->FieldName().toUpper());
        QStringList empty {QStringLiteral(", ") + bracketed};
        NullSelectField(empty, f->FieldName(), ADataSet, pg);
        const QString nulled = empty.front().trimmed();
        if (nulled.startsWith(QLatin1Char('[')))
            continue; // a type that has no empty column
        for (QString& l : lines) {
            if (!l.contains(bracketed, Qt::CaseInsensitive))
                continue;
            const bool isNull = l.trimmed().compare(nulled, Qt::CaseInsensitive) == 0;
            if (!shown && !isNull && l.trimmed().startsWith(QLatin1Char(','))) {
                ReplaceLine(l, empty.front());
            } else if (shown && isNull) {
                if (!sysRead) {
                    sysLines = SysQueryText(AQueryKind).split(QLatin1Char('\n'));
                    sysRead = true;
                }
                for (const QString& s : sysLines)
                    if (s.contains(bracketed, Qt::CaseInsensitive) && s.trimmed().compare(nulled, Qt::CaseInsensitive) != 0) {
                        ReplaceLine(l, s);
                        break;
                    }
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool ApplyReestrMenuFilter(
    const TReestrMenuItem* AItem, db::TDataSet* ADataSet, QString& AFilterText, const TReestrFilterOptions& AOptions)
{
    AFilterText.clear();
    if (!AItem || !ADataSet)
        return false;
    QString viewFilter, mark;
    if (!GetReestrItemViewRights(AItem, true, viewFilter, mark)) {
        AFilterText = mark;
        return false;
    }
    const int kind = AItem->SpQueryName_ID;
    QString sql;
    try {
        sql = kind == 26 || AOptions.OnDataSetSQL ? GetDataSetSQLText(ADataSet) : GetSysQuery(kind).EtalonSQL;
    } catch (const std::exception& e) {
        ShowWarning(QString::fromUtf8(e.what()));
        return false;
    }
    QString field;
    try {
        field = GetSysQuerySpReestrFieldName(kind).trimmed();
    } catch (const std::exception&) {
        // a kind without its own field: the conditions as they are
    }
    // only the configuration's condition, the rights' restriction (ids) and the caller's code-made text
    for (const QString& c : {OnMainTable(AItem->FilterSQL, field), OnMainTable(viewFilter, field), AOptions.WhereSQL})
        if (!c.trimmed().isEmpty())
            sql = AddWhereToSQL(c, sql);
    SetDataSetSQL(ADataSet, sql);
    if (!RefreshDataSet(ADataSet, false, kind, AOptions.View, false, 0))
        return false;
    AFilterText = AOptions.NewFilterStr;
    if (!mark.isEmpty())
        AFilterText = AFilterText.isEmpty() ? mark : mark + QLatin1Char(' ') + AFilterText;
    return true;
}

bool ApplyRegisterFilter(int AReestrID, db::TDataSet* ADataSet, const QString& ACondition, QString& AFilterText)
{
    TReestrMenuItem item;
    GetReestrItemByReestrID(AReestrID, QString(), item);
    if (item.SpQueryName_ID == 4)
        item.SpQueryName_ID = 85;
    TReestrFilterOptions options;
    options.WhereSQL = ACondition;
    return ApplyReestrMenuFilter(&item, ADataSet, AFilterText, options);
}

void ClearReestrMenuFilter(
    db::TDataSet* ADataSet, const TReestrMenuItem* AItem, ui::TOrmelGridDBTableView* AView, QString& AFilterText)
{
    try {
        TReestrFilterOptions options;
        options.View = AView;
        if (!ApplyReestrMenuFilter(AItem, ADataSet, AFilterText, options))
            AFilterText = QStringLiteral("ОШИБКА!");
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка снятия фильтра!\r\n") + QString::fromUtf8(e.what()));
        AFilterText = QStringLiteral("ОШИБКА!");
    }
}

void ClearDataSetFilter(db::TDataSet* ADataSet)
{
    if (!ADataSet)
        return;
    const db::TField* idField = ADataSet->Active() ? ADataSet->FindField(QStringLiteral("ID")) : nullptr;
    const Variant id = idField && !ADataSet->IsEmpty() ? idField->Value() : Variant::Null();
    ADataSet->DisableControls();
    try {
        ADataSet->SetFiltered(false);
        ADataSet->SetFilter(QString());
        if (!id.IsNull())
            ADataSet->Locate(QStringLiteral("ID"), id);
    } catch (...) {
        ADataSet->EnableControls();
        throw;
    }
    ADataSet->EnableControls();
}

void ShowFilterStatus(QLabel* APanel, const QString& AText)
{
    if (APanel)
        APanel->setText(AText.isEmpty() ? QStringLiteral("Фильтр: НЕТ") : QStringLiteral("Фильтр: ") + AText);
}

} // namespace ormel::client::services
