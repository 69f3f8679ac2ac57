/*
 * Checks the card services mostly on in-memory rows from MakeRows, with StandInCard in place of a
 * real card form to record saves, button presses and the save point. Several tests first merge the
 * change log, so that a later ChangeCount shows only what the service itself left behind.
 * Questions go through the fixture, which takes its reply from Answers. The last test needs
 * neither rows nor server: it follows one slot pointer while the cards that share it open and
 * close.
 */
#include "client/services/data/CardServices.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "core/OrmelError.h"

#include <memory>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class CardServicesTest : public ServicesFixture {
protected:
    OpenCardsReset FReset;
};

TEST_F(CardServicesTest, AddressTextsOnTheCard)
{
    auto subj = MakeRows({"ID:i", "SpReestr_ID:i", "AdrStr:s", "SpAdrType_ID:i", "SpArea_ID:i", "SpGorod_ID:i", "SpNp_ID:i",
                             "SpRai_ID:i", "SpStreet_ID:i", "PostIndex:s", "Dom:s", "Litera:s", "Korpus:s", "Kv:s", "AdrOther:s"},
        {{I(300), I(16), S("old text"), N(), N(), N(), N(), N(), N(), N(), S("1"), N(), N(), N(), N()}});
    subj->MergeChangeLog();
    StandInCard card;
    card.Class = TCardClass::UrFizCard;
    card.Main = subj.get();
    UpdateCardAdrFields(card);
    // IsChanged is not set yet, so the text stays although the row has a house number, and no save
    // point is taken.
    EXPECT_EQ(subj->FieldByName(QStringLiteral("AdrStr")).AsString(), QStringLiteral("old text"));
    EXPECT_EQ(card.SavePoint, -1);

    card.Address.IsChanged = true;
    card.Address.AdrType = I(0);
    card.Address.Gorod = I(1);
    card.Address.Street = I(1);
    card.Address.Dom = S("10");
    card.Address.PostIndex = S("344010");
    UpdateCardAdrFields(card);
    EXPECT_EQ(subj->FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("10"));
    EXPECT_EQ(subj->FieldByName(QStringLiteral("SpGorod_ID")).AsInteger(), 1);
    // Only tells that the text was rebuilt; its wording depends on the address books.
    EXPECT_NE(subj->FieldByName(QStringLiteral("AdrStr")).AsString(), QStringLiteral("old text"));
    EXPECT_EQ(subj->State(), db::dsBrowse);
    EXPECT_EQ(subj->ChangeCount(), 0); // not the user's change
    // The card's save point moves along with the quiet update, so the update does not look like an
    // edit made since.
    EXPECT_EQ(card.SavePoint, subj->SavePoint());
    // Logging has to be on again, or the user's later edits would not be recorded as changes to
    // send.
    EXPECT_TRUE(subj->LogChanges());

    StandInCard lease;
    lease.Class = TCardClass::ArCard;
    try {
        UpdateCardAdrFields(lease);
        // Reached only when nothing was thrown. The try block is there so that the message can be
        // compared too.
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ошибка обновления полей адреса карточки!\r\nКласс карточки не поддерживается."));
    }

    // the area of a row without its own area is the town's
    auto row = MakeRows({"ID:i", "GorodArea_ID:i"}, {{I(1), I(1)}});
    QString area;
    GetAdrAreaName(row.get(), false, area);
    EXPECT_FALSE(area.isEmpty());
}

TEST_F(CardServicesTest, SaveCardAndBalanceHolders)
{
    auto objDS = MakeRows({"ID:i"}, {{I(1)}});
    StandInCard obj;
    obj.Class = TCardClass::AppartCard;
    obj.Main = objDS.get();
    // The slot gets the address of a local card, so it must not be used once this test has ended.
    OpenCards().AppartCard = &obj;
    EXPECT_TRUE(SaveCard(objDS.get()));
    EXPECT_TRUE(Questions.isEmpty());
    obj.Unsaved = true;
    // No answer is queued, and the fixture's default reply lets the save go ahead.
    EXPECT_TRUE(SaveCard(objDS.get()));
    EXPECT_EQ(obj.Saves, 1);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].endsWith(QStringLiteral(" \r\rСохранить изменения?")));
    // The same content in another dataset: the card is found by the dataset object it works on,
    // not by the ID in the row.
    auto other = MakeRows({"ID:i"}, {{I(1)}});
    EXPECT_THROW(SaveCard(other.get()), EOrmelError);

    // a future balance holder from the same day ends on its own begin; an earlier one the day before
    auto owners = MakeRows({"ID:i", "SpOwnerType_ID:i", "SpOwner_ID:i", "BegDat:d", "EndDat:d"},
        {{I(1), I(9), I(301), D(2024, 5, 1), N()}, {I(2), I(9), I(301), D(2024, 1, 1), N()},
            {I(3), I(9), I(302), D(2024, 1, 1), N()}, {I(4), I(1), I(301), D(2024, 5, 1), N()}});
    // The current row steers the call: ID 4 gives holder 301 and the begin date of 1 May 2024. Its
    // cursor position must survive the call.
    owners->Last();
    CloseFutureBalanceHolders(owners.get());
    EXPECT_EQ(owners->FieldByName(QStringLiteral("ID")).AsInteger(), 4);
    // IDs 1 to 3 in order: holder 301 begun on 1 May ends that same day, since the day before
    // would precede its begin; 301 begun on 1 January ends on 30 April; 302 is another holder and
    // stays open.
    const Variant expected[] = {D(2024, 5, 1), D(2024, 4, 30), N()};
    owners->First();
    for (const Variant& e : expected) {
        const Variant end = owners->FieldByName(QStringLiteral("EndDat")).Value();
        // Emptiness is compared first, and the dates only when both sides have one.
        EXPECT_EQ(end.IsEmptyOrNull(), e.IsEmptyOrNull()) << owners->RecNo();
        if (!e.IsEmptyOrNull() && !end.IsEmptyOrNull()) {
            EXPECT_EQ(end.AsDateTime().DateOf(), e.AsDateTime()) << owners->RecNo();
        }
        owners->Next();
    }
}

TEST(CardServicesNames, SubjectNames)
{
    struct TCase {
        const char* Sur;
        const char* First;
        const char* Patr;
        int Type;
        const char* Name;
        const char* FullName;
    };
    // Outer blanks are trimmed, and each word of the patronymic gives an initial, so "Керим оглы"
    // becomes "К.О.". Type 18 puts a prefix before the name, short in Name and spelled out in
    // FullName, but an empty name gets no prefix.
    const TCase cases[] = {
        {" Иванов ", "Иван", "Иванович", 17, "Иванов И.И.", "Иванов Иван Иванович"},
        {"Алиев", "Рашид", "Керим оглы", 17, "Алиев Р.К.О.", "Алиев Рашид Керим оглы"},
        {"Петров", "", "", 18, "ИП Петров", "Индивидуальный предприниматель Петров"},
        {"", "", "", 18, "", ""},
    };
    for (const TCase& c : cases) {
        auto ds = MakeRows({"Name:s", "FullName:s"}, {{N(), N()}});
        FillUrFizNames(QString::fromUtf8(c.Sur), QString::fromUtf8(c.First), QString::fromUtf8(c.Patr), ds.get(), c.Type);
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Name")).AsString(), QString::fromUtf8(c.Name)) << c.Sur;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("FullName")).AsString(), QString::fromUtf8(c.FullName)) << c.Sur;
    }
}

TEST_F(CardServicesTest, MunicipalFormationAndInclusionDate)
{
    // a town that is a municipal formation without its own name: the prefix, a blank, the name
    PgConn c = Db();
    PgExec(c.get(), "update SpGorod set MunObrName = null where ID = 1");
    auto obj = MakeRows({"ID:i", "SpArea_ID:i", "SpGorod_ID:i", "MunObr:s"}, {{I(1), N(), I(1), N()}});
    obj->MergeChangeLog();
    SetMunObrField(obj.get());
    EXPECT_EQ(obj->FieldByName(QStringLiteral("MunObr")).AsString(), QStringLiteral("г. Заречноводск"));
    // The field is filled without counting as a change to save.
    EXPECT_EQ(obj->ChangeCount(), 0);

    // no inclusion date: "Да" takes the base document's date; "Нет" starts the inclusion quietly
    auto object = MakeRows({"ID:i", "BegDat:d", "DDocIn:d"}, {{I(1), N(), D(2023, 4, 5)}});
    StandInCard card;
    card.Class = TCardClass::AppartCard;
    EXPECT_TRUE(CheckObjBegDatOnActualize(object.get(), card));
    EXPECT_EQ(object->FieldByName(QStringLiteral("BegDat")).AsDateTime(), TDateTime::EncodeDate(2023, 4, 5));
    EXPECT_TRUE(card.Pressed.isEmpty());
    // The date was set but not posted, so Cancel empties BegDat again; the second call needs it
    // empty to ask once more.
    object->Cancel();
    bool quietWhilePressed = false;
    // Runs in the middle of the press, the only moment at which the quiet state can be seen; it
    // must be over when the call returns.
    card.OnPress = [&](const QString&) { quietWhilePressed = InclusionQuiet(); };
    Answers = {2};
    EXPECT_FALSE(CheckObjBegDatOnActualize(object.get(), card));
    EXPECT_EQ(card.Pressed, QStringList {QStringLiteral("CreateBtn")});
    EXPECT_TRUE(quietWhilePressed);
    EXPECT_FALSE(InclusionQuiet());
}

// Cards of one kind opened one over another: the slot names the latest still open, whichever order
// they close in, and is empty when the last one closed.
TEST(OpenCardSlots, TheSlotNamesTheLatestCardOfItsKindStillOpen)
{
    StandInCard a, b, c;
    ICard* slot = nullptr;
    {
        TOpenCardSlot<ICard> first;
        first.Take(slot, &a);
        EXPECT_EQ(slot, &a);
        {
            TOpenCardSlot<ICard> second;
            second.Take(slot, &b);
            // Held by pointer so that it can close before the scope of second ends.
            auto third = std::make_unique<TOpenCardSlot<ICard>>();
            third->Take(slot, &c);
            EXPECT_EQ(slot, &c);
            second.Release(); // closed under the third: the slot stays
            EXPECT_EQ(slot, &c);
            // second was released while covered, so the slot skips &b and goes back to &a.
            third.reset(); // the one before it that is still open comes back
            EXPECT_EQ(slot, &a);
        }
        // The destructor of second ran after its Release and must not move the slot again.
        EXPECT_EQ(slot, &a);
    }
    EXPECT_EQ(slot, nullptr);
}
