#pragma once
// The history links of an object or subject: the register objects it is historically related to (the
// archived plot it was re-created from, the flats it was merged from), shown with their summary so that
// the history reads without opening the other cards.
#include "client/objects/DetailRuleWindow.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::services {
class IServiceWindow;
}

namespace ormel::client::objects {

class TCurrentDialog;

class T_HistFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public TDetailRuleWindow {
public:
    explicit T_HistFrm(QWidget* AParent = nullptr);
    ~T_HistFrm() override;

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // AOldCDSState, AOldCDSID: the state and key of the source record of a copy.
    void InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AMode, int AOldCDSState, int AOldCDSID, int AReestr);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);

    // A new link of the card's record, unposted; false when the generator gave no key.
    bool AddNewRecord();
    void RefreshControls();
    // The linked object AID put into the current row with its summary (false: no such object).
    bool TakeObject(int AID);
    int Mode() const { return FMode; }

    int NewID = 0;
    bool AdmWithSp = false;
    forms::TCardForm* CardForm = nullptr;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *Panel1 = nullptr, *Panel6 = nullptr, *NamePanel = nullptr, *KadastrPanel = nullptr;
    // the read-only address panel of the linked object, made once the rows are there
    QWidget* AdrGDFormDisplay = nullptr;
    std::unique_ptr<services::IServiceWindow> _AdrTextFrm;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *ReestrDbEdit = nullptr, *PodReestrDbEdit = nullptr, *NKarDBEdit = nullptr,
                         *SDbEdit = nullptr, *NameDBEdit = nullptr, *FullNameDBEdit = nullptr, *KNumDBEdit = nullptr,
                         *KadastrDBEdit = nullptr, *HistNameDBEdit = nullptr, *PrimDBEdit = nullptr;
    QPushButton *actObj = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    db::TDataSource* DS = nullptr;

    void AddBtnClick();
    void DelBtnClick();
    void SaveExitBtnClick();
    void ExitBtnClick();
    void actObjExecute();

    void RefreshCommands(const QString&) override { RefreshControls(); }
    void SetValue(const QString&, const Variant&) override { }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FillKadastr();
    void KodDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid);
    std::unique_ptr<TCurrentDialog> FCurrent;
    int FMode = 0;
};

} // namespace ormel::client::objects
