#pragma once
// The filter window of the register of transfers of premises between residential and non-residential
// use: criteria on the transfer record, the address and documents of the premises concerned through
// the address and documents parts, and a special condition on the premises built in the objects'
// filter window. A declaration on the framework's TCriteriaFilterFrm, registered by name with Init(RM).
#include "client/filters/framework/CriteriaFilterForm.h"

class QPushButton;

namespace ormel::client::filters::objects {

class T_FilterAdrFrm;
class T_FilterDocFrm;

// Transfers of premises (query kind 15).
class TTransferGNGFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TTransferGNGFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);

    T_FilterAdrFrm* _FilterAdrFrm = nullptr;
    T_FilterDocFrm* _FilterDocFrm = nullptr; // made when its tab is first shown
    ui::TOrmelMemo *MoreObjSQLMemo = nullptr, *MoreObjStrMemo = nullptr;
    QPushButton *ObjFilterBtn = nullptr, *ClearObjFilter = nullptr;
    QWidget *AdrGDFormDisplay = nullptr, *DocGDFormDisplay = nullptr;
    // The objects' filter window as the builder of the special condition; a test may stand in for
    // the modal showing (it gets the window, answers true for "Выполнить").
    std::function<bool(QDialog&)> RunObjectFilter;
    void ObjFilterBtnClick();

protected:
    void BuildOwnConditions(TBuildState& AState) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    void PageChanged();
};

} // namespace ormel::client::filters::objects
