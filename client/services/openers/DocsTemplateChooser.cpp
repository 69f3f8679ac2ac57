/*
 * Runs the T_ChooseDocsTemplateFrm window modally for a record and its register and hands back the
 * ID it leaves; 0 stands alike for a failed initialisation, a modal result other than 1 and an
 * empty ID.
 */
#include "client/services/openers/DocsTemplateChooser.h"

#include "client/services/core/ServiceWindows.h"

#include <memory>

namespace ormel::client::services {

int ChooseDocsTemplate(db::TDataSet* ADataSet, int AReestr, int AMode)
{
    const QString cls = QStringLiteral("T_ChooseDocsTemplateFrm"), entry = QStringLiteral("Choose");
    std::unique_ptr<IServiceWindow> w = CreateServiceWindow(cls, entry);
    if (!InitServiceWindow(*w, cls, entry, {{"DataSet", ADataSet}, {"Reestr", AReestr}, {"Mode", AMode}}))
        return 0;
    if (w->ShowModal() != 1)
        return 0;
    const Variant id = w->Value(QStringLiteral("ID"));
    return id.IsEmptyOrNull() ? 0 : id.AsInteger();
}

} // namespace ormel::client::services
