// The filters that narrow a reference list for the record an editor edits, on a small list of its own:
// the exact text for a register, a payments register and a contract type, the rows it leaves, and the
// value the record holds kept visible.
#include "client/filters/framework/LookupFilters.h"
#include "db/MemDataSet.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client::filters;

namespace {

// Kinds of use: 1 for every register, 2 only for register 5 (deleted), 3 only for 7, 4 of another base.
void FillKinds(db::TMemDataSet& AList)
{
    AList.SetName(QStringLiteral("SpKindCDS"));
    AList.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, true);
    AList.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
    AList.FieldDefs().Add(QStringLiteral("IsDel"), TFieldType::ftString, 1);
    AList.FieldDefs().Add(QStringLiteral("SpBase_ID"), TFieldType::ftInteger);
    AList.FieldDefs().Add(QStringLiteral("Calc_AdmSpTypeIDList"), TFieldType::ftString, 40);
    AList.FieldDefs().Add(QStringLiteral("SpArDogType_ID"), TFieldType::ftInteger);
    AList.Open();
    AList.AppendRecord({1, "Общий", "N", Variant::Null(), "", Variant::Null()});
    AList.AppendRecord({2, "Удалённый", "Y", Variant::Null(), "|5|", Variant::Null()});
    AList.AppendRecord({3, "Реестра 7", Variant::Null(), 0, "|7|12|", 113});
    AList.AppendRecord({4, "Чужой базы", "N", 9, "", 113});
    AList.First();
}

std::set<int> Visible(db::TDataSet& AList)
{
    std::set<int> r;
    for (AList.First(); !AList.Eof(); AList.Next())
        r.insert(AList.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

} // namespace

TEST(filter_lookup, TheListKeepsTheRowsTheRecordMayTake)
{
    db::TMemDataSet list;
    FillKinds(list);
    TLookupFilterArgs args;
    args.ReestrID = 7;
    const QString text = BuildLookupFilter(&list, args, true);
    EXPECT_EQ(text,
        QStringLiteral("(((IsDel is Null) Or (IsDel<>'Y'))) And (SpBase_ID Is Null Or SpBase_ID=0) and "
                       "(Calc_AdmSpTypeIDList='' Or Calc_AdmSpTypeIDList Like '%|7|%')"));
    EXPECT_EQ(Visible(list), (std::set<int> {1, 3}));

    // the value the record holds stays in the list
    args.KeepVisible = QStringLiteral("ID=2");
    BuildLookupFilter(&list, args, true);
    EXPECT_EQ(Visible(list), (std::set<int> {1, 2, 3}));

    // a record of contract type 113: rows of that type (or of 164), the others only with no register marks
    db::TMemDataSet owner;
    owner.FieldDefs().Add(QStringLiteral("SpArDogType_ID"), TFieldType::ftInteger);
    owner.Open();
    owner.AppendRecord({113});
    args.KeepVisible.clear();
    args.Owner = &owner;
    const QString typed = BuildLookupFilter(&list, args, true);
    EXPECT_TRUE(
        typed.endsWith(QStringLiteral("And ((Calc_AdmSpTypeIDList ='' And SpArDogType_ID=113) Or Calc_AdmSpTypeIDList <> '')")))
        << typed.toStdString();
    EXPECT_EQ(Visible(list), (std::set<int> {3}));

    // without applying, the list is left whole
    EXPECT_FALSE(BuildLookupFilter(&list, args, false).isEmpty());
    EXPECT_EQ(Visible(list), (std::set<int> {1, 2, 3, 4}));
    EXPECT_TRUE(BuildLookupFilter(nullptr, args, true).isEmpty());
}

TEST(filter_lookup, AddressListsByTownSettlementAndArea)
{
    db::TMemDataSet streets;
    streets.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, true);
    streets.FieldDefs().Add(QStringLiteral("SpGorod_ID"), TFieldType::ftInteger);
    streets.FieldDefs().Add(QStringLiteral("SpNp_ID"), TFieldType::ftInteger);
    streets.FieldDefs().Add(QStringLiteral("IsDel"), TFieldType::ftString, 1);
    streets.Open();
    streets.AppendRecord({1, 10, Variant::Null(), "N"});
    streets.AppendRecord({2, 10, 5, "Y"});
    streets.AppendRecord({3, 11, 5, Variant::Null()});
    FilterByGorod(&streets, 10, false);
    EXPECT_EQ(Visible(streets), (std::set<int> {1}));
    FilterByGorod(&streets, 10, true);
    EXPECT_EQ(Visible(streets), (std::set<int> {1, 2}));
    FilterByNpOrGorod(&streets, 5, 10, false);
    EXPECT_EQ(Visible(streets), (std::set<int> {3}));
    FilterByNpOrGorod(&streets, 5, 10, true, true);
    EXPECT_EQ(Visible(streets), (std::set<int> {1, 2}));
    FilterByNpOrGorod(&streets, -1, -1, true);
    EXPECT_EQ(Visible(streets), (std::set<int> {1, 2, 3}));
}
