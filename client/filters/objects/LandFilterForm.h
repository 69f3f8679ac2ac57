#pragma once
// The filter window of the land plot register: some eighty criteria on eleven pages, each a row of its
// table, the plot's own conditions, one Exists per kind of related row (register numbers, categories,
// coefficients, zones, uses and their rates, owners, auctions ...), the special conditions fed by other
// filter windows, the flags, land control and quick search. Registered as TLandFilterFrm with Init(RM).
#include "client/filters/objects/FilterWindow.h"

namespace ormel::client::filters::objects {

class TLandFilterFrm : public TObjectFilterWindow {
public:
    explicit TLandFilterFrm(QWidget* AParent = nullptr);

    bool Init(int RM) override;
    void PrepareForm() override;
    bool BuildFilterProc(TFilterType Mode) override;
    void ClearFilterEdits(bool FullClear) override;
    QString SpecialConditionsItem() const override { return QStringLiteral("sLandTable"); }

protected:
    void PageChanged(QWidget* APage) override;
    QString QuickFilterInfo() const override;

private:
    int FCodeKind = 0; // the object kind the technical indicators were listed for
};

} // namespace ormel::client::filters::objects
