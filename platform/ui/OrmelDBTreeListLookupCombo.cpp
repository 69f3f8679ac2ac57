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
    // the key chosen, kept before the dataset goes into edit: that change shows the field's old value again
    const Variant key = OrmelProperties().KeyValue();
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (ds && ds->CanModify()) {
        if (ds->State() != db::dsEdit && ds->State() != db::dsInsert)
            ds->Edit();
        f->SetValue(key);
    }
    // the editor shows what the field holds now, taken or refused
    ShowFieldValue();
}

} // namespace ormel::ui
