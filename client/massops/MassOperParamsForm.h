#pragma once
// The parameter cards of the mass operations: one modal card per card code, collecting the values the
// run hands to every object's step. The cards differ only in their fields, their checks and whether
// they carry a base document, so one card class works from a table of declarations.
#include "client/massops/MassOper.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace ormel::db {
class TClientDataSet;
}

namespace ormel::client::massops {

enum class TParamKind { Text, Memo, Integer, Money, Date, Lookup, FlagYN, Check01 };

struct TParamFieldDecl {
    const char* Name;
    const char* Caption; // label and the description in the summary text
    TParamKind Kind;
    const char* Book = nullptr; // reference dataset of a lookup
};

struct TParamsCardDecl {
    const char* Code;
    const char* ClassName;
    const char* Caption;
    std::vector<TParamFieldDecl> Fields;
    int Documents = 0; // base documents: 0, 1, or 2 (the second under "Dop" or "DocOut")
    const char* SecondPrefix = "Dop";
    const char* DocDateField = nullptr; // takes the document's date when still empty
};
const std::vector<TParamsCardDecl>& ParamsCardDecls();
const TParamsCardDecl* FindParamsCardDecl(const QString& ACode);

class TMassOperParamsFrm : public ui::TOrmelForm {
public:
    explicit TMassOperParamsFrm(const TParamsCardDecl& ADecl, QWidget* AParent = nullptr);
    ~TMassOperParamsFrm() override;

    bool Init(const TMassOper& AOper, int AReestr, bool IsSubForm = false);
    bool CheckParams();
    void FillResultParamList();
    void RunBtnClick();
    // The treasury's locks of the transfer cards: a set kind of ownership always, and for the treasury
    // itself its right of use; another subject unlocks the right of use and keeps its value.
    void ApplyTreasuryRules(int ASubjID);
    // "Указать": the base document (0 the first, 1 the second) in the document card.
    bool EditDocument(int AIndex);

    // The editor of a field, for the checks and tests; null when the card has none.
    QWidget* Editor(const QString& AName) const;
    void SetValue(const QString& AName, const Variant& AValue);
    Variant Value(const QString& AName) const;

    const TParamsCardDecl& Decl;
    TMassOperParamList ResultParamList;
    int ReestrID = 0;
    TMassOper DocOper, DopDocOper;
    std::unique_ptr<db::TClientDataSet> ParamsDS;
    QWidget* Panel1 = nullptr;
    QPushButton *RunBtn = nullptr, *CancelBtn = nullptr, *AddFromTemplateBtn = nullptr, *GetFromEDOBtn = nullptr;
    QWidget *DocFieldsPanel = nullptr, *DocOsnPanel = nullptr;
    QTableWidget* DocOsnGrid = nullptr; // the entities the document can be the base of
    std::vector<QLabel*> DocDescription; // the summary of each base document

private:
    QString ShownText(const TParamFieldDecl& AField) const;
    void ShowDocDescription(int AIndex);
    std::map<QString, QWidget*> FEditors;
    bool FIsSubForm = false;
};

// The card of the code, modal; true with OK, and the operation's parameters replaced by the card's.
bool OpenParamsCard(TMassOper& AOper, int AObjID, int AReestr);
// The document names of a base document as the other steps take them, from the document card's.
QString BaseDocumentName(const QString& ADocName, const QString& APrefix);

} // namespace ormel::client::massops
