/*
 * Keeps the detail rows of one contract object in step with it, from linking them to closing the
 * window. FollowObject needs CDS to be set first: it points both data sources at CDS and hangs the
 * detail sets on FObjDS, and the destructor takes those links off again. Both ways of closing meet
 * in done: OkBtnClick posts the sets that Edited returns and then accepts, while another result in
 * an edit mode may first ask the user. The rights checks treat an application error as a refusal.
 */
#include "client/details/contracts/ContractObjectWindow.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/TimeSlicedForm.h"

#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QPointer>

namespace ormel::client::details {

namespace {

void CancelIfEditing(db::TDataSet* ADataSet)
{
    if (InEdit(ADataSet))
        ADataSet->Cancel();
}

} // namespace

TContractObjectWindow::TContractObjectWindow(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
    , FObjDS(std::make_unique<db::TDataSource>())
{
}

// A null or closed set counts as having no rows; the order of the tests keeps IsEmpty from being
// asked of a closed set.
bool TContractObjectWindow::HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// FFollowing holds plain pointers, so the datasets must still exist here. A set that was given
// another master in the meantime keeps it.
TContractObjectWindow::~TContractObjectWindow()
{
    // the rows go back to the objects form without this window's link
    for (db::TDataSet* ds : FFollowing)
        if (ds->MasterSource() == FObjDS.get())
            ds->SetMasterSource(nullptr);
}

// Each call adds one more connection, so pass all the panels of a window in a single call. The
// connection ends with this window, its context object.
void TContractObjectWindow::CurrentOnEnter(const std::vector<std::pair<QWidget*, TTimeSlicedForm*>>& APanels)
{
    std::vector<std::pair<QPointer<QWidget>, QPointer<TTimeSlicedForm>>> panels;
    for (const auto& [panel, form] : APanels)
        panels.emplace_back(panel, form);
    // the forms may go before this window: the guarded pointers are empty then
    QObject::connect(qApp, &QApplication::focusChanged, this, [panels](QWidget* AOld, QWidget* ANow) {
        auto within = [](QWidget* AWidget, QWidget* APanel) {
            return AWidget && APanel && (AWidget == APanel || APanel->isAncestorOf(AWidget));
        };
        // The focus has to cross the panel's border: a move between two editors of the same panel
        // satisfies both tests of within and changes nothing.
        for (const auto& [panel, form] : panels)
            if (form && within(ANow, panel) && !within(AOld, panel))
                form->BecomeCurrent();
    });
}

void TContractObjectWindow::FollowObject(const std::vector<db::TDataSet*>& ARows)
{
    FDS->SetDataSet(CDS);
    FObjDS->SetDataSet(CDS);
    const int objectRow = IntOf(CDS, QStringLiteral("ID"));
    // the rows follow the contract object they belong to, which the sub-forms fill their keys from
    for (db::TDataSet* ds : ARows) {
        if (!ds)
            continue;
        if (!ds->Active())
            services::OpenDataSetWithParam(ds, Variant(int32_t(objectRow)), QStringLiteral("ArObj_ID"), true);
        // A set that already has a master is left alone and not remembered, so the destructor will
        // not unlink it. For the others, with object ID 57 current, the link selects the rows
        // whose ArObj_ID is 57.
        if (!ds->MasterSource()) {
            ds->SetIndexFieldNames(QStringLiteral("ArObj_ID"));
            ds->SetMasterFields(QStringLiteral("ID"));
            ds->SetMasterSource(FObjDS.get());
            FFollowing.push_back(ds);
        }
    }
}

bool TContractObjectWindow::MayView(const char* ATable) const
{
    bool perRecord = false;
    try {
        return services::CheckUserRights(AdmMainCDS, Reestr, 1, QString::fromLatin1(ATable), -1, true, perRecord, false);
    } catch (const EOrmelError&) {
        return false;
    }
}

bool TContractObjectWindow::MayUse(const QString& ATable, const Variant& AValue, int AMode) const
{
    bool perRecord = false;
    // An empty value is asked as -1, the same number MayView passes when no single value is meant.
    const int sp = AValue.IsEmptyOrNull() ? -1 : AValue.AsInteger();
    try {
        return services::CheckUserRights(AdmMainCDS, Reestr, AMode, ATable, sp, false, perRecord, false);
    } catch (const EOrmelError&) {
        return false;
    }
}

QString TContractObjectWindow::CaptionOf(const QString& ADefault, const QString& APrefix) const
{
    QString rod;
    // A card counts only when its CDS is the very dataset this window was given; an open card of
    // another contract must not lend its name. Without a match, or with an empty name, ADefault is
    // returned without the prefix.
    if (AdmMainCDS && services::HasServices())
        for (const char* name : {"Tek_ArCardFrm", "Tek_LArCardFrm"})
            if (datasets::IOwningWindow* card = services::Services().Windows().Find(QString::fromLatin1(name));
                card && card->DataSet(QStringLiteral("CDS")) == AdmMainCDS) {
                const Variant v = card->Value(QStringLiteral("DocNameRod"));
                rod = v.IsEmptyOrNull() ? QString() : v.AsString();
            }
    return rod.isEmpty() ? ADefault : APrefix + rod;
}

void TContractObjectWindow::ZonaBtnClick()
{
    if (!_ZonaCDS)
        return;
    // The dialog is built on the first click and reused, so InitDetail has to hand it the current
    // rows and mode each time.
    if (!_ZonaFrm) {
        _ZonaFrm = std::make_unique<T_ZonaFrm>(this);
        _ZonaFrm->setWindowFlags(Qt::Dialog);
    }
    TTimeSlicedInit init;
    init.CDS = CDS;
    init.Rows = _ZonaCDS;
    init.Mode = Mode;
    init.Reestr = Reestr;
    init.InFormDisplay = false;
    _ZonaFrm->InitDetail(init);
    auto* zones = dynamic_cast<db::TClientDataSet*>(_ZonaCDS);
    // Taken before the dialog opens, so that a cancel can undo rows already posted inside it. The
    // -1 is never restored, because a set without save points leaves at the check below.
    const int point = zones ? zones->SavePoint() : -1;
    const bool ok = _ZonaFrm->ShowModal() == QDialog::Accepted;
    if (!EditMode() || !zones)
        return;
    if (!ok) {
        // The row still being edited is dropped first, then the posted changes are rolled back to
        // the save point.
        CancelIfEditing(zones);
        zones->SetSavePoint(point);
        return;
    }
    services::SetFieldFromActualHistory(
        CDS, zones, QStringLiteral("SpZona_ID"), false, Variant(), QString(), QStringLiteral("SpZona_ID"));
}

void TContractObjectWindow::OkBtnClick()
{
    for (db::TDataSet* ds : Edited())
        if (InEdit(ds))
            ds->Post(); // a refused row keeps the window open
    // Reached only when no Post has thrown; accept then enters done with Accepted, which skips the
    // question.
    OkFlag = true;
    accept();
}

void TContractObjectWindow::done(int r)
{
    if (r != QDialog::Accepted && EditMode()) {
        auto* objects = dynamic_cast<db::TClientDataSet*>(CDS);
        // The object row is compared with CDSSavePoint, so its changes from before that point do
        // not count. The detail sets are judged by whether their change log holds anything.
        bool changed = InEdit(CDS) || (objects && objects->SavePoint() != CDSSavePoint);
        for (db::TDataSet* ds : Edited()) {
            auto* c = dynamic_cast<db::TClientDataSet*>(ds);
            changed = changed || InEdit(ds) || (c && c->ChangeCount() > 0);
        }
        if (changed) {
            // Buttons count from 1, so anything but "Да" returns before the base done and the
            // window stays open.
            if (ui::MessageDlgButtons(QStringLiteral("Отменить сделанные изменения?"), ui::miWarning,
                    {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2, QStringLiteral("Предупреждение"))
                != 1)
                return;
            for (db::TDataSet* ds : Edited())
                CancelIfEditing(ds);
        }
    }
    TOrmelForm::done(r);
}

} // namespace ormel::client::details
