/*
 * Fills the hooks through which forms, services and mass operations reach the filters, the
 * integrations, the docking code and the plug-ins. InstallWindowHooks mainly assigns lambdas;
 * their work happens later, when a form or service calls the hook. The plug-in hosts of open cards
 * and lists sit in two static maps keyed by the form's address: the init hook inserts, the uninit
 * hook removes. Each form that was initialised therefore needs its uninit call while it still
 * exists.
 */
#include "client/shell/MainWindows.h"

#include "client/datamodule/OwningWindows.h"
#include "client/details/documents/DocumentSystemLink.h"
#include "client/filters/framework/FilterCriteriaBuilder.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/forms/CardDesign.h"
#include "client/forms/CardForm.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/integrations/DeloLink.h"
#include "client/integrations/DeloPicker.h"
#include "client/integrations/RosReestrLandData.h"
#include "client/massops/MassOper.h"
#include "client/plugins/PluginForms.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginSpisForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/KBKLists.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/UniModule.h"
#include "client/services/rights/RecordReestr.h"
#include "client/shell/Docking.h"
#include "client/shell/MainReestrPage.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <memory>

namespace ormel::client {

namespace {

// The plug-ins' view of each open card, kept while the card lives.
QHash<const void*, std::shared_ptr<plugins::TPluginCardFormHost>>& CardHosts()
{
    // Made at the first call, so no order of static initialisation matters. The address serves
    // just as a key; it is the shared pointer that keeps the host alive.
    static QHash<const void*, std::shared_ptr<plugins::TPluginCardFormHost>> h;
    return h;
}

// The plug-ins' view of each open register list.
QHash<const void*, std::shared_ptr<plugins::TPluginSpisFormHost>>& ListHosts()
{
    static QHash<const void*, std::shared_ptr<plugins::TPluginSpisFormHost>> h;
    return h;
}

} // namespace

// The popup menu and the actions are taken as they are at the call, so the list must have built
// them by then. The view and the register IDs are asked anew through lambdas, as they can change
// while the list is open. Those lambdas hold a reference to AList, so the site must not be used
// after the list is gone.
plugins::TPluginSpisSite ListPluginSite(forms::TReestrListForm& AList)
{
    plugins::TPluginSpisSite site;
    site.GridPopupMenu = AList.GridPopupMenu;
    site.Actions = AList.RegisteredActions;
    site.ActiveView = [&AList] { return AList.View; };
    site.ReestrID = [&AList] { return AList.CurrentRecordReestrID(); };
    site.RecordReestrID = [&AList] { return services::GetDataSetReestrID(AList.CDS); };
    return site;
}

// A card or list opened before this call would not find the hooks set here.
void InstallWindowHooks()
{
    forms::CheckWindowRegistrations();
    SetReestrFilter(ApplyRegisterFilterWindow);
    // the documents form reaches the document-management system "ДЕЛО" through its card opener (its web
    // page when the constant DeloWebURL is set) and its card chooser
    details::DeloCardCalls().Open = [](int AIsn) { integrations::OpenDeloRC(AIsn); };
    details::DeloCardCalls().Choose = [](int AMode, const QString& ANum, TDateTime ADate, details::TDeloCard& ACard) {
        integrations::TSelectedRCDelo chosen;
        integrations::SelectRCDelo(AMode, 0, ANum, ADate, QString(), chosen);
        // ACard is written after a choice alone; when the user picks nothing it keeps the caller's
        // values.
        if (!chosen.Selected)
            return false;
        ACard = {chosen.ISN, chosen.RegNum, chosen.DocDate, chosen.CorrType_ISN};
        return true;
    };
    // the land-data imports ask the public cadastral map through its library beside the client; a
    // library that is missing or fails is the plot's error text, and the run goes on
    massops::CadastralLookup() = [](const QString& AKNum, massops::TCadastralInfo& AInfo, QString& AError) {
        try {
            services::TRosReestrLandData record;
            if (!services::GetLandInfoByCadNum(AKNum, record, AError))
                return false;
            // The record is handed over as raw bytes. With the length given, the byte array takes
            // the whole record, zero bytes included, instead of stopping at the first one.
            const integrations::TRosReestrObjData d = integrations::DecodeRosReestrObjData(
                QByteArray(reinterpret_cast<const char*>(record.Record), int(sizeof record.Record)));
            // Filled by position, so the order has to follow the fields of TCadastralInfo.
            // Swapping two of the Variants would still compile and put, say, the cost where the
            // area belongs.
            AInfo = {integrations::RosReestrDateValue(d.ACTUAL_DATE), Variant(d.AREA_VALUE), Variant(d.CAD_COST),
                integrations::RosReestrDateValue(d.DATE_COST), Variant(d.UTIL_BY_DOC), Variant(d.CATEGORY_TYPE)};
            return true;
        } catch (const std::exception& e) {
            AError = QString::fromUtf8(e.what());
            return false;
        }
    };
    forms::SetListResolver([](const QString& AName) -> db::TDataSet* {
        try {
            db::TDataSet& list = services::Services().RefBook(AName);
            // A book that is already open is given as it stands, without being read again; one
            // opened here is left open.
            if (!list.Active())
                list.Open();
            return &list;
        } catch (const std::exception&) {
            return nullptr; // a book that cannot be read: the editor shows the key
        }
    });
    services::KBKListHooks().FilterKBKByDogType = filters::FilterKBKByDogType;
    // the record a detail's rows belong to: the record of the open form that shows those rows
    services::OpenCards().FormCDSOf = [](db::TDataSet* ADataSet) -> db::TDataSet* {
        // The list of widgets needs a QApplication. In a process with a plain QCoreApplication, or
        // with none, the cast gives null and the answer is null before any widget is asked for.
        if (!ADataSet || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        // Datasets are compared by address: a form counts when its CDS_ is this very object, so a
        // copy with equal rows finds nothing. If several forms share it, the first one met wins.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* form = dynamic_cast<datasets::IOwningWindow*>(w); form && form->DataSet(QStringLiteral("CDS_")) == ADataSet)
                return form->DataSet(QStringLiteral("CDS"));
        return nullptr;
    };
    // This hook and the next two end in the same filters::SetLookupFilter and differ in the
    // arguments they fill; whatever is not set keeps its default. This one passes Ur and leaves
    // Mode alone, the next passes Mode and AdmWithSp and leaves Ur.
    services::LookupListHooks().SetLookupFilter
        = [](ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestrID, int AUr, const QString& ABaseFilter) {
              filters::TLookupFilterArgs args;
              args.BaseFilter = ABaseFilter;
              args.Owner = ARecord;
              args.ReestrID = AReestrID;
              args.Ur = AUr;
              filters::SetLookupFilter(AEditor, args);
          };
    services::LookupListHooks().SetRightsLookupFilter
        = [](ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestrID, int AMode, bool AAdmWithSp,
              const QString& ABaseFilter) {
              filters::TLookupFilterArgs args;
              args.BaseFilter = ABaseFilter;
              args.Owner = ARecord;
              args.ReestrID = AReestrID;
              args.Mode = AMode;
              args.AdmWithSp = AAdmWithSp;
              filters::SetLookupFilter(AEditor, args);
          };
    // The caller has no base filter to give here, so BaseFilter keeps its default, while UNPReestr
    // is set by this hook alone.
    services::LookupListHooks().SetPaymentsLookupFilter
        = [](ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestrID, int AUNPReestr, int AMode) {
              filters::TLookupFilterArgs args;
              args.Owner = ARecord;
              args.ReestrID = AReestrID;
              args.UNPReestr = AUNPReestr;
              args.Mode = AMode;
              filters::SetLookupFilter(AEditor, args);
          };
    services::LookupListHooks().ClearLookupFilter
        = [](ui::TOrmelDBLookupComboBox* AEditor) { filters::SetDBLookupOriginalFilter(AEditor, QString(), false); };
    // Works on a bare list without an editor or a current record, so Owner stays at its default
    // and the filter is built directly on the list.
    services::LookupListHooks().FilterListForReestr = [](db::TDataSet* AList, int AReestrID, const QString& ABaseFilter) {
        filters::TLookupFilterArgs args;
        args.BaseFilter = ABaseFilter;
        args.ReestrID = AReestrID;
        filters::BuildLookupFilter(AList, args, true);
    };
    services::LookupListHooks().FilterListByArea
        = [](db::TDataSet* AList, int AAreaID) { filters::FilterByArea(AList, AAreaID, false); };
    services::LookupListHooks().FilterListByGorod
        = [](db::TDataSet* AList, int AGorodID) { filters::FilterByGorod(AList, AGorodID, false); };
    services::LookupListHooks().FilterListByNpOrGorod
        = [](db::TDataSet* AList, int ANpID, int AGorodID) { filters::FilterByNpOrGorod(AList, ANpID, AGorodID, false); };
    forms::TCardHooks& h = forms::CardHooks();
    h.DockFormClassOf = [](const QString& AAlias) {
        // An alias without an entry gives an empty class name, not an error.
        const TDockFormInfo* info = FindDockFormInfo(AAlias);
        return info ? info->FormClass : QString();
    };
    // Form, pages, menu and actions are fixed when the card is initialised; the card's ID,
    // register and mode are read at each question, since they can change while it is open.
    h.InitCardPlugins = [](forms::TCardForm& ACard) {
        plugins::TPluginCardSite site;
        site.Form = &ACard;
        site.Pages = ACard.PageControl;
        // There are three answers: nothing while the dataset is missing or closed, 0 when it is
        // open but the ID field is absent or null, and otherwise the ID itself, so a record with
        // ID 57 gives 57.
        site.CardID = [&ACard]() -> std::optional<int32_t> {
            if (!ACard.CDS || !ACard.CDS->Active())
                return std::nullopt;
            const db::TField* id = ACard.CDS->FindField(QStringLiteral("ID"));
            return id && !id->IsNull() ? id->AsInteger() : 0;
        };
        site.ReestrID = [&ACard] { return ACard.OrmelProperties().Reestr(); };
        site.Mode = [&ACard] { return ACard.Mode(); };
        site.OperationMenu = ACard.PluginOperationMenu();
        site.Actions = ACard.PluginActionList();
        auto host = std::make_shared<plugins::TPluginCardFormHost>(std::move(site));
        // Stored before the plug-ins start, because they are given an interface of the host and
        // may use it after the local pointer here has gone.
        CardHosts().insert(&ACard, host);
        plugins::GetPluginManager().InitFormPlugins(&ACard, host->Intf<IOPCardForm>(), plugins::pbCard);
    };
    // SendCardEvent passes the event on as a bare number, so the forms' values and those of the
    // plug-in interface must be equal. Changing one side alone stops the build here instead of
    // sending plug-ins the wrong event.
    static_assert(int(forms::cpeKodChanged) == int(OP_CARD_KOD_CHANGED)
        && int(forms::cpeReestrChanged) == int(OP_CARD_REESTR_CHANGED) && int(forms::cpeInitialized) == int(OP_CARD_INITIALIZED));
    h.SendCardEvent = [](forms::TCardForm& ACard, int AEvent) {
        plugins::GetPluginManager().SendEvent(&ACard, IOPCardEventListener::IID, AEvent, nullptr);
    };
    h.UnInitCardPlugins = [](forms::TCardForm& ACard) {
        // The reverse of the init order: the plug-ins leave first, then the host is dropped. The
        // other way round they could reach for a host already freed during their own shutdown.
        plugins::GetPluginManager().UnInitFormPlugins(&ACard);
        CardHosts().remove(&ACard);
    };
    forms::TCardDesignHooks& d = forms::CardDesignHooks();
    d.SaveDefaultLayouts = [](ui::TOrmelCustomCardForm& ACard) { return SaveDefaultLayouts(ACard); };
    d.ShowDockChoicer = [](ui::TOrmelCustomCardForm& ACard) { ShowDockChoicer(ACard); };
    d.ShowDockManager = [](ui::TOrmelDockPanel& APanel) { ShowDockManager(APanel); };
    d.RegisterAttributeDocks = [] { RegisterAttributeDocks(); };
    forms::TListHooks& l = forms::ListHooks();
    l.InitListPlugins = [](forms::TReestrListForm& AList) {
        // ListPluginSite reads the list's popup menu and actions right here, so this hook must be
        // called after the list has created them.
        auto host = std::make_shared<plugins::TPluginSpisFormHost>(ListPluginSite(AList));
        ListHosts().insert(&AList, host);
        plugins::GetPluginManager().InitFormPlugins(&AList, host->Intf<IOPSpisForm>(), plugins::pbSpis);
    };
    l.UnInitListPlugins = [](forms::TReestrListForm& AList) {
        // Plug-ins before host, as for cards. The host's lambdas refer to AList, so its entry has
        // to go while the list still exists.
        plugins::GetPluginManager().UnInitFormPlugins(&AList);
        ListHosts().remove(&AList);
    };
    // Runs at once, unlike the lambdas above, and comes after all the hooks have been set.
    services::UModule().DataModuleCreate();
}

} // namespace ormel::client
