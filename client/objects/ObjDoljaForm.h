#pragma once
// The object a share record is a share of, and the size of the share over time: numerator and
// denominator by period, with the basis document and a note. Embedded in the cards of share registers.
#include "client/foundation/OrmelClientDataSet.h"
#include "client/objects/DetailRuleWindow.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QPushButton;
class QLineEdit;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDocEdit;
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

class T_ObjDoljaFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public TDetailRuleWindow {
public:
    explicit T_ObjDoljaFrm(QWidget* AParent = nullptr);
    ~T_ObjDoljaFrm() override;

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // OldDocID: the source record of a copied card.
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int Reestr, int OldDocID, int EditMode, db::TDataSet* ADocCDS_,
        int AInitDocID, forms::TCardForm* InitCardFrm);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    void CanEdit(bool AfterAdd = false);
    // The object's summary: AObjID -1 the card record's Obj_ID, 0 none.
    void REfreshObjInfo(int ObjID);
    int Mode() const { return FMode; }

    db::TDataSet* DocCDS_ = nullptr;
    std::unique_ptr<TOrmelClientDataSet> ObjCDS_; // the object's summary
    int InitDocID = 0, NewID = 0;
    bool AdmWithSp = false;
    forms::TCardForm* CardForm = nullptr;

    QWidget *LMDGroupBox2 = nullptr, *LMDGroupBox1 = nullptr, *ObjPanel = nullptr, *UrFizPanel = nullptr;
    ui::TOrmelDataEditor *ObjDBEdit = nullptr, *NKarDBEdit = nullptr, *SDbEdit = nullptr, *NameEdit = nullptr,
                         *DoljaUPDbEdit = nullptr, *DoljaDownDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr,
                         *PrimDbEdit = nullptr, *AdrEdit = nullptr;
    // the read-only address panel of the object, bound again whenever the object changes
    QWidget* AdrGDFormDisplay = nullptr;
    std::unique_ptr<services::IServiceWindow> _AdrTextFrm;
    ui::TOrmelDocEdit* DocEdit = nullptr;
    ui::TOrmelGrid* cxdbGridConteiner = nullptr;
    ui::TOrmelGridDBTableView* cxDBGrid = nullptr;
    QPushButton *actObj = nullptr, *actDelObj = nullptr, *AddBtn = nullptr, *DelBtn = nullptr;
    db::TDataSource *DS = nullptr, *DS_ = nullptr, *ObjInfoDS_ = nullptr;

    void AddBtnClick();
    void DelBtnClick();
    void actObjExecute();
    void actDelObjExecute();

    void RefreshCommands(const QString&) override { CanEdit(); }
    db::TDataSet* DataSet(const QString& AName) override;
    void SetValue(const QString&, const Variant&) override { }

private:
    void ObjDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid);
    bool ObjectExists(int AID) const;
    std::unique_ptr<TCurrentDialog> FCurrent;
    int FMode = 0;
};

} // namespace ormel::client::objects
