// The resettlement page of a residential house card over a real ormhost on the demo database: the flats
// grouped by their residents with the norm areas and the money the database computes, the contract
// button and its kinds by the residents' kind, and a new exchange contract prepared in the real contract
// block with the group's residents and flats, their shares replaced by 0/1 when they add up past the whole.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "StyleDrawnCells.h"
#include "client/objects/ResettlementCellDetailForm.h"
#include "client/objects/ResettlementForm.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelGridCellDelegate.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TResettlementFrm;
using client::objects::TResettlementResident;

namespace {

// The literals in the two page tests (objects 709310 to 709314, the names, the sums) belong to
// this house in the demo database, so they change together with this id.
constexpr int kHouse = 709300;

class ResettlementWizardTest : public MainWindowBaseTest {
protected:
    // A fatal assertion in the base SetUp returns only from that function, so without the
    // HasFatalFailure check this one would go on and dereference an FDM that may not have been
    // made.
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main form was built on *FDM, so it has to go before the base class takes its own
        // state down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The card of an object of the register as its register list opens it.
    std::unique_ptr<client::objects::TAppartCardFrm> OpenCard(int AID, int AReestr)
    {
        // The list is a fixture member because the card gets a bare pointer to it and is returned
        // to the caller; a local list would be gone by then.
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        // For the house this makes "M.ID = 709300", so the list the card opens on is narrowed to
        // that one object.
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        // EXPECT is used here and at Init because an ASSERT macro returns without a value and
        // doesn't compile in a function that returns one. A failure is recorded and the test goes
        // on, so a non-null card does not prove that Init succeeded.
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        auto card = std::make_unique<client::objects::TAppartCardFrm>();
        EXPECT_TRUE(card->Init(FList.get(), nullptr, 1, AReestr, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        card->show();
        // Lets the pending show and layout events run before the caller looks at tabs and widgets.
        QApplication::processEvents();
        return card;
    }
    // The house card's resettlement page, shown.
    TResettlementFrm* Page(client::objects::TAppartCardFrm& ACard)
    {
        // A null result means one of three things: the tab is not in the control, it is there but
        // hidden, or no resettlement form exists under the card. The premises check relies on
        // null, the other tests assert against it.
        const int page = ACard.PageControl->indexOf(ACard.ResettlementTab);
        if (page < 0 || !ACard.PageControl->isTabVisible(page))
            return nullptr;
        ACard.PageControl->setCurrentIndex(page);
        QApplication::processEvents();
        return ACard.findChild<TResettlementFrm*>();
    }
    // Joins one field over all rows in the set's current order, so the comparisons check the order
    // of the groups as well as their contents. The walk leaves the set past its last row; a caller
    // must Locate a record before it reads single fields again.
    static QString Column(db::TDataSet& ARows, const char* AField)
    {
        QStringList values;
        for (ARows.First(); !ARows.Eof(); ARows.Next())
            values << ARows.FieldByName(QString::fromLatin1(AField)).AsString();
        return values.join(QLatin1Char('|'));
    }
    // Gathers the messages kept by ClientFixture and those kept by the window fixture. It mostly
    // explains a failed assertion, but the contract test compares it as a whole, so there any
    // unexpected message fails the test.
    QString Said() const { return (ClientFixture::Warnings + ClientFixture::Errors + Warnings + Errors).join(QLatin1Char('\n')); }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
};

TEST_F(ResettlementWizardTest, TheHouseCardListsItsFlatsByResidentsWithTheNormAndTheMoney)
{
    auto house = OpenCard(kHouse, 61);
    ASSERT_TRUE(house);
    TResettlementFrm* wizard = Page(*house);
    ASSERT_NE(wizard, nullptr) << "a residential house shows its resettlement" << Said().toStdString();
    db::TDataSet& rows = *wizard->CDS_;
    // Four objects make three rows, since 709312 and 709313 are rooms with the same residents and
    // share one. Each id in ObjIDList ends with a semicolon, the last one too, and the Locate
    // calls below need the string in exactly that form.
    ASSERT_EQ(rows.RecordCount(), 3) << Said().toStdString();
    EXPECT_EQ(Column(rows, "OwnerNameList"), "Гусев П. А.|Зуев О. И.; Зуева Н. В.|Комарова Т. С.");
    EXPECT_EQ(Column(rows, "Kv"), "1|2 (ком. 1, 2)|3");
    EXPECT_EQ(Column(rows, "ObjIDList"), "709310;|709312;709313;|709314;");
    EXPECT_EQ(Column(rows, "OwnerTypeName"), "Собственники|Собственники|Наниматели");
    // a one-room flat of 30 m² without a contract, a square metre at 50000 and 10 % for the fund
    ASSERT_TRUE(rows.Locate(QStringLiteral("ObjIDList"), Variant(QStringLiteral("709310;"))));
    // The money agrees with 30 × 50000 = 1 500 000, less 10 % = 1 350 000, with half of it,
    // 675000, in each of Obl and Gorod.
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("SNIP")).AsFloat(), 28);
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("DifferenceSNIP")).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("GrantedS")).AsFloat(), 40);
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("Obl")).AsFloat(), 675000);
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("Gorod")).AsFloat(), 675000);
    // The thousands are parted by a no-break space (U+00A0); an ordinary space in the expected
    // text would not match.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Obl")).DisplayText(), QString::fromUtf8("675\u00A0000,00"));
    // "Переселены" is a box on every row, ticked for the resettled
    auto& model = wizard->GridView->Model();
    const int relocated = model.ColumnOfField(QStringLiteral("IsRelocated"));
    ASSERT_GE(relocated, 0);
    for (int r = 0; r < model.rowCount(); ++r) {
        // The stored value decides the box: "Y" must give Checked and anything else Unchecked. The
        // display role must give nothing, or the letter would be drawn beside the box.
        const bool yes = model.Value(r, relocated).AsString() == QLatin1String("Y");
        EXPECT_EQ(model.index(r, relocated).data(Qt::CheckStateRole).toInt(), yes ? Qt::Checked : Qt::Unchecked);
        EXPECT_FALSE(model.index(r, relocated).data().isValid());
    }

    // owners make an exchange, purchase or gift; tenants a tenancy
    wizard->AfterScroll();
    // The current row is still 709310, an owners' row, from the Locate above. AfterScroll is
    // called directly so that the button and its menu are brought up to that row before they are
    // read, and again after the move to the tenants' row.
    EXPECT_EQ(wizard->ContractBtn->text(), QStringLiteral("Создать договор"));
    EXPECT_TRUE(wizard->ContractBtn->isEnabled());
    EXPECT_EQ(wizard->ContractBtn->menu(), wizard->ContractMenu);
    EXPECT_TRUE(wizard->MenaItem->isVisible() && wizard->PurchaseItem->isVisible() && wizard->GiftItem->isVisible());
    // Inside EXPECT_FALSE the "or" demands that both tenancy items are hidden; one visible item is
    // enough to fail. The tenants' check below does the same with the three owners' items.
    EXPECT_FALSE(wizard->SocialItem->isVisible() || wizard->SpecialItem->isVisible());
    ASSERT_TRUE(rows.Locate(QStringLiteral("ObjIDList"), Variant(QStringLiteral("709314;"))));
    wizard->AfterScroll();
    EXPECT_TRUE(wizard->SocialItem->isVisible() && wizard->SpecialItem->isVisible());
    EXPECT_FALSE(wizard->MenaItem->isVisible() || wizard->PurchaseItem->isVisible() || wizard->GiftItem->isVisible());

    // only a house card embeds it, under its own alias
    EXPECT_THROW(wizard->Init(*house, QStringLiteral("Parts")), EOrmelError);
    // The card itself is asserted first, so the null from Page speaks of the resettlement tab and
    // not of a card that failed to open.
    auto premises = OpenCard(130, 2);
    ASSERT_TRUE(premises);
    EXPECT_EQ(Page(*premises), nullptr) << "premises have nothing to resettle";
}

// The residents' groups bold and underlined, the flats as the grid draws them: from the kept texts, as
// the style draws the same cells.
TEST_F(ResettlementWizardTest, TheFlatsAreDrawnAsTheStyleDrawsThem)
{
    auto house = OpenCard(kHouse, 61);
    ASSERT_TRUE(house);
    TResettlementFrm* wizard = Page(*house);
    ASSERT_NE(wizard, nullptr) << Said().toStdString();
    ui::TOrmelGridDBTableView& view = *wizard->GridView;
    // A dynamic_cast of null gives null, so the one assertion on kept also covers a view without a
    // styled delegate, before *own is dereferenced for the comparison.
    auto* own = dynamic_cast<QStyledItemDelegate*>(view.itemDelegate());
    auto* kept = dynamic_cast<ui::TOrmelGridCellDelegate*>(own);
    ASSERT_NE(kept, nullptr) << "the page's delegate takes the grid's kept texts";
    TStyleDrawnCells styled(*own);
    QStyledItemDelegate plain;
    // The order matters: the first picture fills the delegate's store of texts, which is why
    // CachedTexts is read only after it, and the later ViewShot of the same view then draws with
    // that store filled.
    const QImage first = ViewShot(view);
    EXPECT_GT(kept->CachedTexts(), 0);
    EXPECT_EQ(first, ViewShotThrough(view, styled));
    EXPECT_EQ(ViewShot(view), first) << "drawn again from the kept texts";
    // The counter-check: a plain delegate has to give another picture. Without it the equalities
    // above would also hold for a grid whose groups had lost their bold and underlined look.
    EXPECT_NE(first, ViewShotThrough(view, plain)) << "the groups keep their look";
}

TEST_F(ResettlementWizardTest, SharesPastTheWholeAreWarnedOfAndTheContractTakesEveryResidentAtZero)
{
    auto house = OpenCard(kHouse, 61);
    ASSERT_TRUE(house);
    TResettlementFrm* wizard = Page(*house);
    ASSERT_NE(wizard, nullptr) << Said().toStdString();
    db::TDataSet& rows = *wizard->CDS_;
    ASSERT_TRUE(rows.Locate(QStringLiteral("ObjIDList"), Variant(QStringLiteral("709312;709313;"))));
    const std::vector<TResettlementResident> residents = wizard->ReadResidents();
    // The size is asserted before the elements are indexed. ReadResidents gives the residents in
    // another order than the row's OwnerNameList: the person named second there comes first here,
    // and the shares below are compared by position.
    ASSERT_EQ(residents.size(), 2u);
    EXPECT_EQ(residents[0].FullName, QStringLiteral("Зуева Нина Викторовна"));
    // 1/2 + 2/3 = 7/6, more than the whole, which is the case the rest of this test needs.
    EXPECT_EQ(QStringLiteral("%1/%2 %3/%4")
                  .arg(residents[0].DoljaUp)
                  .arg(residents[0].DoljaDown)
                  .arg(residents[1].DoljaUp)
                  .arg(residents[1].DoljaDown),
        QStringLiteral("1/2 2/3"));

    // the real contract block, its subjects and objects read as it would show them
    auto real = wizard->MakeContractBlock;
    // These collect what the contract block holds at the moment it would be shown; the checks
    // after CreateContract read them.
    QStringList subjects, objects, objectShares, shares;
    int contractKind = 0;
    // real is a copy of the factory taken before the member is replaced. Calling
    // wizard->MakeContractBlock in here instead would call this very lambda again without end.
    wizard->MakeContractBlock = [&] {
        TResettlementFrm::TContractBlock b = real();
        auto detail = b.Detail;
        // The block is returned and shown later, when the local b is gone, so the closure holds
        // its own copy of detail. The other captures are references to the test's locals, which
        // outlive the CreateContract call.
        b.ShowModal = [&, detail] {
            // A detail set that is missing is passed over without an error here; the kind then
            // stays 0 or the list stays empty, and the comparisons with literal values below fail.
            if (db::TDataSet* c = detail(QStringLiteral("Arenda")))
                contractKind = c->FieldByName(QStringLiteral("SpArDogType_ID")).AsInteger();
            // Each subject becomes "Subj_ID:SpSubjType_ID:up/down", for example "9351:1:0/1". The
            // shares go through AsFloat and QString::number, so a zero prints as plain "0" however
            // the field would format it.
            if (db::TDataSet* s = detail(QStringLiteral("ArSubj")))
                for (s->First(); !s->Eof(); s->Next())
                    subjects << s->FieldByName(QStringLiteral("Subj_ID")).AsString() + QLatin1Char(':')
                            + s->FieldByName(QStringLiteral("SpSubjType_ID")).AsString() + QLatin1Char(':')
                            + QString::number(s->FieldByName(QStringLiteral("Dolja_Up")).AsFloat()) + QLatin1Char('/')
                            + QString::number(s->FieldByName(QStringLiteral("Dolja_Down")).AsFloat());
            if (db::TDataSet* o = detail(QStringLiteral("ArObj")))
                for (o->First(); !o->Eof(); o->Next()) {
                    objects << o->FieldByName(QStringLiteral("Obj_ID")).AsString() + QLatin1Char(':')
                            + o->FieldByName(QStringLiteral("FromTo")).AsString();
                    // This builds the expected side of the share check: one entry of 1/1 under the
                    // ID of each object row, to be met by a share row whose Key_ID is that ID.
                    objectShares << o->FieldByName(QStringLiteral("ID")).AsString() + QStringLiteral(":1/1");
                }
            // each object row has a share row of its own, the whole object
            if (db::TDataSet* d = detail(QStringLiteral("ArObjDolja"))) {
                // A filter could hide the share rows of some objects; with it off the loop sees
                // the rows of both.
                d->SetFiltered(false);
                for (d->First(); !d->Eof(); d->Next())
                    shares << d->FieldByName(QStringLiteral("Key_ID")).AsString() + QLatin1Char(':')
                            + d->FieldByName(QStringLiteral("Dolja_Up")).AsString() + QLatin1Char('/')
                            + d->FieldByName(QStringLiteral("Dolja_Down")).AsString();
            }
        };
        return b;
    };
    const std::string before = Sql("select count(*) from Arenda");
    // Both stores of warnings are emptied because Said joins them and is compared in full below.
    // Errors are not cleared, so an earlier one would spoil the comparison too.
    Warnings.clear();
    ClientFixture::Warnings.clear();
    // CreateContract obtains the block from the replaced factory, fills it and runs the
    // substituted ShowModal, so the collected lists are ready when it returns.
    ASSERT_TRUE(wizard->CreateContract(TResettlementFrm::kMena)) << Said().toStdString();
    // The residents stand in the order of ReadResidents with their own shares, 1/2 = 50.00 % and
    // 2/3 = 66.67 %, though the contract gets 0/1. Lines end in CR LF and an empty line comes
    // before the closing sentence.
    EXPECT_EQ(Said(),
        QStringLiteral("Суммарная доля проживающих превышает 100%!\r\n"
                       "Зуева Н. В. - 1/2 (50.00%)\r\n"
                       "Зуев О. И. - 2/3 (66.67%)\r\n"
                       "\r\nСубъекты в договоре будут указаны с долей 0/1."));
    EXPECT_EQ(contractKind, TResettlementFrm::kMena);
    EXPECT_EQ(subjects, (QStringList {QStringLiteral("9351:1:0/1"), QStringLiteral("9352:11:0/1")}));
    EXPECT_EQ(objects, (QStringList {QStringLiteral("709312:True"), QStringLiteral("709313:True")}));
    // The share rows need not come in the order of the object rows, so both lists are sorted and
    // compared as sets of pairs.
    shares.sort();
    objectShares.sort();
    EXPECT_EQ(shares, objectShares);
    EXPECT_EQ(Sql("select count(*) from Arenda"), before) << "the wizard itself writes nothing";
}

TEST(ResettlementRules, GroupListsAndShares)
{
    // Semicolons become commas, empty parts at either end are dropped and blanks around an id are
    // trimmed: " 1; 2 ;" gives "1,2". An empty list stays empty.
    const std::pair<const char*, const char*> lists[]
        = {{"709312;709313;", "709312,709313"}, {";709310;", "709310"}, {" 1; 2 ;", "1,2"}, {"", ""}, {"7", "7"}};
    for (const auto& [in, out] : lists)
        EXPECT_EQ(TResettlementFrm::NormalizeIDList(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    // a whole shared, or a single resident without a share: kept
    std::vector<TResettlementResident> halves {{.ID = 1, .Name = QStringLiteral("А"), .DoljaUp = 1, .DoljaDown = 2},
        {.ID = 2, .Name = QStringLiteral("Б"), .DoljaUp = 1, .DoljaDown = 2}};
    QString warning;
    // 1/2 + 1/2 is exactly the whole and so not past it: the result is false, the warning stays
    // empty and the shares are left as they were.
    EXPECT_FALSE(TResettlementFrm::CheckShares(halves, warning));
    EXPECT_TRUE(warning.isEmpty());
    EXPECT_DOUBLE_EQ(halves[0].DoljaUp, 1);
    std::vector<TResettlementResident> single {{.ID = 3, .Name = QStringLiteral("В")}};
    EXPECT_FALSE(TResettlementFrm::CheckShares(single, warning));
    // a third over the whole: every share 0/1
    std::vector<TResettlementResident> over {{.ID = 1, .Name = QStringLiteral("А"), .DoljaUp = 2, .DoljaDown = 3},
        {.ID = 2, .Name = QStringLiteral("Б"), .DoljaUp = 2, .DoljaDown = 3}};
    // 2/3 + 2/3 = 4/3. CheckShares writes the warning from the shares as given and replaces them
    // in the caller's vector, so the text still shows 2/3 while the loop below finds 0/1.
    EXPECT_TRUE(TResettlementFrm::CheckShares(over, warning));
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Суммарная доля проживающих превышает 100%!\r\nА - 2/3 (66.67%)\r\n")));
    for (const TResettlementResident& r : over)
        EXPECT_EQ(QStringLiteral("%1/%2").arg(r.DoljaUp).arg(r.DoljaDown), QStringLiteral("0/1"));
}

} // namespace
