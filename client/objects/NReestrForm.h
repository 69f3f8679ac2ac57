#pragma once
// The register numbers of an object or subject as time slices: typed in, or formed by the server from the
// number template of the register category (reserved for this session until the card saves it), turned
// from temporary to permanent, handed back for reuse when deleted, copied into the card number.
#include "client/forms/ReestrNumbers.h"
#include "client/objects/DetailRuleWindow.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>
#include <memory>

class QModelIndex;
class QPushButton;
class QStyleOptionViewItem;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDocEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::services {
class TGridPopupMenu;
}

namespace ormel::client::objects {

class TCurrentDialog;

class T_NReestrFrm : public ui::TOrmelForm,
                     public ui::IOrmelDetailForm,
                     public TDetailRuleWindow,
                     public forms::IReestrNumberForm {
public:
    explicit T_NReestrFrm(QWidget* AParent = nullptr);
    ~T_NReestrFrm() override;

    // The card's detail form under the alias "NReestr".
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, forms::TCardForm* ACard, int AInitDocID, db::TDataSet* ADocsCDS,
        int AMode, int AOldCDSID, int AReestr);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);

    // 1: a row was added and filled; 2: cancelled or no key. A number the server refuses raises
    // "Ошибка формирования ...".
    int AddNumber(bool IsCheckChanges) override;
    db::TDataSet* NumberRows() const override { return CDS_; }
    void SetWithQuerySave(bool AValue) override { WithQuerySave = AValue; }
    int ShowNumbers() override { return ShowModal(); }
    void ReleaseNumberLock(bool AWithDeleteHole) override;
    // The card-number form of a register number: without its temporary/permanent letter, points after
    // the first, second and (not for subjects) third digit.
    static QString PrepareNumberForNKar(const QString& Num, bool ASubject);
    QString PrepareNumberForNKar(const QString& Num) const;
    void CopyNumberToNKar(const QString& Num);
    // Numbers are formed from the category's template (constant AutoCreateNReestr and a category).
    bool AutoNumbering() const;
    void RefreshControls();
    int Mode() const { return FMode; }

    db::TDataSet* DocsCDS = nullptr;
    int InitDocID = 0, NewID = 0;
    bool AdmWithSp = false, NeedClearNKar = false, WithQuerySave = false;
    int NewSimpleNumber = 0, NewSNSpReestrCategoryID = 0, NewSNSpReestrCategoryNumID = 0;
    forms::TCardForm* CardForm = nullptr;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *EditPanel = nullptr, *PeriodPanel = nullptr, *BtnPanel = nullptr;
    ui::TOrmelDataEditor *NReestrDbEdit = nullptr, *DReestrDbEdit = nullptr, *PrimDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr;
    ui::TOrmelDocEdit* DocEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *OperBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    db::TDataSource* DS = nullptr;
    services::TGridPopupMenu* GPM_cxGrid = nullptr; // the column items and the default layout
    // The grid's columns of the number, its date, period, document and link (-1 until the rows are read).
    int GridNReestr = -1, GridDReestr = -1, GridBegDat = -1, GridEndDat = -1, GridNDoc = -1, GridDDoc = -1, GridLinked = -1,
        GridLinkedName = -1, GridLinkedCardID = -1;

    void AddBtnClick();
    void DelBtnClick();
    void OperBtnClick();
    void SaveExitBtnClick();
    void ExitBtnClick();

    // What the dataset rules ask of the window.
    void RefreshCommands(const QString&) override { RefreshControls(); }
    Variant Value(const QString& AName) const override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<TCurrentDialog> FCurrent;
    void BindGridColumns();
    // The register grid's painting over the period columns; a linked number grey.
    void GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);
    bool AppendNumberRow();
    int RequestNewNumber(int AKind);
    QString Wording(int AForm) const;
    QString CategoryTemplate() const;
    bool IsSubject() const;

    int FMode = 0;
    bool FNoBtnPanel = false;
};

// With ARelease set and a number reserved on the form for a register that numbers by category: gives
// the reservation back to the server (with its hole: the number is used now) and forgets it. Always 0.
int ReleaseReestrCategoryNumLock(bool ARelease, T_NReestrFrm* AForm, bool AWithDeleteHole);

} // namespace ormel::client::objects
