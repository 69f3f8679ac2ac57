#include "client/services/openers/WindowOpeners.h"
#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/MemDataSet.h"
#include "ui/OrmelDBTreeListLookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelForm.h"

#include <QLineEdit>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class WindowOpenersTest : public ServicesFixture, public StandInWindows { };

TEST_F(WindowOpenersTest, UsersJournalOnAWorkingCopyFreedAfterwards)
{
    TStandIn::TSeen& users = FSeen[QStringLiteral("TUsersFrm")];
    bool onServer = false;
    // Registered by hand because the test needs a hook inside Init: the working copy exists on the
    // server just while the window is in use, so looking for it after the call would come too
    // late.
    RegisterServiceWindow(QStringLiteral("TUsersFrm"), [&] {
        auto w = std::make_unique<TStandIn>(users);
        w->OnInit = [&] { onServer = ProviderNames().contains(users.Provider); };
        return w;
    });
    ASSERT_TRUE(ShowUsersJournal(true, false, 1, nullptr, QStringLiteral("Иванов")));
    EXPECT_TRUE(onServer); // the window works on a provider of its own
    EXPECT_EQ(users.Shown, 1);
    ASSERT_EQ(users.DataSets.size(), 3u);
    EXPECT_TRUE(users.DataSets[0].startsWith(QLatin1String("_rUsersCDS_")));
    EXPECT_TRUE(users.DataSets[2].isEmpty()); // no groups asked for
    EXPECT_EQ(users.Args.at(2).AsString(), QStringLiteral("Иванов"));
    // Once the journal is closed its provider must be gone from the server; a copy left there
    // would show up under this prefix.
    for (const QString& p : ProviderNames())
        EXPECT_FALSE(p.startsWith(QLatin1String("_rUsersCDS_"))) << p.toStdString();
}

TEST_F(WindowOpenersTest, InitRefusalAndMissingClasses)
{
    TStandIn::TSeen& forecast = StandIn(QStringLiteral("TIncomeForecastingSpisFrm"));
    // A window whose Init answers false is made and receives its arguments, but is not shown, and
    // the opener returns false.
    forecast.InitAnswer = false;
    EXPECT_FALSE(ShowIncomeForecastingSpis(2024));
    EXPECT_EQ(forecast.Made, 1);
    EXPECT_EQ(forecast.Shown, 0);
    EXPECT_EQ(forecast.Args.at(0).AsInteger(), 2024);
    try {
        OpenServiceWindow(QStringLiteral("TConstFrm"));
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Окно \"TConstFrm\" не зарегистрировано"));
    }
    // an entry is a window of its own: the class's window does not stand in for it
    TStandIn::TSeen& list = StandIn(QStringLiteral("TLandSpisFrm"));
    EXPECT_TRUE(IsServiceWindowRegistered(QStringLiteral("TLandSpisFrm")));
    EXPECT_FALSE(IsServiceWindowRegistered(QStringLiteral("TLandSpisFrm"), QStringLiteral("ByWhere")));
    // The class is registered but this entry is not, so opening must fail, and the error names
    // both parts joined by a dot. Falling back to the class's window would hand it arguments meant
    // for another Init.
    try {
        OpenServiceWindowEntry(QStringLiteral("TLandSpisFrm"), QStringLiteral("ByWhere"),
            {{"RM", 1}, {"ForChoose", false}, {"NewFilterStr", QString()}, {"WhereSQL", QString()}, {"SubForm", false},
                {"MainCDS", nullptr}});
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Окно \"TLandSpisFrm.ByWhere\" не зарегистрировано"));
    }
    EXPECT_THROW(CreateServiceWindow(QStringLiteral("TLandSpisFrm"), QStringLiteral("OnPage")), EOrmelError);
    EXPECT_EQ(list.Made, 0);
    // The dot in the key separates class from entry; the lookups below pass the two parts
    // separately.
    TStandIn::TSeen& byWhere = StandIn(QStringLiteral("TLandSpisFrm.ByWhere"));
    EXPECT_TRUE(IsServiceWindowRegistered(QStringLiteral("tlandspisfrm"), QStringLiteral("BYWHERE"))); // names ignore case
    // Creating neither initialises nor shows the window; the temporary result is dropped at once,
    // so the count of windows made is what remains to check.
    EXPECT_NE(CreateServiceWindow(QStringLiteral("TLandSpisFrm"), QStringLiteral("ByWhere")), nullptr);
    EXPECT_EQ(byWhere.Made, 1);
    EXPECT_EQ(list.Made, 0);
}

TEST_F(WindowOpenersTest, AdministrationJobsAskFirst)
{
    // Answer 2 declines, and the job returns false without being started.
    Answers = {2};
    EXPECT_FALSE(RebuildRightsTree());
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Внимание!\r\nПроцесс переформирования \"дерева\"прав")));
    Answers = {2};
    CutServer(); // declined: nothing is sent
    EXPECT_FALSE(RunIndexingQuickFilter());
}

TEST_F(WindowOpenersTest, AccountingOnlyWithTheRightAndTheNextCadastralNumber)
{
    TStandIn::TSeen& buh = StandIn(QStringLiteral("T_buhTransFrm"));
    Svc().UserID = 1;
    EXPECT_TRUE(ShowBuhTransFrm(nullptr, 0, 5, 0, 0, 5, false, 0, 2));
    EXPECT_EQ(buh.Shown, 1);
    ASSERT_EQ(buh.DataSets.size(), 2u);
    EXPECT_TRUE(buh.DataSets[1].startsWith(QLatin1String("_buhTransCDS_"))) << "a working copy of its own";
    Svc().UserID = 7;
    Svc().UserBaseID = 1;
    // Puts a refusal into the rights cache for user 7 in base 1. The key has to equal the one the
    // rights check builds for this call, or the prepared answer is not found.
    RightsSettings().Cache.insert(QStringLiteral("1;2;-1;-1;-1;;;-1"), false);
    EXPECT_FALSE(ShowBuhTransFrm(nullptr, 0, 5, 0, 0, 5, false, 0, 2));
    EXPECT_EQ(buh.Shown, 1) << "no window without the right";
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("У Вас нет прав на выполненение операции.")));

    db::TMemDataSet land;
    land.AddField(QStringLiteral("SpKvartal_ID"), TFieldType::ftInteger);
    land.AddField(QStringLiteral("KNum"), TFieldType::ftString, 40);
    land.CreateDataSet();
    land.Append();
    land.Post();
    // The posted row has no cadastral quarter yet, so no number can be looked up. The warning
    // lands at index 1, after the one about rights.
    AssignNextKNum(&land);
    EXPECT_EQ(Warnings.value(1),
        QStringLiteral("Ошибка присвоения кадастрового номера (следующего свободного номера в данном "
                       "квартале)\r\nНеобходимо предварительно указать кадастровый квартал"));
    // Takes the lowest positive quarter ID from the database, so the test does not depend on a
    // particular row.
    const std::string quarter = PgValue(Db().get(), "select min(ID) from SpKvartal where ID > 0");
    land.Edit();
    land.FieldByName(QStringLiteral("SpKvartal_ID")).SetAsInteger(std::stoi(quarter));
    land.Post();
    AssignNextKNum(&land);
    EXPECT_EQ(Warnings.size(), 2) << Warnings.join('|').toStdString();
    // The row was posted before the call, so the edit state shows that the function opened the row
    // itself and left saving it to the caller.
    EXPECT_EQ(land.State(), db::dsEdit);
    EXPECT_FALSE(land.FieldByName(QStringLiteral("KNum")).AsString().isEmpty());
}

class LocalWindowOpenersTest : public LocalServicesFixture {
protected:
    void TearDown() override
    {
        UnregisterServiceWindows();
        LocalServicesFixture::TearDown();
    }
};

namespace {

// A book window that records what it was given and chooses the row it is told to.
struct TStandInSpr : IServiceWindow {
    // Static because the opener owns the window object and it is gone when the opener returns. The
    // values outlive a test too, hence the tests clear Calls and put ChooseID and Raise back.
    static inline QStringList Calls;
    // 0 means the user closes the window without choosing a row.
    static inline int ChooseID = 0;
    static inline bool Raise = false;
    QString Class;
    explicit TStandInSpr(QString AClass)
        : Class(std::move(AClass))
    {
    }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
    {
        // Thrown before the call is recorded, so a failed opening leaves no entry in Calls and the
        // indices of later calls stay as they were.
        if (Raise)
            throw EOrmelError(QStringLiteral("нет таблицы"));
        QStringList a;
        for (const Variant& v : AArgs)
            a << v.AsString();
        // One line holds a whole call, for example TSprFrm(SpGorod,Города,-1,True,2,5,1,-1), so a
        // single comparison checks the class and the order and value of its arguments.
        Calls << Class + QLatin1Char('(') + a.join(QLatin1Char(',')) + QLatin1Char(')');
        return true;
    }
    int ShowModal() override
    {
        if (ChooseID) {
            SprChoice().Choose = true;
            SprChoice().ID = ChooseID;
        }
        // Returns 1 with or without a choice, so an opener that has to tell the two apart must
        // look at SprChoice and not at this result.
        return 1;
    }
};

} // namespace

TEST_F(LocalWindowOpenersTest, ReferenceBooksChooseIntoTheirEditor)
{
    for (const char* c : {"TSprFrm", "TSprBankFrm"}) {
        const QString name = QString::fromLatin1(c);
        RegisterServiceWindow(name, [name] { return std::make_unique<TStandInSpr>(name); });
    }
    TStandInSpr::Calls.clear();
    db::TMemDataSet card;
    card.AddField(QStringLiteral("SpBank_ID"), TFieldType::ftInteger);
    card.CreateDataSet();
    card.Append();
    card.FieldByName(QStringLiteral("SpBank_ID")).SetAsInteger(3);
    // Posted so that the card is out of edit mode: the edit state found after the choice then
    // comes from the opener writing the field.
    card.Post();
    db::TDataSource source;
    source.SetDataSet(&card);
    QWidget form;
    auto* editor = new ui::TOrmelDBLookupComboBox(&form);
    auto* next = new QLineEdit(&form);
    db::TMemDataSet banks;
    banks.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    banks.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    banks.CreateDataSet();
    for (int id : {3, 7}) {
        banks.Append();
        banks.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        banks.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Банк %1").arg(id));
        banks.Post();
    }
    editor->SetListSource(&banks, QStringLiteral("ID"), QStringLiteral("Name"));
    editor->SetDataSource(&source);
    editor->SetDataField(QStringLiteral("SpBank_ID"));
    Q_UNUSED(next);

    TStandInSpr::ChooseID = 7;
    // The book name is matched without regard to case and surrounding spaces when the window class
    // is picked, yet reaches the window unchanged, spaces included.
    EXPECT_TRUE(ShowSpr(nullptr, QStringLiteral(" spbank "), QStringLiteral("Банки"), true, &form, editor));
    EXPECT_TRUE(TStandInSpr::Calls.value(0).startsWith(QStringLiteral("TSprBankFrm( spbank ,Банки,")))
        << "the bank window: " << TStandInSpr::Calls.value(0).toStdString();
    EXPECT_EQ(card.FieldByName(QStringLiteral("SpBank_ID")).AsInteger(), 7) << "the choice is in the editor's field";
    EXPECT_EQ(card.State(), db::dsEdit);

    // another book opens the generic window; a plain call without an editor starts from no row
    card.Cancel();
    // The previous call left row 7 chosen in the shared record. The false result below shows that
    // an old choice is not taken for a new one.
    TStandInSpr::ChooseID = 0;
    EXPECT_FALSE(ShowSpr(nullptr, QStringLiteral("SpGorod"), QStringLiteral("Города"), true, &form, nullptr, 2, 5, 1));
    EXPECT_EQ(TStandInSpr::Calls.value(1), QStringLiteral("TSprFrm(SpGorod,Города,-1,True,2,5,1,-1)"));

    TStandInSpr::Raise = true;
    // An error raised in Init does not reach the caller: the opener shows it with the book's title
    // and returns false.
    EXPECT_FALSE(ShowSpr(nullptr, QStringLiteral("SpGorod"), QStringLiteral("Города"), true, &form, editor));
    TStandInSpr::Raise = false;
    EXPECT_EQ(
        Errors.value(0), QStringLiteral("Ошибка вызова справочника: Города\r\nнет таблицы\r\nОбратитесь к администратору!"));
    UnregisterServiceWindows();
    // A window that is not registered takes the same path: a message and false instead of an
    // exception.
    EXPECT_FALSE(ShowSpr(nullptr, QStringLiteral("SpGorod"), QStringLiteral("Города"), true, &form, editor));
    EXPECT_TRUE(Errors.value(1).contains(QLatin1String("TSprFrm"))) << "an unregistered window is named";
}

// The tree drop-downs of a card: the ID comes from the bound field, the choice goes back into it.
TEST_F(LocalWindowOpenersTest, TreeDropDownsTakeTheirIDFromTheFieldAndTheChoiceBack)
{
    // the books' windows and their entries of three columns, each as the program registers it
    for (const char* c : {"TSprFrm", "TSprFrm.C3", "TSprKFrm", "TSpReestrFrm"}) {
        // The name is the part before the dot: key TSprFrm.C3 gives TSprFrm. Both entries
        // therefore record the same class name and are told apart by their arguments.
        const QString key = QString::fromLatin1(c), name = key.section(QLatin1Char('.'), 0, 0);
        RegisterServiceWindow(key, [name] { return std::make_unique<TStandInSpr>(name); });
    }
    TStandInSpr::Calls.clear();
    db::TMemDataSet card;
    card.AddField(QStringLiteral("SpNazn_ID"), TFieldType::ftInteger);
    card.CreateDataSet();
    card.AppendRecord({Variant(int32_t(3))});
    db::TDataSource source;
    source.SetDataSet(&card);
    db::TMemDataSet book;
    book.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    book.AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
    book.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    book.CreateDataSet();
    book.AppendRecord({Variant(int32_t(3)), Variant(int32_t(0)), Variant(QStringLiteral("Жильё"))});
    // Row 7 lies under row 3, so the choice below moves from a parent to its child.
    book.AppendRecord({Variant(int32_t(7)), Variant(int32_t(3)), Variant(QStringLiteral("Склад"))});
    QWidget form;
    auto* editor = new ui::TOrmelDBTreeListLookupCombo(&form);
    auto* next = new QLineEdit(&form);
    editor->OrmelProperties().SetListSource(&book, QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
    editor->SetDataSource(&source);
    editor->SetDataField(QStringLiteral("SpNazn_ID"));
    EXPECT_EQ(editor->OrmelProperties().DisplayValue(), QStringLiteral("Жильё"));
    EXPECT_EQ(GetPopupEditID(editor), 3);
    Q_UNUSED(next);

    TStandInSpr::ChooseID = 7;
    // The third argument of the recorded call is 3, read from the bound field; the numbers not
    // given here arrive as -1.
    EXPECT_TRUE(ShowSprTree(nullptr, QStringLiteral("SpNazn"), QStringLiteral("Назначения"), true, &form, editor));
    EXPECT_EQ(TStandInSpr::Calls.value(0), QStringLiteral("TSprFrm(SpNazn,Назначения,3,True,-1,-1,-1,-1)"));
    EXPECT_EQ(card.FieldByName(QStringLiteral("SpNazn_ID")).AsInteger(), 7);
    EXPECT_EQ(card.State(), db::dsEdit);
    EXPECT_EQ(editor->OrmelProperties().DisplayValue(), QStringLiteral("Склад")) << "the editor shows the field";
    card.Post();

    // a null field and an unbound editor give -1; without choosing nothing is written
    card.Edit();
    // Emptied so that the next calls start from no row, and so that a value written back by
    // mistake would be noticed.
    card.FieldByName(QStringLiteral("SpNazn_ID")).Clear();
    card.Post();
    EXPECT_EQ(GetPopupEditID(editor), -1);
    ui::TOrmelDBTreeListLookupCombo unbound;
    EXPECT_EQ(GetPopupEditID(&unbound), -1);
    EXPECT_EQ(GetPopupEditID(nullptr), -1);
    const TSprColumn3 c3 {QStringLiteral("K"), QStringLiteral("F"), QStringLiteral("Коэф."), QStringLiteral("Коэффициент")};
    EXPECT_TRUE(ShowSprC3Tree(nullptr, QStringLiteral("SpNazn"), QStringLiteral("Назначения"), c3, false, &form, editor, 5));
    EXPECT_EQ(TStandInSpr::Calls.value(1), QStringLiteral("TSprFrm(SpNazn,Назначения,K,F,Коэф.,Коэффициент,-1,False,5,-1)"));
    EXPECT_TRUE(card.FieldByName(QStringLiteral("SpNazn_ID")).IsNull()) << "not choosing writes nothing back";
    // An editor with no data source gives -1 as the starting row, and a choice with no field to go
    // to still counts as success.
    EXPECT_TRUE(ShowSprKTree(nullptr, nullptr, QStringLiteral("SpNazn"), QStringLiteral("Назначения"), true, &form, &unbound));
    EXPECT_EQ(TStandInSpr::Calls.value(2), QStringLiteral("TSprKFrm(SpNazn,Назначения,-1,True,-1,-1)"));
    // The ID 12 given by the caller is used as the starting row, although the editor's field is
    // null and would give -1. The choice goes into the editor's field as before.
    EXPECT_TRUE(ShowSpReestrTree(nullptr, QStringLiteral("Выбор подреестра"), true, false, true, &form, editor, 12));
    EXPECT_EQ(TStandInSpr::Calls.value(3), QStringLiteral("TSpReestrFrm(Выбор подреестра,12,True,False,True)"));
    EXPECT_EQ(card.FieldByName(QStringLiteral("SpNazn_ID")).AsInteger(), 7);
    // ChooseID is static, so a value left here would make a later test's window choose row 7.
    TStandInSpr::ChooseID = 0;
}

TEST_F(LocalWindowOpenersTest, CoefficientBooksConstructorsAndTheirErrors)
{
    for (const char* c : {"TSprKFrm.C3", "TFormulaFrm", "TSpComFrm"}) {
        const QString key = QString::fromLatin1(c), name = key.section(QLatin1Char('.'), 0, 0);
        RegisterServiceWindow(key, [name] { return std::make_unique<TStandInSpr>(name); });
    }
    TStandInSpr::Calls.clear();
    TStandInSpr::ChooseID = 4;
    const TSprColumn3 c3 {QStringLiteral("K"), QStringLiteral("F"), QStringLiteral("Коэф."), QStringLiteral("Коэффициент")};
    // Without an editor the lookup starts from -1 and passes True for choosing; the 1 after the
    // captions is the caller's own argument.
    EXPECT_TRUE(ShowSprKC3Lookup(nullptr, nullptr, QStringLiteral("SpZona"), QStringLiteral("Зоны"), c3, 1, true, nullptr));
    EXPECT_EQ(TStandInSpr::Calls.value(0), QStringLiteral("TSprKFrm(SpZona,Зоны,K,F,Коэф.,Коэффициент,1,-1,True,-1,-1)"));
    // The view passes the caller's row 9 and False, so the same window entry opens on that row
    // without offering a choice.
    ShowSprKC3View(nullptr, nullptr, QStringLiteral("SpZona"), QStringLiteral("Зоны"), c3, 2, 9);
    EXPECT_EQ(TStandInSpr::Calls.value(1), QStringLiteral("TSprKFrm(SpZona,Зоны,K,F,Коэф.,Коэффициент,2,9,False,-1,-1)"));
    EXPECT_TRUE(ShowSpCom(true)); // the window closed with OK
    TStandInSpr::Raise = true;
    // Raise makes Init throw, so the constructor returns false and its error is worded like that
    // of a reference book. The text is compared whole, with both spaces before the title.
    EXPECT_FALSE(ShowFormulaConstructor(QStringLiteral("N"), true, nullptr, nullptr));
    TStandInSpr::Raise = false;
    TStandInSpr::ChooseID = 0;
    EXPECT_EQ(Errors.value(0),
        QStringLiteral("Ошибка вызова справочника:  Конструктор формул\r\nнет таблицы\r\nОбратитесь к администратору!"));
}

// Objects chosen on a map open in the main window's list of the first fitting node of its tree.
TEST_F(LocalWindowOpenersTest, MapObjectsOpenInTheFirstFittingNodeOfTheMainTree)
{
    ShowReestrForMapObjects(2, QStringLiteral("5,7"), nullptr, 1); // no main window: nothing
    auto node = [](int AKind, bool AGroup, std::vector<int32_t> AReestrs) {
        TReestrMenuItem i;
        i.SpQueryName_ID = AKind;
        i.IsGroup = AGroup;
        i.ReestrIDList = std::move(AReestrs);
        return i;
    };
    // For register 2 the nodes fall out in turn: 0 is of another kind, 1 is a group, 2 has the
    // register in its list but not first. Node 3 fits and wins over node 4, which fits too but
    // comes later.
    const std::vector<TReestrMenuItem> nodes {
        node(2, false, {2}), node(1001, true, {2}), node(1001, false, {3, 2}), node(1001, false, {2, 3}), node(1001, false, {2})};
    QStringList opened;
    // Hands out pointers into nodes, which is const and lives to the end of the test, so they stay
    // valid while the opener searches. The position in this list is the node number passed to
    // OpenForMap.
    Svc().MainReestrTree.Items = [&nodes] {
        std::vector<const TReestrMenuItem*> r;
        for (const TReestrMenuItem& n : nodes)
            r.push_back(&n);
        return r;
    };
    TReestrMenuItem map;
    Svc().MainReestrTree.OpenForMap = [&](int ANode, const QString& AIDs, const TReestrMenuItem* AMapRM, int AType) {
        // Records node, IDs, whether the very same map item came through, and type: "3|5,7|1|4" is
        // node 3, objects 5 and 7, the same item, type 4.
        opened << QStringLiteral("%1|%2|%3|%4").arg(ANode).arg(AIDs).arg(AMapRM == &map ? 1 : 0).arg(AType);
    };
    ShowReestrForMapObjects(2, QStringLiteral("5,7"), &map, 4);
    EXPECT_EQ(opened, QStringList {QStringLiteral("3|5,7|1|4")});
    ShowReestrForMapObjects(20, QStringLiteral("5"), &map, 4);
    EXPECT_EQ(opened.size(), 1) << "no node of the register: nothing opens";
}

TEST_F(LocalWindowOpenersTest, ChoiceRecordAndBookRows)
{
    db::TMemDataSet ds;
    // The name matters: the lookups below treat ID 0 as a real row for this data set and as no row
    // under another name.
    ds.SetName(QStringLiteral("SpStateCDS"));
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    ds.AddField(QStringLiteral("WorkName"), TFieldType::ftString, 40);
    ds.AddField(QStringLiteral("BalINN"), TFieldType::ftString, 12);
    ds.AddField(QStringLiteral("CanModify"), TFieldType::ftString, 1);
    ds.CreateDataSet();
    for (int id : {0, 2, 5}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Состояние %1").arg(id));
        ds.FieldByName(QStringLiteral("WorkName")).SetAsString(QStringLiteral("S%1").arg(id));
        ds.FieldByName(QStringLiteral("BalINN")).SetAsString(QStringLiteral("77%1").arg(id));
        ds.FieldByName(QStringLiteral("CanModify")).SetAsString(id == 5 ? QStringLiteral("N") : QStringLiteral("Y"));
        ds.Post();
    }
    tSprCommonRecord r;
    // Appending left the cursor on the last row, so the record is filled from row 5.
    FillSprCommonRecord(&ds, r);
    EXPECT_TRUE(r.Choose);
    EXPECT_EQ(r.ID, 5);
    EXPECT_EQ(r.FullName.AsString(), QStringLiteral("Состояние 5")) << "an empty full name takes the name";
    EXPECT_EQ(r.INN.AsString(), QStringLiteral("775")) << "INN from the balance holder's";
    // The data set has no such field, and the record's value is then null rather than an error.
    EXPECT_TRUE(r.KNum.IsNull());
    ClearSprCommonRecord(r);
    EXPECT_FALSE(r.Choose);
    EXPECT_TRUE(r.Name.IsNull() && r.AdrRec.Dom.IsNull());

    // The ID may come as text with spaces: " 2 " finds row 2.
    EXPECT_EQ(GetSprName(&ds, Variant(QStringLiteral(" 2 "))), QStringLiteral("Состояние 2"));
    EXPECT_EQ(GetSprWorkName(&ds, Variant(int32_t(0))), QStringLiteral("S0")) << "states have a row 0";
    ds.SetName(QStringLiteral("SpOtherCDS"));
    // Row 0 is still in the data; just the data set's name has changed, and with it the meaning of
    // ID 0.
    EXPECT_TRUE(GetSprFieldValue(&ds, Variant(int32_t(0)), QStringLiteral("Name")).IsNull());
    EXPECT_TRUE(GetSprFieldValue(&ds, Variant(int32_t(9)), QStringLiteral("Name")).IsNull());
    // Text is matched without regard to case: "s2" finds the row holding "S2". An empty text finds
    // nothing and gives null.
    EXPECT_EQ(GetSprIDByField(&ds, QStringLiteral("s2"), QStringLiteral("WorkName")).AsInteger(), 2);
    EXPECT_TRUE(GetSprIDByField(&ds, QString(), QStringLiteral("WorkName")).IsNull());

    // a system record asks first, unless its controls are off
    ds.Locate(QStringLiteral("ID"), Variant(int32_t(5)));
    // Row 5 has CanModify "N", so the change is asked about, and answer 2 refuses it. With
    // controls disabled the same row passes unasked, which is why one question remains in the end.
    Answers = {2};
    EXPECT_FALSE(ConfirmSystemRecordChange(&ds));
    ds.DisableControls();
    EXPECT_TRUE(ConfirmSystemRecordChange(&ds));
    ds.EnableControls();
    EXPECT_EQ(Questions.size(), 1);
}

class LocalServiceWindowsTest : public LocalServicesFixture, public StandInWindows { };

TEST_F(LocalServiceWindowsTest, TheIdleLockGoesOnOnlyAfterOK)
{
    // the main window's unlock window (TAppUnLockFrm, tests/client/startup): here its answer
    int stopped = 0, ended = 0, shown = 0;
    bool given = true;
    AppLock().StopTimer = [&] { ++stopped; };
    AppLock().Terminate = [&] { ++ended; };
    // Plays the unlock window: the returned flag stands for OK or for closing it otherwise.
    AppLock().Unlock = [&] {
        ++shown;
        return given;
    };
    LockApplication();
    EXPECT_FALSE(AppLock().Locked);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(ended, 0);
    // Without OK the program stays locked and is told to terminate; the counters tell this call
    // from the one before.
    given = false;
    LockApplication();
    EXPECT_TRUE(AppLock().Locked);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(shown, 2);
    // no unlock window: nothing unlocks, the run ends
    AppLock().Unlock = nullptr;
    LockApplication();
    EXPECT_TRUE(AppLock().Locked);
    EXPECT_EQ(ended, 2);
    // The hooks hold references to this test's local variables, so they must be dropped before the
    // test returns. This also clears the lock itself.
    AppLock() = TAppLock();
}

TEST_F(LocalServiceWindowsTest, FormsDockedIntoACardTakeItsRegister)
{
    ui::TOrmelCustomForm card;
    card.OrmelProperties().SetReestr(35);
    auto* site = new QWidget(&card);
    try {
        // The factory returns a plain line edit, which cannot be docked as a card's form. The call
        // raises, and the widget it had already made must not stay behind in the site.
        CreateFormInDockSite([](QWidget* AOwner) { return new QLineEdit(AOwner); }, site, nullptr, nullptr, true);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Form class must be TOrmelCustomForm"));
    }
    EXPECT_TRUE(site->findChildren<QLineEdit*>().isEmpty());
    QObject* createdFor = nullptr;
    ui::TOrmelCustomForm* form = CreateFormInDockSite([](QWidget* AOwner) { return new ui::TOrmelCustomForm(AOwner); }, site,
        [&](QObject* ACard, QWidget*, ui::TOrmelCustomForm*) { createdFor = ACard; }, &card, false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), site);
    EXPECT_TRUE(form->IsEmbedded());
    EXPECT_EQ(form->OrmelProperties().Reestr(), 35);
    // The docked form takes register 35 from the card both as its own and as its parent's,
    // although the test set it on the card alone.
    EXPECT_EQ(form->OrmelProperties().ParentReestr, 35);
    EXPECT_EQ(createdFor, &card);
}
