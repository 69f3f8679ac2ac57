// Accrual and payment operations.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// A row without its key cannot be saved, whatever posted it. The operation checks of the accruals
// form follow this step once the services they call are there.
void UNachPlatCDS_BeforePost(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    const db::TField& id = ADataSet.FieldByName(QStringLiteral("ID"));
    if (id.IsNull() || id.AsInteger() == 0)
        Refuse(nullptr, dmkWarning,
            QStringLiteral("Ошибка изменения данных. Идентификатор не указан.\r\nИзменение в текущей записи не может быть "
                           "сохранено в базе. Рекомендуется отменить последнее выполненное действие\r\nОбратитесь к "
                           "администратору.\r\nПросим сообщить последовательность действий, которая привела к данной "
                           "ситуации."),
            nullptr);
}

} // namespace

void RegisterPaymentRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("UNachPlatCDS_", deBeforePost, "UNachPlatCDS_BeforePost", &UNachPlatCDS_BeforePost);
    ARegistry.On("UserLogsCDS", deBeforePost, "UNachPlatCDS_BeforePost");
}

} // namespace ormel::client::datasets
