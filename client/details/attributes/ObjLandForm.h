#pragma once
// The land plots under an object (TObjLandFrm, alias "ObjLand"): each link names a plot with its period and
// note; the plot's number, area and main address are shown. The card's own main plot (Land_ID) follows the
// links: a first link sets it, and when its link goes the first remaining link takes its place.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::client::details {

class TObjLandFrm : public TTimeSlicedForm {
public:
    explicit TObjLandFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    void DelBtnClick() override;
    // The plot chosen from the land register into the current link.
    void ChooseLandBtnClick();
    void LandCardBtnClick();
    // A plot code typed into "Объект": False (with AError) for none or a code no plot has.
    bool SetLand(const QString& ACode, QString& AError);
    // The card's main plot after the links changed, ALandID the plot just linked (0: none): set when empty,
    // else moved to the first link when its own is gone, cleared when no link is left.
    static void SyncMainLand(db::TDataSet& ACard, db::TDataSet& ALinks, int ALandID);

    ui::TOrmelDataEditor *LandIDEdit = nullptr, *FullKNumEdit = nullptr, *SEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr, *PrimDBEdit = nullptr, *GorodEdit = nullptr, *RaiEdit = nullptr,
                         *StreetEdit = nullptr, *DomEdit = nullptr, *LiteraEdit = nullptr, *AdrOtherEdit = nullptr;
    QPushButton *ChooseLandBtn = nullptr, *LandCardBtn = nullptr;

protected:
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("LandIDEdit"); }

private:
    void PutLand(int ALandID);
    void SyncCard(int ALandID);
};

} // namespace ormel::client::details
