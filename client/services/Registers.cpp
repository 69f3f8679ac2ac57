/*
 * Keeps the table of system queries by code and makes new datasets from the reference dataset
 * registered under each. RegisterSysQuery must have succeeded for a code before GetSysQuery or
 * GetNewReestrDataSet can use it, and FreeSysQueryList ends every registration. The table lives in
 * Services() and is shared by all callers.
 */
#include "client/services/Registers.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/SqlText.h"
#include "client/services/WorkingCopies.h"
#include "core/OrmelError.h"
#include "shared/OrmelQuery.h"

namespace ormel::client::services {

void RegisterSysQuery(int ACode, db::TClientDataSet* ADataSet, const QString& AStorageName)
{
    TClientServices& svc = Services();
    try {
        if (!ADataSet)
            throw EOrmelError(QStringLiteral("Указанный CDS не создан."));
        if (svc.SysQueries.count(ACode)) {
            const QString name = ADataSet->Name().trimmed();
            // The name in the message is that of the dataset now offered, not of the one already
            // registered.
            throw EOrmelError(QStringLiteral("Запрос с данным кодом уже зарегистрирован")
                + (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')')) + QLatin1Char('.'));
        }
        db::TDataSet& kinds = svc.DataSets().DataSet(QStringLiteral("SpQueryNameCDS"));
        if (!kinds.Active())
            kinds.Open();
        // Locate makes the matching row current, and the caption and register field name below are
        // read from that row.
        if (!kinds.Locate(QStringLiteral("ID"), Variant(int32_t(ACode))))
            throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не определен!").arg(ACode));
        TSysQuery q;
        q.ID = ACode;
        q.Caption = kinds.FieldByName(QStringLiteral("Name")).AsString();
        q.SpReestrFieldName = kinds.FieldByName(QStringLiteral("SpReestrFieldName")).AsString();
        // The registration refers to the caller's dataset and makes no copy, so the dataset must
        // outlive its entry: GetNewReestrDataSet clones from it later.
        q.EtalonCDS = ADataSet;
        q.EtalonSQL = GetProviderSQL(ADataSet);
        q.PrevReestrMenuID = 0;
        q.StorageName = AStorageName;
        // Stored last, so an error in any step above leaves the code unregistered.
        svc.SysQueries[ACode] = q;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка регистрации системного запроса с кодом \"%1\"!\r\n\r\n").arg(ACode)
            + QString::fromUtf8(e.what()));
    }
}

// The reference points into the shared table and must not be kept past FreeSysQueryList.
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
    // Both conditions must hold: "y" with code 21 reads directly, while code 6 never does.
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
        // Callers get either a query or a client dataset behind the same base type, so they should
        // not rely on the concrete class. A failed clone throws, and the half-made dataset is
        // freed by its unique_ptr.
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
