#pragma once
// A value editor for the coefficients and values kept as numeric(27,17): it shows and edits the number
// without the zeros of that scale ("1,3", not "1,30000000000000000"), as the grids show it.
#include "ui/DataEditor.h"

#include "core/Decimal.h"
#include "db/Field.h"

namespace ormel::client::refbooks {

class TPlainValueEditor : public ui::TOrmelDataEditor {
public:
    using ui::TOrmelDataEditor::TOrmelDataEditor;

protected:
    Variant FieldValue() const override
    {
        Variant v = ui::TOrmelDataEditor::FieldValue();
        Decimal d;
        if (v.Type() == VarType::Decimal && v.TryAsDecimal(d))
            return Variant(d.Normalized());
        return v;
    }
};

} // namespace ormel::client::refbooks
