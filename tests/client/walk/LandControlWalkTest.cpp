// Land and property control as a clerk of a department that keeps them reaches them in ormdesk over the demo
// database: the plot's card from the land register opens on its land-control page, whose "Добавить" gives a
// new inspection of the plot's owner that inspects the plot, saved as the card shows it; the premises' card
// from the premises register lists the property-control inspections of the premises on a page of its own
// and adds one there.
#include "WalkFixture.h"
#include "client/claims_queue_land/QueueLandCards.h"
#include "client/claims_queue_land/ZkMainSpisForm.h"
#include "client/objects/CardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/Children.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelPageControl.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class LandControlWalkTest : public ProgramWalkFixture {
protected:
    // Visits the whole tree in its order and returns the first node whose menu item bears
    // AWorkName. Nodes without a menu item are passed over, and null means that no node matched,
    // so callers assert on the result.
    QTreeWidgetItem* NodeOf(const QString& AWorkName)
    {
        for (QTreeWidgetItemIterator it(Page().ReestrMenu); *it; ++it)
            if (const services::TReestrMenuItem* item = Page().NodeItem(*it); item && item->WorkName == AWorkName)
                return *it;
        return nullptr;
    }
};

// The card's land- or property-control page made current; its list, or none.
claims::TzkMainSpisFrm* ControlPage(QWidget& AWindow, const QString& AAlias = QStringLiteral("MZK"))
{
    // The panel is found by its object name, built from the alias: "MZK" gives "MZK_DockPanel",
    // the default, and "MIK" gives "MIK_DockPanel" for the premises' card.
    auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(AWindow, AAlias + QStringLiteral("_DockPanel"));
    if (!panel)
        return nullptr;
    // Climbs from the panel to the nearest tab widget around it. The panel may sit deeper than the
    // page itself, so a page matches when it is the panel or an ancestor of it.
    for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel))
                    tabs->setCurrentIndex(i);
            // Stops at the innermost tab widget; tab widgets further out keep their current page.
            break;
        }
    // Read after the page is made current. The result is null as well when the panel embeds no
    // form or a form of another type, so callers have one check for every way the page can be
    // absent.
    return dynamic_cast<claims::TzkMainSpisFrm*>(panel->EmbeddedForm());
}

TEST_F(LandControlWalkTest, APlotsLandControlPageAddsAnInspectionOfItsOwnerThatInspectsThePlot)
{
    // The order matters: the constant is changed in the database, then the cached constants are
    // dropped, and then the register menu is rebuilt, so that the menu is made with the new value.
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    services::ClearConstCache();
    Page().RebuildReestrMenu();
    QTreeWidgetItem* node = NodeOf(QStringLiteral("sLandTable"));
    ASSERT_NE(node, nullptr);
    Page().InitReestrMenuNode(node);
    ASSERT_TRUE(Page().CDS && Page().CDS->Locate(QStringLiteral("ID"), Variant(int32_t(203))));
    // The count taken beforehand lets the check below ask for exactly one more row, whatever
    // number of inspections the database holds at the start.
    const int before = std::stoi(Sql("select count(*) from zkMain"));

    QString card, problem, shown;
    // One handler serves both windows. The inspection opens from inside the work on the plot's
    // card, when card is already set, so its class has to be tested before the guard that turns
    // further windows away.
    FWatcher->OnWindow = [&](QWidget* AWindow) {
        const QString cls = WindowClass(AWindow);
        QPointer<QWidget> w(AWindow);
        if (cls == QLatin1String("TzkMainCardFrm")) {
            // the new inspection: what it took from the plot, then saved and closed
            QTimer::singleShot(0, [&, w] {
                // The cast gives null both when the window has been destroyed before the timer
                // fired and when it is of another class; either way the problem is noted instead
                // of a null pointer being used.
                auto* inspection = dynamic_cast<claims::TzkMainCardFrm*>(w.data());
                if (!inspection || !inspection->CDS) {
                    problem = QStringLiteral("в окне нет карточки проверки");
                } else {
                    // The objects page is made current and given time to settle before its detail
                    // dataset is read.
                    inspection->PageControl->setCurrentWidget(inspection->ObjTab);
                    Settle(20);
                    db::TDataSet* objects = inspection->DetailDataSet(QStringLiteral("Obj"));
                    // Joins the mode, the subject and the first inspected object with bars, as in
                    // "3|309|203". Without an object row the last part stays empty, giving
                    // "3|309|", so the comparison fails with a readable difference instead of
                    // reading a field of an empty dataset.
                    shown = QString::number(inspection->Mode()) + QLatin1Char('|')
                        + inspection->CDS->FieldByName(QStringLiteral("Subj_ID")).AsString() + QLatin1Char('|')
                        + (objects && objects->Active() && !objects->IsEmpty()
                                ? objects->FieldByName(QStringLiteral("Obj_ID")).AsString()
                                : QString());
                    inspection->Press(inspection->SaveBtn);
                    Settle(20);
                }
                // Saving may already have destroyed the window, which the guarded pointer shows by
                // turning null.
                if (w)
                    FWatcher->CloseLater(w);
            });
            return true;
        }
        if (!card.isEmpty())
            return false;
        card = cls;
        // The work is put off to the event loop so that the handler can return first. It captures
        // the test's locals by reference, so it must run before the test ends.
        QTimer::singleShot(0, [&, w] {
            auto* tree = dynamic_cast<objects::TCardFrm*>(w.data());
            // A tree card keeps the real card in an embedded form, and the search for the page
            // starts there; any other window is searched itself.
            QWidget* host = tree && tree->EmbeddedForm ? static_cast<QWidget*>(tree->EmbeddedForm) : w.data();
            claims::TzkMainSpisFrm* list = host ? ControlPage(*host) : nullptr;
            Settle(20);
            // The button's state is tested first because click() on a disabled button does
            // nothing, and the test would then fail later without saying why.
            if (!list)
                problem = QStringLiteral("у карточки участка нет страницы земельного контроля");
            else if (!list->AddBtn->isVisible() || !list->AddBtn->isEnabled())
                problem = QStringLiteral("на странице нельзя добавить проверку");
            else
                list->AddBtn->click();
            if (w)
                FWatcher->CloseLater(w);
        });
        return true;
    };
    Page().ActionCard->trigger();
    Settle(30);
    // The handler refers to this test's local variables, so it is taken off before they go out of
    // scope.
    FWatcher->OnWindow = nullptr;
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString() << " " << card.toStdString() << " "
                                   << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(shown, QStringLiteral("3|309|203")) << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(std::stoi(Sql("select count(*) from zkMain")), before + 1);
    // Reads the newest inspection back from the database, so the saved row is checked and not just
    // what the card displayed. The join needs an object row too: an inspection saved without one
    // would give no "309|203|195".
    EXPECT_EQ(Sql("select m.Subj_ID || '|' || o.Obj_ID || '|' || m.zkSpReestr_ID from zkMain m join zkObj o on o.zkMain_ID = "
                  "m.ID where m.ID = (select max(ID) from zkMain)"),
        "309|203|195");
    EXPECT_TRUE(FWatcher->Errors().isEmpty()) << FWatcher->Errors().join(QStringLiteral(" / ")).toStdString();
}

TEST_F(LandControlWalkTest, APremisesPropertyControlPageListsItsInspectionsAndAddsOneThatInspectsThePremises)
{
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    services::ClearConstCache();
    Page().RebuildReestrMenu();
    QTreeWidgetItem* node = NodeOf(QStringLiteral("Reestr2"));
    ASSERT_NE(node, nullptr);
    // the program may start on the premises register already: chosen again, it would ask for a filter
    if (!Page().ReestrMenuItem || Page().ReestrMenuItem->WorkName != QLatin1String("Reestr2"))
        Page().InitReestrMenuNode(node);
    ASSERT_TRUE(Page().CDS && Page().CDS->Locate(QStringLiteral("ID"), Variant(int32_t(126))));
    // Taken before the card opens, for the same comparison with one more row at the end.
    const int before = std::stoi(Sql("select count(*) from zkMain"));

    QString card, problem, listed, shown;
    FWatcher->OnWindow = [&](QWidget* AWindow) {
        const QString cls = WindowClass(AWindow);
        QPointer<QWidget> w(AWindow);
        if (cls == QLatin1String("TzkMainCardFrm")) {
            QTimer::singleShot(0, [&, w] {
                auto* inspection = dynamic_cast<claims::TzkMainCardFrm*>(w.data());
                if (!inspection || !inspection->CDS) {
                    problem = QStringLiteral("в окне нет карточки проверки");
                } else {
                    inspection->PageControl->setCurrentWidget(inspection->ObjTab);
                    Settle(20);
                    db::TDataSet* objects = inspection->DetailDataSet(QStringLiteral("Obj"));
                    // The order differs from the plot's test: mode, object, register. Here
                    // "3|126|198" means that the inspection took premises 126 and register 198;
                    // the subject is left out because it may be chosen below.
                    shown = QString::number(inspection->Mode()) + QLatin1Char('|')
                        + (objects && objects->Active() && !objects->IsEmpty()
                                ? objects->FieldByName(QStringLiteral("Obj_ID")).AsString()
                                : QString())
                        + QLatin1Char('|') + inspection->CDS->FieldByName(QStringLiteral("zkSpReestr_ID")).AsString();
                    // the subject is the clerk's to choose when the premises bring none
                    if (inspection->CDS->FieldByName(QStringLiteral("Subj_ID")).IsNull()) {
                        // The dataset has to be in an editing state before the subject is set. A
                        // new record may already be in one, so Edit is called just when it is in
                        // neither the edit nor the insert state.
                        if (inspection->CDS->State() != db::dsEdit && inspection->CDS->State() != db::dsInsert)
                            inspection->CDS->Edit();
                        inspection->SetSubject(302);
                    }
                    inspection->Press(inspection->SaveBtn);
                    Settle(20);
                }
                if (w)
                    FWatcher->CloseLater(w);
            });
            return true;
        }
        if (!card.isEmpty())
            return false;
        card = cls;
        QTimer::singleShot(0, [&, w] {
            auto* tree = dynamic_cast<objects::TCardFrm*>(w.data());
            QWidget* host = tree && tree->EmbeddedForm ? static_cast<QWidget*>(tree->EmbeddedForm) : w.data();
            // The alias "MIK" picks the property-control page instead of the default land-control
            // one.
            claims::TzkMainSpisFrm* list = host ? ControlPage(*host, QStringLiteral("MIK")) : nullptr;
            Settle(20);
            if (!list || !list->CDS) {
                problem = QStringLiteral("у карточки помещения нет страницы имущественного контроля");
            } else {
                QStringList ids;
                // Collects the IDs before the add button is clicked, so the new inspection cannot
                // be among them. One record with ID 2 gives "2"; an empty list gives an empty
                // string and fails the comparison.
                for (list->CDS->First(); !list->CDS->Eof(); list->CDS->Next())
                    ids << list->CDS->FieldByName(QStringLiteral("ID")).AsString();
                listed = ids.join(QLatin1Char(','));
                if (!list->AddBtn->isVisible() || !list->AddBtn->isEnabled())
                    problem = QStringLiteral("на странице нельзя добавить проверку");
                else
                    list->AddBtn->click();
            }
            if (w)
                FWatcher->CloseLater(w);
        });
        return true;
    };
    Page().ActionCard->trigger();
    Settle(30);
    FWatcher->OnWindow = nullptr;
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString() << " " << card.toStdString() << " "
                                   << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(listed, QStringLiteral("2")) << "the demo's inspection of the warehouse";
    EXPECT_EQ(shown, QStringLiteral("3|126|198")) << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(std::stoi(Sql("select count(*) from zkMain")), before + 1);
    // Besides the object and the register, the saved row must hold the category and plan duration,
    // which this test never sets itself: they have to come from the program.
    EXPECT_EQ(
        Sql("select o.Obj_ID || '|' || m.zkSpReestr_ID || '|' || m.zkSpKat_ID || '|' || m.zkSpPlanDuration_ID from zkMain m "
            "join zkObj o on o.zkMain_ID = m.ID where m.ID = (select max(ID) from zkMain)"),
        "126|198|1|1");
    EXPECT_TRUE(FWatcher->Errors().isEmpty()) << FWatcher->Errors().join(QStringLiteral(" / ")).toStdString();
}

} // namespace
