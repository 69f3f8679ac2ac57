#pragma once
// "Коэффициенты и части помещений объекта договора" (T_ArKoefFrm): for one premises object of a contract
// what the rent formulas read of it: its coefficients, purposes and characteristics, its zone of
// urban-planning value and its parts of premises with their own rows, with the object's areas beside them.
// These are the contract object's rows, apart from the object's own; the window edits them in memory (the
// objects form took save points and goes back to them unless the window is confirmed; the card saves them)
// and can fill them from the object's card ("Импорт из карточки объекта").
#include "ui/OrmelForm.h"

#include "core/Variant.h"

#include <QString>
#include <memory>

class QGroupBox;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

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

class T_ArKoefFrm : public ui::TOrmelForm {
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

    void ZonaBtnClick();
    void ImportBtnClick();
    void OkBtnClick();
    // The object's rows copied into the contract object; false when nothing was copied.
    bool ImportFromObjectCard();

    db::TDataSet *CDS = nullptr, *AdmMainCDS = nullptr, *_PartsCDS = nullptr, *_KCDS = nullptr, *_DescCDS = nullptr,
                 *_ANaznCDS = nullptr, *_ZonaCDS = nullptr, *_LNaznCDS = nullptr, *SCDS_ = nullptr, *DocsCDS = nullptr;
    int Mode = 1, TekArKoefObjID = 0, CDSSavePoint = -1, TekEditDocID = 0, Reestr = 0, KoefPanelWidth = 0;
    bool OkFlag = false, IsDvig = false, IsAppart = true;

    T_KFrm* _KFrm = nullptr;
    T_BlagoFrm* _BlagoFrm = nullptr;
    T_NaznFrm* _NaznFrm = nullptr;
    T_PartsFrm* _PartsFrm = nullptr;
    T_SFrm* _SFrm = nullptr;
    std::unique_ptr<T_ZonaFrm> _ZonaFrm;

    QWidget *LeftPanel = nullptr, *RightPanel = nullptr, *ZonaPanel = nullptr;
    QGroupBox *SGroupBox = nullptr, *PartsGroupBox = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *KoefTab = nullptr, *NaznTab = nullptr, *BlagoTab = nullptr;
    QSplitter* Splitter = nullptr;
    ui::TOrmelDataEditor *ZonaKEdit = nullptr, *ZonaEdit = nullptr;
    QPushButton *ZonaBtn = nullptr, *ImportBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

protected:
    void done(int r) override;

private:
    bool EditMode() const { return Mode == 2 || Mode == 3 || Mode == 4; }
    bool MayView(const char* ATable) const;
    bool MayUse(const QString& ATable, const Variant& AValue, int AMode) const;
    void InitSubForms();
    void CopyPartRows(TKoefImport& AImport, db::TDataSet& AOwnPart, db::TDataSet& ANewPart);
    void RefreshImportBtn();
    std::vector<db::TDataSet*> Edited() const; // the datasets the window posts

    std::unique_ptr<db::TDataSource> FDS; // the contract object
    std::unique_ptr<db::TDataSource> FObjDS; // the master of the rows while the window works on them
    bool FPartsShown = false, FBlagoShown = false;
};

} // namespace ormel::client::details
