#pragma once
// The parts of premises of an object (T_PartsFrm, "Parts"): rooms or areas let, used or described apart,
// each with its coefficients, purposes of use and improvements on tabs under the list. The tabs' forms
// work on the current part's rows, which follow the part shown.
#include "client/details/TimeSlicedForm.h"

class QSplitter;
class QTabWidget;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::details {

class T_KFrm;
class T_NaznFrm;
class T_BlagoFrm;

class T_PartsFrm : public TTimeSlicedForm {
public:
    explicit T_PartsFrm(QWidget* AParent = nullptr);
    ~T_PartsFrm() override;
    static const TTimeSlicedDecl& Decl();

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    using TTimeSlicedForm::Init;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // Which tabs the user sees; only a full re-initialisation decides it again.
    void ReInitCanCard(bool AFullReInit);
    void actPartNameExecute();
    bool PartNameDBLEditPropertiesValidate(const Variant& AValue);
    void PartsPageControlChange();
    void RefreshCommands(const QString& AName) override;

    db::TDataSet *_DescCDS = nullptr, *_PartsKCDS = nullptr, *_NaznCDS = nullptr;
    T_KFrm* _PartsKFrm = nullptr;
    T_NaznFrm* _NaznFrm = nullptr;
    T_BlagoFrm* _BlagoFrm = nullptr;
    int PartsPanelHeight = 0;

    ui::TOrmelDBLookupComboBox* PartNameDBLEdit = nullptr;
    ui::TOrmelDataEditor *PartNameKEdit = nullptr, *NaznEdit = nullptr, *NaznValEdit = nullptr, *SEdit = nullptr,
                         *BegDatEdit = nullptr, *EndDatEdit = nullptr;
    QPushButton* actPartName = nullptr;
    QWidget* PartsPanel = nullptr;
    QSplitter* Splitter = nullptr;
    QTabWidget* PartsPageControl = nullptr;
    QWidget *PartsKTab = nullptr, *PartsNaznTab = nullptr, *PartsBlagoTab = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override { return QStringLiteral("PartNameDBLEdit"); }
    void showEvent(QShowEvent* e) override;

private:
    void InitTabForms();
    void FocusMoved(QWidget* AOld, QWidget* ANew);
    bool FTabsKnown = false;
};

} // namespace ormel::client::details
