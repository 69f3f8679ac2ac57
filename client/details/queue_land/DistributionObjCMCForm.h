#pragma once
// The distribution of land plots to the large-family queue: the plots of one quarter paired with the
// applicants of one queue kind, and the run that records for every pair the stage "Рассмотрение варианта"
// with its basis document, as one mass operation with its protocol.
#include "ui/OrmelForm.h"

#include <QHash>
#include <QPair>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::details {

// "№ 5 от 01.02.2024", "№ 5", "от 01.02.2024" or empty.
QString DistributionDocStr(const QString& ANDoc, const QDate& ADDoc);
// The fixed code of the operation in the classifier of mass operations.
inline constexpr const char* kDistributionOperCode = "{A7035714-6602-4B02-93BD-BCD17E3F79AE}";

class TDistributionObjCMCFrm : public ui::TOrmelForm {
public:
    explicit TDistributionObjCMCFrm(QWidget* AParent = nullptr);
    ~TDistributionObjCMCFrm() override;
    // A positive kind found among the kinds is chosen, the first quarter too, and the pairs are loaded.
    bool Init(int QueueKind);
    // The pairs of the chosen kind, quarter and date (none until all three are given).
    void Reload();
    // The checks, the run and its protocol on the rows; false when it did not run.
    bool Run();
    void ChooseDocClick();
    void ClearDocClick();
    void UpdateDocStr();

    std::unique_ptr<db::TClientDataSet> CDS; // the run's parameters
    db::TDataSet* ObjCDS = nullptr; // the pairs
    std::unique_ptr<TOrmelClientDataSet> KvartalCDS;
    // The last run's results by plot: status (1 warning, 2 error) and text.
    QHash<int, QPair<int, QString>> Results;

    ui::TOrmelDBLookupComboBox *KindEdit = nullptr, *KvartalEdit = nullptr;
    ui::TOrmelDataEditor* DatEdit = nullptr;
    QLineEdit* DocStrEdit = nullptr;
    QPushButton *ChooseDocBtn = nullptr, *ClearDocBtn = nullptr, *RunBtn = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* CountLabel = nullptr;

private:
    std::unique_ptr<db::TDataSource> FDS;
    bool FColumnsApplied = false, FLoading = false;
};

} // namespace ormel::client::details
