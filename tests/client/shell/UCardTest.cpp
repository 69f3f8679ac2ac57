// The universal card of the registers without a card of their own, over a real ormhost on the demo database:
// reached from the register tree's "Прочие объекты учета", its modes, copies, refusals, the outer list's row and
// the layout design.
#include "MainWindowFixture.h"
#include "client/forms/CardForm.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/UCardForm.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/WorkingCopies.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainSysQueries.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

constexpr int kOtherPropertyNode = 39; // "Прочие объекты учета" of the demo register tree
constexpr int kOtherProperty = 301;

class UCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
    void TearDown() override
    {
        forms::SetCardRights(nullptr);
        MainWindowBaseTest::TearDown();
    }
    // The register's list as the main window shows it: the demo's own text of the register, its where section
    // before the sort.
    std::unique_ptr<TOrmelClientDataSet> List()
    {
        auto list = std::make_unique<TOrmelClientDataSet>();
        EXPECT_TRUE(services::CloneClientDataSet(
            1, &Svc().DataSets().ClientDataSet(QStringLiteral("CardsCDS")), list.get(), true, false));
        services::SetDataSetSQL(list.get(),
            QStringLiteral("select M.ID, M.Name, M.FullName, M.SpState_ID from Cards M where M.SpCardsType_ID = 301 "
                           "/*Begin_Where*/ /*End_Where*/ order by M.ID"));
        list->Open();
        return list;
    }
    std::string Field(int AID, const char* AField)
    {
        return Sql(std::string("select coalesce(") + AField + "::text, '<null>') from Cards where ID = " + std::to_string(AID));
    }
    static QString ListName(db::TDataSet& AList, int AID)
    {
        return AList.Locate(QStringLiteral("ID"), Variant(int32_t(AID))) ? AList.FieldByName(QStringLiteral("Name")).AsString()
                                                                         : QStringLiteral("<none>");
    }
};

// The card on its own, with what the main window sets up at its start.
class UCardAloneTest : public UCardTest {
protected:
    void SetUp() override
    {
        UCardTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMainSysQueries();
        RegisterDockForms();
        InstallDockingHooks();
    }
};

// The rights a test gives the card: every right but the named operations.
class TRightsWithout : public forms::ICardRights {
public:
    explicit TRightsWithout(std::vector<int> AOpers)
        : FOpers(std::move(AOpers))
    {
    }
    bool TableRight(forms::TCardForm&, const QString&, int AMode) override
    {
        return std::find(FOpers.begin(), FOpers.end(), AMode) == FOpers.end();
    }
    bool StateRight(forms::TCardForm&) override { return false; }
    bool OperRight(forms::TCardForm&, int AOper) override
    {
        return std::find(FOpers.begin(), FOpers.end(), AOper) == FOpers.end();
    }

private:
    std::vector<int> FOpers;
};

} // namespace

// The program's road: the register tree's node, its list of the demo's cards, "Карточка" on a row; the card shows
// the row with the register's containers; a name changed and saved is in the database, the list's row follows, and
// the card shows it again when reopened.
TEST_F(UCardTest, TheOtherPropertyRegisterOpensItsCardsWhichSaveAChangeAndTheListFollows)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* node = page->FindNode(kOtherPropertyNode);
    ASSERT_NE(node, nullptr) << "the demo tree has the register's node";
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active()) << (Errors + Warnings).join(QLatin1Char('|')).toStdString()
                                     << services::GetDataSetSQL(page->CDS).toStdString();
    EXPECT_EQ(std::to_string(page->CDS->RecordCount()), Sql("select count(*) from Cards where SpCardsType_ID = 301"));
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(250))));

    const QString changed = QStringLiteral("Доля в уставном капитале ООО «Северный двор» (51 %)");
    int round = 0;
    bool seen = false;
    auto watch = [&](std::function<void(refbooks::TUCardFrm&)> AWith) {
        auto* timer = new QTimer;
        timer->setInterval(20);
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, tries, AWith] {
            auto* card = dynamic_cast<refbooks::TUCardFrm*>(QApplication::activeModalWidget());
            if (card || ++*tries > 500) {
                timer->stop();
                timer->deleteLater();
                if (card) {
                    AWith(*card);
                    card->close();
                }
            }
        });
        timer->start();
    };
    watch([&](refbooks::TUCardFrm& ACard) {
        seen = true;
        ++round;
        EXPECT_EQ(ACard.windowTitle(), QStringLiteral("Карточка объекта учета"));
        EXPECT_EQ(ACard.Mode(), 1);
        EXPECT_EQ(ACard.KodDBEdit->Field()->AsInteger(), 250);
        EXPECT_EQ(ACard.OrmelProperties().Reestr(), kOtherProperty);
        EXPECT_EQ(ACard.OrmelProperties().FormStorageFileName, QStringLiteral("Карточка_объекта_(реестр 301)"));
        // the register's stored layout: its containers, filled with the record
        for (const char* alias : {"NameEdit", "FullNameEdit", "BegDatEdit", "EndDatEdit", "PrimEdit"})
            EXPECT_NE(ACard.DockByAlias(QString::fromLatin1(alias)), nullptr) << alias;
        ui::TOrmelDockPanel* name = ACard.DockByAlias(QStringLiteral("NameEdit"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(name->EmbeddedForm(), nullptr) << "the name's container is filled";
        bool shown = false;
        for (QLineEdit* e : name->EmbeddedForm()->findChildren<QLineEdit*>())
            shown = shown || e->text() == QStringLiteral("Доля в уставном капитале");
        EXPECT_TRUE(shown);
        if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
            ACard.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/UCardFrm.png"));
        EXPECT_EQ(Svc().Windows().Find(QStringLiteral("Tek_UCardFrm")), &ACard);
        EXPECT_TRUE(ACard.EditBtn->isEnabled());
        EXPECT_FALSE(ACard.SaveBtn->isEnabled());
        EXPECT_EQ(ACard.SaveBtn->text(), QStringLiteral("Запомнить"));
        ACard.Press(ACard.EditBtn);
        EXPECT_EQ(ACard.Mode(), 2);
        EXPECT_EQ(ACard.SaveBtn->text(), QStringLiteral("Сохранить"));
        EXPECT_TRUE(ACard.SaveBtn->isEnabled());
        EXPECT_TRUE(ACard.CancelBtn->isEnabled());
        EXPECT_FALSE(ACard.EditBtn->isEnabled());
        EXPECT_FALSE(ACard.ComponentEditable(QStringLiteral("KodDBEdit")));
        EXPECT_FALSE(ACard.ComponentEditable(QStringLiteral("ReestrDBLEdit")));
        ACard.CDS->Edit();
        ACard.CDS->FieldByName(QStringLiteral("Name")).SetAsString(changed);
        ACard.Press(ACard.SaveBtn);
        EXPECT_EQ(ACard.Mode(), 1);
        EXPECT_FALSE(ACard.SaveBtn->isEnabled());
    });
    page->ActionCard->trigger();
    ASSERT_TRUE(seen) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Field(250, "Name"), changed.toStdString());
    EXPECT_EQ(ListName(*page->CDS, 250), changed) << "the list's row follows the saved card";
    EXPECT_EQ(Svc().Windows().Find(QStringLiteral("Tek_UCardFrm")), nullptr); // gone with the card

    // opened again, the card shows what was saved
    seen = false;
    QString reopened;
    watch([&](refbooks::TUCardFrm& ACard) {
        seen = true;
        reopened = ACard.CDS->FieldByName(QStringLiteral("Name")).AsString();
    });
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(250))));
    page->ActionCard->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(reopened, changed);
    EXPECT_EQ(round, 1);
}

// A card opened by the key of an older version of its object shows the object's current version.
TEST_F(UCardAloneTest, AnOlderVersionsKeyOpensTheCurrentVersion)
{
    {
        PgConn c = Db();
        // the object's earlier row, kept before it came into the register
        PgExec(c.get(),
            "insert into Cards (ID, Main_ID, SpCardsType_ID, SpBase_ID, SpState_ID, Name) values (9250, 250, null, 1, 3, "
            "'Доля (прежняя запись)')");
    }
    refbooks::TUCardFrm card;
    ASSERT_TRUE(card.Init(9250, 1, kOtherProperty, 0, nullptr)) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 250);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Доля в уставном капитале"));
    EXPECT_EQ(card.CDS->RecordCount(), 1);
    // a key that is nobody's closes the card
    refbooks::TUCardFrm none;
    EXPECT_FALSE(none.Init(987654, 1, kOtherProperty, 0, nullptr));
}

// "как..." copies every empty data field from the current record; the new one keeps its own key, register,
// state 1 and the user's database. Saving appends it to the list; a deletion the rules refuse leaves the
// database as it was with the rule's message; the new card's deletion takes it from the database and the list.
TEST_F(UCardAloneTest, ACopyKeepsItsOwnKeysAndStateAndASavedCardComesAndGoesWithTheList)
{
    auto list = List();
    ASSERT_TRUE(list->Active());
    const int rows = list->RecordCount();
    refbooks::TUCardFrm card;
    ASSERT_TRUE(card.Init(250, 1, kOtherProperty, 0, list.get()));
    const std::string before = Sql("select count(*) from Cards");

    // refused: an active object is not deleted
    Answers = {1};
    card.Press(card.DelBtn);
    EXPECT_EQ(Warnings.filter(QStringLiteral("Нельзя удалить объект со статусом")).size(), 1)
        << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select count(*) from Cards"), before);
    EXPECT_EQ(Field(250, "Name"), "Доля в уставном капитале");
    EXPECT_EQ(list->RecordCount(), rows);

    card.Press(card.AddAsBtn);
    ASSERT_EQ(card.Mode(), 4);
    db::TDataSet& r = *card.CDS;
    const int id = r.FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_NE(id, 250);
    EXPECT_EQ(r.FieldByName(QStringLiteral("Main_ID")).AsInteger(), id);
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpCardsType_ID")).AsInteger(), kOtherProperty);
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 1);
    EXPECT_EQ(
        r.FieldByName(QStringLiteral("SpBase_ID")).AsInteger(), std::stoi(Sql("select SpBase_ID from AdmUsers where ID = 1")));
    EXPECT_EQ(r.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Доля в уставном капитале"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("Решение о внесении вклада от 12.06.2014 № 311"));
    EXPECT_EQ(card.OldCDSID, 250);
    EXPECT_EQ(card.OldCDSState, 2);
    r.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Доля в уставном капитале (копия)"));
    card.Press(card.SaveBtn);
    ASSERT_EQ(card.Mode(), 1) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Field(id, "Name"), "Доля в уставном капитале (копия)");
    EXPECT_EQ(Field(id, "Main_ID"), std::to_string(id));
    EXPECT_EQ(Field(id, "SpState_ID"), "1");
    EXPECT_EQ(Field(id, "Prim"), "Решение о внесении вклада от 12.06.2014 № 311");
    EXPECT_EQ(list->RecordCount(), rows + 1);
    EXPECT_EQ(ListName(*list, id), QStringLiteral("Доля в уставном капитале (копия)"));
    EXPECT_EQ(list->ChangeCount(), 0) << "the list's rows follow the database, they are no edit of the list";

    // edited in place: the list's row, not a new one
    ASSERT_TRUE(card.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
    card.Press(card.EditBtn);
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Доля (копия)"));
    card.Press(card.SaveBtn);
    EXPECT_EQ(list->RecordCount(), rows + 1);
    EXPECT_EQ(ListName(*list, id), QStringLiteral("Доля (копия)"));

    // the new card's deletion
    Answers = {1};
    ASSERT_TRUE(card.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
    card.Press(card.DelBtn);
    EXPECT_EQ(Sql("select count(*) from Cards where ID = " + std::to_string(id)), "0");
    EXPECT_EQ(list->RecordCount(), rows);
    EXPECT_EQ(ListName(*list, id), QStringLiteral("<none>"));
}

// A new card ("Добавить"), cancelled: nothing reaches the database. Without the edit right "Изменить" stays
// disabled even in view mode; the state editor is read-only in view mode.
TEST_F(UCardAloneTest, AddingIsCancelledWithoutTraceAndTheRightsNarrowTheButtons)
{
    const std::string before = Sql("select count(*) from Cards");
    {
        refbooks::TUCardFrm card;
        ASSERT_TRUE(card.Init(0, 3, kOtherProperty, 0, nullptr));
        EXPECT_EQ(card.Mode(), 3);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 1);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpCardsType_ID")).AsInteger(), kOtherProperty);
        card.CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Теплотрасса"));
        MessageLog log; // "Отменить сделанные изменения?": "Да"
        card.Press(card.CancelBtn);
        EXPECT_EQ(log.Texts.size(), 1);
        EXPECT_EQ(Sql("select count(*) from Cards"), before);
    }
    forms::SetCardRights(std::make_unique<TRightsWithout>(std::vector<int> {2}));
    refbooks::TUCardFrm card;
    ASSERT_TRUE(card.Init(251, 1, kOtherProperty, 0, nullptr));
    EXPECT_FALSE(card.EditBtn->isEnabled());
    EXPECT_TRUE(card.AddBtn->isEnabled());
    EXPECT_FALSE(card.ComponentEditable(QStringLiteral("StateDBLEdit")));
}

// The list's row after a save is re-read by the list's own text; when that finds nothing the card is saved and
// the user told that the list could not follow.
TEST_F(UCardAloneTest, AListRowThatCannotBeReReadIsToldAndTheCardStaysSaved)
{
    auto list = std::make_unique<TOrmelClientDataSet>();
    ASSERT_TRUE(
        services::CloneClientDataSet(1, &Svc().DataSets().ClientDataSet(QStringLiteral("CardsCDS")), list.get(), true, false));
    // a list that never shows the object
    services::SetDataSetSQL(
        list.get(), QStringLiteral("select M.ID, M.Name from Cards M where 0=1 /*Begin_Where*/ /*End_Where*/"));
    list->Open();
    refbooks::TUCardFrm card;
    ASSERT_TRUE(card.Init(252, 1, kOtherProperty, 0, list.get()));
    card.Press(card.EditBtn);
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Передана в обслуживание МУП «Горсвет»"));
    card.Press(card.SaveBtn);
    EXPECT_EQ(Errors.join(QLatin1Char('|')).toStdString(),
        "Не удалось обновить запись в основном реестре, т.к. данные для обновления не получены.");
    EXPECT_EQ(Field(252, "Prim"), "Передана в обслуживание МУП «Горсвет»");
    EXPECT_EQ(card.Mode(), 1);
}

// Design mode: no record, every editor and the ordinary buttons off, only the design's commands; the register's
// containers in place.
TEST_F(UCardAloneTest, DesignModeLeavesOnlyTheLayoutsCommands)
{
    refbooks::TUCardFrm card;
    ASSERT_TRUE(card.Init(0, 7, kOtherProperty, 0, nullptr));
    EXPECT_EQ(card.Mode(), 7);
    EXPECT_FALSE(card.BtnPanel->isVisibleTo(&card));
    EXPECT_TRUE(card.DesignToolBar->isVisibleTo(&card));
    EXPECT_TRUE(card.DesignBottomPanel->isVisibleTo(&card));
    EXPECT_TRUE(card.SaveLayoutBtn->isEnabled());
    EXPECT_TRUE(card.CancelLayoutBtn->isEnabled());
    EXPECT_TRUE(card.dsgnactSaveMaket->isEnabled());
    EXPECT_TRUE(card.dsgnactAddDocks->isEnabled());
    EXPECT_FALSE(card.dsgnactDelDock->isEnabled()) << "no active container yet";
    EXPECT_FALSE(card.StateDBLEdit->isEnabled());
    EXPECT_FALSE(card.KodDBEdit->isEnabled());
    EXPECT_NE(card.DockByAlias(QStringLiteral("PrimEdit")), nullptr);
    card.SetActiveDockPanel(card.DockByAlias(QStringLiteral("PrimEdit")));
    EXPECT_TRUE(card.dsgnactDelDock->isEnabled());
    card.dsgnactDelDock->trigger();
    EXPECT_EQ(card.InnerCurrentDock, nullptr);
    EXPECT_FALSE(card.dsgnSetupDock->isEnabled());
}

// A list of the user's cards with a column of its kind beside the card's own: only the card's standard columns are
// written back (LastAccess without finding the record), the kind's column is neither written nor required.
TEST_F(UCardTest, TheCardsListWritesOnlyTheStandardCardColumns)
{
    TOrmelClientDataSet& cards = Svc().DataSets().ClientDataSet(QStringLiteral("CardsCDS"));
    cards.Close();
    services::SetDataSetSQL(&cards,
        QStringLiteral("select M.ID, M.Name, M.LastAccess, T.Name as KindName from Cards M"
                       " join SpCardsType T on T.ID = M.SpCardsType_ID where M.SpCardsType_ID = 301"
                       " /*Begin_Where*/ /*End_Where*/ order by M.ID"));
    cards.Open();
    ASSERT_FALSE(cards.IsEmpty());
    EXPECT_TRUE(Svc().RefBook(QStringLiteral("SpCardsTypeCDS")).Active()) << "the kinds' book opens with the list";
    const auto flags = [&](const char* AName) { return cards.FieldByName(QString::fromLatin1(AName)).ProviderFlags(); };
    EXPECT_TRUE(flags("Name") & pfInUpdate);
    EXPECT_TRUE(flags("Name") & pfInWhere);
    EXPECT_TRUE(flags("LastAccess") & pfInUpdate);
    EXPECT_FALSE(flags("LastAccess") & pfInWhere);
    EXPECT_FALSE(flags("KindName") & pfInUpdate);
    EXPECT_FALSE(flags("KindName") & pfInWhere);
    EXPECT_FALSE(cards.FieldByName(QStringLiteral("KindName")).Required());
    EXPECT_FALSE(cards.FieldByName(QStringLiteral("KindName")).ReadOnly());
    cards.Close();
}

// The register of the query library lists by its own query: the rows its text selects, a column for each field a
// line of the query names, under that line's caption and in the query's order, and none for the fields it leaves
// out, whatever the view's design shows for the other registers of its kind.
TEST_F(UCardTest, TheOtherPropertyListShowsTheColumnsItsLibraryQueryNames)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* node = page->FindNode(kOtherPropertyNode);
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active()) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(std::to_string(page->CDS->RecordCount()), Sql("select count(*) from Cards where SpCardsType_ID = 301"));
    EXPECT_TRUE(services::GetDataSetSQL(page->CDS).contains(QStringLiteral("{[FULLNAME]=Полное наименование}")))
        << services::GetDataSetSQL(page->CDS).toStdString();
    ASSERT_NE(page->cxDBGrid, nullptr);
    QStringList shown;
    QAbstractItemModel* model = page->cxDBGrid->model();
    QHeaderView* header = page->cxDBGrid->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (!header->isSectionHidden(c))
            shown << model->headerData(c, Qt::Horizontal).toString();
    }

    EXPECT_EQ(
        shown.join(QLatin1Char('|')).toStdString(), "Код|Наименование|Полное наименование|Дата начала|Дата окончания|Состояние");
    EXPECT_TRUE(page->CDS->FindField(QStringLiteral("Main_ID")) != nullptr);
}
