// The register lists' filter: a list opened on its system query with the register's condition, the
// user's view restriction and the caller's text; the columns a view hides left empty in the query;
// the client filter removed keeping the row; the status panel's text.
#include "client/services/rights/ReestrFilter.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "ui/OrmelGrid.h"

#include <QLabel>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class LocalReestrFilterTest : public LocalServicesFixture {
protected:
    void SetConst(const QString& AValue)
    {
        ClearConstCache();
        db::TDataSet& cache = Svc().DataSets().DataSet(QStringLiteral("CacheConstMDS"));
        if (!cache.Active())
            cache.Open();
        cache.AppendRecord({Variant(QStringLiteral("WithGridOptimization")), Variant(AValue)});
    }
};

TEST_F(LocalReestrFilterTest, HiddenColumnsAreLeftEmptyAndComeBackWhenShown)
{
    const QString sys = QStringLiteral("select M.ID as ID --[ID]\r\n"
                                       ", M.Name as Name --[Name]\r\n"
                                       ", M.Note as Note --[Note]\r\n"
                                       ", M.S as S --[S]\r\n"
                                       ", M.SpBase_ID as SpBase_ID --[SpBase_ID]\r\n"
                                       "from Appart M");
    TSysQuery q;
    q.ID = 2;
    q.EtalonSQL = sys;
    Svc().SysQueries[2] = q;
    TOrmelClientDataSet ds;
    ds.SetName(QStringLiteral("AppartCDS"));
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    ds.AddField(QStringLiteral("Note"), TFieldType::ftString, 20);
    ds.AddField(QStringLiteral("S"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("SpBase_ID"), TFieldType::ftInteger);
    ds.CreateDataSet();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&ds);
    auto column = [&](const char* AName) { return view.Model().ColumnOfField(QString::fromLatin1(AName)); };
    view.setColumnHidden(column("Note"), true);
    view.setColumnHidden(column("SpBase_ID"), true); // a field every register query delivers

    SetConst(QStringLiteral("Y"));
    const QString optimized = OptimizeGridQueryFields(sys, 2, &view, &ds);
    EXPECT_EQ(optimized,
        QStringLiteral("select M.ID as ID --[ID]\r\n"
                       ", M.Name as Name --[Name]\r\n"
                       ", cast('' as varchar(20)) As Note --[Note]\r\n"
                       ", M.S as S --[S]\r\n"
                       ", M.SpBase_ID as SpBase_ID --[SpBase_ID]\r\n"
                       "from Appart M"));
    EXPECT_EQ(OptimizeGridQueryFields(optimized, 2, &view, &ds), optimized) << "done once";

    // shown again: its line comes back from the system query; hidden S goes empty
    view.setColumnHidden(column("Note"), false);
    view.setColumnHidden(column("S"), true);
    EXPECT_EQ(OptimizeGridQueryFields(optimized, 2, &view, &ds),
        QStringLiteral("select M.ID as ID --[ID]\r\n"
                       ", M.Name as Name --[Name]\r\n"
                       ", M.Note as Note --[Note]\r\n"
                       ", cast(Null as int) as S --[S]\r\n"
                       ", M.SpBase_ID as SpBase_ID --[SpBase_ID]\r\n"
                       "from Appart M"));

    // left alone: the kinds that fetch as they are, no view, the constant off
    for (int kind : {10, 20, 21, 25})
        EXPECT_EQ(OptimizeGridQueryFields(sys, kind, &view, &ds), sys) << kind;
    EXPECT_EQ(OptimizeGridQueryFields(sys, 2, nullptr, &ds), sys);
    SetConst(QStringLiteral("N"));
    EXPECT_EQ(OptimizeGridQueryFields(sys, 2, &view, &ds), sys);
}

TEST_F(LocalReestrFilterTest, TheClientFilterGoesAndTheRowStaysAndTheStatusPanel)
{
    TOrmelClientDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Kind"), TFieldType::ftInteger);
    ds.CreateDataSet();
    for (int id = 1; id <= 5; ++id)
        ds.AppendRecord({Variant(int32_t(id)), Variant(int32_t(id % 2))});
    ds.SetFilter(QStringLiteral("Kind = 0"));
    ds.SetFiltered(true);
    ASSERT_EQ(ds.RecordCount(), 2);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(4))));
    ClearDataSetFilter(&ds);
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.Filter(), QString());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 4);
    ClearDataSetFilter(nullptr);

    QLabel panel;
    ShowFilterStatus(&panel, QString());
    EXPECT_EQ(panel.text(), QStringLiteral("Фильтр: НЕТ"));
    ShowFilterStatus(&panel, QStringLiteral("Код=5"));
    EXPECT_EQ(panel.text(), QStringLiteral("Фильтр: Код=5"));
}

class ReestrFilterTest : public ServicesFixture {
protected:
    int Count(const QString& ASQL) { return GetSQLInt(ASQL); }
    // the view answers kept for the run are forgotten (another user from now on)
    void ForgetViewRights()
    {
        for (const char* c : {"AdmReestrMDS", "AdmMenuMDS"})
            Svc().DataSets().DataSet(QString::fromLatin1(c)).Close();
    }
    // The premises register on its system query: a copy of its list with the parts of objects, and
    // the register's item.
    std::unique_ptr<TOrmelClientDataSet> PremisesList(TReestrMenuItem& AItem)
    {
        RegisterSysQuery(2, &Svc().DataSets().ClientDataSet(QStringLiteral("AppartCDS")));
        auto list = std::make_unique<TOrmelClientDataSet>();
        EXPECT_TRUE(CloneClientDataSet(0, &Svc().DataSets().ClientDataSet(QStringLiteral("AppartCDS")), list.get(), true, false));
        list->Params().ParamByName(QStringLiteral("Parent")).SetValue(Variant(int32_t(1))); // the parts of objects too
        AItem.ID = 0;
        AItem.SpQueryName_ID = 2;
        AItem.ReestrIDList = {1};
        AItem.FilterSQL = QStringLiteral("M.SpReestr_ID = 1");
        return list;
    }
};

TEST_F(ReestrFilterTest, AListOpensWithItsConditionsAndTheUsersRestriction)
{
    {
        PgConn db = Db();
        PgExec(db.get(),
            "insert into SpBase (ID, Name, FullName, IsShow, UseBase, StartSpID) values"
            " (2, 'Вторая', 'Вторая', 'Y', 'Y', 0), (3, 'Третья', 'Третья', 'Y', 'Y', 0);"
            "update Appart set SpBase_ID = 2 where ID = (select min(ID) from Appart where SpReestr_ID = 1)");
    }
    TReestrMenuItem item;
    auto list = PremisesList(item);

    // the administrator sees the register; the caller's text narrows it
    QString text;
    ASSERT_TRUE(ApplyReestrMenuFilter(&item, list.get(), text));
    EXPECT_EQ(text, QString());
    const int all = Count(QStringLiteral("select count(*) from Appart M where M.SpReestr_ID = 1"));
    ASSERT_GT(all, 1);
    EXPECT_EQ(list->RecordCount(), all);
    const int first = Count(QStringLiteral("select min(ID) from Appart where SpReestr_ID = 1"));
    TReestrFilterOptions one;
    one.WhereSQL = QStringLiteral("M.ID=%1").arg(first);
    one.NewFilterStr = QStringLiteral("Код=%1").arg(first);
    ASSERT_TRUE(ApplyReestrMenuFilter(&item, list.get(), text, one));
    EXPECT_EQ(text, one.NewFilterStr);
    EXPECT_EQ(list->RecordCount(), 1);
    ClearReestrMenuFilter(list.get(), &item, nullptr, text);
    EXPECT_EQ(text, QStringLiteral("Нет"));
    EXPECT_EQ(list->RecordCount(), all);

    // a user who sees databases 1 and 3 gets exactly their rows; one who sees none gets no list
    ForgetViewRights();
    Svc().UserID = 7;
    Svc().UserBaseID = 1;
    for (int base : {1, 2, 3})
        RightsSettings().Cache.insert(QStringLiteral("%1;1;-1;-1;-1;;;-1").arg(base), base != 2);
    ASSERT_TRUE(ApplyReestrMenuFilter(&item, list.get(), text, one));
    EXPECT_EQ(text, QStringLiteral("ОГРАНИЧЕНИЯ ПРОСМОТРА!!! ") + one.NewFilterStr);
    EXPECT_EQ(list->RecordCount(), 0) << "the record of database 2 is not shown";
    ASSERT_TRUE(ApplyReestrMenuFilter(&item, list.get(), text));
    EXPECT_EQ(list->RecordCount(),
        Count(QStringLiteral("select count(*) from Appart M where M.SpReestr_ID = 1 and M.SpBase_ID in (1, 3)")));
    EXPECT_EQ(list->RecordCount(), all - 1);
    for (int base : {1, 2, 3})
        RightsSettings().Cache.insert(QStringLiteral("%1;1;-1;-1;-1;;;-1").arg(base), false);
    ForgetViewRights();
    EXPECT_FALSE(ApplyReestrMenuFilter(&item, list.get(), text));
    EXPECT_EQ(text, QStringLiteral("ПРОСМОТР ЗАПРЕЩЕН!!!"));

    // a text the server refuses: the open's warning, the list's clearing reports the failure
    ForgetViewRights();
    Svc().UserID = 1;
    Svc().UserGrandAdmin = true; // the administrator the rights store flags: no right is asked
    Warnings.clear();
    TReestrFilterOptions bad;
    bad.WhereSQL = QStringLiteral("M.NoSuchColumn = 1");
    EXPECT_FALSE(ApplyReestrMenuFilter(&item, list.get(), text, bad));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings.front().startsWith(QStringLiteral("Ошибка соединения с сервером!\r\nНабор данных")))
        << Warnings.front().toStdString();
    TReestrMenuItem unknown = item;
    unknown.SpQueryName_ID = 99; // no system query of the kind
    ClearReestrMenuFilter(list.get(), &unknown, nullptr, text);
    EXPECT_EQ(text, QStringLiteral("ОШИБКА!"));
    FreeCDS(list);
}

// A list refreshed for its grid asks the server only for the columns the grid shows.
TEST_F(ReestrFilterTest, ARefreshForAGridLeavesItsHiddenColumnsEmpty)
{
    const QString sql = QStringLiteral("select M.ID as ID --[ID]\r\n"
                                       ", M.Name as Name --[Name]\r\n"
                                       ", M.NKar as NKar --[NKar]\r\n"
                                       "from Appart M where M.Name <> ''");
    std::unique_ptr<TOrmelClientDataSet> list = CreateTempDataSet(sql);
    ASSERT_FALSE(list->IsEmpty());
    const int rows = list->RecordCount();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(list.get());
    view.setColumnHidden(view.Model().ColumnOfField(QStringLiteral("Name")), true);
    ASSERT_TRUE(RefreshDataSet(list.get(), true, 2, &view, false, 0));
    EXPECT_EQ(list->RecordCount(), rows);
    EXPECT_TRUE(GetDataSetSQL(list.get()).contains(QLatin1String(", cast('' as ")));
    for (list->First(); !list->Eof(); list->Next())
        EXPECT_EQ(list->FieldByName(QStringLiteral("Name")).AsString(), QString());
    EXPECT_GT(list->FieldByName(QStringLiteral("ID")).AsInteger(), 0);

    // shown again it comes back (from the dataset's own text kept by the kind's system query)
    TSysQuery q;
    q.ID = 2;
    q.EtalonSQL = sql;
    Svc().SysQueries[2] = q;
    view.setColumnHidden(view.Model().ColumnOfField(QStringLiteral("Name")), false);
    ASSERT_TRUE(RefreshDataSet(list.get(), true, 2, &view, false, 0));
    list->First();
    EXPECT_FALSE(list->FieldByName(QStringLiteral("Name")).AsString().isEmpty());
    FreeCDS(list);
}

// The premises register through the server: its list query names every select line's field in
// square brackets, so that a list opened for a grid reads only the columns the grid shows.
TEST_F(ReestrFilterTest, ThePremisesListReadsOnlyTheMarkedFieldsItsGridShows)
{
    TReestrMenuItem item;
    auto list = PremisesList(item);
    const QString sys = GetSysQuery(2).EtalonSQL;
    for (const char* field : {"NKar", "FullName", "DogNum", "ArName", "HasChild", "CadastrCost"})
        EXPECT_TRUE(sys.contains(QStringLiteral("--[%1]").arg(QLatin1String(field)))) << field;
    QString text;
    ASSERT_TRUE(ApplyReestrMenuFilter(&item, list.get(), text));
    const int withName = Count(QStringLiteral("select count(*) from Appart M where M.SpReestr_ID = 1 and M.FullName <> ''"));
    ASSERT_GT(withName, 0);

    ui::TOrmelGridDBTableView view;
    view.SetDataSet(list.get());
    for (int c = 0; c < view.Model().columnCount(); ++c)
        view.setColumnHidden(c, true);
    view.setColumnHidden(view.Model().ColumnOfField(QStringLiteral("NKar")), false);
    TReestrFilterOptions grid;
    grid.View = &view;
    ASSERT_TRUE(ApplyReestrMenuFilter(&item, list.get(), text, grid));
    const QString sent = GetDataSetSQL(list.get());
    EXPECT_TRUE(sent.contains(QStringLiteral("M.NKar  --[NKar]"))) << "the shown column keeps its line";
    EXPECT_FALSE(sent.contains(QStringLiteral("M.FullName  --[FullName]"))) << "a hidden one is read empty";
    int named = 0;
    for (list->First(); !list->Eof(); list->Next()) {
        EXPECT_TRUE(list->FieldByName(QStringLiteral("FullName")).AsString().isEmpty());
        EXPECT_TRUE(list->FieldByName(QStringLiteral("ArName")).AsString().isEmpty());
        named += list->FieldByName(QStringLiteral("NKar")).AsString().isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(named, Count(QStringLiteral("select count(*) from Appart M where M.SpReestr_ID = 1 and M.NKar <> ''")));
    FreeCDS(list);
}
