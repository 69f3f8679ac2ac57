#pragma once
// The book window with dated values: the universal book window (its actions, dialog, filters and
// close guard) with the panel of the current row's values — begin, end, value (or budget code) and
// note — edited in place. The module's rules
// check the periods and keep the master's value of today while the window is open.
#include "client/refbooks/PlainValueEditor.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::refbooks {

class TSprKFrm : public TSprFrm, public ISpWindow {
public:
    explicit TSprKFrm(QWidget* AParent = nullptr);
    ~TSprKFrm() override;

    bool Init(QString SpTable, QString Caption, int InitID, bool ForChoose, int Gorod, int Np, db::TDataSet* SpCDS,
        db::TDataSet* KoefCDS);
    bool InitC3(QString SpTable, QString Caption, QString C3Name, QString C3Type, QString C3Caption, QString C3CaptionFull,
        int Level, int InitID, bool ForChoose, int Gorod, int Np, db::TDataSet* SpCDS, db::TDataSet* KoefCDS);

    db::TDataSet* _CDS = nullptr;
    db::TDataSource* _DS = nullptr;
    QString UpperSpTable;
    bool WithFullName = false;
    bool IsCDSScroll = false, IsKBeforePost = false;
    int GenKID = 0, NewKID = -1;

    QWidget *KoefPanel = nullptr, *KBKPanel = nullptr, *PrimPanel = nullptr, *ValPanel = nullptr;
    QLabel *KoefLabel = nullptr, *ValLabel = nullptr;
    ui::TOrmelGrid* _Grid = nullptr;
    ui::TOrmelGridDBTableView* _GridDBTableView = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr, *KBKEdit = nullptr, *PrimDbEdit = nullptr;
    TPlainValueEditor* ValDBEdit = nullptr;
    QPushButton *AddKBtn = nullptr, *DelKBtn = nullptr;
    QAction *actAddK = nullptr, *actDelK = nullptr, *actAddAs = nullptr;
    // the zone matrices of the zones' and the purposes' books
    QWidget *SpZonaNaznPanel = nullptr, *SpZonaNaznNlgPanel = nullptr;
    QPushButton *SpZonaNaznBtn = nullptr, *SpZonaNaznNlgBtn = nullptr;
    // the subject that administers a budget code
    QAction *actGISGMP_Subj_Name_Choose = nullptr, *actGISGMP_Subj_Name_Clear = nullptr;

    void SetupSpr() override;
    bool SaveChanges() override;
    std::vector<db::TClientDataSet*> SavedDataSets() const override;
    // The value editors editable exactly while the book may be changed and both lists have rows.
    void CanEditK();
    bool AddK();
    bool DelK();
    // "Добавить запись как...": a new row copied from the current one with copies of its values,
    // cached until "Запомнить".
    bool AddAs();
    // The next code of a value row; 0 when the values' generator gives none (the add is refused).
    int GetNewKID();
    // The zone matrix of the current zone or purpose (the other key left open): base rates when
    // not ANlg, land-tax rates when ANlg.
    bool ShowZoneMatrix(bool ANlg);
    // The subject chosen in the subjects' list, or none, into the current budget code.
    bool ChooseGISGMPSubject();
    bool ClearGISGMPSubject();

    bool SpVisible() const override { return isVisible(); }
    bool SpFlag(const QString& AName) const override;
    void SpRun(const QString& AMember) override;
    void SpFocus(const QString& AEditor) override;
    db::TDataSet* SpDataSet(const QString& AName) override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool CloseQuery() override;
    const QStringList& ColumnFields() const override;
    bool ShowsColumn(const QString& AField) const override;
    void AfterEditForm() override;

private:
    bool StartK(db::TDataSet* AKoefCDS, int AGorod);
    bool FAdministrator = false; // the administrative right 100, asked at set-up
    std::unique_ptr<db::TDataSource> FOwnDS;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
};

} // namespace ormel::client::refbooks
