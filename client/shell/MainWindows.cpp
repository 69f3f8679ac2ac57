#include "client/shell/MainWindows.h"

#include "client/forms/CardForm.h"
#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/plugins/PluginForms.h"
#include "client/plugins/PluginManager.h"
#include "client/services/core/Services.h"
#include "client/shell/Docking.h"
#include "ui/OrmelPageControl.h"

#include <QHash>
#include <memory>

namespace ormel::client {

namespace {

// The plug-ins' view of each open card, kept while the card lives.
QHash<const void*, std::shared_ptr<plugins::TPluginCardFormHost>>& CardHosts()
{
    static QHash<const void*, std::shared_ptr<plugins::TPluginCardFormHost>> h;
    return h;
}

} // namespace

void InstallWindowHooks()
{
    forms::CheckWindowRegistrations();
    forms::SetListResolver([](const QString& AName) -> db::TDataSet* {
        try {
            db::TDataSet& list = services::Services().RefBook(AName);
            if (!list.Active())
                list.Open();
            return &list;
        } catch (const std::exception&) {
            return nullptr; // a book that cannot be read: the editor shows the key
        }
    });
    forms::TCardHooks& h = forms::CardHooks();
    h.DockFormClassOf = [](const QString& AAlias) {
        const TDockFormInfo* info = FindDockFormInfo(AAlias);
        return info ? info->FormClass : QString();
    };
    h.InitCardPlugins = [](forms::TCardForm& ACard) {
        plugins::TPluginCardSite site;
        site.Form = &ACard;
        site.Pages = ACard.PageControl;
        site.CardID = [&ACard] {
            const db::TField* id = ACard.CDS && ACard.CDS->Active() ? ACard.CDS->FindField(QStringLiteral("ID")) : nullptr;
            return id && !id->IsNull() ? id->AsInteger() : 0;
        };
        site.ReestrID = [&ACard] { return ACard.OrmelProperties().Reestr; };
        site.Mode = [&ACard] { return ACard.Mode(); };
        auto host = std::make_shared<plugins::TPluginCardFormHost>(std::move(site));
        CardHosts().insert(&ACard, host);
        plugins::GetPluginManager().InitFormPlugins(&ACard, host->Intf<IOPCardForm>(), plugins::pbCard);
    };
    h.UnInitCardPlugins = [](forms::TCardForm& ACard) {
        plugins::GetPluginManager().UnInitFormPlugins(&ACard);
        CardHosts().remove(&ACard);
    };
}

} // namespace ormel::client
