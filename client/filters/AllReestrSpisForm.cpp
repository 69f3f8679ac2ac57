// The list of objects of every register (see AllReestrSpisForm.h).
#include "client/filters/AllReestrSpisForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "shared/TempQuery.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>
#include <QStringList>

namespace ormel::client::filters {

namespace {

// The declaration and the menu item built in Init both take the query kind from here, so the list
// and its item cannot name different queries.
constexpr int kAllReestrKind = 28;
// Put into the item's register list when the user may view none, so that list is not left empty.
// The item's condition is then "0=1", and it lets no row through.
constexpr int kAllReestrID = 299;

} // namespace

// Two entries lead into the same window: this one carries the caller's address flag, while the
// "ObjectList" entry goes through InitWithParams, which opens the list without the address column.
ORMEL_REGISTER_WINDOW(TAllReestrSpisFrm, &TAllReestrSpisFrm::InitByWhere);
namespace objectlist {
ORMEL_REGISTER_WINDOW_ENTRY(TAllReestrSpisFrm, "ObjectList", &TAllReestrSpisFrm::InitWithParams);
}

const forms::TReestrListDecl& TAllReestrSpisFrm::Declaration()
{
    // Built on the first call and kept for the life of the program, so the reference handed to the
    // base class in the constructor stays valid.
    static const forms::TReestrListDecl d {.FormName = QStringLiteral("AllReestrSpisFrm"),
        .Caption = QStringLiteral("Список объектов"),
        .FormStorageName = QStringLiteral("Список_объектов"),
        .QueryKind = kAllReestrKind,
        .Grid = {.StorageName = QStringLiteral("Список объектов всех реестров"),
            .Columns = {{"ID", QStringLiteral("Код объекта")}, {"Reestr", QStringLiteral("Вид объекта")},
                {"Name", QStringLiteral("Наименование")}, {"AdrStr", QStringLiteral("Адрес")}},
            .HiddenFields = {QStringLiteral("Main_ID"), QStringLiteral("JointSpReestr_ID")}}};
    return d;
}

TAllReestrSpisFrm::TAllReestrSpisFrm(QWidget* AParent)
    : forms::TReestrListForm(Declaration(), AParent)
{
    // a list of chosen objects: no adding, filtering, tree or printing of its own
    for (QPushButton* b : {AddBtn, AddAsBtn, FilterBtn, ClearFilterBtn, TreeBtn, PrintBtn, ExportBtn, NewAndAddBtn})
        if (b)
            b->hide();
    if (CardBtn) {
        CardBtn->setText(QStringLiteral(" Карточка"));
        CardBtn->setDefault(true);
    }
    if (MassOperBtn)
        MassOperBtn->setText(QStringLiteral("Массовые операции"));
    if (RefreshBtn)
        RefreshBtn->setToolTip(QStringLiteral("Обновить (F5)"));
}

TAllReestrSpisFrm::~TAllReestrSpisFrm() = default;

// Registers without a row filter are gathered into one "in" list, the others get a bracket of
// their own. With 3 and 5 open and 7 limited by F the result is (M.JointSpReestr_ID in (3,5) Or
// (M.JointSpReestr_ID = 7 And (F))). The outer brackets keep the Or together when the text is
// joined to other conditions by And.
QString TAllReestrSpisFrm::ViewableRegistersCondition(services::TReestrIDList* AIDs)
{
    // every register of the configuration asked for the user's right to view; a restricted one keeps
    // its row filter. The list answers only for what the user may see.
    QStringList full, restricted;
    auto q = services::ReadRows(QStringLiteral("select ID from cfg.SpType order by ID"));
    std::vector<int> ids;
    for (q->First(); !q->Eof(); q->Next())
        ids.push_back(q->Fields()[0]->AsInteger());
    for (int id : ids) {
        QString filter, mark;
        bool may = false;
        // A register whose rights cannot be read counts as one the user may not view: it is left
        // out of the condition and of AIDs, and the remaining registers are still asked.
        try {
            may = services::GetReestrViewRights(id, false, filter, mark);
        } catch (const std::exception&) {
            may = false;
        }
        if (!may)
            continue;
        // IDs are appended without clearing the list first, so the caller has to pass an empty
        // one.
        if (AIDs)
            AIDs->push_back(id);
        if (filter.trimmed().isEmpty())
            full << QString::number(id);
        else
            restricted << QStringLiteral("(M.JointSpReestr_ID = %1 And (%2))").arg(id).arg(filter);
    }
    QStringList parts;
    if (!full.isEmpty())
        parts << QStringLiteral("M.JointSpReestr_ID in (") + full.join(QLatin1Char(',')) + QLatin1Char(')');
    parts += restricted;
    return parts.isEmpty() ? QStringLiteral("0=1") : QLatin1Char('(') + parts.join(QStringLiteral(" Or ")) + QLatin1Char(')');
}

bool TAllReestrSpisFrm::Init(
    db::TDataSet* MainCDS, bool WithButtonPanel, const QString& FrmCaption, const QString& WhereSQL, bool WithAdr)
{
    db::TDataSet* cds = MainCDS;
    if (!cds) {
        auto copy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QStringLiteral("AllReestrCDS")), copy.get(), true, false))
            throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
        // The copy becomes the window's own once cloning has succeeded; when the exception above
        // is thrown, the local pointer frees it.
        FOwnCDS = std::move(copy);
        cds = FOwnCDS.get();
    }
    // Starting from a blank item matters if Init runs again: ViewableRegistersCondition would
    // otherwise add to the registers of the earlier run.
    FItem = services::TReestrMenuItem();
    FItem.SpQueryName_ID = kAllReestrKind;
    FItem.MenuName = QStringLiteral("Список объектов");
    FItem.CaptionSpisFrm = FrmCaption.isEmpty() ? QStringLiteral("Список объектов") : FrmCaption;
    // the item stands for the registers the user may view, not for the one all-registers register
    FItem.FilterSQL = ViewableRegistersCondition(&FItem.ReestrIDList);
    if (FItem.ReestrIDList.empty())
        FItem.ReestrIDList = {kAllReestrID};
    forms::TReestrListInit init;
    init.CDS = cds;
    init.Item = &FItem;
    init.SubForm = true; // the caller's condition is the list
    // A blank condition becomes "1=1", which narrows nothing, so the list then shows whatever the
    // item's own condition allows.
    init.WhereSQL = WhereSQL.trimmed().isEmpty() ? QStringLiteral("1=1") : WhereSQL;
    init.NewFilterStr = QStringLiteral("Список объектов");
    if (!InitList(init))
        return false;
    setWindowTitle(FItem.CaptionSpisFrm);
    // Looked up after InitList has succeeded; a negative index means the grid has no such column,
    // and there is nothing to switch.
    const int adr = ui::FindColumnIndexByFieldName(*View, QStringLiteral("AdrStr"));
    if (adr >= 0)
        ui::SetColumnAvailable(*View, adr, WithAdr, WithAdr);
    BtnPanel->setVisible(WithButtonPanel);
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    CardBtn->setEnabled(rows);
    MassOperBtn->setEnabled(rows);
    return true;
}

bool TAllReestrSpisFrm::InitByWhere(QString ACaption, QString AWhereSQL, bool AWithAddress)
{
    return Init(nullptr, true, ACaption, AWhereSQL, AWithAddress);
}

bool TAllReestrSpisFrm::InitWithParams(QString ACaption, QString AWhereSQL, Variant)
{
    return Init(nullptr, true, ACaption, AWhereSQL, false);
}

// Mode 0 is passed on as 1, other modes unchanged. A row with no register, or a list without that
// column, passes register 0. On a closed or empty list nothing happens.
void TAllReestrSpisFrm::OpenCard(int AMode)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int id = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    const db::TField* reestr = CDS->FindField(QStringLiteral("JointSpReestr_ID"));
    // the card of the object's own register
    services::ShowObjectCard(id, reestr && !reestr->IsNull() ? reestr->AsInteger() : 0, AMode == 0 ? 1 : AMode);
}

// Nothing is added when the panel is not a mass operation window or when the list is closed or
// empty.
void TAllReestrSpisFrm::MassOperPanelCreated()
{
    // the panel shown for the first time takes every listed object
    if (auto* w = dynamic_cast<IMassOperWindow*>(MainMassOperFrm.get()); w && CDS && CDS->Active() && !CDS->IsEmpty())
        w->AddAllObj(*CDS, QStringLiteral("ID"));
}

} // namespace ormel::client::filters
