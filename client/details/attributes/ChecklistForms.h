#pragma once
// A reference book shown as a list of check boxes: a ticked entry is a row of the owner's detail table,
// and ticking or clearing it adds or deletes that row at once. The flags of an object (T_ChecksFrm,
// "Checks", and its emergency systems under "EChecks") and the characteristics of an object or a part of
// premises by type (T_BlagoFrm, "Blago"). The rows reach the server with the card.
#include "client/details/attributes/TimeSlicedForm.h"

#include <memory>

class QGroupBox;
class QLabel;
class QSplitter;

namespace ormel::db {
class TMemDataSet;
}

namespace ormel::client::details {

// A list of the book's entries with the check column Nal, and the grid that ticks it.
struct TCheckList {
    std::unique_ptr<db::TMemDataSet> List;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
};

class T_ChecksFrm : public TTimeSlicedForm, public datasets::IChecksWindow {
public:
    explicit T_ChecksFrm(QWidget* AParent = nullptr);
    ~T_ChecksFrm() override;
    static const TTimeSlicedDecl& Decl();

    void InitChecks(db::TDataSet* ACDS, db::TDataSet* ACDS_, bool AIsEmergencySystem, int AEditMode, int AOldID);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The ticks from the rows.
    void SetChecks() override;
    // The rows in line with the current flag's tick.
    void SetCheck();
    // The current flag ticked or cleared by the user; the two accrual flags exclude each other.
    void GridNalPropertiesChange();
    void DateNameBtnClick();
    void RefreshCommands(const QString& AName) override;

    db::TDataSet* SpCheckNameCDS() const;
    QString AdmTableName;
    bool IsEmergencySystem = false;
    int OldReestr = -1;
    QString OldFilter;

    TCheckList Nal;
    QWidget* SpPanel = nullptr;
    QPushButton* DateNameBtn = nullptr;
    QGroupBox* InfoBox = nullptr;
    ui::TOrmelDataEditor* PrimDBEdit = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool CopyRow(const db::TDataSet& ARow) const override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FillList();
    bool LocateRow(int AFlagID);
    int FlagID(const QString& AWorkName) const;
    bool FFilling = false;
};

class T_BlagoFrm : public TTimeSlicedForm {
public:
    explicit T_BlagoFrm(QWidget* AParent = nullptr);
    ~T_BlagoFrm() override;
    static const TTimeSlicedDecl& Decl();

    // AUr 41: the characteristics of an object, 4: of a part of premises.
    void InitBlago(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AUr, int AEditMode, int AOldID);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The current type's ticks from the rows.
    void SetCheckHar();
    // The rows in line with the current characteristic's tick (one of a type unless it allows several).
    void SetDesc();
    void PartsHarGridNalPropertiesChange();
    // The characteristic just posted in its book, as the book now has it, in the lists.
    void FollowBook();
    // Its dock panel activated: the current form of its kind; left: its row posted.
    void OrmelFormParentDockActivate(bool AActive);
    void RefreshCommands(const QString& AName) override;

    int Ur = 41;
    std::unique_ptr<db::TMemDataSet> SpPartsTypeHarCDS;
    TCheckList Har; // the characteristics of the current type: _SpPartsHarCDS
    ui::TOrmelGrid* cxTypeGrid = nullptr;
    ui::TOrmelGridDBTableView* TypeGrid = nullptr;
    QSplitter* Splitter = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FillTypes();
    void FillHar();
    bool FFilling = false;
    std::unique_ptr<db::TDataSet> FAllHar; // every characteristic, read once
};

} // namespace ormel::client::details
