// The parts of premises a lease contract lets, over a real ormhost on the demo database: the lease card's
// subjects open the chooser on the card's objects; it lists each object's parts with the object's
// address; a part chosen comes back in the choice record with its name, purpose and the purpose's value;
// a contract whose objects have no parts lists none and offers no choice.
#include "LeaseCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/addresses/AdrTextForm.h"
#include "client/details/contracts/ApArPartsForm.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/services/data/RefBookRows.h"
#include "client/shell/Main.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_ApArPartsFrm;
using client::leases::TArCardFrm;

namespace {

// Drives the real lease card and its child forms against the fixture's database, checking field
// values, widget states and the SQL rows left behind. Where a button opens the parts chooser as a
// modal window, a timer set up before the click answers it from inside the blocked call; elsewhere
// the chooser is initialised directly and its button handler called. The chosen part travels
// through one shared choice record, so a test that expects no choice has to reset it first.
// Several tests use the same sub-tenant row with ID 9, and those that save the card put the
// database back with SQL at their end.
class SubLeasePartsTest : public LeaseCardTest {
protected:
    // "name:area:object" of every listed part.
    static QStringList Parts(T_ApArPartsFrm& AForm)
    {
        QStringList r;
        db::TDataSet& m = *AForm.MDS;
        // Walks the form's own dataset, so its cursor ends past the last row and a caller that
        // needs a current row has to locate it again. The area uses the default number format:
        // 24.0 gives "24" and 52.4 stays "52.4".
        for (m.First(); !m.Eof(); m.Next())
            r << QStringLiteral("%1:%2:%3")
                     .arg(m.FieldByName(QStringLiteral("PartsName")).AsString())
                     .arg(m.FieldByName(QStringLiteral("PS")).AsFloat())
                     .arg(m.FieldByName(QStringLiteral("Appart_ID")).AsInteger());
        return r;
    }
    // AOnForm runs on the parts chooser once it is the modal window; a message shown before it (the log answers
    // it) is waited out.
    struct TWhenPartsShown {
        // Owned by value: when the struct leaves scope the timer is destroyed and polling ends.
        // The slot keeps a pointer to this struct, so it has to live at least until the click that
        // opens the chooser has returned.
        QTimer Timer;
        explicit TWhenPartsShown(std::function<void(T_ApArPartsFrm&)> AOnForm)
        {
            Timer.setInterval(10);
            QObject::connect(&Timer, &QTimer::timeout, [this, AOnForm] {
                // With another window on top, or none, the cast gives null and the tick does
                // nothing; the next one, 10 ms later, tries again.
                if (auto* w = dynamic_cast<T_ApArPartsFrm*>(QApplication::activeModalWidget())) {
                    // Stopped before the handler runs, so that a handler which itself spins an
                    // event loop cannot be entered a second time.
                    Timer.stop();
                    AOnForm(*w);
                }
            });
            Timer.start();
        }
    };
    db::TDataSet* Objects(TArCardFrm& ACard)
    {
        // The objects tab is built before its dataset is asked for. Tests call this more than once
        // on the same card and compare the pointer, so they rely on a repeated call keeping the
        // same dataset.
        ACard.CreateArObjTab(false);
        return ACard.DetailDataSet(QStringLiteral("ArObj"));
    }
};

TEST_F(SubLeasePartsTest, TheSubjectsButtonListsThePartsOfTheContractsObjects)
{
    MessageLog messages;
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    // Opened with 1 for viewing, which is why the choose button is expected to be disabled below;
    // the tests that edit rows open the card with 2.
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    card.CreateArSubjTab(false);
    auto* subjects = ui::ChildOf<client::leases::T_ArSubjFrm>(card);
    ASSERT_NE(subjects, nullptr);
    // isVisibleTo asks whether the group would show if the subjects form did, so the answer does
    // not depend on which tab is in front.
    ASSERT_TRUE(subjects->SubArGroupBox->isVisibleTo(subjects));
    // the demo's sub-tenant of the contract and its sub-lease row
    ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(9))));
    ASSERT_TRUE(subjects->SubArObjBtn->isEnabled());
    // The starting values are the opposite of what is expected, so a chooser that did not open
    // cannot pass the checks by accident.
    bool shown = false, canChoose = true;
    QStringList parts;
    db::TDataSet* addressOf = nullptr;
    QString street;
    // Everything is copied out while the chooser is open, since it need not exist after the click.
    // Only the address dataset is kept as a pointer, and it is compared later, not read.
    TWhenPartsShown answer([&](T_ApArPartsFrm& w) {
        shown = true;
        parts = Parts(w);
        canChoose = w.OkBtn->isEnabled();
        if (w.AdrTextFrm) {
            addressOf = w.AdrTextFrm->CDS;
            if (db::TField* f = w.AdrTextFrm->StreetEdit->Field())
                street = f->AsString();
        }
        // Ends the modal loop; without it the click below would not return.
        w.reject();
    });
    // Blocks until the chooser closes. The handler above has therefore run by the next line,
    // unless no chooser came up.
    subjects->SubArObjBtn->click();
    ASSERT_TRUE(shown) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The comparison is ordered: both parts of object 121 come before the one of object 122.
    EXPECT_EQ(parts,
        (QStringList {QStringLiteral("Кабинет:52.4:121"), QStringLiteral("Коридор:11.8:121"), QStringLiteral("Кабинет:24:122")}));
    EXPECT_FALSE(canChoose) << "viewing, nothing is chosen";
    EXPECT_EQ(addressOf, Objects(card)) << "the address panel shows the contract's objects";
    EXPECT_FALSE(street.isEmpty());
}

TEST_F(SubLeasePartsTest, APartChosenComesBackAndAContractWithoutPartsOffersNone)
{
    MessageLog messages;
    client::TMain main(*FDM);
    {
        // The inner scope destroys the first card and its choosers before the same main window
        // opens another lease list.
        client::TMainReestrPage* page = LeaseList(main, 1);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        T_ApArPartsFrm chooser;
        // Initialised without being run modally, so no timer is needed. The first argument is the
        // part to stand on, and the checks below confirm that it became the current row.
        ASSERT_TRUE(chooser.Init(952002, true, Objects(card)));
        ASSERT_TRUE(chooser.OkBtn->isEnabled());
        EXPECT_EQ(chooser.MDS->FieldByName(QStringLiteral("ID")).AsInteger(), 952002) << "the sub-lease row's part";
        EXPECT_EQ(chooser.MDS->FieldByName(QStringLiteral("Nazn")).AsString(), QStringLiteral("Офис"));
        chooser.OkBtnClick();
        // A reference to the shared record, not a copy, so these checks have to come before
        // anything else writes a choice.
        const auto& choice = client::services::SprChoice();
        EXPECT_TRUE(choice.Choose);
        EXPECT_EQ(choice.ID, 952002);
        // Other and Other1 carry reference codes, not texts: the row reads "Офис" as its purpose
        // while Other1 is 1.
        EXPECT_EQ(choice.Other.AsInteger(), 2) << "the part's name";
        EXPECT_EQ(choice.Other1.AsInteger(), 1) << "its purpose";
        EXPECT_DOUBLE_EQ(choice.Other2.AsFloat(), 1.2) << "the purpose's value";
        T_ApArPartsFrm missing;
        // Cleared so that the first logged text can only come from the next Init.
        messages.Texts.clear();
        // A part ID that is not among the objects' parts does not make Init fail: it returns true
        // and reports the problem as a message. value(0) gives an empty string if nothing was
        // logged, so the check then fails without reading out of range.
        ASSERT_TRUE(missing.Init(5, true, Objects(card)));
        EXPECT_EQ(messages.Texts.value(0), QStringLiteral("Среди частей помещений объектов данная запись не найдена!"));
    }
    client::TMainReestrPage* other = LeaseList(main, 2);
    ASSERT_NE(other, nullptr);
    TArCardFrm second;
    ASSERT_TRUE(Open(second, other, 2));
    T_ApArPartsFrm empty;
    // 0 asks for no particular part. An empty list still initialises successfully, and only the
    // disabled button shows that there is nothing to choose.
    ASSERT_TRUE(empty.Init(0, true, Objects(second)));
    EXPECT_TRUE(empty.MDS->IsEmpty());
    EXPECT_FALSE(empty.OkBtn->isEnabled());
    // The record still holds true from the first chooser. Without this reset the last check could
    // not tell whether the empty chooser had set it.
    client::services::SprChoice().Choose = false;
    empty.OkBtnClick();
    EXPECT_FALSE(client::services::SprChoice().Choose);
}

// A sub-tenant's sub-lease on the premises form: a new row starts with the sub-lease coefficient and asks
// for its part at once; the part brings its name, purpose and the purpose's value, another purpose its own
// value of today, the area its share of the contract's; saved with the card; an area of 0 is refused and
// the database keeps the saved row.
TEST_F(SubLeasePartsTest, ASubTenantsPartIsChosenWithItsPurposeSavedWithTheCardAndAZeroAreaIsRefused)
{
    MessageLog messages;
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    // Repeats the rule for the starting coefficient in SQL: a missing row, a null and a 0 all end
    // as 2, while a K of 1.3 would stay 1.3.
    const double startK = std::stod(Sql("select coalesce((select nullif(K, 0) from SpKoef where ID = 28), 2)"));
    const std::string before = Sql("select count(*) from SubAr where ArSubj_ID = 9");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("ArSubjTab"));
        auto* subjects = ui::ChildOf<client::leases::T_ArSubjFrm>(card);
        ASSERT_NE(subjects, nullptr);
        ASSERT_TRUE(subjects->SubArGroupBox->isVisibleTo(subjects));
        // Moving the current row of the subjects is enough to switch the add button and the area
        // editor: off for the tenant with ID 1, on for the sub-tenant with ID 9.
        ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        EXPECT_FALSE(subjects->AddSubArBtn->isEnabled()) << "the tenant sub-lets nothing";
        EXPECT_TRUE(subjects->SDBEdit->ReadOnly());
        ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(9))));
        ASSERT_TRUE(subjects->AddSubArBtn->isEnabled());
        bool asked = false;
        // Has to exist before the click, because the chooser opens inside it. If part 952003 is
        // not listed the handler still closes the window, so the test fails on the checks below
        // instead of hanging.
        TWhenPartsShown answer([&](T_ApArPartsFrm& w) {
            asked = true;
            if (w.MDS->Locate(QStringLiteral("ID"), Variant(int32_t(952003))))
                w.OkBtnClick();
            else
                w.reject();
        });
        subjects->AddSubArBtn->click();
        ASSERT_TRUE(asked) << "a new row asks for its part at once";
        // After the click the new sub-lease is the current row here, already filled from the
        // chosen part but not yet posted.
        db::TDataSet* sub = subjects->_SubCDS;
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("Parts_ID")).AsInteger(), 952003);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("SpPartsName_ID")).AsInteger(), 1);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("SpNazn_ID")).AsInteger(), 2) << "the part's purpose";
        EXPECT_DOUBLE_EQ(sub->FieldByName(QStringLiteral("NaznVal")).AsFloat(), 1.5);
        EXPECT_DOUBLE_EQ(sub->FieldByName(QStringLiteral("K")).AsFloat(), startK);
        EXPECT_FALSE(subjects->SDBEdit->ReadOnly());
        // another purpose brings its coefficient of today
        sub->FieldByName(QStringLiteral("SpNazn_ID")).SetAsInteger(3);
        // The value follows the purpose as soon as the field is assigned, from 1.5 to 0.8, with no
        // Post in between.
        EXPECT_DOUBLE_EQ(sub->FieldByName(QStringLiteral("NaznVal")).AsFloat(), 0.8);
        sub->FieldByName(QStringLiteral("S")).SetValue(Variant(12.0));
        const db::TField* total = card.CDS->FindField(QStringLiteral("S"));
        const double contractS = total && !total->IsNull() ? total->AsFloat() : 0;
        // The share is 12 * 100 / contract area with two decimals: an area of 60 would give
        // "20.00". A missing, null or zero area gives "0.00" and avoids the division.
        EXPECT_EQ(subjects->SPercentEdit->text(), QString::number(contractS > 0 ? 1200 / contractS : 0, 'f', 2));
        // The row is posted to the card's dataset first; the save button then writes the card to
        // the database. A refused save would leave the card open, so the visibility check prints
        // the logged messages.
        sub->Post();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Part, area, purpose and purpose value, in the order the query below joins them. The database
    // prints the last decimals too, hence 12.00 and 0.80.
    const std::string saved = "952003:12.00:3:0.80";
    // Queries the database on each call, so the same check serves after the save and again after
    // the refused edit.
    const auto row = [this] {
        return Sql("select Parts_ID || ':' || S || ':' || SpNazn_ID || ':' || NaznVal from SubAr where ArSubj_ID = 9 and "
                   "Parts_ID = 952003");
    };
    EXPECT_EQ(row(), saved);
    // The ID is needed to find the row on the reopened card and to delete it at the end. coalesce
    // turns "no row" into 0, so stoi gets a number either way.
    const int newRow = std::stoi(Sql("select coalesce(max(ID), 0) from SubAr where ArSubj_ID = 9 and Parts_ID = 952003"));
    EXPECT_EQ(std::stoi(Sql("select count(*) from SubAr where ArSubj_ID = 9")), std::stoi(before) + 1);

    page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("ArSubjTab"));
        auto* subjects = ui::ChildOf<client::leases::T_ArSubjFrm>(card);
        ASSERT_NE(subjects, nullptr);
        ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(9))));
        db::TDataSet* sub = subjects->_SubCDS;
        ASSERT_TRUE(sub->Locate(QStringLiteral("ID"), Variant(int32_t(newRow))));
        sub->Edit();
        sub->FieldByName(QStringLiteral("S")).SetValue(Variant(0.0));
        // The area is checked when the row is posted, not when it is assigned: the 0.0 above is
        // accepted by the field, and Post refuses it with this text.
        EXPECT_EQ(Refusal([&] { sub->Post(); }), QStringLiteral("Площадь субаренды должна быть положительным числом!!!"));
        // Drops the edit that is still pending with the zero area before the card goes away.
        card.CancelUpdatesCDS();
    }
    EXPECT_EQ(row(), saved);
    // Removes the row this test added, so the demo data keeps its count. The trailing select gives
    // Sql a result to return after a delete that has none.
    Sql("delete from SubAr where ID = " + std::to_string(newRow) + "; select 1");
}

// The contract decides the form's look: an exchange lists its parties with their shares, without types,
// dates, documents or sub-leases, and a new party holds the whole when it is the first, nothing otherwise; the
// registers that never sub-let premises hide the group.
TEST_F(SubLeasePartsTest, AnExchangeKeepsSharesWithoutSubLeasesAndTheRegistersThatNeverSubLetHideTheGroup)
{
    MessageLog messages;
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 3));
    card.show();
    card.CreateArSubjTab(false);
    auto* subjects = ui::ChildOf<client::leases::T_ArSubjFrm>(card);
    ASSERT_NE(subjects, nullptr);
    // Reads the headers from the grid's model at the moment of the call, since the columns differ
    // before and after the form is set up again.
    auto columns = [&] {
        QStringList r;
        QAbstractItemModel* m = subjects->Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            r << m->headerData(c, Qt::Horizontal).toString();
        return r;
    };
    // The look of an ordinary contract is checked first, so that the later checks prove a change
    // and not a state that was there from the start.
    EXPECT_TRUE(subjects->SubArGroupBox->isVisibleTo(subjects));
    EXPECT_TRUE(columns().contains(QStringLiteral("Тип субъекта")));
    EXPECT_FALSE(columns().contains(QStringLiteral("Доля числитель")));
    EXPECT_TRUE(subjects->DoljaPanel->isHidden());

    // Setting the flags changes nothing by itself; ReInitCanCard applies them to the panels and
    // columns.
    subjects->IsMena = subjects->WithDolja = true;
    subjects->ReInitCanCard();
    EXPECT_FALSE(subjects->SubArGroupBox->isVisibleTo(subjects));
    EXPECT_TRUE(subjects->TypePanel->isHidden());
    EXPECT_TRUE(subjects->DocPanel->isHidden());
    EXPECT_FALSE(subjects->DoljaPanel->isHidden());
    const QStringList exchange = columns();
    EXPECT_FALSE(exchange.contains(QStringLiteral("Тип субъекта")));
    EXPECT_FALSE(exchange.contains(QStringLiteral("Начало")));
    EXPECT_TRUE(exchange.contains(QStringLiteral("Доля числитель")));
    EXPECT_TRUE(exchange.contains(QStringLiteral("Доля знаменатель")));
    // The card starts without parties, so the first row gets 1/1 and the second 0/1. The first is
    // posted before the second is added, and each gets its own subject, 300 and then 301.
    for (const double up : {1.0, 0.0}) {
        ASSERT_TRUE(subjects->AddSubjRow());
        EXPECT_DOUBLE_EQ(subjects->CDS_->FieldByName(QStringLiteral("Dolja_Up")).AsFloat(), up);
        EXPECT_DOUBLE_EQ(subjects->CDS_->FieldByName(QStringLiteral("Dolja_Down")).AsFloat(), 1);
        subjects->CDS_->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(up == 1 ? 300 : 301);
        subjects->CDS_->Post();
    }
    // a clerk types the shares with a decimal comma, as with a point; the editor shows the comma back
    struct TTyped {
        // Text is what gets typed, Stored the number expected in the field, Shown the text
        // expected once focus has left: "2.25" is stored as 2.25 and shown as "2,25".
        ui::TOrmelDataEditor* Editor;
        const char* Field;
        QString Text;
        double Stored;
        QString Shown;
    };
    // Covers a comma, a point and four decimals; the last would fail if either the field or the
    // display rounded to two.
    for (const TTyped& t : {TTyped {subjects->DoljaUpDBEdit, "Dolja_Up", QStringLiteral("0,5"), 0.5, QStringLiteral("0,5")},
             TTyped {subjects->DoljaDownDBEdit, "Dolja_Down", QStringLiteral("2.25"), 2.25, QStringLiteral("2,25")},
             TTyped {subjects->DoljaUpDBEdit, "Dolja_Up", QStringLiteral("0,3333"), 0.3333, QStringLiteral("0,3333")}}) {
        auto* line = qobject_cast<QLineEdit*>(t.Editor->InnerWidget());
        ASSERT_NE(line, nullptr);
        ASSERT_FALSE(t.Editor->ReadOnly()) << t.Field;
        line->setFocus();
        line->selectAll();
        // insert replaces the selection and passes the editor's validator, which setText would
        // bypass, so the next check can notice a separator refused during typing.
        line->insert(t.Text);
        ASSERT_EQ(line->text(), t.Text) << "refused while typed";
        emit line->textEdited(line->text());
        // Moves the typed text into the field; the row is posted only after that.
        t.Editor->FinishEditing();
        subjects->CDS_->Post();
        EXPECT_DOUBLE_EQ(subjects->CDS_->FieldByName(QString::fromLatin1(t.Field)).AsFloat(), t.Stored) << t.Field;
        // The displayed text is read after focus has left the editor and the pending events have
        // run, so it shows the stored value as formatted and not the raw typing.
        subjects->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(line->text(), t.Shown) << t.Field;
    }

    // Back to an ordinary contract, so that hiding the group below can only come from the
    // register.
    subjects->IsMena = subjects->WithDolja = false;
    // 113 comes last on purpose of order: after three registers that hide the group, it proves
    // that the group also comes back.
    for (auto [reestr, shown] : {std::pair {125, false}, std::pair {166, false}, std::pair {186, false}, std::pair {113, true}}) {
        card.OrmelProperties().SetReestr(reestr);
        subjects->ReInitCanCard();
        EXPECT_EQ(subjects->SubArGroupBox->isVisibleTo(subjects), shown) << reestr;
    }
    // Discards the two parties and their shares; this test saves nothing to the database.
    card.CancelUpdatesCDS();
}

} // namespace

namespace {

TEST_F(SubLeasePartsTest, TheAddressPanelShowsTheStreetWithItsPrefixAndLeavesOutWhatALandRecordLacks)
{
    // A hand-made record stands in for the address data. It has an np field holding null and no
    // field at all for the area, and the panel is expected to hide both.
    db::TMemDataSet adr;
    for (const char* f : {"gorod", "np", "Street", "StreetPrefix", "dom", "adrother"})
        adr.AddField(QString::fromLatin1(f), TFieldType::ftString, 64);
    adr.Open();
    // Values are matched to fields by position, in the order of the names in the loop above.
    adr.AppendRecord({Variant(QStringLiteral("Ростов-на-Дону")), Variant(), Variant(QStringLiteral("Садовая")),
        Variant(QStringLiteral(" ул. ")), Variant(QStringLiteral("12")), Variant(QStringLiteral("у рынка"))});
    client::details::T_AdrTextFrm panel;
    panel.Init(&adr);
    ASSERT_NE(panel.StreetEdit->Field(), nullptr);
    auto* inner = qobject_cast<QLineEdit*>(panel.StreetEdit->InnerWidget());
    ASSERT_NE(inner, nullptr);
    // The prefix is stored as " ул. " with spaces around it. It is trimmed and joined to the
    // street by a single space.
    EXPECT_EQ(inner->text(), QStringLiteral("ул. Садовая"));
    EXPECT_TRUE(panel.StreetEdit->ReadOnly());
    // the demo keeps its addresses without the area and the settlement of a town: the panel shows neither
    for (QWidget* w : {static_cast<QWidget*>(panel.CalcAreaEdit), static_cast<QWidget*>(panel.CalcAreaLabel),
             static_cast<QWidget*>(panel.NPEdit), static_cast<QWidget*>(panel.NPLabel)})
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(panel.GorodEdit->isHidden());

    // the map: town and street give the whole address, else the landmark alone
    struct Case {
        const char *Town, *Street, *Expected;
    };
    // The district comes from the caller, the rest from the record, and the street appears without
    // its prefix. When either town or street is empty, the result is the adrother text alone,
    // without the district or the house number.
    for (const Case c : {Case {"Ростов-на-Дону", "Садовая", "Ростовский р-н, Ростов-на-Дону, Садовая, 12"},
             Case {"", "Садовая", "у рынка"}, Case {"Ростов-на-Дону", "", "у рынка"}}) {
        // The same record is edited for each case, so the house number and the landmark stay as
        // they were and only town and street vary.
        adr.Edit();
        adr.FieldByName(QStringLiteral("gorod")).SetAsString(QString::fromUtf8(c.Town));
        adr.FieldByName(QStringLiteral("Street")).SetAsString(QString::fromUtf8(c.Street));
        adr.Post();
        EXPECT_EQ(client::details::AdrMapText(adr, QStringLiteral("Ростовский р-н")), QString::fromUtf8(c.Expected)) << c.Town;
    }

    // a land record and the registers 61 and 110 have no flat or room
    const int land = std::stoi(Sql("select min(ID) from cfg.SpType where cfgSpTableName_ID = 2"));
    const int premises = std::stoi(Sql("select min(ID) from cfg.SpType where cfgSpTableName_ID = 1"));
    EXPECT_TRUE(client::details::AdrTextLayoutOf(land).Land);
    EXPECT_FALSE(client::details::AdrTextLayoutOf(land).Flat);
    EXPECT_FALSE(client::details::AdrTextLayoutOf(61).Flat);
    EXPECT_FALSE(client::details::AdrTextLayoutOf(premises).Land);
    EXPECT_TRUE(client::details::AdrTextLayoutOf(premises).Flat);
}

} // namespace

// The subject's code typed on the lease card's subjects page, as the user types it: an empty one and one
// that names no subject are refused and the row keeps its subject; a subject's code brings its name and INN
// and is saved with the card. The type decides the testator marks: shown for a former tenant (10) and a
// liquidated subject, who is a testator by its type, hidden for a sub-tenant.
TEST_F(SubLeasePartsTest, ATypedSubjectCodeBringsItsNameAndTheTypeDecidesTheTestatorMarks)
{
    MessageLog messages;
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    const QString name = QString::fromStdString(Sql("select FullName from UrFiz where ID = 310"));
    // A null INN is turned into empty text, so it can be compared with the field's string.
    const QString inn = QString::fromStdString(Sql("select coalesce(INN, '') from UrFiz where ID = 310"));
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("ArSubjTab"));
        auto* subjects = ui::ChildOf<client::leases::T_ArSubjFrm>(card);
        ASSERT_NE(subjects, nullptr);
        db::TDataSet* rows = subjects->CDS_;
        ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(9))));
        // Types a code and returns the outcome as text: empty when accepted, the error's message
        // when refused, or a marker when there is no message. The line editor is checked with
        // EXPECT and an if, because ASSERT returns without a value and cannot be used in a lambda
        // that returns one.
        const auto type = [&](const QString& AText) {
            auto* line = qobject_cast<QLineEdit*>(subjects->SubjIDDBEdit->InnerWidget());
            EXPECT_NE(line, nullptr);
            if (!line)
                return QStringLiteral("<no line>");
            line->setText(AText);
            // setText does not emit textEdited, so the signal is raised by hand to make the change
            // look like the user's typing.
            emit line->textEdited(AText);
            try {
                subjects->SubjIDDBEdit->FinishEditing();
            } catch (const EOrmelError& e) {
                // An empty message becomes the marker, because an empty result means the code was
                // accepted.
                return e.Message().isEmpty() ? QStringLiteral("<refused>") : e.Message();
            } catch (const std::exception&) {
                return QStringLiteral("<refused>"); // silently: a check has said why
            }
            return QString();
        };
        EXPECT_EQ(type(QString()), QStringLiteral("Субъект договора обязательно должен быть указан!!!"));
        EXPECT_FALSE(type(QStringLiteral("98765")).isEmpty()) << "no such subject";
        // Read after both refusals, so neither the empty code nor 98765 may have reached the
        // field.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 307) << "the row keeps its subject";
        messages.Texts.clear();
        // Finishing the edit is enough to fill the name and the INN in the row; nothing has been
        // posted yet.
        EXPECT_EQ(type(QStringLiteral("310")), QString()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(rows->FieldByName(QStringLiteral("ArName")).AsString(), name);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("INN")).AsString(), inn);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 310);

        // the testator marks by the type taken
        EXPECT_FALSE(subjects->IsTestatorDBCheckBox->isVisibleTo(subjects)) << "a sub-tenant";
        // Runs the editor's own validation handler first and stores the type only if it passed, so
        // a refused type leaves the field untouched.
        const auto takeType = [&](int AType) {
            Variant v {int32_t(AType)};
            QString error;
            bool valid = true;
            subjects->SubjTypeDBEdit->OnValidate(nullptr, v, error, valid);
            if (valid)
                rows->FieldByName(QStringLiteral("SpSubjType_ID")).SetAsInteger(AType);
            return valid;
        };
        // 20 sets the mark to Y and locks it. 10 then keeps the box visible but unlocks it, and 2
        // has to bring the mark back to N and hide the box, so the Y from the first step must not
        // survive.
        ASSERT_TRUE(takeType(20));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("IsTestator")).AsString(), QStringLiteral("Y")) << "liquidated";
        EXPECT_TRUE(subjects->IsTestatorDBCheckBox->isVisibleTo(subjects));
        EXPECT_TRUE(subjects->IsTestatorDBCheckBox->ReadOnly()) << "a testator by its type";
        EXPECT_TRUE(subjects->IsAssignDatAsEndDatDBCheckBox->isVisibleTo(subjects));
        ASSERT_TRUE(takeType(10));
        EXPECT_TRUE(subjects->IsTestatorDBCheckBox->isVisibleTo(subjects));
        EXPECT_FALSE(subjects->IsTestatorDBCheckBox->ReadOnly()) << "a former tenant may or may not be one";
        ASSERT_TRUE(takeType(2));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("IsTestator")).AsString(), QStringLiteral("N"));
        EXPECT_FALSE(subjects->IsTestatorDBCheckBox->isVisibleTo(subjects));
        rows->Post();
        messages.Texts.clear();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Subject, type and mark as saved: the code typed above and the last type taken, 2, not the
    // two tried before it.
    EXPECT_EQ(Sql("select Subj_ID || ':' || SpSubjType_ID || ':' || IsTestator from ArSubj where ID = 9"), "310:2:N");
    // Gives row 9 its subject 307 back, the one it had at the start. The extra select again
    // provides the result that Sql returns.
    Sql("update ArSubj set Subj_ID = 307 where ID = 9; select 1");
}
