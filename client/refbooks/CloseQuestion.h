#pragma once
// Closing a book window that holds unsaved changes: "Да" saves them (the window stays when the save
// fails), "Нет" drops them, "Отмена" stays.
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

namespace ormel::client::refbooks {

// True when the window may close.
inline bool SaveOrDropOnClose(db::TClientDataSet& ACDS)
{
    const auto editing = [&] { return ACDS.State() == db::dsEdit || ACDS.State() == db::dsInsert; };
    if (!editing() && ACDS.ChangeCount() == 0)
        return true;
    switch (services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), 3,
        {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3)) {
    case 1:
        try {
            if (editing())
                ACDS.Post();
        } catch (const EAbort&) {
            return false;
        }
        return services::ApplyCDS(&ACDS) && !editing() && ACDS.ChangeCount() == 0;
    case 2:
        if (editing())
            ACDS.Cancel();
        ACDS.CancelUpdates();
        return true;
    default: return false;
    }
}

} // namespace ormel::client::refbooks
