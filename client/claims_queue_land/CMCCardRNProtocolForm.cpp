/*
 * Shows the renumbering history of one queue card in a read-only grid, with the selected row's
 * reason and note in two memos below it. The constructor builds the widgets around a data source
 * that is still empty. Init then fills a working copy of the data module's dataset for one card
 * and hands that copy to both the data source and the grid view, so the memos and the grid share
 * one current row.
 */
#include "client/claims_queue_land/CMCCardRNProtocolForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/GridHelpers.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>

namespace ormel::client::claims {

namespace {

using namespace forms;

// Built once, on first use. The constructor takes the grid's storage name from here and Init the
// columns, so both work from the same declaration.
const TListDecl& ProtocolDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("История изменения номера в очереди"),
        .Columns = {{"NewNum", QStringLiteral("Новый номер"), 8}, {"Dat", QStringLiteral("Дата"), 16},
            {"UserName", QStringLiteral("Пользователь"), 24}, {"ReasonText", QStringLiteral("Причина изменения номера"), 40},
            {"ReasonPrim", QStringLiteral("Примечание"), 30}}};
    return d;
}

} // namespace

TCMCCardRNProtocolFrm::TCMCCardRNProtocolFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    using Self = TCMCCardRNProtocolFrm;
    setObjectName(QStringLiteral("CMCCardRNProtocolFrm"));
    setWindowTitle(QStringLiteral("История изменения номера в очереди"));
    OrmelProperties().FormStorageFileName = QStringLiteral("История_номера_очереди");
    setMinimumSize(760, 420);
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(ReasonDBMemo), "ReasonText", QStringLiteral("Причина")).ReadOnly(),
                    Field(ORMEL_MEMBER(PrimDBMemo), "ReasonPrim", QStringLiteral("Примечание")).ReadOnly(),
                }),
        });
    // Build needs an existing data source and sets the widget pointers, so FDS is made in the
    // initializer list and Grid is first used after this call.
    Build(*this, layout, this, FDS.get());
    View = Grid->ActiveView();
    Grid->OrmelProperties().StorageName = ProtocolDecl().StorageName;
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*View);
    connect(View, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& AIndex) { services::OpenUserCardFromColumn(*View, AIndex.column()); });
}

// Defined here because the header only forward-declares the classes the two unique_ptr members
// delete. FDS is declared after CDS and so is destroyed before the dataset it points to.
TCMCCardRNProtocolFrm::~TCMCCardRNProtocolFrm() = default;

// Returns false only when cloning fails, and the form's own dataset is still untouched then. ObjID
// becomes the dataset's ID parameter.
bool TCMCCardRNProtocolFrm::Init(int ObjID)
{
    auto& source = services::Services().DataSets().ClientDataSet(QStringLiteral("CMCCardRNProtocolCDS"));
    std::unique_ptr<TOrmelClientDataSet> copy = services::CreateCDSFrom(&source);
    if (!services::CloneClientDataSet(0, &source, copy.get(), true, false))
        return false;
    CDS = std::move(copy);
    FDS->SetDataSet(CDS.get());
    services::OpenDataSetWithParam(CDS.get(), Variant(int32_t(ObjID)), QStringLiteral("ID"), true);
    View->SetDataSet(CDS.get());
    ApplyListDecl(ProtocolDecl(), *View, *CDS);
    View->Loaded();
    return true;
}

} // namespace ormel::client::claims
