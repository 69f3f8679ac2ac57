#include "client/objects/FastAccessValidation.h"

#include "ui/OrmelEditors.h"

namespace ormel::client::objects {

void BindFastAccessValidation(ui::TOrmelDBTextEdit* AEdit, std::function<bool(Variant&)> AValidate, const QString& ARefusal,
    std::function<void(ui::TOrmelDBTextEdit*)> AValidating)
{
    AEdit->OnValidate = [AEdit, AValidate = std::move(AValidate), ARefusal, AValidating = std::move(AValidating)](
                            QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValidating(AEdit);
        bool ok = false;
        try {
            ok = AValidate(AValue);
        } catch (...) {
            AValidating(nullptr);
            AEdit->OrmelFastAccessIsValidating = false;
            throw;
        }
        AValidating(nullptr);
        if (!ok) {
            AEdit->OrmelFastAccessIsValidating = false;
            AValid = false;
            AError = ARefusal;
        }
    };
}

} // namespace ormel::client::objects
