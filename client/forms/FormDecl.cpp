/*
 * Turns a declared tree of nodes into live widgets. The node functions only fill TNode values;
 * widgets appear once Build, BuildInto or BuildWidget hands the tree to TBuilder. There Make
 * creates a node's widget, Fill goes through a container's children and Place puts each into the
 * layout with its caption, recursing down the tree. The current data source travels along as
 * builder state, swapped for a subtree that names its own. The results land in the form's members
 * and in TBuiltForm.
 */
#include "client/forms/FormDecl.h"
#include "client/forms/PageRows.h"

#include "core/OrmelError.h"
#include "ui/CaptionLabel.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

namespace ormel::client::forms {

namespace {

// One resolver shared by SetListResolver and ResolveList; as a static inside a function it is made
// on first use, whatever the order of static initialisation.
TListResolver& Resolver()
{
    static TListResolver r;
    return r;
}

TNode Container(TNodeKind AKind, TMemberRef AMember, TLayout ALayout, std::vector<TNode> AChildren)
{
    TNode n;
    n.Kind = AKind;
    // The name is read before the move below, which would take a Keyed member's RunName with it.
    n.Name = AMember.NameText();
    n.Ref = std::move(AMember);
    n.Layout = ALayout;
    n.Children = std::move(AChildren);
    return n;
}

QLayout* MakeLayout(TLayout AKind, QWidget* AOwner)
{
    QLayout* l = nullptr;
    switch (AKind) {
    case TLayout::Vertical: l = new QVBoxLayout(AOwner); break;
    case TLayout::Horizontal: l = new QHBoxLayout(AOwner); break;
    case TLayout::Form: l = new QFormLayout(AOwner); break;
    }
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    return l;
}

// FSource is the source that editors made at this moment bind to. FBuilt may already hold an
// earlier build, and the names in it count as taken.
class TBuilder {
public:
    TBuilder(TBuiltForm& ABuilt, QObject& AForm, db::TDataSource* ASource)
        : FBuilt(ABuilt)
        , FForm(AForm)
        , FSource(ASource)
    {
    }

    // The widget of the node made under AParent; placed by the caller.
    QWidget* Make(const TNode& ANode, QWidget* AParent)
    {
        if (!ANode.Source)
            return MakeNode(ANode, AParent);
        // The node's source holds for its whole subtree. With window source A and a panel over B,
        // the panel's editors bind to B and its next sibling's to A again.
        db::TDataSource* const outer = std::exchange(FSource, ANode.Source(FForm));
        QWidget* w = MakeNode(ANode, AParent);
        FSource = outer;
        return w;
    }

    // Lays the children out in AOwner in declared order. A layout AOwner already has is reused:
    // that is how Row keeps its own margins and an unnamed root joins its parent's layout.
    void Fill(const TNode& ANode, QWidget* AOwner)
    {
        if (ANode.Children.empty() && ANode.Kind == TNodeKind::DockSite)
            return;
        db::TDataSource* const outer = ANode.Source ? std::exchange(FSource, ANode.Source(FForm)) : FSource;
        QLayout* layout = AOwner->layout() ? AOwner->layout() : MakeLayout(ANode.Layout, AOwner);
        if (ANode.TightMark)
            layout->setContentsMargins(0, 0, 0, 0);
        for (const TNode& child : ANode.Children) {
            if (child.Kind == TNodeKind::Stretch) {
                if (auto* box = qobject_cast<QBoxLayout*>(layout))
                    box->addStretch(1);
                continue;
            }
            QWidget* w = Make(child, AOwner);
            Place(layout, child, w, AOwner);
        }
        FSource = outer;
    }

private:
    // Makes the widget by kind, children included, then names and stores it. Children are finished
    // first, so they precede their container in Components and their members are set before its
    // own.
    QWidget* MakeNode(const TNode& ANode, QWidget* AParent)
    {
        QWidget* w = nullptr;
        switch (ANode.Kind) {
        case TNodeKind::Panel:
            w = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new QWidget(AParent);
            Fill(ANode, w);
            break;
        case TNodeKind::Group: {
            // Made as a plain QGroupBox whatever the member's class could make, so the member's
            // type must be QGroupBox or a base of it.
            auto* g = new QGroupBox(ANode.Caption, AParent);
            w = g;
            Fill(ANode, w);
            break;
        }
        case TNodeKind::Row: {
            w = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new QWidget(AParent);
            // Installed before Fill, which would otherwise make a layout with margins of 4 and set
            // the row's editors in from single ones.
            QBoxLayout* l = ANode.Layout == TLayout::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(w)) : new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(4);
            Fill(ANode, w);
            break;
        }
        case TNodeKind::Splitter: {
            QWidget* made = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new QSplitter(AParent);
            auto* sp = qobject_cast<QSplitter*>(made);
            if (!sp)
                throw EOrmelError(QStringLiteral("Компонент \"%1\" не является разделителем").arg(ANode.Name));
            sp->setOrientation(ANode.Layout == TLayout::Horizontal ? Qt::Horizontal : Qt::Vertical);
            w = sp;
            // A splitter takes its children without Fill or Place, as stacks and page controls do:
            // a child's caption gets no label, and a Stretch node raises.
            for (const TNode& child : ANode.Children) {
                sp->addWidget(Make(child, sp));
                if (child.Stretch > 0)
                    sp->setStretchFactor(sp->count() - 1, child.Stretch);
            }
            break;
        }
        case TNodeKind::Stack: {
            QWidget* made = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new QStackedWidget(AParent);
            auto* st = qobject_cast<QStackedWidget*>(made);
            if (!st)
                throw EOrmelError(QStringLiteral("Компонент \"%1\" не является стопкой страниц").arg(ANode.Name));
            w = st;
            for (const TNode& child : ANode.Children)
                st->addWidget(Make(child, st));
            break;
        }
        case TNodeKind::Stretch: // placed by its layout, never made
            throw EOrmelError(QStringLiteral("Свободное место не является компонентом"));
        case TNodeKind::Page: { // a page is made by its page control
            w = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new QWidget(AParent);
            // The rows go into the scroll area's content, not the page itself; PageRows finds that
            // widget again for code that adds rows later.
            Fill(ANode, ScrollingContent(*w));
            break;
        }
        case TNodeKind::PageControl: {
            QWidget* made = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new ui::TOrmelPageControl(AParent);
            auto* pc = qobject_cast<QTabWidget*>(made);
            if (!pc)
                throw EOrmelError(QStringLiteral("Компонент \"%1\" не является набором вкладок").arg(ANode.Name));
            w = pc;
            for (const TNode& page : ANode.Children) {
                QWidget* p = Make(page, pc);
                pc->addTab(p, page.Caption);
            }
            break;
        }
        case TNodeKind::DockSite:
            w = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new ui::TOrmelDockSite(AParent);
            Fill(ANode, w);
            break;
        case TNodeKind::DockPanel: {
            auto* panel = new ui::TOrmelDockPanel(AParent);
            panel->SetName(ANode.Name);
            panel->SetCaption(ANode.Caption);
            w = panel;
            break;
        }
        case TNodeKind::Field: w = MakeEditor(ANode, AParent); break;
        case TNodeKind::Button: {
            QWidget* b = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new QPushButton(AParent);
            if (auto* ab = qobject_cast<QAbstractButton*>(b)) {
                ab->setText(ANode.Caption);
                // Set after the text, because QAbstractButton::setText replaces the shortcut with
                // the text's own mnemonic, or clears it when there is none.
                if (!ANode.Shortcut.isEmpty())
                    ab->setShortcut(QKeySequence(ANode.Shortcut));
            }
            w = b;
            break;
        }
        case TNodeKind::Label: {
            QWidget* made = ANode.Ref.Make ? ANode.Ref.Make(AParent) : new QLabel(AParent);
            auto* label = qobject_cast<QLabel*>(made);
            if (!label)
                throw EOrmelError(QStringLiteral("Компонент \"%1\" не является надписью").arg(ANode.Name));
            label->setText(ANode.Caption);
            w = label;
            break;
        }
        case TNodeKind::Custom:
            if (!ANode.Ref.Make)
                throw EOrmelError(QStringLiteral("Компонент \"%1\" нельзя создать по описанию").arg(ANode.Name));
            w = ANode.Ref.Make(AParent);
            break;
        }
        if (!ANode.Name.isEmpty()) {
            // Checked before the insert, which would silently replace the first widget. The check
            // covers all of FBuilt, so a later BuildInto may not repeat a name either.
            if (FBuilt.Find(ANode.Name))
                throw EOrmelError(QStringLiteral("Компонент \"%1\" описан дважды").arg(ANode.Name));
            w->setObjectName(ANode.Name);
            FBuilt.Named.insert(ANode.Name, w);
        }
        if (!ANode.Hint.isEmpty())
            w->setToolTip(ANode.Hint);
        if (ANode.HiddenMark)
            w->setVisible(false);
        // Comes after naming and binding, so a Keyed callback gets a finished widget. Its caption
        // label does not exist yet: Place makes that once Make has returned.
        if (ANode.Ref.Store)
            ANode.Ref.Store(FForm, w);
        // Unnamed widgets are listed too. The entry holds the address of the node, not a copy.
        FBuilt.Components.push_back({&ANode, w});
        return w;
    }

    // A kind named on the node wins over the member's class: DateField makes a TOrmelDataEditor of
    // vkDate even where the class could make itself, so the member must be able to hold a
    // TOrmelDataEditor.
    QWidget* MakeEditor(const TNode& ANode, QWidget* AParent)
    {
        QWidget* w = nullptr;
        if (ANode.Ref.Make && !ANode.ValueKind)
            w = ANode.Ref.Make(AParent);
        else
            w = new ui::TOrmelDataEditor(AParent, ANode.ValueKind);
        // A check box, spin box or other class that is not a data editor is returned unbound, and
        // the ReadOnly and List marks do nothing to it here.
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w)) {
            e->Bind(FSource, ANode.FieldName);
            if (ANode.ReadOnlyMark)
                e->SetReadOnly(true);
            // The list is set only for a look-up combo whose list name resolves; otherwise the
            // editor is left as it is and nothing is raised.
            if (!ANode.ListName.isEmpty())
                if (auto* combo = dynamic_cast<ui::TOrmelDBLookupComboBox*>(e))
                    if (db::TDataSet* list = ResolveList(ANode.ListName))
                        combo->SetListSource(list, ANode.ListKey, ANode.ListField);
        }
        return w;
    }

    // The label of a captioned editor or row: the window's member when the node names one.
    QLabel* CaptionLabel(const TNode& ANode, QWidget* AWidget, QWidget* AOwner)
    {
        // A label made from a member is named and stored but not entered in Named, so CaptionOf
        // finds it and Find does not.
        QLabel* label = nullptr;
        if (ANode.CaptionLabel.Make) {
            label = qobject_cast<QLabel*>(ANode.CaptionLabel.Make(AOwner));
            if (!label)
                throw EOrmelError(QStringLiteral("Компонент \"%1\" не является надписью").arg(ANode.CaptionLabel.NameText()));
            label->setText(ANode.Caption);
            label->setObjectName(ANode.CaptionLabel.NameText());
            ANode.CaptionLabel.Store(FForm, label);
        } else
            label = new ui::TCaptionLabel(ANode.Caption, AOwner);
        label->setBuddy(AWidget);
        FBuilt.Captions.insert(AWidget, label);
        // The editor was hidden in MakeNode, before its label existed; without this the caption
        // would stand alone.
        if (ANode.HiddenMark)
            label->setVisible(false);
        return label;
    }

    // Only Field and Row nodes get a caption label: a Group, Button or Label shows its caption
    // itself, and a second one would repeat it. In a form layout the node's Stretch has no effect.
    void Place(QLayout* ALayout, const TNode& ANode, QWidget* AWidget, QWidget* AOwner)
    {
        const bool captioned = (ANode.Kind == TNodeKind::Field || ANode.Kind == TNodeKind::Row) && !ANode.Caption.isEmpty();
        if (auto* form = qobject_cast<QFormLayout*>(ALayout)) {
            if (captioned)
                form->addRow(CaptionLabel(ANode, AWidget, AOwner), AWidget);
            else
                form->addRow(AWidget);
            return;
        }
        // Whatever is not a form layout must be a box layout: MakeLayout makes nothing else, and a
        // layout the owner brought along has to be one too.
        auto* box = static_cast<QBoxLayout*>(ALayout);
        if (captioned)
            box->addWidget(CaptionLabel(ANode, AWidget, AOwner));
        box->addWidget(AWidget, ANode.Stretch);
    }

    TBuiltForm& FBuilt;
    QObject& FForm;
    db::TDataSource* FSource;
};

} // namespace

TNode Panel(TLayout ALayout, std::vector<TNode> AChildren)
{
    return Container(TNodeKind::Panel, {}, ALayout, std::move(AChildren));
}

TNode Panel(TMemberRef AMember, TLayout ALayout, std::vector<TNode> AChildren)
{
    return Container(TNodeKind::Panel, std::move(AMember), ALayout, std::move(AChildren));
}

TNode Group(const QString& ACaption, TLayout ALayout, std::vector<TNode> AChildren)
{
    TNode n = Container(TNodeKind::Group, {}, ALayout, std::move(AChildren));
    n.Caption = ACaption;
    return n;
}

TNode Group(TMemberRef AMember, const QString& ACaption, TLayout ALayout, std::vector<TNode> AChildren)
{
    TNode n = Container(TNodeKind::Group, std::move(AMember), ALayout, std::move(AChildren));
    n.Caption = ACaption;
    return n;
}

TNode Row(const QString& ACaption, std::vector<TNode> AChildren)
{
    return Row(TMemberRef {}, ACaption, std::move(AChildren));
}

TNode Row(TMemberRef AMember, const QString& ACaption, std::vector<TNode> AChildren)
{
    TNode n = Container(TNodeKind::Row, std::move(AMember), TLayout::Horizontal, std::move(AChildren));
    n.Caption = ACaption;
    return n;
}

TNode Column(const QString& ACaption, std::vector<TNode> AChildren)
{
    TNode n = Container(TNodeKind::Row, {}, TLayout::Vertical, std::move(AChildren));
    n.Caption = ACaption;
    return n;
}

TNode Stretch()
{
    TNode n;
    n.Kind = TNodeKind::Stretch;
    return n;
}

// The grid takes the group's spare height, while the editors and buttons get no stretch; the
// closing Stretch keeps the two buttons together at the start of their row.
TNode DetailRowsGroup(const QString& ACaption, TMemberRef AGrid, TMemberRef AEditors, TMemberRef AAddBtn,
    const QString& AAddCaption, TMemberRef ADelBtn, const QString& ADelCaption)
{
    return Group(ACaption, TLayout::Vertical,
        {
            Custom(std::move(AGrid)).WithStretch(1),
            Custom(std::move(AEditors)),
            Panel(TLayout::Horizontal,
                {
                    Button(std::move(AAddBtn), AAddCaption),
                    Button(std::move(ADelBtn), ADelCaption),
                    Stretch(),
                }),
        })
        .WithStretch(1);
}

TNode Page(TMemberRef AMember, const QString& ACaption, std::vector<TNode> AChildren)
{
    TNode n = Container(TNodeKind::Page, std::move(AMember), TLayout::Vertical, std::move(AChildren));
    n.Caption = ACaption;
    return n;
}

TNode PageControl(TMemberRef AMember, std::vector<TNode> APages)
{
    return Container(TNodeKind::PageControl, std::move(AMember), TLayout::Vertical, std::move(APages));
}

TNode Splitter(bool AHorizontal, std::vector<TNode> AChildren)
{
    return Splitter({}, AHorizontal, std::move(AChildren));
}

// Layout only carries the orientation here; no layout is made for a splitter.
TNode Splitter(TMemberRef AMember, bool AHorizontal, std::vector<TNode> AChildren)
{
    return Container(
        TNodeKind::Splitter, std::move(AMember), AHorizontal ? TLayout::Horizontal : TLayout::Vertical, std::move(AChildren));
}

TNode Stack(TMemberRef AMember, std::vector<TNode> AChildren)
{
    return Container(TNodeKind::Stack, std::move(AMember), TLayout::Vertical, std::move(AChildren));
}

TNode DockSite(TMemberRef AMember, std::vector<TNode> APanels)
{
    return Container(TNodeKind::DockSite, std::move(AMember), TLayout::Vertical, std::move(APanels));
}

// No member stands behind a dock panel, so nothing is stored: it is reached by name. FormClass
// stays in the node, unused by the builder.
TNode DockPanel(const QString& AAlias, const QString& ACaption, const QString& AFormClass)
{
    TNode n;
    n.FormClass = AFormClass;
    n.Kind = TNodeKind::DockPanel;
    n.Name = AAlias + QStringLiteral("_DockPanel");
    n.Caption = ACaption;
    return n;
}

TNode Field(TMemberRef AMember, const char* AFieldName, const QString& ACaption)
{
    TNode n = Container(TNodeKind::Field, std::move(AMember), TLayout::Vertical, {});
    n.FieldName = QString::fromLatin1(AFieldName);
    n.Caption = ACaption;
    return n;
}

TNode DateField(TMemberRef AMember, const char* AFieldName, const QString& ACaption)
{
    return Field(std::move(AMember), AFieldName, ACaption).OfKind(ui::TValueKind::vkDate);
}

TNode Button(TMemberRef AMember, const QString& ACaption)
{
    TNode n = Container(TNodeKind::Button, std::move(AMember), TLayout::Vertical, {});
    n.Caption = ACaption;
    return n;
}

TNode FieldWithButton(const QString& ACaption, TNode AField, TNode AButton)
{
    // push_back moves the nodes in, where a braced list would copy them. With stretch 1 the editor
    // takes the spare width beside a button that has none.
    std::vector<TNode> children;
    children.push_back(std::move(AField).WithStretch(1));
    children.push_back(std::move(AButton));
    return Row(ACaption, std::move(children));
}

TNode FieldWithButton(const QString& ACaption, TNode AField, TMemberRef AButton)
{
    return FieldWithButton(ACaption, std::move(AField), Button(std::move(AButton), QStringLiteral("...")));
}

TNode ChooseButton(TMemberRef AMember)
{
    return Button(std::move(AMember), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника"));
}

TNode WindowButton(TMemberRef AMember)
{
    return Button(std::move(AMember), QStringLiteral("≡")).WithHint(QStringLiteral("Открыть в отдельном окне"));
}

TNode Label(const QString& ACaption)
{
    TNode n;
    n.Kind = TNodeKind::Label;
    n.Caption = ACaption;
    return n;
}

TNode Label(TMemberRef AMember, const QString& ACaption)
{
    TNode n = Container(TNodeKind::Label, std::move(AMember), TLayout::Vertical, {});
    n.Caption = ACaption;
    return n;
}

TNode Custom(TMemberRef AMember)
{
    return Container(TNodeKind::Custom, std::move(AMember), TLayout::Vertical, {});
}

// Only Make is replaced. Store still casts to the member's type, which must therefore be
// TOrmelEmbeddedFormPanel or a base of it.
TNode FormPanel(TMemberRef AMember)
{
    AMember.Make = [](QWidget* AParent) -> QWidget* { return new ui::TOrmelEmbeddedFormPanel(AParent); };
    return Custom(std::move(AMember));
}

TNode FormPage(TMemberRef APage, const QString& ACaption, TMemberRef APanel)
{
    return Page(std::move(APage), ACaption, {FormPanel(std::move(APanel)).WithStretch(1)});
}

QWidget* TBuiltForm::Find(const QString& AName) const
{
    return Named.value(AName, nullptr);
}

QLabel* TBuiltForm::CaptionOf(const QWidget* AWidget) const
{
    return Captions.value(AWidget);
}

// ARoot must live as long as the result is used, since Components points at its nodes; a temporary
// tree would leave those pointers dangling.
TBuiltForm Build(QObject& AForm, const TNode& ARoot, QWidget* AParent, db::TDataSource* ASource)
{
    TBuiltForm built;
    BuildInto(built, AForm, ARoot, AParent, ASource);
    return built;
}

void BuildInto(TBuiltForm& ABuilt, QObject& AForm, const TNode& ARoot, QWidget* AParent, db::TDataSource* ASource)
{
    TBuilder b(ABuilt, AForm, ARoot.Source ? ARoot.Source(AForm) : ASource);
    // Such a root becomes no widget: it is not listed in Components, and its hint and Hidden mark
    // have no effect. Its layout kind counts only when AParent has no layout yet.
    if (ARoot.Kind == TNodeKind::Panel && ARoot.Name.isEmpty()) {
        // an unnamed root lays its children out on the parent itself
        b.Fill(ARoot, AParent);
        return;
    }
    QWidget* w = b.Make(ARoot, AParent);
    QLayout* layout = AParent->layout();
    if (!layout) {
        layout = new QVBoxLayout(AParent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(w);
}

// The widget is registered but put in no layout, and a Field's or Row's caption becomes no label,
// as Place is not called.
QWidget* BuildWidget(TBuiltForm& ABuilt, QObject& AForm, const TNode& ANode, QWidget* AParent, db::TDataSource* ASource)
{
    TBuilder b(ABuilt, AForm, ASource);
    return b.Make(ANode, AParent);
}

namespace {

// Asks for the whole of its rows, as the page did before it scrolled: a window opens showing them all
// where the screen has the room.
class TPageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QWidget* w = widget();
        if (!w)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        // The bar's width is added so that a vertical bar does not force a horizontal one. Content
        // hinting 400 by 900 with a minimum of 420 by 300, a bar of 15 and no frame gives 435 by
        // 900.
        return w->sizeHint().expandedTo(w->minimumSizeHint()) + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

} // namespace

// The content starts without a parent and is taken over by setWidget. Rows belong in the returned
// widget, not in the page, whose layout holds the scroll area.
QWidget* ScrollingContent(QWidget& APage)
{
    auto* content = new QWidget;
    auto* scroll = new TPageScrollArea(&APage);
    if (!APage.objectName().isEmpty())
        scroll->setObjectName(APage.objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    QLayout* outer = APage.layout() ? APage.layout() : MakeLayout(TLayout::Vertical, &APage);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}

// False when AOld has no parent, the parent no layout, or the layout does not hold AOld. On
// success AOld is not deleted and keeps its parent, so the caller must hide or dispose of it.
bool ReplaceInLayout(QWidget& AOld, QWidget& ANew)
{
    QWidget* container = AOld.parentWidget();
    QLayout* layout = container ? container->layout() : nullptr;
    QLayoutItem* item = layout ? layout->replaceWidget(&AOld, &ANew) : nullptr;
    // replaceWidget hands the old item over to the caller. Deleting it leaves the widget alone,
    // and afterwards the pointer is only compared with null.
    delete item;
    return item != nullptr;
}

// Gives the rows' widget of a page that scrolls, or the page itself. Only direct children are
// searched, so a scroll area deeper inside some editor is not taken for the page's.
QWidget* PageRows(QWidget& APage)
{
    auto* scroll = APage.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    return scroll && scroll->widget() ? scroll->widget() : &APage;
}

// Lists are looked up while editors are made, so the resolver must be set before a window with
// look-ups is built; a later change does not reach existing editors.
void SetListResolver(TListResolver AResolver)
{
    Resolver() = std::move(AResolver);
}

// Null when no resolver is set, which MakeEditor treats like a list that was not found.
db::TDataSet* ResolveList(const QString& AListName)
{
    return Resolver() ? Resolver()(AListName) : nullptr;
}

} // namespace ormel::client::forms
