// The rules of contract objects, their formulas and shares, the formula library, the formulas of a
// contract and the land-use purposes, against stand-in forms.
#include "RulesFixture.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::client::datasets::test;

namespace {

struct ContractObjectRules : TAskingRulesFixture { };

} // namespace

// An object row needs its object and a forward period; a land object of a kind that asks for a
// purpose needs the purpose first, and the land-lease card shows its objects page for it.
TEST_F(ContractObjectRules, ObjectRowIsCheckedOnItsForm)
{
    TStandInWindow form, landCard;
    TOrmelMemDataSet purposes;
    purposes.FieldDefs().Add("SpLOblNazn_ID", TFieldType::ftInteger);
    purposes.FieldDefs().Add("SpLComNazn_ID", TFieldType::ftInteger);
    purposes.CreateDataSet();
    form.DataSets["_LNaznCDS"] = &purposes;
    form.Values["Reestr"] = int32_t(170);
    landCard.Page = "SubjTab";
    landCard.TabsShown = {"ArObjTab"};
    landCard.Values["DocNameRod"] = QStringLiteral("договора аренды земли");
    Windows.Register("Tek_LArCardFrm", &landCard);
    Env.Stand.ReestrQueryNameID = [](int32_t r) { return r == 5 ? 3 : 2; };
    Env.Stand.LArDogTypeRequiresOblNazn = [](int32_t kind) { return kind == 170; };
    Env.Stand.LArDogTypeRequiresLComNazn = [](int32_t kind) { return kind == 170; };

    TOrmelClientDataSet& ds = Open("ArObjCDS_");
    Windows.RegisterForm(ds, &form);
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "Key_ID", 40);
    ExpectRefused(ds, QStringLiteral("Не указан объект договора!"));
    EXPECT_EQ(form.Focused.last(), "ObjDBEdit");
    Set(ds, "Obj_ID", 200);
    Set(ds, "BegDat", Day(2));
    Set(ds, "EndDat", Day(1));
    ExpectRefused(ds, QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"));
    EXPECT_EQ(form.Focused.last(), "BegDatDBEdit");
    Set(ds, "EndDat", Day(2));

    // a land plot without a purpose row
    Set(ds, "SpReestr_ID", 5);
    ExpectRefused(ds,
        QStringLiteral("В соответствии с настройками системы тип использования объекта договора по региональной/областной "
                       "классификации обязательно должен быть заполнен!\r\nНажмите кнопку \"КОЭФФИЦИЕНТЫ\" и укажите тип "
                       "использования."));
    EXPECT_TRUE(form.Values["MustCorrectLNazn"].AsBoolean());
    EXPECT_EQ(landCard.Page, "ArObjTab");
    purposes.AppendRecord({int32_t(3), Variant()});
    landCard.Page = "MainTab"; // a main page stays current
    ExpectRefused(ds,
        QStringLiteral("В соответствии с настройками системы тип использования объекта договора аренды земли по общей "
                       "классификации обязательно должен быть заполнен!\r\nНажмите кнопку \"КОЭФФИЦИЕНТЫ\" и укажите тип "
                       "использования."));
    EXPECT_EQ(landCard.Page, "MainTab");
    purposes.Edit();
    purposes.FieldByName("SpLComNazn_ID").SetAsInteger(4);
    purposes.Post();
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Arenda_ID").AsInteger(), 40);
    EXPECT_EQ(Commands(form), (QStringList {"RefreshIsOsn", "RecalcArObjCount"}));

    // rows put in by code, or with the form closed: no check, but the contract is filled in
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        Windows.RegisterForm(ds, c == 0 ? &form : nullptr);
        if (c == 0)
            ds.DisableControls();
        const size_t shown = Shown.size();
        ds.Append();
        Set(ds, "ID", 2 + c);
        Set(ds, "Key_ID", 41);
        ds.Post();
        EXPECT_EQ(Shown.size(), shown);
        EXPECT_EQ(ds.FieldByName("Arenda_ID").AsInteger(), 41);
        if (c == 0)
            ds.EnableControls();
    }
}

// The kind of an object row: none without an object, the object itself, or a part of it.
TEST_F(ContractObjectRules, ObjectTypeOfARow)
{
    TOrmelClientDataSet& ds = Open("ArObjCDS_");
    const struct {
        Variant Obj, Parent;
        Variant Type;
    } cases[] = {{Variant(), Variant(), Variant()}, {int32_t(121), Variant(), QStringLiteral("Объект")},
        {int32_t(121), int32_t(1), QStringLiteral("ПодОбъект")}};
    int id = 0;
    for (const auto& c : cases) {
        ds.Append();
        Set(ds, "ID", ++id);
        Set(ds, "Obj_ID", c.Obj);
        Set(ds, "Parent_ID", c.Parent);
        ds.Post();
        const TField& type = ds.FieldByName("ObjType");
        EXPECT_EQ(type.IsNull(), c.Type.IsEmptyOrNull()) << id;
        if (!c.Type.IsEmptyOrNull()) {
            EXPECT_EQ(type.AsString(), c.Type.AsString()) << id;
        }
    }
}

// An object whose parts are sub-leased stays with its details; another one takes them along. The
// land register asks the land contract's check. The form listens again afterwards.
TEST_F(ContractObjectRules, ObjectWithSubleasedPartsIsNotDeleted)
{
    TStandInWindow form;
    Env.Stand.ReestrQueryNameID = [](int32_t r) { return r == 5 ? 3 : 2; };
    std::vector<std::pair<int32_t, bool>> asked;
    bool allowed = false;
    Env.Stand.CanDelArObj = [&](TDataSet& row, bool land) {
        asked.emplace_back(row.FieldByName("ID").AsInteger(), land);
        EXPECT_FALSE(form.Listening);
        return allowed;
    };
    int detailsDeleted = 0;
    Env.Stand.DeleteDetails = [&](TDataSet&) { ++detailsDeleted; };
    TOrmelClientDataSet& ds = Open("ArObjCDS_");
    ds.AppendRecord({int32_t(1), int32_t(40), int32_t(40), int32_t(121), int32_t(5)});
    ds.AppendRecord({int32_t(2), int32_t(40), int32_t(40), Variant(), int32_t(2)});
    Windows.RegisterForm(ds, &form);

    ASSERT_TRUE(ds.Locate("ID", int32_t(1)));
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(LastMessage(),
        QStringLiteral("Объект не может быть удален, так как одна или несколько его частей выступают в качестве объектов "
                       "субаренды в данном договоре!"));
    EXPECT_EQ(Shown.back().first, dmkWarning);
    EXPECT_EQ(detailsDeleted, 0);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_TRUE(form.Listening);
    allowed = true;
    ds.Delete();
    EXPECT_EQ(detailsDeleted, 1);
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, bool>> {{1, true}, {1, true}}));
    EXPECT_EQ(Commands(form), (QStringList {"RefreshIsOsn", "RecalcArObjCount"}));
    // a row without an object is not asked about
    ds.Delete();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(detailsDeleted, 2);
}

// An object's formula: named, a forward period and a season within one year; overlapping periods
// of two formulas stand only for a seasonal formula and after the user's yes.
TEST_F(ContractObjectRules, ObjectFormulasAndTheirSeasons)
{
    TStandInWindow form;
    Windows.RegisterForm(Sets.DataSet("ArObjCDS_"), &form);
    TOrmelClientDataSet& formulas = Open("FormulaCDS");
    formulas.AppendRecord({int32_t(1), QStringLiteral("Сезонная")});
    formulas.Edit();
    Set(formulas, "IsSeasonal", "Y");
    formulas.Post();
    formulas.AppendRecord({int32_t(2), QStringLiteral("Годовая")});
    TOrmelClientDataSet& ds = Open("_ArObjFCDS");
    ds.Append();
    Set(ds, "ID", 1);
    ExpectRefused(ds, QStringLiteral("Не указана формула расчета!!!"));
    Set(ds, "Formula_ID", 1);
    Set(ds, "BegDat", Day(2));
    Set(ds, "EndDat", Day(1));
    ExpectRefused(ds, QStringLiteral("Дата начала действия формулы не может быть позже даты окончания действия!"));
    Set(ds, "EndDat", Variant());
    const struct {
        Variant Beg, End;
        const char* Message;
    } seasons[] = {{Variant(), int32_t(3), "Укажите месяц начала сезонности!"},
        {int32_t(11), Variant(), "Укажите месяц окончания сезонности!"},
        {int32_t(11), int32_t(3), "Месяц начала сезонности превышает месяц окончания!"}};
    for (const auto& s : seasons) {
        Set(ds, "BegMonth", s.Beg);
        Set(ds, "EndMonth", s.End);
        ExpectRefused(ds, QString::fromUtf8(s.Message));
    }
    EXPECT_EQ(form.Focused.last(), "EndMonthDBLEdit");
    Set(ds, "BegMonth", 3);
    Set(ds, "EndMonth", 11);
    bool apart = true;
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString& key) {
        EXPECT_TRUE(key.isEmpty());
        return apart;
    };
    bool seasonal = true;
    Env.Stand.HasSeasonKoef = [&](int32_t f) { return seasonal && f == 1; };
    ds.Post();
    EXPECT_EQ(form.Refreshed.last(), "SetCDSFormulaInfo");

    // a second formula over the same time
    apart = false;
    ds.Append();
    Set(ds, "ID", 2);
    Set(ds, "Formula_ID", 1);
    Set(ds, "BegMonth", 5);
    Set(ds, "EndMonth", 9);
    Answers = {false};
    ExpectRefused(ds, QString(), true); // the user said no: no second message
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith(QStringLiteral("Обнаружено пересечение периодов действия Формул!\r\nПри одновременном")));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(form.Focused.last(), "BegDatDBEdit");
    ds.Post(); // yes this time
    EXPECT_EQ(ds.State(), dsBrowse);
    seasonal = false;
    ds.Edit();
    Set(ds, "Formula_ID", 2);
    ExpectRefused(ds, QStringLiteral("Обнаружено пересечение периодов действия Формул!"));
    EXPECT_EQ(Asked.size(), 2);
}

// A share lies within 0 .. 1 with a positive denominator; an empty numerator is no share; two shares
// over one time are refused after the post.
TEST_F(ContractObjectRules, ObjectShares)
{
    TStandInWindow form;
    Windows.Register("Tek_ArObjDoljaFrm", &form);
    bool apart = true;
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString&) { return apart; };
    TOrmelClientDataSet& ds = Open("_ArObjDoljaCDS");
    const struct {
        Variant Up, Down;
        const char* Message; // null: posts
    } cases[] = {
        {1.0, 2.0, nullptr},
        {Variant(), 2.0, nullptr},
        {3.0, 2.0, "Для данного объекта доля составляет 150%.\r\nДоля должна быть в промежутке от 0% до 100%!!!"},
        {-1.0, 2.0, "Числитель должен быть неотрицательным числом!"},
        {1.0, 0.0, "Знаменатель должен быть положительным числом!"},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(id);
        ds.Append();
        Set(ds, "ID", ++id);
        Set(ds, "Dolja_Up", c.Up);
        Set(ds, "Dolja_Down", c.Down);
        if (c.Message)
            ExpectRefused(ds, QString::fromUtf8(c.Message));
        else
            ds.Post();
        if (ds.State() != dsBrowse)
            ds.Cancel();
    }
    EXPECT_EQ(ds.RecordCount(), 2);
    apart = false;
    ds.Edit();
    Set(ds, "Dolja_Up", 0.5);
    ExpectRefused(ds, QStringLiteral("Обнаружено пересечение периодов действия долей объекта договора!"));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(form.Focused.last(), "BegDatDBEdit");
}

// The library's formula needs a name in the constructor; a contract's formula is checked on its form
// even while the form does not listen to events, and two over one time are refused.
TEST_F(ContractObjectRules, LibraryAndContractFormulas)
{
    TStandInWindow constructor, contractForm;
    Windows.Register("TFormulaFrm", &constructor);
    constructor.Listening = false;
    TOrmelClientDataSet& library = Open("FormulaCDS");
    library.Append();
    Set(library, "ID", 1);
    ExpectRefused(library, QStringLiteral("Укажите название формулы!"));
    EXPECT_EQ(Shown.back().first, dmkWarning);
    Set(library, "Name", QStringLiteral("Базовая"));
    library.Post();
    EXPECT_EQ(constructor.Refreshed.last(), "ReInitAllKoefData");

    Windows.Register("Tek_ArFormulaFrm", &contractForm);
    contractForm.Listening = false;
    bool apart = true;
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString&) { return apart; };
    TOrmelClientDataSet& ds = Open("ArFormulaCDS");
    ds.Append();
    Set(ds, "ID", 1);
    ExpectRefused(ds, QStringLiteral("Не указана формула расчета!!!"));
    Set(ds, "Formula_ID", 1);
    Set(ds, "BegDat", Day(5));
    Set(ds, "EndDat", Day(4));
    ExpectRefused(ds, QStringLiteral("Дата начала действия формулы не может быть позже даты окончания действия!"));
    Set(ds, "EndDat", Day(5)); // one day is a period
    apart = false;
    ExpectRefused(ds, QStringLiteral("Обнаружено пересечение периодов действия Формул!"), true);
}

// A purpose row: asked about when it names no purpose; the classifications the contract kind asks
// for; a forward period; shares where an empty part counts as a whole; their sum at most 100 %.
TEST_F(ContractObjectRules, LandUsePurposes)
{
    TStandInWindow form;
    form.Values["Reestr"] = int32_t(170);
    form.HiddenEditors = {"LComNaznDBLEdit"}; // chosen in the tree
    Windows.Register("Tek_LNaznFrm", &form);
    bool kindRequires = true;
    Env.Stand.LArDogTypeRequiresLComNazn = [&](int32_t kind) { return kindRequires && kind == 170; };
    Env.Stand.LArDogTypeRequiresOblNazn = [&](int32_t kind) { return kindRequires && kind == 170; };
    bool whole = true;
    Env.Stand.SharesAtMostWhole = [&](TDataSet&, const QString& key) {
        EXPECT_TRUE(key.isEmpty());
        return whole;
    };
    for (const char* name : {"LNaznCDS_", "_NaznCDS"}) {
        SCOPED_TRACE(name);
        TOrmelClientDataSet& ds = Open(name);
        ds.Append();
        Set(ds, "ID", 1);
        Answers = {false};
        ExpectRefused(ds, QString());
        EXPECT_EQ(
            Asked.last(), QStringLiteral("Информация о типе использования не заполнена!\r\nПродолжить выполнение операции?"));
        EXPECT_EQ(form.Focused.last(), "LNaznDBLEdit");
        // going on, the kind's classifications are still asked for
        ExpectRefused(ds,
            QStringLiteral("В соответствии с настройками системы тип использования по общей классификации обязательно должен "
                           "быть заполнен!"));
        EXPECT_EQ(form.Focused.last(), "LComNaznTreeEdit");
        Set(ds, "SpLComNazn_ID", 2);
        ExpectRefused(ds,
            QStringLiteral("В соответствии с настройками системы тип использования по региональной/областной классификации "
                           "обязательно должен быть заполнен!"));
        EXPECT_EQ(form.Focused.last(), "LOblNaznDBLEdit");
        Set(ds, "SpLOblNazn_ID", 3);
        Set(ds, "BegDat", Day(2));
        Set(ds, "EndDat", Day(1));
        ExpectRefused(ds, QStringLiteral("Дата начала действия не может быть позже даты \r\nокончания действия!"));
        Set(ds, "EndDat", Variant());
        const struct {
            Variant Up, Down;
            const char* Message;
        } shares[] = {
            {5.0, 4.0, "Доля составляет 125%.\r\nДоля должна быть в промежутке от 0% до 100%!!!"},
            {-1.0, 4.0, "Числитель должен быть неотрицательным числом!"},
            {1.0, 0.0, "Знаменатель должен быть положительным числом!"},
        };
        for (const auto& s : shares) {
            Set(ds, "Dolja_Up", s.Up);
            Set(ds, "Dolja_Down", s.Down);
            ExpectRefused(ds, QString::fromUtf8(s.Message));
        }
        Set(ds, "Dolja_Up", 0.0); // counts as 1/4
        Set(ds, "Dolja_Down", 4.0);
        ds.Post();
        whole = false;
        ds.Edit();
        Set(ds, "Dolja_Up", 1.0);
        ExpectRefused(ds, QStringLiteral("Суммарная доля по типам использования превышает 100%!"));
        EXPECT_EQ(ds.State(), dsEdit);
        EXPECT_EQ(form.Focused.last(), "DoljaUpDBEdit");
        ds.Cancel();
        whole = true;
        Asked.clear();
    }
    // with the form hidden nothing is asked
    form.IsVisible = false;
    TOrmelClientDataSet& ds = Open("LNaznCDS_");
    ds.Append();
    Set(ds, "ID", 2);
    ds.Post();
    EXPECT_TRUE(Asked.isEmpty());
}
