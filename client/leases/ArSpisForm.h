#pragma once
// The contract lists: "Договоры имущество" (property lease, pledge and tax-potential contracts) and its land
// twin "Договоры ЗУ". One list serves four uses: a register list (a page of the main window or a window of its
// own), a chooser, the tree of one contract's documents (the contract with its supplementary agreements and
// subordinate contracts) and a list embedded in a card under an alias (the contracts of a subject or an object).
// The twins differ only in data: their declarations, texts and aliases are rows of TContractListKind.
#include "client/forms/ReestrListForm.h"
#include "ui/OrmelCardForm.h"

#include <QPointer>
#include <functional>
#include <initializer_list>

class QAction;

namespace ormel::ui {
class TOrmelDBTreeList;
}

class QCheckBox;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::leases {

struct TContractListKind;

class TContractSpisForm : public forms::TReestrListForm, public ui::IOrmelDetailForm {
public:
    TContractSpisForm(const TContractListKind& AKind, QWidget* AParent);
    const TContractListKind& Kind() const { return FKind; }

    // The openers' entry: TreeCDS becomes the list's dataset; ShowTree lists the documents of contract MainID,
    // OutCDS the caller's list whose row is that contract. False when the data could not be filtered and opened.
    bool Init(db::TDataSet* OutCDS, db::TDataSet* TreeCDS, const services::TReestrMenuItem* RM, bool ShowTree, int MainID,
        int InitID, bool ForChoose, bool ASubForm, const QString& WhereSQL, const QString& NewFilterStr,
        const QString& CaptionStr);
    bool InitByOpener(int RM, bool ASubForm, int AMainID, int AInitID, bool AForChoose, bool AMultyChoose, QString WhereSQL,
        QString NewFilterStr, QString Caption, db::TDataSet* OutCDS, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);

    // Embedded in a card: the contracts of the card's subject or object, refilled when the card's record changes.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);

    // What an alias lists: the data-module dataset, the condition over the card record's ID (bound as the
    // parameter ParentCDSID, never put into the text), the status text and the register-tree item.
    struct TEmbedding {
        const char* Alias;
        const char* Source;
        const char* WhereSQL;
        const char* FilterStr;
        const char* ItemWorkName;
        // "Отображать договоры подобъектов": the condition over the main object's sub-objects as well
        const char* SubObjectsWhereSQL = nullptr;
        const char* SubObjectsFilterStr = nullptr;
    };
    const TEmbedding* EmbeddingOf(const QString& AAlias) const;

    db::TDataSet* OutCDS = nullptr;
    bool ShowTree = false;
    int ParentCDSID = 0;
    // The card record the embedded list was last filled for (-1: fill it again); an object's lists keep it
    // as the object whose contracts they hold.
    virtual int& LoadedID() { return ParentCDSID; }
    ui::TOrmelDBTreeList* ArTreeDBGrid = nullptr;
    // Shown for a main object of a card whose alias lists its sub-objects' contracts too.
    QCheckBox* SubObjCB = nullptr;

    void OpenCard(int AMode) override;
    void TreeBtnClick() override;
    void OkBtnClick() override;
    void RefreshBtnClick() override;

    // Before a card opens in AMode from the list: false stops it.
    virtual bool MayOpen(int /*AMode*/) { return true; }

protected:
    ui::TOrmelCustomCardForm* Card() const; // the card the list is embedded in, if any
    void AdjustColumns() override;
    void OrmelFormAfterInitView() override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void ShowTreeView();
    // Before adding from a list embedded in the subject card: that card's unsaved changes. False: stop.
    bool AskAboutSubjectCard(int AMode);
    // In tree mode the outer list's row takes what the tree's contract row now holds.
    void CopyContractRowToOuter();
    const TContractListKind& FKind;
    QPointer<QWidget> FCard; // the card the list is embedded in
    QString FAlias;
    QString FBalansCaption;
    bool FTreeShown = false;
};

// "Договоры имущество".
class TArSpisFrm : public TContractSpisForm {
public:
    explicit TArSpisFrm(QWidget* AParent = nullptr);
};

// "Договоры ЗУ".
class TLArSpisFrm : public TContractSpisForm {
public:
    explicit TLArSpisFrm(QWidget* AParent = nullptr);
};

// The current contract of an object's list in short, read-only under the list: its code, state, subject,
// number and date, period, conditions and current rent; a land contract adds its registration and the plot's
// description, a property contract its kind and type, or for a pledge register its investment project.
class TContractPanel : public QWidget {
public:
    TContractPanel(bool ALand, QWidget* AParent);
    ~TContractPanel() override;
    // AInvestProject: the list's item holds the pledge register, whose contracts name their project instead;
    // ATaxRecords: the rows are a plot's land-tax records, shown by their own panel.
    void SetDataSet(db::TDataSet* ADataSet, bool AInvestProject, bool ATaxRecords = false);
    ui::TOrmelDataEditor *IDDBEdit = nullptr, *StateDBEdit = nullptr, *ArIDDBEdit = nullptr, *ArNameDBEdit = nullptr,
                         *INNDBEdit = nullptr, *DogNumDBEdit = nullptr, *DogDatDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *PlanEndDatDBEdit = nullptr, *FactEndDatDBEdit = nullptr, *OsobDBEdit = nullptr,
                         *ArhReasonDBEdit = nullptr, *EndReasonDBEdit = nullptr, *PrimDBEdit = nullptr,
                         *TekArLgotSumDBEdit = nullptr, *DogRegNumDBEdit = nullptr, *DogRegDatDBEdit = nullptr,
                         *DescriptDBEdit = nullptr, *ArDogTypeDBEdit = nullptr, *ArTypeDBEdit = nullptr,
                         *InvestProjNameDBEdit = nullptr;
    ui::TOrmelDataEditor *NlgDogNumDBEdit = nullptr, *NlgBegDatDBEdit = nullptr, *NlgEndDatDBEdit = nullptr,
                         *NlgUstRegNumDBEdit = nullptr, *NlgUstRegDatDBEdit = nullptr, *NlgSumDBEdit = nullptr,
                         *NlgDescriptDBEdit = nullptr, *NlgArhReasonDBEdit = nullptr;
    QWidget *SubjPanel = nullptr, *RentPanel = nullptr, *KindPanel = nullptr, *InvestPanel = nullptr, *ContractPart = nullptr,
            *LandPart = nullptr, *NalogPanel = nullptr;

private:
    db::TDataSource* FDS = nullptr;
    bool FLand = false;
};

// "Печать" of an object's contract list: its menu's "Индивидуальные печатные формы" opens the reports of a register
// (the property lease's 115; 0: the current row's register) for the current contract, "Печать списка" prints the
// list as the grid shows it.
struct TObjectListPrint {
    QAction *FormsItem = nullptr, *ListItem = nullptr;
    // The printer's run over the page of the list (the program asks for the printer); a test reads the page.
    std::function<void(const QString& AHtml)> PrintList;
    void Make(TContractSpisForm& AList, int AReestr);
    // The visible columns in their order, a row each, under the list's caption.
    static QString ListHtml(const ui::TOrmelGridDBTableView& AView, const QString& ATitle);
};

// What the lists of an object's contracts share. Adding a contract for the card's object (modes 3 and 4):
// never while the object itself is being added; a pledged object stops in AStopReestrs (or in every register
// with AAlwaysStop) and is asked about elsewhere.
bool ObjectMayTakeContract(TContractSpisForm& AList, ui::TOrmelCustomCardForm* ACard, int AMode,
    std::initializer_list<int> AStopReestrs, bool AAlwaysStop, const QString& ANewLine, const QString& AAsk, const QString& ANo,
    bool AEmergency);
// The panel of the current contract under an object's list, bound to its rows once they are open.
TContractPanel* AddContractPanel(TContractSpisForm& AList, bool ALand);

} // namespace ormel::client::leases
