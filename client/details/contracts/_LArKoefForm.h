#pragma once
// "Коэффициенты и назначение объекта договора" (T_LArKoefFrm): for one land-plot object of a contract its
// coefficients, its zone of urban-planning value and its leased share, with the plot's areas beside them.
// The window edits the contract object's own rows in memory (the objects form took save points before and
// goes back to them when the window is not confirmed; the card saves them), and can fill them from the
// plot's card ("Импорт из карточки объекта").
#include "client/details/contracts/ContractObjectWindow.h"

#include <QString>
#include <memory>

class QGroupBox;
class QPushButton;

namespace ormel::ui {
class TOrmelDataEditor;
} // namespace ormel::ui

namespace ormel::client::details {

class T_KFrm;
class T_LNaznFrm;
class T_SFrm;
class T_ZonaFrm;

class TKoefImport;

class T_LArKoefFrm : public TContractObjectWindow {
public:
    explicit T_LArKoefFrm(QWidget* AParent = nullptr);
    ~T_LArKoefFrm() override;

    // The contract row, its objects (the current row is the plot's), the land-use kinds (none: not kept
    // here), coefficients, zones, areas and shares of that object, the mode and the contract's documents.
    bool Init(db::TDataSet* AdmMainCDS, db::TDataSet* CDS_, db::TDataSet* _LNaznCDS, db::TDataSet* _KCDS, db::TDataSet* _ZonaCDS,
        db::TDataSet* SCDS_, db::TDataSet* _DoljaCDS, int Mode, db::TDataSet* DocsCDS, int InitDocID);
    void ReInitCanCard(bool FullReInit);
    void CanEdit();

    void DoljaBtnClick();
    void ImportBtnClick();
    // "Выполнить": a land-use row without the classification the contract kind requires keeps the window open.
    void LandOkBtnClick();
    // The plot's coefficients and zones copied into the contract object; false when nothing was copied.
    bool ImportFromObjectCard();
    // A plot's land-use row meant for a contract kind (0: any) is imported into a contract of the register.
    static bool LandUseFitsContract(int ARowKind, int AContractReestr);

    db::TDataSet *_KCDS = nullptr, *_LNaznCDS = nullptr, *_DoljaCDS = nullptr, *SCDS_ = nullptr;

    T_KFrm* _KFrm = nullptr;
    T_LNaznFrm* _LNaznFrm = nullptr;
    T_SFrm* _SFrm = nullptr;

    QWidget *DoljaPanel = nullptr, *ZonaPanel = nullptr;
    QGroupBox *KoefGroupBox = nullptr, *SGroupBox = nullptr, *LNaznGroupBox = nullptr;
    ui::TOrmelDataEditor *DoljaUpEdit = nullptr, *DoljaDownEdit = nullptr, *DogSEdit = nullptr, *SEdit = nullptr,
                         *ZonaKEdit = nullptr, *ZonaEdit = nullptr;
    QPushButton *DoljaBtn = nullptr, *ZonaBtn = nullptr, *ImportBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

protected:
    std::vector<db::TDataSet*> Edited() const override { return {_KCDS, _ZonaCDS, _LNaznCDS}; }

private:
    void ImportCadastralCost(TKoefImport& AImport, int APlotID, int ACadastralKind);
    bool ImportLandUse(TKoefImport& AImport, int APlotID, int AMode);
    void RefreshImportBtn();
};

} // namespace ormel::client::details
