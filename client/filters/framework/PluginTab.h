#pragma once
// The page a plug-in adds to a register filter window, just before its last page ("SQL"): the plug-in
// puts the query of its special conditions (the IDs of the register's records), their readable text and
// an Exists text into it; the owner reads the page's condition each time it builds its filter.
// The condition memo is read-only: its text comes from the plug-in, never from typing in the window.
#include "client/filters/framework/FilterUtils.h"

#include "client/plugins/PluginFilterForm.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ormel::ui {
class TOrmelMemo;
}

namespace ormel::client::filters {

class T_FilterPluginFrm : public QWidget, public IOrmelFilterBuilder {
public:
    explicit T_FilterPluginFrm(QWidget* AParent = nullptr);

    // The plug-in's side (IOPFilterTab).
    void SetWhereSQLText(const QString& AText);
    void SetDescText(const QString& AText);
    void SetExistsSQLText(const QString& AText);
    void SetFilterButtonAction(QAction* AAction);

    // The owner's side.
    QString GetWhereText() const override;
    void ClearFilters() override;

    QWidget* ExFilterPanel = nullptr;
    QLabel* ExistsLabel = nullptr;
    QComboBox* cbExistsRecords = nullptr;
    QGroupBox* Group = nullptr;
    ui::TOrmelMemo *MoreSQLMemo = nullptr, *MoreStrMemo = nullptr;
    QPushButton *FilterBtn = nullptr, *ClearFilter = nullptr;
    QString FExistsSQLText;

private:
    void OrmelCustomFormCreate();
};

// A page with the caption before the last page of APages, holding a new plug-in part; its presence
// panel shown when AShowExistsPanel.
T_FilterPluginFrm* plgCreateFilterTab(QTabWidget* APages, const QString& ACaption, bool AShowExistsPanel);
// Where a plug-in's texts for the page go (its IOPFilterTab); AFrm raises when it was not made.
plugins::TPluginFilterTabSite PluginTabSite(T_FilterPluginFrm* AFrm);

} // namespace ormel::client::filters
