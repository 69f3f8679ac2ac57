/*
 * Gives datasets and grids the extra fields described by rows of a definitions dataset, each named
 * "MoreField" plus the definition's ID. CreateMoreFields adds the fields to a dataset and can hand
 * each new one to a callback; SetupMoreFieldColumns later walks the definitions of the same query
 * and arranges the matching grid columns. A TMoreFieldColumns object attached to the view holds
 * the column settings by field name and applies them again after each model reset.
 * NullMoreFieldsInSQL finds the same fields by their name prefix and works on the dataset's SQL
 * text.
 */
#include "client/services/data/ExtraFieldColumns.h"

#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "core/OrmelError.h"

#include "ui/Children.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelGridCellDelegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <map>

namespace ormel::client::services {

// Walks the definitions of one query by filter, which moves the cursor of ADefinitions. A
// definition with ID 12 becomes the field "MoreField12". AColumn may be empty, in which case only
// fields are made; it is not called for fields that already exist.
void CreateMoreFields(db::TDataSet* ADefinitions, int ASysQueryCode, db::TDataSet* ADataSet, const TMoreFieldColumn& AColumn)
{
    try {
        if (!ADefinitions->Active())
            ADefinitions->Open();
        ADefinitions->SetFilter(QStringLiteral("cfgSpQueryName_ID = %1").arg(ASysQueryCode));
        ADefinitions->SetFiltered(true);
        for (ADefinitions->First(); !ADefinitions->Eof(); ADefinitions->Next()) {
            const int id = RowInt(ADefinitions, "ID");
            if (ADataSet->FindField(QStringLiteral("MoreField%1").arg(id)))
                continue; // a list registered anew keeps the fields it was given
            const int type = RowInt(ADefinitions, "coreSpDataType_ID");
            const int precision = RowInt(ADefinitions, "Precision");
            TFieldType fieldType = TFieldType::ftUnknown;
            int size = 0;
            switch (type) {
            case 1: fieldType = TFieldType::ftInteger; break;
            // This type uses both numbers, Size for the field's size and Precision for its
            // precision. The string type below takes its length from Precision, not from Size.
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
            // An unknown type ends the whole run; the handler below adds its heading to this text,
            // and fields added before it remain in the dataset.
            default: throw EOrmelError(QStringLiteral("Не определен тип данных (coreSpDataType_ID = \"%1\")").arg(type));
            }
            db::TField& f = ADataSet->AddField(QStringLiteral("MoreField%1").arg(id), fieldType, size);
            if (type == 2)
                f.SetPrecision(precision);
            if (db::TField* caption = RowField(ADefinitions, "Caption"); caption && !caption->IsNull())
                f.SetDisplayLabel(caption->AsString());
            f.SetOrigin(QString());
            if (AColumn) {
                // The flag may be stored as text, where only "Y" means shown, or as a boolean. A
                // missing or null flag means shown.
                db::TField* visible = RowField(ADefinitions, "Visible");
                const bool shown = !visible || visible->IsNull()
                    || (visible->DataType() == TFieldType::ftString ? visible->AsString() == QLatin1String("Y")
                                                                    : visible->AsBoolean());
                AColumn(&f, RowInt(ADefinitions, "coreSpColumnKind_ID"), shown);
            }
        }
    } catch (const EAbort&) {
        // Passed on unwrapped, so that a silent abort does not turn into an error with a message.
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
    // The names are collected first, so that the rewriting does not run while the field list is
    // being walked.
    QStringList names;
    for (int i = 0; i < ADataSet->Fields().Count(); ++i)
        if (ADataSet->Fields()[i]->FieldName().startsWith(QLatin1String("MoreField"), Qt::CaseInsensitive))
            names << ADataSet->Fields()[i]->FieldName();
    for (const QString& name : names)
        NullDataSetSQLField(*ADataSet, name);
}

// Red is in the lowest byte, then green, then blue, as in a Windows COLORREF. 33023 is 0x0080FF,
// which gives red 255, green 128, blue 0. Higher bits are ignored, and an empty value gives an
// invalid QColor.
QColor MoreFieldColor(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return {};
    const int64_t v = AValue.AsInt64();
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace {

// A colour column's cell is its colour; a value that is no colour is drawn as the grid's text.
class TColorDelegate : public ui::TOrmelGridCellDelegate {
public:
    using TOrmelGridCellDelegate::TOrmelGridCellDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // The conversion fails for a value that is no number, an absent one included, and the cell
        // is then drawn in the ordinary way.
        bool ok = false;
        const qlonglong v = AIndex.data(Qt::EditRole).toLongLong(&ok);
        if (!ok) {
            TOrmelGridCellDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        APainter->fillRect(AOption.rect.adjusted(2, 2, -2, -2), MoreFieldColor(Variant(int64_t(v))));
    }
};

// The extra columns of one view by field name, put on again whenever the view's columns are rebuilt.
class TMoreFieldColumns : public QObject {
public:
    // The view is the parent and deletes this object with itself. The object name is what
    // CreateMoreFieldColumn finds it by, so the two spellings must stay equal.
    explicit TMoreFieldColumns(ui::TOrmelGridDBTableView& AView)
        : QObject(&AView)
        , FView(&AView)
    {
        setObjectName(QStringLiteral("MoreFieldColumns"));
        connect(&AView.DataController(), &QAbstractItemModel::modelReset, this, [this] { Apply(); });
    }
    struct TSpec {
        int Kind;
        bool Visible;
    };
    // Keyed by field name, because a column's index may differ after the columns are rebuilt.
    std::map<QString, TSpec> Specs;
    // A field that is not among the columns at the moment is passed over; its entry stays and
    // takes effect at a later reset. Each call sets the width to 150 again.
    void Apply()
    {
        for (const auto& [name, spec] : Specs) {
            const int c = FView->Model().ColumnOfField(name);
            if (c < 0)
                continue;
            FView->header()->resizeSection(c, 150);
            FView->header()->setSectionHidden(c, !spec.Visible);
            // Kind 2 is drawn as a colour. One delegate, made when first needed, serves all such
            // columns; it belongs to this object, as a Qt view does not take ownership of its
            // delegates.
            if (spec.Kind == 2) {
                if (!FColor)
                    FColor = new TColorDelegate(this);
                FView->setItemDelegateForColumn(c, FColor);
            }
        }
    }

private:
    QPointer<ui::TOrmelGridDBTableView> FView;
    TColorDelegate* FColor = nullptr;
};

} // namespace

// Each view has one TMoreFieldColumns, made at the first call. A further call for the same field
// replaces its entry, and Apply then goes over all entries, not just the new one.
void CreateMoreFieldColumn(ui::TOrmelGridDBTableView& AView, db::TField* AField, int AColumnKind, bool AVisible)
{
    if (!AField)
        return;
    auto* columns = ui::ChildOf<TMoreFieldColumns>(AView, QStringLiteral("MoreFieldColumns"), Qt::FindDirectChildrenOnly);
    if (!columns)
        columns = new TMoreFieldColumns(AView);
    AField->SetVisible(true); // a column of the grid; whether it is shown is the column's
    columns->Specs[AField->FieldName()] = {AColumnKind, AVisible};
    columns->Apply();
}

// Does nothing for a query that is not registered or has no EtalonCDS. The fields must exist there
// already: a definition without its field in EtalonCDS gets no column.
void SetupMoreFieldColumns(ui::TOrmelGridDBTableView& AView, int ASysQueryCode)
{
    auto q = Services().SysQueries.find(ASysQueryCode);
    if (q == Services().SysQueries.end() || !q->second.EtalonCDS)
        return;
    db::TDataSet& defs = Services().DataSets().DataSet(QStringLiteral("SpMoreFieldsCDS"));
    if (!defs.Active())
        defs.Open();
    defs.DisableControls();
    // The definitions dataset is shared through Services, so its filter is removed and its
    // controls enabled again on both the normal and the error path.
    auto done = [&] {
        defs.SetFiltered(false);
        defs.SetFilter(QString());
        defs.EnableControls();
    };
    try {
        defs.SetFilter(QStringLiteral("cfgSpQueryName_ID = %1").arg(ASysQueryCode));
        defs.SetFiltered(true);
        for (defs.First(); !defs.Eof(); defs.Next()) {
            const QString name = QStringLiteral("MoreField%1").arg(RowInt(&defs, "ID"));
            if (!q->second.EtalonCDS->FindField(name))
                continue;
            // The field of the view's own dataset is preferred, because CreateMoreFieldColumn sets
            // its Visible flag. The one in EtalonCDS stands in when the view has no dataset or
            // that dataset lacks the field.
            db::TField* field = AView.DataSet() ? AView.DataSet()->FindField(name) : nullptr;
            if (!field)
                field = q->second.EtalonCDS->FindField(name);
            db::TField* visible = RowField(&defs, "Visible");
            const bool shown = !visible || visible->IsNull()
                || (visible->DataType() == TFieldType::ftString ? visible->AsString() == QLatin1String("Y")
                                                                : visible->AsBoolean());
            CreateMoreFieldColumn(AView, field, RowInt(&defs, "coreSpColumnKind_ID"), shown);
        }
    } catch (...) {
        done();
        throw;
    }
    done();
}

} // namespace ormel::client::services
