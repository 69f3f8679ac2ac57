#pragma once
// The links of reports to the object types a card passes as its report object: a card's reports
// window offers only the reports linked to its type. Changes stay in the data module's link dataset
// until "Сохранить".
#include "client/datamodule/OwningWindows.h"
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
} // namespace ormel::db
namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelDBTextEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::reports {

class TManageRepObjFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit TManageRepObjFrm(QWidget* AParent = nullptr);
    ~TManageRepObjFrm() override;

    bool Init(QString Caption);

    // The links of one type (0: every link).
    void ApplyTypeFilter(int AType);
    void ChooseFilterTypeClick();
    void UpdateRepObjEditors();
    void AddBtnClick();
    void DeleteBtnClick();
    // The typed report code into the row; false (with the message) when it is no report's.
    bool ReportEditValidate(const QString& AText);
    void ChooseReportBtnClick();
    void ChooseTypeBtnClick();
    void SaveBtnClick();
    bool CloseQuery() override;

    // what the data module's rules ask of the window
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString&) override { UpdateRepObjEditors(); }
    Variant Value(const QString& AName) const override;
    void SetValue(const QString& AName, const Variant& AValue) override;

    db::TDataSet* CDS = nullptr;
    int32_t MaxID = 0;
    int FilterType = 0;

    QComboBox* RepObjFilterEdit = nullptr;
    QPushButton *FilterChooseBtn = nullptr, *FilterAllBtn = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* cxGridDBTableView1 = nullptr;
    ui::TOrmelDBLookupComboBox* RepObjDBLEdit = nullptr;
    QPushButton *TypeChooseBtn = nullptr, *ReportChooseBtn = nullptr;
    QLineEdit* ReportEdit = nullptr;
    QLabel* ReportNameLabel = nullptr;
    ui::TOrmelDBTextEdit *WorkNameEdit = nullptr, *DeskEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DeleteBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;

private:
    db::TClientDataSet* Cached() const;
    void ShowReportCode();
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::reports
