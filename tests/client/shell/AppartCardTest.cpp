// The property object card over a real ormhost on the demo database: its caption and copy rules, the layout
// by register and rights, the claims colour, the checks of its save, its editors' typing rules, and a
// premises row opened from the main window's register, edited, saved and found again.
#include "MainWindowFixture.h"
#include "client/details/costs/KoefForm.h"
#include "client/forms/CardForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/CardForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::objects::TAppartCardFrm;
using client::objects::TCardFrm;

namespace {

double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

// A user who may change the record's state and nothing else of it.
class TStateOnlyRights : public client::forms::ICardRights {
public:
    bool TableRight(client::forms::TCardForm&, const QString& ATable, int AMode) override
    {
        return AMode == 1 && ATable != QLatin1String("Main");
    }
    bool StateRight(client::forms::TCardForm&) override { return true; }
    bool OperRight(client::forms::TCardForm&, int AOper) override { return AOper == 1 || AOper == 2; }
};

} // namespace

TEST(AppartCardRules, TheCaptionByModeRegisterAndTreasury)
{
    struct Case {
        int Mode, Reestr;
        bool InKazna;
        const char* Caption;
    };
    const Case cases[] = {
        {1, 61, false, "Карточка Жилого здания"},
        {7, 1, false, "Карточка Жилого помещения"},
        {1, 200, false, "Карточка объекта учета"},
        {1, 11, false, "Карточка объекта учета"},
        {2, 2, true, "Изменение атрибутов Нежилого помещения. ВНИМАНИЕ! ОБЪЕКТ В КАЗНЕ"},
        {1, 2, true, "Карточка Нежилого помещения. ВНИМАНИЕ! ОБЪЕКТ В КАЗНЕ"},
        {3, 2, true, "Добавление Нежилого помещения"}, // a new object is never in the treasury
        {4, 38, false, "Добавление Иного ДИ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAppartCardFrm::CaptionFor(c.Mode, c.Reestr, c.InKazna), QString::fromUtf8(c.Caption))
            << c.Mode << " " << c.Reestr;
}

TEST(AppartCardRules, TheCopysInclusionDateTheTypingOfNumbersAndTheClaimsColour)
{
    const Variant end2019(TDateTime(Day(2019, 12, 31)));
    // archived with an exclusion date: the next day, whatever the constant says
    for (bool today : {false, true})
        EXPECT_EQ(TAppartCardFrm::CopyBegDat(3, end2019, today).AsDateTime().Value(), Day(2020, 1, 1));
    EXPECT_EQ(TAppartCardFrm::CopyBegDat(3, Variant::Null(), true).AsDateTime().Value(), TDateTime::Today().Value());
    EXPECT_TRUE(TAppartCardFrm::CopyBegDat(2, end2019, false).IsNull()) << "the source's own date stays";
    EXPECT_EQ(TAppartCardFrm::CopyBegDat(2, Variant::Null(), true).AsDateTime().Value(), TDateTime::Today().Value());

    for (QChar c : QStringLiteral("0123456789 /:"))
        EXPECT_TRUE(TAppartCardFrm::KNumDBEditKeyPress(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("aZжЖ-.,;"))
        EXPECT_FALSE(TAppartCardFrm::KNumDBEditKeyPress(c)) << QString(c).toStdString();
    for (int key : {8, 13, 27})
        EXPECT_TRUE(TAppartCardFrm::KNumDBEditKeyPress(QChar(key)));

    EXPECT_TRUE(TAppartCardFrm::LacksIdentification(false, QStringLiteral("  "), QString()));
    EXPECT_FALSE(TAppartCardFrm::LacksIdentification(true, QString(), QString()));
    EXPECT_FALSE(TAppartCardFrm::LacksIdentification(false, QString(), QStringLiteral("61:44:1")));
    EXPECT_FALSE(TAppartCardFrm::LacksIdentification(false, QStringLiteral("12"), QString()));

    const QColor normal(Qt::lightGray);
    EXPECT_EQ(TAppartCardFrm::IskColorOfAnswer(0, normal), normal);
    EXPECT_EQ(TAppartCardFrm::IskColorOfAnswer(4, normal), normal);
    EXPECT_EQ(TAppartCardFrm::IskColorOfAnswer(1, normal), QColor(255, 255, 0));
    EXPECT_EQ(TAppartCardFrm::IskColorOfAnswer(2, normal), QColor(0xFD, 0xAA, 0xB9)); // $00B9AAFD
    EXPECT_EQ(TAppartCardFrm::IskColorOfAnswer(3, normal), QColor(0x88, 0xC4, 0xFF)); // $00FFC488
}

TEST(AppartCardRules, TheWholeCadastralNumberOfItsParts)
{
    struct Case {
        const char *Area, *Kvartal, *K1, *K2, *K3, *Full;
    };
    const Case cases[] = {
        {"36", ":34:", "0012", "", "07", "36:34:12:7"}, {"61", ":44:0000007:", "125", "", "", "61:44:0000007:125"},
        {"61", ":44:", "1", "2", "3", "61:44:1:2:3"}, {"", "", "", "", "", ""},
        {"61", ":44:", "100", "0", "", "61:44:100:"}, // a part of zeros only stays as its colon
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAppartCardFrm::FullKNumText(QString::fromUtf8(c.Area), QString::fromUtf8(c.Kvartal), QString::fromUtf8(c.K1),
                      QString::fromUtf8(c.K2), QString::fromUtf8(c.K3)),
            QString::fromUtf8(c.Full))
            << c.Full;
}

TEST(AppartCardRules, WhenAQuickEntryEditorMayBeTyped)
{
    struct Case {
        int Mode, Kind;
        bool Current, Value, Right, ReadOnly;
        const char* Name;
    };
    const Case cases[] = {
        {2, 5, false, false, true, false, "empty, a kind and the right: typed"},
        {2, 5, false, true, true, true, "a value with no current row comes from elsewhere"},
        {2, 5, true, true, true, false, "the current row's value: typed over"},
        {2, 5, true, true, false, true, "without the right on the attribute table"},
        {2, 0, false, false, true, true, "no kind (the work name is not in the reference books)"},
        {1, 5, true, true, true, true, "view"},
        {7, 5, false, false, true, true, "design"},
        {3, 5, false, false, true, false, "a new object"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAppartCardFrm::FastEditReadOnly(c.Mode, c.Kind, c.Current, c.Value, c.Right), c.ReadOnly) << c.Name;
}

class AppartCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        client::forms::SetCardRights(nullptr);
        FLists.clear();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The rows of the objects register under the condition, as a list window opens them.
    db::TDataSet* List(const QString& AWhere)
    {
        FLists.push_back(client::services::GetNewReestrDataSet(2));
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = AWhere;
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(
            client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")), FLists.back().get(), text, options));
        return FLists.back().get();
    }
    int Item() { return client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"))->ID; }
    // The main window's premises list on the row of object AID; null when the list or the row is missing.
    db::TDataSet* PremisesRow(int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* premises = page ? page->FindNode(2) : nullptr; // "Нежилые помещения"
        if (!premises)
            return nullptr;
        page->InitReestrMenuNode(premises);
        return page->CDS && page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))) ? page->CDS : nullptr;
    }
    std::unique_ptr<TMain> FMain;
    std::vector<std::unique_ptr<db::TDataSet>> FLists;
};

TEST_F(AppartCardTest, APremisesRowOfTheMainWindowIsEditedSavedAndFoundAgain)
{
    db::TDataSet* row = PremisesRow(125);
    ASSERT_NE(row, nullptr);
    const QString text = QStringLiteral("Осмотрено 27.12, замечаний нет");
    MessageLog messages; // the change without a basis document: "Пропустить"
    {
        TCardFrm tree;
        ASSERT_TRUE(tree.FirstInit(row, 2, 1, true, 0, nullptr, nullptr, 0));
        ASSERT_NE(tree.ApCardFrm, nullptr) << "a premises node shows the object card";
        TAppartCardFrm& card = *tree.ApCardFrm;
        EXPECT_EQ(tree.EmbeddedForm, &card);
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Карточка Нежилого помещения"));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 125);
        EXPECT_EQ(card.NameDbEdit->Field()->AsString(), QStringLiteral("Нежилое помещение"));
        tree.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        EXPECT_TRUE(card.ComponentEditable(QStringLiteral("PrimDBEdit")));
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(text);
        tree.SaveBtnClick();
        EXPECT_EQ(card.Mode(), 1) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select Prim from Appart where ID = 125"), text.toStdString());

    // a new card on the row sees the change
    db::TDataSet* again = List(QStringLiteral("M.ID = 125"));
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(again, nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Prim")).AsString(), text);
}

// Opening an object's card from the main window's premises list writes the opening into the users' log, by the
// object and the register's tree item; an empty card writes nothing.
TEST_F(AppartCardTest, OpeningAnObjectIsLogged)
{
    const auto openings = [this](const std::string& AWhere) {
        return std::stoi(Sql("select count(*) from UserOper where Oper_ID = 0 and " + AWhere));
    };
    // the register's tree item "Нежилые помещения" is 2
    const std::string opened = "Key_ID = 125 and cfgSpMenu_ID = 2", none = "coalesce(Key_ID, 0) = 0";
    const int before = openings(opened), empty = openings(none);
    db::TDataSet* row = PremisesRow(125);
    ASSERT_NE(row, nullptr);
    {
        TCardFrm tree;
        ASSERT_TRUE(tree.FirstInit(row, 2, 1, true, 0, nullptr, nullptr, 0));
        ASSERT_NE(tree.ApCardFrm, nullptr);
    }
    {
        TAppartCardFrm card;
        card.Init(List(QStringLiteral("M.ID = -1")), nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr);
    }
    // a call answered after the log's unanswered one: the server has written it
    EXPECT_EQ(client::services::GetSQLInt(QStringLiteral("select 1")), 1);
    EXPECT_EQ(openings(opened), before + 1);
    EXPECT_EQ(openings(none), empty);
}

TEST_F(AppartCardTest, ARefusedSaveLeavesTheDatabaseAndTheCardInEdit)
{
    // a premises register that asks for no address, an object without one: its numbers are all that find it
    // the reference book read again before the main window opens on it
    FMain.reset();
    Sql("update SpReestr set IsAdrRequired = 'N' where ID = 2; delete from Adr where Key_ID = 127; select 1");
    db::TDataSet& book = client::services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
    book.Close();
    book.Open();
    FMain = std::make_unique<TMain>(*FDM);
    db::TDataSet* rows = List(QStringLiteral("M.ID = 127"));
    ASSERT_EQ(rows->RecordCount(), 1);
    MessageLog messages;
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    card.show();
    ASSERT_EQ(card.Mode(), 2);
    // nothing changed: saved, nothing asked
    messages.Texts.clear();
    EXPECT_TRUE(card.Save());
    EXPECT_EQ(messages.Texts, QStringList());

    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("KNum")).Clear();
    card.CDS->FieldByName(QStringLiteral("Kadastr")).Clear();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не должно сохраниться"));
    card.Press(card.SaveBtn);
    EXPECT_EQ(card.Mode(), 2) << "the card stays in its edit mode";
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.back().toStdString(),
        QStringLiteral("Один из следующих атрибутов обязательно должен быть указан:\r\n  - основной адрес;\r\n"
                       "  - кадастровый номер;\r\n  - условный номер.")
            .toStdString());
    EXPECT_EQ(
        Sql("select coalesce(Kadastr, '-') || '|' || coalesce(Prim, '-') from Appart where ID = 127"), "61:44:0000002:127|-");
    // a sub-object needs none of them
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Parent_ID")).SetAsInteger(126);
    messages.Texts.clear();
    EXPECT_TRUE(card.Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select coalesce(Parent_ID, 0) from Appart where ID = 127"), "126");
}

// The save passes a changed address on to the included objects. The stored main address is changed behind
// the card's back, so a save that read it would find it differing from the card's copy and ask: with the
// address untouched nothing is read and nothing asked; with the card's copy changed the question comes.
TEST_F(AppartCardTest, OnlyAChangedAddressIsReadAndAskedAboutAtTheSave)
{
    Sql("update Appart set Obj_ID = 125 where ID = 126; select 1");
    db::TDataSet* rows = List(QStringLiteral("M.ID = 125"));
    MessageLog messages;
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    card.show();
    ASSERT_EQ(card.Mode(), 2);
    ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("21"));
    Sql("update Adr set Dom = '99' where ID = 34; select 1");
    const QString question
        = QStringLiteral("Изменен адрес объекта!\r\nПроизвести соответствующее изменение адресов включенных объектов?");

    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("адрес не менялся"));
    EXPECT_TRUE(card.Save()) << (Errors + messages.Texts).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.Texts.count(question), 0);
    EXPECT_EQ(Sql("select Prim from Appart where ID = 125"), "адрес не менялся");

    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Dom")).SetAsString(QStringLiteral("23"));
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("адрес изменён"));
    EXPECT_TRUE(card.Save()) << (Errors + messages.Texts).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.Texts.count(question), 1) << messages.Texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(AppartCardTest, ACopyOfAnArchivedObjectStartsTheDayAfterItLeftWithoutItsNumberHolderOrTreasury)
{
    Sql("update Appart set InKazna = 'Y' where ID = 128; select 1");
    db::TDataSet* rows = List(QStringLiteral("M.ID = 128"));
    ASSERT_EQ(rows->RecordCount(), 1);
    ASSERT_FALSE(rows->FieldByName(QStringLiteral("NReestr")).IsNull()) << "the source has a register number";
    MessageLog messages;
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 4, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    EXPECT_EQ(card.Mode(), 3) << "a copy is a new object afterwards";
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавление Нежилого помещения"));
    db::TDataSet& r = *card.CDS;
    EXPECT_NE(r.FieldByName(QStringLiteral("ID")).AsInteger(), 128);
    EXPECT_EQ(r.FieldByName(QStringLiteral("Main_ID")).AsInteger(), r.FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 1);
    EXPECT_EQ(r.FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2021, 11, 16));
    EXPECT_EQ(r.FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("Нежилое здание бани (снесено)"));
    for (const char* f : {"NReestr", "DReestr", "BalID", "EndDat", "SpArhReason_ID", "DocsOut_ID", "DocsIn_ID"})
        EXPECT_TRUE(r.FieldByName(QString::fromLatin1(f)).IsNull()) << f;
    EXPECT_NE(r.FieldByName(QStringLiteral("InKazna")).AsString(), QStringLiteral("Y"));
    card.CancelUpdatesCDS();
}

TEST_F(AppartCardTest, TheInnerOfTwoNestedCardsGivesTheCurrentCardBack)
{
    auto& windows = client::services::Services().Windows();
    db::TDataSet* outerRows = List(QStringLiteral("M.ID = 125"));
    db::TDataSet* innerRows = List(QStringLiteral("M.ID = 112"));
    TAppartCardFrm outer;
    ASSERT_TRUE(outer.Init(outerRows, nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    EXPECT_EQ(windows.Find(QStringLiteral("Tek_AppartCardFrm")), &outer);
    EXPECT_EQ(client::services::OpenCards().AppartCard, &outer.AsCard());
    {
        TAppartCardFrm inner;
        ASSERT_TRUE(inner.Init(innerRows, nullptr, 1, 1, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
        EXPECT_EQ(windows.Find(QStringLiteral("Tek_AppartCardFrm")), &inner);
        EXPECT_EQ(inner.windowTitle(), QStringLiteral("Карточка Жилого помещения"));
    }
    EXPECT_EQ(windows.Find(QStringLiteral("Tek_AppartCardFrm")), &outer);
    EXPECT_EQ(client::services::OpenCards().AppartCard, &outer.AsCard());
}

TEST_F(AppartCardTest, TheLayoutFollowsTheRegister)
{
    db::TDataSet* rows = List(QStringLiteral("M.ID = 125"));
    struct Case {
        int Reestr;
        bool Areas, Kadastr, Memorial, Nazn;
        const char* Location;
        const char* NaznLabel;
    };
    // 5 outdoor advertising, 8 movable property (sDvig), 2 non-residential premises
    const Case cases[] = {
        {5, false, true, false, false, "Номера на плане", "Вид объекта"},
        {8, false, false, false, true, "Расположение/Литеры/Номера на плане", "Назначение"},
        {2, true, true, true, true, "Расположение/Литеры/Номера на плане", "Назначение"},
    };
    for (const Case& c : cases) {
        rows->Edit();
        rows->FieldByName(QStringLiteral("SpReestr_ID")).SetAsInteger(c.Reestr);
        rows->Post();
        TAppartCardFrm card;
        ASSERT_TRUE(card.Init(rows, nullptr, 1, c.Reestr, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
        card.show();
        EXPECT_EQ(card.SDbEdit->isVisible(), c.Areas) << c.Reestr;
        EXPECT_EQ(card.KadastrPanel->isVisible(), c.Kadastr) << c.Reestr;
        EXPECT_EQ(card.MemorialPanel->isVisible(), c.Memorial) << c.Reestr;
        EXPECT_EQ(card.ApNaznPanel->isVisible(), c.Nazn) << c.Reestr;
        EXPECT_EQ(card.lbLocation->text(), QString::fromUtf8(c.Location)) << c.Reestr;
        EXPECT_EQ(card.lbNazn->text(), QString::fromUtf8(c.NaznLabel)) << c.Reestr;
        if (c.Reestr == 8) {
            // the second area is the length
            EXPECT_TRUE(card.BuildSDBEdit->isVisible());
            EXPECT_EQ(card.BuildSDBEdit->DataField(), QStringLiteral("L"));
            EXPECT_EQ(card.BuildSLabel->text(), QStringLiteral("Пр-ть"));
            EXPECT_EQ(card.BuildSDBEdit->toolTip(), QStringLiteral("Протяженность"));
        }
        if (c.Reestr == 2) {
            EXPECT_NE(card.BuildSDBEdit->DataField(), QStringLiteral("L"));
        }
    }
}

// The sub-registers window belongs to the register: a record whose register was emptied is told so, and no window
// opens (a modal one would hold the test).
TEST_F(AppartCardTest, TheSubRegistersWindowWantsTheRegisterFirst)
{
    MessageLog messages;
    TAppartCardFrm card;
    ASSERT_TRUE(
        card.Init(List(QStringLiteral("M.ID = 125")), nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    card.show();
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("SpReestr_ID")).Clear();
    messages.Texts.clear();
    card.actShowPodreestrFormExecute();
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Реестр/Тип объекта учета не указан!")});
    card.CDS->Cancel();
}

// The sub-register typed into the card becomes today's period of its rows; cleared, it deletes that period
// after the question; a value no period in force gives may not be typed over.
TEST_F(AppartCardTest, ASubRegisterTypedInBecomesTodaysPeriodAndClearingItDeletesIt)
{
    MessageLog messages; // the questions answered "Да"
    auto typeIn = [](TAppartCardFrm& ACard, const Variant& AValue) {
        Variant v = AValue;
        QString error;
        bool valid = true;
        ACard.PodReestrDBEditTree->OnValidate(ACard.PodReestrDBEditTree, v, error, valid);
        EXPECT_TRUE(valid);
        ACard.CDS->Edit();
        ACard.CDS->FieldByName(QStringLiteral("SpPodReestr_ID")).SetValue(v);
        return v;
    };
    auto open = [this](int AMode) {
        auto card = std::make_unique<TAppartCardFrm>();
        EXPECT_TRUE(card->Init(
            List(QStringLiteral("M.ID = 125")), nullptr, AMode, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
        card->show();
        return card;
    };
    {
        auto card = open(1);
        EXPECT_TRUE(card->PodReestrDBEditTree->ReadOnly()) << "viewed";
    }
    {
        auto card = open(2);
        ASSERT_FALSE(card->PodReestrDBEditTree->ReadOnly()) << "no value and no period";
        const Variant v = typeIn(*card, Variant(int32_t(61)));
        ASSERT_FALSE(v.IsEmptyOrNull()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(v.AsInteger(), 61);
        db::TDataSet* rows = card->DetailDataSet(QStringLiteral("PodReestr"));
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->RecordCount(), 1);
        EXPECT_EQ(rows->State(), db::dsBrowse);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpPodReestr_ID")).AsInteger(), 61);
        card->CancelUpdatesCDS();
    }
    Sql("insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat) values (14120, 125, 61, '2020-01-01');"
        "update Appart set SpPodReestr_ID = 61 where ID = 125; select 1");
    {
        auto card = open(2);
        ASSERT_FALSE(card->PodReestrDBEditTree->ReadOnly()) << "the period in force gives the value";
        messages.Texts.clear();
        messages.Titles.clear();
        EXPECT_TRUE(typeIn(*card, Variant::Null()).IsEmptyOrNull());
        EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Вы хотите удалить \"подреестр\"?")});
        EXPECT_EQ(messages.Titles, QStringList {QStringLiteral("Удаление подреестра")});
        db::TDataSet* rows = card->DetailDataSet(QStringLiteral("PodReestr"));
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->RecordCount(), 0);
        card->CancelUpdatesCDS();
    }
    // a value the program writes with no period behind it came from elsewhere
    Sql("delete from PodReestr where ID = 14120; update Appart set SpPodReestr_ID = null where ID = 125; select 1");
    {
        auto card = open(2);
        ASSERT_FALSE(card->PodReestrDBEditTree->ReadOnly());
        card->CDS->Edit();
        card->CDS->FieldByName(QStringLiteral("SpPodReestr_ID")).SetAsInteger(61);
        EXPECT_TRUE(card->PodReestrDBEditTree->ReadOnly());
        card->CancelUpdatesCDS();
    }
}

// A new object starts in the first state the user may give it.
TEST_F(AppartCardTest, ANewObjectStartsInTheDefaultStateOfItsRegister)
{
    TAppartCardFrm card;
    ASSERT_TRUE(
        card.Init(List(QStringLiteral("M.ID = 125")), nullptr, 3, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), client::services::GetDefaultObjectState(2));
}

TEST_F(AppartCardTest, AUserWithOnlyTheStateRightChangesOnlyTheState)
{
    client::forms::SetCardRights(std::make_unique<TStateOnlyRights>());
    db::TDataSet* rows = List(QStringLiteral("M.ID = 125"));
    MessageLog messages;
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    ASSERT_EQ(card.Mode(), 2);
    EXPECT_TRUE(card.ComponentEditable(QStringLiteral("StateDBLEdit")));
    for (const char* e : {"NameDbEdit", "FullNameDBEdit", "ReestrDBLEdit", "KNumDBEdit", "PrimDBEdit", "BegDatDBEdit"})
        EXPECT_FALSE(card.ComponentEditable(QString::fromLatin1(e))) << e;
    EXPECT_TRUE(card.SaveBtn->isEnabled());
    EXPECT_FALSE(card.ClearKNumBtn->isEnabled());
}

// The demo's clerks in their own sessions: the group may add premises and edit actual ones; Petrov is
// personally denied editing them and their documents, and here Ivanova is denied adding. Each card offers
// just what is left.
class AppartCardAsClerkTest : public AppartCardTest {
protected:
    void LogInAsClerk(int AUserID, const char* AName)
    {
        FMain.reset();
        LogInAs(AUserID, QString::fromLatin1(AName));
        FMain = std::make_unique<TMain>(*FDM);
    }
};

TEST_F(AppartCardAsClerkTest, OnlyTheAddRightAddsAndOnlyTheEditRightEdits)
{
    Sql("insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat)"
        " values (13549, 3, 15302, 0, 'Y', 1, 1, now()); select 1");
    const struct {
        int User;
        const char* Name;
        bool Add, Edit;
    } clerks[] = {{4, "petrov", true, false}, {3, "ivanova", false, true}};
    MessageLog messages;
    for (const auto& c : clerks) {
        SCOPED_TRACE(c.Name);
        LogInAsClerk(c.User, c.Name);
        ASSERT_FALSE(Svc().UserGrandAdmin);
        TAppartCardFrm card;
        ASSERT_TRUE(
            card.Init(List(QStringLiteral("M.ID = 125")), nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
        card.show();
        EXPECT_EQ(card.EditBtn->isEnabled(), c.Edit);
        EXPECT_EQ(card.AddBtn->isEnabled(), c.Add);
        EXPECT_FALSE(card.DelBtn->isEnabled()) << "nobody in the group may delete";
        if (c.Edit) {
            card.Press(card.EditBtn);
            ASSERT_EQ(card.Mode(), 2);
            ASSERT_TRUE(card.ComponentEditable(QStringLiteral("PrimDBEdit")));
            card.CDS->Edit();
            card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("правка Ивановой"));
            EXPECT_TRUE(card.Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(Sql("select Prim from Appart where ID = 125"), "правка Ивановой");
        }
        if (c.Add) {
            card.Press(card.AddBtn);
            ASSERT_EQ(card.Mode(), 3);
            EXPECT_TRUE(card.ComponentEditable(QStringLiteral("NameDbEdit")));
            card.Press(card.CancelBtn);
        }
    }
}

// The treasury items are offered as the treasury master would run them: the movements in an edit mode, what
// the object went through in any mode, each only to a user the master lets in (it refuses without a word).
TEST_F(AppartCardAsClerkTest, TheTreasuryItemsAreOfferedOnlyWhereTheMasterRuns)
{
    MessageLog messages;
    auto offered = [this](int AMode) {
        TAppartCardFrm card;
        EXPECT_TRUE(card.Init(
            List(QStringLiteral("M.ID = 125")), nullptr, AMode, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
        card.show();
        emit card.AutoBtn->menu()->aboutToShow();
        QStringList r;
        for (QAction* a : {card.InKaznaItem, card.OutKaznaItem, card.ShowKaznaItem})
            if (a->isEnabled())
                r << a->objectName();
        return r;
    };
    EXPECT_EQ(offered(2), (QStringList {"InKaznaItem", "OutKaznaItem", "ShowKaznaItem"}));
    EXPECT_EQ(offered(1), QStringList {"ShowKaznaItem"});
    LogInAsClerk(3, "ivanova"); // she edits premises, with no treasury operations given
    EXPECT_EQ(offered(2), QStringList());
    EXPECT_EQ(offered(1), QStringList());
}

TEST_F(AppartCardTest, TheCodeEditorShowsTheClaimsOfTheObject)
{
    // object 126 has the claim of the demo, open
    EXPECT_EQ(Sql("select core.GetIskColor(126)"), "1");
    EXPECT_EQ(Sql("select core.GetIskColor(125)"), "0");
    Sql("update Isk set VeryImp = 1 where ID = 1; select 1");
    EXPECT_EQ(Sql("select core.GetIskColor(126)"), "2");
    Sql("update Isk set EndDat = '2024-12-01' where ID = 1; select 1");
    EXPECT_EQ(Sql("select core.GetIskColor(126)"), "3");
    Sql("update Isk set EndDat = null where ID = 1; select 1");
    db::TDataSet* rows = List(QStringLiteral("M.ID = 126"));
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    EXPECT_EQ(card.KodDBEdit->property("IskColor").value<QColor>(), QColor(0xFD, 0xAA, 0xB9));
}

TEST_F(AppartCardTest, TheEditorsDropLettersFromNumbersAndTheUntouchedYear)
{
    db::TDataSet* rows = List(QStringLiteral("M.ID = 125"));
    MessageLog messages;
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    card.show();
    auto* line = qobject_cast<QLineEdit*>(card.KNumDBEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    for (const QString& key : {QStringLiteral("7"), QStringLiteral("a"), QStringLiteral(":"), QStringLiteral("Ж"),
             QStringLiteral("/"), QStringLiteral("2")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(line, &press);
    }
    EXPECT_EQ(line->text(), QStringLiteral("7:/2"));

    // the areas of the demo come from the coefficient rows: shown, not typed on the main tab
    for (ui::TOrmelDBTextEdit* e : {card.SDbEdit, card.BuildSDBEdit, card.BalCostDBEdit})
        if (e->Field() && !e->Field()->IsNull()) {
            EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
        }

    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Build_Year")).SetAsInteger(1700);
    card.BuildYearDBEditExit();
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("Build_Year")).IsNull());
    card.CDS->FieldByName(QStringLiteral("Build_Year")).SetAsInteger(1965);
    card.BuildYearDBEditExit();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Build_Year")).AsInteger(), 1965);
    card.CancelUpdatesCDS();
}

// Printing names the card's current detail rows to the reports (a card without the auction form has no bidder),
// and the card reads its record again when a report's procedure ran.
TEST_F(AppartCardTest, ThePrintNamesTheDetailRowsAndReadsTheCardAgainAfterAReportsProcedure)
{
    db::TDataSet* rows = List(QStringLiteral("M.ID = 125"));
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    card.show();
    card.InitDetailForm(QStringLiteral("Adr"));
    db::TDataSet* adr = card.DetailDataSet(QStringLiteral("Adr"));
    ASSERT_TRUE(adr && adr->Active() && !adr->IsEmpty());
    client::services::TReportVariableList& vars = client::services::CardReportVariables();
    client::services::SetCardReportVariable(
        vars, nullptr, QStringLiteral("AuctionBidder"), QStringLiteral("ID"), Variant(int32_t(77)));
    card.FillCardReportVariables();
    EXPECT_EQ(client::services::GetReportVariable(vars, QStringLiteral("CR_ADR_ID")).AsInteger(),
        adr->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(client::services::GetReportVariable(vars, QStringLiteral("CR_AUCTIONBIDDER_ID")).AsInteger(), 0);
    EXPECT_EQ(client::services::GetReportVariable(vars, QStringLiteral("CR_ZALOG_ID")).AsInteger(), 0);
    client::services::ClearReportVariables(vars);

    // a report whose procedure wrote into the object: the card shows the stored record afterwards, and only then
    MessageLog messages;
    auto& windows = client::services::MoneyWindows();
    const auto reports = windows.ReportsWindow;
    const std::string prim = Sql("select coalesce(Prim, '') from Appart where ID = 125");
    for (bool procedureRan : {false, true}) {
        const std::string note = procedureRan ? "Уточнено отчетом" : "Без процедуры";
        int shownFor = 0;
        windows.ReportsWindow = [&](const client::services::TReportsWindowArgs& AArgs) {
            shownFor = AArgs.ObjID;
            Sql("update Appart set Prim = '" + note + "' where ID = 125; select 1");
            client::services::ReportProcBeforeExecuted() = procedureRan;
            return true;
        };
        const QString before = card.CDS->FieldByName(QStringLiteral("Prim")).AsString();
        card.PrintBtnClick();
        EXPECT_EQ(shownFor, 125);
        EXPECT_FALSE(client::services::ReportProcBeforeExecuted()) << "the card clears the flag";
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 125);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Prim")).AsString(), procedureRan ? QString::fromStdString(note) : before);
    }
    windows.ReportsWindow = reports;
    Sql("update Appart set Prim = nullif('" + prim + "', '') where ID = 125; select 1");
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

// A window shorter than the main tab's rows: they scroll, each keeps its own place.
TEST_F(AppartCardTest, InAShortWindowTheMainTabScrollsAndNoRowCoversAnother)
{
    db::TDataSet* rows = List(QStringLiteral("M.ID = 124"));
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    card.resize(900, 420);
    card.show();
    QApplication::processEvents();
    ASSERT_TRUE(card.KadastrDBEdit->isVisible());
    const int kadastrBottom = card.KadastrDBEdit->mapTo(&card, QPoint(0, card.KadastrDBEdit->height())).y();
    const int groupBottom = card.KadastrPanel->mapTo(&card, QPoint(0, card.KadastrPanel->height())).y();
    const int areaTop = card.SDbEdit->mapTo(&card, QPoint(0, 0)).y();
    EXPECT_LE(kadastrBottom, groupBottom) << "the number's group holds its last row";
    EXPECT_LE(groupBottom, areaTop) << "the area row starts below the group";
    // the tab still asks for all of its rows, so a window with room opens showing them
    auto* scroll = card.MainTab->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GE(scroll->sizeHint().height(), scroll->widget()->minimumSizeHint().height());
}

// The premises list of the main window, a double click on object 126: the main tab shows its code, its area
// and its costs as the database holds them, whole.
TEST_F(AppartCardTest, TheBalanceHolderCaptionIsTheTermReadAtStart)
{
    // a name changed while the program runs reaches the cards at the next start, as the lists' captions
    const QString atStart = client::services::SystemConsts().BalansHolderCaption;
    ASSERT_FALSE(atStart.isEmpty());
    Sql("update SpOwnerType set Name = 'Держатель после запуска' where ID = 1; select 1");
    TAppartCardFrm card;
    const bool opened
        = card.Init(List(QStringLiteral("M.ID = 125")), nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr);
    Sql("update SpOwnerType set Name = 'Балансодержатель' where ID = 1; select 1");
    ASSERT_TRUE(opened);
    ASSERT_NE(card.BalLabel, nullptr);
    EXPECT_EQ(card.BalLabel->text(), atStart);
    EXPECT_EQ(card.BalLabel->buddy(), card.BalIDDBEdit->parentWidget()) << "the caption of the holder's row";
}

TEST_F(AppartCardTest, TheCardOpenedFromThePremisesListShowsTheCodeAreaAndCostsWhole)
{
    EXPECT_EQ(Sql("select cast(Val as numeric(18, 4)) from Koef where Key_ID = 126 and SpKoef_ID = 1"), "210.0000");
    TMainReestrPage* page = FMain->Reestrs;
    ASSERT_NE(page, nullptr);
    page->InitReestrMenuNode(page->FindNode(2)); // "Нежилые помещения"
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(126))));
    std::map<QString, QString> shown;
    bool codeFromTheLeft = false;
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [&shown, &codeFromTheLeft, timer, tries] {
        QWidget* w = QApplication::activeModalWidget();
        auto* card = w ? w->findChild<TAppartCardFrm*>() : nullptr;
        if (!card && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (!card)
            return;
        QApplication::processEvents();
        for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {
                 card->KodDBEdit, card->SDbEdit, card->BalCostDBEdit, card->OstCostDBEdit})
            if (auto* line = qobject_cast<QLineEdit*>(e->InnerWidget())) {
                shown[e->objectName()] = line->text();
                if (e == card->KodDBEdit)
                    codeFromTheLeft = (line->alignment() & Qt::AlignLeft) != 0;
            }
        if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
            w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/AppartCardFrm.png"));
        w->close();
    });
    timer->start();
    page->ShowCard(1);
    const std::map<QString, QString> expected = {
        {QStringLiteral("KodDBEdit"), QStringLiteral("126")},
        {QStringLiteral("SDbEdit"), QStringLiteral("210,00")}, // an area as the list shows it
        // the costs of a card viewed as the card's grids and the lists show them
        {QStringLiteral("BalCostDBEdit"), QStringLiteral("2\u00A0750\u00A0000,00")},
        {QStringLiteral("OstCostDBEdit"), QStringLiteral("1\u00A0705\u00A0000,00")},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(codeFromTheLeft) << "the code stays in sight however wide the main tab is";
}

// A registered object offers its registered area: the question, then the coefficients window with a new row
// of the kind "RegS" holding the object's area and the latest dated registration document. "Нет", or an
// area already there, adds nothing; the row the window kept is saved with the card.
TEST_F(AppartCardTest, ARegisteredObjectOffersItsRegisteredAreaWithItsLatestRegistrationDocument)
{
    MessageLog messages;
    Sql("update Const set Val = 'Y' where WorkName = 'AutoAddRegS';"
        " insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name) values"
        " (9980, 125, 'Р-1', '2014-02-01', 5, 1, 1, 1, 'Свидетельство'),"
        " (9981, 125, 'Р-2', '2016-07-15', 5, 1, 1, 1, 'Выписка'),"
        " (9982, 125, 'Р-0', NULL, 5, 1, 1, 1, 'Без даты'); select 1");
    client::services::Services().ConstIndex.remove(QStringLiteral("AUTOADDREGS"));
    db::TDataSet* rows = List(QStringLiteral("M.ID = 125"));
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    card.show();
    card.PageControl->setCurrentWidget(card.DocsTab);
    QApplication::processEvents();
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(21);
    struct TShown {
        int Kind = 0, Doc = 0;
        Variant Val;
    };
    std::vector<TShown> shown;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* k = dynamic_cast<client::details::T_KFrm*>(QApplication::activeModalWidget());
        if (!k)
            return;
        db::TDataSet& r = *k->CDS_;
        shown.push_back({r.FieldByName(QStringLiteral("SpKoef_ID")).AsInteger(),
            r.FieldByName(QStringLiteral("Docs_ID")).AsInteger(), r.FieldByName(QStringLiteral("Val")).Value()});
        k->SaveExitBtnClick();
    });
    poll.start();
    const QString question = QStringLiteral("Добавить информацию о зарегистрированной площади?");
    Answers = {2};
    card.StateDBLEditExit();
    EXPECT_EQ(Questions.count(question), 1);
    EXPECT_TRUE(shown.empty()) << "\"Нет\" opens no window";
    Answers = {1};
    card.StateDBLEditExit();
    ASSERT_EQ(shown.size(), 1u) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown[0].Kind, 14);
    EXPECT_EQ(shown[0].Doc, 9981) << "the latest dated registration document";
    EXPECT_EQ(shown[0].Val, card.CDS->FieldByName(QStringLiteral("S")).Value());
    Questions.clear();
    card.StateDBLEditExit();
    EXPECT_EQ(Questions.count(question), 0) << "the area is there already";
    poll.stop();
    ASSERT_TRUE(card.Save()) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select count(*) || '|' || min(Docs_ID) from Koef where Key_ID = 125 and SpKoef_ID = 14"), "1|9981");
}

TEST_F(AppartCardTest, TheNumberContextFollowsASavedChangeOfThePremisesType)
{
    MessageLog messages; // the change without a basis document: "Пропустить"
    TAppartCardFrm card;
    ASSERT_TRUE(
        card.Init(List(QStringLiteral("M.ID = 125")), nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    ASSERT_EQ(card.ANSpPomTypeNCode, QStringLiteral("2"));
    // a save that keeps the type keeps its code; one that changes it reads the new type's code
    for (const auto& [type, code] : {std::pair {2, "2"}, std::pair {3, "3"}}) {
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Тип %1").arg(type));
        card.CDS->FieldByName(QStringLiteral("SpPomType_ID")).SetAsInteger(type);
        ASSERT_TRUE(card.SaveInHost()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(card.ANSpPomTypeNCode, QString::fromLatin1(code)) << type;
    }
    EXPECT_EQ(Sql("select SpPomType_ID from Appart where ID = 125"), "3");
}

// A document saved elsewhere reaches the premises card as the document rules find it: the flat 114's inclusion
// link, its right holder and its two classification rows (one taken out of the list by the document that put
// the other in) show the document's new number and date, each in the column that names it; the rows keep
// nothing to save.
TEST_F(AppartCardTest, TheLinksAndRowsOfADocumentSavedElsewhereShowItsNewNumberAndDate)
{
    MessageLog messages;
    TAppartCardFrm card;
    ASSERT_TRUE(
        card.Init(List(QStringLiteral("M.ID = 114")), nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    QApplication::processEvents();
    // the page of that alias made current, as a click on its tab does
    auto pageForm = [&card](const QString& AAlias) -> client::datasets::IOwningWindow* {
        auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(card, AAlias + QStringLiteral("_DockPanel"));
        if (!panel)
            return nullptr;
        for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel))
                        tabs->setCurrentIndex(i);
                break;
            }
        QApplication::processEvents();
        return dynamic_cast<client::datasets::IOwningWindow*>(panel->EmbeddedForm());
    };
    client::datasets::IOwningWindow* owners = pageForm(QStringLiteral("Owners"));
    client::datasets::IOwningWindow* classes = pageForm(QStringLiteral("Classification"));
    ASSERT_NE(owners, nullptr) << "the right holders page";
    ASSERT_NE(classes, nullptr) << "the classification page";
    card.CreateCreateFrm(false);
    db::TDataSet* inclusion = card.DetailDataSet(QStringLiteral("CreateDocsInLink"));
    db::TDataSet* holders = owners->DataSet(QStringLiteral("CDS_"));
    db::TDataSet* classRows = classes->DataSet(QStringLiteral("CDS_"));
    ASSERT_TRUE(inclusion && holders && classRows);
    // "-" where the row is gone; the number and the date as the row shows them
    auto shown = [](db::TDataSet* ARows, const char* AKey, int AID, const char* ANum = "NDoc", const char* ADat = "DDoc") {
        if (!ARows->Locate(QString::fromLatin1(AKey), Variant(int32_t(AID))))
            return QStringLiteral("-");
        return ARows->FieldByName(QString::fromLatin1(ANum)).AsString() + QLatin1Char('|')
            + ARows->FieldByName(QString::fromLatin1(ADat)).AsDateTime().ToQDate().toString(Qt::ISODate);
    };
    const QString doc9 = QString::fromStdString(Sql("select NDoc || '|' || to_char(DDoc, 'YYYY-MM-DD') from Docs where ID = 9"));
    const QString doc10
        = QString::fromStdString(Sql("select NDoc || '|' || to_char(DDoc, 'YYYY-MM-DD') from Docs where ID = 10"));
    ASSERT_EQ(shown(inclusion, "Docs_ID", 9), doc9);
    ASSERT_EQ(shown(holders, "ID", 5), doc10);
    ASSERT_EQ(shown(classRows, "ID", 7500), doc9);
    ASSERT_EQ(shown(classRows, "ID", 7500, "NDocOut", "DDocOut"), doc10);
    ASSERT_EQ(shown(classRows, "ID", 7501), doc10);
    ASSERT_FALSE(card.IsChangeCard());

    auto* window = dynamic_cast<client::datasets::IDocLinksWindow*>(
        client::services::Services().Windows().Find(QStringLiteral("Tek_AppartCardFrm")));
    ASSERT_EQ(window, static_cast<client::datasets::IDocLinksWindow*>(&card)) << "the name the document rules look for";
    const TDateTime day = TDateTime::EncodeDate(2024, 5, 17);
    const QString renewed = QStringLiteral("Р-10/2024|2024-05-17");
    window->RefreshDocsLinkDisplayStr(10, QStringLiteral("Р-10/2024"), Variant(int32_t(2)), Variant(day));
    EXPECT_EQ(shown(holders, "ID", 5), renewed);
    EXPECT_EQ(shown(classRows, "ID", 7500, "NDocOut", "DDocOut"), renewed) << "the exclusion document";
    EXPECT_EQ(shown(classRows, "ID", 7501), renewed);
    EXPECT_EQ(shown(classRows, "ID", 7500), doc9) << "the other document of the same row";
    EXPECT_EQ(shown(inclusion, "Docs_ID", 9), doc9) << "another document's link";
    EXPECT_FALSE(card.IsChangeCard()) << "the rows show what the server keeps: nothing of the card's to save";
    window->RefreshDocsLinkDisplayStr(9, QStringLiteral("В-9"), Variant(int32_t(2)), Variant(day));
    EXPECT_EQ(shown(inclusion, "Docs_ID", 9), QStringLiteral("В-9|2024-05-17"));
    EXPECT_EQ(shown(classRows, "ID", 7500), QStringLiteral("В-9|2024-05-17"));
    EXPECT_EQ(shown(classRows, "ID", 7501), renewed);
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

// The opening sends what its making reads together: the layouts, the register's attribute pages, its number
// context and the code's claims mark are each taken from a read sent ahead, and the card shows what they give.
TEST_F(AppartCardTest, TheOpeningTakesItsAttributePagesAndNumberContextFromReadsSentTogether)
{
    MessageLog messages;
    const int taken = Svc().Broker().ReadsAheadTaken();
    TAppartCardFrm card;
    ASSERT_TRUE(
        card.Init(List(QStringLiteral("M.ID = 125")), nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    EXPECT_GE(Svc().Broker().ReadsAheadTaken() - taken, 5)
        << "the page and panel layouts, the attribute pages, the register's and type's codes, the claims mark";
    EXPECT_EQ(card.ANSpPomTypeNCode, QStringLiteral("2"));
    EXPECT_NE(card.findChild<QWidget*>(QStringLiteral("Attributes_1Tab")), nullptr) << "the register's attribute group";
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}
