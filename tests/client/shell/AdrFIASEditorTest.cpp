// The address editor and the register's address page over a real ormhost on the demo database: an
// address chosen from the local books added on the premises card, refused with a short postal index,
// saved with the card and changed again; the extra fields by register; the level lists of the address
// register read once, from a small copy of the register; a register address linked to the local books.
#include "MainWindowFixture.h"
#include "client/details/addresses/AdrFIASForm.h"
#include "client/foundation/DSUnit.h"
#include "client/integrations/AdrFIASFormEditor.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/MemDataSet.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace ormel;
using namespace ormel::test;
using client::integrations::T_AdrFIASFrmEditor;
using client::integrations::TAdrLevel;
namespace ci = ormel::client::integrations;

namespace {

// Runs AStep on the editor once it is the modal window.
void WhenEditorShown(std::function<void(T_AdrFIASFrmEditor&)> AStep)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, AStep] {
        if (auto* e = dynamic_cast<T_AdrFIASFrmEditor*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            AStep(*e);
        }
    });
    timer->start();
}

void Choose(T_AdrFIASFrmEditor& E, TAdrLevel ALevel, const Variant& AValue)
{
    E.LoadLevel(ALevel);
    E.SetLevelValue(ALevel, AValue);
}

// The register's copy as a source: the texts run on the demo database with the register's schema first.
class TRegisterCopySource : public ci::IAdrListSource {
public:
    explicit TRegisterCopySource(std::function<PgConn()> AConnect)
        : FConnect(std::move(AConnect))
    {
    }
    void Fill(ci::TDBSourceMode, const ci::TLevelQuery& AQuery, db::TMemDataSet& AList) override
    {
        ++Calls;
        Texts << AQuery.SQL;
        PgConn c = FConnect();
        PgExec(c.get(), "set search_path = fias, public");
        // the parameters as literals for this stand-in only; the program sends them bound
        QString sql = AQuery.SQL;
        for (int i = int(AQuery.Params.size()); i > 0; --i) {
            const Variant& v = AQuery.Params[i - 1].second;
            QString lit = v.AsString();
            lit.replace(QLatin1Char('\''), QStringLiteral("''"));
            sql.replace(QStringLiteral(":P%1").arg(i), QLatin1Char('\'') + lit + QLatin1Char('\''));
        }
        sql.replace(QStringLiteral("ISNULL("), QStringLiteral("coalesce("))
            .replace(QStringLiteral(" + "), QStringLiteral(" || "));
        PgResult r = PgExec(c.get(), sql.toStdString());
        AList.Close();
        AList.ClearFields();
        AList.FieldDefs().Clear();
        for (int col = 0; col < PQnfields(r.get()); ++col)
            AList.FieldDefs().Add(QString::fromUtf8(PQfname(r.get(), col)), TFieldType::ftString, 256, false);
        AList.Open();
        for (int row = 0; row < PQntuples(r.get()); ++row) {
            AList.Append();
            for (int col = 0; col < PQnfields(r.get()); ++col)
                if (!PQgetisnull(r.get(), row, col))
                    AList.Fields()[col]->SetAsString(QString::fromUtf8(PQgetvalue(r.get(), row, col)));
            AList.Post();
        }
        AList.First();
    }
    int Calls = 0;
    QStringList Texts;

private:
    std::function<PgConn()> FConnect;
};

// The register copy: regions r1 (level 1) and the city of federal significance m1 (level 1, one of the
// three listed), district d1 (level 3) of r1, towns g1 under d1 and the street s1 of g1 with house h1.
constexpr const char* kRegister = R"(
    insert into fias.SpArea (id, AOGUID, PARENTGUID, Name, Prefix, PREFIX_ID, AOLEVEL, OKATO, CODE) values
      (1, 'r1', null, 'Новая', 'обл.', '1', 1, '99000000000', '99'),
      (2, '0c5b2444-70a0-4932-980c-b4dc0d3f02b5', null, 'Столичный', 'г.', null, 1, '45000000000', '77'),
      (3, 'd1', 'r1', 'Дальний', 'р-н', '2', 3, '99201000000', '99'),
      (4, 'x1', 'r1', 'Не регион', 'р-н', '2', 3, '99202000000', '99');
    insert into fias.SpGorod (id, AOGUID, PARENTGUID, Name, FullName, Prefix, PREFIX_ID, AOLEVEL, OKATO) values
      (1, 'g1', 'd1', 'Светлый', 'г. Светлый', 'г.', '1', 4, '99201501000'),
      (2, 'g2', '0c5b2444-70a0-4932-980c-b4dc0d3f02b5', 'Зеленый', 'пос. Зеленый', 'пос.', '2', 6, '45201000000'),
      (3, '0c5b2444-70a0-4932-980c-b4dc0d3f02b5', null, 'Столичный', 'г. Столичный', 'г.', null, 1, '45000000000');
    insert into fias.SpStreet (id, AOGUID, PARENTGUID, Name, Prefix, PREFIX_ID, AOLEVEL) values
      (1, 's1', 'g1', 'Лесная', 'ул.', '1', 7);
    insert into fias.SpDom (id, HOUSEGUID, AOGUID, HOUSENUM, BUILDNUM, POSTINDEX) values (1, 'h1', 's1', '12', 'А', '399011');
    create table fias.SPEST (ESTSTATID integer, Name varchar(20));
    create table fias.SPSTROEN (STRSTATID integer, Name varchar(20));
)";

class AdrFIASEditorTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        // the register's address page on the cards
        client::services::SystemConsts().Flags[QStringLiteral("USEFIASADR")] = true;
        client::ClearDockForms();
        client::RegisterDockForms();
    }
    void TearDown() override
    {
        T_AdrFIASFrmEditor::ListSourceFactory = nullptr;
        T_AdrFIASFrmEditor::FIASProbe = nullptr;
        T_AdrFIASFrmEditor::LinkCall = nullptr;
        client::services::SystemConsts().Flags[QStringLiteral("USEFIASADR")] = false;
        client::ClearDockForms();
        client::RegisterDockForms();
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    client::details::T_AdrFIASFrm* OpenPage(int AID, int AMode)
    {
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<client::objects::TAppartCardFrm>();
        EXPECT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        FCard->PageControl->setCurrentWidget(FCard->AdrTab);
        QApplication::processEvents();
        // the detail forms declare no meta-object of their own: found by their C++ class
        for (QWidget* w : FCard->findChildren<QWidget*>())
            if (auto* page = dynamic_cast<client::details::T_AdrFIASFrm*>(w))
                return page;
        return nullptr;
    }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<client::objects::TAppartCardFrm> FCard;
    std::unique_ptr<db::TDataSet> FList;
};

} // namespace

TEST_F(AdrFIASEditorTest, AnAddressFromTheLocalBooksIsAddedSavedWithTheCardAndChanged)
{
    MessageLog messages;
    Sql("delete from Adr where Key_ID = 127; select 1");
    auto* page = OpenPage(127, 2);
    ASSERT_NE(page, nullptr);
    db::TDataSet* rows = page->CDS_;
    ASSERT_TRUE(rows->IsEmpty());
    EXPECT_FALSE(page->EditBtn->isEnabled()) << "no address to edit";

    bool seen = false;
    WhenEditorShown([&](T_AdrFIASFrmEditor& E) {
        seen = true;
        // the demo has no address register: the local books only, with their pickers
        EXPECT_FALSE(E.UseLocalCB->isEnabled());
        EXPECT_TRUE(E.UseLocalCB->isChecked());
        EXPECT_TRUE(E.LevelButtons[ci::alRegion]->isVisibleTo(&E));
        EXPECT_TRUE(E.LevelButtons[ci::alStreet]->isVisibleTo(&E));
        EXPECT_EQ(E.windowTitle(), QStringLiteral("Добавление адреса"));
        // the first address of the record is the main one
        EXPECT_EQ(E.edSpAdrType->Key().AsInteger(), 0);
        Choose(E, ci::alRegion, Variant(int32_t(1)));
        Choose(E, ci::alRaion, Variant(int32_t(2)));
        Choose(E, ci::alGorod, Variant(int32_t(1)));
        Choose(E, ci::alStreet, Variant(int32_t(1)));
        Choose(E, ci::alDom, Variant(int32_t(3)));
        // the house fills its number, building and postal index and locks the first two
        EXPECT_EQ(E.edDomNum->text(), QStringLiteral("5"));
        EXPECT_EQ(E.edKorpus->text(), QStringLiteral("2"));
        EXPECT_EQ(E.edPostIndex->text(), QStringLiteral("399002"));
        EXPECT_TRUE(E.edDomNum->isReadOnly());
        // a short postal index keeps the dialog open and posts nothing
        E.edPostIndex->setText(QStringLiteral("39900"));
        E.OkBtn->click();
        EXPECT_TRUE(E.isVisible());
        EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Индекс должен состоять из 6-ти цифр!")))
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(rows->IsEmpty());
        E.edPostIndex->setText(QStringLiteral("399002"));
        E.edKv->setText(QStringLiteral("4"));
        E.OkBtn->click();
    });
    page->AddAdrClick();
    ASSERT_TRUE(seen);
    ASSERT_EQ(rows->RecordCount(), 1);
    auto f = [&](const char* AName) { return rows->FieldByName(QString::fromLatin1(AName)).AsString().toStdString(); };
    // the deepest area chosen is the row's area
    EXPECT_EQ(f("SpArea_ID"), "2");
    EXPECT_EQ(
        f("SpAreaRegion_ID") + "|" + f("SpAreaRaion_ID") + "|" + f("SpGorod_ID") + "|" + f("SpStreet_ID") + "|" + f("SpDom_ID"),
        "1|2|1|1|3");
    EXPECT_EQ(f("Gorod") + "|" + f("Street") + "|" + f("Dom") + "|" + f("Korpus") + "|" + f("Kv"),
        "г. Заречноводск|ул. Советская|5|2|4");
    EXPECT_EQ(page->OsnAdr->ID, rows->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_TRUE(page->EditBtn->isEnabled());
    EXPECT_EQ(Sql("select count(*) from Adr where Key_ID = 127"), "0");
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select SpArea_ID || '|' || SpDom_ID || '|' || PostIndex || '|' || Street from Adr where Key_ID = 127"),
        "2|3|399002|ул. Советская");

    // the saved row opened again in the editor: its levels shown, one value changed
    auto* again = OpenPage(127, 2);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->CDS_->RecordCount(), 1);
    // the areas' display texts come from the books (the row does not keep them)
    auto g = [&](const char* AName) { return again->CDS_->FieldByName(QString::fromLatin1(AName)).AsString().toStdString(); };
    EXPECT_EQ(g("Region") + "|" + g("RegionPrefix") + "|" + g("Raion") + "|" + g("RaionPrefix") + "|" + g("Selsovet"),
        "Приречная|область|Заречный|район|");
    seen = false;
    WhenEditorShown([&](T_AdrFIASFrmEditor& E) {
        seen = true;
        EXPECT_EQ(E.windowTitle(), QStringLiteral("Редактирование адреса"));
        EXPECT_EQ(E.LevelValue(ci::alStreet).AsInteger(), 1);
        EXPECT_EQ(E.LevelValue(ci::alDom).AsInteger(), 3);
        EXPECT_EQ(E.edKv->text(), QStringLiteral("4"));
        E.edKv->setText(QStringLiteral("14"));
        E.OkBtn->click();
    });
    again->EditAdrClick();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Kv || '|' || SpDom_ID from Adr where Key_ID = 127"), "14|3");
}

TEST_F(AdrFIASEditorTest, ExtraFieldsByRegisterAndTheChecksBeforeSaving)
{
    MessageLog messages;
    Sql("update Const set Val = 'Участок|11, 5' where WorkName = 'AdrDopField1Show'; select 1");
    client::services::ClearConstCache();
    db::TMemDataSet owner, rows;
    owner.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, false);
    owner.Open();
    owner.AppendRecord({Variant(int32_t(5))});
    rows.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, false);
    rows.Open();
    for (int reestr : {11, 5, 1}) {
        T_AdrFIASFrmEditor e;
        ASSERT_TRUE(e.Init(reestr, true, true, &rows, &owner));
        EXPECT_EQ(e.edDopField1->isVisibleTo(&e), reestr != 1) << reestr;
        EXPECT_EQ(e.lbDopField1->text(), QStringLiteral("Участок"));
        EXPECT_FALSE(e.edDopField2->isVisibleTo(&e));
        EXPECT_EQ(e.DopFieldsPanel->isVisibleTo(&e), reestr != 1);
    }
    Sql("update Const set Val = '' where WorkName = 'AdrDopField1Show'; select 1");
    client::services::ClearConstCache();

    T_AdrFIASFrmEditor e;
    ASSERT_TRUE(e.Init(2, true, true, &rows, &owner));
    // an owner with a main address: no type proposed
    EXPECT_FALSE(e.CheckAddress());
    EXPECT_EQ(messages.Texts.value(0), QStringLiteral("Необходимо указать тип адреса!"));
    e.edSpAdrType->SetKey(Variant(int32_t(1)));
    EXPECT_FALSE(e.CheckAddress());
    EXPECT_EQ(messages.Texts.value(1), QStringLiteral("Укажите адрес или адресный ориентир!"));
    // a house number with only a town that has no houses of its own
    Choose(e, ci::alRegion, Variant(int32_t(1)));
    Choose(e, ci::alRaion, Variant(int32_t(2)));
    Choose(e, ci::alGorod, Variant(int32_t(2)));
    e.edDomNum->setText(QStringLiteral("9"));
    EXPECT_FALSE(e.CheckAddress());
    EXPECT_EQ(messages.Texts.value(2),
        QStringLiteral(
            "Если указан номер дома, то необходимо указать населенный пункт города, элемент планировочной структуры или улицу!"));
    // a change of the town clears what was under it
    Choose(e, ci::alStreet, Variant(int32_t(12)));
    EXPECT_EQ(e.LevelValue(ci::alStreet).AsInteger(), 12);
    Choose(e, ci::alGorod, Variant(int32_t(1)));
    EXPECT_TRUE(e.LevelValue(ci::alStreet).IsEmptyOrNull());
    // the cleared house took its number along: the address passes
    EXPECT_TRUE(e.edDomNum->text().isEmpty());
    EXPECT_TRUE(e.CheckAddress());
}

TEST_F(AdrFIASEditorTest, RegisterListsAreReadOnceAndARegisterAddressIsLinkedToTheLocalBooks)
{
    MessageLog messages;
    {
        PgConn c = Db();
        PgExec(c.get(), kRegister);
    }
    TRegisterCopySource* source = nullptr;
    T_AdrFIASFrmEditor::ListSourceFactory = [&](int) {
        auto s = std::make_unique<TRegisterCopySource>([this] { return Db(); });
        source = s.get();
        return s;
    };
    T_AdrFIASFrmEditor::FIASProbe = [](int& AType) {
        AType = 1;
        return true;
    };
    int linkCalls = 0;
    const ci::TLinkCall program = ci::ProgramLinkCall();
    T_AdrFIASFrmEditor::LinkCall = [&](const QString& AName, const VariantArray& AValues, const QString& AOut) {
        ++linkCalls;
        return program(AName, AValues, AOut);
    };
    db::TMemDataSet owner;
    owner.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, false);
    owner.Open();
    owner.AppendRecord({Variant(int32_t(127))});
    Sql("delete from Adr where Key_ID = 127; select 1");
    auto* page = OpenPage(127, 2);
    ASSERT_NE(page, nullptr);
    db::TDataSet* rows = page->CDS_;

    T_AdrFIASFrmEditor e;
    ASSERT_TRUE(e.Init(2, false, true, rows, FCard->CDS));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(e.UseLocalCB->isEnabled());
    EXPECT_FALSE(e.UseLocalCB->isChecked());
    EXPECT_FALSE(e.LevelButtons[ci::alRegion]->isVisibleTo(&e));
    // the region list: only the rows without a parent of levels 1 and 2
    e.LoadLevel(ci::alRegion);
    db::TDataSet& regions = e.Lists().List(ci::alRegion);
    EXPECT_EQ(regions.RecordCount(), 2);
    EXPECT_FALSE(regions.Locate(QStringLiteral("AOGUID"), Variant(QStringLiteral("d1"))));
    // a second drop-down reads nothing
    const int calls = source->Calls;
    e.edRegion->showPopup();
    e.edRegion->hidePopup();
    EXPECT_EQ(source->Calls, calls);
    // a city of federal significance lists its own record among its towns
    e.SetLevelValue(ci::alRegion, Variant(QStringLiteral("0c5b2444-70a0-4932-980c-b4dc0d3f02b5")));
    e.LoadLevel(ci::alGorod);
    EXPECT_TRUE(e.Lists()
                    .List(ci::alGorod)
                    .Locate(QStringLiteral("AOGUID"), Variant(QStringLiteral("0c5b2444-70a0-4932-980c-b4dc0d3f02b5"))));
    EXPECT_TRUE(e.Lists().List(ci::alGorod).Locate(QStringLiteral("AOGUID"), Variant(QStringLiteral("g2"))));
    // no key, no call
    EXPECT_TRUE(ci::MapFiasToLocal(
        1, Variant(), {Variant()}, e.Lists().List(ci::alGorod), QStringLiteral("AOGUID"), T_AdrFIASFrmEditor::LinkCall)
                    .IsEmptyOrNull());
    EXPECT_EQ(linkCalls, 0);

    // an address of the register, saved: its objects get local rows first
    e.SetLevelValue(ci::alRegion, Variant(QStringLiteral("r1")));
    e.LoadLevel(ci::alRaion);
    EXPECT_EQ(e.Lists().List(ci::alRaion).RecordCount(), 2);
    e.SetLevelValue(ci::alRaion, Variant(QStringLiteral("d1")));
    Choose(e, ci::alGorod, Variant(QStringLiteral("g1")));
    Choose(e, ci::alStreet, Variant(QStringLiteral("s1")));
    Choose(e, ci::alDom, Variant(QStringLiteral("h1")));
    EXPECT_EQ(e.edDomNum->text(), QStringLiteral("12"));
    EXPECT_EQ(e.edPostIndex->text(), QStringLiteral("399011"));
    e.edSpAdrType->SetKey(Variant(int32_t(0)));
    ASSERT_TRUE(e.CheckAddress());
    e.SaveAddress();
    EXPECT_GT(linkCalls, 0);
    ASSERT_EQ(rows->RecordCount(), 1);
    auto all = [&] {
        QStringList t;
        for (db::TField* f : rows->Fields())
            t << f->FieldName() + QLatin1Char('=') + f->AsString();
        return t.join(QLatin1Char(' ')).toStdString();
    };
    const std::string street = rows->FieldByName(QStringLiteral("SpStreet_ID")).AsString().toStdString();
    ASSERT_FALSE(street.empty()) << all();
    const std::string area = rows->FieldByName(QStringLiteral("SpArea_ID")).AsString().toStdString();
    EXPECT_EQ(Sql("select Name || '|' || SpGorod_ID from SpStreet where ID = " + street),
        "Лесная|" + rows->FieldByName(QStringLiteral("SpGorod_ID")).AsString().toStdString());
    EXPECT_EQ(Sql("select AOGUID || '|' || AREALEVEL from SpArea where ID = " + area), "d1|2");
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Street")).AsString(), QStringLiteral("ул. Лесная"));
}
