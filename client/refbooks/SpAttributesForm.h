#pragma once
// The attribute groups of the cards: each group a panel of chosen attributes (coefficients, indicators,
// events, signs, classification categories) in a chosen order, dragged here from the catalogue of
// attributes. After a save the cards' attribute panels are registered again.
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <QSet>
#include <memory>

class QLineEdit;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TClientDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDBMemo;
class TOrmelDBTextEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSpAttributesFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TSpAttributesFrm(QWidget* AParent = nullptr);
    ~TSpAttributesFrm() override;
    bool Init();

    db::TDataSet* SpCDS = nullptr; // the attribute catalogue
    db::TClientDataSet *GroupCDS = nullptr, *AttributeCDS = nullptr;

    ui::TOrmelGrid *SpGrid = nullptr, *GroupGrid = nullptr, *AttributeGrid = nullptr;
    ui::TOrmelGridDBTableView *SpGridView = nullptr, *GroupGridView = nullptr, *AttributeGridView = nullptr;
    QLineEdit* FindEdit = nullptr;
    ui::TOrmelDBTextEdit* GroupNameEdit = nullptr;
    ui::TOrmelDBMemo* GroupPrimEdit = nullptr;
    QPushButton *cxButton1 = nullptr, *cxButton6 = nullptr, *cxButton7 = nullptr, *AddBtn = nullptr, *DelBtn = nullptr,
                *MoveUpBtn = nullptr, *MoveDovnBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;

    void CanEditGroup();
    void CanEditAttribute();
    // Marks the catalogue entries of the current group's attributes.
    void FillSpUsed();
    bool IsUsed(int AViewID) const { return FUsed.contains(AViewID); }

    // The catalogue entries (view IDs) dropped onto the group's attributes, in the order given.
    void AddAttributes(const std::vector<int>& AViewIDs);
    // The first selected attribute dragged back onto the catalogue.
    void RemoveAttribute();
    void MoveAttribute(int ADirection);
    void AddBtnClick();
    bool DelBtnClick();
    bool SaveExitBtnClick();
    // The reference book of a catalogue kind at a level (0: the entry's own), then the catalogue again.
    void OpenBook(int AKind, int ALevel, const QString& ACaption);
    void FindEditChange();
    bool Modified() const;

    // ISpWindow: the module's rules ask the open window.
    bool SpVisible() const override { return isVisible(); }
    void SpRun(const QString& AMember) override;
    void SpFocus(const QString& AEditor) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void MarkUsed(int AViewID, bool AUsed);
    std::unique_ptr<db::TDataSource> FGroupDS;
    QSet<int> FUsed;
    bool FSaved = false;
};

} // namespace ormel::client::refbooks
