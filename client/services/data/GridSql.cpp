#include "client/services/data/GridSql.h"

#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/OrmelGrid.h"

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

QString Bracketed(const QString& AName)
{
    return QLatin1Char('[') + AName.trimmed().toUpper() + QLatin1Char(']');
}

// The typed empty column that stands for a field's select line; empty for a type that has none.
QString EmptySelectLine(const QString& AFieldName, db::TDataSet& ADataSet, bool APostgreSQL)
{
    QStringList empty {QStringLiteral(", ") + Bracketed(AFieldName)};
    NullSelectField(empty, AFieldName, ADataSet, APostgreSQL);
    return empty.front().trimmed().startsWith(QLatin1Char('[')) ? QString() : empty.front();
}

// Whether the first line naming the field is its typed empty column (an earlier trim's).
bool IsEmptiedSelectLine(const QStringList& ALines, const QString& AFieldName, db::TDataSet& ADataSet, bool APostgreSQL)
{
    const QString bracketed = Bracketed(AFieldName);
    const QString empty = EmptySelectLine(AFieldName, ADataSet, APostgreSQL).trimmed();
    for (const QString& l : ALines)
        if (l.toUpper().contains(bracketed))
            return !empty.isEmpty() && l.trimmed().compare(empty, Qt::CaseInsensitive) == 0;
    return false;
}

// The select line of a column emptied: a typed empty column of the field's type in place of the first
// line that names it, and only a line that starts with a comma (the list's first line selects the key).
void NullSelectLine(QStringList& ALines, const QString& AFieldName, db::TDataSet& ADataSet, bool APostgreSQL)
{
    const QString bracketed = Bracketed(AFieldName);
    const QString empty = EmptySelectLine(AFieldName, ADataSet, APostgreSQL);
    if (empty.isEmpty())
        return; // a type that has no empty column
    for (QString& l : ALines)
        if (l.toUpper().contains(bracketed)) {
            if (l.trimmed().startsWith(QLatin1Char(',')))
                ReplaceLine(l, empty);
            return;
        }
}

QString SysQueryText(int AQueryKind)
{
    try {
        return AQueryKind == 26 ? QString() : GetSysQuery(AQueryKind).EtalonSQL;
    } catch (const std::exception&) {
        return {}; // an unregistered kind has no lines to bring back
    }
}

} // namespace

bool IsColumnAlwaysFetched(ui::TOrmelGridDBTableView& AView, int AColumn)
{
    const db::TField* f = AView.Model().Field(AColumn);
    if (!f)
        return true;
    // the key, a column the program keeps for itself, one the user may not show or hide, one marked by its tag
    return f->FieldName().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || !AView.ColumnAvailable(AColumn)
        || f->Tag != 0;
}

void RestoreSelectFieldLine(QStringList& ALines, const QStringList& AReferenceLines, const QString& AName)
{
    const QString bracketed = Bracketed(AName);
    for (qsizetype i = 0; i < ALines.size(); ++i) {
        if (!ALines[i].toUpper().contains(bracketed))
            continue;
        if (i < AReferenceLines.size() && AReferenceLines[i].toUpper().contains(bracketed)) {
            ReplaceLine(ALines[i], AReferenceLines[i]);
            return;
        }
        for (const QString& r : AReferenceLines)
            if (r.toUpper().contains(bracketed)) {
                ReplaceLine(ALines[i], r);
                return;
            }
        return; // only the first line that names the column
    }
}

QString OptimizeGridQueryFields(const QString& ASQL, int AQueryKind, ui::TOrmelGridDBTableView* AView, db::TDataSet* ADataSet)
{
    if (!AView || ASQL.isEmpty() || !Optimizing(AQueryKind))
        return ASQL;
    db::TDataSet* ds = ADataSet ? ADataSet : AView->DataSet();
    if (!ds)
        return ASQL;
    const bool pg = !HasServices() || Services().PostgreSQL;
    ui::TDataSetModel& model = AView->Model();
    QSet<QString> required, shown;
    static const QRegularExpression names(QStringLiteral("\\[[^\\]]+\\]"));
    for (auto m = names.globalMatch(QString::fromLatin1(kReestrFixedFields)); m.hasNext();)
        required.insert(m.next().captured(0).toUpper());
    auto keyFields = [](const db::TField* AField) {
        QStringList l;
        for (const QString& k : AField->KeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            l << k.trimmed();
        return l;
    };
    // what the view needs: the columns it shows or groups by, and the keys of their lookups
    for (int c = 0; c < model.columnCount(); ++c) {
        try {
            const db::TField* f = model.Field(c);
            if (!f || !ds->FindField(f->FieldName()))
                continue;
            if (IsColumnAlwaysFetched(*AView, c))
                required.insert(Bracketed(f->FieldName()));
            if (!AView->isColumnHidden(c)) {
                shown.insert(Bracketed(f->FieldName()));
                if (f->Lookup())
                    for (const QString& k : keyFields(f))
                        shown.insert(Bracketed(k));
            }
        } catch (const std::exception&) {
            // a column that cannot be read is left as it is
        }
    }
    for (int c : AView->DataController().GroupColumns()) {
        if (const db::TField* f = model.Field(c)) {
            shown.insert(Bracketed(f->FieldName()));
            if (f->Lookup())
                for (const QString& k : keyFields(f))
                    shown.insert(Bracketed(k));
        }
    }
    QStringList lines = ASQL.split(QLatin1Char('\n'));
    QStringList reference;
    bool referenceRead = false;
    auto referenceLines = [&]() -> const QStringList& {
        if (!referenceRead) {
            const QString text = SysQueryText(AQueryKind);
            // the marked Fields section only: a text without markers is taken whole, line for line
            const QString fields = text.contains(QLatin1String("/*Begin_Fields*/"), Qt::CaseInsensitive)
                ? shared::GetSQLSection(QStringLiteral("Fields"), text)
                : QString();
            reference = (fields.trimmed().isEmpty() ? text : fields).split(QLatin1Char('\n'));
            referenceRead = true;
        }
        return reference;
    };
    for (int c = 0; c < model.columnCount(); ++c) {
        try {
            const db::TField* f = model.Field(c);
            if (!f || !ds->FindField(f->FieldName()))
                continue;
            const QString name = Bracketed(f->FieldName());
            const QString keyField = f->Lookup() ? keyFields(f).value(0) : f->FieldName();
            if (keyField.isEmpty() || !ds->FindField(keyField))
                continue;
            const QString key = Bracketed(keyField);
            if (required.contains(key))
                continue;
            if (!shown.contains(name) && !shown.contains(key))
                NullSelectLine(lines, keyField, *ds, pg);
            else if (IsEmptiedSelectLine(lines, keyField, *ds, pg))
                // only a line an earlier trim emptied: a list's own text (its sorting, its extra lines) stays
                RestoreSelectFieldLine(lines, referenceLines(), keyField);
        } catch (const std::exception&) {
            // this column keeps its line
        }
    }
    // a field the view has no column for is the program's own (kept hidden from the user): always read
    return lines.join(QLatin1Char('\n'));
}

} // namespace ormel::client::services
