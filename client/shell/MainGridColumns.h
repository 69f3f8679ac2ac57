#pragma once
// What the main page's register views keep about their columns: the table-changed records (the
// visible columns changed since the data was loaded, so a reload is due), the columns the system
// constants make available, and the refresh question after a change of columns.
#include <QString>
#include <QStringList>
#include <functional>

namespace ormel::ui {
class TOrmelGridDBTableView;
}
namespace ormel::client::services {
struct TReestrMenuItem;
}

namespace ormel::client {

struct TTableChangedRec {
    QString TableName;
    bool Changed = false;
    int VisibleColumns = 0;
};

// One record per view name, all fresh.
void InitTableChangedRecs(const QStringList& AViewNames);
// By view name; an unknown name reads False / 0 and ignores writes.
bool TableChanged(const QString& AViewName);
void SetTableChanged(const QString& AViewName, bool AChanged);
int TableVisibleColumns(const QString& AViewName);
void SetTableVisibleColumns(const QString& AViewName, int ACount);

// A column of the view moved (or shown, hidden): with grid optimisation on, a shown column outside the
// fixed fields marks the view changed when the number of visible columns differs from the recorded
// one (a mark once set stays); the recorded number follows. Without the optimisation nothing changes.
void OnColumnPosChanged(ui::TOrmelGridDBTableView& AView, int AColumn, bool AWithGridOptimization);

// The columns of the view whose availability a constant decides, made available or not by the
// constants of the run (the flags of the constants pass).
void ApplyConstColumns(ui::TOrmelGridDBTableView& AView);

// The columns of the view adapted to the registers of the open item (none: the item holds no register
// a rule names): which of them the user may show, and the captions that follow the registers. A tree
// item the configuration lacks holds no register.
void AdaptReestrColumns(ui::TOrmelGridDBTableView& AView, const services::TReestrMenuItem* AItem);

// The "not registered" columns of the object and land views (constants ShowIsNoReg, LShowIsNoReg): the
// user may show them only with their constant on; AShowNow also shows or hides them now.
void ApplyNoRegColumns(ui::TOrmelGridDBTableView& AView, bool AShowNow);
// Whether the constants now show the view's "not registered" column (False for a view without one).
bool NoRegColumnShown(const ui::TOrmelGridDBTableView& AView);

// The cadastral number columns of the object, lease, land and land-lease views take the edit mask of
// their constant (KadastrInputMask, LKadastrInputMask); an empty constant leaves them without one.
void ApplyKadastrMasks(ui::TOrmelGridDBTableView& AView);

// The extra address columns DopField1 and DopField2 (constants AdrDopField1Show and AdrDopField2Show,
// "caption|registers"): available when the registers hold one of the view's register kind; with
// either constant not of two parts nothing changes.
void InitDopFields(ui::TOrmelGridDBTableView& AView);

// When the view's columns changed since its load: the record is cleared and the user asked whether
// to refresh now; True for "Да". AAsk answers 1 for "Да".
bool AskRefreshAfterColumnChange(const QString& AViewName, const std::function<int(const QString& AText)>& AAsk);

} // namespace ormel::client
