/*
 * Checks the guards asked before a row is deleted: whether a table on the server or a detail
 * dataset in memory still refers to it. A refusal returns false, and the server checks also leave
 * a text in Warnings. The connection is cut last, since the first checks need a server that
 * answers.
 */
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "client/services/checks/RowRules.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class DeleteGuardsTest : public ServicesFixture { };

TEST_F(DeleteGuardsTest, ReferenceRowsAndDocuments)
{
    // register 61 holds the demo's buildings; 9999 is used nowhere
    auto used = MakeRows({"ID:i"}, {{I(61)}});
    EXPECT_FALSE(CheckSprCanDelete(QStringLiteral("Appart"), QStringLiteral("SpReestr_ID"), used.get()));
    EXPECT_EQ(Warnings,
        QStringList {
            QStringLiteral("Невозможно удалить запись!!!\r\nДанный классификационный код используется в таблице Appart")});
    // Emptied so that the next check can prove that an allowed delete shows no box.
    Warnings.clear();
    auto unused = MakeRows({"ID:i"}, {{I(9999)}});
    EXPECT_TRUE(CheckSprCanDelete(QStringLiteral("Appart"), QStringLiteral("SpReestr_ID"), unused.get()));
    EXPECT_TRUE(Warnings.isEmpty());

    // a referring row hidden by the filter is found, and the filter comes back
    auto docs = MakeRows({"ID:i", "Key_ID:i"}, {{I(55), I(110)}});
    auto detail = MakeRows({"ID:i", "Docs_ID:i", "Kind:i"}, {{I(1), I(10), I(1)}, {I(2), I(55), I(2)}});
    detail->SetFilter(QStringLiteral("Kind = 1"));
    detail->SetFiltered(true);
    // Document 55 is referred to by detail row 2, whose Kind = 2 hides it behind the filter. The
    // visible row 1 refers to document 10 and would let the delete through.
    EXPECT_FALSE(CheckDocNotReferenced(docs.get(), detail.get(), nullptr, QStringLiteral("Docs_ID"), QStringLiteral("Key_ID")));
    EXPECT_TRUE(detail->Filtered());
    EXPECT_EQ(detail->Filter(), QStringLiteral("Kind = 1"));
    EXPECT_EQ(detail->RecordCount(), 1);
    // A detail without the named field cannot refer to the document, so the delete is allowed, as
    // with no detail at all.
    EXPECT_TRUE(
        CheckDocNotReferenced(docs.get(), detail.get(), nullptr, QStringLiteral("NoSuchField"), QStringLiteral("Key_ID")));
    EXPECT_TRUE(CheckDocNotReferenced(docs.get(), nullptr, nullptr, QStringLiteral("Docs_ID"), QStringLiteral("Key_ID")));

    // a server that cannot answer refuses the delete with its own box
    CutServer();
    // 9999 passed as unused above, so the refusal comes from the lost connection alone.
    EXPECT_FALSE(CheckCanDeleteRecord(QStringLiteral("Appart"), QStringLiteral("SpReestr_ID"), 9999));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(
        QStringLiteral("Ошибка проверки возможности удаления записи!\r\nОбратитесь к администратору системы!\r\n")));
}
