#pragma once
// The filter window of the inspection registers (land and property control, query kind 13): the
// inspection's own data, its co-executors and stages, its inspected objects with their address,
// violations, inspection and decisions, the claims made of it, and the special conditions built in the
// object and claims windows. A declaration on the framework's TCriteriaFilterFrm; the objects' block and
// the claims' special conditions are composed by the inspection filter's builder.
#include "client/filters/contracts/FilterWindows.h"
#include "client/filters/framework/CriteriaFilterForm.h"

#include <functional>
#include <map>

class QMenu;
class QPushButton;

namespace ormel::client::filters::objects {

class T_FilterAdrFrm;

class TzkMainFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TzkMainFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);

    // 2 property control, 3 land control, 0 an item over both.
    int ObjQN = 3;
    int MoreObjQN = 0; // the kind the special object conditions were built for; 0 none
    T_FilterAdrFrm* ObjFilterAdrFrm = nullptr; // made when the objects' page is first shown
    TSpecialCondition MoreObj, MoreIsk;
    QPushButton *ObjFilterBtn = nullptr, *IskFilterBtn = nullptr;
    QMenu* ObjFilterMenu = nullptr; // "Земельные участки", "Объекты имущества" for an item over both

    // The object filter window on its item, or the claims window: the condition and phrase when the
    // user confirmed. A test stands in for the modal windows here.
    using TSubFilterRun = std::function<bool(const QString& AClass, const QString& AItem, QString& AWhere, QString& AStr)>;
    TSubFilterRun RunSubFilter;
    void BuildObjSpecial(int AObjQN);
    void BuildIskSpecial();

protected:
    bool BookRowOffered(const QString& ACriterion, db::TDataSet& ARow) const override;
    void PrepareForReestr() override;
    void SetClearDefaults() override;
    void ClearOwn(bool AFullClear) override;
    void BuildOwnConditions(TBuildState& AState) override;
    void BuildAfterSubqueries(TBuildState& AState) override;

private:
    void EnsureAdrFilter();
    // The book rows of the item's kind of register, by criterion (none: every row).
    std::map<QString, QStringList> FOffered;
};

} // namespace ormel::client::filters::objects
