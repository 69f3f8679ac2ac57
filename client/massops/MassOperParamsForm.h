#pragma once
// The parameter cards of the mass operations: one modal card per card code, collecting the values the
// run hands to every object's step. The cards differ only in their fields, their checks and whether
// they carry a base document, so one card class works from a table of declarations.
// The card's layout is declared from that table: each field's kind gives its row (a code with its name, set or
// delete, a value used or not), named by the field.
#include "client/forms/FormDecl.h"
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
class TDataSet;
} // namespace ormel::db
namespace ormel::client {
class TOrmelClientDataSet;
}
namespace ormel::ui {
class TLookupCombo;
}

namespace ormel::client::massops {

// Hidden: a value without an editor (presets and fixed values); Subject and Land: an ID editor showing
// the subject's name or the plot's address, with a chooser; Bool: a check box giving True or False.
// Object: an object's ID editor showing its address. Action: the two choices "Установка" (N) and "Удаление" (Y).
enum class TParamKind { Text, Memo, Integer, Money, Date, Lookup, FlagYN, Check01, Bool, Hidden, Subject, Land, Object, Action };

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

// How a look-up's list is narrowed while it is down: rows of the card code's table.
enum class TNarrow { ForReestr, TownsOfArea, OfTown, StreetsOfNpOrTown };
struct TListNarrowing;

class TMassOperParamsFrm;
// What a card does beyond the frame: its own starting values, its checks in order, and the result
// entries it changes or adds. Rows of MassOperCardRules.cpp, by card code.
struct TParamsCardRules {
    const char* Code;
    void (*Init)(TMassOperParamsFrm& ACard, const TMassOper& AOper) = nullptr;
    bool (*Check)(TMassOperParamsFrm& ACard) = nullptr;
    void (*Fill)(TMassOperParamsFrm& ACard) = nullptr;
    // a value changed by the user: a lookup chosen, a subject or plot accepted
    void (*Changed)(TMassOperParamsFrm& ACard, const QString& AName) = nullptr;
};
const TParamsCardRules* FindParamsCardRules(const QString& ACode);

class TMassOperParamsFrm : public ui::TOrmelForm {
public:
    explicit TMassOperParamsFrm(const TParamsCardDecl& ADecl, QWidget* AParent = nullptr);
    ~TMassOperParamsFrm() override;

    // AObjID: the object under the list's cursor (the address card starts from its address).
    bool Init(const TMassOper& AOper, int AReestr, bool IsSubForm = false, int AObjID = 0);
    bool CheckParams();
    void FillResultParamList();
    void RunBtnClick();
    // The treasury's locks of the transfer cards: a set kind of ownership always, and for the treasury
    // itself its right of use; another subject unlocks the right of use and keeps its value.
    void ApplyTreasuryRules(int ASubjID);
    // "Указать": the base document (0 the first, 1 the second) in the document card.
    bool EditDocument(int AIndex);
    // "Выбрать из справочника" of a lookup: the book window in choose mode; true when a row was taken.
    bool ChooseFromBook(const QString& AName);
    // "Шаблоны документов": the document's values from a chosen template of the register.
    void AddFromTemplateBtnClick();
    void ApplyDocsTemplate(db::TDataSet& ATemplate);

    // The editor of a field, for the checks and tests; null when the card has none.
    QWidget* Editor(const QString& AName) const;
    void SetValue(const QString& AName, const Variant& AValue);
    Variant Value(const QString& AName) const;
    bool IsBlankValue(const QString& AName) const { return Value(AName).IsEmptyOrNull(); }
    // The steps of the card's checks: an error that moves the focus to the field's editor and fails;
    // a question whose "Да" cancels the run (focus to the field) and gives true.
    bool Fail(const QString& AText, const QString& AField = {}, bool AWarning = false);
    bool CancelAsked(const QString& AQuestion, const QString& AField, bool ADefaultYes);
    bool DocumentEmpty(int AIndex) const;
    // A lookup's list from another dataset, keeping the value when the new list has it.
    void SetLookupList(const QString& AName, db::TDataSet& AList);
    // The editors of the named fields locked by the operation's list (commas, blanks ignored, exact case).
    void LockFields(const QString& ACannotEdit, const QStringList& ANames);
    // The subject's full name or the plot's address shown beside its ID editor.
    QString ShownName(const QString& AName) const;
    void SetShownName(const QString& AName, const QString& AText);
    // The address card's parts to apply, in the list's order, and their ticks.
    QCheckBox* UseBox(const QString& AName) const;
    QStringList UseNames;

    const TParamsCardDecl& Decl;
    TMassOperParamList ResultParamList;
    int ReestrID = 0;
    int ObjID = 0;
    bool IsSubForm = false;
    QString StateList; // the state list a state card offers
    TMassOper DocOper, DopDocOper;
    std::unique_ptr<db::TClientDataSet> ParamsDS;
    QWidget* Panel1 = nullptr;
    QPushButton *RunBtn = nullptr, *CancelBtn = nullptr, *AddFromTemplateBtn = nullptr, *GetFromEDOBtn = nullptr;
    QWidget *DocFieldsPanel = nullptr, *DocOsnPanel = nullptr;
    QTableWidget* DocOsnGrid = nullptr; // the entities the document can be the base of
    std::vector<QLabel*> DocDescription; // the summary of each base document

    // The subject's or plot's name by its ID, silently; false when not found.
    bool FillIDName(const QString& AName, int AID, bool ASubject);
    // "Выбрать из списка" and a typed code of a subject or plot.
    void ChooseIDValue(const QString& AName, bool ASubject);
    bool ValidateIDValue(const QString& AName, bool ASubject);
    void LookupChanged(const QString& AName);
    // A look-up's list narrowed while it is down (by the card's row of narrowings), and as it was once it closes.
    void InitLookupPopup(ui::TLookupCombo& ACombo, const TListNarrowing& ANarrowing);
    void ResetLookupFilter(ui::TLookupCombo& ACombo);
    // The sub-registers of the card's register: a working copy of the register book, freed with the card.
    std::unique_ptr<TOrmelClientDataSet> SpReestrCDS;
    // "Выбрать из справочника" of the sub-register: the register tree in choose mode.
    bool actPodReestrExecute();

private:
    void IDValueChanged(const QString& AName);
    bool IsObjectField(const QString& AName) const;
    bool IsSubjectField(const QString& AName) const;
    QString ShownText(const TParamFieldDecl& AField) const;
    void ShowDocDescription(int AIndex);
    forms::TNode FLayout;
    forms::TBuiltForm FBuilt;
    std::map<QString, QWidget*> FEditors;
    std::map<QString, Variant> FHidden;
    std::map<QString, QLabel*> FNames;
    std::map<QString, QString> FAcceptedIDs;
    std::map<const ui::TLookupCombo*, std::pair<QString, bool>> FSavedListFilters;
};

// The card of the code, modal; true with OK, and the operation's parameters replaced by the card's.
bool OpenParamsCard(TMassOper& AOper, int AObjID, int AReestr);
// The document names of a base document as the other steps take them, from the document card's.
QString BaseDocumentName(const QString& ADocName, const QString& APrefix);

} // namespace ormel::client::massops
