// The object and land plot filter windows over a real ormhost on the demo database, reached as a user
// reaches them: the register tree opens the premises and the land plot lists, their filter button shows
// the window, its criteria narrow the list to the rows the database holds for them, a hostile value
// stays a value, and clearing brings every row back.
#include "../shell/MainWindowFixture.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/objects/AppartFilterForm.h"
#include "client/filters/objects/Fragments.h"
#include "client/filters/objects/LandFilterForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Constants.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelTreeListCombo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::filters::objects::SelectWord;
using client::filters::objects::T_FilterAdrFrm;
using client::filters::objects::TAppartFilterFrm;
using client::filters::objects::TLandFilterFrm;

namespace {

constexpr int kNonResidentialItem = 2; // "Нежилые помещения" of the demo register tree
constexpr int kLandItem = 5; // "Земельные участки"

class ObjectFilterWindowTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
    }
    std::string Sql(const std::string& AText)
    {
        PgConn c = Db();
        return PgValue(c.get(), AText);
    }
    // What the user does in the filter window once it is shown (the window may read the server first).
    template <class T> void InWindow(std::function<void(T&)> AUser, int ATries = 200, bool AMustShow = true)
    {
        QTimer::singleShot(ATries == 200 ? 0 : 25, [this, AUser = std::move(AUser), ATries, AMustShow]() mutable {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<T*>(w); f && f->isVisible()) {
                    AUser(*f);
                    if (f->isVisible()) {
                        ADD_FAILURE() << "the window stayed open: " << this->Errors.join(QLatin1Char('|')).toStdString();
                        f->reject();
                    }
                    return;
                }
            if (ATries > 0) {
                InWindow<T>(std::move(AUser), ATries - 1, AMustShow);
                return;
            }
            if (AMustShow)
                ADD_FAILURE() << "no filter window is shown";
        });
    }
    // The land plot list opened from the register tree, a filter window it shows first accepted as it
    // comes; its rows' keys in AAll. Null (with a failure) when the list is not there or empty.
    TMainReestrPage* OpenLandList(TMain& AMain, std::vector<int>& AAll);
};

std::vector<int> Ids(db::TDataSet& ADataSet)
{
    std::vector<int> ids;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        ids.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    return ids;
}

TMainReestrPage* ObjectFilterWindowTest::OpenLandList(TMain& AMain, std::vector<int>& AAll)
{
    TMainReestrPage* page = AMain.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kLandItem) : nullptr;
    if (!node) {
        ADD_FAILURE() << "the register tree has no land plot item";
        return nullptr;
    }
    InWindow<TLandFilterFrm>([](TLandFilterFrm& f) { f.OkFilterBtn->click(); }, 40, false);
    page->InitReestrMenuNode(node);
    if (!page->CDS) {
        ADD_FAILURE() << "the land plot list has no dataset";
        return nullptr;
    }
    AAll = Ids(*page->CDS);
    if (AAll.empty()) {
        ADD_FAILURE() << "the land plot list is empty";
        return nullptr;
    }
    return page;
}

// The rows a shared reference list shows through its filter.
int Shown(db::TDataSet& AList)
{
    int n = 0;
    for (AList.First(); !AList.Eof(); AList.Next())
        ++n;
    return n;
}

// What a user does in a look-up: picks the row of the key from its drop-down.
void Pick(QComboBox* ALookup, int AKey)
{
    ASSERT_NE(ALookup, nullptr);
    auto* lookup = dynamic_cast<ui::TLookupCombo*>(ALookup);
    ASSERT_NE(lookup, nullptr);
    lookup->LoadList();
    const int i = lookup->findData(AKey);
    ASSERT_GE(i, 0) << "the list offers " << AKey;
    lookup->setCurrentIndex(i);
    emit lookup->activated(i);
}

void PressDelete(QWidget* AEditor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(AEditor, &press);
}

std::string InList(const std::vector<int>& AIds)
{
    std::string s;
    for (int id : AIds)
        s += (s.empty() ? "" : ",") + std::to_string(id);
    return s.empty() ? "0" : s;
}

} // namespace

TEST_F(ObjectFilterWindowTest, ThePremisesListIsFilteredByAreaAndAHostileNoteStaysAValue)
{
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kNonResidentialItem) : nullptr;
    ASSERT_NE(node, nullptr);
    // the list opened from the tree asks for its filter first: it starts on the objects out of the
    // archive; the user asks for every object
    QString caption;
    bool archivePreset = false, sqlLast = false;
    InWindow<TAppartFilterFrm>([&](TAppartFilterFrm& f) {
        caption = f.windowTitle();
        archivePreset = f.Ed<QComboBox>(QStringLiteral("StateZEdit"))->currentText() == QStringLiteral("<>")
            && filters::GetCheckComboIDs(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"))) == QStringLiteral("3");
        sqlLast = f.PageControl->tabText(f.PageControl->count() - 1) == QStringLiteral("SQL");
        f.ClearFilterEdits(true);
        f.OkFilterBtn->click();
    });
    page->InitReestrMenuNode(node);
    EXPECT_EQ(caption, QString::fromUtf8("Поиск/фильтрация объектов имущества"));
    EXPECT_TRUE(archivePreset) << "a first show starts on the objects not in the archive";
    EXPECT_TRUE(sqlLast);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    const std::vector<int> all = Ids(*page->CDS);
    ASSERT_FALSE(all.empty());
    const std::string inList = InList(all);
    const int bigger = std::stoi(Sql("select count(*) from Appart M where M.ID in (" + inList
        + ") and exists(select 1 from Koef where Koef.Key_ID = M.ID and SpKoef_ID = 1 and Val > 100)"));
    ASSERT_GT(bigger, 0) << "the demo premises have areas over 100";
    ASSERT_LT(bigger, int(all.size())) << "and some under";

    QString filterStr;
    InWindow<TAppartFilterFrm>([&](TAppartFilterFrm& f) {
        f.ClearFilterEdits(true);
        SelectWord(f.Ed<QComboBox>(QStringLiteral("SZEdit")), QStringLiteral(">"));
        f.Ed<ui::TOrmelCurrencyEdit>(QStringLiteral("SEdit"))->setValue(100);
        f.OkFilterBtn->click();
        filterStr = f.FilterStr;
    });
    page->FilterBtnClick();
    EXPECT_EQ(filterStr, QString::fromUtf8("Общая площадь"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    const std::vector<int> found = Ids(*page->CDS);
    EXPECT_EQ(int(found.size()), bigger);
    EXPECT_EQ(Sql("select count(*) from Koef where SpKoef_ID = 1 and Val > 100 and Key_ID in (" + InList(found) + ")"),
        std::to_string(found.size()));
    EXPECT_TRUE(page->FilterStatus->text().contains(QString::fromUtf8("Общая площадь")))
        << page->FilterStatus->text().toStdString();

    // a note full of SQL is looked for as a note: the list runs and finds nothing, the table stays
    InWindow<TAppartFilterFrm>([&](TAppartFilterFrm& f) {
        f.ClearFilterEdits(true);
        f.Ed<QLineEdit>(QStringLiteral("PrimEdit"))->setText(QStringLiteral("x'); delete from Appart; --"));
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Ids(*page->CDS).empty());
    EXPECT_EQ(Sql("select count(*) from Appart where ID in (" + inList + ")"), std::to_string(all.size()));

    page->ClearFilterBtnClick();
    EXPECT_EQ(Ids(*page->CDS).size(), all.size());
}

TEST_F(ObjectFilterWindowTest, TheLandListIsFilteredByAreaAndOwnersFromItsButton)
{
    TMain main(*FDM);
    main.show();
    std::vector<int> all;
    TMainReestrPage* page = OpenLandList(main, all);
    ASSERT_NE(page, nullptr);
    const std::string inList = InList(all);
    const int bigger = std::stoi(Sql("select count(*) from Land M where M.ID in (" + inList
        + ") and exists(select 1 from LKoef where LKoef.Key_ID = M.ID and SpKoef_ID = 1 and Val > 1000)"));
    ASSERT_GT(bigger, 0);
    ASSERT_LT(bigger, int(all.size()));

    QString caption;
    InWindow<TLandFilterFrm>([&](TLandFilterFrm& f) {
        caption = f.windowTitle();
        f.ClearFilterEdits(true);
        SelectWord(f.Ed<QComboBox>(QStringLiteral("SZEdit")), QStringLiteral(">"));
        f.Ed<ui::TOrmelCurrencyEdit>(QStringLiteral("SEdit"))->setValue(1000);
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    EXPECT_EQ(caption, QString::fromUtf8("Параметры фильтрации земельных участков, долей ЗУ"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(int(Ids(*page->CDS).size()), bigger);

    // plots without any right holder: the owners' Exists negated, run by the database as it is
    const int noOwner = std::stoi(Sql("select count(*) from Land M where M.ID in (" + inList
        + ") and not exists(select 1 from Owners where Owners.Key_ID = M.ID)"));
    InWindow<TLandFilterFrm>([&](TLandFilterFrm& f) {
        f.ClearFilterEdits(true);
        SelectWord(f.Ed<QComboBox>(QStringLiteral("OwnerSubjZEdit")), QString::fromUtf8("Отсутствует"));
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(int(Ids(*page->CDS).size()), noOwner);
}

// A full cadastral number is found however the clerk types it: blanks and the padding of its parts do not
// count for a whole number, a group's numbers are compared as listed, and a fragment is searched as typed.
TEST_F(ObjectFilterWindowTest, TheLandListFindsAFullCadastralNumberHoweverItIsTyped)
{
    TMain main(*FDM);
    main.show();
    std::vector<int> all;
    TMainReestrPage* page = OpenLandList(main, all);
    ASSERT_NE(page, nullptr);
    const std::string inList = InList(all);
    const std::string number = "61:44:0000001:12";
    ASSERT_EQ(Sql("select count(*) from Land where NormalKNum = '" + number + "' and ID in (" + inList + ")"), "1")
        << "the demo's plot 200 is in the list";
    const struct {
        const char* Typed;
        const char* Op;
        const char* Where; // over Land's NormalKNum: the rows the list must show
    } cases[] = {
        {"61:44:0000001:12", "Равно", "NormalKNum = '61:44:0000001:12'"},
        {"61 : 44 : 1 : 12", "Равно", "NormalKNum = '61:44:0000001:12'"},
        {"61:44:1:0012", "Равно", "NormalKNum = '61:44:0000001:12'"},
        {"61:44:1:12", "Не равно", "coalesce(NormalKNum, '') <> '61:44:0000001:12'"},
        {"61:44:0000001:12,61:44:0000002:13", "В группе", "NormalKNum in ('61:44:0000001:12', '61:44:0000002:13')"},
        {"0000001:1", "Содержит", "NormalKNum like '%0000001:1%'"}, // a fragment is not padded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const int expected
            = std::stoi(Sql(std::string("select count(*) from Land where ") + c.Where + " and ID in (" + inList + ")"));
        QString phrase;
        InWindow<TLandFilterFrm>([&](TLandFilterFrm& f) {
            f.ClearFilterEdits(true);
            f.Ed<ui::TOrmelMemo>(QStringLiteral("FullKNumEdit"))->setPlainText(QString::fromUtf8(c.Typed));
            SelectWord(f.Ed<QComboBox>(QStringLiteral("FullKNumZEdit")), QString::fromUtf8(c.Op));
            f.OkFilterBtn->click();
            phrase = f.FilterStr;
        });
        page->FilterBtnClick();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(phrase.contains(QString::fromUtf8("Полный кад.номер"))) << phrase.toStdString();
        EXPECT_EQ(int(Ids(*page->CDS).size()), expected);
    }
}

// The presence criteria of the land window that build whole blocks (contracts, treasury, claims, land
// control, the plots under buildings), each in both senses, find the rows the database counts for them.
TEST_F(ObjectFilterWindowTest, TheLandWindowsPresenceCriteriaFindWhatTheDatabaseCounts)
{
    TMain main(*FDM);
    main.show();
    std::vector<int> all;
    TMainReestrPage* page = OpenLandList(main, all);
    ASSERT_NE(page, nullptr);
    const std::string inList = InList(all);
    const std::string kazna = Sql("select coalesce((select Val from Const where WorkName = 'Kazna_ID' limit 1), '-1')");
    struct TCase {
        const char* Combo;
        const char* Word;
        std::string Condition; // over "M", the plot
    };
    const std::string contract = "exists(select 1 from ArObj, LArenda a where ArObj.Key_ID = a.ID and ArObj.Obj_ID = M.ID)";
    const std::string treasury = "exists(select 1 from sysOwnersView o where o.Key_ID = M.ID and o.SpOwnerType_ID = 1 and "
                                 "o.SPOwner_ID = "
        + kazna + ")";
    const std::string claim = "exists(select 1 from Isk where Isk.Obj_ID = M.ID)";
    const std::string control = "M.ID in (select Subj_ID from zkMain where zkSpReestr_ID in (select cfgSpType_ID from "
                                "cfg.SpMenuReestrTableFunc((select ID from cfg.SpMenu where cfgSpMenuGroup_ID = 1 and "
                                "WorkName = 'sMZK'))))";
    const std::string occupied = "exists(select 1 from Appart where Land_ID = M.ID)";
    const TCase cases[] = {
        {"ArendaZEdit", "Присутствует", contract},
        {"ArendaZEdit", "Отсутствует", "not " + contract},
        {"KaznaZEdit", "Присутствует", treasury},
        {"KaznaZEdit", "Отсутствует", "not " + treasury},
        {"IskZEdit", "Присутствует", claim},
        {"IskZEdit", "Отсутствует", "not " + claim},
        {"MZKZEdit", "Присутствует", control},
        {"MZKZEdit", "Отсутствует", "not " + control},
        {"IsExistsAppartEdit", "Да", occupied},
        {"IsExistsAppartEdit", "Нет", "not " + occupied},
    };
    int someFound = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Combo) + " " + c.Word);
        const int expected = std::stoi(Sql("select count(*) from Land M where M.ID in (" + inList + ") and " + c.Condition));
        someFound += expected > 0 && expected < int(all.size());
        InWindow<TLandFilterFrm>([&](TLandFilterFrm& f) {
            f.ClearFilterEdits(true);
            SelectWord(f.Ed<QComboBox>(QString::fromLatin1(c.Combo)), QString::fromUtf8(c.Word));
            f.OkFilterBtn->click();
        });
        page->FilterBtnClick();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        Errors.clear();
        EXPECT_EQ(int(Ids(*page->CDS).size()), expected);
    }
    EXPECT_GE(someFound, 2) << "the demo plots split on the contracts at least";
}

// The address part keeps the shared street, district and settlement lists on the chosen town while its
// window is shown, on the default town while none is chosen (a default of 0 is none), follows a town
// chosen from its book, and hands the lists back as it found them when the window hides.
TEST_F(ObjectFilterWindowTest, TheAddressListsFollowTheTownAndComeBackWhenTheWindowHides)
{
    Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, 'ShowDefaultTown', "
        "'ShowDefaultTown', 'Y', 'Y' from Const; update Const set Val = '2' where WorkName = 'DefGorod_ID'; select 1");
    client::services::ClearConstCache();
    const int allStreets = std::stoi(Sql("select count(*) from SpStreet"));
    const int town1 = std::stoi(Sql("select count(*) from SpStreet where SpGorod_ID = 1"));
    const int town2 = std::stoi(Sql("select count(*) from SpStreet where SpGorod_ID = 2"));
    ASSERT_GT(town1, town2);
    ASSERT_GT(town2, 0);
    TMain main(*FDM);
    main.show();
    db::TDataSet& streets = Svc().RefBook(QStringLiteral("SpStreetCDS"));
    db::TDataSet& settlements = Svc().RefBook(QStringLiteral("SpNpCDS"));
    const QString before = streets.Filter();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kNonResidentialItem) : nullptr;
    ASSERT_NE(node, nullptr);
    InWindow<TAppartFilterFrm>([](TAppartFilterFrm& f) { f.OkFilterBtn->click(); });
    page->InitReestrMenuNode(node);

    struct TSeen {
        int Default = -1, Chosen = -1, ChosenNp = -1, Cleared = -1, FromBook = -1;
    } seen;
    InWindow<TAppartFilterFrm>([&](TAppartFilterFrm& f) {
        T_FilterAdrFrm* adr = f.FilterAdrFrm;
        ASSERT_NE(adr, nullptr);
        auto* town = adr->Ed<QComboBox>(QStringLiteral("GorodDBEdit"));
        seen.Default = Shown(streets);
        Pick(town, 1);
        seen.Chosen = Shown(streets);
        seen.ChosenNp = Shown(settlements);
        PressDelete(town);
        seen.Cleared = Shown(streets);
        // the town's book: the chosen row becomes the town, and its streets the list
        QAction* book = adr->findChild<QAction*>(QStringLiteral("actOpenSpGorod"));
        ASSERT_NE(book, nullptr);
        QTimer::singleShot(0, [] {
            auto* w = dynamic_cast<client::refbooks::TSprFrm*>(QApplication::activeModalWidget());
            if (!w || !w->CDS || !w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)))) {
                ADD_FAILURE() << "no town book stands on town 1";
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            EXPECT_TRUE(w->SelectRecord());
        });
        book->trigger();
        EXPECT_EQ(dynamic_cast<ui::TLookupCombo*>(town)->Key().AsString(), QStringLiteral("1"));
        seen.FromBook = Shown(streets);
        f.reject();
    });
    page->FilterBtnClick();
    EXPECT_EQ(seen.Default, town2) << "the default town narrows the streets";
    EXPECT_EQ(seen.Chosen, town1);
    EXPECT_EQ(seen.ChosenNp, std::stoi(Sql("select count(*) from SpNp where SpGorod_ID = 1")));
    EXPECT_EQ(seen.Cleared, town2) << "Delete brings the default town back";
    EXPECT_EQ(seen.FromBook, town1);
    EXPECT_EQ(streets.Filter(), before) << "the list is every window's again";
    EXPECT_EQ(Shown(streets), allStreets);

    // a default town of 0 names none: the lists stay whole
    Sql("update Const set Val = '0' where WorkName = 'DefGorod_ID'; select 1");
    client::services::ClearConstCache();
    {
        T_FilterAdrFrm adr;
        adr.SetDefGorod();
        adr.SaveAdrFilters();
        EXPECT_EQ(Shown(streets), allStreets);
        adr.RestoreAdrFilters();
    }
    // a settlement chosen without a town: its own streets, or with the switch its town's
    Sql("update Const set Val = 'N' where WorkName = 'ShowDefaultTown'; select 1");
    client::services::ClearConstCache();
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always);
        Sql(std::string("update Const set Val = '") + (always ? "Y" : "N")
            + "' where WorkName = 'AlwaysSpStreetForSpGorod'; select 1");
        client::services::ClearConstCache();
        T_FilterAdrFrm adr;
        adr.show();
        adr.SaveAdrFilters();
        Pick(adr.Ed<QComboBox>(QStringLiteral("NPDBEdit")), 1);
        EXPECT_EQ(Shown(streets),
            std::stoi(Sql(always ? "select count(*) from SpStreet where SpGorod_ID = (select SpGorod_ID from SpNp where ID = 1)"
                                 : "select count(*) from SpStreet where SpNp_ID = 1")));
        adr.RestoreAdrFilters();
        EXPECT_EQ(Shown(streets), allStreets);
    }
    // an extra field named by its constant for the registers it lists; a value without "|" hides it
    for (const char* value : {"Участок|2", "Участок"}) {
        SCOPED_TRACE(value);
        Sql(std::string("update Const set Val = '") + value + "' where WorkName = 'AdrDopField1Show'; select 1");
        client::services::ClearConstCache();
        T_FilterAdrFrm adr;
        adr.show();
        adr.SetReestr(2);
        adr.Ed<QLineEdit>(QStringLiteral("DopField1Edit"))->setText(QStringLiteral("17"));
        QString sql, str;
        adr.BuildFilterSQL(sql, str);
        const bool shown = QString::fromUtf8(value).contains(QLatin1Char('|'));
        EXPECT_EQ(adr.Criteria.RowVisible(QStringLiteral("DopField1Edit")), shown);
        EXPECT_EQ(adr.DopField1Label->isVisible(), shown);
        EXPECT_EQ(sql, shown ? QString::fromUtf8("IsNull(Adr.DopField1,'') ilike '%17%'  /* Участок*/ and ") : QString());
        EXPECT_EQ(str, shown ? QString::fromUtf8("Участок,") : QString());
    }
}

// The choose buttons put the book's row into their criteria: the sign list is filled and ticks exactly the
// chosen sign, and the list is narrowed to the objects that carry it.
TEST_F(ObjectFilterWindowTest, TheSignsBookTicksTheChosenSignAndTheListFollows)
{
    const std::string sign = Sql("select SpCheckName_ID from Checks group by 1 order by count(distinct Key_ID) desc limit 1");
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kNonResidentialItem) : nullptr;
    ASSERT_NE(node, nullptr);
    InWindow<TAppartFilterFrm>([](TAppartFilterFrm& f) {
        f.ClearFilterEdits(true);
        f.OkFilterBtn->click();
    });
    page->InitReestrMenuNode(node);
    const std::vector<int> all = Ids(*page->CDS);
    ASSERT_FALSE(all.empty());
    QString ticked, title;
    InWindow<TAppartFilterFrm>([&](TAppartFilterFrm& f) {
        f.ClearFilterEdits(true);
        auto* signs = f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("CheckNameDBEdit"));
        signs->clear(); // as a list never opened
        QAction* book = f.findChild<QAction*>(QStringLiteral("actCheckName"));
        ASSERT_NE(book, nullptr);
        QTimer::singleShot(0, [&title, &sign] {
            auto* w = dynamic_cast<client::refbooks::TSprFrm*>(QApplication::activeModalWidget());
            if (!w || !w->CDS || !w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(std::stoi(sign))))) {
                ADD_FAILURE() << "no signs book stands on the sign";
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            title = w->windowTitle();
            EXPECT_TRUE(w->SelectRecord());
        });
        book->trigger();
        ticked = filters::GetCheckComboIDs(signs);
        SelectWord(f.Ed<QComboBox>(QStringLiteral("CheckNameZEdit")), QString::fromUtf8("Присутствует"));
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    EXPECT_TRUE(title.contains(QString::fromUtf8("Классификатор наименований признаков"))) << title.toStdString();
    EXPECT_EQ(ticked, QString::fromStdString(sign));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Ids(*page->CDS).size(),
        std::stoul(Sql("select count(*) from Appart M where M.ID in (" + InList(all)
            + ") and exists(select 1 from Checks where Checks.Key_ID = M.ID and SpCheckName_ID = " + sign + ")")));
}

// Each embedded part's "Выбрать из справочника" opens its book captioned as its own and puts the chosen row
// into its editor: a check list ticks exactly that row, a look-up takes its key, a line its name.
TEST_F(ObjectFilterWindowTest, TheEmbeddedPartsBooksPutTheChosenRowIntoTheirEditors)
{
    using namespace client::filters::objects;
    T_FilterDocFrm doc;
    T_FilterDatesFrm dates;
    T_FilterClassificationFrm classification;
    T_FilterComFrm com;
    TServitudeFilterFrm servitude;
    T_FilterAuctionFrm auction;
    struct Case {
        TFilterFragment* Part;
        const char* Action;
        const char* Edit;
        const char* Table;
        const char* Caption;
    };
    const Case cases[] = {
        {&doc, "actDocNapr", "DocNaprDbEdit", "SpDocNapr", "Справочник направлений документов"},
        {&doc, "actDocType", "DocTypeDbEdit", "SpDocType", "Справочник типов документов"},
        {&doc, "actDocState", "DocStateDBEdit", "SpDocState", "Справочник состояний документов"},
        {&doc, "actDocName", "DocNameEdit", "SpDocName", "Справочник шаблонов наименований документов"},
        {&dates, "actDateName", "DateNameDBEdit", "SpDateName", "Классификатор наименований событий"},
        {&classification, "actClassificationCategory", "ClassificationCategoryDbEdit", "SpClassificationCategory",
            "Справочник категорий классификации"},
        {&com, "actComQType", "ComQTypeDBEdit", "SpQType", "Справочник типов вопросов на комиссию"},
        {&servitude, "actReason", "ReasonEdit", "SpServitudeReason", "Классификатор причин обременений"},
        {&auction, "actAuctionState", "AuctionStateEdit", "SpAuctionState", "Состояние аукциона"},
        {&auction, "actSeller", "SellerEdit", "SpSeller", "Справочник продавцов/арендодателей"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        const std::string table = c.Table;
        const std::string id = Sql("select coalesce(max(ID), 0) from " + table + " where coalesce(IsDel, 'N') <> 'Y'");
        if (id == "0") {
            ADD_FAILURE() << "the demo has no rows in " << table;
            continue;
        }
        QAction* action = c.Part->findChild<QAction*>(QString::fromLatin1(c.Action));
        ASSERT_NE(action, nullptr);
        QString title;
        QTimer::singleShot(0, [&title, &id] {
            auto* w = dynamic_cast<client::refbooks::TSprFrm*>(QApplication::activeModalWidget());
            if (!w || !w->CDS || !w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(std::stoi(id))))) {
                ADD_FAILURE() << "no book stands on the row";
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            title = w->windowTitle();
            EXPECT_TRUE(w->SelectRecord());
        });
        action->trigger();
        EXPECT_TRUE(title.contains(QString::fromUtf8(c.Caption))) << title.toStdString();
        QWidget* editor = c.Part->Criteria.Editor(QString::fromLatin1(c.Edit));
        if (auto* check = dynamic_cast<ui::TOrmelCheckComboBox*>(editor))
            EXPECT_EQ(filters::GetCheckComboIDs(check), QString::fromStdString(id));
        else if (auto* lookup = dynamic_cast<ui::TLookupCombo*>(editor))
            EXPECT_EQ(lookup->Key().AsInteger(), std::stoi(id));
        else if (auto* line = dynamic_cast<QLineEdit*>(editor))
            EXPECT_EQ(line->text().toStdString(), Sql("select Name from " + table + " where ID = " + id));
        else
            ADD_FAILURE() << "no editor " << c.Edit;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// A book row marked for other registers is not offered by the check lists of a window whose registers it
// does not name, and is offered by the window of its own register; the shared book keeps its own filter.
TEST_F(ObjectFilterWindowTest, TheCheckListsOfferTheRowsMarkedForTheWindowsRegisters)
{
    TAppartFilterFrm premises;
    ASSERT_TRUE(premises.Init(kNonResidentialItem));
    TLandFilterFrm land;
    ASSERT_TRUE(land.Init(kLandItem));
    ASSERT_FALSE(land.ReestrMenuItem.ReestrIDList.empty());
    const int landReestr = land.ReestrMenuItem.ReestrIDList.front();
    const auto& own = premises.ReestrMenuItem.ReestrIDList;
    ASSERT_EQ(std::find(own.begin(), own.end(), landReestr), own.end()) << "the premises' registers are not the land's";
    const std::string reason = Sql("select max(ID) from SpArhReason");
    Sql("insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) select coalesce(max(ID), 0) + 1, 'SpArhReason', "
        + reason + ", " + std::to_string(landReestr) + " from sysSpTypeIDList; select 1");
    db::TDataSet& book = Svc().RefBook(QStringLiteral("SpArhReasonCDS"));
    book.Close();
    book.Open();
    const int rows = Shown(book);
    const auto offered = [&](filters::objects::TObjectFilterWindow& AWindow) {
        AWindow.Criteria.FillReferenceLists();
        auto* list = AWindow.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("ArhReasonDBEdit"));
        EXPECT_NE(list, nullptr);
        for (int i = 0; list && i < list->count(); ++i)
            if (filters::CheckComboTag(list, i) == std::stoi(reason))
                return true;
        return false;
    };
    EXPECT_FALSE(offered(premises));
    EXPECT_TRUE(offered(land));
    EXPECT_FALSE(book.Filtered());
    EXPECT_EQ(Shown(book), rows);
}

// With the constant SpLNaznWithTree 'Y' the land window offers the use types as a tree list in the place of
// the check list; two ticked types give one in-list condition, and the book's choice becomes its key.
TEST_F(ObjectFilterWindowTest, TheUseTypesTreeListStandsForTheCheckListWhenTheConstantSaysSo)
{
    Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, 'SpLNaznWithTree', "
        "'SpLNaznWithTree', 'Y', 'Y' from Const where not exists (select 1 from Const where WorkName = 'SpLNaznWithTree');"
        " update Const set Val = 'Y' where WorkName = 'SpLNaznWithTree'; select 1");
    Svc().ConstIndex.remove(QStringLiteral("SPLNAZNWITHTREE"));
    TMain main(*FDM); // the system queries
    TLandFilterFrm land;
    ASSERT_TRUE(land.Init(kLandItem));
    auto* tree = land.Ed<ui::TOrmelDBTreeListCombo>(QStringLiteral("LNaznNameDBEditTree"));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(land.Ed<QWidget>(QStringLiteral("LNaznNameDBEdit"))->isHidden());
    EXPECT_EQ(land.Ed<QWidget>(QStringLiteral("LComNaznDBEditTree")), nullptr) << "its own constant is 'N'";
    land.Criteria.FillReferenceLists();
    ui::TDataSetTreeModel* model = tree->OrmelProperties().Tree();
    ASSERT_NE(model, nullptr);
    std::vector<int> keys;
    for (int row = 0; row < model->rowCount() && keys.size() < 2; ++row) {
        const QModelIndex at = model->index(row, 0);
        if (model->rowCount(at) == 0) {
            model->SetChecked(at, true);
            keys.push_back(model->Key(at).AsInteger());
        }
    }
    ASSERT_EQ(keys.size(), 2u) << "the demo has two use types without children";
    ASSERT_TRUE(land.BuildFilterProc(filters::TFilterType::FilterNone)) << Errors.join(QLatin1Char('|')).toStdString();
    const QString in = QStringLiteral("SpLNazn_ID in (%1,%2)").arg(keys[0]).arg(keys[1]);
    EXPECT_EQ(land.WhereFilterSQL.count(in, Qt::CaseInsensitive), 1) << land.WhereFilterSQL.toStdString();
    EXPECT_TRUE(land.FilterStr.contains(QString::fromUtf8("Тип использования"))) << land.FilterStr.toStdString();

    land.ClearFilterEdits(true);
    EXPECT_EQ(tree->OrmelProperties().CheckedCount(), 0);
    filters::objects::PutChoice(land.Criteria, QStringLiteral("LNaznNameDBEdit"), keys[1], QString());
    EXPECT_EQ(tree->OrmelProperties().KeyValue().AsInteger(), keys[1]);
    Sql("update Const set Val = 'N' where WorkName = 'SpLNaznWithTree'; select 1");
    Svc().ConstIndex.remove(QStringLiteral("SPLNAZNWITHTREE"));
}

// The SQL page and the special conditions' query texts are shown by the user's right (the report catalogue's
// or the query library's), whatever the user's code: Petrov (user 4) holds neither, the administrator both.
TEST_F(ObjectFilterWindowTest, TheSqlTextsAreShownByRightNotByUser)
{
    const auto shown = [](TAppartFilterFrm& AWindow) {
        const bool page
            = AWindow.PageControl->isTabVisible(AWindow.PageControl->indexOf(AWindow.SQLTab->parentWidget()->parentWidget()));
        const bool memo = !AWindow.Specials[QStringLiteral("Isk")].SQLMemo->isHidden();
        EXPECT_EQ(page, memo);
        return page;
    };
    {
        TAppartFilterFrm f;
        ASSERT_TRUE(f.Init(kNonResidentialItem));
        EXPECT_TRUE(shown(f));
    }
    LogInAs(4, QStringLiteral("petrov"));
    Svc().UserGrandAdmin = false;
    TAppartFilterFrm f;
    ASSERT_TRUE(f.Init(kNonResidentialItem));
    EXPECT_FALSE(shown(f));
}

// A page whose parts are made when it is first shown gets them when the user turns to its tab (the tab holds
// the page's scroll area, whose first child is its viewport, not the page).
TEST_F(ObjectFilterWindowTest, ThePagesPartsAreMadeWhenTheUserTurnsToTheirTab)
{
    TMain main(*FDM);
    TAppartFilterFrm f;
    ASSERT_TRUE(f.Init(kNonResidentialItem));
    f.show();
    for (int i = 0; i < f.PageControl->count(); ++i)
        if (f.PageControl->tabText(i) == QString::fromUtf8("Документы и комиссии"))
            f.PageControl->setCurrentIndex(i);
    ASSERT_NE(f.FilterDocFrm, nullptr);
    QApplication::processEvents(); // the layout shows its new boxes
    EXPECT_TRUE(f.FilterDocFrm->isVisible());
    EXPECT_NE(f.FilterDocFrm->findChild<QAction*>(QStringLiteral("actDocType")), nullptr);
    f.reject();
}

// The register lists offer the item's registers and their sub-registers, the sub-registers of the ticked
// registers in view; a sub-register ticked in the premises window finds the premises counted in it.
TEST_F(ObjectFilterWindowTest, TheRegisterListsOfferTheItemsRegistersAndTheSubRegistersOfTheTicked)
{
    const auto tags = [](ui::TOrmelCheckComboBox* AList) {
        QStringList t;
        for (int i = 0; AList && i < AList->count(); ++i)
            t << QString::number(filters::CheckComboTag(AList, i));
        return t.join(QLatin1Char(',')).toStdString();
    };
    const auto shown = [](ui::TOrmelCheckComboBox* AList) {
        auto* view = qobject_cast<QListView*>(AList->view());
        QStringList t;
        for (int i = 0; view && i < AList->count(); ++i)
            if (!view->isRowHidden(i))
                t << QString::number(filters::CheckComboTag(AList, i));
        return t.join(QLatin1Char(',')).toStdString();
    };
    {
        // the land plots' item holds the plots' register and the undivided land, which is also a sub-register
        TLandFilterFrm land;
        ASSERT_TRUE(land.Init(kLandItem));
        land.show();
        auto* reestr = land.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("ReestrDbEdit"));
        auto* pod = land.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("PodReestrDbEdit"));
        ASSERT_NE(reestr, nullptr);
        ASSERT_NE(pod, nullptr);
        EXPECT_EQ(tags(reestr), "20,82");
        EXPECT_EQ(tags(pod), "82");
        EXPECT_EQ(shown(pod), "82") << "no register ticked: the sub-registers of all the item's";
        filters::SetCheckComboStates(reestr, {82});
        EXPECT_EQ(shown(pod), "") << "the undivided land is a sub-register of the plots' register, not of its own";
        filters::SetCheckComboStates(reestr, {20});
        EXPECT_EQ(shown(pod), "82");
        land.hide();
    }

    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kNonResidentialItem) : nullptr;
    ASSERT_NE(node, nullptr);
    std::string registers, subs;
    InWindow<TAppartFilterFrm>([&](TAppartFilterFrm& f) {
        auto* pod = f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("PodReestrDbEdit"));
        registers = tags(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("ReestrDbEdit")));
        subs = tags(pod);
        f.ClearFilterEdits(true);
        filters::SetCheckComboStates(pod, {61});
        f.OkFilterBtn->click();
    });
    page->InitReestrMenuNode(node);
    EXPECT_EQ(registers, "2");
    EXPECT_EQ(subs, "61");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(page->CDS, nullptr);
    std::vector<int> found = Ids(*page->CDS);
    std::sort(found.begin(), found.end());
    EXPECT_FALSE(found.empty()) << "the demo counts a premises in the sub-register";
    EXPECT_EQ(InList(found),
        Sql("select coalesce(string_agg(ID::text, ',' order by ID), '0') from (select distinct a.ID from Appart a join"
            " PodReestr p on p.Key_ID = a.ID and p.SpPodReestr_ID = 61 and p.EndDat is null where a.SpReestr_ID = 2) x"));
}

// The quick search of the premises and land plot lists, typed as a user types it: a word of the main
// data or the address in any case, several words in any order, a word nobody has; the list shows
// exactly the records whose texts hold every word.
TEST_F(ObjectFilterWindowTest, TheQuickSearchOfThePremisesAndLandListsFindsAWordInAnyCase)
{
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* premises = page ? page->FindNode(kNonResidentialItem) : nullptr;
    ASSERT_NE(premises, nullptr);
    InWindow<TAppartFilterFrm>([](TAppartFilterFrm& f) {
        f.ClearFilterEdits(true);
        f.OkFilterBtn->click();
    });
    page->InitReestrMenuNode(premises);
    ASSERT_NE(page->CDS, nullptr);
    struct TQuickCase {
        const char* What;
        const char* Text;
        bool Main, Adr;
        std::vector<int> Ids;
    };
    const auto search = [&]<class TWindow>(const TQuickCase& c, TWindow*) {
        InWindow<TWindow>([&](TWindow& f) {
            f.ClearFilterEdits(true);
            f.QuickFilterEdit->setEditText(QString::fromUtf8(c.Text));
            f.QFilterMainCB->setChecked(c.Main);
            f.QFilterAdrCB->setChecked(c.Adr);
            f.OkFilterBtn->click();
        });
        page->FilterBtnClick();
        EXPECT_TRUE(Errors.isEmpty()) << c.What << ": " << Errors.join(QLatin1Char('|')).toStdString();
        std::vector<int> ids = Ids(*page->CDS);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.Ids) << c.What;
    };
    const TQuickCase premisesCases[] = {
        {"a word of the full name in capitals", "СКЛАД", true, true, {126}},
        {"a street and a house, comma between", "Северная,21", false, true, {125, 126}},
        {"the house alone is no main data", "северная 21", true, false, {}},
        {"a cadastral number", "61:44:0000007:125", true, false, {125}},
        {"a word nobody has", "несуществующее", true, true, {}},
    };
    for (const TQuickCase& c : premisesCases)
        search(c, static_cast<TAppartFilterFrm*>(nullptr));

    std::vector<int> all;
    page = OpenLandList(main, all);
    ASSERT_NE(page, nullptr);
    const TQuickCase landCases[] = {
        {"the words of a use in another order", "школы Для размещения", true, false, {201, 205, 209}},
        {"a tenant's surname", "Мельникова", true, false, {200, 205}},
    };
    for (const TQuickCase& c : landCases)
        search(c, static_cast<TLandFilterFrm*>(nullptr));
}
