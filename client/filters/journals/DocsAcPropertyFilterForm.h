#pragma once
// The filter window of the journal of documents received for the accounting of municipal property:
// one tab of criteria on the document record, no linked tables. A declaration on the framework's
// TCriteriaFilterFrm, registered by name with its Init(RM).
#include "client/filters/framework/CriteriaFilterForm.h"

namespace ormel::client::filters {

// Documents received for the accounting of municipal property (query kind 17).
class TDocsAcPropertyFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TDocsAcPropertyFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);

protected:
    void BuildOwnConditions(TBuildState& AState) override;
};

} // namespace ormel::client::filters
