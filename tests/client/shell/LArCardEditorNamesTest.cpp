// The land card's own editors (its kind, type, beginning moment and tax-potential type) go by the land names
// and follow the card's control states under them: writable when editing, read-only when viewing.
#include "LeaseCardFixture.h"
#include "client/leases/LArCardForm.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::leases::TLArCardFrm;

namespace {

class LArCardEditorNamesTest : public LeaseCardTest {
protected:
    bool OpenLand(TLArCardFrm& ACard, client::TMain& AMain, int AID, int AMode)
    {
        client::TMainReestrPage* page = LandList(AMain, AID);
        if (!page)
            return false;
        return ACard.Init(page->CDS, page->CDS, 157, 11, AMode, true, true, 0, 0, 0, false, false, false, false, false);
    }
};

} // namespace

TEST_F(LArCardEditorNamesTest, TheLandEditorsFollowTheModeUnderTheirOwnNames)
{
    client::TMain main(*FDM);
    MessageLog messages;
    for (const int mode : {1, 2}) {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, main, 700000001, mode));
        const std::pair<const char*, ui::TOrmelDataEditor*> editors[]
            = {{"LArDogTypeDBLEdit", card.ArDogTypeDBLEdit}, {"LArTypeDBLEdit", card.ArTypeDBLEdit},
                {"LBegMomentDBLEdit", card.BegMomentDBLEdit}, {"npLArTypeDBLEdit", card.npArtypeDBLEdit}};
        for (const auto& [name, member] : editors) {
            auto* found = card.findChild<ui::TOrmelDataEditor*>(QString::fromLatin1(name));
            ASSERT_NE(found, nullptr) << name;
            EXPECT_EQ(found, member) << name;
            EXPECT_EQ(found->ReadOnly(), mode == 1) << name << " in mode " << mode;
        }
        card.CancelUpdatesCDS();
    }
}
