#pragma once
// The program-wide hooks through which the window bases reach the application: saving and deleting a
// card, freeing a working copy, the layout stores, the dock and tab layouts, the grouping notice, and
// the globals the main window sets. The application assigns them once at start; tests reset them. A
// per-object event of the same kind, when assigned, is used instead of the hook.
#include "core/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {

class TOrmelCustomCardForm;
class TOrmelDockPanel;
class TOrmelPageControl;
class TOrmelDesignTabSheet;
class TDataSetProxy;
struct TOrmelStyleContainer;

// What a stored layout belongs to; the stores keep forms apart from grids and tree lists.
enum TStorageKind : uint8_t { skForm = 0, skGrid = 1, skTreeList = 2 };

// (storage name, stream, kind): fills or saves the bytes kept for that name and kind for the user.
using TStorageProc = std::function<void(const QString& AName, QByteArray& AStream, uint8_t AKind)>;

struct TOrmelHooks {
    // cards (the service layer)
    std::function<bool(TOrmelCustomCardForm&)> SKF_CustomCardApplyCDS;
    std::function<bool(TOrmelCustomCardForm&)> SKF_DelCard;
    std::function<bool(db::TDataSet*&)> SKF_FreeCDS;
    // while the object it gives lives, the working copies freed go to the server together
    std::function<std::shared_ptr<void>()> SKF_HoldProviderFrees;
    // layouts of cards (the docking unit)
    std::function<void(TOrmelCustomCardForm&, TDateTime& ATimeStamp, int& ALayoutID)> GlobalLoadDocksLayoutProc;
    std::function<void(TOrmelCustomCardForm&)> GlobalLoadPageControlsLayoutProc;
    std::function<void(TOrmelCustomCardForm&, TOrmelDockPanel&, const QString& AAlias)> GlobalInitDockPanelProc;
    std::function<void(
        TOrmelPageControl&, TOrmelDesignTabSheet&, QString& ACaption, QString& AAlias, int& AIndex, bool& ACanCreate)>
        GlobalCreateDesignPageProc;
    std::function<void(TOrmelDesignTabSheet&)> GlobalEditDesignTabProc;
    std::function<void(TOrmelDockPanel&, bool AActive)> GlobalDockPanelActivateProc;
    std::function<bool(TOrmelCustomCardForm&)> GlobalSaveUserDockLayoutProc; // as a card goes
    // grids (the main window)
    std::function<void(TDataSetProxy&)> GlobalGroupingChangedProc;
    // layout storage (the main window's global unit)
    TStorageProc GlobalRestoreFromStorageProc;
    TStorageProc GlobalStoreToStorageProc;

    TOrmelStyleContainer* DefaultStyleContainer = nullptr; // what a new form's style pass applies
    int DesignCreatorPageImageIndex = -1;
    int EditDesignTabImageIndex = -1;
    bool GlobalUseOptimizedValueDisplay = false;
    int FormsScalePrc = 100;
    QString RTFExportDescription;
};

TOrmelHooks& Hooks();
void ResetHooks(); // every hook unassigned, every global at its initial value

} // namespace ormel::ui
