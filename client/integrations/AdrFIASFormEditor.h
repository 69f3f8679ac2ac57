#pragma once
// The address editor: one address row of an owner (a property object, land plot or subject) made of
// nine levels chosen from the address register or from the local address books, and the free fields.
// Whatever the source, the row keeps local book IDs: a register object is linked to its local row
// (made when missing) before it is written.
#include "client/forms/DialogDecl.h"
#include "client/integrations/AdrLevelLists.h"
#include "ui/OrmelEditors.h"

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace ormel::client::integrations {

// A level's combo: its list is read from the source when it drops down.
class TAdrLevelCombo : public ui::TOrmelLookupComboBox {
public:
    explicit TAdrLevelCombo(QWidget* AParent = nullptr)
        : ui::TOrmelLookupComboBox(AParent)
    {
    }
    std::function<void()> BeforeDropDown;
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override; // Delete clears the value
};

class T_AdrFIASFrmEditor : public forms::TDialogForm {
public:
    explicit T_AdrFIASFrmEditor(QWidget* AParent = nullptr);
    ~T_AdrFIASFrmEditor() override;
    static const forms::TDialogDecl& Declaration();

    // The window's contract: the owner's register, whether the owner has a main address, add or edit,
    // the address rows (positioned on the row to edit) and the owner's dataset (required to add).
    bool Init(int AReestr, bool AMainAddress, bool AAddMode, db::TDataSet* AAddress, db::TDataSet* ADataSet);

    // The source of the lists, and of the probe of the register at creation (tests give their own).
    static std::function<std::unique_ptr<IAdrListSource>(int AFIASDBType)> ListSourceFactory;
    static std::function<bool(int& AFIASDBType)> FIASProbe; // true: the register answers
    static TLinkCall LinkCall; // none: the program's

    void SetSourceMode(TDBSourceMode AMode);
    TDBSourceMode SourceMode() const { return FLists.Mode; }
    void ClearLowerLevels(int ACode);
    void ClearHouseFields();
    void SetupExtraFields();
    void SetDefaultAddress();
    // The nine level values and the eleven plain ones shown; false when the register could not show them.
    void ApplyAddressValues(const std::array<Variant, alCount>& ALevels, const std::array<Variant, 11>& APlain, bool ASilent);
    bool ShowAddressInFias(const std::array<Variant, alCount>& ALevels, bool ASilent);
    void ShowAddressInLocal(const std::array<Variant, alCount>& ALevels, bool AAreLocalIDs, bool ASilent);
    void UseLocalClick();
    bool CheckAddress();
    bool CheckPostIndex();
    void SaveAddress();
    void LevelPickerClick(TAdrLevel ALevel);
    void AdrTypePickerClick();
    void AdrTypeChanged();

    TAdrLevelCombo* LevelEditor(TAdrLevel ALevel) const { return FEditors[ALevel]; }
    Variant LevelValue(TAdrLevel ALevel) const;
    void SetLevelValue(TAdrLevel ALevel, const Variant& AValue);
    TAdrLevelLists& Lists() { return FLists; }
    // Reads a level's list now (the drop-down does it by itself).
    void LoadLevel(TAdrLevel ALevel);

    db::TDataSet* CDS = nullptr; // the owner
    db::TDataSet* CDS_ = nullptr; // the address rows
    bool AddMode = false, OwnerHasMainAddress = false;
    int SysQueryID = 0, FIASDBType = 0;
    bool FIASDBAvailable = false, InClearing = false, BlockRaiDataChange = true, ManualSelectRai = false;

    QLabel* InfoLabel = nullptr;
    QCheckBox* UseLocalCB = nullptr;
    TAdrLevelCombo *edRegion = nullptr, *edRaion = nullptr, *edSelsovet = nullptr, *edGorod = nullptr, *edRai = nullptr,
                   *edNP = nullptr, *edPlan = nullptr, *edStreet = nullptr, *edDom = nullptr;
    ui::TOrmelLookupComboBox* edSpAdrType = nullptr;
    QSpinBox* edSequenceCorner = nullptr;
    QLineEdit *edDomNum = nullptr, *edStroen = nullptr, *edKorpus = nullptr, *edKv = nullptr, *edRoom = nullptr,
              *edPostIndex = nullptr, *edDopField1 = nullptr, *edDopField2 = nullptr;
    QLabel *lbDopField1 = nullptr, *lbDopField2 = nullptr;
    QWidget* DopFieldsPanel = nullptr;
    QPlainTextEdit* edAdrOther = nullptr;
    QToolButton* SpAdrTypeBtn = nullptr;
    std::array<QToolButton*, alCount> LevelButtons {};

protected:
    bool OkBtnClick() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LevelChanged(TAdrLevel ALevel);
    void HouseChanged();
    void DeriveRai(TAdrLevel AFrom);
    void ResetEditor(TAdrLevel ALevel);
    void ClearLevel(TAdrLevel ALevel);
    std::array<Variant, alCount> LevelValues() const;
    std::array<Variant, 11> PlainValues() const;
    void SetPlainValues(const std::array<Variant, 11>& AValues);
    Variant Linked(TAdrLevel ALevel, const VariantArray& AArgs);
    QString AreaText(const Variant& ALocalID, TAdrLevel ALevel);
    QString LevelText(TAdrLevel ALevel);
    Variant ListPrefix(TAdrLevel ALevel);

    // the lists' source, made once the register's type is known
    struct THolder : IAdrListSource {
        std::unique_ptr<IAdrListSource> Inner;
        void Fill(TDBSourceMode AMode, const TLevelQuery& AQuery, db::TMemDataSet& AList) override
        {
            Inner->Fill(AMode, AQuery, AList);
        }
    } FSource;
    TAdrLevelLists FLists;
    std::array<TAdrLevelCombo*, alCount> FEditors {};
    bool FShowing = false;
};

} // namespace ormel::client::integrations
