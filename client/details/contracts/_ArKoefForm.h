#pragma once
// "Коэффициенты и части помещений объекта договора" (T_ArKoefFrm): for one premises object of a contract
// what the rent formulas read of it: its coefficients, purposes and characteristics, its zone of
// urban-planning value and its parts of premises with their own rows, with the object's areas beside them.
// These are the contract object's rows, apart from the object's own; the window edits them in memory (the
// objects form took save points and goes back to them unless the window is confirmed; the card saves them)
// and can fill them from the object's card ("Импорт из карточки объекта").
#include "client/details/contracts/ContractObjectWindow.h"

#include <QString>
#include <memory>

class QGroupBox;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace ormel::ui {
class TOrmelDataEditor;
} // namespace ormel::ui

namespace ormel::client::details {

class T_KFrm;
class T_BlagoFrm;
class T_NaznFrm;
class T_PartsFrm;
class T_SFrm;
class T_ZonaFrm;
class TKoefImport;

class T_ArKoefFrm : public TContractObjectWindow {
public:
    explicit T_ArKoefFrm(QWidget* AParent = nullptr);
    ~T_ArKoefFrm() override;

    // The contract row, its objects (the current row is the object), the object's parts, coefficients,
    // characteristics, purposes, zones and land-use kinds (none: not kept here), its area rows, the mode
    // and the contract's documents.
    bool Init(db::TDataSet* AdmMainCDS, db::TDataSet* CDS_, db::TDataSet* _PartsCDS, db::TDataSet* _KCDS, db::TDataSet* _DescCDS,
        db::TDataSet* _ANaznCDS, db::TDataSet* _ZonaCDS, db::TDataSet* _LNaznCDS, db::TDataSet* SCDS_, int Mode,
        db::TDataSet* DocsCDS, int InitDocID);
    // Which parts the user sees: each by its table's view right.
    void ReInitCanCard(bool FullReInit);
    void CanEdit();

    void ImportBtnClick();
    // The object's rows copied into the contract object; false when nothing was copied.
    bool ImportFromObjectCard();

    db::TDataSet *_PartsCDS = nullptr, *_KCDS = nullptr, *_DescCDS = nullptr, *_ANaznCDS = nullptr, *_LNaznCDS = nullptr,
                 *SCDS_ = nullptr;
    int KoefPanelWidth = 0;
    bool IsDvig = false, IsAppart = true;

    T_KFrm* _KFrm = nullptr;
    T_BlagoFrm* _BlagoFrm = nullptr;
    T_NaznFrm* _NaznFrm = nullptr;
    T_PartsFrm* _PartsFrm = nullptr;
    T_SFrm* _SFrm = nullptr;

    QWidget *LeftPanel = nullptr, *RightPanel = nullptr, *ZonaPanel = nullptr;
    QGroupBox *SGroupBox = nullptr, *PartsGroupBox = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *KoefTab = nullptr, *NaznTab = nullptr, *BlagoTab = nullptr;
    QSplitter* Splitter = nullptr;
    ui::TOrmelDataEditor *ZonaKEdit = nullptr, *ZonaEdit = nullptr;
    QPushButton *ZonaBtn = nullptr, *ImportBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

protected:
    std::vector<db::TDataSet*> Edited() const override;

private:
    void InitSubForms();
    void CopyPartRows(TKoefImport& AImport, db::TDataSet& AOwnPart, db::TDataSet& ANewPart);
    void RefreshImportBtn();

    bool FPartsShown = false, FBlagoShown = false;
};

} // namespace ormel::client::details
