#pragma once
// The public cadastral map's data of one land plot: the record the map library fills (632 bytes,
// fixed layout, short strings in the 1251 code page, dates as day counts from 30.12.1899), the
// read-only window over it and the import of chosen values into the land card or a lease object.
#include "core/DateTime.h"
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ormel::client::plugins {
class TPluginSimpleFormHost;
}

namespace ormel::client::integrations {

inline constexpr int kRosReestrObjDataSize = 632;

struct TRosReestrObjData {
    QString CAD_NUM, PARCEL_STATUS, OBJECT_ADDRESS, CATEGORY_TYPE, UTIL_CODE, UTIL_BY_DOC;
    TDateTime DATE_CREATE, DATE_COST, ACTUAL_DATE, ONLINE_ACTUAL_DATE;
    double AREA_VALUE = 0, AREA_UNIT = 0, CAD_COST = 0, CAD_UNIT = 0;
    // The unit codes as the record holds them: numbers, shown with three digits ("055", "383").
    QString AreaUnitCode() const;
    QString CadUnitCode() const;
};

// Raises when the bytes are not one whole record.
TRosReestrObjData DecodeRosReestrObjData(const QByteArray& ABytes);
QByteArray EncodeRosReestrObjData(const TRosReestrObjData& AData);
QString GetStatusName(const QString& ACode);
// A year of 1900 or earlier, or no whole days: no date.
bool IsEmptyRosReestrDate(TDateTime ADate);
// A date of the record as a value: Null where the record holds none.
Variant RosReestrDateValue(TDateTime ADate);

class TRosReestrLandDataFrm : public ui::TOrmelForm {
public:
    explicit TRosReestrLandDataFrm(QWidget* AParent = nullptr);
    ~TRosReestrLandDataFrm() override;
    // The record's bytes and the keys of the asking card (0 where they do not apply).
    bool Init(const Variant& AData, int AArObjID, int AArendaID, int AObjID);
    void ShowForm(const TRosReestrObjData& ARosReestrData, int AObjID, int AArendaID, int AArObjID);

    QLineEdit *KadNumEdit = nullptr, *StateEdit = nullptr, *CreateDateEdit = nullptr, *AdrEdit = nullptr, *SEdit = nullptr,
              *CadCostEdit = nullptr, *CostDateEdit = nullptr, *CategoryCodeEdit = nullptr, *VidIspCodeEdit = nullptr,
              *RazrIspEdit = nullptr, *ActualDateEdit = nullptr, *OnlineActualDateEdit = nullptr;
    QLabel *SLabel = nullptr, *KadCostLabel = nullptr;
    QPushButton *YandexMapBtn = nullptr, *KadMapBtn = nullptr, *ImportBtn = nullptr, *ExitBtn = nullptr;
    QObject* RegisteredActions = nullptr; // the plug-ins' actions
    void ImportBtnClick();

private:
    TRosReestrObjData FData;
    int FObjID = 0, FArendaID = 0, FArObjID = 0;
    // what the simple-form plug-ins see of the window, once it was offered to them
    std::unique_ptr<plugins::TPluginSimpleFormHost> FPluginHost;
};

class TImportRosReestrLandDataFrm : public ui::TOrmelForm {
public:
    explicit TImportRosReestrLandDataFrm(QWidget* AParent = nullptr);
    void ShowForm(const TRosReestrObjData& ARosReestrData, int AObjID, int AArendaID, int AArObjID);
    // Prepares the boxes without showing the window.
    void Prepare(const TRosReestrObjData& ARosReestrData, int AObjID, int AArendaID, int AArObjID);
    void StartBtnClick();
    QString UsedFields() const;
    QString DogUsedFields() const;

    QCheckBox *DescriptEdit = nullptr, *CadCostEdit = nullptr, *SEdit = nullptr, *KatZemEdit = nullptr,
              *CadCostToDogEdit = nullptr;
    QPushButton *StartBtn = nullptr, *CloseBtn = nullptr;

private:
    bool SaveAskingCard();
    void RefreshAskingCard();
    TRosReestrObjData FData;
    int FObjID = 0, FArendaID = 0, FArObjID = 0;
};

} // namespace ormel::client::integrations
