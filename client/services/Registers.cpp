#include "client/services/Registers.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/WorkingCopies.h"
#include "core/OrmelError.h"
#include "shared/OrmelQuery.h"

namespace ormel::client::services {

void RegisterSysQuery(int ACode, db::TClientDataSet* ADataSet, const QString& ACaption, const QString& AEtalonSQL)
{
    if (!ADataSet)
        throw EOrmelError(QStringLiteral("Указанный CDS не создан."));
    TSysQuery q;
    q.ID = ACode;
    q.Caption = ACaption;
    q.EtalonCDS = ADataSet;
    q.EtalonSQL = AEtalonSQL;
    Services().SysQueries[ACode] = q;
}

const TSysQuery& GetSysQuery(int ACode)
{
    const auto& list = Services().SysQueries;
    auto it = list.find(ACode);
    if (it == list.end())
        throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не зарегистрирован!").arg(ACode));
    return it->second;
}

void FreeSysQueryList()
{
    Services().SysQueries.clear();
}

bool UseDirectReestrRead(int ACode)
{
    static const int codes[] = {2, 3, 4, 5, 8, 21};
    return Services().DirectReestr.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
        && std::find(std::begin(codes), std::end(codes), ACode) != std::end(codes);
}

std::unique_ptr<db::TDataSet> GetNewReestrDataSet(int ACode)
{
    try {
        const auto& list = Services().SysQueries;
        auto it = list.find(ACode);
        if (it == list.end())
            throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не определен.").arg(ACode));
        if (UseDirectReestrRead(ACode)) {
            auto q = std::make_unique<shared::TOrmelQuery>();
            if (!CloneClientDataSetToQuery(it->second.EtalonCDS, q.get(), true))
                throw EOrmelError(QStringLiteral("Не удалось создать набор данных"));
            return q;
        }
        auto c = std::make_unique<TOrmelClientDataSet>();
        if (!CloneClientDataSet(0, it->second.EtalonCDS, c.get(), true, false))
            throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
        return c;
    } catch (const std::exception& e) {
        throw EOrmelError(
            QStringLiteral("Ошибка выполнения операции (function GetNewReestrDataSet)!\r\n") + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::services
