#pragma once
// The documents received for the accounting of municipal property: their journal and the card of one
// document (its number and date, the counts of the cards, records and sheets it holds, the right holder
// it concerns, the official who registered it with the official's department).
#include "client/forms/CardForm.h"
#include "client/forms/ReestrListForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
} // namespace ormel::ui

namespace ormel::client::subjects {

class TDocsAcPropertyCardFrm : public forms::TCardForm {
public:
    explicit TDocsAcPropertyCardFrm(QWidget* AParent = nullptr);
    ~TDocsAcPropertyCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // The card on the current row of the journal's dataset (a new one in mode 3); False when no key comes.
    bool Init(db::TDataSet* CDS, int EditMode, bool ReInit);
    bool Save();
    void SaveBtnClick() override;
    // The official's department from the users' units: written when it differs.
    void RefreshOfficialOtdel();
    // A subject's code typed or chosen: the right holder and its full name; False for a code no subject has.
    bool SetSubject(const QString& ACode);
    void ChooseSubjBtnClick();
    void SubjCardBtnClick();

    bool CanUserEdit = false, CanUserAdd = false, CanUserDel = false;

    QWidget* MainPanel = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *NDocDBEdit = nullptr, *DDocDBEdit = nullptr, *OUCntDBEdit = nullptr,
                         *LicCntDBEdit = nullptr, *RecChangeOUCntDBEdit = nullptr, *RecTerminationCntDBEdit = nullptr,
                         *DocConfirmingCntDBEdit = nullptr, *TotalSheetsCntDBEdit = nullptr, *SubjIDDBEdit = nullptr,
                         *SubjNameDBEdit = nullptr, *OfficialOtdelDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* OfficialDBLEdit = nullptr;
    ui::TOrmelDBMemo* PrimDBMemo = nullptr;
    QPushButton *ChooseSubjBtn = nullptr, *SubjCardBtn = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;

private:
    db::TField* FOfficialField = nullptr;
    std::function<void(db::TField&)> FOldOfficialChange;
};

class TDocsAccountingPropertySpisFrm : public forms::TReestrListForm {
public:
    explicit TDocsAccountingPropertySpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();
    bool Init(db::TDataSet* CDS);
    void OpenCard(int AMode) override;
};

} // namespace ormel::client::subjects
