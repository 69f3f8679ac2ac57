/*
 * Sets up record-limit editors, the town of an address row and a look-up's columns from system
 * constants, each read through ReadConstValue. The two record-limit functions share one template
 * and differ just in the setter they hand it. Each function stops a std::exception here, so a
 * failed server read does not reach the window that calls.
 */
#include "client/services/core/ConstEditors.h"

#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "db/DataSet.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSpinBox>

namespace ormel::client::services {

namespace {

// The lists' default record limit (DefTopRecords) put into an editor by ASet; a value that is no count
// hides the editor.
template <class TEdit, class TSet> void InitTopRecordsEditor(TEdit* AEdit, TSet ASet)
{
    if (!AEdit)
        return;
    try {
        // Cleared before the read, so an empty constant or a failed read leaves no old number
        // behind.
        AEdit->clear();
        const QString value = ReadConstValue(QStringLiteral("DefTopRecords"), QString(), true).trimmed();
        if (value.isEmpty())
            return;
        bool ok = false;
        const int top = value.toInt(&ok);
        // "50" is set as 50 and "0" passes too; "-1" and "abc" both end here.
        if (!ok || top < 0) {
            AEdit->setVisible(false);
            return;
        }
        ASet(top);
        AEdit->setVisible(true);
    } catch (const std::exception&) {
        AEdit->setVisible(false);
    }
}

} // namespace

void InitTopRecordsCurrencyEdit(QLineEdit* AEdit)
{
    InitTopRecordsEditor(AEdit, [AEdit](int ATop) { AEdit->setText(QString::number(ATop)); });
}

void InitTopRecordsSpinEdit(QSpinBox* AEdit)
{
    InitTopRecordsEditor(AEdit, [AEdit](int ATop) { AEdit->setValue(ATop); });
}

void SetDefaultGorod(db::TDataSet* AAddress)
{
    try {
        if (!AAddress || !AAddress->Active() || AAddress->IsEmpty())
            return;
        db::TField* town = AAddress->FindField(QStringLiteral("SpGorod_ID"));
        if (!town || !town->IsNull())
            return;
        bool ok = false;
        const int id = ReadConstValue(QStringLiteral("DefGorod_ID"), QStringLiteral("0"), true).trimmed().toInt(&ok);
        if (!ok || id < 0)
            return;
        db::TDataSet& towns = RefBookDataSet(QStringLiteral("SpGorodCDS"));
        if (!towns.Active())
            towns.Open();
        const QString key = QStringLiteral("ID");
        if (!towns.Locate(key, Variant(int32_t(id)))) {
            if (!towns.Filtered())
                return;
            // Switching the filter off can move the book's current row, so the bookmark puts it
            // back before the search is repeated over all rows.
            const db::TBookmark kept = towns.GetBookmark();
            towns.SetFiltered(false);
            if (towns.BookmarkValid(kept))
                towns.GotoBookmark(kept);
            if (!towns.Locate(key, Variant(int32_t(id))))
                return;
        }
        // A field can be written only while the row is in edit or insert state; a freshly inserted
        // row already is.
        if (AAddress->State() != db::dsEdit && AAddress->State() != db::dsInsert)
            AAddress->Edit();
        town->SetValue(Variant(int32_t(id)));
        // Locate left the book on the town found, so the area is read from that same row.
        if (db::TField* area = AAddress->FindField(QStringLiteral("SpArea_ID")))
            if (const db::TField* townArea = towns.FindField(QStringLiteral("SpArea_ID")))
                area->SetValue(townArea->Value());
    } catch (const std::exception&) {
        // the row keeps no town
    }
}

void SetKBKLookupListFields(ui::TOrmelDBLookupComboBox* AEdit)
{
    if (!AEdit)
        return;
    try {
        const QString fields = ReadConstValue(QStringLiteral("KBKLookupListFieldNames"), AEdit->DisplayFieldNames, true);
        if (fields.trimmed().isEmpty())
            return;
        AEdit->SetDisplayFieldNames(fields);
        // Empty parts are not counted: "CODE;;NAME" gives 2 columns and a minimum width of 300
        // pixels.
        const auto count = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
        if (auto* combo = qobject_cast<QComboBox*>(AEdit->InnerWidget()))
            combo->view()->setMinimumWidth(int(150 * count));
    } catch (const std::exception&) {
        // the look-up keeps its columns
    }
}

} // namespace ormel::client::services
