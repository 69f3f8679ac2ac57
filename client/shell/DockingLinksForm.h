#pragma once
// Which dock containers a register's card offers: the registers by card type on the left, the
// embeddable forms that fit the chosen register's card on the right, checked when linked. The links
// stay in working copies until saved in one call.
#include "ui/OrmelForm.h"

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ormel::client {

class TOrmelClientDataSet;
struct TDockFormInfo;

// A register node of the tree: the register and the kind of its card.
struct TReestrInfo {
    TReestrInfo(int AReestr, int ACardType)
        : FReestr(AReestr)
        , FCardType(ACardType)
    {
    }
    int FReestr;
    int FCardType;
};

class TManageDocksReestrFrm : public ui::TOrmelForm {
public:
    explicit TManageDocksReestrFrm(QWidget* AParent = nullptr);
    ~TManageDocksReestrFrm() override;
    // The window does its work in its own events; the opener only shows it.
    bool Init() { return true; }

    // The check list of the node's register (disabled for a group node).
    void NodeChosen(QTreeWidgetItem* ANode);
    void ItemChecked(QListWidgetItem* AItem);
    // False (the window stays) when the server refused.
    bool SaveChanges();
    void SaveBtnClick();
    void CancelBtnClick();
    void SetupLayoutBtnClick();
    bool HasChanges() const;
    // The links of a register, read from the server the first time it is chosen.
    TOrmelClientDataSet& LinksOf(int AReestr);

    QLabel *ReestrNote = nullptr, *DocksNote = nullptr;
    QTreeWidget* Tree = nullptr;
    QListWidget* DocksCheckList = nullptr;
    QPushButton *SetupLayoutBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;
    bool InnerInInit = false;
    int CurrentReestrID = 0;
    std::unique_ptr<TOrmelClientDataSet> _SpDocksCDS;
    TOrmelClientDataSet* _ReestrDockLinksCDS = nullptr; // the current register's links

private:
    int SpDocksIDOf(const QString& AAlias) const;
    std::vector<std::unique_ptr<TReestrInfo>> FInfos;
    std::map<int, std::unique_ptr<TOrmelClientDataSet>> FLinks;
};

// Keeps the window's registration linked into the program.
void RegisterManageDocksReestrWindow();

} // namespace ormel::client
