#pragma once
// The registry of the forms a card's dock panels embed, by alias; which of a register's stored dock
// layouts a card takes and whether the user's sizes on top of it still count; the aliases of the
// designed tabs and the dialog that names such a tab.
#include "core/DateTime.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QSpinBox;

namespace ormel::client {

struct TDockFormInfo {
    QString FormClass;
    QString Caption;
    QString Alias;
    QString Desc;
    std::vector<int> CardTypeList;
};

// Adds an entry or replaces the one with the alias in its place; raises for an empty alias. An empty
// description is the caption.
void RegisterDockForm(const QString& AClass, const QString& AAlias, const std::vector<int>& ACardTypes, const QString& ACaption,
    const QString& ADesc = {});
const TDockFormInfo* FindDockFormInfo(const QString& AAlias);
const std::vector<TDockFormInfo>& DockForms();
// The forms of the cards (the constants OldKazna, UseFIASAdr and WithAdrEx choose two classes), then
// one entry per attribute group.
void RegisterDockForms();
void ClearDockForms();

// A register's stored dock layout as a card takes it: the item's own rows first, else the
// register's; ID 0 when there is none.
struct TDockLayoutChoice {
    int ID = 0;
    QByteArray Layout; // "ParentForm=" lines name the card
    TDateTime TimeStamp {};
    QByteArray UserLayout; // the user's sizes, only when newer than the register's layout
};
TDockLayoutChoice LoadDockLayout(int AReestr, int AMenuItemID, const QString& ACardName, int AUserID, bool ADesignMode);
QByteArray ReplaceParentForm(const QByteArray& ALayout, const QString& ACardName);
// The user's sizes are stored only against the register layout the card loaded.
bool UserDockLayoutStorable(const TDateTime& AStoredLastAccess, const TDateTime& ACardTimeStamp);

// "Page" and the moment without separators: 16.12.2019 10:05:00 gives "Page16122019100500".
QString NewPageAlias(const QDateTime& AWhen = QDateTime::currentDateTime());

// The title and place of a designed tab.
class TManageDesignPageFrm : public QDialog {
public:
    explicit TManageDesignPageFrm(QWidget* AOwner = nullptr);
    // APages: the pages of the tab's control; AIndex the tab's index.
    void SetPage(const QString& ATitle, int AIndex, int APages, bool AForEdit);
    QLineEdit* TitleEdit;
    QSpinBox* IndexEdit;
    void SaveExitBtnClick();
};

} // namespace ormel::client
