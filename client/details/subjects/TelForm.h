#pragma once
// The contacts of a subject (T_TelFrm, alias "Tel"): phone, e-mail, person, post and period of each. What
// a user may change depends on the phone type. With the constant DirAndBuhInContacts set, a contact can
// mark the head or the chief accountant, and "Выполнить" keeps the subject's Dir, DirPost and Buh those of
// the contacts in force today.
#include "client/details/attributes/TimeSlicedForm.h"

class QCheckBox;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

// The head's name and post and the chief accountant's name of the rows whose period holds the day (whole
// days, an empty date open; the last such row in dataset order wins), written into the subject quietly,
// each only when it differs; a role no row holds becomes empty. True when anything was written.
bool CopyDirAndBuh(db::TDataSet& ATel, db::TDataSet& ASubject, double ADay);

// The full post title after the post changed from AOld to ANew: every occurrence of the old name replaced
// whatever its letter case, or the new name alone when the title is blank.
QString RetitlePost(const QString& ATitle, const QString& AOld, const QString& ANew);

class T_TelFrm : public TTimeSlicedForm {
public:
    explicit T_TelFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The window over working copies of a subject and its contacts (the service's "show the contacts").
    bool Init(int Mode, int Reestr, db::TDataSet* Subject, db::TDataSet* Detail);

    // Editors by the mode and the rights of the row's phone type (AfterAdd: a new row without a type yet).
    void RefreshTelControls(bool AfterAdd) { CanEdit(AfterAdd); }
    void SaveExitBtnClick() override;
    // The post of the row changed on the organisation panel: its head and accountant marks and its full
    // title follow the new post.
    void TelVladChanged(const Variant& AOld, const Variant& ANew);
    void ChooseTypeBtnClick(QWidget* AEditor);
    void ChooseVladBtnClick(ui::TOrmelDBLookupComboBox* AEditor);
    void RestoreGridDefault();

    bool PersonPanelShown() const;
    bool DirAndBuhShown() const { return FDirAndBuh; }

    QWidget *FizPanel = nullptr, *UrPanel = nullptr, *DirBuhPanel = nullptr;
    // the person panel (natural persons)
    ui::TOrmelDBLookupComboBox *FizVladDBLEdit = nullptr, *FizTypeDBLEdit = nullptr;
    ui::TOrmelDataEditor *FizTelNumDBEdit = nullptr, *FizFIODBEdit = nullptr, *FizEMailDBEdit = nullptr, *FizPrimDBEdit = nullptr;
    QPushButton *FizVladBtn = nullptr, *FizTypeBtn = nullptr;
    // the organisation panel
    ui::TOrmelDBLookupComboBox *TypeDBLEdit = nullptr, *VladDBLEdit = nullptr;
    ui::TOrmelDataEditor *TelNumDBEdit = nullptr, *FIODBEdit = nullptr, *IsDirDBEdit = nullptr, *IsBuhDBEdit = nullptr,
                         *TelVladPrimDBEdit = nullptr, *DatRDBEdit = nullptr, *ContractDatDBEdit = nullptr,
                         *ContractPeriodDBEdit = nullptr, *EMailDBEdit = nullptr, *PrimDBEdit = nullptr;
    QPushButton *TypeBtn = nullptr, *VladBtn = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override;

private:
    void ValidateType(ui::TOrmelDataEditor* AEditor);
    bool FDirAndBuh = false;
};

} // namespace ormel::client::details
