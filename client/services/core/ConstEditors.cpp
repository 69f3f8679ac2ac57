#include "client/services/core/ConstEditors.h"

#include "client/services/core/Constants.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace ormel::client::services {

void InitTopRecordsCurrencyEdit(QLineEdit* AEdit)
{
    if (!AEdit)
        return;
    try {
        AEdit->clear();
        const QString value = ReadConstValue(QStringLiteral("DefTopRecords"), QString(), true).trimmed();
        if (value.isEmpty())
            return;
        bool ok = false;
        const int top = value.toInt(&ok);
        if (!ok || top < 0) {
            AEdit->setVisible(false);
            return;
        }
        AEdit->setText(QString::number(top));
        AEdit->setVisible(true);
    } catch (const std::exception&) {
        AEdit->setVisible(false);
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
        const auto count = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
        if (auto* combo = qobject_cast<QComboBox*>(AEdit->InnerWidget()))
            combo->view()->setMinimumWidth(int(150 * count));
    } catch (const std::exception&) {
        // the look-up keeps its columns
    }
}

} // namespace ormel::client::services
