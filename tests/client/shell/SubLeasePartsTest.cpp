// The parts of premises a lease contract lets, over a real ormhost on the demo database: the lease card's
// subjects open the chooser on the card's objects; it lists each object's parts with the object's
// address; a part chosen comes back in the choice record with its name, purpose and the purpose's value;
// a contract whose objects have no parts lists none and offers no choice.
#include "LeaseCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/AdrTextForm.h"
#include "client/details/ApArPartsForm.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/services/data/RefBookRows.h"
#include "client/shell/Main.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_ApArPartsFrm;
using client::leases::TArCardFrm;

namespace {

class SubLeasePartsTest : public LeaseCardTest {
protected:
    // "name:area:object" of every listed part.
    static QStringList Parts(T_ApArPartsFrm& AForm)
    {
        QStringList r;
        db::TDataSet& m = *AForm.MDS;
        for (m.First(); !m.Eof(); m.Next())
            r << QStringLiteral("%1:%2:%3")
                     .arg(m.FieldByName(QStringLiteral("PartsName")).AsString())
                     .arg(m.FieldByName(QStringLiteral("PS")).AsFloat())
                     .arg(m.FieldByName(QStringLiteral("Appart_ID")).AsInteger());
        return r;
    }
    db::TDataSet* Objects(TArCardFrm& ACard)
    {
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
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    card.CreateArSubjTab(false);
    auto* subjects = ui::ChildOf<client::leases::T_ArSubjFrm>(card);
    ASSERT_NE(subjects, nullptr);
    ASSERT_FALSE(subjects->SubArObjBtn->isHidden());
    bool shown = false, canChoose = true;
    QStringList parts;
    db::TDataSet* addressOf = nullptr;
    QString street;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<T_ApArPartsFrm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        shown = true;
        parts = Parts(*w);
        canChoose = w->OkBtn->isEnabled();
        if (w->AdrTextFrm) {
            addressOf = w->AdrTextFrm->CDS;
            if (db::TField* f = w->AdrTextFrm->StreetEdit->Field())
                street = f->AsString();
        }
        w->reject();
    });
    subjects->SubArObjBtn->click();
    ASSERT_TRUE(shown) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(parts,
        (QStringList {QStringLiteral("Кабинет:52.4:121"), QStringLiteral("Коридор:11.8:121"), QStringLiteral("Кабинет:24:122")}));
    EXPECT_FALSE(canChoose) << "no sub-lease row of the subject takes a part";
    EXPECT_EQ(addressOf, Objects(card)) << "the address panel shows the contract's objects";
    EXPECT_FALSE(street.isEmpty());
}

TEST_F(SubLeasePartsTest, APartChosenComesBackAndAContractWithoutPartsOffersNone)
{
    MessageLog messages;
    client::TMain main(*FDM);
    {
        client::TMainReestrPage* page = LeaseList(main, 1);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        T_ApArPartsFrm chooser;
        ASSERT_TRUE(chooser.Init(952002, true, Objects(card)));
        ASSERT_TRUE(chooser.OkBtn->isEnabled());
        EXPECT_EQ(chooser.MDS->FieldByName(QStringLiteral("ID")).AsInteger(), 952002) << "the sub-lease row's part";
        EXPECT_EQ(chooser.MDS->FieldByName(QStringLiteral("Nazn")).AsString(), QStringLiteral("Офис"));
        chooser.OkBtnClick();
        const auto& choice = client::services::SprChoice();
        EXPECT_TRUE(choice.Choose);
        EXPECT_EQ(choice.ID, 952002);
        EXPECT_EQ(choice.Other.AsInteger(), 2) << "the part's name";
        EXPECT_EQ(choice.Other1.AsInteger(), 1) << "its purpose";
        EXPECT_DOUBLE_EQ(choice.Other2.AsFloat(), 1.2) << "the purpose's value";
        T_ApArPartsFrm missing;
        messages.Texts.clear();
        ASSERT_TRUE(missing.Init(5, true, Objects(card)));
        EXPECT_EQ(messages.Texts.value(0), QStringLiteral("Среди частей помещений объектов данная запись не найдена!"));
    }
    client::TMainReestrPage* other = LeaseList(main, 2);
    ASSERT_NE(other, nullptr);
    TArCardFrm second;
    ASSERT_TRUE(Open(second, other, 2));
    T_ApArPartsFrm empty;
    ASSERT_TRUE(empty.Init(0, true, Objects(second)));
    EXPECT_TRUE(empty.MDS->IsEmpty());
    EXPECT_FALSE(empty.OkBtn->isEnabled());
    client::services::SprChoice().Choose = false;
    empty.OkBtnClick();
    EXPECT_FALSE(client::services::SprChoice().Choose);
}

} // namespace

namespace {

TEST_F(SubLeasePartsTest, TheAddressPanelShowsTheStreetWithItsPrefixAndLeavesOutWhatALandRecordLacks)
{
    db::TMemDataSet adr;
    for (const char* f : {"gorod", "np", "Street", "StreetPrefix", "dom", "adrother"})
        adr.AddField(QString::fromLatin1(f), TFieldType::ftString, 64);
    adr.Open();
    adr.AppendRecord({Variant(QStringLiteral("Ростов-на-Дону")), Variant(), Variant(QStringLiteral("Садовая")),
        Variant(QStringLiteral(" ул. ")), Variant(QStringLiteral("12")), Variant(QStringLiteral("у рынка"))});
    client::details::T_AdrTextFrm panel;
    panel.Init(&adr);
    ASSERT_NE(panel.StreetEdit->Field(), nullptr);
    auto* inner = qobject_cast<QLineEdit*>(panel.StreetEdit->InnerWidget());
    ASSERT_NE(inner, nullptr);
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
    for (const Case c : {Case {"Ростов-на-Дону", "Садовая", "Ростовский р-н, Ростов-на-Дону, Садовая, 12"},
             Case {"", "Садовая", "у рынка"}, Case {"Ростов-на-Дону", "", "у рынка"}}) {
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
