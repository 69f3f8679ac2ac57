#pragma once
// The filter window of the register that lists premises and land plots together (query kind 1): the
// criteria on the object and its related rows over eight pages, the sub-object search, the special
// conditions built in the subjects' and the claims' filter windows, the embedded parts of the object
// filters and the pages the filter plug-ins add. A declaration on the framework's TCriteriaFilterFrm,
// registered by name with its Init(RM); offered to the plug-ins as their filter form.
#include "client/filters/framework/CriteriaFilterForm.h"

#include <memory>

class QPushButton;

namespace ormel::client::plugins {
class TPluginFilterFormHost;
}

namespace ormel::client::filters {
class T_FilterPluginFrm;
}

namespace ormel::client::filters::objects {

class T_FilterAdrFrm;
class T_FilterAuctionFrm;
class T_FilterDocFrm;
class T_FilterComFrm;
class T_FilterClassificationFrm;
class T_FilterDatesFrm;

class TAppartLandFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TAppartLandFilterFrm(QWidget* AParent = nullptr);
    ~TAppartLandFilterFrm() override;
    bool Init(int RM);
    TResult FilterResult() const override;

    services::TReestrMenuItem InitReestrMenuItem;
    bool WithSubObj = false; // "Отображать подобъекты" as the condition was last built
    QString SpReestrFilterSQL; // the item's registers over Reestr_ID, in brackets
    QString NReestrCaption = QStringLiteral("Номер в реестре");
    QString BalansOwnerCaption = QStringLiteral("Балансодержатель");

    T_FilterAdrFrm* _FilterAdrFrm = nullptr;
    T_FilterAuctionFrm* _FilterAuctionFrm = nullptr;
    T_FilterDocFrm* _FilterDocFrm = nullptr;
    T_FilterComFrm* _FilterComFrm = nullptr;
    T_FilterClassificationFrm* _FilterClassificationFrm = nullptr;
    T_FilterDatesFrm* _FilterDatesFrm = nullptr;

    ui::TOrmelMemo *MoreOwnerSubjSQLMemo = nullptr, *MoreOwnerSubjStrMemo = nullptr, *MoreIskSQLMemo = nullptr,
                   *MoreIskStrMemo = nullptr;
    QPushButton *OwnerSubjFilterBtn = nullptr, *IskFilterBtn = nullptr;
    // The special conditions' windows (subjects, claims); a test may stand in for the modal showing.
    std::function<bool(QDialog&)> RunSpecialFilter;
    void BuildSpecial(bool AClaims);

    // The filter plug-ins' side (their IOPFilterForm).
    T_FilterPluginFrm* CreateNewTab(const QString& ACaption, bool AShowExistsPanel);
    plugins::TPluginFilterFormHost* PluginHost() const { return FPluginHost.get(); }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void BuildOwnConditions(TBuildState& AState) override;
    void BuildAfterSubqueries(TBuildState& AState) override;
    bool ChainMode() const override;
    QString WherePrefix() const override;
    void FinishComposedWhere(QString& AWhere) override;
    void SetClearDefaults() override;
    void ClearOwn(bool AFullClear) override;
    void PrepareForReestr() override;

private:
    void PageChanged();
    void FillReestrLists();
    QString FClaims; // the claims' special condition, appended after the presence Exists
    int FReestrListFor = -1; // the item the register lists were filled for
    std::unique_ptr<plugins::TPluginFilterFormHost> FPluginHost;
};

} // namespace ormel::client::filters::objects
