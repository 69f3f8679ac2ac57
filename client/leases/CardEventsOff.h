#pragma once
// The card's change flag left alone while a panel writes for the user what the user chose there.
#include "client/datamodule/LeaseWindows.h"

namespace ormel::client::leases {

class TCardEventsOff {
public:
    explicit TCardEventsOff(datasets::ILeaseCardWindow& ACard)
        : FCard(ACard)
        , FWas(ACard.IsEvent())
    {
        FCard.SetIsEvent(false);
    }
    ~TCardEventsOff() { FCard.SetIsEvent(FWas); }
    TCardEventsOff(const TCardEventsOff&) = delete;
    TCardEventsOff& operator=(const TCardEventsOff&) = delete;

private:
    datasets::ILeaseCardWindow& FCard;
    bool FWas;
};

} // namespace ormel::client::leases
