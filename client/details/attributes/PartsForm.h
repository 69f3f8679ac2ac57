#pragma once
// The parts of premises of an object (T_PartsFrm, "Parts"): rooms or areas let, used or described apart,
// each with its coefficients, purposes of use and improvements on tabs under the list. The tabs' forms
// work on the current part's rows, which follow the part shown.
#include "client/details/attributes/TimeSlicedForm.h"

class QModelIndex;
class QSplitter;
class QStyleOptionViewItem;
class QTabWidget;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::details {

class T_KFrm;
class T_NaznFrm;
class T_BlagoFrm;

class T_PartsFrm : public TTimeSlicedForm {
public:
    explicit T_PartsFrm(QWidget* AParent = nullptr);
    ~T_PartsFrm() override;
    static const TTimeSlicedDecl& Decl();

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    using TTimeSlicedForm::Init;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // Which tabs the user sees; only a full re-initialisation decides it again.
    void ReInitCanCard(bool AFullReInit);
    void actPartNameExecute();
    bool PartNameDBLEditPropertiesValidate(const Variant& AValue);
    // The names offered are those of the record's register while the editor has the focus.
    void PartNameDBLEditEnter();
    void PartNameDBLEditExit();
    void PartsPageControlChange();
    void RefreshCommands(const QString& AName) override;
    // Parts without an area today struck out; the part types 1 and 3 on their own backgrounds.
    void GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const;

    db::TDataSet *_DescCDS = nullptr, *_PartsKCDS = nullptr, *_NaznCDS = nullptr;
    T_KFrm* _PartsKFrm = nullptr;
    T_NaznFrm* _NaznFrm = nullptr;
    T_BlagoFrm* _BlagoFrm = nullptr;
    int PartsPanelHeight = 0;

    ui::TOrmelDBLookupComboBox* PartNameDBLEdit = nullptr;
    ui::TOrmelDataEditor *PartNameKEdit = nullptr, *NaznEdit = nullptr, *NaznValEdit = nullptr, *SEdit = nullptr,
                         *BegDatEdit = nullptr, *EndDatEdit = nullptr;
    QPushButton* actPartName = nullptr;
    QWidget* PartsPanel = nullptr;
    QSplitter* Splitter = nullptr;
    QTabWidget* PartsPageControl = nullptr;
    QWidget *PartsKTab = nullptr, *PartsNaznTab = nullptr, *PartsBlagoTab = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    Variant OwnerKey() const override;
    // A copied object's parts come with their coefficients, purposes and characteristics.
    void CopyRowsOf(int AOldID) override;
    QString FirstEditor() const override { return QStringLiteral("PartNameDBLEdit"); }
    void showEvent(QShowEvent* e) override;

private:
    void InitTabForms();
    void FindPartRows();
    // The rows of the current part of APart's object on each tab, read once for all of its parts.
    static void OpenPartRows(db::TDataSet& AParts, bool AOpen);
    // The copies of the rows of the source's current part on a tab, keyed by the new part.
    bool CopyPartRows(db::TDataSet* AFrom, db::TDataSet* ATo, const char* AKindField, const char* ATable, const char* AGenerator,
        const char* AKeyField, const Variant& APart);
    void FocusMoved(QWidget* AOld, QWidget* ANew);
    bool FTabsKnown = false;
};

} // namespace ormel::client::details
