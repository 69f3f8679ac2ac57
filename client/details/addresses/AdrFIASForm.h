#pragma once
// The addresses of a record taken from the address register (T_AdrFIASFrm, alias "Adr", when the
// constant "UseFIASAdr" is "Y"): the rows are shown read-only and each is made or changed in the
// address editor, which posts it into the rows.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/forms/CardDetails.h"

namespace ormel::client::services {
struct TAdrRec;
}

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::details {

class TAddressPageWindow;

class T_AdrFIASFrm : public TTimeSlicedForm, public forms::IOrmelAdrForm {
public:
    explicit T_AdrFIASFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // "Добавить адрес" and "Редактировать адрес": the editor on a new or the current row.
    void AddAdrClick();
    void EditAdrClick();
    bool EditorReadOnly(const QString& AName) const override;
    void ReplaceWithBuildAdr(int BuildID, bool WithMessage) override;
    // A new posted row with the record's address and its address-register links.
    void AddFromAdrRec(const services::TAdrRec& Adr) override;

    services::TAdrRec* OsnAdr = nullptr; // the card's main-address record
    QPushButton* EditBtn = nullptr;
    ui::TOrmelDataEditor *AdrTypeDBEdit = nullptr, *RegionDBEdit = nullptr, *RaionDBEdit = nullptr, *SelsovetDBEdit = nullptr,
                         *GorodDBEdit = nullptr, *NpDBEdit = nullptr, *RaiDBEdit = nullptr, *PlanStructDBEdit = nullptr,
                         *StreetDBEdit = nullptr, *DomDBEdit = nullptr, *LiteraDBEdit = nullptr, *KorpusDBEdit = nullptr,
                         *KvDBEdit = nullptr, *RoomDBEdit = nullptr, *PostIndexDBEdit = nullptr, *AdrOtherDBEdit = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;

private:
    std::unique_ptr<TAddressPageWindow> FWindow;
};

} // namespace ormel::client::details
