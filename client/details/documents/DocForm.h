#pragma once
// The documents of a record (T_DocFrm, alias "Docs"): every register keeps its documents in one table,
// a document belongs to its owner through Key_ID. The same form is a card's page (tabs by direction), a
// card's own documents tab, the chooser of a basis document (one, or several with one main document)
// and the card of one basis document.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/details/documents/DocumentSystemLink.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class QModelIndex;
class QStyleOptionViewItem;
class QTabBar;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class T_FilesFrm;

// What the client filter of the documents is made of.
struct TDocsFilterArgs {
    int QueryKind = 0, Tab = 4, Reestr = 0;
    QString OsnList, RegList; // the contract type's direction lists ("1, 5"), tax-potential registers
    int BuildOnZU = 0, Correspondence = 0; // the directions of these work names; 0: none
    bool AllVisible = false, AllChecked = false;
    Variant OwnerID, MainID;
    int ForKeyID = 0;
};
// The filter text, empty for none.
QString DocsFilter(const TDocsFilterArgs& A);
// The direction part alone, by register kind and tab; empty for none.
QString DocsDirectionFilter(const TDocsFilterArgs& A);
// The direction a new document gets on the tab; 0: none. The first number of the lists counts.
int DocsDefaultDirection(const TDocsFilterArgs& A);

// The full initialisation.
struct TDocsInit {
    db::TDataSet* CDS = nullptr; // the owner's record
    db::TDataSet* Docs = nullptr;
    int Reestr = 0, OldDocID = 0, EditMode = 1, DocTabNum = 4, InitID = 0;
    bool ForChoose = false, AutoSave = false;
    int SpDocNapr_ID = -1;
    db::TDataSet* LinkCDS = nullptr; // the link rows of the row that receives the choice
    db::TDataSet* MasterCDS = nullptr; // that row
    QString DocIDField = QStringLiteral("Docs_ID");
    int ForKeyID = 0;
    bool AllowUseMultiDocs = true, AsCard = false;
    bool DisableActualizationObj = false;
    forms::TCardForm* InitCardFrm = nullptr;
    bool RowsOfOwner = false; // the owner reads the rows itself, as it does a nested dataset's
};

class T_DocFrm : public TTimeSlicedForm {
public:
    explicit T_DocFrm(QWidget* AParent = nullptr);
    ~T_DocFrm() override;
    static const TTimeSlicedDecl& Decl();

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The chooser's window (the service layer's document chooser opens it by name).
    bool Init(int Reestr, int SpDocType_ID, int EditMode, int Mode, int InitID, bool ForChoose, bool AutoSave, int Direction,
        QString IDField, int ForKeyID, bool AllowSeveral, bool AsCard, db::TDataSet* Owner, db::TDataSet* Docs,
        db::TDataSet* Links, db::TDataSet* Master, bool DisableActualizationObj = false);
    void InitDocs(const TDocsInit& A);
    // Embedded in another window over the documents of its current row (an auction's own): no tabs, no
    // "Выполнить"/"Отменить".
    bool InitNested(int Reestr, int EditMode, db::TDataSet* Owner, db::TDataSet* Docs);

    void ReOpenCDS_(bool AReOpen);
    void RefreshCDS_();
    void ApplyFilter();
    void AllCBClick();
    void DocDelBtnClick();
    // Closes the choice; False when the marks or the save keep the window open.
    bool ChooseBtnClick();
    // The marks of the multi-document choice on the current row, by their rules.
    void SetChosen(bool AOn);
    void SetMain(bool AOn);
    void DirectionChosen();
    void ChooseFromBook(const QString& ATable);
    // The row's file: opened, or chosen when it has none; linked to another of the owner's files; unlinked.
    void FileBtnClick();
    // A document for each template the user marks in the register's template chooser, with the
    // template's requisites and its leave to edit them.
    void AddFromTemplateBtnClick();
    void FileLinkClick();
    void FileOpenClick();
    void FileUnlinkClick();

    // The tie of the current row to the outside document system of DocsLinkWith.
    void OpenQADEBtnClick();
    void LinkQADEDocBtnClick();
    void ClearQADEBtnClick();
    void AddEDOBtnClick();
    void SetClearQADEBtn();
    bool LinkDELODoc();
    bool LinkVelkomaDoc();
    // The request of the exchange program; true when it answered with a document.
    bool RequestQADEDocument(bool AChoose, const QString& ANDoc, const QDate& ADDoc);
    // The last reply into the row, where the editors let it.
    void ApplyQADEDocument();

    int SysQueryID = 0, DocTabNum = 4, ForKeyID = 0, SpDocNapr_ID = -1;
    // An inclusion document added here does not offer to make the object current: the step that opened
    // the window asks that itself.
    bool DisableActualizationObj = false;
    bool SelfUseMultiDocs = false, CDS_IsNested = false, IsMultiDocsMode = false, AutoSave = false, AsCard = false;
    QString DocIDField;
    db::TDataSet* LinkCDS = nullptr;
    db::TDataSet* ChoiceMasterCDS = nullptr;
    forms::TCardForm* InitCardFrm = nullptr;

    QTabBar* DocTabControl = nullptr;
    QCheckBox* AllCB = nullptr;
    QPushButton* AddFromTemplateBtn = nullptr;
    QPushButton *NameBtn = nullptr, *PrimBtn = nullptr; // a book's text added behind the name or the note
    QPushButton *ChooseBtn = nullptr, *DocNaprBtn = nullptr, *DocTypeBtn = nullptr, *DocIstBtn = nullptr, *DocStateBtn = nullptr;
    QWidget *RegPanel = nullptr, *PanelEDO = nullptr;
    QGroupBox* LMDGroupBox1 = nullptr;
    QPushButton *OpenQADEBtn = nullptr, *LinkQADEDocBtn = nullptr, *ClearQADEBtn = nullptr, *AddEDOBtn = nullptr;
    // The system of DocsLinkWith (1 the exchange program, 2-4 not reachable here, 100 none) and its link; a
    // test puts a counterpart of its own in DocumentLink.
    int DocsLinkWith = 100;
    bool CanAddDocFromEDO = false;
    std::unique_ptr<IDocumentSystemLink> DocumentLink;
    TkprDocInfo kprDocInfo;
    int Src = -1; // who asked for the pending reply: 0 "Открыть", 1 "Связать", -1 nobody
    QToolButton* FileBtn = nullptr;
    QMenu* FilesBtnPM = nullptr;
    QAction *FileLinkItem = nullptr, *FileOpenItem = nullptr, *FileUnlinkItem = nullptr;
    db::TDataSet* FilesCDS = nullptr; // the owner card's files, none outside a card
    T_FilesFrm* FilesFrm = nullptr; // made on the first use, owned by this form
    QLabel *NRegLabel = nullptr, *DRegLabel = nullptr;
    ui::TOrmelDBLookupComboBox *DocNaprDBLEdit = nullptr, *DocTypeDbLEdit = nullptr, *DocIstDBLEdit = nullptr,
                               *DocStateDBLEdit = nullptr;
    ui::TOrmelDataEditor *NDocDBEdit = nullptr, *ItemNumEdit = nullptr, *DDocDBEdit = nullptr, *OutNDBEdit = nullptr,
                         *NRegDbEdit = nullptr, *DRegDBEdit = nullptr, *NKarDBEdit = nullptr, *NameDBEdit = nullptr,
                         *PrimDBEdit = nullptr, *EndDatDbEdit = nullptr;

    // The kind of card the documents belong to (Docs.KeyKind), by the register's query kind.
    int KeyKind() const;
    Variant Value(const QString& AName) const override;
    bool Flag(const QString& AName) const override;
    void RefreshCommands(const QString& AName) override;

protected:
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool ValueLocked() const override;
    bool RowAllowed() const override;
    QString FirstEditor() const override;
    void closeEvent(QCloseEvent* e) override;

private:
    TDocsFilterArgs FilterArgs() const;
    void PaintRow(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const;
    bool AllSavedChecked() const;
    void SaveAllChecked() const;
    void CopyDocsOf(int AOldID);
    void SetMarks();
    void MarkRow(const char* AField, bool AOn);
    void CreateEDOPanel();
    void UpdateEDOButtons();
    // A request with the row's number and date for the button ASource (0 "Открыть", 1 "Связать").
    bool AskExchange(int ASource);
    void TabChanged(int AIndex);
    void FindFilesCDS();
    T_FilesFrm& FilesForm();
    void SetDocTabs();
    Variant FOwnerKey;
    int FChooseTag = 0;
    bool FInTabChange = false;
};

} // namespace ormel::client::details
