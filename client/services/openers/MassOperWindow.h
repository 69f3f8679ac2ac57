#pragma once
// The mass-operation window as the main page and the register lists embed it (class "TMassOperFrm"):
// what they call to fill its list of objects.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "client/services/openers/WindowOpeners.h"

#include <functional>
#include <utility>
#include <vector>

class QAbstractItemView;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client {

class IMassOperWindow : public services::IServiceWindow {
public:
    virtual void SetSource(db::TDataSet* ADataSet) = 0;
    virtual void AddObj(db::TDataSet& ADataSet, const QString& AKeyField) = 0;
    virtual void AddAllObj(db::TDataSet& ADataSet, const QString& AKeyField) = 0;
    virtual void LoadAutoSaved() { } // the list of the last run, when the window kept one
    // The window's list view, from which objects are dragged back onto a register list.
    virtual QAbstractItemView* MassOperGridDBTableView() { return nullptr; }
    // Takes the selected objects off the list, asking first only with AWithMessage.
    virtual void DeleteObj(bool AWithMessage) { (void)AWithMessage; }
    // Adds the rows selected in a register list's view (its dataset, by the field "ID").
    virtual void AddSelectedObj(QAbstractItemView* AView) { (void)AView; }
    // Adds the rows a view shows after its filter, by AKeyField, without a question; true when any was added.
    virtual bool AddShowingObj(QAbstractItemView* AView, const QString& AKeyField)
    {
        (void)AView;
        (void)AKeyField;
        return false;
    }
    // The objects in the list, and the list emptied without a question.
    virtual int ObjCount() { return 0; }
    virtual void ClearObjects() { }
    // Arms the operation of that code for the user to pick objects and run it (an outside program asks
    // for it): its name's addition, whether its parameters' card shows, the parameters it may not
    // change, and the values it is given.
    virtual void InitAutoOper(const QString& ACode, const QString& ANameExt, bool AShowParamsCard,
        const QString& ACannotEditParamList, const std::vector<std::pair<QString, Variant>>& AParams)
    {
        (void)ACode;
        (void)ANameExt;
        (void)AShowParamsCard;
        (void)ACannotEditParamList;
        (void)AParams;
    }
};

// The main window's mass-operation list, shown; none while the program has no main window.
std::function<IMassOperWindow*()>& MainMassOperList();

} // namespace ormel::client
