#pragma once
// The banks' book: its seven fields at the top are the search's parameters in browse mode and the
// row's fields while a bank is added or changed; the grid lists the banks the search finds. Changes
// stay cached until "Запомнить".
#include "ui/OrmelForm.h"

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprBankFrm : public ui::TOrmelForm {
public:
    explicit TSprBankFrm(QWidget* AParent = nullptr);

    bool Init(QString SpTable, QString Caption, int InitID, bool ForChoose, db::TDataSet* SpCDS);

    db::TDataSet* CDS = nullptr;
    QString SpTableName;
    bool ForChoose = false, CanEditMode = false;
    int Mode = 0, MaxID = 0, GenID = 0;
    QString FilterSQL;
    std::array<bool, 7> IsFilter {};
    std::array<QString, 7> SaveEdit;

    QLabel* ModeLabel = nullptr;
    QLineEdit *IDEdit = nullptr, *NameEdit = nullptr, *FullNameEdit = nullptr, *CodeEdit = nullptr, *KSHEdit = nullptr,
              *BIKEdit = nullptr, *MFOEdit = nullptr;
    QPushButton *FindBtn = nullptr, *AddBtn = nullptr, *EditBtn = nullptr, *DelBtn = nullptr, *SelBtn = nullptr, *OkBtn = nullptr,
                *CancelBtn = nullptr, *SaveChangeBtn = nullptr, *CancelChangeBtn = nullptr, *CloseBtn = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QAction *actSaveChange = nullptr, *actCancelChange = nullptr, *actClose = nullptr;

    void SetBrowseMode();
    bool Find();
    void Add();
    void Edit();
    bool Apply(); // "Выполнить"
    bool Delete();
    bool Select();
    bool SaveChanges();
    void CancelChanges();

protected:
    bool CloseQuery() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void EnterEditMode(int AMode);
    std::array<QLineEdit*, 7> Edits() const;
    void UpdateButtons();
};

} // namespace ormel::client::refbooks
