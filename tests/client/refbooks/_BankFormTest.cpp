#include "client/refbooks/_BankForm.h"
#include "RefBooksFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "db/ClientDataSet.h"
#include "db/MemDataSet.h"

#include <QPushButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::T_BankFrm;

class BankFormTest : public RefBooksFixture {
protected:
    // The owner as the subject card holds it: only its ID is read.
    std::unique_ptr<db::TMemDataSet> Owner(int AID)
    {
        auto owner = std::make_unique<db::TMemDataSet>();
        owner->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        owner->Open();
        // Values are matched to fields by position, so this row must follow the order of the
        // AddField calls.
        owner->AppendRecord({Variant(int32_t(AID))});
        return owner;
    }
    std::unique_ptr<TOrmelClientDataSet> Details(int AMode)
    {
        // Each call makes a fresh copy, so a later call sees what was saved in between and nothing
        // left pending in an earlier copy.
        auto copy = std::make_unique<TOrmelClientDataSet>();
        EXPECT_TRUE(services::CloneClientDataSet(
            AMode, &Svc().DataSets().ClientDataSet(QStringLiteral("BankCDS_")), copy.get(), true, false));
        return copy;
    }
};

TEST_F(BankFormTest, ASubjectCopiedGetsCopiesOfAllBankRowsWithNewCodes)
{
    // Together with the row subject 302 already has, this makes two to copy. Its period ended in
    // 2016, which shows that closed periods are copied too.
    Exec("insert into Bank (ID, Key_ID, SpBank_ID, BegDat, EndDat, RSH) values (90, 302, 1, '2010-01-01', '2016-05-31', "
         "'40702810000000000090')");
    auto owner = Owner(300);
    auto details = Details(4);
    // Declared after the owner and the details, so the form is destroyed before the datasets it
    // was given.
    T_BankFrm w;
    ASSERT_TRUE(w.Init(4, 16, 302, owner.get(), details.get())) << Errors.join('|').toStdString();
    w.show();
    EXPECT_EQ(w.Mode, 3) << "a copy is an add once made";
    ASSERT_EQ(details->RecordCount(), 2);
    for (details->First(); !details->Eof(); details->Next()) {
        EXPECT_EQ(details->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 300);
        const int id = details->FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_TRUE(id > 0 && id != 2 && id != 90) << "a code of the generator, not the source's: " << id;
    }
    EXPECT_TRUE(w.DelBtn->isEnabled());
    ASSERT_TRUE(w.OkBtnClick());
    ASSERT_TRUE(services::ApplyCDS(details.get(), 300)) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(RSH, ',' order by RSH) from Bank where Key_ID = 300"),
        "40702810000000000090,40702810952090012345");
    EXPECT_EQ(Sql("select count(*) from Bank where Key_ID = 302"), "2") << "the source keeps its rows";

    // reopened for the copy: the rows are there, and a second copy copies nothing
    auto again = Details(4);
    T_BankFrm w2;
    ASSERT_TRUE(w2.Init(4, 16, 302, owner.get(), again.get()));
    EXPECT_EQ(again->RecordCount(), 2);
    // No pending changes means both rows were loaded from the table, not added by the form again.
    EXPECT_EQ(again->ChangeCount(), 0);
}

TEST_F(BankFormTest, AnEmptyListIsReadOnlyAndOverlappingPeriodsAreRefused)
{
    auto owner = Owner(300);
    auto details = Details(2);
    T_BankFrm w;
    ASSERT_TRUE(w.Init(2, 16, 0, owner.get(), details.get()));
    w.show();
    EXPECT_EQ(details->RecordCount(), 0);
    EXPECT_FALSE(w.DelBtn->isEnabled());
    EXPECT_TRUE(w.AddBtn->isEnabled());
    ASSERT_TRUE(w.AddBtnClick());
    EXPECT_TRUE(w.DelBtn->isEnabled());
    // no bank: refused
    details->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2020, 1, 1)));
    EXPECT_THROW(details->Post(), EAbort);
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Банк обязательно должен быть указан!")});
    // The refused Post leaves the new row open, so its fields can be filled without another Edit.
    details->FieldByName(QStringLiteral("SpBank_ID")).SetAsInteger(1);
    details->FieldByName(QStringLiteral("RSH")).SetAsString(QStringLiteral("40702810000000000300"));
    details->Post();
    ASSERT_TRUE(w.AddBtnClick());
    // The refusal is expected with automatic correction off, so this is set before the overlapping
    // row is posted.
    services::CheckSettings().AutoCorrectCrossPeriods = false;
    details->FieldByName(QStringLiteral("SpBank_ID")).SetAsInteger(2);
    details->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2021, 1, 1)));
    Errors.clear();
    EXPECT_THROW(details->Post(), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Обнаружено пересечение периодов действия реквизитов!")});
    // Drops the overlapping row, leaving just the first account to be saved.
    details->Cancel();
    ASSERT_TRUE(w.OkBtnClick());
    ASSERT_TRUE(services::ApplyCDS(details.get(), 300)) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select RSH from Bank where Key_ID = 300"), "40702810000000000300");
}
