#pragma once
// What a card's detail form answers the dataset rules: whether it is shown and listening to dataset
// events, its editors by name, the card's record "CDS", its own rows "CDS_" and its register "Reestr".
// A form with more to answer overrides DataSet or Value and falls back on these.
#include "client/datamodule/OwningWindows.h"

namespace ormel::client::objects {

class TDetailRuleWindow : public datasets::IOwningWindow {
public:
    bool Visible() const override;
    bool IsEvent() const override { return IsEvent_; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    db::TDataSet* DataSet(const QString& AName) override;
    Variant Value(const QString& AName) const override;

    db::TDataSet* CDS = nullptr; // the card's record
    db::TDataSet* CDS_ = nullptr; // the form's rows of that record
    bool IsEvent_ = false;

protected:
    int FReestr = 0;
};

} // namespace ormel::client::objects
