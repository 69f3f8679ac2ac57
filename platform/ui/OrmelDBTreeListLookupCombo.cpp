#include "ui/OrmelDBTreeListLookupCombo.h"

#include "db/DataSet.h"

namespace ormel::ui {

TOrmelDBTreeListLookupCombo::TOrmelDBTreeListLookupCombo(QWidget* AParent)
    : TOrmelDBTreeListCombo(AParent)
{
    FLink.OnDataChange = [this] { ShowFieldValue(); };
    FLink.OnActiveChange = [this] { ShowFieldValue(); };
    OrmelProperties().OnEditValueChange = [this](TOrmelDBTreeListComboProperties&) { WriteFieldValue(); };
}

TOrmelDBTreeListLookupCombo::~TOrmelDBTreeListLookupCombo()
{
    FLink.OnDataChange = nullptr;
    FLink.OnActiveChange = nullptr;
}

void TOrmelDBTreeListLookupCombo::ShowFieldValue()
{
    const db::TField* f = Field();
    // the field's value is shown on a read-only editor too
    const bool readOnly = ReadOnly;
    ReadOnly = false;
    FShowing = true;
    OrmelProperties().SetKeyValue(f && !f->IsNull() ? f->Value() : Variant::Null());
    FShowing = false;
    ReadOnly = readOnly;
}

void TOrmelDBTreeListLookupCombo::WriteFieldValue()
{
    db::TField* f = Field();
    if (FShowing || !f || ReadOnly)
        return;
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->CanModify())
        return;
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert)
        ds->Edit();
    f->SetValue(OrmelProperties().KeyValue());
}

} // namespace ormel::ui
