// The re-split and rollback-reason dialogs over a real ormhost on the demo database: the service's
// refusals, the dialog's checks of the two sums and the contract editor, the split the program's own
// dialog hands to the server, and the reason dialog that lets an automatic operation be rolled back
// with its trimmed reason.
#include "MainWindowFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/payments/RePlatForms.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/shell/Main.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Payment row 7 (37 037,01 of document 1 onto contract 1, subject 300) with the fields of the
// accruals' list; AState in place of its own state.
constexpr const char* kRow = "select n.ID, n.SpUNPReestr_ID, n.Subj_ID, n.Arenda_ID, n.UPPJournal_ID, n.SpUNPType_ID, n.SpKBK_ID,"
                             " n.Summa, n.Dat, n.Prim, %1 as SpUNPState_ID, t.SpMainNPType_ID, t.Name as UNPType, u.FullName,"
                             " a.DogNum, a.DogDat, k.KBK from UNachPlat n left join SpUNPType t on t.ID = n.SpUNPType_ID"
                             " left join UrFiz u on u.ID = n.Subj_ID left join AllArendaTableView a on a.ID = n.Arenda_ID"
                             " left join SpKBK k on k.ID = n.SpKBK_ID where n.ID = %2";

class RePlatDialogsTest : public MainWindowBaseTest {
protected:
    std::unique_ptr<TOrmelClientDataSet> Row(int AState = 2, int AID = 7)
    {
        return services::CreateTempDataSet(QString::fromLatin1(kRow).arg(AState).arg(AID));
    }
};

// Runs AFill on the modal dialog of class T as soon as it shows, then presses its OK button.
template <typename T> struct TDialogDriver {
    std::function<void(T&)> Fill;
    bool Seen = false;
    QTimer Timer;
    explicit TDialogDriver(std::function<void(T&)> AFill)
        : Fill(std::move(AFill))
    {
        Timer.setInterval(50);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!d || Seen)
                return;
            Seen = true;
            Fill(*d);
            d->OkBtn->click();
        });
        Timer.start();
    }
};

} // namespace

TEST_F(RePlatDialogsTest, OnlyACurrentPaymentRowIsReSplit)
{
    TMain main(*FDM);
    struct TCase {
        int State, ID;
        const char* Info;
    };
    const TCase cases[] = {{3, 7, "Операция применима только для АКТУАЛЬНЫХ поступлений!"},
        {2, 1, "Операция применима только для поступлений!"}}; // row 1 is an accrual
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Info);
        Infos.clear();
        auto row = Row(c.State, c.ID);
        EXPECT_FALSE(services::RePlat(nullptr, row.get(), QString()));
        EXPECT_EQ(Infos, QStringList {QString::fromUtf8(c.Info)});
    }
}

TEST_F(RePlatDialogsTest, TheTwoSumsStayWithinTheRowAndTheContractChangesOnlyFromTheList)
{
    TMain main(*FDM);
    auto row = Row();
    payments::TURePlatFrm frm;
    frm.Init(nullptr, row.get(), 21, 22);
    // the row's kind is the first default: its whole sum there
    Currency s1, s2;
    ASSERT_TRUE(frm.SplitSum(1, s1));
    EXPECT_EQ(s1, Currency::FromDouble(37037.01));
    EXPECT_EQ(frm.ArendaID, 1);
    EXPECT_EQ(frm.SubjID, 300);

    struct TCase {
        const char *Sum1, *Sum2, *Error;
    };
    const TCase cases[] = {{"37000,00", "37,01", ""},
        {"37000,00", "37,02", "Общая сумма перераспределяемых средств (37037,02 руб.) превышает исходную сумму ( 37037,01 руб.)"},
        {"", "37037,01", ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Sum2);
        frm.SumEdit1->setText(QString::fromUtf8(c.Sum1));
        frm.SumEdit2->setText(QString::fromUtf8(c.Sum2));
        EXPECT_EQ(frm.Execute(), QString::fromUtf8(c.Error));
    }
    // the rest of the row's sum; a sum typed over it lowers the other one
    frm.SumEdit1->setText(QStringLiteral("30000,00"));
    frm.SumEdit2->clear();
    frm.RestBtnClick(2);
    EXPECT_EQ(frm.SumEdit2->text(), QStringLiteral("7037,01"));
    frm.SumEdit1->setText(QStringLiteral("36000,00"));
    frm.SumValidated(1);
    EXPECT_EQ(frm.SumEdit2->text(), QStringLiteral("1037,01"));

    Errors.clear();
    EXPECT_FALSE(frm.ContractEdited(QStringLiteral("3")));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Для смены договора воспользуйтесь кнопкой \"Договор\"")});
    EXPECT_EQ(frm.ArendaID, 1);
    // the register keeps payments per contract: the contract may not be cleared either
    Errors.clear();
    EXPECT_FALSE(frm.ContractEdited(QString()));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Договор обязательно должен быть указан!!!")});
}

TEST_F(RePlatDialogsTest, TheDialogsSplitIsWrittenByTheServer)
{
    TMain main(*FDM);
    auto row = Row();
    {
        TDialogDriver<payments::TURePlatFrm> driver([](payments::TURePlatFrm& d) {
            d.SetSplitType(1, 21);
            d.SetSplitType(2, 22);
            d.SumEdit1->setText(QStringLiteral("37000,00"));
            d.SumEdit2->setText(QStringLiteral("37,01"));
        });
        ASSERT_TRUE(services::RePlat(nullptr, row.get(), QString())) << (Errors + Warnings).join('|').toStdString();
        EXPECT_TRUE(driver.Seen);
    }
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', SpUNPType_ID, Summa, Arenda_ID, Subj_ID), ' ' order by Summa) from UNachPlat "
                  "where UPPJournal_ID = 1 and SpUNPState_ID = 2"),
        "22:37.01:1:300 21:37000.00:1:300");
}

TEST_F(RePlatDialogsTest, TheReasonDialogRollsTheOperationBackWithItsReason)
{
    TMain main(*FDM);
    auto journal = services::CreateTempDataSet(
        QStringLiteral("select ID, SpPlatOperType_ID, PlatOperOtkat_ID from UPlatOper where ID = 3"));
    struct TCase {
        const char* Reason;
        bool Done;
    };
    // a blank reason is refused first, then a reason with blanks around it is kept trimmed
    const TCase cases[] = {{"   ", false}, {"  Ошибочное распределение ", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Reason);
        Warnings.clear();
        TDialogDriver<payments::TPrichinaOtkazaFrm> driver(
            [&](payments::TPrichinaOtkazaFrm& d) { d.PrichinaMemo->setPlainText(QString::fromUtf8(c.Reason)); });
        const int oper = services::RollbackPlatOper(journal.get(), 200);
        EXPECT_TRUE(driver.Seen);
        EXPECT_EQ(oper != 0, c.Done) << (Errors + Warnings).join('|').toStdString();
        if (!c.Done) {
            EXPECT_EQ(Warnings, QStringList {QStringLiteral("Причина отката должна быть указана!")});
        }
    }
    EXPECT_EQ(Sql("select count(*) from UNachPlat where UPlatOper_ID = 3 and SpUNPState_ID = 2"), "0");
    EXPECT_EQ(Sql("select Prim from UPlatOper where ID = (select PlatOperOtkat_ID from UPlatOper where ID = 3)"),
        "Ошибочное распределение");
}
