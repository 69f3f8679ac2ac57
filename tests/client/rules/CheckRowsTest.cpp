// The simple checks a dataset declares as rows of the catalogue, run by its rule: a value required
// and dates in order, each with its message, its kind and the editor focused.
#include "client/datamodule/CheckRows.h"
#include "RulesFixture.h"
#include "shared/catalogue/Catalogue.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::client::datasets::test;

namespace {

TDateTime May(int d)
{
    return TDateTime::EncodeDate(2024, 5, d);
}

} // namespace

// A claim, an extra list column of the administration and an event of an object, each refused by its
// rows in their order and accepted once every row holds.
TEST_F(TRulesFixture, CheckRowsShowTheirMessageAndFocusTheirEditor)
{
    struct Case {
        const char* DataSet;
        const char* Window;
        std::vector<std::pair<const char*, Variant>> Values;
        TDSMessageKind Kind;
        const char* Message; // null: accepted
        const char* Editor;
    };
    const Case cases[] = {
        {"IskCDS", "Tek_IskCardFrm", {}, dmkError, "Описание процесса обязательно должно быть указано!", "IskNameEdit"},
        {"IskCDS", "Tek_IskCardFrm", {{"Name", QStringLiteral("   ")}}, dmkError,
            "Описание процесса обязательно должно быть указано!", "IskNameEdit"}, // spaces are no description
        {"IskCDS", "Tek_IskCardFrm", {{"Name", QStringLiteral("Взыскание")}, {"BegDat", May(2)}, {"EndDat", May(1)}}, dmkError,
            "Дата начала процесса не может быть позже даты окончания процесса!", "IskBegDatDBEdit"},
        {"IskCDS", "Tek_IskCardFrm",
            {{"Name", QStringLiteral("Взыскание")}, {"BegDat", May(1)}, {"ZadolgBegDat", May(3)}, {"ZadolgEndDat", May(2)}},
            dmkError, "Дата начала взыскания задолженности не может быть позже даты окончания взыскания задолженности!",
            "ZadolgBegDatDEdit"}, // an end date alone keeps the order
        {"IskCDS", "Tek_IskCardFrm",
            {{"Name", QStringLiteral("Взыскание")}, {"BegDat", May(1)}, {"EndDat", May(1)}, {"PenaltyBegDat", May(2)},
                {"PenaltyEndDat", May(9)}},
            dmkError, nullptr, nullptr},
        {"SpMoreFieldsCDS", "TSprMoreFieldsFrm", {}, dmkError, "Заголовок колонки обязательно должен быть указан!",
            "CaptionEdit"},
        {"SpMoreFieldsCDS", "TSprMoreFieldsFrm", {{"Caption", QStringLiteral("Площадь")}}, dmkError,
            "Тип данных обязательно должен быть указан!", "DataTypeEdit"},
        {"DatesCDS_", "Tek_DatesFrm", {{"Dat", May(1)}}, dmkWarning, "Наименование события обязательно должно быть указано!",
            "DateNameDBLEdit"},
        {"DatesCDS_", "Tek_DatesFrm", {{"SpDateName_ID", 2}}, dmkError, "Дата обязательно должна быть указана", "DatDbEdit"},
        {"DatesCDS_", "Tek_DatesFrm", {{"SpDateName_ID", 2}, {"Dat", May(1)}}, dmkError, nullptr, nullptr},
    };
    // the three datasets declare their checks as rows
    for (const char* name : {"IskCDS", "SpMoreFieldsCDS", "DatesCDS_"})
        EXPECT_FALSE(CheckRows(QString::fromLatin1(name)).empty()) << name;
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.DataSet) + " " + (c.Message ? c.Message : "accepted"));
        TStandInWindow w;
        Windows.Register(c.Window, &w);
        Shown.clear();
        TOrmelClientDataSet& ds = Open(c.DataSet);
        ds.Append();
        Set(ds, "ID", ++id);
        for (const auto& [field, value] : c.Values)
            Set(ds, field, value);
        if (c.Message) {
            EXPECT_THROW(ds.Post(), EAbort);
            ASSERT_EQ(Shown.size(), 1u);
            EXPECT_EQ(Shown.back().first, c.Kind);
            EXPECT_EQ(Shown.back().second, QString::fromUtf8(c.Message));
            EXPECT_EQ(w.Focused, QStringList {c.Editor});
            EXPECT_EQ(ds.State(), dsInsert);
            ds.Cancel();
        } else {
            ds.Post();
            EXPECT_TRUE(Shown.empty());
            EXPECT_TRUE(w.Focused.isEmpty());
        }
        Windows.Register(c.Window, nullptr);
    }
}

// A card's detail copy of the rows carries a name of its own and runs the same rule: the rows come
// from the dataset that declares them, so the copy is refused alike.
TEST_F(TRulesFixture, CheckRowsRunOnACopyNamedOtherwise)
{
    TStandInWindow w;
    Windows.Register("Tek_CodeFrm", &w);
    TOrmelClientDataSet& ds = Open("CodeCDS_");
    ds.SetName(QStringLiteral("AppartCodeCopy"));
    ds.Append();
    Set(ds, "ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обязательно должно быть указано наименование показателя!"));
    EXPECT_EQ(w.Focused, QStringList {QStringLiteral("CodeDBLEdit")});
    ds.Cancel();
    ds.SetName(QStringLiteral("CodeCDS_"));
    Windows.Register("Tek_CodeFrm", nullptr);
}

// A rule naming a dataset that declares no rows is a fault, told at once rather than passing the row.
TEST_F(TRulesFixture, CheckRowsOfAnUndeclaredDataSetRaise)
{
    TOrmelClientDataSet& ds = Open("CodeCDS_");
    ds.Append();
    EXPECT_THROW(RunCheckRows("NoSuchCDS", ds, nullptr), EOrmelError);
    EXPECT_THROW(RunCheckRows("LNaznCDS_", ds, nullptr), EOrmelError); // declared, without checks
    ds.Cancel();
}
