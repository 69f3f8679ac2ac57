#include "client/foundation/OrmelClientDataSet.h"

namespace ormel::client {

void TOrmelClientDataSet::CreateDataCopy()
{
    throw EOrmelError(QStringLiteral("Функционал в разработке"));
}

void TOrmelClientDataSet::Post()
{
    if (FBase.FProcessingType != ormel::shared::dbpInPosting)
        TClientDataSet::Post();
}

void TOrmelClientDataSet::DoBeforeEdit()
{
    if (FBase.FAutoDataCopy)
        CreateDataCopy();
    TClientDataSet::DoBeforeEdit();
}

void TOrmelClientDataSet::DoBeforeInsert()
{
    if (FBase.FAutoDataCopy)
        CreateDataCopy();
    TClientDataSet::DoBeforeInsert();
}

void TOrmelClientDataSet::DoAfterPost()
{
    if (FBase.FAutoDataCopy)
        ClearDataCopy();
    TClientDataSet::DoAfterPost();
}

} // namespace ormel::client
