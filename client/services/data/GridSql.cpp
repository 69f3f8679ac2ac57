#include "client/services/data/GridSql.h"

#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "ui/OrmelGrid.h"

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

} // namespace ormel::client::services
