// The users' journal and the user card over a real ormhost on the demo database, and the server's own
// checks of account and rights changes: an ordinary user is refused even when he calls the server
// without the windows.
#include "client/refbooks/UsersForm.h"
#include "RefBooksFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/UserCardForm.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "db/ClientDataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TUserCardFrm;
using client::refbooks::TUsersFrm;

namespace {

// The working copies the opener makes, freed with the test.
struct Copies {
    // Holding the copies by pointer keeps the addresses handed out by Of valid when the vector
    // grows.
    std::vector<std::unique_ptr<TOrmelClientDataSet>> List;
    // Each copy goes through FreeCDS before its pointer is destroyed. As a fixture member this
    // struct is destroyed after the locals of the test body, so the journals are gone before the
    // datasets they work on.
    ~Copies()
    {
        for (auto& c : List)
            services::FreeCDS(c);
    }
    // Clones the shared dataset of that name and keeps the clone in List; the caller gets a
    // borrowed pointer. A failed clone gives null and never enters List, so FreeCDS does not see
    // it.
    TOrmelClientDataSet* Of(const char* AName)
    {
        auto copy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QLatin1String(AName)), copy.get(), true, false))
            return nullptr;
        List.push_back(std::move(copy));
        return List.back().get();
    }
};

// Walks the whole dataset in its own order, so comparing the result with a list checks the sorting
// too. The cursor is left at the end: a test that then needs a certain row must locate it again.
std::vector<QString> Names(db::TDataSet& ADataSet)
{
    std::vector<QString> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.push_back(ADataSet.FieldByName(QStringLiteral("Name")).AsString());
    return r;
}

} // namespace

class UsersFormTest : public RefBooksFixture {
protected:
    // Builds a journal over fresh copies and shows it; null means a failed clone or a refusal by
    // Init, hence the ASSERT_TRUE after the calls. With AForUserGroups it lists the groups of
    // account AForID, and AOpener is the dataset whose GroupsCount follows the save.
    std::unique_ptr<TUsersFrm> Open(bool AIsUser, bool AForUserGroups = false, int AForID = 0, db::TDataSet* AOpener = nullptr)
    {
        auto w = std::make_unique<TUsersFrm>();
        TOrmelClientDataSet* users = FCopies.Of("rUsersCDS");
        TOrmelClientDataSet* groups = AForUserGroups ? FCopies.Of("rUserGroupsCDS") : nullptr;
        if (!users || !w->Init(AIsUser, false, QStringLiteral("x"), AForID, AForUserGroups, users, AOpener, groups))
            return nullptr;
        w->show();
        return w;
    }
    // Moves the journal's current row, which the buttons and their captions depend on. The result
    // is false when no row has the ID, so callers assert it before clicking anything.
    bool Go(TUsersFrm& AJournal, int AID) { return AJournal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))); }
    Copies FCopies;
};

TEST_F(UsersFormTest, TheJournalsListTheDemoAccountsAndTheRightsOfEachDatabase)
{
    auto users = Open(true);
    ASSERT_TRUE(users) << Errors.join('|').toStdString();
    // Exact equality covers the order and also proves that groups, which share the AdmUsers table,
    // are not listed among the users.
    EXPECT_EQ(Names(*users->CDS), (std::vector<QString> {"admin", "ivanova", "petrov"}));
    EXPECT_EQ(users->windowTitle(), QStringLiteral("Журнал пользователей"));
    // isVisibleTo asks whether the button would be seen if the window were shown, so the answer
    // does not depend on the state of the window on screen.
    EXPECT_TRUE(users->UnLockBtn->isVisibleTo(users.get()));
    // one item per live database, a separator, the common elements
    const QList<QAction*> items = users->RightsItem->actions();
    // Three is the least possible menu: one database, the separator and the common item. With two
    // databases there would be four, so the checks below count from the end.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.last()->text(), QStringLiteral("Общие элементы, операции"));
    EXPECT_EQ(items.last()->data().toInt(), 0);
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    users.reset();

    auto groups = Open(false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(Names(*groups->CDS), (std::vector<QString> {"Специалисты учета"}));
    EXPECT_EQ(groups->N1->text(), QStringLiteral("Пользователи группы"));
    EXPECT_FALSE(groups->UnLockBtn->isVisibleTo(groups.get()));
    EXPECT_FALSE(groups->ActivateBtn->isVisibleTo(groups.get()));
}

TEST_F(UsersFormTest, UnlockDeleteAndActivationReachTheDatabaseOnlyWhenSaved)
{
    // The lock is written before the journal opens, so that its copy is loaded with account 3
    // already locked.
    Exec("update AdmUsers set IsLocked = true, LockedDat = now(), LockedReason = 'Превышено число попыток' where ID = 3");
    auto w = Open(true);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Go(*w, 4));
    EXPECT_FALSE(w->UnLockBtn->isEnabled()) << "petrov is not locked";
    EXPECT_EQ(w->ActivateBtn->text(), QStringLiteral("Деактивировать"));
    w->ActivateBtnClick(); // the question answered "Да"
    // The caption follows the unsaved value in the journal's copy: it now offers the opposite
    // action, although nothing has been sent.
    EXPECT_EQ(w->ActivateBtn->text(), QStringLiteral("Активировать"));
    ASSERT_TRUE(Go(*w, 3));
    ASSERT_TRUE(w->UnLockBtn->isEnabled());
    w->UnLockBtnClick();
    EXPECT_FALSE(w->UnLockBtn->isEnabled());
    EXPECT_EQ(Sql("select IsLocked::text from AdmUsers where ID = 3"), "true") << "nothing saved yet";
    ASSERT_TRUE(Go(*w, 4));
    ASSERT_TRUE(w->DeleteBtnClick());
    // A deleted row stays current until the save, so the same place offers to restore it.
    EXPECT_TRUE(w->RestoreBtn->isVisibleTo(w.get()));
    // One save carries three separate edits: the deactivation and the deletion of account 4 and
    // the unlocking of account 3.
    ASSERT_TRUE(w->SaveJournal()) << Errors.join('|').toStdString();

    // concat_ws skips nulls, so a bare "false" proves that the date and the reason were both
    // cleared. Had the reason survived, the result would be "false|" followed by its text.
    EXPECT_EQ(Sql("select concat_ws('|', IsLocked::text, LockedDat, LockedReason) from AdmUsers where ID = 3"), "false");
    // The deletion is a mark on a row that stays in the table. The final N comes from the earlier
    // deactivation, which shows that deleting did not overwrite it.
    EXPECT_EQ(Sql("select concat_ws('|', IsDel, DelUser_ID, IsActive) from AdmUsers where ID = 4"), "Y|1|N");
    // shown again with the deleted ones, and restorable
    w->G1Click();
    EXPECT_EQ(w->G1->text(), QStringLiteral("Скрыть логически удаленных"));
    ASSERT_TRUE(Go(*w, 4));
    EXPECT_TRUE(w->RestoreBtn->isVisibleTo(w.get()));
    w->RestoreBtnClick();
    ASSERT_TRUE(w->SaveJournal());
    EXPECT_EQ(Sql("select IsDel from AdmUsers where ID = 4"), "N");
}

TEST_F(UsersFormTest, AMembershipMarkBecomesARowAndTheOpenersCountFollows)
{
    // Declared before the membership journal, so it is destroyed after it: the second window holds
    // a pointer to this one's dataset.
    auto users = Open(true);
    ASSERT_TRUE(users);
    ASSERT_TRUE(Go(*users, 4));
    EXPECT_EQ(users->CDS->FieldByName(QStringLiteral("GroupsCount")).AsInteger(), 1);
    // petrov's groups: the one group, marked
    auto m = Open(false, true, 4, users->CDS);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Журнал пользовательских групп пользователя X"));
    ASSERT_TRUE(Go(*m, 2));
    EXPECT_EQ(m->CDS->FieldByName(QStringLiteral("Nal")).AsString(), QStringLiteral("Y"));
    // The mark is Y at this point, so the toggle takes the account out of the group; the same call
    // further down puts it back.
    m->ToggleMark();
    ASSERT_TRUE(m->SaveJournal()) << Errors.join('|').toStdString();
    // The condition counts live rows, so it holds whether a membership is removed outright or only
    // marked as deleted. A null IsDel counts as not deleted.
    EXPECT_EQ(Sql("select count(*) from AdmUserGroups where AdmUser_ID = 4 and coalesce(IsDel, 'N') <> 'Y'"), "0");
    // The opener's row went from 1 to 0 without being reloaded by the test: saving the membership
    // journal wrote the new count into it.
    EXPECT_EQ(users->CDS->FieldByName(QStringLiteral("GroupsCount")).AsInteger(), 0);
    EXPECT_EQ(users->CDS->ChangeCount(), 0) << "the count is not a change of the opener";
    ASSERT_TRUE(Go(*m, 2));
    m->ToggleMark();
    ASSERT_TRUE(m->SaveJournal());
    // Narrowed to group 2 this time. Exactly 1 shows that marking again gives one live membership
    // and no duplicate.
    EXPECT_EQ(
        Sql("select count(*) from AdmUserGroups where AdmUser_ID = 4 and AdmGroup_ID = 2 and coalesce(IsDel, 'N') <> 'Y'"), "1");
}

TEST_F(UsersFormTest, AGroupNeedsAName)
{
    auto w = Open(false);
    ASSERT_TRUE(w);
    w->AddBtnClick();
    EXPECT_FALSE(w->NameEdit->isReadOnly());
    // The added row still has an empty name, so the save must stop with the warning and send
    // nothing.
    EXPECT_FALSE(w->SaveJournal());
    // The message is accepted from either list: the one declared in ClientFixture or the one the
    // plain name finds from this test's class.
    EXPECT_TRUE(ClientFixture::Warnings.contains(QStringLiteral("Наименование группы обязательно должно быть указано!"))
        || Warnings.contains(QStringLiteral("Наименование группы обязательно должно быть указано!")));
    // Still the one demo group. Groups are the rows of AdmUsers with IsUser = 'N'.
    EXPECT_EQ(Sql("select count(*) from AdmUsers where IsUser = 'N'"), "1");
}

// The card of another user from the administrator's journal: a short password is asked about, and
// the database keeps its salted digest, never the text.
TEST_F(UsersFormTest, APasswordIsStoredAsTheServersDigest)
{
    auto w = Open(true);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Go(*w, 4));
    struct TCase {
        const char* Password;
        bool Asked;
    };
    // The two passwords have 7 and 8 characters, so the question stops between those lengths. In
    // UTF-8 they take 13 and 14 bytes (six Cyrillic letters of two bytes plus the digits), so a
    // limit of 8 counted in bytes would not ask about the first.
    for (const TCase& c : {TCase {"Пароль7", true}, TCase {"Пароль88", false}}) {
        SCOPED_TRACE(c.Password);
        // Emptied for each pass, so that the size checked below counts the questions of this card
        // alone.
        Questions.clear();
        TUserCardFrm card;
        card.InitUserCard(1, w->CDS);
        EXPECT_FALSE(card.CurPassEdit->isVisibleTo(&card)) << "another user's card asks no current password";
        card.PassEdit->setText(QString::fromUtf8(c.Password));
        card.RePassEdit->setText(QString::fromUtf8(c.Password));
        ASSERT_TRUE(card.OkBtnClick()) << Errors.join('|').toStdString();
        EXPECT_EQ(Questions.size(), c.Asked ? 1 : 0);
        ASSERT_TRUE(w->SaveJournal()) << Errors.join('|').toStdString();
        const std::string stored = Sql("select Password from AdmUsers where ID = 4");
        EXPECT_FALSE(stored.empty());
        // Searching for the text inside the stored value, not just comparing the two, also catches
        // a password kept with something added around it.
        EXPECT_EQ(stored.find(c.Password), std::string::npos);
        Variant err;
        // The server itself must accept the new password for the account: 0 is success, and err
        // carries its message into the failure output.
        EXPECT_EQ(FDM->GetDMAppServer()
                      .Call(QStringLiteral("CheckUserPassword"), QStringLiteral("petrov"), QString::fromUtf8(c.Password), err)
                      .AsInteger(),
            0)
            << err.AsString().toStdString();
    }
    // mismatched editors keep the card open and the row as it was
    TUserCardFrm card;
    card.InitUserCard(1, w->CDS);
    card.PassEdit->setText(QStringLiteral("одно"));
    card.RePassEdit->setText(QStringLiteral("другое"));
    EXPECT_FALSE(card.OkBtnClick());
    EXPECT_TRUE(Warnings.contains(QStringLiteral("Пароли не совпадают!")));
    // The refused card leaves no pending change in the journal's dataset, so a later save would
    // have nothing of it to send.
    EXPECT_EQ(w->CDS->ChangeCount(), 0);
}

// An ordinary user (ivanova) without the administrator's right.
class OrdinaryUserAdminTest : public AsOrdinaryUser<RefBooksFixture> {
protected:
    // Makes the same kind of clone as Copies::Of but hands ownership to the caller, who must pass
    // it to FreeCDS.
    std::unique_ptr<TOrmelClientDataSet> Copy(const char* AName)
    {
        auto copy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(0, &Svc().DataSets().ClientDataSet(QLatin1String(AName)), copy.get(), true, false))
            return nullptr;
        return copy;
    }
    // Releases the copies while the base fixture is still up, then lets it finish. The null check
    // covers tests that open neither dataset or stop at a failed clone.
    void TearDown() override
    {
        for (auto* c : {&FRights, &FUsers})
            if (*c)
                services::FreeCDS(*c);
        AsOrdinaryUser<RefBooksFixture>::TearDown();
    }
    // Members and not locals, because a failed ASSERT leaves the test body at once and would skip
    // a FreeCDS written at its end.
    std::unique_ptr<TOrmelClientDataSet> FRights, FUsers;
};

TEST_F(OrdinaryUserAdminTest, TheServerRefusesRightsAndAccountChangesSentWithoutTheWindows)
{
    const std::string rightsBefore = Sql("select count(*) from AdmUserRights");
    FRights = Copy("rUserRightsCDS");
    ASSERT_TRUE(FRights);
    // The parameter has to be set before Open, since it selects whose rights are fetched.
    FRights->Params().FindParam(QStringLiteral("User_ID"))->SetValue(Variant(int32_t(3)));
    FRights->Open();
    FRights->Append();
    FRights->FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    FRights->FieldByName(QStringLiteral("AdmUser_ID")).SetAsInteger(3);
    FRights->FieldByName(QStringLiteral("AdmSpUserRight_ID")).SetAsInteger(1);
    FRights->FieldByName(QStringLiteral("SpBase_ID")).SetAsInteger(1);
    FRights->FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(0);
    FRights->FieldByName(QStringLiteral("IsDeny")).SetAsString(QStringLiteral("N"));
    FRights->FieldByName(QStringLiteral("FromGroup")).SetAsString(QStringLiteral("N"));
    FRights->Post();
    // The row is complete and posted locally without trouble; it is the apply, which goes to the
    // server, that must fail.
    EXPECT_FALSE(services::ApplyCDS(FRights.get()));
    EXPECT_EQ(Sql("select count(*) from AdmUserRights"), rightsBefore);

    // neither his own account nor another's: his password has its own method
    const std::string password = Sql("select Password from AdmUsers where ID = 3");
    FUsers = Copy("rUsersCDS");
    ASSERT_TRUE(FUsers);
    FUsers->Open();
    struct TCase {
        int ID;
        const char* Field;
        const char* Value;
    };
    // Four cases touch the caller's own account 3, from a harmless phone number to the password,
    // and one touches account 4. Owning the account makes no difference on this path.
    const TCase cases[] = {
        {3, "Tel", "+7 900 000-00-00"},
        {3, "IsActive", "N"},
        {3, "Name", "ivanova2"},
        {3, "Password", "новый пароль"},
        {4, "Tel", "112"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " of " + std::to_string(c.ID));
        // Without this, the text of an earlier refusal could satisfy the message check of a later
        // case.
        Errors.clear();
        ASSERT_TRUE(FUsers->Locate(QStringLiteral("ID"), Variant(int32_t(c.ID))));
        FUsers->Edit();
        FUsers->FieldByName(QLatin1String(c.Field)).SetAsString(QString::fromUtf8(c.Value));
        FUsers->Post();
        EXPECT_FALSE(services::ApplyCDS(FUsers.get()));
        // The refusal must be about rights: an apply that failed for another reason would also
        // return false.
        EXPECT_TRUE(Errors.join('|').contains(QStringLiteral("нет прав"))) << Errors.join('|').toStdString();
        // Drops the refused edit from the copy. Left pending, it would be sent again with the next
        // case, which could then be refused on its account.
        FUsers->CancelUpdates();
    }
    // coalesce turns a null phone into an empty string, which concat_ws keeps, hence the leading
    // bar. A bare null would be skipped and give "Y|ivanova".
    EXPECT_EQ(Sql("select concat_ws('|', coalesce(Tel, ''), IsActive, Name) from AdmUsers where ID = 3"), "|Y|ivanova");
    EXPECT_EQ(Sql("select coalesce(Tel, '') from AdmUsers where ID = 4"), "");
    EXPECT_EQ(Sql("select Password from AdmUsers where ID = 3"), password);
}

TEST_F(OrdinaryUserAdminTest, HisOwnPasswordChangesOnlyWithTheCurrentOne)
{
    QString err;
    // Returns the server's code, 0 for done and 1 for refused, and puts its message in err. An
    // empty answer resets err, so no text lingers from the previous call.
    auto change = [&](const QString& ACurrent, const QString& ANew) {
        Variant e;
        const int r = FDM->GetDMAppServer().Call(QStringLiteral("ChangeOwnPassword"), ACurrent, ANew, e).AsInteger();
        err = e.IsEmptyOrNull() ? QString() : e.AsString();
        return r;
    };
    const std::string before = Sql("select Password from AdmUsers where ID = 3");
    EXPECT_EQ(change(QStringLiteral("не тот"), QStringLiteral("Новый пароль 1")), 1);
    EXPECT_EQ(err, QStringLiteral("Текущий пароль указан неверно!"));
    // The current password is right here, as the successful call below confirms with the same one,
    // so this refusal is due to the empty new password.
    EXPECT_EQ(change(QStringLiteral("Пароль 3"), QString()), 1);
    // Compared after both refusals, so neither of them may have written anything.
    EXPECT_EQ(Sql("select Password from AdmUsers where ID = 3"), before);
    EXPECT_EQ(change(QStringLiteral("Пароль 3"), QStringLiteral("Новый пароль 1")), 0) << err.toStdString();
    const std::string after = Sql("select Password from AdmUsers where ID = 3");
    EXPECT_NE(after, before);
    // A changed value alone could still be plain text; this checks that a word of the new password
    // does not occur in it.
    EXPECT_EQ(after.find("Новый"), std::string::npos);
    Variant e;
    EXPECT_EQ(FDM->GetDMAppServer()
                  .Call(QStringLiteral("CheckUserPassword"), QStringLiteral("ivanova"), QStringLiteral("Новый пароль 1"), e)
                  .AsInteger(),
        0);
}

TEST_F(OrdinaryUserAdminTest, ClosingAPeriodNeedsTheRightForItsBudgetCode)
{
    auto closings = std::make_unique<TOrmelClientDataSet>();
    ASSERT_TRUE(
        services::CloneClientDataSet(0, dynamic_cast<db::TClientDataSet*>(&Book("BuhBlockCDS")), closings.get(), false, false));
    closings->Open();
    closings->Append();
    closings->FieldByName(QStringLiteral("ID")).SetAsInteger(90);
    closings->FieldByName(QStringLiteral("SpKBK_ID")).SetAsInteger(3);
    closings->FieldByName(QStringLiteral("Dat")).SetValue(Variant(TDateTime::EncodeDate(2024, 3, 31)));
    closings->Post();
    // The refused row stays pending in closings; the second apply below relies on that.
    EXPECT_FALSE(services::ApplyCDS(closings.get()));
    EXPECT_EQ(Sql("select count(*) from BuhBlock where SpKBK_ID = 3"), "0");
    // granted for code 3 (operation 113 of the administration's register, per code), the closing is kept
    Exec("insert into AdmSpUserRights (ID, Main_ID, Name, WorkName, SpReestr_ID, AdmSpOper_ID, SpTableName, WithBase) "
         "values (99113, 99113, 'Закрытие периодов', 'BuhBlock', 253, 113, 'SpKBK', 0);"
         "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID) "
         "values (99113, 3, 99113, 3, 'N', 0)");
    // Nothing is entered again: the same pending row is sent a second time and now passes. The
    // right was inserted in the middle of the session, so it takes effect without a new login.
    EXPECT_TRUE(services::ApplyCDS(closings.get())) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select count(*) from BuhBlock where SpKBK_ID = 3"), "1");
    services::FreeCDS(closings);
}

// The register-tree configuration offers only the users' own configurations while its list is open and shows
// every one again afterwards, the chosen one kept; a memo opens in a window of its own and takes its text back.
TEST_F(UsersFormTest, TheCardsConfigurationListOffersTheUsersOwnAndAMemoOpensInItsWindow)
{
    auto w = Open(true);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Go(*w, 4));
    TUserCardFrm card;
    card.InitUserCard(1, w->CDS);
    card.show();
    ui::TLookupCombo& menus = *card.GroupMenuDBLEdit;
    ASSERT_TRUE(menus.isEnabled());
    const Variant before = menus.Key();
    menus.showPopup();
    QStringList offered;
    // Starts at 1 because item 0 is the empty row. The texts are collected while the popup is
    // open, since closing it brings the full list back.
    for (int i = 1; i < menus.count(); ++i)
        offered << menus.itemText(i);
    menus.hidePopup();
    // Lets events queued by the closing popup run before the full list is counted.
    QApplication::processEvents();
    EXPECT_EQ(offered, QStringList {QStringLiteral("Меню пользователя")});
    EXPECT_EQ(menus.count(), 3) << "both configurations again, besides the empty row";
    EXPECT_EQ(menus.Key().AsString(), before.AsString());
    // The list's dataset must not keep the narrowing filter once the popup has closed.
    EXPECT_FALSE(menus.ListDataSet()->Filtered());

    // The memo window is modal, so the double-click handler does not return until it closes. The
    // timer fires inside that window's event loop, types the text and accepts.
    QTimer editor;
    editor.setInterval(20);
    QObject::connect(&editor, &QTimer::timeout, [&] {
        // The cast gives null when there is no modal window or it is of another kind; that tick
        // does nothing and the next one tries again.
        if (auto* d = dynamic_cast<ui::TDBMemoFrm*>(QApplication::activeModalWidget())) {
            d->Memo->setPlainText(QStringLiteral("директора Иванова И. И.,\nдействующего на основании Устава"));
            d->accept();
        }
    });
    editor.start();
    card.PreambleTextDBEditDblClick(*card.PreambleTextDBEdit);
    editor.stop();
    EXPECT_EQ(
        card.PreambleTextDBEdit->toPlainText(), QStringLiteral("директора Иванова И. И.,\nдействующего на основании Устава"));
}

// A user added through the journal's "Добавить" is stored by the card's "Сохранить", active, and the
// journal has nothing left to save; a card given up stores nothing.
TEST_F(UsersFormTest, ANewUserIsStoredActiveByTheCardsSave)
{
    // Clears rows a broken-off run may have left, which would otherwise make the check of the
    // cancelled card fail.
    Exec("delete from AdmUsers where Name in ('clerk7', 'clerk8')");
    auto w = Open(true);
    ASSERT_TRUE(w);
    // The cancelled card comes first, in the same journal, so the saved one also shows that giving
    // up a card does not spoil the next addition.
    for (const bool save : {false, true}) {
        const char* name = save ? "clerk8" : "clerk7";
        SCOPED_TRACE(name);
        QTimer step;
        step.setInterval(20);
        QObject::connect(&step, &QTimer::timeout, [&] {
            auto* card = dynamic_cast<TUserCardFrm*>(QApplication::activeModalWidget());
            if (!card)
                return;
            // Stopped before the card is filled in and closed, so it is handled once. The stopped
            // timer also serves as the sign, checked after the click, that the card appeared.
            step.stop();
            EXPECT_EQ(card->windowTitle(), QStringLiteral("Добавление учетной записи пользователя"));
            card->NameDBEdit1->setText(QString::fromLatin1(name));
            card->FullNameDBEdit1->setText(QStringLiteral("Новый сотрудник"));
            card->PassEdit->setText(QStringLiteral("Пароль-2027"));
            card->RePassEdit->setText(QStringLiteral("Пароль-2027"));
            (save ? card->OkBtn : card->CancelBtn)->click();
        });
        step.start();
        // Returns only after the card has closed; the timer above drives the card meanwhile.
        w->AddBtn->click();
        EXPECT_FALSE(step.isActive()) << "the card did not open";
        // max over no rows is null, so the query always returns one line: "-" for no such account,
        // otherwise its IsActive. An account stored inactive would give "N" and fail.
        const std::string stored
            = Sql(std::string("select coalesce(max(IsActive), '-') from AdmUsers where Name = '") + name + "'");
        EXPECT_EQ(stored, save ? "Y" : "-");
        // Holds on both passes: the cancelled row has left the copy, and the saved one is already
        // in the database.
        EXPECT_EQ(w->CDS->ChangeCount(), 0) << "nothing left for the journal's save";
        if (save) {
            // the journal shows the row as the database has it: active, to be deactivated
            EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("Name")).AsString(), QString::fromLatin1(name));
            EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("IsActive")).AsString(), QStringLiteral("Y"));
            EXPECT_EQ(w->ActivateBtn->text(), QStringLiteral("Деактивировать"));
            Variant err;
            EXPECT_EQ(FDM->GetDMAppServer()
                          .Call(QStringLiteral("CheckUserPassword"), QStringLiteral("clerk8"), QStringLiteral("Пароль-2027"), err)
                          .AsInteger(),
                0)
                << err.AsString().toStdString();
        }
    }
    // Covers both passes, so cancelling must not raise an error either.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    Exec("delete from AdmUsers where Name in ('clerk7', 'clerk8')");
}
