#pragma once
// The card of an address object (building) of the buildings register: its own attributes on the main tab,
// its addresses, and on tabs built when first shown its documents, right holders, coefficients and
// improvements, indicators, flags, events and the premises that lie in it. Its components are declared
// (BuildCardForm.cpp); the code here is the card's own steps.
#include "client/forms/CardForm.h"
#include "client/services/core/SprCommonRecord.h"

#include <QPointer>

class QAction;
class QPushButton;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDBSpinEdit;
class TOrmelPageControl;
class TOrmelCustomForm;
} // namespace ormel::ui

namespace ormel::client::objects {

class TAppartSpisFrm;

class TBuildCardFrm : public forms::TCardForm {
public:
    static constexpr int kReestr = 110;
    static constexpr int kYearMin = 1700, kYearMax = 2100;

    explicit TBuildCardFrm(QWidget* AParent = nullptr);
    ~TBuildCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // The card on the current row of MainCDS in the mode (1 view, 2 edit, 3 add, 4 add as a copy, 7 design);
    // false when the user lacks the mode's right or no new key was given: nothing is shown then.
    bool Init(db::TDataSet* MainCDS, int Mode, bool ShowButtons);
    // The shared close question, asked only while the card may be saved.
    forms::TCloseAction CanClose();

    // Components of the main tab.
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *SDBEdit = nullptr, *KDBEdit = nullptr, *KatBuildKDBEdit = nullptr;
    ui::TOrmelDBSpinEdit* YearDBEdit = nullptr;
    ui::TOrmelDBMemo* PrimDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* KatBuildDBLEdit = nullptr;
    QPushButton* KatBuildBtn = nullptr; // runs actKatBuild
    QAction* actKatBuild = nullptr; // "Выбрать из справочника"
    QWidget *Panel1 = nullptr, *GroupBox1 = nullptr, *AdrGDFormDisplay = nullptr;
    // The tabs and the panels their sub-forms are made in (Tag 1 once made).
    QWidget *ObjTab = nullptr, *OwnersTab = nullptr, *DocTab = nullptr, *KoefTab = nullptr, *KTab = nullptr, *BlagoTab = nullptr,
            *StatusTab = nullptr, *CommentTab = nullptr, *PokazTab = nullptr, *CostTab = nullptr, *CodeTab = nullptr,
            *ChecksTab = nullptr, *DatesTab = nullptr;
    ui::TOrmelPageControl *KoefPageControl = nullptr, *PokazPageControl = nullptr;
    QWidget *ObjGDFormDisplay = nullptr, *OwnerGDFormDisplay = nullptr, *DocGDFormDisplay = nullptr, *KGDFormDisplay = nullptr,
            *BlagoGDFormDisplay = nullptr, *CostGDFormDisplay = nullptr, *CodeGDFormDisplay = nullptr,
            *ChecksGDFormDisplay = nullptr, *DatesGDFormDisplay = nullptr;

    // State.
    services::TAdrRec OsnAdr; // the main address, as the address rows give it
    int TekObjID = 0; // the building whose premises the premises list shows
    TAppartSpisFrm* ObjFrm() const { return FObjFrm; }
    db::TDataSet* ObjCDS_ = nullptr;

    // The classes of the sub-forms the department's settings choose.
    static QString AdrFormClass(); // by UseFIASAdr, WithAdrEx
    static QString OwnersFormClass(); // by OldKazna
    // The sub-form of an alias once its tab was shown (nullptr before).
    ui::TOrmelCustomForm* TabForm(const QString& AAlias) const { return FTabForms.value(AAlias).data(); }

    // Saving: nothing to save succeeds; a building needs its main address; then every dataset in one call
    // and the main address's parts copied into the building's row.
    bool Save();
    void actKatBuildExecute();
    // A year left at the editor's minimum is no year.
    void AnySpinEditOnExit();

    void SwitchMode(int AMode) override;
    void SaveBtnClick() override;
    void CancelBtnClick() override;
    void PrintBtnClick() override;
    bool SaveInHost() override { return Save(); }
    bool InitInHost(const forms::TCardInit& AInit) override { return Init(AInit.CDS, AInit.Mode, AInit.ShowButtons); }

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void ApplyPartRights();
    void InitAdrForm();
    // The pending edits of the details posted before a tab changes; false keeps the tab.
    bool PostDetails(const QStringList& AAliases);
    void TabChanged(QTabWidget* APages, int AIndex);
    // Builds the sub-form of the tab now shown, or brings it to the card's record and mode.
    void ShowCurrentTab();
    void ShowTabForm(const QString& AAlias);
    void ShowObjTab();

    QHash<QString, QPointer<ui::TOrmelCustomForm>> FTabForms;
    QPointer<TAppartSpisFrm> FObjFrm;
    QHash<QTabWidget*, int> FTabIndex; // the page each tab control stood on, for a refused change
    bool FTabGuard = false;
};

} // namespace ormel::client::objects
