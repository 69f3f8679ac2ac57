#pragma once
// The short change log of a record: who did which operation on it, when, in which state of the object
// and under which document. Read-only; the cards open it over their working copy of the log, the
// plug-ins over a dataset of their own.
#include "client/plugins/PluginObject.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QLabel;
class QModelIndex;
class QStyleOptionViewItem;
class QMenu;
class QStatusBar;
class QToolBar;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::plugins {
class TPluginStandardFormHost;
}

namespace ormel::client::services {
class TGridPopupMenu;
}

namespace ormel::client::objects {

class T_UserOperFrm : public ui::TOrmelForm, public plugins::IPluginFaceForm {
public:
    explicit T_UserOperFrm(QWidget* AParent = nullptr);
    ~T_UserOperFrm() override;

    // The log of the record ACardID (read again when AReopen, even with the same key).
    void InitForCard(db::TDataSet* ADataSet, int ACardID, bool AReopen);
    // A dataset as it is, opened or not.
    void InitForDataSet(db::TDataSet* ADataSet);
    // The window's contract: a plug-in's dataset with its caption and type.
    bool InitForPlugin(const QString& Caption, const QString& FormTypeGUID, int IconIndex, int IconType, db::TDataSet* DataSet);
    // The dataset's name up to the first underscore after a character that is not one.
    static QString GetFilePrefix(const QString& AName);
    void ShowRecordCount(int ACount);
    void SetTotalRecordCount(int ACount);
    void BuildColumns();
    // The grid as shown, in the export format AFormat; only while it has rows.
    void actExportExecute(int AFormat);
    void actExportUpdate();

    db::TDataSet* CDS_ = nullptr;
    QString FormTypeGUID, FilePrefix;
    bool rUsersCDSFiltered = false;
    int TotalRecordCount = 0;

    ui::TOrmelGrid* cxDBGridContainer = nullptr;
    ui::TOrmelGridDBTableView* cxUserOperDBGrid = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    QToolBar* ActionToolBar1 = nullptr;
    QAction* actExport = nullptr; // the default format; its menu holds every format
    QMenu *ExportBtnMenu = nullptr, *TopMenu = nullptr, *GridPopupMenu = nullptr;
    services::TGridPopupMenu* GPM_cxDBGridContainer = nullptr;
    db::TDataSource* DS = nullptr;
    QObject* RegisteredActions = nullptr; // where the plug-ins' actions go
    // The window as the plug-ins see it (its IOPForm, IOPStandardForm, grid, menus and actions).
    plugins::TPluginStandardFormHost* PluginHost() const { return FPluginHost.get(); }
    IOPUnknown* PluginFace() override;

    // The plug-ins of a window a plug-in opened (with a type) hear of every cell drawn, and may colour it, and
    // of the popup opening; a card's log sends neither.
    void CustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);
    void SendGridPopupEvent(int AHitTest);

private:
    void CommonInit(int ACount);
    void AttachPlugins();
    std::unique_ptr<plugins::TPluginStandardFormHost> FPluginHost;
    bool FPluginsAttached = false, FDrawFailing = false;
    void DataChanged();
};

// Opens the change log of the record ACardID over ADataSet modally (ACaption: the window's, when given).
void ShowCardChangeProtocol(db::TDataSet* ADataSet, int ACardID, bool AReopen, const QString& ACaption);
// The same for a card's record, over a copy of the data module's operation rows in the card's mode.
void ShowRecordChangeProtocol(db::TDataSet* ACDS, int AMode);

} // namespace ormel::client::objects
