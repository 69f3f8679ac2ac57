#pragma once
// One right holder of an object in a window of its own (T_OwnerDetailFrm, "Собственник"): the row's
// subject, kind of ownership, right of use, share, period, note and documents, and on tabs what belongs
// to this holder alone: its coefficients and land-use purposes, its planned payment and its encumbrances.
// The window works on the right holders' rows and their nested details; the caller took save points and
// goes back to them unless the window closes with OK.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/services/money/RentCalls.h"
#include "ui/OrmelForm.h"

class QGroupBox;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelDataEditor;
class TOrmelDocEdit;
} // namespace ormel::ui

namespace ormel::client::details {

class T_KFrm;
class T_LNaznFrm;
class T_ServitudeFrm;

// The planned payment of one right holder by period ("Суммы планируемой платы по ДОГОВОРУ").
class T_OwnerArSumFrm : public TTimeSlicedForm {
public:
    explicit T_OwnerArSumFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AMode, int AReestr);

    ui::TOrmelDataEditor *ArSumDBEdit = nullptr, *ArLgotSumDBEdit = nullptr, *ArDatSumDBEdit = nullptr,
                         *ArTextSumDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    // "Расчет!" computes the current row for its calculation date, "Авторасчет" every period of the record
    QPushButton *CalcBtn = nullptr, *AutoCalcBtn = nullptr;
    // The server's land-tax calculation of the owner record for a date and its period; a test gives its own.
    services::TRentCalc Calc;
    void CalcBtnClick();
    void AutoCalcBtnClick();
    // The record's rows recomputed over all its periods; every change goes back when a step fails or the user
    // declines. False when nothing was written.
    bool AutoSum();

protected:
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("ArSumDBEdit"); }
};

class T_OwnerDetailFrm : public ui::TOrmelForm {
public:
    explicit T_OwnerDetailFrm(QWidget* AParent = nullptr);
    ~T_OwnerDetailFrm() override;

    // The row of CDS_ that is current; false when one of its details is missing (told, nothing to show).
    bool Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, db::TDataSet* ADocsCDS, db::TDataSet* AOwnersDocsLinkCDS,
        db::TDataSet* AOwnersDocsOutLinkCDS, int AMode, bool AIsAdd);
    // The row's editors by the mode, the rights of its owner type and the treasury row.
    void CanEdit(bool AfterAdd);
    void actSprOwnerExecute();
    // A subject typed by its code; a refused one leaves the row's subject in the field.
    void OwnerIDDBEditPropertiesValidate(const QString& ACode);
    void actSprVidSobExecute();
    void actSprHozVedExecute();
    void DocInEditChoiceClick();
    void DocOutEditChoiceClick();
    void SaveExitBtnClick();
    bool ViewMode() const { return Mode == 1 || Mode == 7; }
    int Reestr() const { return FReestr; }

    bool AdmWithSP = false;
    int Mode = 1;
    db::TDataSet *CDS = nullptr, *CDS_ = nullptr, *DocsCDS = nullptr, *OwnersDocsLinkCDS = nullptr,
                 *OwnersDocsOutLinkCDS = nullptr;
    db::TDataSet *_KCDS = nullptr, *_LNaznCDS = nullptr, *_ArSumCDS = nullptr, *_ServitudeCDS = nullptr;
    T_KFrm* _KFrm = nullptr;
    T_LNaznFrm* _LNaznFrm = nullptr;
    T_OwnerArSumFrm* _ArSumFrm = nullptr;
    T_ServitudeFrm* _ServitudeFrm = nullptr;

    ui::TOrmelDataEditor *OwnerIDDBEdit = nullptr, *OwnerNameDBEdit = nullptr, *DoljaUPDbEdit = nullptr,
                         *DoljaDownDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr, *PrimDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *VidSobDBLEdit = nullptr, *HozVedDBLEdit = nullptr;
    ui::TOrmelDocEdit *DocInEdit = nullptr, *DocOutEdit = nullptr;
    QPushButton *actSprOwner = nullptr, *SprVidSobBtn = nullptr, *SprHozVedBtn = nullptr, *SaveExitBtn = nullptr,
                *ExitBtn = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *KoefTab = nullptr, *ArSumTab = nullptr, *ServitudeTab = nullptr, *DocTab = nullptr;
    QGroupBox *KoefGroupBox = nullptr, *LNaznGroupBox = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget *KGDFormDisplay = nullptr, *LNaznGDFormDisplay = nullptr, *ArSumGDFormDisplay = nullptr,
            *ServitudeGDFormDisplay = nullptr;

private:
    // The tab's panel shows with the view right on its table in the window's register.
    bool MayView(const char* ATable) const;
    void ArrangeTabs();
    bool FindDetails();
    void EmbedForms();
    // The form of the tab left posts its rows; the one entered is the data module's current one of its kind.
    void TabChanged(int AIndex);
    void PostDetails(int ATab);
    bool TreasuryRow() const;

    std::unique_ptr<db::TDataSource> FDS, FInLinksDS, FOutLinksDS;
    int FReestr = 0, FTab = -1;
};

} // namespace ormel::client::details
