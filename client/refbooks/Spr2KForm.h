#pragma once
// The matrix of dated coefficients keyed by two books (zones against purposes, building categories
// against ranges of years): the cells with the value of today on the left, the dated values of the
// current cell on the right, edited in place and cached until "Запомнить".
#include "client/refbooks/PlainValueEditor.h"
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>

class QAction;
class QPushButton;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSpr2kFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TSpr2kFrm(QWidget* AParent = nullptr);
    ~TSpr2kFrm() override;

    bool Init(
        QString Name, QString Field1, QString Field2, Variant Value1, Variant Value2, db::TDataSet* SpCDS, db::TDataSet* KoefCDS);

    db::TDataSet *CDS = nullptr, *_CDS = nullptr;
    db::TDataSource *DS = nullptr, *_DS = nullptr;
    QString SpName, Field1Name, Field2Name;
    bool CanEditMode = false;
    int GenKID = 0;
    // The next temporary code of a value when the generator gives none: the server gives such rows
    // codes of its sequence when it writes them (-1, -2, ... before).
    int NewKID = -1;

    ui::TOrmelGrid *cxdbGridConteiner = nullptr, *cxGrid1 = nullptr;
    ui::TOrmelGridDBTableView *DBGrid = nullptr, *_DBGrid = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    TPlainValueEditor* ValDBEdit = nullptr;
    QPushButton *AddKBtn = nullptr, *DelKBtn = nullptr, *SaveChangeBtn = nullptr, *CancelChangeBtn = nullptr, *CloseBtn = nullptr;
    QAction *actSaveChange = nullptr, *actCancelChange = nullptr, *actClose = nullptr;

    // The value editors and buttons by the right and the rows there are.
    void CanEdit();
    bool AddK();
    bool DelK();
    bool SaveChanges();
    void CancelChanges();
    bool IsChanged() const;

    bool SpVisible() const override { return isVisible(); }
    void SpRun(const QString& AMember) override;
    void SpFocus(const QString& AEditor) override;
    db::TDataSet* SpDataSet(const QString& AName) override;

protected:
    bool CloseQuery() override;

private:
    void Reread();
    // Values the server may give codes to (its handler takes the sequence for codes below 1).
    bool ServerGivesCodes() const;
    std::unique_ptr<db::TDataSource> FOwnDS, FOwnValuesDS;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
    QString FSaveFilter;
    bool FSaveFiltered = false;
};

} // namespace ormel::client::refbooks
