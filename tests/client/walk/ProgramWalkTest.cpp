// The real program walked as a user walks it, over ormhost on the demo database: every register of the
// tree opened with its filter window's defaults, the card of its first row with each of its pages; every
// item of the main menu and every button of the list triggered, with what it did; and a note changed and
// saved in the cards of premises, a land plot, a subject and a property lease; no grid of a list or a card page
// shows a bare "Y"/"N" or a key's number where its name is known. The tables of what each item did are printed.
#include "WalkFixture.h"
#include "client/forms/CardForm.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/massops/MassOperForm.h"
#include "client/objects/CardForm.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/shell/MainGridPopup.h"
#include "client/shell/OrmelApplication.h"
#include "client/startup/AppKernel.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "rpc/RpcMessage.h"
#include "ui/Children.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QLocalSocket>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <iostream>
#include <map>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The handlers an action's signal reaches.
struct TActionPeek : QAction {
    using QObject::receivers;
};
// Adds up the connections to both signals, since a checkable action may be served through either
// one. Zero means that triggering the action would reach nobody, which the menu walks report as a
// fault.
int Handlers(QAction* AAction)
{
    auto* peek = static_cast<TActionPeek*>(AAction);
    return peek->receivers(SIGNAL(triggered(bool))) + peek->receivers(SIGNAL(toggled(bool)));
}

// With ORMEL_WALK_SHOTS set to a folder, each list and card page the walk shows is saved there, to be looked at.
void Shot(QWidget& AWidget, QString AName)
{
    // The variable is read once, at the first call, so changing it during the run has no effect.
    // When it is unset or empty nothing is grabbed.
    static const QString dir = qEnvironmentVariable("ORMEL_WALK_SHOTS");
    if (dir.isEmpty())
        return;
    // The counter lives as long as the process, so pictures from several tests of one run are
    // numbered on: the first is "0001-", the next "0002-", and equal names do not overwrite each
    // other.
    static int n = 0;
    // Each run of characters that are not word characters becomes one underscore, so the slashes
    // of a node path do not turn into folders. The Unicode option makes Cyrillic letters count as
    // word characters; without it Russian names would shrink to underscores.
    AName.replace(
        QRegularExpression(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("_"));
    AWidget.grab().save(QStringLiteral("%1/%2-%3.png").arg(dir).arg(++n, 4, 10, QLatin1Char('0')).arg(AName.left(80)));
}

// Drops the mnemonic marks of a menu text, so "&Файл" becomes "Файл" and paths can be compared and
// printed.
QString Plain(QString AText)
{
    return AText.remove(QLatin1Char('&'));
}

// What one item did, and the text of the boxes it showed.
struct TOutcome {
    // Item is the path of what was tried, Kind the heading under which PrintTable groups it, and
    // Detail free text. Kind is also compared literally when faults are chosen, so its wording
    // must stay the same in both places.
    QString Item, Kind, Detail;
};

void PrintTable(const char* ATitle, const std::vector<TOutcome>& AOutcomes)
{
    // Groups by Kind without copying: the pointers refer to elements of AOutcomes, which stays
    // unchanged during the call. Kinds come out in string order, and items within a kind in the
    // order they were walked.
    std::map<QString, std::vector<const TOutcome*>> byKind;
    for (const TOutcome& o : AOutcomes)
        byKind[o.Kind].push_back(&o);
    std::cout << "\n== " << ATitle << ": " << AOutcomes.size() << " items\n";
    for (const auto& [kind, items] : byKind) {
        std::cout << "-- " << kind.toStdString() << " (" << items.size() << ")\n";
        for (const TOutcome* o : items)
            std::cout << "   " << o->Item.toStdString() << (o->Detail.isEmpty() ? "" : "  :: " + o->Detail.toStdString()) << "\n";
    }
    std::cout << std::flush;
}

// Known failures: the register kinds whose lists offer "Карточка" while the card opener has no card for them.
const std::map<int, const char*> kKindsWithoutCard = {
    {16, "у заседаний комиссий нет карточки в открывателе карточек списка"},
    {17, "у документов для учета имущества нет карточки в открывателе карточек списка"},
    {18, "у заявок на регистрацию договоров нет карточки в открывателе карточек списка"},
    {20, "у начислений, выгруженных в ГИС ГМП, нет карточки в открывателе карточек списка"},
    {21, "у платежей из ГИС ГМП нет карточки в открывателе карточек списка"},
};

// A text that says the program lacks its window or its handler.
bool Unbuilt(const QString& AText)
{
    // Recognises the program's own messages by fragments of their wording, case-sensitively. If
    // those messages are reworded, the fragments must follow, or the walks no longer count them as
    // faults.
    return AText.contains(QStringLiteral("не зарегистрировано")) || AText.contains(QStringLiteral("не описано"))
        || AText.contains(QStringLiteral("не передается"));
}

// What a grid column shows that a clerk cannot read: a yes/no field's bare "Y"/"N", or the number of a key where the
// dataset has the look-up of its name. Empty when every column shows words. Each kind of column is a row of the table.
QStringList RawCells(QWidget& AWindow, const QString& APlace)
{
    // What is the text put in the report; Raw decides from the field, the displayed text, the
    // stored value and the looked-up name. A new kind of unreadable cell needs just another row in
    // the table.
    struct TRule {
        const char* What;
        std::function<bool(const db::TField&, const QString& AText, const Variant& AValue, const QString& AName)> Raw;
    };
    static const TRule kRules[] = {
        {"флаг Y/N",
            [](const db::TField& f, const QString& t, const Variant&, const QString&) {
                // Applies to stored string fields of size 1 whose displayed text is exactly "Y" or
                // "N". A longer text field that happens to hold "N" is not reported.
                return f.FieldKind() == db::TFieldKind::fkData && f.DataType() == TFieldType::ftString && f.Size() == 1
                    && (t == QLatin1String("Y") || t == QLatin1String("N"));
            }},
        {"код вместо наименования",
            [](const db::TField&, const QString& t, const Variant& v, const QString& name) {
                // An empty name means that there is no look-up or that it found nothing, and then
                // the number is accepted. With value 5 and name "Склад", a cell showing "5" is
                // reported and one showing "Склад" is not.
                return !name.isEmpty() && !v.IsEmptyOrNull() && t == v.AsString();
            }},
    };
    QStringList r;
    for (ui::TOrmelGridDBTableView* view : ui::ChildrenOf<ui::TOrmelGridDBTableView>(AWindow)) {
        // Grids on pages that are not shown are passed over; VisitPagesThenClose calls this again
        // for each page it makes current.
        if (!view->isVisible())
            continue;
        ui::TDataSetModel& m = view->Model();
        db::TDataSet* ds = m.DataSet();
        if (!ds || !ds->Active())
            continue;
        for (int c = 0; c < m.columnCount(); ++c) {
            const db::TField* f = m.Field(c);
            if (!f || view->isColumnHidden(c))
                continue;
            // the look-up of the column's key, when the dataset has one
            const db::TField* look = nullptr;
            // The record's own ID is exempt, as it is meant to be a number. The look-up's whole
            // key must equal the column's field name, so a look-up over several key fields does
            // not match; of several matching look-ups the last is used.
            if (f->FieldKind() == db::TFieldKind::fkData && !db::SameName(f->FieldName(), QLatin1StringView("ID")))
                for (const db::TField* g : ds->Fields())
                    if (g->Lookup() && g->LookupDataSet() && db::SameName(g->KeyFields().trimmed(), f->FieldName()))
                        look = g;
            // At most the first 20 rows are examined, which bounds the work on long lists.
            for (int row = 0; row < std::min(m.rowCount(), 20); ++row) {
                // Takes the text as the grid's model displays it, while the rules also get the
                // stored value: the difference between the two is what tells a number from its
                // name.
                const QString text = m.data(m.index(row, c)).toString().trimmed();
                const QString name = look && m.RecordId(row) != db::kNoRecord
                    ? ds->RecordValue(m.RecordId(row), *look).AsString().trimmed()
                    : QString();
                for (const TRule& rule : kRules)
                    if (rule.Raw(*f, text, m.Value(row, c), name)) {
                        r << QStringLiteral("%1: %2 %3 \"%4\": %5")
                                 .arg(APlace, WindowClass(view), f->FieldName(), text, QString::fromUtf8(rule.What));
                        // Moves the row past the end so that the row loop stops as well, while the
                        // break leaves the loop over the rules.
                        row = m.rowCount(); // one line per column
                        break;
                    }
            }
        }
    }
    return r;
}

class ProgramWalkTest : public ProgramWalkFixture {
protected:
    // Filled by VisitPagesThenClose from inside the event loop and read by WalkRegisters after the
    // card is done, which is why WalkRegisters empties it before each card.
    QStringList FRawCells; // what the grids of the pages visited showed raw
    // The leaves of the register tree, in its order.
    std::vector<QTreeWidgetItem*> Registers()
    {
        // Group nodes, which have children, and disabled or hidden nodes are left out. The order
        // is stable for one tree, which the split into halves by position relies on.
        std::vector<QTreeWidgetItem*> r;
        for (QTreeWidgetItemIterator it(Page().ReestrMenu); *it; ++it)
            if ((*it)->childCount() == 0 && !(*it)->isDisabled() && !(*it)->isHidden())
                r.push_back(*it);
        return r;
    }
    // Climbs from the node to the root, putting each text in front, so the result reads from the
    // top: a leaf C under B under A gives "A/B/C".
    static QString NodePath(QTreeWidgetItem* ANode)
    {
        QStringList p;
        for (QTreeWidgetItem* n = ANode; n; n = n->parent())
            p.prepend(n->text(0));
        return p.join(QLatin1Char('/'));
    }
    // Shows every page of the card window AWindow (and of the card it embeds), then closes it.
    void VisitPagesThenClose(QWidget* AWindow, int& APages)
    {
        QPointer<QWidget> w(AWindow);
        // APages is captured by reference and counted up later, from the event loop, so the
        // caller's variable must outlive the timer.
        QTimer::singleShot(0, [this, w, &APages] {
            if (!w)
                return;
            for (ui::TOrmelPageControl* pc : ui::ChildrenOf<ui::TOrmelPageControl>(*w)) {
                // The window is tested before the page control is touched in each round: showing a
                // page runs events that may destroy the window and its page controls with it.
                for (int i = 0; w && i < pc->count(); ++i) {
                    if (!pc->isTabEnabled(i) || !pc->isTabVisible(i))
                        continue;
                    // Each page is made current and left to settle before its cells are read and
                    // its picture taken, since RawCells looks at visible grids.
                    pc->setCurrentIndex(i);
                    ++APages;
                    Settle(20);
                    if (w) {
                        FRawCells << RawCells(*w, WindowClass(w) + QLatin1Char('/') + pc->tabText(i));
                        Shot(*w, WindowClass(w) + QLatin1Char('_') + pc->tabText(i));
                    }
                }
                // Leaves before the next page control is used, because the remaining pointers in
                // the list died with the window.
                if (!w)
                    return;
            }
            if (w)
                FWatcher->CloseLater(w);
        });
    }
    // Whether the list's rows are the database's: each row's ID is a record of the list's registers in its
    // table, and an empty list has none there. Empty when they are, or for a list of no single table.
    QString RowsProblem(const TReestrMenuItem& AItem)
    {
        // the table of a table kind and the field that keeps the record's register
        static const std::map<int, std::pair<const char*, const char*>> kTables
            = {{1, {"Appart", "SpReestr_ID"}}, {2, {"Land", "SpReestr_ID"}}, {3, {"UrFiz", "SpReestr_ID"}},
                {4, {"Arenda", "SpArDogType_ID"}}, {5, {"LArenda", "SpLArDogType_ID"}}};
        const auto table = kTables.find(AItem.SpTableName_ID);
        // An empty answer here means "not checked": there is no known table for this kind, or no
        // registers to compare with.
        if (table == kTables.end() || AItem.ReestrIDList.empty())
            return {};
        QStringList reestrs, ids;
        for (int32_t r : AItem.ReestrIDList)
            reestrs << QString::number(r);
        db::TDataSet& list = *Page().CDS;
        // Reading the IDs moves the list's cursor to the end, so it is put back on the first row
        // afterwards.
        for (list.First(); !list.Eof(); list.Next())
            ids << QString::number(list.FieldByName(QStringLiteral("ID")).AsInteger());
        list.First();
        const QString where
            = QStringLiteral(" from %1 where %2 in (%3)")
                  .arg(QLatin1String(table->second.first), QLatin1String(table->second.second), reestrs.join(','));
        // An empty list is checked the other way round: the database must hold no rows of these
        // registers. It also has to be handled apart, because the query below would otherwise get
        // an empty "in ()".
        if (ids.isEmpty()) {
            const std::string there = Sql(("select count(*)" + where).toStdString());
            return there == "0" ? QString() : QStringLiteral("список пуст, в базе %1").arg(QString::fromStdString(there));
        }
        const std::string found
            = Sql(("select count(*)" + where + QStringLiteral(" and ID in (%1)").arg(ids.join(','))).toStdString());
        // Compares how many of the listed IDs the database finds in these registers with the
        // number of rows listed. Twelve rows of which eleven are found is reported; a list
        // shortened by its filter passes, because rows missing from the list are not counted.
        return std::stoi(found) == ids.size()
            ? QString()
            : QStringLiteral("строк %1, из них в базе в этих реестрах %2").arg(ids.size()).arg(QString::fromStdString(found));
    }

    // Opens the registers of the tree whose place in it is APart modulo AParts.
    void WalkRegisters(int APart, int AParts)
    {
        const std::vector<QTreeWidgetItem*> nodes = Registers();
        ASSERT_GT(nodes.size(), 20u);
        std::vector<TOutcome> outcomes;
        QStringList faults;
        // Takes every AParts-th leaf from APart on: with two parts, 0 visits leaves 0, 2, 4 and 1
        // visits 1, 3, 5, so the two tests together cover each leaf once.
        for (size_t n = APart; n < nodes.size(); n += AParts) {
            QTreeWidgetItem* node = nodes[n];
            const QString path = NodePath(node);
            FWatcher->Reset();
            FWatcher->OnWindow = nullptr;
            try {
                // An exception is recorded as this register's outcome and the walk goes on, so one
                // failing register does not hide the results of those after it.
                Page().InitReestrMenuNode(node);
            } catch (const std::exception& e) {
                faults << path + QStringLiteral(": исключение ") + QString::fromUtf8(e.what());
                outcomes.push_back({path, QStringLiteral("исключение"), QString::fromUtf8(e.what())});
                continue;
            }
            Settle(30);
            const TReestrMenuItem* item = Page().ReestrMenuItem;
            TOutcome o {path, QString(), QString()};
            // The page's current item must be the one of this node. If the opening failed, the
            // item of the register before it could still be there, and its list would be judged
            // under the wrong name.
            if (item && Page().NodeItem(node) == item && item->SpQueryName_ID == kMapPageKind) {
                // a map page shows the map window in the main page
                QWidget* map = Page().MapFrm ? Page().MapFrm->Widget() : nullptr;
                o.Kind = map ? QStringLiteral("карта ") + WindowClass(map) : QStringLiteral("карта не показана");
                o.Detail = FWatcher->Texts().join(QStringLiteral(" / "));
                if (!map)
                    faults << path + QStringLiteral(": карта не показана ") + Page().MapText->text();
                outcomes.push_back(o);
                continue;
            }
            if (!FWatcher->Filters.isEmpty())
                o.Detail += QStringLiteral("фильтр ") + FWatcher->Filters.join(QLatin1Char(',')) + QLatin1Char(' ');
            // Kept as a copy because the watcher is reset before the card is opened; these
            // messages are still needed when both sets are searched for unbuilt windows.
            const QStringList opened = FWatcher->Texts();
            if (!item || Page().NodeItem(node) != item || !Page().CDS || !Page().CDS->Active()) {
                o.Kind = QStringLiteral("список не открыт");
                o.Detail += opened.join(QStringLiteral(" / "));
                outcomes.push_back(o);
                faults << path + QStringLiteral(": список не открыт ") + opened.join(QStringLiteral(" / "));
                continue;
            }
            const int rows = Page().CDS->RecordCount();
            o.Detail += QStringLiteral("строк %1").arg(rows);
            Shot(Main(), path);
            for (const QString& raw : RawCells(Main(), path))
                faults << raw;
            if (const QString problem = RowsProblem(*item); !problem.isEmpty())
                faults << path + QStringLiteral(": ") + problem;
            for (const QString& e : FWatcher->Errors())
                faults << path + QStringLiteral(": ошибка при открытии: ") + e;
            if (!opened.isEmpty())
                o.Detail += QStringLiteral("; сообщение при открытии: ") + opened.join(QStringLiteral(" / "));
            // Without a row there is no card to open, so the register ends here, but its grid, its
            // rows against the database and its errors have been checked by now.
            if (rows == 0) {
                o.Kind = QStringLiteral("пустой список");
                outcomes.push_back(o);
                continue;
            }
            Page().CDS->First();
            FWatcher->Reset();
            // These kinds are expected to fail in one particular way and are handled apart, so
            // that the failure is listed in the table without failing the test.
            if (const auto known = kKindsWithoutCard.find(item->SpQueryName_ID); known != kKindsWithoutCard.end()) {
                // the card opener has no card for the kind: the user reads why, and nothing else happens
                QString error;
                try {
                    Page().ActionCard->trigger();
                } catch (const std::exception& e) {
                    error = QString::fromUtf8(e.what());
                }
                Settle(30);
                o.Kind = QStringLiteral("известная ошибка");
                o.Detail += QStringLiteral("; ") + QString::fromUtf8(known->second);
                // The refusal must come as an exception with this text. Any other answer,
                // including a card that opens, becomes a fault, so an entry of kKindsWithoutCard
                // cannot stay there after the program's behaviour changes.
                if (!error.contains(QStringLiteral("Не определен вид объекта учета")))
                    faults << path + QStringLiteral(": в списке известных ошибок, но карточка ответила: ") + error
                            + FWatcher->Texts().join(QStringLiteral(" / "));
                outcomes.push_back(o);
                continue;
            }
            int pages = 0;
            QString cardClass;
            FRawCells.clear();
            // Takes the first window as the card and answers false for later ones. For a tree card
            // the class of the embedded form is added after a slash, so the table tells apart
            // cards that share the outer window.
            FWatcher->OnWindow = [&](QWidget* AWindow) {
                if (cardClass.isEmpty()) {
                    cardClass = WindowClass(AWindow);
                    if (auto* tree = dynamic_cast<objects::TCardFrm*>(AWindow); tree && tree->EmbeddedForm)
                        cardClass += QLatin1Char('/') + WindowClass(tree->EmbeddedForm);
                    VisitPagesThenClose(AWindow, pages);
                    return true;
                }
                return false;
            };
            try {
                Page().ActionCard->trigger();
            } catch (const std::exception& e) {
                faults << path + QStringLiteral(": карточка: исключение ") + QString::fromUtf8(e.what());
            }
            Settle(30);
            // The handler holds references to cardClass and pages, which belong to this round of
            // the loop, so it must not stay set when the round ends.
            FWatcher->OnWindow = nullptr;
            const QStringList texts = FWatcher->Texts();
            if (!texts.isEmpty())
                o.Detail += QStringLiteral("; сообщение карточки: ") + texts.join(QStringLiteral(" / "));
            for (const QString& e : FWatcher->Errors())
                faults << path + QStringLiteral(": ошибка в карточке: ") + e;
            for (const QString& raw : FRawCells)
                faults << path + QStringLiteral(": ") + raw;
            // Messages from opening the list and from opening the card are both searched; ordinary
            // messages stay in the table without counting as faults.
            for (const QString& t : opened + texts)
                if (Unbuilt(t))
                    faults << path + QStringLiteral(": ") + t;
            // The class is set by the window handler, so an empty one means that no window ever
            // reached it.
            if (cardClass.isEmpty()) {
                o.Kind = QStringLiteral("карточка не открылась");
                faults << path + QStringLiteral(": карточка не открылась ") + texts.join(QStringLiteral(" / "));
            } else {
                o.Kind = QStringLiteral("карточка ") + cardClass;
                o.Detail += QStringLiteral(", страниц %1").arg(pages);
            }
            outcomes.push_back(o);
        }
        PrintTable("Реестры дерева", outcomes);
        // The faults are gathered and checked once, after the table is printed, so a failing run
        // still shows what each register did.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }

    // Triggers AAction and says what it did.
    TOutcome Act(const QString& AItem, QAction* AAction)
    {
        TOutcome o {AItem, QString(), QString()};
        // Guarded pointers are kept instead of plain ones: if a window is destroyed and a new one
        // gets the same address, the old entry has become null and the new window still counts as
        // new.
        QList<QPointer<QWidget>> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before << w;
        auto* tabs = qobject_cast<QTabWidget*>(Main().PageControl);
        const int tabsBefore = tabs ? tabs->count() : 0;
        const TReestrMenuItem* shown = Page().ReestrMenuItem;
        db::TDataSet* list = Page().CDS;
        // -1 stands for no open list, which keeps it apart from an open list of 0 rows when the
        // counts are compared afterwards.
        const int rows = list && list->Active() ? list->RecordCount() : -1;
        const QString filter = list ? list->Filter() : QString();
        FWatcher->Reset();
        FWatcher->OnWindow = nullptr;
        // Cleared before the trigger so that anything found in it afterwards was handed out by
        // this action.
        OutsideOpened().clear();
        QString exception;
        try {
            AAction->trigger();
        } catch (const std::exception& e) {
            exception = QString::fromUtf8(e.what());
        }
        Settle(60);
        QStringList windows;
        // Windows visible now but not before are named and closed, so they do not disturb the next
        // item. Task dialogs and the main window are not counted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !dynamic_cast<ui::TOrmelTaskDialog*>(w) && w != &Main()) {
                windows << WindowClass(w);
                w->close();
            }
        // Tabs beyond the earlier count are taken as opened by the action. They are left open, and
        // the next call counts afresh.
        if (tabs)
            for (int i = tabsBefore; i < tabs->count(); ++i)
                windows << QStringLiteral("вкладка ") + WindowClass(tabs->widget(i));
        Settle(20);
        const QStringList texts = FWatcher->Texts();
        // The old list pointer is compared but no longer dereferenced, as the action may have
        // replaced the dataset. A change of register, dataset, row count or filter each counts as
        // a change of the list.
        const bool listChanged = Page().ReestrMenuItem != shown || Page().CDS != list
            || (Page().CDS && (Page().CDS->Active() ? Page().CDS->RecordCount() : -1) != rows)
            || (Page().CDS && Page().CDS->Filter() != filter);
        // The first matching case wins, from the strongest effect to the weakest. An action that
        // opens a dialog and also shows a message is listed as a dialog, with the message in
        // Detail; "ничего не видно" is left for an action with none of these effects.
        if (!exception.isEmpty()) {
            o.Kind = QStringLiteral("исключение");
            o.Detail = exception;
        } else if (!FWatcher->Windows.isEmpty())
            o.Kind = QStringLiteral("диалог ") + FWatcher->Windows.front();
        else if (!windows.isEmpty())
            o.Kind = QStringLiteral("окно ") + windows.front();
        else if (!FWatcher->Filters.isEmpty() || listChanged)
            o.Kind = QStringLiteral("изменение списка");
        else if (!OutsideOpened().isEmpty()) {
            o.Kind = QStringLiteral("передано внешней программе");
            o.Detail = OutsideOpened().join(QStringLiteral(", "));
        } else if (!texts.isEmpty())
            o.Kind = QStringLiteral("только сообщение");
        else if (AAction->isCheckable())
            o.Kind = QStringLiteral("переключатель");
        else
            o.Kind = QStringLiteral("ничего не видно");
        if (!texts.isEmpty())
            o.Detail += (o.Detail.isEmpty() ? QString() : QStringLiteral("; ")) + texts.join(QStringLiteral(" / "));
        // Done after the outcome is decided, so the second trigger does not influence how the
        // action is classified.
        if (AAction->isCheckable())
            AAction->trigger(); // back as it was
        Settle(20);
        return o;
    }
    static void CollectMenu(QMenu* AMenu, const QString& APath, std::vector<std::pair<QString, QAction*>>& AItems)
    {
        // Sent by hand because the menu is not really opened; a menu whose items are added on this
        // signal would otherwise look empty.
        emit AMenu->aboutToShow(); // a menu filled as it opens
        for (QAction* a : AMenu->actions()) {
            if (a->isSeparator())
                continue;
            const QString path = APath + QLatin1Char('/') + Plain(a->text());
            // A submenu contributes its items and no entry of its own, so the collected list holds
            // just actions that can be triggered.
            if (a->menu())
                CollectMenu(a->menu(), path, AItems);
            else
                AItems.emplace_back(path, a);
        }
    }
    // Why an item is not triggered: it ends the program, prints, or waits on an outside program.
    static QString SkipReason(const QString& APath)
    {
        static const std::vector<std::pair<QString, QString>> kSkip = {
            {QStringLiteral("Выход"), QStringLiteral("завершает программу")},
            {QStringLiteral("Печать"), QStringLiteral("печатает")},
        };
        // Only the last part of the path is compared, so an item is not skipped because of its
        // parent menu's name. The match is by substring and ignores case: "Печать списка" is
        // skipped too.
        const QString last = APath.section(QLatin1Char('/'), -1);
        for (const auto& [text, why] : kSkip)
            if (last.contains(text, Qt::CaseInsensitive))
                return why;
        return {};
    }
    // Triggers the menu items of the top menus APart modulo AParts, with the list of the start register.
    void WalkMenu(int APart, int AParts, bool AButtons)
    {
        std::vector<std::pair<QString, QAction*>> items;
        const QList<QAction*> tops = Main().menuBar()->actions();
        // Splits by the position of the top menu, so a whole menu belongs to one part. An entry of
        // the menu bar without a menu still takes up a position.
        for (int i = APart; i < tops.size(); i += AParts)
            if (tops[i]->menu())
                CollectMenu(tops[i]->menu(), Plain(tops[i]->text()), items);
        // The buttons are not split into parts, so just one of the two menu tests passes true;
        // otherwise they would be triggered twice.
        if (AButtons) {
            for (QToolButton* b : Page().findChildren<QToolButton*>())
                if (b->defaultAction())
                    items.emplace_back(QStringLiteral("Кнопки списка/") + Plain(b->defaultAction()->text()), b->defaultAction());
            for (QToolBar* bar : Main().findChildren<QToolBar*>())
                for (QAction* a : bar->actions())
                    if (!a->isSeparator())
                        items.emplace_back(QStringLiteral("Панель/") + Plain(a->text()), a);
        }
        ASSERT_FALSE(items.empty());
        std::vector<TOutcome> outcomes;
        QStringList faults;
        for (const auto& [path, action] : items) {
            if (const QString why = SkipReason(path); !why.isEmpty()) {
                outcomes.push_back({path, QStringLiteral("пропущен"), why});
                continue;
            }
            // Visibility and availability are asked right before the action's turn and not when it
            // is collected, because the items triggered earlier may have changed them. Neither
            // state is a fault.
            if (!action->isVisible()) {
                outcomes.push_back({path, QStringLiteral("скрыт"), QString()});
                continue;
            }
            if (!action->isEnabled()) {
                outcomes.push_back({path, QStringLiteral("недоступен"), QString()});
                continue;
            }
            if (Handlers(action) == 0) {
                outcomes.push_back({path, QStringLiteral("нет обработчика"), action->objectName()});
                faults << path + QStringLiteral(": нет обработчика (") + action->objectName() + QLatin1Char(')');
                continue;
            }
            TOutcome o = Act(path, action);
            // Stricter than the row popup's walk: here an action that leaves no visible trace is a
            // fault as well, besides an exception and a message about something unbuilt.
            if (o.Kind == QStringLiteral("исключение") || Unbuilt(o.Detail) || o.Kind == QStringLiteral("ничего не видно"))
                faults << path + QStringLiteral(" (") + action->objectName() + QStringLiteral("): ") + o.Kind + QLatin1Char(' ')
                        + o.Detail;
            outcomes.push_back(o);
        }
        PrintTable("Пункты меню и кнопки", outcomes);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    QTreeWidgetItem* NodeOf(const QString& AWorkName)
    {
        for (QTreeWidgetItemIterator it(Page().ReestrMenu); *it; ++it)
            if (const TReestrMenuItem* item = Page().NodeItem(*it); item && item->WorkName == AWorkName)
                return *it;
        return nullptr;
    }
    // Triggers every item of the list's popup menu on the first row of the registers of AWorkNames.
    void WalkGridPopup(const QStringList& AWorkNames)
    {
        std::vector<TOutcome> outcomes;
        QStringList faults;
        for (const QString& workName : AWorkNames) {
            QTreeWidgetItem* node = NodeOf(workName);
            ASSERT_NE(node, nullptr) << workName.toStdString();
            const QString path = NodePath(node);
            std::vector<std::pair<QString, QAction*>> items;
            // Opens the register anew and reports whether it has rows to act on. It runs before
            // each item, so what the item before it did to the list or the filter does not carry
            // over.
            auto reopen = [&] {
                FWatcher->Reset();
                Page().InitReestrMenuNode(node);
                Settle(30);
                return Page().CDS && Page().CDS->Active() && !Page().CDS->IsEmpty();
            };
            ASSERT_TRUE(reopen()) << workName.toStdString();
            // The popup is prepared before its items are collected. The collected actions are used
            // again after later Prepare calls, so this walk depends on the popup keeping the same
            // QAction objects.
            Page().GridPopup->Prepare(false);
            CollectMenu(Page().GridPopup->GridPopupMenu, path + QStringLiteral(" (меню строки)"), items);
            for (const auto& [item, action] : items) {
                // each item on the first row of the list as the register opens
                if (!reopen()) {
                    // Gives up the rest of this register's items but goes on with the next
                    // register.
                    faults << item + QStringLiteral(": список не открылся снова");
                    break;
                }
                Page().CDS->First();
                // Prepared again after the cursor is on the first row, so that the visibility and
                // availability tested next belong to that row.
                Page().GridPopup->Prepare(false);
                if (!action->isVisible()) {
                    outcomes.push_back({item, QStringLiteral("скрыт"), QString()});
                    continue;
                }
                if (!action->isEnabled()) {
                    outcomes.push_back({item, QStringLiteral("недоступен"), QString()});
                    continue;
                }
                if (Handlers(action) == 0) {
                    outcomes.push_back({item, QStringLiteral("нет обработчика"), action->objectName()});
                    faults << item + QStringLiteral(": нет обработчика (") + action->objectName() + QLatin1Char(')');
                    continue;
                }
                TOutcome o = Act(item, action);
                // the layout commands and the mass-operation choice change no window: listed, not failed
                if (o.Kind == QStringLiteral("исключение") || Unbuilt(o.Detail))
                    faults << item + QStringLiteral(" (") + action->objectName() + QStringLiteral("): ") + o.Kind
                            + QLatin1Char(' ') + o.Detail;
                outcomes.push_back(o);
            }
        }
        PrintTable("Меню строки списка", outcomes);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

TEST_F(ProgramWalkTest, EveryItemOfTheListPopupActsOnARow)
{
    // The names are WorkNames of the register tree, not captions. A name that is not in the tree
    // ends the walk at that point, so the registers after it are not visited.
    WalkGridPopup({QStringLiteral("Reestr2"), QStringLiteral("Reestr20"), QStringLiteral("Reestr16"), QStringLiteral("Reestr113"),
        QStringLiteral("Reestr157")});
}

TEST_F(ProgramWalkTest, EveryRegisterOfTheTreeOpensItsListAndItsFirstCardWithEachPageFirstHalf)
{
    WalkRegisters(0, 2);
}

TEST_F(ProgramWalkTest, EveryRegisterOfTheTreeOpensItsListAndItsFirstCardWithEachPageSecondHalf)
{
    WalkRegisters(1, 2);
}

TEST_F(ProgramWalkTest, EveryItemOfTheFirstMenusActs)
{
    WalkMenu(0, 2, true);
}

TEST_F(ProgramWalkTest, EveryItemOfTheOtherMenusActs)
{
    WalkMenu(1, 2, false);
}

// A note changed in the card of a register's first row is saved and read back from the database.
TEST_F(ProgramWalkTest, ACardOfEachKindSavesItsChangedNote)
{
    struct TCase {
        const char* WorkName;
        const char* Table;
    };
    // Each register is paired with its database table, because the saved note is read back by SQL
    // and not through the program's list.
    const TCase cases[] = {
        {"sAppartTable", "Appart"}, {"sLandTable", "Land"}, {"sUrFiz", "UrFiz"}, {"sArenda", "Arenda"}, {"sLArenda", "LArenda"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.WorkName);
        QTreeWidgetItem* node = NodeOf(QString::fromLatin1(c.WorkName));
        ASSERT_NE(node, nullptr);
        FWatcher->Reset();
        Page().InitReestrMenuNode(node);
        ASSERT_TRUE(Page().CDS && Page().CDS->Active() && !Page().CDS->IsEmpty());
        Page().CDS->First();
        const int id = Page().CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        // The record's ID is part of the note, for example "Проверено при обходе 126", so a note
        // written to the wrong record would not pass as the right one.
        const QString note = QStringLiteral("Проверено при обходе %1").arg(id);
        QString card, problem;
        // Set for the time the card is open and put back to false afterwards, so agreeing does not
        // leak into later steps.
        FWatcher->Agree = true;
        FWatcher->OnWindow = [&](QWidget* AWindow) {
            if (!card.isEmpty())
                return false;
            card = WindowClass(AWindow);
            QPointer<QWidget> w(AWindow);
            QTimer::singleShot(0, [&, w] {
                // Cards come in three shapes: a tree card with an embedded form, a contract block
                // that holds its card in ArCardFrm, and a plain card form. If none applies, a card
                // form is looked for among the window's children.
                auto* tree = dynamic_cast<objects::TCardFrm*>(w.data());
                auto* block = dynamic_cast<leases::TContractBlockCardForm*>(w.data());
                forms::TCardForm* form = tree ? tree->EmbeddedForm : dynamic_cast<forms::TCardForm*>(w.data());
                if (block)
                    form = block->ArCardFrm;
                if (!form)
                    form = ui::ChildOf<forms::TCardForm>(*w);
                if (!form || !form->CDS) {
                    problem = QStringLiteral("в окне нет карточки");
                } else {
                    // Editing starts through the outer window where there is one, as a user would
                    // do it, and on the form's own button otherwise. Saving below follows the same
                    // choice.
                    if (tree)
                        tree->EditBtnClick();
                    else if (block)
                        block->EditBtnClick();
                    else
                        form->Press(form->EditBtn);
                    Settle(20);
                    // Tested before the note is touched, so a card that refuses editing is
                    // reported as such and not as a note that was lost.
                    if (!form->IsEditMode())
                        problem = QStringLiteral("карточка не перешла в изменение");
                    else if (db::TField* f = form->CDS->FindField(QStringLiteral("Prim")); !f)
                        problem = QStringLiteral("в карточке нет поля Prim");
                    else {
                        form->CDS->Edit();
                        f->SetAsString(note);
                        if (tree)
                            tree->SaveBtnClick();
                        else if (block)
                            block->SaveBtnClick();
                        else
                            form->Press(form->SaveBtn);
                        Settle(20);
                        // A card still in edit mode after the save button means that the save was
                        // refused; this gives the reason before the database comparison fails.
                        if (form->IsEditMode())
                            problem = QStringLiteral("карточка осталась в изменении");
                    }
                }
                if (w)
                    FWatcher->CloseLater(w);
            });
            return true;
        };
        Page().ActionCard->trigger();
        Settle(30);
        FWatcher->OnWindow = nullptr;
        FWatcher->Agree = false;
        EXPECT_FALSE(card.isEmpty()) << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString() << " "
                                       << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
        // Reads the stored value, past any dataset the program holds. coalesce turns a null note
        // into an empty string, so an unsaved note shows up as a plain difference.
        EXPECT_EQ(Sql(std::string("select coalesce(Prim, '') from ") + c.Table + " where ID = " + std::to_string(id)),
            note.toStdString())
            << card.toStdString() << " " << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
        std::cout << c.Table << " " << id << ": " << card.toStdString()
                  << " :: " << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString() << "\n";
    }
}

// An outside document program asks, through the automation object the program fills, for a document to
// be linked to objects: the main window's mass-operation panel shows and holds the operation armed,
// with the document's values, for the user to pick objects and run it.
TEST_F(ProgramWalkTest, AnOutsideProgramArmsTheDocumentOperationOnTheMainWindowsPanel)
{
    // The folder holds the kernel's listening path. It is declared before the kernel and so is
    // destroyed after it, when nothing listens there any more.
    QTemporaryDir dir;
    client::TAppKernel kernel;
    // The hooks are filled before listening starts, so a request can find them from the first
    // connection on.
    client::FillAppKernelHooks(kernel.Hooks);
    ASSERT_TRUE(kernel.Listen(dir.filePath(QStringLiteral("appkernel"))));
    Main().show();
    Main().activateWindow();
    QApplication::setActiveWindow(&Main());
    Settle(100);
    QLocalSocket outside;
    outside.connectToServer(kernel.ListeningPath());
    ASSERT_TRUE(outside.waitForConnected(2000));
    rpc::TRpcRequest r;
    r.Member = QStringLiteral("MassOperAddDocToObject");
    r.Args = {Variant(int32_t(0)), Variant(QStringLiteral("NDoc")), Variant(QStringLiteral("ВХ-15")),
        Variant(TDateTime::EncodeDate(2026, 12, 1))};
    outside.write(rpc::EncodeFrame(rpc::EncodeRequest(r)));
    outside.flush();
    // The watcher is emptied after the request is sent but before events are processed again in
    // the loop below, where the panel's message is awaited.
    FWatcher->Reset();
    QElapsedTimer t;
    t.start();
    client::IMassOperWindow* panel = nullptr;
    auto* form = static_cast<client::massops::TMassOperFrm*>(nullptr);
    // Polls in steps of 50 for up to five seconds and stops as soon as the run button shows. The
    // panel is fetched anew each time because it may not exist yet at the start.
    while (t.elapsed() < 5000) {
        Settle(50);
        // MainMassOperList gives a callable that may be empty, so it is tested before it is called
        // for the panel.
        panel = client::MainMassOperList() ? client::MainMassOperList()() : nullptr;
        form = panel ? dynamic_cast<client::massops::TMassOperFrm*>(panel->Widget()) : nullptr;
        if (form && form->RunInitOperBtn->isVisibleTo(form))
            break;
    }
    ASSERT_NE(form, nullptr) << "the main window has its mass-operation panel";
    // Visibility is asked relative to the main window, which tells whether the panel itself is
    // shown there.
    EXPECT_TRUE(form->isVisibleTo(&Main()));
    EXPECT_TRUE(form->RunInitOperBtn->isVisibleTo(form)) << FWatcher->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        FWatcher->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Инициирована операция:\r\n\"Добавление документа")))
        << FWatcher->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FWatcher->Errors().isEmpty()) << FWatcher->Errors().join(QLatin1Char('\n')).toStdString();
    // Cancels the armed operation, so it does not stay on the main window's panel when the test
    // ends.
    form->CancelInitOperBtn->click();
    Settle(100);
}
