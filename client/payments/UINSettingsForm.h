#pragma once
// "Мастер настройки выгрузки в ГИС ГМП": the settings of the exchange with the state payment system and
// the payee organisations with their codes, address and bank details, saved in one call. Switching the
// exchange on asks for every value it needs first.
#include "client/forms/DialogDecl.h"

#include <QStringList>
#include <map>
#include <memory>

class QGroupBox;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
class TClientDataSet;
class TMemDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::payments {

class TUINSettingsFrm : public forms::TDialogForm {
public:
    explicit TUINSettingsFrm(QWidget* AParent = nullptr);
    ~TUINSettingsFrm() override;
    static const forms::TDialogDecl& Declaration();

    bool Init();
    // The gaps that keep the exchange from being switched on, as the message lists them; empty when
    // nothing is missing. The settings' gaps stop the check before the organisations are looked at.
    QStringList ActivationGaps();
    // Posts and saves the four kinds of rows in one call; false when the check or the server refused.
    bool Save();

    TOrmelClientDataSet *SettingsCDS = nullptr, *OrgCDS = nullptr;
    // The current organisation's address and bank rows (working copies kept per organisation).
    db::TClientDataSet* AdrCDS() const;
    db::TClientDataSet* BankCDS() const;

    ui::TOrmelDataEditor *KaznachNameDBEdit = nullptr, *KaznachCodeDBEdit = nullptr, *StartDatDBEdit = nullptr,
                         *IsActiveDBCheckBox = nullptr, *CodeGlavDBEdit = nullptr, *TOFKDBEdit = nullptr, *FONameDBEdit = nullptr,
                         *LSvFODBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* VersionDBLEdit = nullptr;
    QWidget *OrgPanel = nullptr, *AdrPanel = nullptr, *BankPanel = nullptr;
    ui::TOrmelGrid* OrgGrid = nullptr;
    ui::TOrmelDataEditor *OrgIDDBEdit = nullptr, *FullNameDBEdit = nullptr, *INNDBEdit = nullptr, *KPPDBEdit = nullptr,
                         *OKTMODBEdit = nullptr, *OGRNDBEdit = nullptr, *CodeUchasDBEdit = nullptr, *LSvUFKDBEdit = nullptr,
                         *TelNumDBEdit = nullptr, *DomDBEdit = nullptr, *RSHDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *GorodDBLEdit = nullptr, *StreetDBLEdit = nullptr, *BankDBLEdit = nullptr;

protected:
    bool OkBtnClick() override;

private:
    struct TDetails {
        std::unique_ptr<TOrmelClientDataSet> Adr, Bank;
    };
    TDetails& DetailsOf(int AOrgID);
    void OrgChanged();
    std::vector<db::TClientDataSet*> AllDataSets() const;

    std::unique_ptr<TOrmelClientDataSet> FSettings, FOrgs;
    std::unique_ptr<db::TMemDataSet> FVersions;
    std::unique_ptr<db::TDataSource> FOrgDS, FAdrDS, FBankDS;
    std::map<int, TDetails> FDetails;
    int FCurrentOrg = -1;
};

} // namespace ormel::client::payments
