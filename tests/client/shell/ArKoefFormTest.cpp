// The coefficients and parts of premises of a lease object (T_ArKoefFrm) over the real server and demo
// database, opened from the lease card's objects page: the import from the object's card into an empty
// contract object, saved with the card; a repeated import asked, replacing and never doubling; refused by
// the administrator; the parts' own rows kept apart from the object's.
#include "LeaseCardFixture.h"
#include "client/datamodule/OwningWindows.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/PartsForm.h"
#include "client/details/contracts/_ArKoefForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::details::T_ArKoefFrm;

namespace {

// The rows of a dataset as kind=value (or kind alone), sorted.
QStringList Rows(db::TDataSet* ADataSet, const char* AKind, const char* AValue = nullptr)
{
    QStringList l;
    if (!ADataSet || !ADataSet->Active())
        return l;
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
        QString s = ADataSet->FieldByName(QString::fromLatin1(AKind)).AsString();
        if (AValue)
            s += QLatin1Char('=') + QString::number(ADataSet->FieldByName(QString::fromLatin1(AValue)).AsFloat());
        l << s;
    }
    l.sort();
    return l;
}

struct TSeen {
    QString Caption;
    QStringList Koef, Nazn, Desc, Parts, PartKoef;
    bool PartsShown = false;
};

} // namespace

class ArKoefFormTest : public LeaseCardTest {
protected:
    // Opens the lease AID in mode AMode on its objects page and runs AStep in the window of its first object.
    void InWindowOf(int AID, int AMode, std::function<void(T_ArKoefFrm&)> AStep, bool ASave)
    {
        // a locked contract opens its objects for viewing only; the demo's lock of the warehouse is lifted
        Sql("delete from CardLock where Key_ID = " + std::to_string(AID) + "; select 1");
        TMain main(*FDM);
        TMainReestrPage* page = LeaseList(main, AID);
        ASSERT_NE(page, nullptr);
        client::leases::TArCardFrm card;
        ASSERT_TRUE(Open(card, page, AMode));
        card.show();
        card.ShowPage(QStringLiteral("ArObjTab"));
        auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        ASSERT_NE(objects, nullptr);
        ASSERT_FALSE(objects->KoefBtn->isHidden());
        StepInModal<T_ArKoefFrm>(std::move(AStep));
        objects->KoefBtn->click();
        if (ASave) {
            card.Press(card.SaveBtn);
            EXPECT_FALSE(card.isVisible());
        } else
            card.CancelUpdatesCDS();
    }
    static TSeen Seen(T_ArKoefFrm& AWindow)
    {
        TSeen s;
        s.Caption = AWindow.windowTitle();
        s.Koef = Rows(AWindow._KCDS, "SpKoef_ID", "Val");
        s.Nazn = Rows(AWindow._ANaznCDS, "SpNazn_ID", "Val");
        s.Desc = Rows(AWindow._DescCDS, "SpPartsHar_ID");
        s.Parts = Rows(AWindow._PartsCDS, "SpPartsName_ID");
        s.PartsShown = !AWindow.RightPanel->isHidden();
        if (AWindow._PartsCDS && !AWindow._PartsCDS->IsEmpty()) {
            AWindow._PartsCDS->First();
            s.PartKoef = Rows(AWindow._PartsFrm->_PartsKCDS, "SpKoef_ID", "Val");
        }
        return s;
    }
};

TEST_F(ArKoefFormTest, TheObjectsCardIsImportedIntoAnEmptyContractObjectAndSavedWithTheCard)
{
    MessageLog messages;
    TSeen before, after;
    InWindowOf(
        3, 2,
        [&](T_ArKoefFrm& AWindow) {
            before = Seen(AWindow);
            // nothing is asked of an empty contract object; the area stays the object's own
            AWindow.ImportBtn->click();
            after = Seen(AWindow);
            AWindow.OkBtn->click();
        },
        true);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(before.Caption, QStringLiteral("Коэффициенты и части помещений объекта договора"));
    EXPECT_TRUE(before.PartsShown);
    EXPECT_TRUE(before.Koef.isEmpty());
    EXPECT_TRUE(before.Parts.isEmpty());
    EXPECT_EQ(after.Koef, QStringList {QStringLiteral("10=1")});
    EXPECT_EQ(after.Nazn, QStringList {QStringLiteral("3=0.8")});
    EXPECT_EQ(after.Desc, QStringList {QStringLiteral("6")});
    EXPECT_EQ(after.Parts, QStringList {QStringLiteral("1")});
    EXPECT_EQ(after.PartKoef, QStringList {QStringLiteral("3=48.5")});
    // the copies carry the contract object's keys; the part's rows hang on the new part
    EXPECT_EQ(Sql("select string_agg(SpKoef_ID || '/' || Key_ID || '/' || Arenda_ID, ',') from Koef where ArObj_ID = 4 and "
                  "Key_ID = 126"),
        "10/126/3");
    EXPECT_EQ(
        Sql("select string_agg(SpNazn_ID || '/' || Arenda_ID, ',') from PartsNazn where ArObj_ID = 4 and Parts_ID = 126"), "3/3");
    EXPECT_EQ(Sql("select string_agg(SpPartsHar_ID || '/' || Arenda_ID, ',') from PartsDesc where ArObj_ID = 4"), "6/3");
    EXPECT_EQ(Sql("select count(*) || '/' || min(Key_ID) || '/' || min(Arenda_ID) from Parts where ArObj_ID = 4"), "1/126/3");
    EXPECT_EQ(Sql("select string_agg(k.SpKoef_ID || '=' || k.Val::float8, ',') from Koef k join Parts p on p.ID = k.Key_ID "
                  "where p.ArObj_ID = 4"),
        "3=48.5");
    EXPECT_EQ(
        Sql("select string_agg(n.SpNazn_ID::text, ',') from PartsNazn n join Parts p on p.ID = n.Parts_ID where p.ArObj_ID = 4"),
        "1");

    // a second import asks, then replaces: nothing doubles
    messages.Texts.clear();
    TSeen again;
    InWindowOf(
        3, 2,
        [&](T_ArKoefFrm& AWindow) {
            AWindow.ImportBtn->click();
            again = Seen(AWindow);
            AWindow.OkBtn->click();
        },
        true);
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Имеющаяся информация будет заменена!")});
    EXPECT_EQ(again.Koef, after.Koef);
    EXPECT_EQ(again.Parts, after.Parts);
    EXPECT_EQ(again.PartKoef, after.PartKoef);
    EXPECT_EQ(Sql("select count(*) from Parts where ArObj_ID = 4"), "1");
    EXPECT_EQ(Sql("select count(*) from Koef k join Parts p on p.ID = k.Key_ID where p.ArObj_ID = 4"), "1");

    // the administrator refuses a repeated import: the rows stay as they were
    Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, 'DenyRepeatImportKoef', "
        "'DenyRepeatImportKoef', 'Y', 'Y' from Const; select 1");
    client::services::ClearConstCache();
    messages.Texts.clear();
    TSeen refused;
    InWindowOf(
        3, 2,
        [&](T_ArKoefFrm& AWindow) {
            AWindow.ImportBtn->click();
            refused = Seen(AWindow);
            AWindow.CancelBtn->click();
        },
        false);
    EXPECT_EQ(
        messages.Texts, QStringList {QStringLiteral("Операция ПОВТОРНОГО импорта коэффициентов запрещена администратором")});
    EXPECT_EQ(refused.Koef, after.Koef);
    EXPECT_EQ(refused.Parts, after.Parts);
}

TEST_F(ArKoefFormTest, ThePartsOwnRowsStayWithTheirPartsInViewMode)
{
    MessageLog messages;
    TSeen seen;
    bool importEnabled = true;
    QString closeCaption;
    InWindowOf(
        1, 1,
        [&](T_ArKoefFrm& AWindow) {
            seen = Seen(AWindow);
            importEnabled = AWindow.ImportBtn->isEnabled();
            closeCaption = AWindow.CancelBtn->text();
            AWindow.CancelBtn->click();
        },
        false);
    // the contract object's own purposes and coefficients, not those of its two parts
    EXPECT_TRUE(seen.Koef.isEmpty()) << seen.Koef.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(seen.Nazn.isEmpty()) << seen.Nazn.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(seen.Parts, (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_FALSE(importEnabled);
    EXPECT_EQ(closeCaption, QStringLiteral("Закрыть"));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(ArKoefFormTest, EnteringAPanelMakesItsFormTheOneTheRowsRulesActOn)
{
    MessageLog messages;
    // (the form the user entered, the current name, the form registered under it, whether the rules run on its rows)
    QStringList seen;
    InWindowOf(
        1, 2,
        [&](T_ArKoefFrm& AWindow) {
            auto& windows = client::services::Services().Windows();
            auto current = [&](const char* AName) { return windows.Find(QString::fromLatin1(AName)); };
            auto enter = [](QWidget* APanel) {
                for (QWidget* w : APanel->findChildren<QWidget*>())
                    if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
                        w->setFocus();
                        QApplication::processEvents();
                        return true;
                    }
                return false;
            };
            using client::datasets::IOwningWindow;
            auto* part = dynamic_cast<IOwningWindow*>(AWindow._PartsFrm->_PartsKFrm);
            auto* own = dynamic_cast<IOwningWindow*>(AWindow._KFrm);
            // the parts form made its part's coefficients current after the object's were made
            seen << (current("Tek_KFrm") == part ? QStringLiteral("part first") : QStringLiteral("own first"));
            AWindow.PageControl->setCurrentWidget(AWindow.KoefTab);
            QApplication::processEvents();
            if (!enter(AWindow.KoefTab))
                seen << QStringLiteral("no editor on the coefficients");
            seen << (current("Tek_KFrm") == own ? QStringLiteral("own") : QStringLiteral("not own"));
            seen << (client::datasets::GateWindow(windows, QStringLiteral("Tek_KFrm"), *AWindow._KCDS)
                    ? QStringLiteral("rules run")
                    : QStringLiteral("rules gated"));
            AWindow.PageControl->setCurrentWidget(AWindow.NaznTab);
            QApplication::processEvents();
            enter(AWindow.NaznTab);
            seen << (current("Tek_NaznFrm") == dynamic_cast<IOwningWindow*>(AWindow._NaznFrm) ? QStringLiteral("own purposes")
                                                                                              : QStringLiteral("other purposes"));
            // back in a part's coefficients: that part's form again
            AWindow._PartsFrm->PartsPageControl->setCurrentIndex(0);
            QApplication::processEvents();
            enter(AWindow._PartsFrm->_PartsKFrm);
            seen << (current("Tek_KFrm") == part ? QStringLiteral("part") : QStringLiteral("not part"));
            AWindow.CancelBtn->click();
        },
        false);
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("part first"), QStringLiteral("own"), QStringLiteral("rules run"),
            QStringLiteral("own purposes"), QStringLiteral("part")}));
}
