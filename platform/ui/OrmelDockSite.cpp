/*
 * Builds, changes, saves and restores docking trees. A site holds one root, either a panel or a
 * splitter or tab container with further controls inside. DockParent and DockChildren present that
 * tree without the helper widgets Qt puts between, and the other functions walk it through them.
 * Docking may wrap the root in a new container, and undocking dissolves a container left with a
 * single control. The layout stream describes the structure and the floating panels; the sizes
 * text is matched by position to a structure that already stands, so the layout is loaded before
 * the sizes are applied.
 */
#include "ui/OrmelDockSite.h"
#include "ui/Children.h"

#include "core/OrmelError.h"

#include <QHash>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariant>
#include <memory>

namespace ormel::ui {

TOrmelDockSite::TOrmelDockSite(QWidget* AParent)
    : QWidget(AParent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
}

void TOrmelDockSite::SetRoot(QWidget* AControl)
{
    if (FRoot == AControl)
        return;
    // The old root may have been moved to another parent already. It is neither hidden nor deleted
    // here: it stays a child of the site until the caller deals with it, and DockParent no longer
    // counts it as docked.
    if (FRoot && FRoot->parentWidget() == this)
        layout()->removeWidget(FRoot);
    FRoot = AControl;
    if (AControl) {
        AControl->setParent(this);
        layout()->addWidget(AControl);
        AControl->setVisible(true);
    }
}

TOrmelDockSplitContainer::TOrmelDockSplitContainer(Qt::Orientation AOrientation, QWidget* AParent)
    : QSplitter(AOrientation, AParent)
{
    // Dragging a handle stops at a control's minimum size instead of folding the control away.
    setChildrenCollapsible(false);
}

TOrmelDockTabContainer::TOrmelDockTabContainer(QWidget* AParent)
    : QTabWidget(AParent)
{
    // the tabs as the card's docking manager wants them
    TOrmelDockManager* manager = nullptr;
    // The nearest card above that has a manager decides, so the container must be created with a
    // parent inside the card. Without one the tabs keep Qt's defaults.
    for (QWidget* w = AParent; w && !manager; w = w->parentWidget())
        if (auto* card = dynamic_cast<TOrmelCustomCardForm*>(w))
            manager = card->CardDockManager();
    if (!manager)
        return;
    setTabPosition(manager->TabsPosition);
    setTabsClosable(manager->CloseButtonOnTabs);
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int AIndex) {
        // a closed panel leaves its container and is hidden; its form stays with the card
        if (auto* panel = dynamic_cast<TOrmelDockPanel*>(widget(AIndex))) {
            // This may dissolve the tab container itself when one page is left, while its own
            // signal is still being handled.
            UndockPanel(*panel);
            panel->hide();
        }
    });
}

void TOrmelDockTabContainer::SetTabsClosable(bool AClosable)
{
    if (!AClosable)
        for (int i = 0; i < count(); ++i)
            for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (QWidget* b = tabBar()->tabButton(i, side)) {
                    // The tab bar gives the button up without deleting it, so the next line does.
                    tabBar()->setTabButton(i, side, nullptr);
                    delete b;
                }
    setTabsClosable(AClosable);
}

namespace {

QString CaptionOf(QWidget* AControl)
{
    if (auto* p = dynamic_cast<TOrmelDockPanel*>(AControl))
        return p->Caption();
    return AControl->objectName();
}

bool IsContainer(QWidget* AControl)
{
    return dynamic_cast<TOrmelDockSplitContainer*>(AControl) || dynamic_cast<TOrmelDockTabContainer*>(AControl);
}

// Puts ANew where AOld is docked.
void Replace(QWidget* AOld, QWidget* ANew)
{
    // AOld must still be docked; without a dock parent nothing is replaced.
    QWidget* parent = DockParent(AOld);
    if (auto* site = dynamic_cast<TOrmelDockSite*>(parent)) {
        site->SetRoot(ANew);
    } else if (auto* split = dynamic_cast<TOrmelDockSplitContainer*>(parent)) {
        // The new control takes over the slot and its size, so the neighbours keep theirs.
        split->replaceWidget(split->indexOf(AOld), ANew);
    } else if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(parent)) {
        const int at = tabs->indexOf(AOld);
        // The index was read before the removal, so the new page lands in the same position.
        tabs->removeTab(at);
        tabs->insertTab(at, ANew, CaptionOf(ANew));
    }
}

void Append(QWidget* AContainer, QWidget* AControl)
{
    if (auto* split = dynamic_cast<TOrmelDockSplitContainer*>(AContainer))
        split->addWidget(AControl);
    else if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(AContainer))
        tabs->addTab(AControl, CaptionOf(AControl));
    AControl->setVisible(true);
}

QWidget* NewContainer(TDockKind AKind, QWidget* AOwner)
{
    // One counter serves all forms, so containers made here do not share a number; containers
    // built from a stream take their names from it instead.
    static int counter = 0;
    QWidget* c = AKind == TDockKind::Tabs
        ? static_cast<QWidget*>(new TOrmelDockTabContainer(AOwner))
        : new TOrmelDockSplitContainer(AKind == TDockKind::Horizontal ? Qt::Horizontal : Qt::Vertical, AOwner);
    c->setObjectName(QStringLiteral("DockContainer%1").arg(++counter));
    return c;
}

// A splitter not laid out yet answers no sizes of its own: the ones it was given count.
QList<int> SplitSizes(TOrmelDockSplitContainer* ASplit)
{
    const QVariant given = ASplit->property("DockSizes");
    // Once the splitter is visible its real sizes count, so handles moved by the user are
    // included.
    return ASplit->isVisible() || !given.isValid() ? ASplit->sizes() : given.value<QList<int>>();
}

// The sizes are also kept in a property, which SplitSizes reads while the splitter is not visible.
void SetSplitSizes(TOrmelDockSplitContainer* ASplit, const QList<int>& ASizes)
{
    ASplit->setSizes(ASizes);
    ASplit->setProperty("DockSizes", QVariant::fromValue(ASizes));
}

// A plain panel matches no kind, which makes DockPanel wrap it in a container.
bool OfKind(QWidget* AControl, TDockKind AKind)
{
    if (auto* split = dynamic_cast<TOrmelDockSplitContainer*>(AControl))
        return AKind == (split->orientation() == Qt::Horizontal ? TDockKind::Horizontal : TDockKind::Vertical);
    return AKind == TDockKind::Tabs && dynamic_cast<TOrmelDockTabContainer*>(AControl);
}

QWidget* FormOf(QWidget* AControl)
{
    // A floating panel is its own window, so its form is reached through the parent; a docked one
    // finds it directly.
    QWidget* w = AControl->isWindow() ? AControl->parentWidget() : AControl->window();
    return w ? w->window() : nullptr;
}

} // namespace

// The order is that of the slots or tabs, and the names of the size sections depend on it. Any
// other control, a panel for instance, gives an empty list, which ends the recursions over the
// tree.
std::vector<QWidget*> DockChildren(QWidget* AControl)
{
    std::vector<QWidget*> r;
    if (auto* site = dynamic_cast<TOrmelDockSite*>(AControl)) {
        if (site->Root())
            r.push_back(site->Root());
    } else if (auto* split = dynamic_cast<TOrmelDockSplitContainer*>(AControl)) {
        for (int i = 0; i < split->count(); ++i)
            r.push_back(split->widget(i));
    } else if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(AControl)) {
        for (int i = 0; i < tabs->count(); ++i)
            r.push_back(tabs->widget(i));
    }
    return r;
}

QWidget* DockParent(QWidget* AControl)
{
    if (!AControl || AControl->isWindow())
        return nullptr;
    QWidget* p = AControl->parentWidget();
    // A child of the site that is not its root counts as undocked.
    if (auto* site = dynamic_cast<TOrmelDockSite*>(p))
        return site->Root() == AControl ? site : nullptr;
    if (dynamic_cast<TOrmelDockSplitContainer*>(p))
        return p;
    // a tab's page lives in the tab widget's stack
    if (qobject_cast<QStackedWidget*>(p) && dynamic_cast<TOrmelDockTabContainer*>(p->parentWidget()))
        return p->parentWidget();
    return nullptr;
}

TOrmelDockSite* EnclosingDockSite(QWidget* AControl)
{
    for (QWidget* p = DockParent(AControl); p; p = DockParent(p))
        if (auto* site = dynamic_cast<TOrmelDockSite*>(p))
            return site;
    return nullptr;
}

bool IsDocked(const TOrmelDockPanel& APanel)
{
    return EnclosingDockSite(const_cast<TOrmelDockPanel*>(&APanel)) != nullptr;
}

bool DockVisible(const QWidget* AControl)
{
    // isVisible would be false for everything on a form not shown yet; this asks whether the
    // control itself was hidden.
    return !(AControl->testAttribute(Qt::WA_WState_ExplicitShowHide) && AControl->testAttribute(Qt::WA_WState_Hidden));
}

void DockPanel(TOrmelDockPanel& APanel, TOrmelDockSite& ASite, TDockKind AKind)
{
    // Undocking comes before the root is read, because taking the panel out of this same site can
    // change its root.
    UndockPanel(APanel);
    // Turns a floating panel back into a child widget. Changing the flags hides it, hence the
    // setVisible at the end.
    APanel.setWindowFlags(Qt::Widget);
    QWidget* root = ASite.Root();
    if (!root) {
        ASite.SetRoot(&APanel);
    } else if (OfKind(root, AKind)) {
        Append(root, &APanel);
    } else {
        QWidget* c = NewContainer(AKind, &ASite);
        // The whole old root goes into the new container as its first child. Docking panel C as
        // Vertical to a horizontal splitter of A and B gives a vertical splitter with A and B
        // above and C below.
        ASite.SetRoot(c);
        Append(c, root);
        Append(c, &APanel);
    }
    APanel.setVisible(true);
}

void UndockPanel(TOrmelDockPanel& APanel)
{
    QWidget* parent = DockParent(&APanel);
    if (!parent)
        return;
    // Read while the panel still sits in its place, as it becomes the new parent below.
    QWidget* form = APanel.window();
    if (auto* site = dynamic_cast<TOrmelDockSite*>(parent)) {
        site->SetRoot(nullptr);
    } else if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(parent)) {
        tabs->removeTab(tabs->indexOf(&APanel));
    }
    APanel.hide();
    // This is also what takes the panel out of a splitter, which has no branch above.
    APanel.setParent(form);
    // a container of one control gives way to it
    const std::vector<QWidget*> rest = DockChildren(parent);
    // The children were read after the panel had left. From a splitter of A and B, undocking A
    // leaves B alone, so B takes the splitter's place and the splitter goes.
    if (IsContainer(parent) && rest.size() <= 1) {
        if (rest.size() == 1) {
            QWidget* only = rest.front();
            // Taken out of the container first, so that it does not go down with it. The new
            // parent hides it, hence the setVisible after Replace.
            only->setParent(form);
            Replace(parent, only);
            only->setVisible(true);
        } else if (auto* site = dynamic_cast<TOrmelDockSite*>(DockParent(parent)))
            site->SetRoot(nullptr);
        parent->hide();
        // Deletion is put off because the container may be in the middle of its own tab close
        // signal. Clearing the parent takes it out of the form's widget tree at once.
        parent->deleteLater();
        parent->setParent(nullptr);
    }
}

void FloatPanel(TOrmelDockPanel& APanel, const QRect& ARect)
{
    QWidget* form = FormOf(&APanel);
    // The form and the geometry are both read before undocking gives the panel another parent. A
    // null rectangle means the geometry it has now.
    const QRect rect = ARect.isNull() ? APanel.geometry() : ARect;
    UndockPanel(APanel);
    APanel.setParent(form, Qt::Tool);
    APanel.setGeometry(rect);
    // On a form not shown yet the panel stays unseen, but clearing the mark left by the hiding
    // makes DockVisible count it as visible.
    if (form && form->isVisible())
        APanel.show();
    else
        APanel.setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

std::vector<TOrmelDockSite*> FormDockSites(QWidget& AForm)
{
    std::vector<TOrmelDockSite*> r;
    for (QWidget* w : AForm.findChildren<QWidget*>())
        if (auto* s = dynamic_cast<TOrmelDockSite*>(w))
            r.push_back(s);
    return r;
}

std::vector<TOrmelDockPanel*> FormDockPanels(QWidget& AForm)
{
    return ChildrenOf<TOrmelDockPanel>(AForm);
}

namespace {

void Line(QByteArray& AOut, int ADepth, const QString& AText)
{
    AOut += QByteArray(ADepth * 2, ' ') + AText.toUtf8() + "\r\n";
}

QString Ints(const QList<int>& AValues)
{
    QStringList r;
    for (int v : AValues)
        r << QString::number(v);
    return r.join(QLatin1Char(','));
}

// Writes the control's own properties, then its children one level deeper, then "end". A
// horizontal splitter X of panels A and B gives "object X: TOrmelDockSplitContainer",
// "Orientation=H", "Sizes=200,400", the blocks of A and B, and "end".
void WriteControl(QByteArray& AOut, int ADepth, QWidget* AControl)
{
    if (auto* split = dynamic_cast<TOrmelDockSplitContainer*>(AControl)) {
        Line(AOut, ADepth, QStringLiteral("object %1: TOrmelDockSplitContainer").arg(AControl->objectName()));
        Line(AOut, ADepth + 1,
            QStringLiteral("Orientation=")
                + (split->orientation() == Qt::Horizontal ? QStringLiteral("H") : QStringLiteral("V")));
        Line(AOut, ADepth + 1, QStringLiteral("Sizes=") + Ints(SplitSizes(split)));
    } else if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(AControl)) {
        Line(AOut, ADepth, QStringLiteral("object %1: TOrmelDockTabContainer").arg(AControl->objectName()));
        Line(AOut, ADepth + 1, QStringLiteral("ActiveChildIndex=%1").arg(tabs->currentIndex()));
    } else {
        Line(AOut, ADepth, QStringLiteral("object %1: TOrmelDockPanel").arg(AControl->objectName()));
    }
    for (QWidget* c : DockChildren(AControl))
        WriteControl(AOut, ADepth + 1, c);
    Line(AOut, ADepth, QStringLiteral("end"));
}

// One object block of the stream; it owns its children, so the root owns the whole tree.
struct TNode {
    QString Name, Class;
    QHash<QString, QString> Props;
    std::vector<std::unique_ptr<TNode>> Children;
};

std::unique_ptr<TNode> Parse(const QByteArray& AStream)
{
    auto root = std::make_unique<TNode>();
    // The last entry is the block being filled: "object" pushes, "end" pops. The first is a
    // nameless holder that must never be popped. The pointers stay valid as the vectors grow,
    // because each node has its own allocation.
    std::vector<TNode*> stack {root.get()};
    for (const QByteArray& raw : AStream.split('\n')) {
        // Trimming removes the indentation and the "\r"; nesting comes from "object" and "end"
        // alone.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("object "))) {
            const QString head = line.mid(7);
            const qsizetype colon = head.indexOf(QLatin1Char(':'));
            auto node = std::make_unique<TNode>();
            node->Name = (colon < 0 ? head : head.left(colon)).trimmed();
            node->Class = colon < 0 ? QString() : head.mid(colon + 1).trimmed();
            TNode* n = node.get();
            stack.back()->Children.push_back(std::move(node));
            stack.push_back(n);
        } else if (line == QLatin1String("end")) {
            if (stack.size() < 2)
                throw EOrmelError(QStringLiteral("Неверный формат макета контейнеров!"));
            stack.pop_back();
        } else {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                throw EOrmelError(QStringLiteral("Неверный формат макета контейнеров!"));
            stack.back()->Props.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    // Anything above the holder is a block without its "end", as in a text cut short.
    if (stack.size() != 1)
        throw EOrmelError(QStringLiteral("Неверный формат макета контейнеров!"));
    return root;
}

QList<int> IntsOf(const QString& AText)
{
    QList<int> r;
    // Empty parts are skipped and a part that is not a number counts as 0.
    for (const QString& s : AText.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r << s.toInt();
    return r;
}

struct TBuilder {
    QWidget& Form;
    QHash<QString, TOrmelDockPanel*> Panels;

    TOrmelDockPanel* PanelNamed(const QString& AName)
    {
        if (TOrmelDockPanel* p = Panels.value(AName))
            return p;
        // a panel the designer added: the stream brings it back
        auto* p = new TOrmelDockPanel(&Form);
        p->SetName(AName);
        p->hide();
        Panels.insert(AName, p);
        return p;
    }

    // Makes the control of a node with all below it. A panel is returned without being attached to
    // AOwner, which is left to Append or SetRoot. An unknown class gives null, and the caller
    // drops that whole branch.
    QWidget* Build(const TNode& ANode, QWidget* AOwner)
    {
        if (ANode.Class == QLatin1String("TOrmelDockPanel")) {
            TOrmelDockPanel* p = PanelNamed(ANode.Name);
            p->setWindowFlags(Qt::Widget);
            return p;
        }
        QWidget* c = nullptr;
        if (ANode.Class == QLatin1String("TOrmelDockSplitContainer"))
            c = new TOrmelDockSplitContainer(
                ANode.Props.value(QStringLiteral("Orientation")) == QLatin1String("V") ? Qt::Vertical : Qt::Horizontal, AOwner);
        else if (ANode.Class == QLatin1String("TOrmelDockTabContainer"))
            c = new TOrmelDockTabContainer(AOwner);
        else
            return nullptr;
        c->setObjectName(ANode.Name);
        for (const auto& child : ANode.Children)
            if (QWidget* w = Build(*child, c))
                Append(c, w);
        // Sizes and the active tab are set last, because they refer to children that have to be in
        // place already.
        if (auto* split = dynamic_cast<TOrmelDockSplitContainer*>(c))
            SetSplitSizes(split, IntsOf(ANode.Props.value(QStringLiteral("Sizes"))));
        else if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(c))
            tabs->setCurrentIndex(ANode.Props.value(QStringLiteral("ActiveChildIndex")).toInt());
        return c;
    }
};

} // namespace

QByteArray SaveDockLayoutStream(QWidget& AForm)
{
    QByteArray out;
    const QString form = QStringLiteral("ParentForm=") + AForm.objectName();
    Line(out, 0, QStringLiteral("object DockManager: TOrmelDockManager"));
    Line(out, 1, form);
    for (TOrmelDockSite* site : FormDockSites(AForm)) {
        Line(out, 1, QStringLiteral("object %1: TOrmelDockSite").arg(site->objectName()));
        Line(out, 2, form);
        for (QWidget* c : DockChildren(site))
            WriteControl(out, 2, c);
        Line(out, 1, QStringLiteral("end"));
    }
    for (TOrmelDockPanel* p : FormDockPanels(AForm)) {
        // Docked panels were written with their sites above. A panel that is neither docked nor
        // floating is left out, and loading leaves it hidden on the form.
        if (!p->isWindow())
            continue;
        const QRect g = p->geometry();
        Line(out, 1, QStringLiteral("object %1: TOrmelDockPanel").arg(p->objectName()));
        Line(out, 2, form);
        Line(out, 2, QStringLiteral("Floating=%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        Line(out, 1, QStringLiteral("end"));
    }
    Line(out, 0, QStringLiteral("end"));
    return out;
}

void LoadDockLayoutStream(QWidget& AForm, const QByteArray& AStream)
{
    // Parsed before anything is touched, so a malformed stream raises while the present layout is
    // still whole.
    const std::unique_ptr<TNode> root = Parse(AStream);
    TBuilder b {AForm, {}};
    for (TOrmelDockPanel* p : FormDockPanels(AForm))
        if (!p->objectName().isEmpty())
            b.Panels.insert(p->objectName(), p);
    // every panel out of its place first; the old containers go
    for (TOrmelDockPanel* p : FormDockPanels(AForm)) {
        p->hide();
        // A panel still inside a container would be deleted with it in the next loop.
        p->setParent(&AForm, Qt::Widget);
    }
    for (TOrmelDockSite* site : FormDockSites(AForm)) {
        QWidget* old = site->Root();
        // The site forgets its root before the delete, so it never points to a destroyed
        // container. Nested containers go with the outer one as its children.
        site->SetRoot(nullptr);
        if (old && IsContainer(old))
            delete old;
    }
    // Only the first top-level object is used. An empty stream has none, which leaves the panels
    // undocked and hidden.
    const TNode* manager = root->Children.empty() ? nullptr : root->Children.front().get();
    if (!manager)
        return;
    for (const auto& n : manager->Children) {
        if (n->Class == QLatin1String("TOrmelDockSite")) {
            TOrmelDockSite* site = nullptr;
            for (TOrmelDockSite* s : FormDockSites(AForm))
                if (s->objectName() == n->Name && !site)
                    site = s;
            // Sites are not created from the stream: a name the form does not have is passed over.
            if (!site)
                continue;
            for (const auto& c : n->Children)
                if (QWidget* w = b.Build(*c, site)) {
                    // A site has one root, so the first child that can be built takes it and the
                    // rest are ignored.
                    site->SetRoot(w);
                    break;
                }
        } else if (n->Class == QLatin1String("TOrmelDockPanel") && n->Props.contains(QStringLiteral("Floating"))) {
            // With anything but four numbers the null rectangle makes FloatPanel keep the panel's
            // own geometry.
            const QList<int> g = IntsOf(n->Props.value(QStringLiteral("Floating")));
            FloatPanel(*b.PanelNamed(n->Name), g.size() == 4 ? QRect(g[0], g[1], g[2], g[3]) : QRect());
        }
    }
}

namespace {

// A section is named by the path of positions. For a site S whose root is a splitter of two panels
// the sections are S_0, S_0_0 and S_0_1, so moving a control changes its section.
void WriteSizes(QByteArray& AOut, const QString& ASection, QWidget* AControl)
{
    AOut += '[' + ASection.toUtf8() + "]\r\n";
    AOut += "Height=" + QByteArray::number(AControl->height()) + "\r\n";
    AOut += "Width=" + QByteArray::number(AControl->width()) + "\r\n";
    if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(AControl))
        AOut += "ActiveChildIndex=" + QByteArray::number(tabs->currentIndex()) + "\r\n";
    const std::vector<QWidget*> children = DockChildren(AControl);
    for (size_t j = 0; j < children.size(); ++j)
        WriteSizes(AOut, ASection + QLatin1Char('_') + QString::number(j), children[j]);
}

using TSections = QHash<QString, QHash<QString, QString>>;

// Unlike Parse this never raises: lines without a key, or before the first section, are skipped. A
// key given twice in a section keeps the later value.
TSections ParseIni(const QByteArray& AText)
{
    TSections r;
    QString section;
    for (const QByteArray& raw : AText.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0 && !section.isEmpty())
            r[section].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return r;
}

void ApplySizes(const TSections& AIni, const QString& ASection, QWidget* AControl)
{
    const std::vector<QWidget*> children = DockChildren(AControl);
    // Children come first, because the splitter below takes its shares from their new sizes:
    // widths of 200 and 400 in a horizontal splitter become the sizes 200 and 400.
    for (size_t j = 0; j < children.size(); ++j)
        ApplySizes(AIni, ASection + QLatin1Char('_') + QString::number(j), children[j]);
    const auto it = AIni.constFind(ASection);
    if (it == AIni.constEnd())
        return;
    bool okW = false, okH = false;
    const int w = it->value(QStringLiteral("Width")).toInt(&okW);
    const int h = it->value(QStringLiteral("Height")).toInt(&okH);
    // A missing or unreadable number keeps the present size in that direction.
    AControl->resize(okW ? w : AControl->width(), okH ? h : AControl->height());
    if (auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(AControl))
        tabs->setCurrentIndex(it->value(QStringLiteral("ActiveChildIndex"), QStringLiteral("0")).toInt());
    // a splitter shares its room by its controls' sizes
    if (auto* split = dynamic_cast<TOrmelDockSplitContainer*>(AControl)) {
        QList<int> sizes;
        for (QWidget* c : children)
            sizes << (split->orientation() == Qt::Horizontal ? c->width() : c->height());
        SetSplitSizes(split, sizes);
    }
}

} // namespace

QByteArray SaveDockSizes(QWidget& AForm)
{
    QByteArray out;
    for (TOrmelDockSite* site : FormDockSites(AForm)) {
        const std::vector<QWidget*> children = DockChildren(site);
        for (size_t i = 0; i < children.size(); ++i)
            WriteSizes(out, site->objectName() + QLatin1Char('_') + QString::number(i), children[i]);
    }
    return out;
}

void ApplyDockSizes(QWidget& AForm, const QByteArray& AText)
{
    // Controls without a section stay as they are, and sections without a control are ignored, so
    // a text from another structure applies just where the paths agree.
    const TSections ini = ParseIni(AText);
    for (TOrmelDockSite* site : FormDockSites(AForm)) {
        const std::vector<QWidget*> children = DockChildren(site);
        for (size_t i = 0; i < children.size(); ++i)
            ApplySizes(ini, site->objectName() + QLatin1Char('_') + QString::number(i), children[i]);
    }
}

} // namespace ormel::ui
