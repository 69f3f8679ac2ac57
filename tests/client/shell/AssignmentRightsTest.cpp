// The assignment of a lease contract over a real ormhost on the demo database: the lease card's button opens
// the wizard on the card's subjects; the checks refuse what the clerk left out or got wrong; the current
// tenant's row closes the day before and a contract without a main subject gets both a previous-tenant row
// and a new main row; the card's save writes them.
#include "LeaseCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/contracts/AssignmentRightsWizard.h"
#include "client/leases/ArCardForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TAssignmentRightsWizardFrm;
using client::leases::TArCardFrm;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d);
}

class AssignmentRightsTest : public LeaseCardTest {
protected:
    // The wizard the card's button shows, driven while it is shown.
    void WithWizard(TArCardFrm& ACard, const std::function<void(TAssignmentRightsWizardFrm&)>& AWork)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TAssignmentRightsWizardFrm*>(w); f && f->isVisible()) {
                    ran = true;
                    AWork(*f);
                    if (f->isVisible())
                        f->reject();
                    return;
                }
        });
        ACard.AssignmentRightsBtn->click();
        EXPECT_TRUE(ran) << "the button shows the wizard";
    }
    // The subject rows of the card as "kind:subject:begin:end" in key order.
    static std::string Rows(db::TDataSet& ARows)
    {
        QStringList r;
        for (ARows.First(); !ARows.Eof(); ARows.Next()) {
            auto day = [&](const char* f) {
                const db::TField& x = ARows.FieldByName(QString::fromLatin1(f));
                return x.IsNull() ? QString() : x.AsDateTime().ToQDate().toString(QStringLiteral("yyyy-MM-dd"));
            };
            r << QStringLiteral("%1:%2:%3:%4")
                     .arg(ARows.FieldByName(QStringLiteral("SpSubjType_ID")).AsInteger())
                     .arg(ARows.FieldByName(QStringLiteral("Subj_ID")).AsInteger())
                     .arg(day("BegDat"), day("EndDat"));
        }
        r.sort();
        return r.join(QLatin1Char(',')).toStdString();
    }
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes; }
};

TEST_F(AssignmentRightsTest, TheChecksRefuseInTheirOrderAndTheTenantsRowClosesTheDayBefore)
{
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    ASSERT_TRUE(card.AssignmentRightsBtn->isEnabled());
    WithWizard(card, [&](TAssignmentRightsWizardFrm& w) {
        EXPECT_EQ(w.OldArendatorID, 300) << "the contract's main subject";
        EXPECT_EQ(w.TekArIDEdit->text(), QStringLiteral("300"));
        struct Case {
            const char *Tek, *New;
            bool WithDate;
            const char* Error;
        } cases[] = {
            {"", "305", true, "Текущий субъект договора обязательно должен быть указан!"},
            {"30x", "305", true, "Код текущего субъекта указан не корректно!"},
            {"300", "", true, "Новый субъект обязательно должен быть указан!"},
            {"300", "300", true, "Новый субъект совпадает с текущим субъектом!"},
            {"301", "305", true, "Один из субъектов указан не верно!\r\nОтсутствует субъект: \""},
            {"300", "305", false, "Дата актуализации нового субъекта обязательно должна быть указана!"},
            {"300", "305", true, ""},
        };
        for (const Case& c : cases) {
            w.TekArIDEdit->setText(QString::fromUtf8(c.Tek));
            w.NewArIDEdit->setText(QString::fromUtf8(c.New));
            w.SetDate(c.WithDate ? Day(2025, 1, 10) : TDateTime());
            const QString error = w.CheckInput();
            SCOPED_TRACE(c.Error);
            if (*c.Error)
                EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Error))) << error.toStdString();
            else
                EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        }
        // a date before the tenant's own beginning is refused and nothing changes
        const std::string before = Rows(*w.SubjCDS);
        {
            MessageLog boxes;
            EXPECT_FALSE(w.DoAssignment(Day(2022, 3, 1)));
            EXPECT_EQ(boxes.Texts.join(QString()),
                QStringLiteral("Дата начала действия текущего субъекта (01.03.2022) позже предполагаемой даты окончания "
                               "(28.02.2022)!"));
        }
        EXPECT_EQ(Rows(*w.SubjCDS), before);
        w.SetDate(Day(2025, 1, 10));
        w.OkBtn->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    db::TDataSet* subjects = card.DetailDataSet(QStringLiteral("ArSubj"));
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(Rows(*subjects), "10:300:2022-03-01:2025-01-09,1:305:2025-01-10:,2:307:2023-05-01:2025-04-30");
    card.Press(card.SaveBtn);
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(
        Sql("select string_agg(SpSubjType_ID || ':' || Subj_ID || ':' || BegDat::date || ':' || coalesce(EndDat::date::text, '')"
            " || ':' || coalesce(IsTestator, ''), ',' order by SpSubjType_ID desc) from ArSubj where Key_ID = 1"),
        "10:300:2022-03-01:2025-01-09:N,2:307:2023-05-01:2025-04-30:N,1:305:2025-01-10::");
}

TEST_F(AssignmentRightsTest, AContractWithoutAMainSubjectGetsAPreviousTenantRowAndANewMainRow)
{
    Sql("delete from ArSubj where Key_ID = 2; select 1");
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    WithWizard(card, [&](TAssignmentRightsWizardFrm& w) {
        EXPECT_EQ(w.OldArendatorID, 0);
        EXPECT_TRUE(w.TekArIDEdit->text().isEmpty());
        w.TekArIDEdit->setText(QStringLiteral("301"));
        w.NewArIDEdit->setText(QStringLiteral("305"));
        w.SetDate(Day(2025, 1, 10));
        EXPECT_EQ(w.CheckInput(), QString()) << "no main subject: any two subjects";
        EXPECT_TRUE(w.DoAssignment(w.Date()));
        w.accept();
    });
    db::TDataSet* subjects = card.DetailDataSet(QStringLiteral("ArSubj"));
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(Rows(*subjects), "10:301:2025-01-09:,1:305:2025-01-10:");
    {
        // the contract's row read before the wizard names no tenant: the card asks, and goes on
        MessageLog boxes;
        card.Press(card.SaveBtn);
        EXPECT_TRUE(boxes.Texts.join(QString()).contains(QStringLiteral("Не указан субъект")))
            << boxes.Texts.join(QString()).toStdString();
    }
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select count(*) || ':' || min(Key_ID) from ArSubj where Key_ID = 2 and Arenda_ID = 2"), "2:2");
}

TEST_F(AssignmentRightsTest, AnHeirsAssignmentSavesTheCardAndMovesTheAccrualsToTheNewTenant)
{
    ASSERT_EQ(Sql("select count(*) from UNachPlat where Arenda_ID = 1 and Subj_ID = 300"), "4");
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    QStringList asked;
    WithWizard(card, [&](TAssignmentRightsWizardFrm& w) {
        w.NewArIDEdit->setText(QStringLiteral("305"));
        w.SetDate(Day(2025, 1, 10));
        w.IsTestatorCB->setChecked(true);
        MessageLog boxes; // "Да" to the question of the transfer
        w.OkBtn->click();
        asked = boxes.Texts;
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(asked.join(QString()).contains(QStringLiteral("Вся финансовая информация по данному договору будет перенесена")))
        << asked.join(QStringLiteral("\n")).toStdString();
    // the wizard saves the card without its number rules and without asking for the tenant it has just set
    EXPECT_FALSE(asked.join(QString()).contains(QStringLiteral("Не указан субъект")))
        << asked.join(QStringLiteral("\n")).toStdString();
    // the card was saved by the wizard, then the server moved the accruals and payments
    EXPECT_EQ(
        Sql("select SpSubjType_ID || ':' || IsTestator || ':' || EndDat::date from ArSubj where Key_ID = 1 and Subj_ID = 300"),
        "10:Y:2025-01-09")
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select count(*) filter (where Subj_ID = 305) || ':' || count(*) filter (where Subj_ID = 300) from UNachPlat "
                  "where Arenda_ID = 1"),
        "4:0");
}

} // namespace

// "Переуступка права" on the card's drop-down and its button: hidden where the contract's kind disallows
// reassigning rights, disabled in view mode and for a user without the register's right 38, enabled and
// running in edit mode with it; the wizard's entry refuses whenever the item would be disabled.
TEST_F(AssignmentRightsTest, TheItemFollowsTheKindTheModeAndTheUsersRight)
{
    struct TState {
        bool Visible, Enabled, Runs;
    };
    const auto stateOf = [](TArCardFrm& ACard) {
        ACard.OperationPopupMenuPopup();
        QAction* item = ACard.OperationPopupMenu->findChild<QAction*>(QStringLiteral("AssignmentRightsWizardItem"));
        EXPECT_EQ(ACard.AssignmentRightsBtn->isEnabled(), item->isEnabled()) << "the button follows the item";
        bool ran = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TAssignmentRightsWizardFrm*>(w); f && f->isVisible()) {
                    ran = true;
                    f->reject();
                }
        });
        // the entry itself, as if reached without the item's state
        ACard.AssignmentRightsWizardItemClick();
        return TState {item->isVisible(), item->isEnabled(), ran};
    };
    const auto expect = [](const TState& AState, TState AWanted, const char* AWhat) {
        SCOPED_TRACE(AWhat);
        EXPECT_EQ(AState.Visible, AWanted.Visible);
        EXPECT_EQ(AState.Enabled, AWanted.Enabled);
        EXPECT_EQ(AState.Runs, AWanted.Runs);
    };
    MessageLog messages;
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    {
        for (const int mode : {1, 2}) {
            TArCardFrm card;
            ASSERT_TRUE(Open(card, page, mode));
            card.show();
            expect(stateOf(card), {true, mode == 2, mode == 2}, mode == 1 ? "view mode" : "edit mode");
        }
        Sql("update SpArDogType set ReassignRightsDisabled = 'Y' where ID = 113; select 1");
        FServices->RefBook(QStringLiteral("SpArDogTypeCDS")).Close();
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        expect(stateOf(card), {false, false, false}, "a kind without reassignment");
        EXPECT_FALSE(card.AssignmentRightsBtn->isVisibleTo(&card));
        Sql("update SpArDogType set ReassignRightsDisabled = null where ID = 113; select 1");
        FServices->RefBook(QStringLiteral("SpArDogTypeCDS")).Close();
    }
    // a clerk who may view and edit the lease register but holds no right to reassign
    Sql("insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID, "
        "AdmSpOper_ID, TableName, SpTableName, Icon_ID, WithBase) values "
        "(15163, 15163, null, 'Аренда имущества', 'Reestr113', 113, null, null, null, 'Arenda', null, 20, 1), "
        "(15164, 15163, 15163, 'Просмотр', 'Reestr113View', 113, 1, null, null, 'Arenda', null, 21, 1), "
        "(15165, 15163, 15163, 'Изменение', 'Reestr113Edit', 113, 2, null, null, 'Arenda', null, 22, 1); "
        "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values "
        "(15166, 3, 15164, 0, 'N', 1, 1, now()), (15167, 3, 15165, 0, 'N', 1, 1, now()); select 1");
    // the list row read before stays, the card is opened in the clerk's session
    LogInAs(3, QStringLiteral("ivanova"));
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    expect(stateOf(card), {true, false, false}, "a user without the right");
}
