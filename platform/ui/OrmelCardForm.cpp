/*
 * Fills a card's dock panels with their detail forms, keeps lists of the datasets and forms a
 * record needs, and places forms inside panels. DoLoadCardLayouts runs the layout loaders, then
 * InitControls walks the widgets and reaches DoInitDockPanel for the panels in view; a panel shown
 * later gets there by itself through Activate. The form for a panel comes from OnInitDockPanel or
 * the global hook, which is expected to dock it, and DoInitDockPanel then reads it back from the
 * panel. Saving, deleting and freeing datasets go through Hooks(). The card's destructor depends
 * on its order: forms go first, then the datasets they use.
 */
#include "ui/OrmelCardForm.h"

#include "core/OrmelError.h"
#include "ui/Children.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelPageControl.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::ui {

TOrmelDockPanel::TOrmelDockPanel(QWidget* AParent)
    : QFrame(AParent)
    , FTitle(new QLabel(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    FTitle->setObjectName(QStringLiteral("DockTitle"));
    FTitle->setVisible(false);
    lay->addWidget(FTitle);
}

QString TOrmelDockPanel::Caption() const
{
    return FTitle->text();
}

// QTabWidget keeps its pages in an inner stacked widget, so the tab widget is looked for one level
// above the parent. A panel that is not itself a page gets index -1 and no tab is renamed.
void TOrmelDockPanel::SetCaption(const QString& ACaption)
{
    FTitle->setText(ACaption);
    setWindowTitle(ACaption);
    // docked among tabs, the panel's tab carries its caption too
    if (QWidget* stack = parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            if (const int i = tabs->indexOf(this); i >= 0)
                tabs->setTabText(i, ACaption);
}

bool TOrmelDockPanel::ShowCaption() const
{
    // isHidden tells whether the title itself was hidden. isVisible would also be false while the
    // panel is off the screen.
    return !FTitle->isHidden();
}

void TOrmelDockPanel::SetShowCaption(bool AShow)
{
    FTitle->setVisible(AShow);
}

void TOrmelDockPanel::SetName(const QString& AName)
{
    setObjectName(AName);
    // The name "Goods_DockPanel1" gives the alias "Goods". A name without the suffix, or one
    // starting with it, gives an empty alias.
    const qsizetype at = AName.indexOf(QStringLiteral("_DockPanel"));
    FAlias = at < 0 ? QString() : AName.left(at);
}

void TOrmelDockPanel::DockFormIntoPanel(TOrmelCustomForm& AForm)
{
    FEmbeddedForm = &AForm;
    QWidget* w = AForm.GetEmbeddingControl();
    // Changing a widget's parent hides it, so a form docked by an init hook becomes visible only
    // when DoInitDockPanel shows it at its end.
    w->setParent(this);
    w->setWindowFlags(Qt::Widget);
    // the panel's layout places it: a dialog placing itself on the screen at every show walks every window
    w->setAttribute(Qt::WA_Moved);
    layout()->addWidget(w);
    AForm.Embed();
}

void TOrmelDockPanel::Activate(bool AActive)
{
    // The first activation asks the nearest card up the parents to fill the panel. FInitng stops a
    // second entry when the init hook itself shows the panel.
    if (AActive && !FInited && !FInitng)
        for (QWidget* p = parentWidget(); p; p = p->parentWidget())
            if (auto* card = dynamic_cast<TOrmelCustomCardForm*>(p)) {
                card->DoInitDockPanel(this);
                break;
            }
    if (Hooks().GlobalDockPanelActivateProc)
        Hooks().GlobalDockPanelActivateProc(*this, AActive);
    // Called after the filling above, so a form docked just now already hears of this activation.
    if (FEmbeddedForm && FEmbeddedForm->OnParentDockActivate)
        FEmbeddedForm->OnParentDockActivate(this, AActive);
}

void TOrmelDockPanel::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    Activate(true);
}

TDetailDataSetListItem::~TDetailDataSetListItem()
{
    // An exception leaving a destructor would end the program, so a failed free is dropped here
    // and the rest of the card can still be taken down.
    if (CanFree && CDS && Hooks().SKF_FreeCDS) {
        try {
            Hooks().SKF_FreeCDS(CDS);
        } catch (const std::exception&) {
        }
        CDS = nullptr;
    }
}

TDetailFormListItem::TDetailFormListItem(std::shared_ptr<IOrmelDetailForm> AForm, const QString& AAlias)
{
    if (!AForm)
        throw EOrmelError(QStringLiteral("Не указана ссылка на добавляемую форму"));
    if (AAlias.isEmpty())
        throw EOrmelError(QStringLiteral("Псевдоним формы должен быть указан"));
    FForm = std::move(AForm);
    FAlias = AAlias;
}

TOrmelDockManager::TOrmelDockManager(QObject* AOwner)
    : QObject(AOwner)
{
}

TOrmelCustomForm* TOrmelDockManager::ParentForm() const
{
    // The search stops at the nearest form, so a manager on a form embedded in a card belongs to
    // that form and SetCardDockManager of the card refuses it.
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* f = dynamic_cast<TOrmelCustomForm*>(o))
            return f;
    return nullptr;
}

TOrmelCustomCardForm::TOrmelCustomCardForm(QWidget* AParent)
    : TOrmelCustomForm(AParent)
{
    auto* manager = new TOrmelDockManager(this);
    manager->setObjectName(QStringLiteral("CardDockManager"));
    FDockManager = manager;
}

void TOrmelCustomCardForm::SetCardDockManager(TOrmelDockManager* AManager)
{
    if (!AManager || AManager->ParentForm() != this)
        throw EOrmelError(QStringLiteral("DockingManager должен быть расположен на текущей форме!"));
    FDockManager = AManager;
}

void TOrmelCustomCardForm::HoldProviderFrees()
{
    // The first call wins: when a derived destructor already holds the frees, the call from the
    // base destructor changes nothing.
    if (!FProviderFrees && Hooks().SKF_HoldProviderFrees)
        FProviderFrees = Hooks().SKF_HoldProviderFrees();
}

TOrmelCustomCardForm::~TOrmelCustomCardForm()
{
    // a card destroyed while shown hides only after its widgets' owners are gone; no focus moves here
    if (isWindow() && isVisible())
        HoldStillForHiding();
    HoldProviderFrees();
    // the forms inside go after the card's lists; they must not reach them then
    for (const QMetaObject::Connection& c : FDetailFormWatches)
        QObject::disconnect(c);
    AttributesFrmList.clear();
    // the user's panel sizes, while the panels are still there
    if (Hooks().GlobalSaveUserDockLayoutProc)
        try {
            Hooks().GlobalSaveUserDockLayoutProc(*this);
        } catch (const std::exception&) {
        }
    // Entries go one at a time from the back, in the reverse of the order they were added.
    while (!FDetailForms.empty())
        FDetailForms.pop_back();
    // the forms left to Qt (embedded in panels, or sub-forms parented to the card) go after the lists below
    // and would reach the datasets they leave as they found them: they go now
    std::vector<QPointer<QWidget>> forms;
    // Deleting one form may delete another one in this list. The QPointer is null by then, and
    // deleting null does nothing.
    for (QWidget* w : ChildrenOf<QWidget>(*this))
        if (dynamic_cast<IOrmelDetailForm*>(w))
            forms.emplace_back(w);
    for (const QPointer<QWidget>& form : forms) // a form may hold forms of its own
        delete form.data();
    // the form base stores its settings before the detail datasets go
    if (OrmelProperties().AutoStoreForm)
        OrmelProperties().StoreForm();
    OrmelProperties().AutoStoreForm = false;
    // The entries hold bare pointers and may free their datasets through SKF_FreeCDS, so they go
    // before OwnedDataSets, which owns the others.
    while (!FDetailDataSets.empty())
        FDetailDataSets.pop_back();
    OwnedDataSets.clear();
}

bool TOrmelCustomCardForm::ApplyUpdatesCDS()
{
    if (!Hooks().SKF_CustomCardApplyCDS) {
        ShowMessageOK(QStringLiteral("Не определена процедура сохранения карточки (SKF_CustomCardApplyCDS)!"), miError);
        return false;
    }
    return Hooks().SKF_CustomCardApplyCDS(*this);
}

bool TOrmelCustomCardForm::DeleteCard()
{
    if (!Hooks().SKF_DelCard) {
        ShowMessageOK(QStringLiteral("Не определена процедура удаления карточки (SKF_DelCard)!"), miError);
        return false;
    }
    return Hooks().SKF_DelCard(*this);
}

TCDSArray TOrmelCustomCardForm::GetCDSArray(TCardCDSListKind AListKind) const
{
    // The main dataset comes first for either kind, then the details in the order they were added.
    // With a main dataset and two details of which one has CanSave, cdslkAll gives three and
    // cdslkNeedSave two.
    TCDSArray r;
    if (CDS)
        r.push_back(CDS);
    for (const auto& d : FDetailDataSets)
        if (AListKind == TCardCDSListKind::cdslkAll || d->CanSave)
            r.push_back(d->CDS);
    return r;
}

TDetailDataSetListItem& TOrmelCustomCardForm::AddDetailDataSet(
    db::TDataSet* ACDS, const QString& AAlias, bool ACanSave, bool ACanFree)
{
    // Each item has its own allocation, so the returned reference stays good when the vector
    // grows, until the entry is removed. A repeated alias is not checked.
    auto item = std::make_unique<TDetailDataSetListItem>();
    item->CDS = ACDS;
    item->Alias = AAlias;
    item->CanSave = ACanSave;
    item->CanFree = ACanFree;
    FDetailDataSets.push_back(std::move(item));
    return *FDetailDataSets.back();
}

void TOrmelCustomCardForm::AddDetailForm(std::shared_ptr<IOrmelDetailForm> AForm, const QString& AAlias)
{
    // The bare pointer is taken before the move empties AForm. For a missing form or an empty
    // alias the item's constructor raises, so neither an entry nor a watch is added.
    IOrmelDetailForm* form = AForm.get();
    FDetailForms.push_back(std::make_unique<TDetailFormListItem>(std::move(AForm), AAlias));
    // the list keeps no form alive: a form deleted with its panel or tab leaves the list at once
    if (auto* object = dynamic_cast<QObject*>(form))
        FDetailFormWatches.push_back(QObject::connect(object, &QObject::destroyed, this,
            [this, form] { std::erase_if(FDetailForms, [form](const auto& e) { return e->Form() == form; }); }));
}

void TOrmelCustomCardForm::RemoveDetailForm(const QString& AAlias)
{
    // The comparison is case-sensitive and takes out every entry with the alias; an unknown alias
    // changes nothing.
    std::erase_if(FDetailForms, [&](const std::unique_ptr<TDetailFormListItem>& e) { return e->Alias() == AAlias; });
}

bool TOrmelCustomCardForm::StoredLayoutsToRead() const
{
    // An identity not yet set differs from any number, so register 0 also counts as unread at
    // first.
    return FLastLoadLayoutIdentity != OrmelProperties().Reestr() && !OnLoadPageControlsLayout && !OnLoadDocksLayout
        && Hooks().GlobalLoadPageControlsLayoutProc && Hooks().GlobalLoadDocksLayoutProc;
}

void TOrmelCustomCardForm::DoLoadCardLayouts()
{
    const int reestr = OrmelProperties().Reestr();
    // once per register, register 0 included
    if (FLastLoadLayoutIdentity == reestr)
        return;
    // The card's own loader replaces the global one, and the choice is made separately for tabs
    // and for docks.
    if (OnLoadPageControlsLayout)
        OnLoadPageControlsLayout(*this);
    else if (Hooks().GlobalLoadPageControlsLayoutProc)
        Hooks().GlobalLoadPageControlsLayoutProc(*this);
    TDateTime stamp;
    int id = 0;
    if (OnLoadDocksLayout)
        OnLoadDocksLayout(*this, stamp, id);
    else if (Hooks().GlobalLoadDocksLayoutProc)
        Hooks().GlobalLoadDocksLayoutProc(*this, stamp, id);
    FDockLayoutTimeStamp = stamp;
    DockLayoutID = id;
    InitControls(this, 0);
    // Set last, so a loader or panel hook that raises leaves the register unmarked and the next
    // call loads again.
    FLastLoadLayoutIdentity = reestr;
}

void TOrmelCustomCardForm::InitDesignPageControls()
{
    // The search is recursive and, unlike InitControls, goes into embedded forms too.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* p = dynamic_cast<TOrmelPageControl*>(w))
            p->InitDesignMode();
}

void TOrmelCustomCardForm::InitControls(QWidget* AControl, int AMode)
{
    // With three tabs and the second current, mode 0 walks only the second and mode 1 walks all
    // three. Plain containers are walked at any depth.
    for (QObject* o : AControl->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || (w != AControl && dynamic_cast<TOrmelCustomForm*>(w)))
            continue; // embedded forms are not walked
        if (auto* pages = dynamic_cast<TOrmelPageControl*>(w)) {
            // its dock sites follow its pages from now on: the active one now, the others when first shown;
            // mode 1 walks every tab
            pages->SetCanInitDockSites(true);
            if (AMode == 1)
                pages->InitAllPagesDockSites();
            else if (QWidget* current = pages->currentWidget())
                InitControls(current, AMode);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // the active tab now, the others when they are first shown; mode 1 walks all of them
            for (int i = 0; i < tabs->count(); ++i)
                if (AMode == 1 || i == tabs->currentIndex())
                    InitControls(tabs->widget(i), AMode);
        } else if (dynamic_cast<TOrmelDockPanel*>(w))
            InitDockControlPanels(AControl);
        else
            InitControls(w, AMode);
    }
}

void TOrmelCustomCardForm::InitDockControlPanels(QWidget* ADockControl)
{
    // isVisibleTo asks whether the panel would show if the card did, so this works before the card
    // is on the screen. Panels hidden or on inactive tabs wait for their showEvent. InitControls
    // may call this once per sibling panel; those already filled return at once.
    for (QObject* o : ADockControl->children())
        if (auto* p = dynamic_cast<TOrmelDockPanel*>(o); p && p->isVisibleTo(this))
            DoInitDockPanel(p);
}

void TOrmelCustomCardForm::DoInitDockPanel(QWidget* ADockPanel)
{
    auto* panel = dynamic_cast<TOrmelDockPanel*>(ADockPanel);
    if (!panel)
        throw EOrmelError(QStringLiteral("Класс контейнера должен быть \"TOrmelDockPanel\"!"));
    if (panel->FInited)
        return;
    panel->FInitng = true;
    try {
        if (OnInitDockPanel)
            OnInitDockPanel(*this, *panel, panel->Alias());
        else if (Hooks().GlobalInitDockPanelProc)
            Hooks().GlobalInitDockPanelProc(*this, *panel, panel->Alias());
    } catch (...) {
        // FInited stays false after a failure, so the next activation tries again.
        panel->FInitng = false;
        throw;
    }
    panel->FInitng = false;
    panel->FInited = true;
    // Limits are set before the form is shown. With a frame one pixel wide, extra is 2 by 2, and a
    // form minimum of 150 by 80 makes the panel's 152 by 82.
    if (TOrmelCustomForm* f = panel->EmbeddedForm()) {
        // the panel keeps the form's size limits
        const QSize extra = panel->size() - panel->contentsRect().size();
        if (f->minimumWidth() > 0 || f->minimumHeight() > 0)
            panel->setMinimumSize(f->minimumSize() + extra);
        if (f->maximumWidth() < QWIDGETSIZE_MAX || f->maximumHeight() < QWIDGETSIZE_MAX)
            panel->setMaximumSize(f->maximumSize().boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
        f->show();
    }
}

void TOrmelFragmentForm::Show()
{
    // Having a parent is not enough: a form with a parent can still be a window until embedding
    // gives it the Qt::Widget flag.
    if (!parentWidget() || isWindow())
        throw EOrmelError(QStringLiteral("Отображение фрагмента формы с помощью метода \"Show\" запрещено!"));
    show();
}

int TOrmelFragmentForm::ShowModal()
{
    if (!parentWidget() || isWindow())
        throw EOrmelError(QStringLiteral("Отображение фрагмента формы с помощью метода \"ShowModal\" запрещено!"));
    return TOrmelForm::ShowModal();
}

TOrmelEmbeddedFormPanel::TOrmelEmbeddedFormPanel(QWidget* AParent)
    : QFrame(AParent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
}

void TOrmelEmbeddedFormPanel::SetForm(TOrmelCustomForm* AForm, bool AShow)
{
    // The same form may come again, since AdoptForm can have registered it before it is placed
    // here.
    if (FForm && FForm != AForm)
        throw EOrmelError(QStringLiteral("Form alredy added"));
    if (!AForm)
        return;
    AdoptForm(AForm);
    AForm->hide();
    AForm->setParent(this);
    AForm->setWindowFlags(Qt::Widget);
    layout()->addWidget(AForm);
    AForm->Embed();
    if (OnEmbeddingForm)
        OnEmbeddingForm(*this, *AForm);
    if (AShow)
        ShowForm();
}

void TOrmelEmbeddedFormPanel::AdoptForm(TOrmelCustomForm* AForm)
{
    // Returning early for the same form avoids a second destroyed connection.
    if (FForm == AForm)
        return;
    FForm = AForm;
    QObject::connect(AForm, &QObject::destroyed, this, [this, AForm] {
        if (FForm == AForm)
            FForm = nullptr;
    });
}

void TOrmelEmbeddedFormPanel::ShowForm()
{
    if (FForm)
        FForm->show();
}

void TOrmelEmbeddedFormPanel::AddForm(QWidget* AForm, bool AIsActive)
{
    auto* form = dynamic_cast<TOrmelCustomForm*>(AForm);
    // A form already on this panel is left as it is, and AIsActive is not applied to it.
    if (!form || form->parentWidget() == this)
        return;
    form->hide();
    form->setParent(this);
    form->setWindowFlags(Qt::Widget);
    layout()->addWidget(form);
    form->setVisible(AIsActive);
    form->Embed();
}

void TOrmelEmbeddedFormPanel::CreateEmbeddedForm(
    TOrmelCustomForm*& AReference, const std::function<QWidget*(QWidget* AOwner)>& AInstanceClass, bool AFormShow)
{
    AReference = nullptr;
    // The form is held here until everything has succeeded; any exception before the release
    // deletes it, which also takes it off the panel.
    std::unique_ptr<QWidget> made(AInstanceClass ? AInstanceClass(this) : nullptr);
    auto* form = dynamic_cast<TOrmelCustomForm*>(made.get());
    if (!form)
        throw EOrmelError(QStringLiteral("Form class must be TOrmelCustomForm"));
    try {
        // a form left hidden is never shown in between: shown and hidden again, each of its controls was shown,
        // hidden and shown once more when its page showed it
        SetForm(form, AFormShow);
        // Only the nearest form above the panel gives its register, both as the form's own and as
        // its parent register.
        for (QWidget* p = parentWidget(); p; p = p->parentWidget())
            if (auto* owner = dynamic_cast<TOrmelCustomForm*>(p)) {
                form->OrmelProperties().SetReestr(owner->OrmelProperties().Reestr());
                form->OrmelProperties().ParentReestr = owner->OrmelProperties().Reestr();
                break;
            }
    } catch (...) {
        if (FForm == form)
            FForm = nullptr;
        throw;
    }
    // From here the form belongs to its Qt parent, the panel, and the caller's reference does not
    // own it.
    AReference = static_cast<TOrmelCustomForm*>(made.release());
}

} // namespace ormel::ui
