/*
 * Adds user-defined columns to a dataset from rows of a definitions dataset, and can later blank
 * the same columns in the dataset's SQL. The two halves are tied by the field name: creation
 * builds "MoreField" plus the definition's ID, and NullMoreFieldsInSQL finds the columns by that
 * prefix.
 */
#include "client/services/ExtraFieldColumns.h"

#include "client/services/MoneyWindows.h"
#include "client/services/Services.h"
#include "client/services/SqlText.h"
#include "core/OrmelError.h"

#include <QStringList>

namespace ormel::client::services {

void CreateMoreFields(db::TDataSet* ADefinitions, int ASysQueryCode, db::TDataSet* ADataSet, const TMoreFieldColumn& AColumn)
{
    try {
        if (!ADefinitions->Active())
            ADefinitions->Open();
        // The filter and the moved current row remain on the definitions dataset after the call,
        // so other users of it must set their own.
        ADefinitions->SetFilter(QStringLiteral("cfgSpQueryName_ID = %1").arg(ASysQueryCode));
        ADefinitions->SetFiltered(true);
        for (ADefinitions->First(); !ADefinitions->Eof(); ADefinitions->Next()) {
            const int id = RowInt(ADefinitions, "ID");
            const int type = RowInt(ADefinitions, "coreSpDataType_ID");
            const int precision = RowInt(ADefinitions, "Precision");
            TFieldType fieldType = TFieldType::ftUnknown;
            int size = 0;
            // For type 2 the size comes from Size and the precision is set after the field exists;
            // for type 3 Precision is the length. A type 3 row with Precision 50 gives a string
            // field of size 50.
            switch (type) {
            case 1: fieldType = TFieldType::ftInteger; break;
            case 2:
                fieldType = TFieldType::ftBCD;
                size = RowInt(ADefinitions, "Size");
                break;
            case 3:
                fieldType = TFieldType::ftString;
                size = precision;
                break;
            case 4: fieldType = TFieldType::ftTimeStamp; break;
            case 5: fieldType = TFieldType::ftBoolean; break;
            // An unknown type ends the whole run; fields added for earlier rows stay in the
            // dataset.
            default: throw EOrmelError(QStringLiteral("Не определен тип данных (coreSpDataType_ID = \"%1\")").arg(type));
            }
            db::TField& f = ADataSet->AddField(QStringLiteral("MoreField%1").arg(id), fieldType, size);
            if (type == 2)
                f.SetPrecision(precision);
            if (db::TField* caption = RowField(ADefinitions, "Caption"); caption && !caption->IsNull())
                f.SetDisplayLabel(caption->AsString());
            f.SetOrigin(QString());
            if (AColumn) {
                db::TField* visible = RowField(ADefinitions, "Visible");
                // A missing or null Visible counts as shown. The flag may be stored as text, where
                // only "Y" shows the column, or as a boolean.
                const bool shown = !visible || visible->IsNull()
                    || (visible->DataType() == TFieldType::ftString ? visible->AsString() == QLatin1String("Y")
                                                                    : visible->AsBoolean());
                AColumn(&f, RowInt(ADefinitions, "coreSpColumnKind_ID"), shown);
            }
        }
    } catch (const EAbort&) {
        // A silent cancel must pass unchanged, or the handler below would turn it into an error
        // with a message.
        throw;
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка в процедуре CreateCDSMoreFields. \r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

void CreateCDSMoreFields(int ASysQueryCode, db::TDataSet* ADataSet, const TMoreFieldColumn& AColumn)
{
    CreateMoreFields(&Services().DataSets().DataSet(QStringLiteral("SpMoreFieldsCDS")), ASysQueryCode, ADataSet, AColumn);
}

void NullMoreFieldsInSQL(db::TDataSet* ADataSet)
{
    if (!ADataSet)
        return;
    // The names are gathered first, so the walk over the fields is finished before the SQL is
    // changed.
    QStringList names;
    for (int i = 0; i < ADataSet->Fields().Count(); ++i)
        if (ADataSet->Fields()[i]->FieldName().startsWith(QLatin1String("MoreField"), Qt::CaseInsensitive))
            names << ADataSet->Fields()[i]->FieldName();
    for (const QString& name : names)
        NullDataSetSQLField(*ADataSet, name);
}

} // namespace ormel::client::services
