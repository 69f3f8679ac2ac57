#pragma once
// The small dialogs over a card's record: its inclusion (date, reason, basis document), its exclusion
// with the move to the archive and the archiving of the objects included in it, and the database
// section it belongs to. Each edits the record in place; the opener gives the old values back when the
// dialog is not left with OK. With the show flag off the inclusion and exclusion dialogs only prepare
// the record's document links.
#include "client/forms/DialogDecl.h"

class QLineEdit;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::services {
class ICard;
}

namespace ormel::client::details {

// What the inclusion and exclusion dialogs share: the record, the document links and the basis
// document's editor.
class TRecordDocDialog : public forms::TDialogForm {
public:
    TRecordDocDialog(const forms::TDialogDecl& ADecl, QWidget* AParent);
    // The window contract of the record dialogs (the money area's run dialogs); false: not shown.
    bool InitRecord(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    int Mode() const { return FMode; }
    db::TDataSet* DocLinks() const { return FLinks; }

    QLineEdit* DocsEdit = nullptr;
    QPushButton *DocChooseBtn = nullptr, *DocDeleteBtn = nullptr;

    // The document chooser over the record's documents; the chosen document's date, when it has one.
    void DocChooseBtnClick();
    void DocDeleteBtnClick();
    // The step after a document was chosen (the dates it proposes).
    virtual void AfterDocChosen(int /*ADocID*/, const Variant& /*ADate*/) { }

protected:
    struct TDocFields {
        const char *ID, *Number, *Date, *LinkTable;
    };
    virtual TDocFields DocFields() const = 0;
    virtual void AfterInit() { }
    bool ViewMode() const { return FMode == 1 || FMode == 7; }
    void RefreshDocText();
    void RefreshDocButtons();
    db::TDataSet* FCDS = nullptr;
    db::TDataSet* FLinks = nullptr;
    db::TDataSet* FDocs = nullptr;
    services::ICard* FCard = nullptr;
    int FMode = 1, FReestr = 0, FInitDocID = 0;
    // The dialog offers the object's new state itself when it closes, so its documents window does not.
    bool FAsksState = false;
};

class TCreateFrm : public TRecordDocDialog {
public:
    explicit TCreateFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet)
    {
        return InitRecord(
            ACaption, AReestr, ASubjID, AObjID, AOperID, AState, AArReestr, AFlag, AArName, AINN, ASubjName, ADataSet);
    }

    ui::TOrmelDataEditor* BegDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* CreateReasonDBLEdit = nullptr;
    // the owner the inclusion gives the object to, kept among its right holders when automated
    QWidget* OwnerPanel = nullptr;
    QLineEdit *OwnerIDEdit = nullptr, *OwnerNameEdit = nullptr;
    QPushButton* SprOwnerBtn = nullptr; // "Выбрать из списка"
    QPushButton* actOwner = nullptr; // "Карточка" of the owner, with an owner code set
    int OwnerID() const { return FOwnerID; }
    void actSprOwnerExecute();
    void actOwnerExecute();
    void OwnerIDEditValidate();

protected:
    TDocFields DocFields() const override { return {"DocsIn_ID", "NDocIn", "DDocIn", "CreateDocsInLink"}; }
    void AfterInit() override;
    bool OkBtnClick() override;

public:
    void AfterDocChosen(int ADocID, const Variant& ADate) override;

private:
    void SetOwner(int AID, const QString& AName);
    bool SyncInclusionOwner();
    bool AddInclusionOwner();
    bool CloseOwnersBeforeInclusion(const Variant& AEnd, const Variant& ABeg);
    int FOwnerID = 0, FSpOwnerTypeID = 0;
    QString FOwnerName;
    db::TDataSet* FOwners = nullptr;
};

class TArhFrm : public TRecordDocDialog {
public:
    explicit TArhFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet)
    {
        return InitRecord(
            ACaption, AReestr, ASubjID, AObjID, AOperID, AState, AArReestr, AFlag, AArName, AINN, ASubjName, ADataSet);
    }

    ui::TOrmelDataEditor* EndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* ArhReasonDBLEdit = nullptr;
    QPushButton *ArhIncludedObjBtn = nullptr, *IncludedObjSpisBtn = nullptr;

    // The exclusion date a document proposes: its date, the day before for the direction
    // "LegalRegOwnerNotMunShare".
    static Variant ProposedEndDat(const Variant& ADocDate, const QString& ADirectionWorkName);
    // In the treasury or off-balance with an exclusion date: refused with the strict accounting
    // setting, asked otherwise.
    bool CheckArhKazna();
    void ArhIncludedObjBtnClick();
    void IncludedObjSpisBtnClick();
    int IncludedCount() const { return FIncluded; }

protected:
    TDocFields DocFields() const override { return {"DocsOUT_ID", "NDocOut", "DDocOut", "ArhDocsOutLink"}; }
    void AfterInit() override;
    bool OkBtnClick() override;

public:
    void AfterDocChosen(int ADocID, const Variant& ADate) override;

    // With the automated exclusion the owners holding the object on its exclusion date end with it.
    bool CloseOwnersOnExclusion();
    // The reason's mark of a physically liquidated object, shown on the record and not sent.
    void MirrorPhysicallyLiquidated();

private:
    void CountIncluded();
    // "Изменить состояние ... на "Архивный"?" and, on "Да", the archive check; false: the check refused.
    bool OfferArchiveState(const QString& AWhose);
    int FIncluded = 0;
};

class TBaseFrm : public forms::TDialogForm {
public:
    explicit TBaseFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);

    ui::TOrmelDBLookupComboBox* BaseDBLEdit = nullptr;

protected:
    bool OkBtnClick() override;

private:
    db::TDataSet* FCDS = nullptr;
    int FMode = 1, FReestr = 0, FOldBase_ID = 0;
};

// The end date and the reason of a contract sent to the archive; the opener moves it to the archive state on OK.
class T_NPArhReasonFrm : public forms::TDialogForm {
public:
    explicit T_NPArhReasonFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(db::TDataSet* ACDS);
    // a cancel drops what was typed and not yet posted
    void reject() override;

    ui::TOrmelDataEditor* npEndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* ArhReasonDBLEdit = nullptr;
    QPushButton* ArhReasonBtn = nullptr;
};

} // namespace ormel::client::details
