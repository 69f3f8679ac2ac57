/*
 * Shows the register types held in the cfgSpTypeCDS dataset as a grouped grid where the user ticks
 * one or several. Init narrows the dataset by a filter, copies the caller's choice into its
 * IsChoose field and places the cursor; ToggleCurrent then changes the ticks and Select ends the
 * window with result 1. The dataset comes from the common data services, so its own filter is
 * saved in Init and put back by the destructor, while the ticks stay in it.
 */
#include "client/refbooks/SpTypeForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "db/ClientDataSet.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpTypeFrm, &TSpTypeFrm::Init);

namespace {

using namespace forms;

// A missing field and a null both count as unticked.
bool Checked(const db::TField* AField)
{
    return AField && !AField->IsNull() && AField->AsBoolean();
}

} // namespace

TSpTypeFrm::TSpTypeFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TSpTypeFrm;
    setObjectName(QStringLiteral("SpTypeFrm"));
    setWindowTitle(QStringLiteral("Список реестров"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(CollapseBtn), QStringLiteral("Свернуть все")),
                    Button(ORMEL_MEMBER(ExpandBtn), QStringLiteral("Развернуть все")), Label(QString()).WithStretch(1)}),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QString()).WithStretch(1), Button(ORMEL_MEMBER(SelBtn), QStringLiteral("Выбрать  ")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
        });
    Build(*this, layout, this);
    GridTableView = Grid->ActiveView();
    services::SetupGridView(*GridTableView);
    GridTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resize(560, 620);
    connect(SelBtn, &QPushButton::clicked, this, [this] { Select(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(0); });
    connect(CollapseBtn, &QPushButton::clicked, GridTableView, &QTreeView::collapseAll);
    connect(ExpandBtn, &QPushButton::clicked, GridTableView, &QTreeView::expandAll);
    // a click on a row ticks it: the grid edits nothing else here
    connect(GridTableView, &QAbstractItemView::doubleClicked, this, [this] { ToggleCurrent(); });
}

TSpTypeFrm::~TSpTypeFrm()
{
    // CDS stays null when Init never ran; then there is no filter to put back.
    if (CDS) {
        CDS->SetFilter(FSavedFilter);
        CDS->SetFiltered(FSavedFiltered);
    }
}

bool TSpTypeFrm::Init(Variant QueryKinds, bool Several, QString FieldName, db::TDataSet* Chosen)
{
    CDS = &services::Services().DataSets().DataSet(QStringLiteral("cfgSpTypeCDS"));
    IsMulti = Several;
    // Taken before the filter is replaced below. Init is for one run per window: a second would
    // save the chooser's own filter here, and the destructor would leave it on the dataset.
    FSavedFilter = CDS->Filter();
    FSavedFiltered = CDS->Filtered();
    // Kinds 3 and 5 give "cfgSpQueryName_ID = 3 or cfgSpQueryName_ID = 5". No array, or an empty
    // one, leaves the list empty and the menu condition is used, where a null DisableMenu counts
    // as shown.
    QStringList kinds;
    if (QueryKinds.IsArray() && QueryKinds.Type() == VarType::Array)
        for (const Variant& k : QueryKinds.AsArray())
            kinds << QStringLiteral("cfgSpQueryName_ID = ") + QString::number(k.AsInteger());
    services::OpenDataSetIfClosed(CDS, false, true);
    CDS->SetFilter(
        kinds.isEmpty() ? QStringLiteral("(DisableMenu is null) or (DisableMenu = false)") : kinds.join(QStringLiteral(" or ")));
    CDS->SetFiltered(true);
    TListDecl decl {.StorageName = QStringLiteral("Список реестров"),
        .Columns = {{"IsChoose", QStringLiteral("Выбран"), 8}, {"Name", QStringLiteral("Наименование реестра"), 50},
            {"QueryName", QStringLiteral("Категория"), 20}}};
    // Erasing the first column relies on IsChoose being declared first.
    if (!IsMulti)
        decl.Columns.erase(decl.Columns.begin());
    ApplyListDecl(decl, *GridTableView, *CDS);
    // the ticks of the caller's choice, out of the change log
    int current = -1;
    if (Chosen && Chosen->Active() && !FieldName.isEmpty() && !Chosen->IsEmpty()) {
        const db::TBookmark mark = Chosen->GetBookmark();
        Chosen->DisableControls();
        // The caller's last row names the type to stand on; the bookmark then returns that dataset
        // to its row.
        Chosen->Last();
        current = Chosen->FieldByName(FieldName).AsInteger();
        Chosen->GotoBookmark(mark);
        Chosen->EnableControls();
    }
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    const bool logging = cds && cds->LogChanges();
    if (cds)
        cds->SetLogChanges(false);
    CDS->DisableControls();
    for (CDS->First(); !CDS->Eof(); CDS->Next()) {
        const Variant id = CDS->FieldByName(QStringLiteral("ID")).Value();
        const bool chosen = Chosen && Chosen->Active() && !FieldName.isEmpty() && Chosen->Locate(FieldName, id);
        // Written just where the tick differs, sparing an edit and a post per row. Ticks left from
        // an earlier showing are cleared here too.
        if (Checked(CDS->FindField(QStringLiteral("IsChoose"))) != chosen)
            SetChoose(chosen);
    }
    // The loop above has run to the end, so the cursor must be placed either way; -1 means the
    // caller gave no row to stand on.
    if (current != -1)
        LocateByID(CDS, current, QStringLiteral("ID"), QString(), false);
    else
        CDS->First();
    CDS->EnableControls();
    if (cds)
        cds->SetLogChanges(logging);
    GridTableView->DataController().SetGroupColumns({GridTableView->Model().ColumnOfField(QStringLiteral("QueryName"))});
    GridTableView->expandAll();
    return true;
}

// Works on the current row of CDS; both callers switch the change log off around it.
void TSpTypeFrm::SetChoose(bool AValue)
{
    CDS->Edit();
    CDS->FieldByName(QStringLiteral("IsChoose")).SetAsBoolean(AValue);
    CDS->Post();
}

void TSpTypeFrm::ToggleCurrent()
{
    if (!CDS || CDS->IsEmpty())
        return;
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    const bool logging = cds && cds->LogChanges();
    if (cds)
        cds->SetLogChanges(false);
    const bool now = !Checked(CDS->FindField(QStringLiteral("IsChoose")));
    // With A ticked and the cursor on B, the loop clears A, the bookmark returns to B and B is
    // ticked below. Unticking skips the loop and may leave no type ticked.
    if (!IsMulti && now) {
        // one tick only: the others go
        const db::TBookmark mark = CDS->GetBookmark();
        CDS->DisableControls();
        for (CDS->First(); !CDS->Eof(); CDS->Next())
            if (Checked(CDS->FindField(QStringLiteral("IsChoose"))))
                SetChoose(false);
        CDS->GotoBookmark(mark);
        CDS->EnableControls();
    }
    SetChoose(now);
    if (cds)
        cds->SetLogChanges(logging);
}

int TSpTypeFrm::VisibleCount() const
{
    return CDS ? CDS->RecordCount() : 0;
}

// A failed check of the current row keeps the window open. With several choices the ticks are the
// answer, and having none is accepted.
bool TSpTypeFrm::Select()
{
    if (!IsMulti) {
        if (!CheckSprRecordForChoice(CDS))
            return false;
        services::SprChoice().Choose = true;
    }
    done(1);
    return true;
}

} // namespace ormel::client::refbooks
