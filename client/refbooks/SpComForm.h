#pragma once
// The commissions' book: the commissions on the left with the name of the current one above them,
// its members below; both lists take their codes from the database's generators. Changes stay cached
// in the book's datasets until "  Сохранить" sends the commissions with their members in one call.
#include "ui/OrmelForm.h"

#include <functional>

class QGroupBox;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
class TField;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSpComFrm : public ui::TOrmelForm {
public:
    explicit TSpComFrm(QWidget* AParent = nullptr);
    ~TSpComFrm() override;

    bool Init(bool ForChoose);

    bool ForChoose = false, isSelected = false;
    // The last codes given in this window (-1 before the first).
    int SpComMaxID = -1, SpComMemberMaxID = -1;
    db::TDataSet *SpComCDS = nullptr, *_SpComMemberCDS = nullptr;
    db::TDataSource *SpComDS = nullptr, *_SpComMemberDS = nullptr;

    ui::TOrmelDataEditor *ComNameEdit = nullptr, *ComMemberNameEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SelBtn = nullptr, *AddKBtn = nullptr, *DelKBtn = nullptr,
                *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    QGroupBox* MemberGroup = nullptr;
    ui::TOrmelGrid *GridCom = nullptr, *GridComMember = nullptr;
    ui::TOrmelGridDBTableView *GridComDBTableView1 = nullptr, *GridComMemberDBTableView1 = nullptr;

    // The editability of the name fields and buttons by the rows there are.
    void SetEditable();
    bool AddBtnClick();
    bool DelBtnClick();
    bool AddKBtnClick();
    bool DelKBtnClick();
    bool SaveExitBtnClick();
    void ExitBtnClick();
    bool SelBtnClick();
    // The commissions the grid shows (deleted ones are hidden).
    int VisibleComCount() const;

private:
    std::function<void(db::TDataSource&, db::TField*)> FPrevComChange; // the module's own, given back at the end
};

} // namespace ormel::client::refbooks
