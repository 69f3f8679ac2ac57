#pragma once
// The register categories with their number template and counter, and per database the overrides of
// both: the register numbers of a record are drawn from these. Both lists stay cached in the
// reference-book module's datasets until "Запомнить" sends them in one call.
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>

class QAction;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

class TSpReestrCategoryFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TSpReestrCategoryFrm(QWidget* AParent = nullptr);
    ~TSpReestrCategoryFrm() override;

    bool Init(const QString& ACaption);

    bool CanEditMode = false;
    db::TClientDataSet *CategoryCDS = nullptr, *BaseCDS = nullptr;
    ui::TOrmelGrid *CategoryGrid = nullptr, *BaseGrid = nullptr;
    ui::TOrmelGridDBTableView *CategoryView = nullptr, *BaseView = nullptr;
    ui::TOrmelDataEditor *NameEdit = nullptr, *LiteraEdit = nullptr, *FullNameEdit = nullptr, *NTemplateEdit = nullptr,
                         *BaseNTemplateEdit = nullptr;
    ui::TOrmelDBLookupComboBox *CounterEdit = nullptr, *BaseEdit = nullptr, *BaseCounterEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *AddBaseBtn = nullptr, *DelBaseBtn = nullptr;
    QPushButton *SaveBtn = nullptr, *CancelBtn = nullptr, *CloseBtn = nullptr;

    // The enabling of the editors and buttons by the right and the rows there are.
    void CanEdit();
    void AddBtnClick();
    void DelBtnClick();
    void AddBaseBtnClick();
    void DelBaseBtnClick();
    bool SaveBtnClick(); // "Запомнить"
    void CancelBtnClick(); // "Отменить"
    bool Modified() const;

    bool SpVisible() const override { return isVisible(); }
    void SpRun(const QString& AMember) override;
    void SpFocus(const QString& AEditor) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void PostPending();
    void UpdateActions();
    std::unique_ptr<db::TDataSource> FCategorySource, FBaseSource;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
    TSprCellDelegate *CategoryCells = nullptr, *BaseCells = nullptr;
};

} // namespace ormel::client::refbooks
