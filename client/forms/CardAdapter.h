#pragma once
// A card window as the service layer's checks and card services see it (services::ICard, or an
// interface built on it): the members every card answers alike. A card whose answers differ
// overrides them; the land-plot and subject cards take it as it is.
#include "client/forms/CardForm.h"
#include "client/services/core/CardInterfaces.h"

#include <functional>
#include <utility>

namespace ormel::client::forms {

template <typename TInterface = services::ICard> class TCardFormAdapter : public TInterface {
public:
    TCardFormAdapter(TCardForm& ACard, services::TCardClass AClass, std::function<services::TAdrRec()> AOsnAdr = {})
        : FCard(ACard)
        , FClass(AClass)
        , FOsnAdr(std::move(AOsnAdr))
    {
    }
    services::TCardClass CardClass() const override { return FClass; }
    db::TClientDataSet* CDS() override { return dynamic_cast<db::TClientDataSet*>(FCard.CDS); }
    int Mode() const override { return FCard.Mode(); }
    int Reestr() const override { return FCard.OrmelProperties().Reestr(); }
    bool HasUnsavedChanges() override { return FCard.IsChangeCard(); }
    bool Save() override { return FCard.SaveInHost(); }
    void SetCDSSavePoint(int ASavePoint) override { FCard.CDSSavePoint = ASavePoint; }
    services::TAdrRec OsnAdr() override { return FOsnAdr ? FOsnAdr() : services::TAdrRec {}; }
    db::TDataSet* Detail(const QString& AName) override { return FCard.DetailDataSet(AName); }
    void PressButton(const QString& AName) override { FCard.PressButton(AName); }
    bool CanEmbedDetailForm(const QString& AAlias) const override { return FCard.CanEmbedDetailForm(AAlias); }
    void InitDetailForm(const QString& AAlias) override { FCard.InitDetailForm(AAlias); }
    db::TDataSet* Documents() override { return FCard.Documents(); }

protected:
    TCardForm& FCard;

private:
    services::TCardClass FClass;
    std::function<services::TAdrRec()> FOsnAdr;
};

} // namespace ormel::client::forms
