#pragma once
// The classification of a record (T_ClassificationFrm): which element of each category applies in which
// period, with a description and the documents of inclusion and exclusion. Under "Classification" the
// ordinary categories; under "EClassification" the stages of the emergency-housing procedure, with the
// rights of "EmergencySystem" and nothing copied into a copied record.
#include "client/details/TimeSlicedForm.h"

class QLabel;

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

    bool IsEmergencySystem = false;
    std::map<int, std::pair<TDateTime, TDateTime>> NewCategoryPeriodList;

    ui::TOrmelDBLookupComboBox *ClassificationCategoryDBLEdit = nullptr, *ClassificationDBLEdit = nullptr;
    ui::TOrmelDocEdit* DocOutEdit = nullptr;
    QLabel* ClassificationLabel = nullptr;
    ui::TOrmelDataEditor *PrimDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton* SpDescriptBtn = nullptr; // "Шаблоны значения", for one category's description being edited

    bool Flag(const QString& AName) const override;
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
};

// The element list of a category: its IDs, the deleted ones left out.
std::vector<int> CategoryElements(int ACategoryID);

} // namespace ormel::client::details
