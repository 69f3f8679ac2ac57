#pragma once
// The tree drop-down of a card, bound to a key field: it shows the field's value of the current record
// and a pick writes the chosen key into the field (the dataset put into edit).
#include "db/DataSource.h"
#include "ui/OrmelTreeListCombo.h"

namespace ormel::ui {

class TOrmelDBTreeListLookupCombo : public TOrmelDBTreeListCombo {
public:
    explicit TOrmelDBTreeListLookupCombo(QWidget* AParent = nullptr);
    ~TOrmelDBTreeListLookupCombo() override;

    db::TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(db::TDataSource* v) { FLink.SetDataSource(v); }
    const QString& DataField() const { return FLink.FieldName(); }
    void SetDataField(const QString& v) { FLink.SetFieldName(v); }
    db::TField* Field() const { return FLink.Field(); }

private:
    void ShowFieldValue();
    void WriteFieldValue();
    db::TFieldDataLink FLink;
    bool FShowing = false;
};

} // namespace ormel::ui
