#pragma once
// The movement of an object into and out of the treasury or the off-balance account. A period there is a
// right-holder row of the kind's subject; the master opens it (inclusion), closes it (exclusion by a transfer
// to a new balance holder or by a write-off that archives the object) or edits it, and keeps the balance
// holders before and after the period consistent. Everything stays in the caller's datasets until the card
// is saved; a cancelled or refused run gives them back as they were.
#include "client/details/owners/KaznaKinds.h"
#include "client/forms/DialogDecl.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::details {

// The inclusion and the exclusion document links of the right-holder rows (their nested details).
void OwnerDocLinks(db::TDataSet* AOwners, db::TDataSet*& ALinks, db::TDataSet*& AOutLinks);
// The stored links of one right-holder row read into a working copy's link rows before they are edited.
void OpenOwnerLinks(db::TDataSet* ALinks, int AOwnerRow);
// The object's document links the owner row lacks, copied to it with keys of the generator (named as the links'
// table); false when no key could be had.
bool CopyLinksToOwner(db::TDataSet* AObjLinks, db::TDataSet* AOwnerLinks, const char* AGenerator, int AOwnerRow);

// Modes: 1 and 7 view, 2 edit the current period, 11 include, 12 exclude. True when the run went to its end
// (a cancel of the window included); false when it was refused or failed.
bool ShowKaznaOwnersMaster(db::TDataSet* AObjCDS, int AReestr, TKaznaZabalansKind AKind, db::TDataSet* ADocsOutLinkCDS,
    db::TDataSet* ADocsLinkCDS, db::TDataSet* AOwnersCDS, db::TDataSet* ADocCDS, db::TDataSet* ACostCDS, int AInitDocID,
    int AMode);

// The master over a card's rows (made when the card has none yet); afterwards the object's flag of the kind
// follows the period valid today. False when nothing ran.
bool RunCardKaznaMaster(forms::TCardForm& ACard, TKaznaZabalansKind AKind, int AMode);

class TKaznaOwnersMasterFrm : public forms::TDialogForm {
public:
    explicit TKaznaOwnersMasterFrm(QWidget* AParent = nullptr);
    ~TKaznaOwnersMasterFrm() override;
    static const forms::TDialogDecl& Declaration();
    bool Init(db::TDataSet* ACDS, int AReestr, TKaznaZabalansKind AKind, int AMode, int AInitDocID, db::TDataSet* ACostCDS,
        db::TDataSet* ADocCDS, db::TDataSet* AOwnersCDS, db::TDataSet* ADocsLinkCDS, db::TDataSet* ADocsOutLinkCDS);

    QGroupBox *InGroupBox = nullptr, *OutGroupBox = nullptr, *CommonGroupBox = nullptr;
    QLineEdit *DocsInEdit = nullptr, *DocsOutEdit = nullptr;
    QPushButton *DocsInChooseBtn = nullptr, *DocsInDeleteBtn = nullptr, *DocsOutChooseBtn = nullptr, *DocsOutDeleteBtn = nullptr;
    ui::TOrmelDataEditor *DatInDbEdit = nullptr, *DatOutDBEdit = nullptr;
    QPushButton *BalInBtn = nullptr, *OstInBtn = nullptr, *BalOutBtn = nullptr, *OstOutBtn = nullptr;
    ui::TOrmelDataEditor *BalInSumDBEdit = nullptr, *OstInSumDBEdit = nullptr, *BalInDatDBEdit = nullptr;
    ui::TOrmelDataEditor *BalOutSumDBEdit = nullptr, *OstOutSumDBEdit = nullptr, *BalOutDatDBEdit = nullptr;
    QPushButton *OwnersInBtn = nullptr, *OwnersOutBtn = nullptr, *ArhReasonBtn = nullptr;
    QLineEdit *BalInIDEdit = nullptr, *BalINNameEdit = nullptr, *BalOutIDEdit = nullptr, *BalOutNameEdit = nullptr;
    ui::TOrmelDBLookupComboBox *KOSGUInDBLEdit = nullptr, *KOSGUOutDBLEdit = nullptr, *ArhReasonDBLEdit = nullptr;
    QRadioButton *BalOutCB = nullptr, *SpisOutCB = nullptr;
    QWidget *BalOutPanel = nullptr, *SpisOutPanel = nullptr;
    QLabel *SpisNoteLabel = nullptr, *DatInLabel = nullptr, *DatOutLabel = nullptr;
    ui::TOrmelDataEditor *DoljaUPDbEdit = nullptr, *DoljaDownDBEdit = nullptr;

    bool InFlag() const { return FInFlag; }
    bool OutFlag() const { return FOutFlag; }
    int LastBalID() const { return FLastBalID; }
    int NextBalID() const { return FNextBalID; }

    // The buttons' steps, for the window and its tests.
    void BalInBtnClick() { ChooseCost(1, 11); }
    void OstInBtnClick() { ChooseCost(2, 11); }
    void BalOutBtnClick() { ChooseCost(1, 12); }
    void OstOutBtnClick() { ChooseCost(2, 12); }
    void OwnersInBtnClick();
    void OwnersOutBtnClick();
    void ArhReasonBtnClick();
    // The holders' names are long: a double click shows them whole.
    void BalINNameEditDblClick();
    void BalOutNameEditDblClick();
    void BalOutCBClick();
    void SpisOutCBClick();
    void BalOutIDEditPropertiesValidate();
    void FillExclusionCosts(const Variant& ADate);
    void ChooseCost(int AForCost, int AKaznaMode);
    void DocChooseClick(bool AOut);
    void DocDeleteClick(bool AOut);

protected:
    bool OkBtnClick() override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // The date of an inclusion is typed first, of an exclusion the exclusion date.
    void FormActivate();
    // A typed exclusion date brings the values valid on it.
    void DatOutDBEditPropertiesValidate(const Variant& AValue);
    bool Warn(const QString& AText, QWidget* AFocus);
    bool Ask(const QString& AText, QWidget* AFocus);
    void ShowExclusionKind();
    void FindBalanceHolders();
    bool CheckBalanceHoldersAtInclusion(
        const Variant& AEnd, const Variant& ABeg, Variant* ANextBeg = nullptr, int* ANextID = nullptr);
    bool AddBalanceHolderAfterExclusion(int ANewOwner, const Variant& AEnd);
    void TouchKaznaRow();
    bool LocateKaznaRow();
    void RefreshDocText();
    void SetSubject(QLineEdit* AID, QLineEdit* AName, int ASubj, const QString& AName0);
    bool IsLandTable() const;
    bool IsLandLike() const;
    QString InWord(const char* AKazna, const char* AZabalans) const;

    db::TDataSet* FCDS = nullptr; // the object record
    db::TDataSet* FOwners = nullptr;
    db::TDataSet* FCosts = nullptr;
    db::TDataSet* FDocs = nullptr;
    db::TDataSet* FDocsLink = nullptr;
    db::TDataSet* FDocsOutLink = nullptr;
    std::unique_ptr<db::TDataSource> FObjDS;
    TKaznaZabalansKind FKind = kzKazna;
    bool FIsKaznaOwnerType4 = false, FInFlag = false, FOutFlag = false, FShowingKind = false;
    int FTekOwnersID = 0, FMode = 1, FInitDocID = 0, FReestr = 0, FSpOwnerTypeID = 1;
    int FLastBalID = 0, FLastBalbuhSpKOSGU_ID = 0, FNextBalID = 0, FNextBalbuhSpKOSGU_ID = 0;
    QString FLastBalName, FNextBalName;
    double FLastBalBegDat = 0, FNextBalBegDat = 0;
};

} // namespace ormel::client::details
