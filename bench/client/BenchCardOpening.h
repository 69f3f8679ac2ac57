#pragma once
// What the card benchmarks share: the client with its main window over the running server, every page of an opened
// card shown, and the measures — a card opened with every page, closed, or both, and the provider reads that
// opening made, alone (the same providers with the same texts and parameters, each decoded into a dataset).
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/shell/Main.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "db/AppServer.h"
#include "db/ClientDataSet.h"
#include "db/Params.h"
#include "ui/Dialogs.h"
#include "ui/OrmelPaintStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <vector>

namespace ormel::bench {

struct CardBenchClient {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::TMain> Main;
    QTimer Chooser;
    bool Ready = false;

    CardBenchClient()
    {
        TheServer();
        ui::InstallProgramStyle(); // as the client does
        QString connection;
        if (!LogInAsAdmin(DM, Home.path(), &connection))
            return;
        Services = std::make_unique<client::services::TClientServices>(DM);
        // a message box would wait for a click that never comes
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [](const QString&) {};
        Services->UI.Ask = [](const QString&, int, const QStringList&, int) { return 1; };
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        Services->DirectConnectionText = connection;
        Services->UserID = 1;
        client::GlobalInfo().ClientConfig.MainFilter = false;
        Main = std::make_unique<client::TMain>(DM);
        // an editing card asks for its basis document (not chosen), then what to do without one (the first answer)
        QObject::connect(&Chooser, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = dynamic_cast<ui::TOrmelTaskDialog*>(modal))
                box->Buttons[0]->click();
            else if (auto* d = qobject_cast<QDialog*>(modal); d && d->objectName() == QLatin1String("_DocFrm"))
                d->reject();
        });
        Chooser.start(20);
        Ready = true;
    }
};

inline CardBenchClient& CardClient()
{
    static CardBenchClient c;
    return c;
}

// a frame of its own, so that a profile can count the pages' showing apart from the card's destruction
[[gnu::noinline]] inline void ShowEveryPage(QTabWidget* APages)
{
    for (int i = 0; i < APages->count(); ++i)
        if (APages->isTabVisible(i)) {
            APages->setCurrentIndex(i);
            QApplication::processEvents();
        }
}

// A card its Init took is shown and its first events run; false when Init refused.
inline bool ShownWhenInitialised(QWidget& ACard, bool AInitialised)
{
    if (!AInitialised)
        return false;
    ACard.show();
    QApplication::processEvents();
    return true;
}

// The card's datasets with the row it was opened on, which the card may not hold: what its opening read.
inline std::vector<db::TDataSet*> WithTheRow(std::vector<db::TDataSet*> ACards, db::TDataSet* ARow)
{
    if (std::find(ACards.begin(), ACards.end(), ARow) == ACards.end())
        ACards.push_back(ARow);
    return ACards;
}

// What a round times: the opening alone (the card's destruction paused out), the closing alone, or both (the
// figure runs before the split gave).
enum class TCardTimed { Opening, Closing, Both };

// Which pages an opening shows: the first, as a user sees the card open, or every page in turn.
enum class TCardPages { First, Every };

// TOpenCard: Open(mode) opens and shows the card, Card is it (with its PageControl and GetAllCDSArray), and
// ReadDataSets() the datasets whose reads the opening made. Closing is destroying it, with the deferred deletes
// it leaves, so that none of them lands in the next round's opening.
template <class TOpenCard>
void CardOpening(benchmark::State& state, TCardTimed ATimed = TCardTimed::Opening, TCardPages APages = TCardPages::Every)
{
    if (!CardClient().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    int datasets = 0;
    const int takenAhead = client::services::Services().Broker().ReadsAheadTaken();
    const auto* style = dynamic_cast<const ui::TOrmelPaintStyle*>(QApplication::style());
    const int copied = style ? style->Copied() : 0, kept = style ? style->Kept() : 0, clipped = style ? style->Clipped() : 0;
    const double serverCpu = ServerCpuMs();
    for (auto _ : state) {
        std::optional<TOpenCard> c(std::in_place);
        // what the card is opened from, where that is read apart (a register's list)
        if constexpr (requires { c->OpenList(); }) {
            state.PauseTiming();
            if (!c->OpenList()) {
                state.SkipWithError("the card's list did not open");
                return;
            }
            state.ResumeTiming();
        }
        if (ATimed == TCardTimed::Closing)
            state.PauseTiming();
        if (!c->Open(1)) {
            state.SkipWithError("the card did not open");
            return;
        }
        if (APages == TCardPages::Every)
            ShowEveryPage(c->Card->PageControl);
        datasets = int(c->Card->GetAllCDSArray().size());
        if (ATimed == TCardTimed::Opening)
            state.PauseTiming();
        else if (ATimed == TCardTimed::Closing)
            state.ResumeTiming();
        c.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (ATimed == TCardTimed::Opening)
            state.ResumeTiming();
    }
    state.counters["datasets"] = datasets;
    // the opening's reads answered by reads it sent ahead together, and the server's CPU, a round (with the
    // list the card is opened from and the closing, untimed)
    if (state.iterations() > 0) {
        state.counters["reads_ahead"]
            = double(client::services::Services().Broker().ReadsAheadTaken() - takenAhead) / double(state.iterations());
        state.counters["ormhost_cpu_ms"] = (ServerCpuMs() - serverCpu) / double(state.iterations());
    }
    // the controls' drawings copied, made and kept, made within their region's rectangles, a round
    if (style && state.iterations() > 0) {
        state.counters["drawings_copied"] = double(style->Copied() - copied) / double(state.iterations());
        state.counters["drawings_made"] = double(style->Kept() - kept) / double(state.iterations());
        state.counters["drawings_clipped"] = double(style->Clipped() - clipped) / double(state.iterations());
    }
}

// The card opened for viewing with the pages asked for shown; false, the round's error said, when it did not open.
template <class TOpenCard> bool OpenedWithItsPages(TOpenCard& ACard, benchmark::State& state, TCardPages APages)
{
    if (!ACard.Open(1)) {
        state.SkipWithError("the card did not open");
        return false;
    }
    if (APages == TCardPages::Every)
        ShowEveryPage(ACard.Card->PageControl);
    return true;
}

// Baseline: the reads of one opening, each decoded into a dataset, without the card.
template <class TOpenCard> void CardReadsAlone(benchmark::State& state, TCardPages APages = TCardPages::Every)
{
    if (!CardClient().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    // a read the card made: its provider, text and parameters
    struct Read {
        QString Provider, Text;
        Variant Params;
    };
    // the card stays open: some of its datasets read through provider copies that go with it
    std::vector<Read> reads;
    TOpenCard c;
    if (!OpenedWithItsPages(c, state, APages))
        return;
    for (db::TDataSet* d : c.ReadDataSets())
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(d); cds && cds->Active() && !cds->ProviderName().isEmpty())
            reads.push_back({cds->ProviderName(), cds->CommandText(), db::PackParams(cds->Params())});
    db::IAppServer& server = CardClient().Services->Providers();
    const double serverCpu = ServerCpuMs();
    for (auto _ : state)
        for (const Read& r : reads) {
            int32_t recs = 0;
            Variant params = r.Params, owner;
            db::TClientDataSet decoded;
            try {
                decoded.SetData(server.AS_GetRecords(r.Provider, -1, recs, db::grMetaData | db::grReset, r.Text, params, owner));
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
                return;
            }
            benchmark::DoNotOptimize(decoded.RecordCount());
        }
    state.counters["datasets"] = int(reads.size());
    if (state.iterations() > 0)
        state.counters["ormhost_cpu_ms"] = (ServerCpuMs() - serverCpu) / double(state.iterations());
}

// Baseline: the controls an opening made, built by plain Qt. Each control of the opened card becomes its nearest
// standard class (a grid a tree view of rows over a standard model of the same columns and shown rows, an editor with
// its text, a form a dialog embedded in its place), in the same parents, the same kind of layout with the same margins,
// spacing and stretch at the same places, hidden where it was, a scroll area's content sized as the card's, a page
// control on the page the card's was on; then the window is shown on its first page and, for every page, its page
// control turned to it, each page built as it is first turned to, as the card builds its pages. The card's reads and this build
// together are what the card's opening could not do with less (nothing of the reads overlapping the building).
namespace plain {

enum class TKind {
    Widget,
    Dialog,
    Frame,
    Tabs,
    Grid,
    Combo,
    Memo,
    Edit,
    Check,
    Radio,
    Tool,
    Button,
    Label,
    Group,
    Splitter,
    Scroll
};

struct TControl {
    int Parent = -1;
    TKind Kind = TKind::Widget;
    QString Text, Title; // an editor's or caption's text; a page's title on its page control
    bool Hidden = false;
    int Layout = 0; // the container's: 0 none, 1 across, 2 down, 3 a grid (a form's rows are a grid's)
    int Row = -1, Column = 0, RowSpan = 1, ColumnSpan = 1; // the place in the parent's layout; -1: in turn
    int Columns = 0, Rows = 0; // a grid's
    bool Resizable = false; // a scroll area's: its content follows the area's size
    QMargins Margins; // the container's layout's
    int Spacing = -1;
    int Stretch = 0; // in its parent's row or column
    int Current = -1; // a page control's page, and its pages' showing
    std::vector<bool> TabsShown;
    QRect Geometry;
};

template <class T> bool Is(const QWidget* w)
{
    return qobject_cast<const T*>(w) != nullptr;
}

// the nearest standard class, the more particular first
inline TKind KindOf(const QWidget* w)
{
    static const std::pair<bool (*)(const QWidget*), TKind> kKinds[] = {{Is<QTabWidget>, TKind::Tabs},
        {Is<QAbstractItemView>, TKind::Grid}, {Is<QComboBox>, TKind::Combo}, {Is<QPlainTextEdit>, TKind::Memo},
        {Is<QTextEdit>, TKind::Memo}, {Is<QLineEdit>, TKind::Edit}, {Is<QCheckBox>, TKind::Check},
        {Is<QRadioButton>, TKind::Radio}, {Is<QToolButton>, TKind::Tool}, {Is<QAbstractButton>, TKind::Button},
        {Is<QLabel>, TKind::Label}, {Is<QGroupBox>, TKind::Group}, {Is<QSplitter>, TKind::Splitter},
        {Is<QScrollArea>, TKind::Scroll}, {Is<QFrame>, TKind::Frame}, {Is<QDialog>, TKind::Dialog}};
    for (const auto& [is, kind] : kKinds)
        if (is(w))
            return kind;
    return TKind::Widget;
}

// The controls under ARoot in the order a builder makes them; a composite control's own parts (a combo box's
// editor, a view's scroll bars, a page control's bar) are its class's, not controls of their own.
inline void Take(
    QWidget* AWidget, int AParent, const QString& ATitle, std::vector<TControl>& AOut, std::vector<QWidget*>& ASources)
{
    TControl c;
    c.Parent = AParent;
    c.Kind = AParent < 0 ? TKind::Widget : KindOf(AWidget);
    c.Title = ATitle;
    c.Hidden = AWidget->isHidden();
    c.Geometry = AWidget->geometry();
    // an editor's or caption's text by the property its class shows it in
    static const std::pair<bool (*)(const QWidget*), const char*> kTexts[]
        = {{Is<QLineEdit>, "text"}, {Is<QAbstractButton>, "text"}, {Is<QLabel>, "text"}, {Is<QGroupBox>, "title"},
            {Is<QPlainTextEdit>, "plainText"}, {Is<QTextEdit>, "plainText"}, {Is<QComboBox>, "currentText"}};
    for (const auto& [is, property] : kTexts)
        if (is(AWidget)) {
            c.Text = AWidget->property(property).toString();
            break;
        }
    if (auto* v = qobject_cast<QAbstractItemView*>(AWidget); v && v->model()) {
        c.Columns = v->model()->columnCount();
        c.Rows = std::min(v->model()->rowCount(), 60);
    }
    if (QWidget* parent = AParent >= 0 ? AWidget->parentWidget() : nullptr; parent && parent->layout()) {
        if (auto* grid = qobject_cast<QGridLayout*>(parent->layout())) {
            const int at = grid->indexOf(AWidget);
            if (at >= 0)
                grid->getItemPosition(at, &c.Row, &c.Column, &c.RowSpan, &c.ColumnSpan);
        } else if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) {
            if (const int at = box->indexOf(AWidget); at >= 0)
                c.Stretch = box->stretch(at);
        } else if (auto* form = qobject_cast<QFormLayout*>(parent->layout())) {
            QFormLayout::ItemRole role {};
            form->getWidgetPosition(AWidget, &c.Row, &role);
            c.Column = role == QFormLayout::FieldRole ? 1 : 0;
            c.ColumnSpan = role == QFormLayout::SpanningRole ? 2 : 1;
        }
    }
    if (QLayout* l = AWidget->layout()) {
        c.Margins = l->contentsMargins();
        c.Spacing = l->spacing();
        c.Layout = qobject_cast<QGridLayout*>(l) || qobject_cast<QFormLayout*>(l) ? 3
            : qobject_cast<QBoxLayout*>(l)
                && (static_cast<QBoxLayout*>(l)->direction() == QBoxLayout::LeftToRight
                    || static_cast<QBoxLayout*>(l)->direction() == QBoxLayout::RightToLeft)
            ? 1
            : 2;
    }
    const int self = int(AOut.size());
    AOut.push_back(c);
    ASources.push_back(AWidget);
    if (auto* tabs = qobject_cast<QTabWidget*>(AWidget)) {
        AOut[size_t(self)].Current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            AOut[size_t(self)].TabsShown.push_back(tabs->isTabVisible(i));
        for (int i = 0; i < tabs->count(); ++i)
            Take(tabs->widget(i), self, tabs->tabText(i), AOut, ASources);
        return;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(AWidget)) {
        AOut[size_t(self)].Resizable = scroll->widgetResizable();
        if (scroll->widget())
            Take(scroll->widget(), self, {}, AOut, ASources);
        return;
    }
    switch (c.Kind) {
    case TKind::Grid:
    case TKind::Combo:
    case TKind::Memo:
    case TKind::Edit: return;
    default: break;
    }
    for (QObject* o : AWidget->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            Take(w, self, {}, AOut, ASources);
}

template <class T, class F> T* Made(QWidget* AParent, F ASet)
{
    auto* w = new T(AParent);
    ASet(*w);
    return w;
}

// Where the controls under AAt end: a control's parent always comes before it.
inline size_t SubtreeEnd(const std::vector<TControl>& AControls, size_t AAt)
{
    size_t end = AAt + 1;
    for (; end < AControls.size(); ++end) {
        int up = AControls[end].Parent;
        while (up > int(AAt))
            up = AControls[size_t(up)].Parent;
        if (up != int(AAt))
            break;
    }
    return end;
}

// The controls from AFrom up to ATo built into AMade, in the order given (the first of all is the window); the
// controls under a page ADeferred names are left for later, as the card leaves a page until it is first shown.
template <class TDeferred>
void Build(const std::vector<TControl>& AControls, std::vector<std::unique_ptr<QStandardItemModel>>& AModels,
    std::vector<QWidget*>& made, size_t AFrom, size_t ATo, TDeferred ADeferred)
{
    for (size_t i = AFrom; i < ATo; ++i) {
        const TControl& c = AControls[i];
        QWidget* parent = c.Parent >= 0 ? made[size_t(c.Parent)] : nullptr;
        const bool page = parent && AControls[size_t(c.Parent)].Kind == TKind::Tabs;
        QWidget* holder = page ? nullptr : parent;
        QWidget* w = nullptr;
        switch (c.Kind) {
        case TKind::Widget: w = new QWidget(holder); break;
        case TKind::Dialog: // a form embedded in its place, as the card's are
            w = Made<QDialog>(holder, [&](QDialog& d) {
                if (holder)
                    d.setWindowFlags(Qt::Widget);
            });
            break;
        case TKind::Frame: w = new QFrame(holder); break;
        case TKind::Tabs: w = new QTabWidget(holder); break;
        case TKind::Grid: {
            // a list of rows, as the card's grids are
            auto* v = Made<QTreeView>(holder, [](QTreeView& t) { t.setRootIsDecorated(false); });
            auto model = std::make_unique<QStandardItemModel>(c.Rows, c.Columns);
            for (int r = 0; r < c.Rows; ++r)
                for (int k = 0; k < c.Columns; ++k)
                    model->setItem(r, k, new QStandardItem(QString::number(r * c.Columns + k)));
            v->setModel(model.get());
            AModels.push_back(std::move(model));
            w = v;
            break;
        }
        case TKind::Combo: w = Made<QComboBox>(holder, [&](QComboBox& b) { b.addItem(c.Text); }); break;
        case TKind::Memo: w = new QPlainTextEdit(c.Text, holder); break;
        case TKind::Edit: w = new QLineEdit(c.Text, holder); break;
        case TKind::Check: w = new QCheckBox(c.Text, holder); break;
        case TKind::Radio: w = new QRadioButton(c.Text, holder); break;
        case TKind::Tool: w = Made<QToolButton>(holder, [&](QToolButton& b) { b.setText(c.Text); }); break;
        case TKind::Button: w = new QPushButton(c.Text, holder); break;
        case TKind::Label: w = new QLabel(c.Text, holder); break;
        case TKind::Group: w = new QGroupBox(c.Text, holder); break;
        case TKind::Splitter: w = new QSplitter(holder); break;
        case TKind::Scroll: w = Made<QScrollArea>(holder, [&](QScrollArea& a) { a.setWidgetResizable(c.Resizable); }); break;
        }
        made[i] = w;
        QLayout* own = c.Layout == 1 ? static_cast<QLayout*>(new QHBoxLayout(w))
            : c.Layout == 2          ? static_cast<QLayout*>(new QVBoxLayout(w))
            : c.Layout == 3          ? static_cast<QLayout*>(new QGridLayout(w))
                                     : nullptr;
        // as tight as the card's: the same controls in the same room
        if (own) {
            own->setContentsMargins(c.Margins);
            own->setSpacing(c.Spacing);
        }
        if (page)
            static_cast<QTabWidget*>(parent)->addTab(w, c.Title);
        else if (parent && AControls[size_t(c.Parent)].Kind == TKind::Scroll)
            static_cast<QScrollArea*>(parent)->setWidget(w);
        else if (parent && AControls[size_t(c.Parent)].Kind == TKind::Splitter)
            static_cast<QSplitter*>(parent)->addWidget(w);
        else if (QLayout* l = parent ? parent->layout() : nullptr) {
            if (auto* grid = qobject_cast<QGridLayout*>(l))
                grid->addWidget(w, c.Row >= 0 ? c.Row : grid->rowCount(), c.Column, c.RowSpan, c.ColumnSpan);
            else if (auto* box = qobject_cast<QBoxLayout*>(l))
                box->addWidget(w, c.Stretch);
            else
                l->addWidget(w);
        }
        // where the card's was (a scroll area's content of fixed size keeps the card's size): a layout then finds
        // its controls in place, as the card's did, and moves none
        if (parent)
            w->setGeometry(c.Geometry);
        // a page's showing is its page control's: hidden as not current when taken, it is shown when turned to
        if (c.Hidden && c.Parent >= 0 && !page)
            w->hide();
        if (page && ADeferred(i))
            i = SubtreeEnd(AControls, i) - 1;
    }
    // the page controls on the pages the card's were on, with the same pages shown
    for (size_t i = AFrom; i < ATo; ++i)
        if (auto* tabs = AControls[i].Kind == TKind::Tabs && made[i] ? static_cast<QTabWidget*>(made[i]) : nullptr) {
            for (int t = 0; t < tabs->count() && t < int(AControls[i].TabsShown.size()); ++t)
                tabs->setTabVisible(t, AControls[i].TabsShown[size_t(t)]);
            tabs->setCurrentIndex(AControls[i].Current);
        }
    if (AFrom == 0)
        made.front()->resize(AControls.front().Geometry.size());
}

} // namespace plain

template <class TOpenCard> void CardControlsBuiltByPlainQt(benchmark::State& state, TCardPages APages = TCardPages::Every)
{
    if (!CardClient().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    std::vector<plain::TControl> controls;
    size_t pages = 0; // the card's page control among them
    {
        TOpenCard c;
        if (!OpenedWithItsPages(c, state, APages))
            return;
        std::vector<QWidget*> sources;
        plain::Take(c.Card.get(), -1, {}, controls, sources);
        pages = size_t(std::find(sources.begin(), sources.end(), c.Card->PageControl) - sources.begin());
        c.Card.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // the card's pages, in their page control's order; turned to in turn, each but the first is built when first
    // turned to, as the card's are: pages made before their turn are all drawn twice as their page control shows them
    std::vector<size_t> pageAt;
    for (size_t i = pages + 1; i < controls.size(); ++i)
        if (controls[i].Parent == int(pages))
            pageAt.push_back(i);
    const auto deferred
        = [&](size_t i) { return APages == TCardPages::Every && controls[i].Parent == int(pages) && i != pageAt.front(); };
    for (auto _ : state) {
        std::vector<std::unique_ptr<QStandardItemModel>> models;
        std::vector<QWidget*> made(controls.size(), nullptr);
        plain::Build(controls, models, made, 0, controls.size(), deferred);
        std::unique_ptr<QWidget> window(made.front());
        if (pages < made.size()) {
            auto* tabs = static_cast<QTabWidget*>(made[pages]);
            QObject::connect(tabs, &QTabWidget::currentChanged, window.get(), [&](int at) {
                const size_t page = at >= 0 && size_t(at) < pageAt.size() ? pageAt[size_t(at)] : 0;
                const size_t end = page ? plain::SubtreeEnd(controls, page) : 0;
                if (page + 1 >= end || made[page + 1])
                    return;
                plain::Build(controls, models, made, page + 1, end, deferred);
                // made in a page already shown, the page's own controls are shown as the card shows its page's
                for (size_t i = page + 1; i < end; ++i)
                    if (controls[i].Parent == int(page) && !controls[i].Hidden)
                        made[i]->show();
            });
            // the card opens on its first page
            tabs->setCurrentIndex(0);
        }
        window->show();
        QApplication::processEvents();
        // the pages shown in turn as the card's are
        if (APages == TCardPages::Every && pages < made.size())
            ShowEveryPage(static_cast<QTabWidget*>(made[pages]));
        state.PauseTiming();
        window.reset();
        models.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["controls"] = double(controls.size());
}

} // namespace ormel::bench
