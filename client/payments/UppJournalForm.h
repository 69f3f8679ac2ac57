#pragma once
// The payment-document journal: the documents of one payment register (240: all of them) with their
// distributed sum and the sum still to distribute, the state and note the user may change, the filter
// by period and register, and the row operations of the service layer (correction, refusal, import,
// the linked documents and postings). Opened modally by the journal opener (a separate window: the
// choose button, the lower panel and the save panel), embedded in the main window's work area for a
// register-tree item of the journal, or on a page of the main window.
#include "client/payments/PayJournalBase.h"

#include <QDate>
#include <QString>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::payments {

// Where the window lives.
enum TFormLocation { flSingly = 0, flInMainForm = 1, flInPageMainForm = 2 };

// The journal's own filter: the document date from and to (inclusive, either may be empty) and one
// payment register (0: every register the window shows).
struct TJournalFilter {
    QDate From, To;
    int Reestr = 0;
};
// The WHERE text over the alias M and its readable text; both empty for an empty filter.
QString JournalFilterWhere(const TJournalFilter& AFilter);
QString JournalFilterText(const TJournalFilter& AFilter, const QString& AReestrName);

class TUppJournalFrm : public TPayJournalBase {
public:
    explicit TUppJournalFrm(QWidget* AParent = nullptr);
    ~TUppJournalFrm() override;

    // The opener's entries: a separate window, the main window's work area, a page of the main window.
    bool InitSingly(int UNPReestr, int InitID, bool ForChoose, QString WhereSQL, QString NewFilterStr, bool AutoImport,
        db::TDataSet* MainCDS);
    bool InitInMainForm(int UNPReestr, bool InMainForm, QString WhereSQL, bool ReestrChanged, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);
    // Prepares the window and applies the first filter; true when a filter was applied (or, with
    // AutoImportPlat, when an import ran).
    bool Init(int AUNPReestr, db::TDataSet* ACDS, int AInitID, bool AForChoose, const QString& AWhereSQL,
        const QString& ANewFilterStr, bool AAutoImportPlat, int AFormLocation, bool ClearIfFilterCancel);
    // The enabled and read-only state of the editors and buttons.
    void CanEdit() override;

    // State.
    int UNPReestr = 0;
    int FormLocation = flSingly;
    QString KBKLabel;
    bool UNPAr = false, CanManualPlatSubj = false;
    int SubjID = 0;
    QWidget* Old_Frm = nullptr;

    // Components.
    QWidget *BtnPanel = nullptr, *LowerPanel = nullptr, *SavePanel = nullptr;
    QPushButton *ImportBtn = nullptr, *CardBtn = nullptr, *PrintBtn = nullptr, *CorrectBtn = nullptr, *CancelPPBtn = nullptr,
                *ReturnBtn = nullptr, *AutoPlatBtn = nullptr, *ArReestrBtn = nullptr, *SubjReestrBtn = nullptr, *OkBtn = nullptr,
                *SaveBtn = nullptr, *ExitBtn = nullptr, *StateSprBtn = nullptr;
    QLabel* KBKCaption = nullptr;
    ui::TOrmelDataEditor *DocTypeEdit = nullptr, *PlatNumEdit = nullptr, *DatEdit = nullptr, *SummaEdit = nullptr,
                         *OSummaEdit = nullptr, *KBKEdit = nullptr, *INNEdit = nullptr, *NameEdit = nullptr, *OKATOEdit = nullptr,
                         *RaiEdit = nullptr, *PlatNaznEdit = nullptr, *DatePostEdit = nullptr, *DogNumEdit = nullptr,
                         *ArendaEdit = nullptr, *PrimEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateEdit = nullptr, *ReestrEdit = nullptr;
    QMenu *CorrectMenu = nullptr, *AutoPlatMenu = nullptr, *SubjMenu = nullptr, *GridPopupMenu = nullptr;
    QAction *CorrectN = nullptr, *UvN = nullptr, *ShowCorrectionsN = nullptr, *AutoSubjN = nullptr, *AutoDogN = nullptr,
            *SubjDogsN = nullptr, *SubjN = nullptr, *ImportN = nullptr, *LAutoPlatN = nullptr;
    QAction *ShowSubjN = nullptr, *ShowDocsN = nullptr;
    QAction *ShowOperN = nullptr, *ShowSameNumN = nullptr, *ShowCorrectionsPopupN = nullptr, *CorrectPopupN = nullptr,
            *ViewDocsN = nullptr, *EditDocsN = nullptr, *ViewTransN = nullptr, *EditTransN = nullptr;

    // More than one selected row: the warning, and false.
    bool CheckSingleRow();

    // Commands.
    bool Save() override;
    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText) override;
    bool ApplyJournalFilter(const TJournalFilter& AFilter);
    void FilterBtnClick() override;
    void ImportBtnClick();
    void CorrectClick();
    void CancelPPClick();
    void ShowCorrectionsClick();
    void ShowSameNumClick();
    void ShowOperClick();
    void DocsClick(bool AEdit);
    void TransClick(bool AEdit);
    void PrintBtnClick();
    void ExportBtnClick(int AFormat) override;
    void OkBtnClick();
    void StateSprBtnClick();
    // Distribution: to a contract (the target kinds of the row's register, a menu when several), to a
    // subject, over a subject's contracts; the automatic runs and the return; the card and notices.
    void ArReestrBtnClick();
    void DistributeToDog(int AArDogType);
    void SubjReestrBtnClick();
    void SubjClick();
    void SubjDogsClick();
    void AutoSubjClick();
    void AutoDogClick();
    void ReturnClick();
    void CardClick();
    void UvClick();
    // The subjects and the contracts (reports, claims) the current document was distributed to.
    void ShowSubjClick();
    void ShowDocsClick();
    // The register is one of the report journals / of unrecognised receipts.
    bool ForReports = false, ForUnknown = false;
    // A document of a register of other income is not distributed (shown); true when it may be.
    bool OtherIncomeGuard();
    // The WHERE text and description the contract search opens its list with (the last search's).
    QString LastDogSearchWhere, LastDogSearchText;
    // A state for the current row under the rules of a state change; false when refused (shown).
    bool SetRowState(int AState);

protected:
    void SetupColumns() override;
    // only a journal that may save asks on closing
    bool AskOnClose() const override;

private:
    void BindEditors();
    void PreparePopup();
    QString ReestrCondition() const;
    bool FValidating = false;
    bool FCanAutoPlat = false, FCanReturn = false;
};

} // namespace ormel::client::payments
