#pragma once
// The premises card of the program on a demo object, as a register list opens it.
#include "client/objects/AppartCardForm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "db/DataSet.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace ormel::test {

// The card on the object AID in the mode, shown; the list it works on stays in AList.
inline std::unique_ptr<client::objects::TAppartCardFrm> OpenAppartCard(int AID, int AMode, std::unique_ptr<db::TDataSet>& AList)
{
    AList = client::services::GetNewReestrDataSet(2);
    QString text;
    client::services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
    const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, AList.get(), text, options));
    auto card = std::make_unique<client::objects::TAppartCardFrm>();
    EXPECT_TRUE(card->Init(AList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
    card->show();
    QApplication::processEvents();
    return card;
}

} // namespace ormel::test
