#pragma once
// A node of the register tree: a row of the user's register-tree configuration with the registers it
// covers. Register kind 1001 marks a map page, 1002 the land-control reminders.
#include <QString>
#include <vector>

namespace ormel::client {

inline constexpr int kMapPageKind = 1001;
inline constexpr int kRemindersKind = 1002;

struct TReestrMenuItem {
    int ID = 0;
    int Parent_ID = 0; // 0 for a root
    QString MenuName;
    QString WorkName;
    bool IsFolder = false;
    bool IsGroup = false;
    int SpTableName_ID = 0;
    int SpQueryName_ID = 0; // the register kind; 0 opens nothing
    std::vector<int> ReestrIDList; // the registers it covers; for a map page the map kind
    QString FilterSQL; // the full condition of the node and its ancestors
    QString CaptionSpisFrm;
    bool ImmediateOpen = false;
    bool InitMassOper = false;
    bool IsFirstInit = true;

    // A folder for the tree's images: a folder, a group, or a node that opens nothing.
    bool ShownAsFolder() const { return IsFolder || IsGroup || SpQueryName_ID == 0; }
};

} // namespace ormel::client
