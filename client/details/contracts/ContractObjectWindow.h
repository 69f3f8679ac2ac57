#pragma once
// What the coefficient windows of a contract object share: the contract object's rows that follow it while
// the window works on them, the rights of the contract's register, the zone dialog, and the closing that
// posts the rows on "Выполнить" and asks "Отменить сделанные изменения?" when changes would be dropped.
#include "ui/OrmelForm.h"

#include "core/Variant.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::client::details {

class T_ZonaFrm;
class TTimeSlicedForm;

class TContractObjectWindow : public ui::TOrmelForm {
public:
    explicit TContractObjectWindow(QWidget* AParent = nullptr);
    ~TContractObjectWindow() override;

    // The zones of the contract object in their dialog; confirmed, the object row shows the zone valid today.
    void ZonaBtnClick();
    void OkBtnClick();

    db::TDataSet *CDS = nullptr, *AdmMainCDS = nullptr, *_ZonaCDS = nullptr, *DocsCDS = nullptr;
    int Mode = 1, TekArKoefObjID = 0, CDSSavePoint = -1, TekEditDocID = 0, Reestr = 0;
    bool OkFlag = false;
    std::unique_ptr<T_ZonaFrm> _ZonaFrm;

protected:
    static bool HasRows(const db::TDataSet* ADataSet);
    bool EditMode() const { return Mode == 2 || Mode == 3 || Mode == 4; }
    // The contract object as the window's record, and the rows opened for it (by ArObj_ID) and following it.
    void FollowObject(const std::vector<db::TDataSet*>& ARows);
    // The whole-table view right, and the per-value right in AMode, on a table of the contract's register.
    bool MayView(const char* ATable) const;
    bool MayUse(const QString& ATable, const Variant& AValue, int AMode) const;
    // The caption with the contract's name in the genitive when the rows are an open contract card's.
    QString CaptionOf(const QString& ADefault, const QString& APrefix) const;
    virtual std::vector<db::TDataSet*> Edited() const = 0; // the rows the window posts
    // Entering a panel makes its form the data module's current one of its kind, so the rows' rules act on
    // the form the user is in and not on another form of that kind (a part's own, the card's).
    void CurrentOnEnter(const std::vector<std::pair<QWidget*, TTimeSlicedForm*>>& APanels);
    void done(int r) override;

    std::unique_ptr<db::TDataSource> FDS; // the contract object
    std::unique_ptr<db::TDataSource> FObjDS; // the master of the rows while the window works on them

private:
    std::vector<db::TDataSet*> FFollowing;
};

} // namespace ormel::client::details
