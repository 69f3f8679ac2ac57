#pragma once
// The filter windows of two small registers: the meetings of interdepartmental commissions (their
// members and the applications on their agenda, each one Exists over its detail table) and the requests
// for the state registration of contracts (the contracts attached and those contracts' subjects).
// Declarations on the framework's TCriteriaFilterFrm, registered by name with their Init(RM).
#include "client/filters/framework/CriteriaFilterForm.h"

namespace ormel::client::filters {

// Meetings of interdepartmental commissions (query kind 16).
class TIskMeetingFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TIskMeetingFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);
};

// Requests for the registration of contracts (query kind 18).
class TRegRosreestrFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TRegRosreestrFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);
};

} // namespace ormel::client::filters
