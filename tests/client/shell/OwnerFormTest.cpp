// The right holders of a premises object over a real ormhost on the demo database, in the window the
// masters show: the type of a new row by the kind of card, the shares of one type held to the whole, and
// the card's balance holder following the holder of type 1 valid today; the rows saved and read back.
#include "client/details/owners/OwnerForm.h"
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/owners/OwnerKaznaForm.h"
#include "client/filters/contracts/FilterWindows.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "client/subjects/UrFizSpisForm.h"
#include "core/FormatSettings.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_OwnerFrm;
using client::objects::TAppartCardFrm;

class OwnerFormTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        client::DSMessageProc = FShown;
        FForm.reset();
        FRows.reset();
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The holders' form of the premises card's page, the card opened for editing.
    client::details::T_OwnerKaznaFrm* CardsHolders(int AID)
    {
        FCard = OpenAppartCard(AID, 2, FList);
        FCard->PageControl->setCurrentWidget(FCard->OwnersTab);
        QApplication::processEvents();
        return ui::ChildOf<client::details::T_OwnerKaznaFrm>(*FCard);
    }
    // The owners of the object in the window the masters show over the card.
    T_OwnerFrm& OpenOwners(int AID, int AMode, bool AOwnerCard, int AReestr = 2)
    {
        FForm.reset();
        FCard = OpenAppartCard(AID, AMode, FList);
        FRows = std::make_unique<client::TOrmelClientDataSet>();
        EXPECT_TRUE(client::services::CloneClientDataSet(AMode,
            &client::services::Services().DataSets().ClientDataSet(QStringLiteral("OwnersCDS_")), FRows.get(), true, false));
        FForm = std::make_unique<T_OwnerFrm>();
        FForm->InitOwners(FCard->CDS, FRows.get(), AReestr, 0, AMode, AOwnerCard, nullptr, 0, false, 0, FCard.get());
        FForm->show();
        QApplication::processEvents();
        return *FForm;
    }
    void Holder(T_OwnerFrm& AForm, int AType, int ASubject, const char* AName, const char* ABeg, double AUp, double ADown)
    {
        AForm.AddBtnClick();
        db::TDataSet* r = AForm.CDS_;
        r->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(AType);
        r->FieldByName(QStringLiteral("SpOwner_ID")).SetAsInteger(ASubject);
        r->FieldByName(QStringLiteral("OwnerName")).SetAsString(QString::fromUtf8(AName));
        r->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(32);
        r->FieldByName(QStringLiteral("BegDat"))
            .SetAsDateTime(TDateTime::FromQDateTime(QDateTime::fromString(ABeg, "yyyy-MM-dd")));
        if (ADown != 0) {
            r->FieldByName(QStringLiteral("Dolja_Up")).SetAsFloat(AUp);
            r->FieldByName(QStringLiteral("Dolja_Down")).SetAsFloat(ADown);
        }
    }
    QStringList Rules;
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
    std::unique_ptr<client::TOrmelClientDataSet> FRows;
    std::unique_ptr<T_OwnerFrm> FForm;
};

TEST_F(OwnerFormTest, ANewRowsTypeFollowsTheCardAndForeignAliasesAreRefused)
{
    MessageLog messages;
    T_OwnerFrm& owners = OpenOwners(125, 2, true);
    ASSERT_EQ(owners.Mode(), 2);
    EXPECT_EQ(owners.CDS_->RecordCount(), 2) << "the demo's holders of the object";
    owners.AddBtnClick();
    EXPECT_EQ(owners.CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger(), 1) << "an owner card: the balance holder";
    owners.CDS_->Cancel();
    EXPECT_TRUE(owners.VidSobDBLEdit->isVisibleTo(&owners));

    T_OwnerFrm& other = OpenOwners(125, 2, false);
    other.AddBtnClick();
    EXPECT_EQ(other.CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger(), 2) << "elsewhere: a representative";
    other.CDS_->Cancel();
    EXPECT_FALSE(other.VidSobDBLEdit->isVisibleTo(&other)) << "ownership is an owner card's";
    for (const char* alias : {"owners", "Koef"}) {
        try {
            other.Init(*FCard, QString::fromLatin1(alias));
            ADD_FAILURE() << alias;
        } catch (const EOrmelError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Недопустимый псевдоним формы"));
        }
    }
}

TEST_F(OwnerFormTest, SharesOfOneTypeMayNotExceedTheWholeAndAreSavedWithTheObject)
{
    MessageLog messages;
    T_OwnerFrm& owners = OpenOwners(125, 2, true);
    // a share type shows its share, the whole when none is given
    owners.AddBtnClick();
    owners.CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(3);
    ASSERT_TRUE(owners.OwnerTypeDBLEditPropertiesValidate(3));
    EXPECT_TRUE(owners.DoljaPanel->isVisible());
    EXPECT_EQ(owners.CDS_->FieldByName(QStringLiteral("Dolja_Up")).AsFloat(), 1.0);
    EXPECT_EQ(owners.CDS_->FieldByName(QStringLiteral("Dolja_Down")).AsFloat(), 1.0);
    owners.CDS_->Cancel();

    Holder(owners, 3, 301, "КУИ города", "2024-01-01", 1, 2);
    owners.CDS_->Post();
    Holder(owners, 3, 302, "МУП «Горводоканал»", "2024-01-01", 1, 2);
    owners.CDS_->Post();
    EXPECT_TRUE(Rules.isEmpty()) << Rules.join('/').toStdString();
    // two thirds beside a half: more than the whole
    owners.CDS_->Edit();
    owners.CDS_->FieldByName(QStringLiteral("Dolja_Up")).SetAsFloat(2);
    owners.CDS_->FieldByName(QStringLiteral("Dolja_Down")).SetAsFloat(3);
    EXPECT_ANY_THROW(owners.CDS_->Post());
    EXPECT_TRUE(Rules.contains(QStringLiteral("Суммарная доля собственников превышает 100%!"))) << Rules.join('/').toStdString();
    EXPECT_EQ(owners.CDS_->State(), db::dsEdit) << "the row stays to be mended";
    // the same share over another period is no excess
    owners.CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2020, 1, 1));
    owners.CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime::EncodeDate(2020, 12, 31));
    owners.CDS_->Post();
    ASSERT_TRUE(client::services::ApplyCDS(FRows.get(), 125)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(SpOwner_ID || ':' || Dolja_Up::int || '/' || Dolja_Down::int, ',' order by SpOwner_ID)"
                  " from Owners where Key_ID = 125 and SpOwnerType_ID = 3"),
        "301:1/2,302:2/3");
    T_OwnerFrm& again = OpenOwners(125, 1, true);
    EXPECT_EQ(again.CDS_->RecordCount(), 4);
    EXPECT_FALSE(again.AddBtn->isEnabled());
}

TEST_F(OwnerFormTest, TheCardsBalanceHolderIsTheHolderOfTypeOneValidToday)
{
    MessageLog messages;
    T_OwnerFrm& owners = OpenOwners(125, 2, true);
    ASSERT_EQ(FCard->CDS->FieldByName(QStringLiteral("BalID")).AsInteger(), 304);
    // a new balance holder from a day past: the open row before it ends the day before
    Holder(owners, 1, 302, "МУП «Горводоканал»", "2024-06-01", 0, 0);
    owners.CDS_->Post();
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("BalID")).AsInteger(), 302);
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("BalName")).AsString(), QStringLiteral("МУП «Горводоканал»"));
    ASSERT_TRUE(client::services::ApplyCDS(FRows.get(), 125)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select to_char(EndDat, 'DD.MM.YYYY') from Owners where ID = 16"), "31.05.2024");
}

// The lists narrow while their editor has the focus and are whole again after; a share is typed with a comma.
TEST_F(OwnerFormTest, TheTypesListAndTheShareSeparatorFollowTheFocus)
{
    MessageLog messages;
    struct {
        int Reestr;
        bool BalanceHolderOffered;
    } const cases[] = {{2, true}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reestr);
        T_OwnerFrm& owners = OpenOwners(125, 2, false, c.Reestr);
        owners.AddBtnClick(); // a representative's row: the type list keeps no value of 1 visible
        QApplication::setActiveWindow(&owners);
        owners.OwnerTypeDBLEdit->InnerWidget()->setFocus();
        QApplication::processEvents();
        const QString narrowed = owners.OwnerTypeDBLEdit->OriginalFilterText;
        EXPECT_EQ(narrowed.contains(QStringLiteral("ID<>1")), !c.BalanceHolderOffered) << narrowed.toStdString();
        owners.PrimDBEdit->InnerWidget()->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(owners.OwnerTypeDBLEdit->OriginalFilterText.contains(QStringLiteral("ID<>1")));
        owners.CDS_->Cancel();
    }

    T_OwnerFrm& owners = OpenOwners(125, 2, true);
    const ScopedFormatSettings point([] {
        FormatSettings f = FormatSettings::Current();
        f.DecimalSeparator = QLatin1Char('.');
        return f;
    }());
    owners.DoljaPanel->show();
    QApplication::setActiveWindow(&owners);
    owners.DoljaUPDbEdit->InnerWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(FormatSettings::Current().DecimalSeparator, QLatin1Char(','));
    owners.DoljaDownDBEdit->InnerWidget()->setFocus(); // from one share editor to the other: still a comma
    QApplication::processEvents();
    EXPECT_EQ(FormatSettings::Current().DecimalSeparator, QLatin1Char(','));
    owners.PrimDBEdit->InnerWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(FormatSettings::Current().DecimalSeparator, QLatin1Char('.'));

    // the one operation: never in view
    T_OwnerFrm& view = OpenOwners(125, 1, true, 20);
    view.AutoPopupMenuPopup();
    EXPECT_FALSE(view.NGetOwnersFromAppart->isEnabled());
    EXPECT_FALSE(view.AutoBtn->isHidden()) << "a land plot's operation";
}

// A code typed into the holder's line is looked up as the line is left: an unknown code is refused and the row keeps
// no subject, a known one brings its subject's name and tax number.
TEST_F(OwnerFormTest, ACodeTypedIntoTheHoldersLineIsLookedUpAsTheLineIsLeft)
{
    MessageLog messages;
    QStringList warned;
    auto& warning = client::services::Services().UI.Warning;
    const auto shown = std::exchange(warning, [&](const QString& AText) { warned << AText; });
    auto* f = CardsHolders(125);
    ASSERT_NE(f, nullptr) << "the card's page embeds the holders' form";
    db::TDataSet& rows = *f->CDS_;
    f->AddBtnClick();
    rows.FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(2);
    rows.FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(32); // the change's document
    auto* line = qobject_cast<QLineEdit*>(f->OwnerIDDBEdit->InnerWidget());
    ASSERT_NE(line, nullptr);

    TypeAndLeave(*line, QStringLiteral("999999"));
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("SpOwner_ID")).IsNull());
    EXPECT_EQ(warned, QStringList {QStringLiteral("Субъект с кодом 999999 в Базе не найден!")});
    EXPECT_EQ(line->text(), "");

    TypeAndLeave(*line, QStringLiteral("301"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SpOwner_ID")).AsInteger(), 301);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("OwnerName")).AsString(),
        QStringLiteral("Комитет по управлению имуществом муниципального образования «Город Северск»"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("OwnerINN")).AsString(), "6102103013");
    EXPECT_EQ(warned.size(), 1);
    rows.Cancel();
    warning = shown;
}

TEST_F(OwnerFormTest, TheTreasuryFormRefusesTheTreasurysCodesAndKeepsTheTreasuryRowToItsNote)
{
    MessageLog messages;
    const int treasury = client::services::SystemConsts().Kazna_ID;
    client::services::SystemConsts().Kazna_ID = 304; // the demo's municipal holder stands for the treasury
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9970, 121, 304, 1, '2024-01-01'); select 1");
    auto* f = CardsHolders(121);
    ASSERT_NE(f, nullptr) << "the card's page embeds the treasury form";
    db::TDataSet& rows = *f->CDS_;

    f->AddBtnClick();
    rows.FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(2);
    const struct {
        const char* Code;
        const char* Refusal;
    } refused[] = {
        {"-2",
            "Движение объектов на забалансовом учете производится с помощью соответствующего мастера (см. кнопку "
            "\"КАЗНА\") в нижней части экранной формы."},
        {"304",
            "Движение объектов в казне производится с помощью соответствующего мастера (см. кнопку \"КАЗНА\") в "
            "нижней части экранной формы."},
    };
    for (const auto& c : refused) {
        messages.Texts.clear();
        f->OwnerIDDBEditPropertiesValidate(QString::fromLatin1(c.Code));
        EXPECT_TRUE(rows.FieldByName(QStringLiteral("SpOwner_ID")).IsNull()) << c.Code;
        EXPECT_TRUE(messages.Texts.contains(QString::fromUtf8(c.Refusal))) << messages.Texts.join(" / ").toStdString();
    }
    f->OwnerIDDBEditPropertiesValidate(QStringLiteral("301"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SpOwner_ID")).AsInteger(), 301) << "any other subject is taken";
    EXPECT_TRUE(f->actSubjCard->isEnabled());
    // a tenant's relation and reason of leaving take the place of the right of use
    EXPECT_FALSE(f->FamilyPanel->isVisibleTo(f));
    rows.FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(5);
    f->CanEdit(true);
    EXPECT_TRUE(f->FamilyPanel->isVisibleTo(f));
    EXPECT_FALSE(f->HozVedPanel->isVisibleTo(f));
    EXPECT_FALSE(f->FamilyEdit->ReadOnly());
    rows.Cancel();

    // the treasury row: its note and inventory number only, and it may be removed
    ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(9970))));
    f->CanEdit(false);
    EXPECT_TRUE(f->OwnerIDDBEdit->ReadOnly());
    EXPECT_TRUE(f->BegDatDBEdit->ReadOnly());
    EXPECT_FALSE(f->SprOwnerBtn->isEnabled());
    EXPECT_FALSE(f->PrimDBEdit->ReadOnly());
    EXPECT_FALSE(f->InvNumDbEdit->ReadOnly());
    EXPECT_TRUE(f->DelBtn->isEnabled());
    ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(12))));
    f->CanEdit(false);
    EXPECT_FALSE(f->OwnerIDDBEdit->ReadOnly()) << "another balance holder's row stays editable";
    client::services::SystemConsts().Kazna_ID = treasury;
}

// Deleting the treasury row or the off-balance entry asks first; after "Да" the treasury's cost rows lose their
// period and the object leaves the treasury, saved with the card. A representative goes without a question.
TEST_F(OwnerFormTest, DeletingATreasuryRowAsksAndTakesTheObjectAndItsCostsOutOfTheTreasury)
{
    MessageLog messages;
    const int treasury = client::services::SystemConsts().Kazna_ID;
    // the demo's municipal holder stands for the treasury, for the client and the server alike
    client::services::SystemConsts().Kazna_ID = 304;
    Sql("update Const set Val = '304' where WorkName = 'Kazna_ID'; select 1");
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9970, 121, 304, 1, '2024-01-01'),"
        " (9971, 121, 301, 2, '2024-01-01'), (9972, 121, -2, -2, '2024-01-01');"
        " insert into Cost (ID, Key_ID, SpCost_ID, ForCost_ID, Summa, Dat_In, Kazna_ID) values"
        " (9970, 121, 1, 1, 500000, '2024-01-01', 9970), (9971, 121, 2, 2, 400000, '2024-01-01', 9970);"
        " update Appart set InKazna = 'Y' where ID = 121;"
        " select 1");
    FCard = OpenAppartCard(121, 2, FList);
    FCard->PageControl->setCurrentWidget(FCard->OwnersTab);
    QApplication::processEvents();
    auto* f = ui::ChildOf<client::details::T_OwnerKaznaFrm>(*FCard);
    ASSERT_NE(f, nullptr);
    db::TDataSet& rows = *f->CDS_;
    db::TDataSet& card = *FCard->CDS;
    ASSERT_EQ(card.FieldByName(QStringLiteral("OldInKazna")).AsString(), QStringLiteral("Y"));
    ASSERT_EQ(card.FieldByName(QStringLiteral("InZabalans")).AsString(), QStringLiteral("Y"));

    ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(9971))));
    f->DelBtnClick();
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(" / ").toStdString();
    EXPECT_FALSE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(9971))));

    const struct {
        int Row;
        const char* Question;
        const char* Flag;
    } kinds[] = {
        {9970, "Вы действительно хотите удалить информацию о нахождении объекта в казне?", "OldInKazna"},
        {9972, "Вы действительно хотите удалить информацию о нахождении объекта на забалансовом учете?", "InZabalans"},
    };
    for (const auto& k : kinds) {
        Questions.clear();
        ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(k.Row))));
        Answers = {2};
        f->DelBtnClick();
        EXPECT_EQ(Questions, QStringList {QString::fromUtf8(k.Question)});
        EXPECT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(k.Row)))) << "\"Отмена\" keeps the row";
        EXPECT_EQ(card.FieldByName(QString::fromLatin1(k.Flag)).AsString(), QStringLiteral("Y")) << k.Flag;
        Answers = {1};
        f->DelBtnClick();
        EXPECT_FALSE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(k.Row))));
        EXPECT_EQ(card.FieldByName(QString::fromLatin1(k.Flag)).AsString(), QStringLiteral("N")) << k.Flag;
    }
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString() << " | "
                               << Rules.join(QStringLiteral(" / ")).toStdString() << " | "
                               << Errors.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from Owners where ID in (9970, 9971, 9972)"), "0");
    EXPECT_EQ(Sql("select count(*) from Cost where ID in (9970, 9971) and Kazna_ID is null"), "2");
    FCard = OpenAppartCard(121, 1, FList);
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("OldInKazna")).AsString(), QStringLiteral("N")) << "opened again";
    client::services::SystemConsts().Kazna_ID = treasury;
}

// A new holder's period is the gap after the latest begun row of its type, up to the next future one; nothing is
// proposed for type 0, while a row is edited, or when a row of the type is begun and open.
TEST_F(OwnerFormTest, ANewHoldersPeriodFillsTheGapBeforeTheNextFutureRowOfItsType)
{
    MessageLog messages;
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat) values"
        " (9980, 121, 301, 2, '2015-01-01', '2019-12-31'), (9981, 121, 302, 2, '2020-01-01', '2021-06-30'),"
        " (9982, 121, 303, 2, '2030-01-01', null), (9983, 121, 301, 5, '2020-01-01', null); select 1");
    FCard = OpenAppartCard(121, 2, FList);
    FCard->PageControl->setCurrentWidget(FCard->OwnersTab);
    QApplication::processEvents();
    auto* f = ui::ChildOf<client::details::T_OwnerKaznaFrm>(*FCard);
    ASSERT_NE(f, nullptr);
    auto day = [](int y, int m, int d) { return TDateTime::EncodeDate(y, m, d).Value(); };
    TDateTime b, e;
    f->CalcDatesForNewOwner(2, b, e);
    EXPECT_EQ(b.Value(), day(2021, 7, 1));
    EXPECT_EQ(e.Value(), day(2029, 12, 31));
    for (int type : {0, 5}) {
        f->CalcDatesForNewOwner(type, b, e);
        EXPECT_EQ(b.Value(), 0) << type;
        EXPECT_EQ(e.Value(), 0) << type;
    }
    f->CDS_->Edit();
    f->CalcDatesForNewOwner(2, b, e);
    EXPECT_EQ(b.Value(), 0) << "nothing while a row is edited";
    f->CDS_->Cancel();
}

// The treasury items follow the card's mode, the object's state and place in the treasury, and the current row.
TEST_F(OwnerFormTest, TheTreasuryItemsFollowTheModeTheObjectsStateAndPlaceAndTheCurrentRow)
{
    MessageLog messages;
    const int treasury = client::services::SystemConsts().Kazna_ID;
    // the demo's municipal holder stands for the treasury, for the client and the server alike
    client::services::SystemConsts().Kazna_ID = 304;
    Sql("update Const set Val = '304' where WorkName = 'Kazna_ID'; select 1");
    auto enabled = [this](int AMode, int ARow) {
        FCard = OpenAppartCard(121, AMode, FList);
        FCard->PageControl->setCurrentWidget(FCard->OwnersTab);
        QApplication::processEvents();
        auto* f = ui::ChildOf<client::details::T_OwnerKaznaFrm>(*FCard);
        QStringList on;
        if (!f || !f->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(ARow))))
            return QStringList {QStringLiteral("(no row)")};
        f->OperationPopupMenuPopup();
        for (QAction* a : f->OperationActions)
            if (a->isEnabled())
                on << a->objectName();
        return on;
    };
    EXPECT_EQ(enabled(2, 12), (QStringList {"NKaznaIn", "NZabalansIn"})) << "an active object out of the treasury";
    Sql("update Owners set EndDat = '2023-12-31' where ID = 12;"
        " insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9970, 121, 304, 1, '2024-01-01');"
        " update Appart set InKazna = 'Y' where ID = 121; select 1");
    EXPECT_EQ(
        enabled(2, 9970), (QStringList {"NKaznaView", "NKaznaEdit", "NKaznaOut", "NZabalansIn", "NKaznaCost", "NKaznaBuhTrans"}));
    EXPECT_EQ(enabled(1, 9970), (QStringList {"NKaznaView", "NKaznaCost", "NKaznaBuhTrans"})) << "view mode";
    Sql("update Appart set SpState_ID = 3 where ID = 121; select 1");
    EXPECT_EQ(enabled(2, 9970), (QStringList {"NKaznaView", "NKaznaEdit", "NKaznaCost", "NKaznaBuhTrans"}))
        << "an archived object";
    client::services::SystemConsts().Kazna_ID = treasury;
}

// A copied object's holders take the links of their basis documents along, each to the copy of its
// document; the copy saved, the source keeps its own links and the copy's holder has its own.
TEST_F(OwnerFormTest, ACopiedObjectsHoldersTakeTheirDocumentLinksToTheCopiedDocuments)
{
    MessageLog messages;
    Sql("update Appart set Kadastr = coalesce(Kadastr, '61:44:0000001:110') where ID = 110; select 1");
    FCard = OpenAppartCard(110, 4, FList);
    ASSERT_EQ(FCard->Mode(), 3) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    FCard->PageControl->setCurrentWidget(FCard->OwnersTab);
    QApplication::processEvents();
    auto* f = ui::ChildOf<client::details::T_OwnerKaznaFrm>(*FCard);
    ASSERT_NE(f, nullptr);
    db::TDataSet& rows = *f->CDS_;
    const int copy = FCard->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_NE(copy, 110);
    ASSERT_TRUE(rows.Locate(QStringLiteral("SpOwner_ID"), Variant(int32_t(304))))
        << "the holder is copied; " << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    const int holder = rows.FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_NE(holder, 1);
    db::TDataSet* docs = FCard->DetailDataSet(QStringLiteral("Docs"));
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->Locate(QStringLiteral("Old_ID"), Variant(int32_t(2)))) << "the holder's basis document is copied";
    const int doc = docs->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Docs_ID")).AsInteger(), doc);
    db::TDataSet* links = nullptr;
    ASSERT_TRUE(client::services::FindClientDataSetByField(&rows, links, QStringLiteral("OwnerDocIn")));
    ASSERT_TRUE(links->Active());
    ASSERT_EQ(links->RecordCount(), 1) << "the holder's one link; " << messages.Texts.join(QStringLiteral(" / ")).toStdString()
                                       << " | " << Warnings.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(links->FieldByName(QStringLiteral("Owners_ID")).AsInteger(), holder);
    EXPECT_EQ(links->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), doc);
    EXPECT_NE(links->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_EQ(links->FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("Y"));

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString() << " | "
                               << Rules.join(QStringLiteral(" / ")).toStdString() << " | "
                               << Errors.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select l.Docs_ID || ':' || d.Key_ID || ':' || d.NDoc from OwnersDocsLink l join Owners o on "
                                 "o.ID = l.Owners_ID join Docs d on d.ID = l.Docs_ID where o.Key_ID = %1")
                      .arg(copy)
                      .toStdString()),
        QStringLiteral("%1:%2:%3")
            .arg(doc)
            .arg(copy)
            .arg(QString::fromStdString(Sql("select NDoc from Docs where ID = 2")))
            .toStdString());
    EXPECT_EQ(Sql("select string_agg(Owners_ID || ':' || Docs_ID, ',') from OwnersDocsLink where ID = 1"), "1:2");
}

// A new owner of a flat is chosen among the persons: the short search asks first, made anew the first time
// the form chooses (a window kept from another list keeps nothing of it), kept for the form's next choice;
// the list it opens is the persons' and a row chosen there becomes the owner.
TEST_F(OwnerFormTest, ANewOwnerOfAFlatIsChosenAmongPersonsThroughTheShortSearchMadeAnewTheFirstTime)
{
    using client::filters::TUrFizFilter2Frm;
    using client::subjects::TUrFizSpisFrm;
    MessageLog messages;
    bool& store = client::GlobalInfo().ClientConfig.StoreFilter;
    const bool stored = store;
    store = true;
    const QString surname = QString::fromStdString(Sql("select SurName from UrFiz where SpReestr_ID = 17 and SurName is not null"
                                                       " order by ID limit 1"));
    const int person = std::stoi(Sql("select min(ID) from UrFiz where SpReestr_ID = 17 and SurName = '" + surname.toStdString()
        + "' and SpState_ID not in (3, 4)"));
    // the modal windows in their order, each handled once it shows
    std::vector<std::function<bool(QWidget*)>> steps;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&steps] {
        if (!steps.empty())
            if (QWidget* w = QApplication::activeModalWidget(); w && steps.front()(w))
                steps.erase(steps.begin());
    });
    poll.start();
    TUrFizFilter2Frm* shortWindow = nullptr;
    auto search = [&shortWindow](const QString& AExpected, const QString& AType) {
        return [&shortWindow, AExpected, AType](QWidget* w) {
            auto* f = dynamic_cast<TUrFizFilter2Frm*>(w);
            if (!f)
                return false;
            auto* line = dynamic_cast<QLineEdit*>(f->Editor(QStringLiteral("SurName")));
            EXPECT_EQ(line ? line->text() : QStringLiteral("?"), AExpected);
            shortWindow = f;
            // a new search each time: nothing to save or take from a preset
            EXPECT_FALSE(f->SaveBtn->isVisible());
            EXPECT_FALSE(f->SavedFilterBtn->isVisible());
            EXPECT_FALSE(f->DefFilterPanel->isVisible());
            f->ClearFilterEdits(true);
            f->SetText(QStringLiteral("SurName"), AType);
            f->OkFilterBtn->click();
            return true;
        };
    };
    QString listItem;
    int listed = -1;
    auto choose = [&](int AID) {
        return [&, AID](QWidget* w) {
            auto* l = dynamic_cast<TUrFizSpisFrm*>(w);
            if (!l)
                return false;
            listItem = l->ReestrMenuItem.WorkName;
            listed = l->CDS->RecordCount();
            if (AID != 0 && l->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
                l->OkBtn->click();
            else
                l->reject();
            return true;
        };
    };
    // another list's short search, kept with what was typed
    steps = {search(QString(), QStringLiteral("Нет такой фамилии")), choose(0)};
    client::services::ShowUrFizSpis(
        client::services::GetReestrItemByWorkName(QStringLiteral("rSpFiz")), 0, true, QString(), QString(), 2, false);
    ASSERT_TRUE(steps.empty());
    EXPECT_EQ(client::services::NewUrFizFields().Adr.ID, 0) << "no card asked: no address for a new subject";

    FCard = OpenAppartCard(112, 2, FList);
    ASSERT_EQ(FCard->CDS->FieldByName(QStringLiteral("SpReestr_ID")).AsInteger(), 1) << "a flat";
    FCard->PageControl->setCurrentWidget(FCard->OwnersTab);
    QApplication::processEvents();
    auto* f = ui::ChildOf<client::details::T_OwnerKaznaFrm>(*FCard);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->IsUrFizFilter2NewFilter);
    f->AddBtnClick();
    f->CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(3);
    steps = {search(QString(), surname), choose(person)};
    f->SprOwnerBtn->click();
    ASSERT_TRUE(steps.empty()) << messages.Texts.join(" / ").toStdString();
    EXPECT_EQ(listItem, QStringLiteral("rSpFiz"));
    EXPECT_GE(listed, 1);
    // a subject made from there would take the flat's main address
    EXPECT_EQ(std::to_string(client::services::NewUrFizFields().Adr.ID),
        Sql("select ID from Adr where Key_ID = 112 and SpAdrType_ID = 0"));
    EXPECT_EQ(client::services::NewUrFizFields().Adr.Dom.AsString(), QStringLiteral("12"));
    EXPECT_EQ(f->CDS_->FieldByName(QStringLiteral("SpOwner_ID")).AsInteger(), person);
    EXPECT_FALSE(f->CDS_->FieldByName(QStringLiteral("OwnerName")).AsString().isEmpty());
    EXPECT_FALSE(f->IsUrFizFilter2NewFilter);
    f->CDS_->Post();

    // the next new owner: the window of the first choice, with what was typed there (the first choice found
    // the other list's text gone: a window made anew)
    TUrFizFilter2Frm* first = shortWindow;
    f->AddBtnClick();
    f->CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(3);
    steps = {search(surname, surname), choose(0)};
    f->SprOwnerBtn->click();
    ASSERT_TRUE(steps.empty());
    EXPECT_EQ(shortWindow, first) << "kept";
    EXPECT_TRUE(f->CDS_->FieldByName(QStringLiteral("SpOwner_ID")).IsNull()) << "nothing chosen";
    // a holder of another type, or a row with its subject, chooses among all subjects
    f->CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(2);
    steps = {choose(0)};
    f->SprOwnerBtn->click();
    ASSERT_TRUE(steps.empty());
    EXPECT_EQ(listItem, QStringLiteral("sUrFiz"));
    f->CDS_->Cancel();
    store = stored;
}
