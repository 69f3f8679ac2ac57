#pragma once
// The editor of the system constants: a filter by category, name or note and working name; codes
// of new constants come from the database's sequence, so two administrators never share one. The
// server takes changes of constants only from the system's administrators.
#include "ui/OrmelForm.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataLink;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TLookupCombo;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

class TConstFrm : public ui::TOrmelForm {
public:
    explicit TConstFrm(QWidget* AParent = nullptr);
    ~TConstFrm() override;

    bool Init();

    db::TClientDataSet* CDS = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QLineEdit *WorkNameDBEdit = nullptr, *NameDBEdit = nullptr, *SearchNameEdit = nullptr, *SearchWorkNameEdit = nullptr;
    QPlainTextEdit *ValDBEdit = nullptr, *PrimDBEdit = nullptr;
    ui::TLookupCombo *ConstTypeDBLEdit = nullptr, *BaseDBLEdit = nullptr, *SpConstTypeDBLEdit = nullptr;
    QPushButton *AllBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;
    // "Выбрать из справочника": the current constant's category and the filter's.
    QPushButton *ConstTypeBtn = nullptr, *SpConstTypeBtn = nullptr;

    // The filter of the category and the two search texts; a typed text is a literal.
    void SetFilter();
    // The filter's text for a category (-1: all) and the two search texts.
    static QString FilterText(int ACategory, const QString& AName, const QString& AWorkName);
    void AllCategories();
    void AddBtnClick();
    bool DelBtnClick();
    bool SaveBtnClick();
    // The categories' book in choose mode, standing on the category shown; a choice goes into the
    // current constant, or becomes the filter.
    bool ChooseConstType();
    bool ChooseFilterType();
    // The editors into the current row and the row's checks; false keeps the row in edit.
    bool PostRow();

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void ShowRow();
    // What the user typed goes into the current row at once, so that leaving the row or changing
    // the filter posts it (with the row's checks) instead of dropping it.
    void TakeEdits();
    bool FShowing = false, FTaking = false, FPosting = false;
    std::unique_ptr<db::TDataLink> FLeaving;
    TSprCellDelegate* CellDelegate = nullptr;
    std::unique_ptr<db::TDataSource> FFollow;
};

} // namespace ormel::client::refbooks
