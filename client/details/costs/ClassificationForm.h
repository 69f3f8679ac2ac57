#pragma once
// The classification of a record (T_ClassificationFrm): which element of each category applies in which
// period, with a description and the documents of inclusion and exclusion. Under "Classification" the
// ordinary categories; under "EClassification" the stages of the emergency-housing procedure, with the
// rights of "EmergencySystem" and nothing copied into a copied record.
#include "client/details/attributes/TimeSlicedForm.h"

class QLabel;
class QShowEvent;

#include <map>
#include <utility>

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class T_ClassificationFrm : public TTimeSlicedForm {
public:
    explicit T_ClassificationFrm(QWidget* AParent = nullptr);
    ~T_ClassificationFrm() override;
    static const TTimeSlicedDecl& Decl();

    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;

    // The period a new value of the category would fill (0: none); true when one was proposed.
    bool CalcDatesForClassification(int ACategoryID, TDateTime& OutBD, TDateTime& OutED);
    // The category chosen: an element of another category cleared, the only element of the category filled in.
    void ApplyCategoryChange();
    // The element chosen: its category becomes the row's and the category's free period is proposed.
    void ApplyClassificationElement();
    // The free period found when the row was added, for the category now chosen.
    void ApplyCategoryPeriod(int ACategoryID);
    void CheckUseDocsOut();
    void UpdateClassificationVisible();
    // A description template chosen from its reference book is added to the description as a new line.
    void actOpenSpDescriptExecute();
    // The category or the element chosen from its reference book.
    void actCategoryExecute();
    void actClassificationExecute();
    // The list of categories of the form's group; the elements of the row's category.
    void ClassificationCategoryDBLEditPropertiesInitPopup();
    void ClassificationDBLEditPropertiesInitPopup();
    void ClassificationCategoryDBLEditPropertiesCloseUp();
    void ClassificationDBLEditPropertiesCloseUp();
    // A category of the other group, or one the user may not edit, is refused; an accepted one is applied on exit.
    bool ClassificationCategoryDBLEditPropertiesValidate(const Variant& AValue, QString& AError);
    void ClassificationCategoryDBLEditPropertiesChange();
    void ClassificationCategoryDBLEditExit();
    bool ClassificationDBLEditPropertiesValidate(const Variant& AValue, QString& AError);
    void ClassificationDBLEditExit();
    // The inclusion or exclusion documents of the current row, with their link rows.
    void DocInEditPropertiesButtonsOptionsChoiceClick();
    void DocOutEditPropertiesButtonsOptionsChoiceClick();
    void DocInEditPropertiesButtonsOptionsDeleteClick();
    // The labels and buttons follow their editors.
    void ArrangeEditors();

    bool IsEmergencySystem = false;
    // The rows' links of inclusion and exclusion documents (nested in the rows; null in a copy without them).
    db::TDataSet *DocsLinkCDS = nullptr, *DocsOutLinkCDS = nullptr;
    db::TDataSource *DLDS = nullptr, *DOLDS = nullptr;
    std::map<int, std::pair<TDateTime, TDateTime>> NewCategoryPeriodList;

    ui::TOrmelDBLookupComboBox *ClassificationCategoryDBLEdit = nullptr, *ClassificationDBLEdit = nullptr;
    ui::TOrmelDocEdit* DocOutEdit = nullptr;
    QLabel* ClassificationLabel = nullptr;
    ui::TOrmelDataEditor *PrimDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton* actOpenSpDescript = nullptr; // "Шаблоны значения", for one category's description being edited
    QPushButton *CategoryBtn = nullptr, *ClassificationBtn = nullptr; // "Выбрать из справочника"

    bool Flag(const QString& AName) const override;
    db::TDataSet* DataSet(const QString& AName) override; // and "DocsLinkCDS", "DocsOutLinkCDS"
    void RefreshCommands(const QString& AName) override;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void BeforeAdd() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool RowAllowed() const override;
    bool CopyRow(const db::TDataSet& ASource) const override;
    QString FirstEditor() const override { return QStringLiteral("ClassificationCategoryDBLEdit"); }
    void showEvent(QShowEvent* e) override;
    void OrmelCustomFormShow();

private:
    void FocusMoved(QWidget* AOld, QWidget* ANew);
    void ChooseDocs(bool AOut);
    bool FCategoryMarked = false, FElementMarked = false;
};

// The element list of a category: its IDs, the deleted ones left out.
std::vector<int> CategoryElements(int ACategoryID);

} // namespace ormel::client::details
