#include "client/forms/CardDetails.h"
#include "client/forms/CardMarks.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/OrmelClasses.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "shared/CommonUnit.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelCardForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace ormel::client::forms {

namespace {

const QString kDiscardQuestion = QStringLiteral("В карточку внесены изменения.\r\nВсе изменения будут потеряны!\r\n"
                                                "Отменить сделанные изменения?");

bool AskDiscard()
{
    return ui::MessageDlgButtons(kDiscardQuestion, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2,
               QString(), QStringLiteral("Отмена изменений"))
        == 1;
}

void RollBackMain(ui::TOrmelCustomCardForm& ACard)
{
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(ACard.CDS)) {
        if (cds->State() == db::dsEdit || cds->State() == db::dsInsert)
            cds->Cancel();
        cds->SetSavePoint(ACard.CDSSavePoint);
    } else if (ACard.CDS && (ACard.CDS->State() == db::dsEdit || ACard.CDS->State() == db::dsInsert))
        ACard.CDS->Cancel();
}

void CancelSavedDetails(ui::TOrmelCustomCardForm& ACard)
{
    for (const auto& d : ACard.DetailDataSets())
        if (d->CanSave && d->CDS)
            CancelDataSetUpdates(d->CDS);
}

// The card's own dock panels: not those of a card embedded in one of them, which are that card's.
std::vector<ui::TOrmelDockPanel*> OwnDockPanels(ui::TOrmelCustomCardForm& ACard)
{
    std::vector<ui::TOrmelDockPanel*> r;
    for (auto* p : ui::ChildrenOf<ui::TOrmelDockPanel>(ACard)) {
        QWidget* w = p->parentWidget();
        while (w && w != &ACard && !dynamic_cast<ui::TOrmelCustomCardForm*>(w))
            w = w->parentWidget();
        if (w == &ACard)
            r.push_back(p);
    }
    return r;
}

ui::TOrmelDockPanel* PanelNamed(ui::TOrmelCustomCardForm& ACard, const QString& AName)
{
    for (auto* p : OwnDockPanels(ACard))
        if (p->objectName() == AName)
            return p;
    return nullptr;
}

// What a new card's datasets held when its init ended. The defaults and rows the card put there itself are no
// change of the user's: until the new record leaves the insert state, only a difference from this counts.
struct TDataSetMark {
    int Changes = 0;
    bool Editing = false;
    std::vector<Variant> Values;
};

struct TCardMark {
    std::unordered_map<const db::TDataSet*, TDataSetMark> Sets;
};

std::unordered_map<const ui::TOrmelCustomCardForm*, TCardMark>& CardMarks()
{
    static std::unordered_map<const ui::TOrmelCustomCardForm*, TCardMark> marks;
    return marks;
}

bool IsEditing(const db::TDataSet* ADataSet)
{
    return ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert;
}

// The dataset with its nested and detail datasets, each once.
void CollectTree(db::TDataSet* ADataSet, std::vector<db::TDataSet*>& AOut)
{
    if (!ADataSet || !ADataSet->Active() || std::find(AOut.begin(), AOut.end(), ADataSet) != AOut.end())
        return;
    AOut.push_back(ADataSet);
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet))
        for (db::TClientDataSet* nested : cds->NestedDataSets())
            CollectTree(nested, AOut);
    for (db::TDataSet* d : GetDetailDataSetList(ADataSet))
        CollectTree(d, AOut);
}

std::vector<db::TDataSet*> CardSavedTree(ui::TOrmelCustomCardForm& ACard)
{
    std::vector<db::TDataSet*> r;
    CollectTree(ACard.CDS, r);
    for (const auto& d : ACard.DetailDataSets())
        if (d->CanSave)
            CollectTree(d->CDS, r);
    return r;
}

int ChangesOf(const db::TDataSet* ADataSet)
{
    const auto* cds = dynamic_cast<const db::TClientDataSet*>(ADataSet);
    return cds ? cds->ChangeCount() : 0;
}

std::vector<Variant> ValuesOf(const db::TDataSet* ADataSet)
{
    std::vector<Variant> r;
    for (const db::TField* f : ADataSet->Fields())
        r.push_back(f->Value());
    return r;
}

bool ChangedSinceMark(const db::TDataSet* ADataSet, const TDataSetMark& AMark)
{
    if (ChangesOf(ADataSet) != AMark.Changes)
        return true;
    if (!IsEditing(ADataSet) || !ADataSet->Modified())
        return false;
    return !AMark.Editing || ValuesOf(ADataSet) != AMark.Values;
}

} // namespace

void CardMarkUnchanged(ui::TOrmelCustomCardForm& ACard)
{
    if (!ACard.CDS || !ACard.CDS->Active() || ACard.CDS->State() != db::dsInsert) {
        CardMarks().erase(&ACard);
        return;
    }
    const bool known = CardMarks().count(&ACard) > 0;
    TCardMark& mark = CardMarks()[&ACard];
    mark.Sets.clear();
    for (db::TDataSet* ds : CardSavedTree(ACard))
        mark.Sets[ds] = TDataSetMark {ChangesOf(ds), IsEditing(ds), IsEditing(ds) ? ValuesOf(ds) : std::vector<Variant>()};
    if (!known)
        QObject::connect(&ACard, &QObject::destroyed, [card = &ACard] { CardMarks().erase(card); });
}

// A new card the user has not touched: what it holds is the card's own doing, nothing of the user's to lose.
bool CardIsUntouchedNew(ui::TOrmelCustomCardForm& ACard)
{
    auto mark = CardMarks().find(&ACard);
    if (mark == CardMarks().end() || !ACard.CDS || !ACard.CDS->Active() || ACard.CDS->State() != db::dsInsert)
        return false;
    for (db::TDataSet* ds : CardSavedTree(ACard)) {
        auto m = mark->second.Sets.find(ds);
        if (m == mark->second.Sets.end() ? IsDataSetModified(ds) : ChangedSinceMark(ds, m->second))
            return false;
    }
    return true;
}

bool CardIsChangeCard(ui::TOrmelCustomCardForm& ACard)
{
    if (IsDataSetModified(ACard.CDS))
        return true;
    for (const auto& d : ACard.DetailDataSets())
        if (d->CanSave && IsDataSetModified(d->CDS))
            return true;
    return false;
}

void CardPostCDS(ui::TOrmelCustomCardForm& ACard)
{
    for (const auto& d : ACard.DetailDataSets())
        if (d->CanSave && d->CDS)
            PostDataSetWithDetails(d->CDS);
    if (ACard.CDS && (ACard.CDS->State() == db::dsEdit || ACard.CDS->State() == db::dsInsert))
        ACard.CDS->Post();
}

bool CardCancelUpdatesCDS(ui::TOrmelCustomCardForm& ACard)
{
    if (!CardIsChangeCard(ACard))
        return true;
    if (!AskDiscard())
        return false;
    RollBackMain(ACard);
    CancelSavedDetails(ACard);
    return true;
}

TCloseAction CardCanCloseCard(ui::TOrmelCustomCardForm& ACard, bool AskIfChange)
{
    if (!ACard.CDS || !CardIsChangeCard(ACard))
        return TCloseAction::caFree;
    // the new card is still rolled back below, so that what its init took (a reserved number) is given back
    if (AskIfChange && !CardIsUntouchedNew(ACard) && !AskDiscard())
        return TCloseAction::caNone;
    db::TDataSet* ds = ACard.CDS;
    ds->DisableControls();
    try {
        RollBackMain(ACard);
        CancelSavedDetails(ACard);
        if (ACard.MainSavePlace.Assigned() && ds->BookmarkValid(ACard.MainSavePlace))
            ds->GotoBookmark(ACard.MainSavePlace);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    return TCloseAction::caFree;
}

void CardDisableControlForDesign(ui::TOrmelCustomCardForm& ACard)
{
    for (QWidget* w : ACard.findChildren<QWidget*>())
        if (dynamic_cast<ui::TOrmelDataEditor*>(w) || qobject_cast<QAbstractButton*>(w))
            w->setEnabled(false);
    // the buttons' shortcuts too
    if (ACard.ActionList)
        for (QAction* a : ACard.ActionList->actions())
            a->setEnabled(false);
}

bool CardSave(ui::TOrmelCustomCardForm& ACard)
{
    return ACard.ApplyUpdatesCDS();
}

bool CardDelete(ui::TOrmelCustomCardForm& ACard)
{
    return ACard.DeleteCard();
}

void CardAddDetailDataSet(
    ui::TOrmelCustomCardForm& ACard, db::TDataSet* ADataSet, const QString& AAlias, bool ACanSave, bool ACanFree)
{
    ACard.AddDetailDataSet(ADataSet, AAlias, ACanSave, ACanFree);
}

TOrmelClientDataSet* CardCreateDetailDataSet(ui::TOrmelCustomCardForm& ACard, db::TDataSet* ASource, const QString& AAlias,
    QObject* /*AOwner*/, bool ACanSave, bool ACanFree, bool AFullCopy, int AMode, bool AAsClassMod)
{
    if (AAlias.isEmpty())
        throw EOrmelError(QStringLiteral("Необходимо указать значение для \"Alias\"!"));
    const int mode = AMode != 0 ? AMode : ACard.OrmelProperties().Mode;
    auto* source = dynamic_cast<db::TClientDataSet*>(ASource);
    for (const auto& d : ACard.DetailDataSets())
        if (d->Alias == AAlias) {
            auto* ds = dynamic_cast<TOrmelClientDataSet*>(d->CDS);
            if (ds && AFullCopy && source && ds->ProviderName() == source->ProviderName())
                services::CloneClientDataSet(mode, source, ds, true, false);
            return ds;
        }
    // the card's own class gives new IDs from its table's generator
    std::unique_ptr<TOrmelClientDataSet> made
        = AAsClassMod ? std::make_unique<TOrmelCDS>() : std::make_unique<TOrmelClientDataSet>();
    TOrmelClientDataSet* ds = made.get();
    if (source) {
        ds->SetRemoteServer(source->RemoteServer());
        ds->SetProviderName(source->ProviderName());
        // the copy is made on the server with its first read
        if (AFullCopy && !services::CloneClientDataSet(mode, source, ds, true, false, {}, true))
            throw EAbort();
    }
    // a dataset freed with its entry goes through the release hook; the others stay with the card
    if (ACanFree)
        made.release();
    else
        ACard.OwnedDataSets.push_back(std::move(made));
    ACard.AddDetailDataSet(ds, AAlias, ACanSave, ACanFree);
    return ds;
}

db::TDataSet* CardDetailDataSet(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    for (const auto& d : ACard.DetailDataSets())
        if (d->Alias.compare(AAlias, Qt::CaseInsensitive) == 0)
            return d->CDS;
    return nullptr;
}

Variant CardGetDataSetValue(ui::TOrmelCustomCardForm& ACard, const QString& AAlias, const QString& AFieldName,
    const QString& AFilter, const TDateTime& AOnDate)
{
    db::TDataSet* ds = CardDetailDataSet(ACard, AAlias);
    if (!ds || !ds->Active() || ds->IsEmpty())
        return Variant::Null();
    const db::TField* idField = ds->FindField(QStringLiteral("ID"));
    const int id = idField && !idField->IsNull() ? idField->AsInteger() : 0;
    const QString filter = ds->Filter();
    const bool filtered = ds->Filtered();
    Variant result = Variant::Null();
    ds->DisableControls();
    auto restore = [&] {
        if (ds->Filter() != filter)
            ds->SetFilter(filter);
        if (ds->Filtered() != filtered)
            ds->SetFiltered(filtered);
        if (id != 0)
            services::FindRecordByID(ds, id, QStringLiteral("ID"), false);
        ds->EnableControls();
    };
    try {
        const QString f = AFilter.trimmed();
        ds->SetFilter(f);
        ds->SetFiltered(!f.isEmpty());
        if (!ds->IsEmpty()) {
            if (AOnDate.Value() != 0) {
                for (ds->First(); !ds->Eof(); ds->Next()) {
                    const db::TField* beg = ds->FindField(QStringLiteral("BegDat"));
                    const db::TField* end = ds->FindField(QStringLiteral("EndDat"));
                    if (DateInPeriod(
                            Variant(AOnDate), beg ? beg->Value() : Variant::Null(), end ? end->Value() : Variant::Null())) {
                        result = ds->FieldByName(AFieldName).Value();
                        break;
                    }
                }
            } else
                result = ds->FieldByName(AFieldName).Value();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return result;
}

void CardAddDetailForm(ui::TOrmelCustomCardForm& ACard, std::shared_ptr<ui::IOrmelDetailForm> AForm, const QString& AAlias)
{
    for (const auto& e : ACard.DetailForms())
        if ((AForm && e->Form() == AForm.get()) || e->Alias().compare(AAlias, Qt::CaseInsensitive) == 0)
            throw EOrmelError(QStringLiteral("Форма с псевдонимом \"%1\" уже существует в списке.").arg(AAlias));
    ACard.AddDetailForm(std::move(AForm), AAlias);
}

ui::IOrmelDetailForm* CardDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    for (const auto& e : ACard.DetailForms())
        if (e->Alias().compare(AAlias, Qt::CaseInsensitive) == 0)
            return e->Form();
    return nullptr;
}

void CardInitDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    for (const auto& e : ACard.DetailForms())
        if (e->Alias() == AAlias) {
            e->Form()->Init(ACard, AAlias);
            return;
        }
    if (ui::TOrmelDockPanel* panel = CardDockByAlias(ACard, AAlias)) {
        ACard.DoInitDockPanel(panel);
        return;
    }
    throw EOrmelError(QStringLiteral("Не удалось найти контейнер для встраеваемой формы (%1)!").arg(AAlias));
}

void CardInitDetailForms(ui::TOrmelCustomCardForm& ACard, bool AsReInit)
{
    ACard.InReInit = AsReInit;
    try {
        // a form's Init may add forms; the list is walked as it stands now
        std::vector<std::pair<ui::IOrmelDetailForm*, QString>> forms;
        for (const auto& e : ACard.DetailForms())
            forms.emplace_back(e->Form(), e->Alias());
        for (const auto& [form, alias] : forms)
            form->Init(ACard, alias);
    } catch (...) {
        ACard.InReInit = false;
        throw;
    }
    ACard.InReInit = false;
}

bool CardCanEmbedDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return CardDockByAlias(ACard, AAlias) != nullptr;
}

void CardCreateAndInitAllDetailForms(ui::TOrmelCustomCardForm& ACard)
{
    // a copy takes the rows of every page, shown or not: a page never shown is filled now
    for (ui::TOrmelDockPanel* p : OwnDockPanels(ACard))
        if (!p->Inited() && !p->Alias().isEmpty())
            ACard.DoInitDockPanel(p);
    CardInitDetailForms(ACard, false);
    ACard.InitControls(&ACard, 1);
}

void CardShowFloatDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    const QString cls = CardHooks().DockFormClassOf ? CardHooks().DockFormClassOf(AAlias) : QString();
    if (cls.isEmpty() || !DetailFormClassRegistered(cls))
        throw EOrmelError(
            QStringLiteral("Форма с псевдонимом \"%1\" не обнаружена в списке зарегистрированных классов.").arg(AAlias));
    std::unique_ptr<ui::TOrmelCustomForm> form(CreateDetailFormOf(cls, AAlias, nullptr));
    auto* detail = dynamic_cast<ui::IOrmelDetailForm*>(form.get());
    if (!detail)
        throw EOrmelError(QStringLiteral("Запрашиваемая форма не поддерживает встранивание."));
    if (!DetailFormAvailable(cls, ACard, AAlias) || !form->CheckFormAvailable(ACard, AAlias))
        throw EOrmelError(QStringLiteral("Запрашиваемая форма недоступна для карточки."));
    detail->Init(ACard, AAlias);
    form->ShowModal();
}

bool CardActivateDock(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    ui::TOrmelDockPanel* panel = PanelNamed(ACard, AAlias + QStringLiteral("_DockPanel"));
    if (!panel) {
        ui::ShowMessageOK(QStringLiteral("Необходимый контейнер отсутствует в карточке! Обратитесь к администратору."),
            ui::miError, QString(), QStringLiteral("Ошибка"));
        return false;
    }
    // up to the form: every tab container and page control on the way shows the branch that holds the panel
    for (QWidget* w = panel; w && w != &ACard; w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        if (qobject_cast<QStackedWidget*>(stack))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    }
    return true;
}

ui::TOrmelDockPanel* CardDockByAlias(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    for (auto* p : OwnDockPanels(ACard))
        if (p->Alias() == AAlias)
            return p;
    return nullptr;
}

} // namespace ormel::client::forms
