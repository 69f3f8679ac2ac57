#pragma once
// The characteristics of parts and objects at one level: the characteristic types, the
// characteristics of the current type and the dated coefficients of the current characteristic, side
// by side, cached until "Сохранить" sends the three levels in one call. A type or coefficient without
// a code of the generator gets a temporary negative one that the server replaces when it writes it.
#include "client/refbooks/PlainValueEditor.h"
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>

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

class TSpPartsHarFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TSpPartsHarFrm(QWidget* AParent = nullptr);
    ~TSpPartsHarFrm() override;

    bool Init(int Ur, QString Caption);

    db::TDataSet *CDS = nullptr, *_CDS = nullptr, *__CDS = nullptr;
    bool Save_LogChanges = true, CanEditMode = false, IsEvent = false;
    int Ur = 0, GenTypeHarID = 0, GenHarID = 0, GenKID = 0, MaxHarID = -2, NewTypeHarID = -1, NewKID = -1;

    ui::TOrmelGrid *SpPartsTypeHarGrid = nullptr, *SpPartsharGrid = nullptr, *SpPartsHarKGrid = nullptr;
    ui::TOrmelDataEditor *TypeHarNameDBEdit = nullptr, *KodDBEdit = nullptr, *HarNameDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr;
    TPlainValueEditor* ValDBEdit = nullptr;
    QPushButton *AddTypeHarBtn = nullptr, *DelTypeHarBtn = nullptr, *AddHarBtn = nullptr, *DelharBtn = nullptr,
                *AddKBtn = nullptr, *DelKBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;

    void CanEdit();
    void CanEditTypeHar();
    void CanEditHar();
    void CanEditK();
    bool AddTypeHarBtnClick();
    bool DelTypeHarBtnClick();
    bool AddHarBtnClick();
    bool DelharBtnClick();
    bool AddKBtnClick();
    bool DelKBtnClick();
    bool SaveExitBtnClick();
    bool IsChanged() const;

    bool SpVisible() const override { return isVisible(); }
    bool SpFlag(const QString& AName) const override { return AName == QLatin1String("IsEvent") && IsEvent; }
    void SpRun(const QString& AMember) override;
    void SpFocus(const QString& AEditor) override;
    db::TDataSet* SpDataSet(const QString& AName) override;

protected:
    bool CloseQuery() override;

private:
    bool Save();
    void Leave();
    std::unique_ptr<db::TDataSource> FTypes, FHars, FValues;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
    bool FLeft = false;
};

} // namespace ormel::client::refbooks
