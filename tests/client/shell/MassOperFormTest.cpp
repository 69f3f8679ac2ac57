// The mass-operation window over a real ormhost on the demo database: its object list, the operation
// menu of the reference book, the steps of each object in the order the server declares, a run that
// stops on a server error, the parameter cards, and one run from the main window's register list that
// changes the database.
#include "client/massops/MassOperForm.h"
#include "BuildPaths.h"
#include "MainWindowFixture.h"
#include "UiTestApp.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/massops/MassOper.h"
#include "client/massops/MassOperAdrParamsFIASForm.h"
#include "client/massops/MassOperParamsForm.h"
#include "client/plugins/PluginMassOperForm.h"
#include "client/plugins/PluginTypes.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/openers/GridDrag.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/StateLists.h"
#include "client/shell/Main.h"
#include "client/shell/MainPanels.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "rpc/InterfaceDesc.h"
#include "shared/interface/IDMInterface.h"
#include "ui/DataSetModel.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelGrid.h"
#include <QProgressBar>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QValidator>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::massops;
using namespace ormel::test;

namespace {

struct TRecordedCall {
    QString Method;
    VariantArray Args;
};

class MassOperTest : public MainWindowBaseTest {
protected:
    void TearDown() override
    {
        MassOperServerCall() = {};
        MainWindowBaseTest::TearDown();
    }
    int Count(const std::string& ASQL)
    {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), ASQL));
    }
    static void AddRow(TMassOperFrm& AForm, int AID, int AReestr)
    {
        AForm.FDataSet->AppendRecord(
            {Variant(AID), Variant(0), Variant::Null(), Variant(AReestr), Variant(0), Variant(1), Variant(QStringLiteral("N")),
                Variant(QStringLiteral("Имущество")), Variant(QStringLiteral("Объект")), Variant(-1), Variant(QString())});
    }
    static std::vector<int> Statuses(TMassOperFrm& AForm)
    {
        std::vector<int> r;
        for (AForm.FDataSet->First(); !AForm.FDataSet->Eof(); AForm.FDataSet->Next())
            r.push_back(AForm.FDataSet->FieldByName(QStringLiteral("SpOperStatus_ID")).AsInteger());
        return r;
    }
    static QString Text(TMassOperFrm& AForm, int AID)
    {
        return AForm.FDataSet->Locate(QStringLiteral("ID"), Variant(AID))
            ? AForm.FDataSet->FieldByName(QStringLiteral("ResOperStr")).AsString()
            : QString();
    }
    static int ArgIndex(const QString& AMethod, const char* AName)
    {
        const auto* m = rpc::IDMInterface().Find(AMethod, rpc::TMemberKind::Method);
        for (std::size_t i = 0; i < m->Args.size(); ++i)
            if (m->Args[i].Name == AName)
                return int(i);
        return -1;
    }
    TMassOper DocOperation()
    {
        TMassOper o;
        ClearMassOper(o);
        o.ID = 3;
        o.Name = QStringLiteral("Добавление документа");
        o.ProcName = QStringLiteral("MassOperAddDocToObject");
        o.ParamsCardName = QStringLiteral("DOCPARAMS");
        o.SpReestrIDList = QStringLiteral("1, 2,3");
        o.ShowParamsCard = false;
        SetMassOperParam(
            o.Params, QStringLiteral("NDoc"), Variant(QStringLiteral("Д-7")), QStringLiteral("Д-7"), QStringLiteral("Номер"));
        SetMassOperParam(o.Params, QStringLiteral("Name"), Variant(QStringLiteral("Акт")), QStringLiteral("Акт"),
            QStringLiteral("Наименование"));
        return o;
    }
};

TEST(MassOperParams, TheListRoutinesAndTheRegisterListOfAnOperation)
{
    TMassOperParamList l;
    SetMassOperParam(l, QStringLiteral("A"), Variant(1), QStringLiteral("один"), QStringLiteral("Первый"));
    SetMassOperParam(l, QStringLiteral("B"), Variant::Null(), QString(), QStringLiteral("Второй"));
    SetMassOperParam(l, QStringLiteral("A"), Variant(2), QStringLiteral("два"), QString()); // the description stays
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Description, QStringLiteral("Первый"));
    EXPECT_EQ(MassOperParamsText(l), QStringLiteral("Первый: два"));
    EXPECT_TRUE(GetMassOperParamValue(l, QStringLiteral("a")).IsNull()); // names are exact
    EXPECT_FALSE(MassOperParamsAllNull(l));
    EXPECT_TRUE(MassOperParamsAllNull({}));
    EXPECT_EQ(ConvertParamValue(Variant(1), Variant(QStringLiteral("3"))).AsInteger(), 3);
    EXPECT_TRUE(ConvertParamValue(Variant(2), Variant(QStringLiteral("3"))).IsNull());
    EXPECT_TRUE(ConvertParamValue(Variant(1), Variant(QStringLiteral("x"))).IsNull());

    struct Case {
        const char* List;
        int Reestr;
        bool In;
    };
    for (const Case& c : {Case {"1, 2,3", 1, true}, Case {"1, 2,3", 2, true}, Case {"1, 2,3", 3, true}, Case {"1, 2", 12, false},
             Case {"12", 1, false}, Case {"", 1, false}})
        EXPECT_EQ(ReestrInList(QString::fromLatin1(c.List), c.Reestr), c.In) << c.List << " " << c.Reestr;
}

TEST_F(MassOperTest, DocumentStepsGoInTheServersOrderAndARunStopsAtAServerError)
{
    std::vector<TRecordedCall> calls;
    MassOperServerCall() = [&](const QString& AMethod, VariantArray& AArgs) {
        calls.push_back({AMethod, AArgs});
        const int key = AArgs[std::size_t(ArgIndex(AMethod, "Key_ID"))].AsInteger();
        if (key == 2 && calls.size() > 3)
            throw EOrmelError(QStringLiteral("нет связи с базой"));
        AArgs[std::size_t(ArgIndex(AMethod, "SpOperStatus_ID"))] = Variant(0);
        AArgs[std::size_t(ArgIndex(AMethod, "ResStr"))] = Variant(QStringLiteral("Операция выполнена!"));
        return Variant(0);
    };
    TMassOperFrm form;
    for (int id : {1, 2, 3})
        AddRow(form, id, 2);
    form.SetCurrentOperation(DocOperation());
    form.RunOperation();
    ASSERT_EQ(calls.size(), 3u) << Errors.join(QLatin1Char('|')).toStdString();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].Method, QStringLiteral("MassOperDocsTable"));
        const VariantArray& a = calls[i].Args;
        ASSERT_EQ(a.size(), 25u);
        EXPECT_EQ(a[0].AsInteger(), 1); // the user
        EXPECT_EQ(a[1].AsInteger(), 3);
        EXPECT_EQ(a[2].AsString(), QStringLiteral("MassOperAddDocToObject"));
        EXPECT_EQ(a[4].AsInteger(), int(i) + 1); // the running number
        EXPECT_EQ(a[6].AsInteger(), int(i) + 1); // the object
        EXPECT_EQ(a[7].AsString(), QStringLiteral("Д-7"));
        EXPECT_EQ(a[11].AsString(), QStringLiteral("Акт")); // the card's Name goes as the document's name
        EXPECT_TRUE(a[12].IsNull()); // not given: Null
        EXPECT_GT(a[22].AsInteger(), 0); // the journal of the run
    }
    EXPECT_EQ(Statuses(form), (std::vector<int> {0, 0, 0}));
    EXPECT_EQ(form.LastRunDone, 3);
    EXPECT_EQ(Infos.back(), QStringLiteral("Выполнение операции \"Добавление документа\" завершено!"));

    // object 2 fails: the run stops there, the first stays done, the third untouched
    calls.clear();
    form.SetCurrentOperation(DocOperation());
    calls.resize(3); // the recorder fails object 2 from now on
    try {
        form.RunOperation();
        FAIL() << "the run went on";
    } catch (const EOrmelError& e) {
        const QString t = QString::fromUtf8(e.what());
        EXPECT_TRUE(t.contains(QStringLiteral("Код объекта: 2"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Ошибка на сервере приложения!\r\nнет связи с базой"))) << t.toStdString();
        EXPECT_TRUE(t.startsWith(QStringLiteral("Ошибка при выполнении операции:\r\n\"Добавление документа\"")))
            << t.toStdString();
    }
    EXPECT_EQ(Statuses(form), (std::vector<int> {0, -1, -1}));
    EXPECT_EQ(form.FInitOperation.ID, 0); // disarmed
    // the rows are coloured by their status, the status column itself hidden
    QAbstractItemModel* m = form.MassOperGridDBTableView->model();
    EXPECT_EQ(form.RowColor(m->index(0, 0)), QColor(0xE2, 0xEF, 0xDA));
    EXPECT_FALSE(form.RowColor(m->index(1, 0)).isValid());
}

// Stopping a run: the object under way finishes, the rest stay untouched and are counted.
TEST_F(MassOperTest, AStoppedRunFinishesTheObjectUnderWayAndLeavesTheRest)
{
    TMassOperFrm form;
    int calls = 0;
    MassOperServerCall() = [&](const QString& AMethod, VariantArray& AArgs) {
        if (++calls == 2)
            form.StopRunBtn->click();
        AArgs[std::size_t(ArgIndex(AMethod, "SpOperStatus_ID"))] = Variant(0);
        AArgs[std::size_t(ArgIndex(AMethod, "ResStr"))] = Variant(QStringLiteral("Операция выполнена!"));
        return Variant(0);
    };
    for (int id : {1, 2, 3, 4})
        AddRow(form, id, 2);
    form.SetCurrentOperation(DocOperation());
    form.RunOperation();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Statuses(form), (std::vector<int> {0, 0, -1, -1}));
    EXPECT_EQ(form.LastRunDone, 2);
    EXPECT_EQ(form.LastRunLeft, 2);
    ASSERT_FALSE(Warnings.isEmpty());
    EXPECT_EQ(Warnings.back(),
        QStringLiteral("Выполнение операции \"Добавление документа\" прервано!\r\n\r\nНе обработано объектов: 2"));
    EXPECT_TRUE(form.StopRunBtn->isHidden());
}

// The plug-ins get the window's list, its gauge, and its operation menu as menu 1 alone.
TEST_F(MassOperTest, ThePlugInsReachTheListTheGaugeAndTheOperationMenu)
{
    TMassOperFrm form;
    for (int id : {1, 2, 3})
        AddRow(form, id, 2);
    plugins::TPluginMassOperFormHost* host = form.PluginHost();
    ASSERT_NE(host, nullptr);
    IOPMassOperForm* mass = host->Intf<IOPMassOperForm>();
    IOPDataSet* data = nullptr;
    ASSERT_EQ(mass->Data(&data), OP_S_OK);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->SetRecNo(2), OP_S_OK);
    OPString id = plugins::ToOP(QStringLiteral("ID"));
    int32_t value = 0;
    EXPECT_EQ(data->GetValueAsInt(id, &value), OP_S_OK);
    EXPECT_EQ(value, 2);
    OPStrFree(id);
    data->Release();
    EXPECT_EQ(form.FDataSet->RecordCount(), 3) << "the wrapper does not own the list";

    IOPProgressBar* gauge = nullptr;
    ASSERT_EQ(mass->GetProgressBar(&gauge), OP_S_OK);
    EXPECT_EQ(gauge->SetMax(10), OP_S_OK);
    EXPECT_EQ(gauge->SetPosition(4), OP_S_OK);
    EXPECT_EQ(form.ProgressBar->maximum(), 10);
    EXPECT_EQ(form.ProgressBar->value(), 4);
    EXPECT_EQ(mass->SetProgressBarVisible(OP_TRUE), OP_S_OK);
    EXPECT_FALSE(form.ProgressBar->isHidden());
    EXPECT_EQ(mass->SetProgressBarVisible(0), OP_S_OK);
    EXPECT_TRUE(form.ProgressBar->isHidden());

    IOPMenu* menu = host->Intf<IOPMenu>();
    OPString caption = plugins::ToOP(QStringLiteral("Операция модуля"));
    TOPMenuItemSettings settings {};
    settings.Caption = caption;
    settings.Enabled = OP_TRUE;
    settings.Visible = OP_TRUE;
    IOPMenuItem* item = nullptr;
    EXPECT_NE(menu->CreateItem(2, &settings, nullptr, nullptr, nullptr, -1, &item), OP_S_OK);
    OPErrorInfo e {};
    ASSERT_TRUE(OPGetErrorInfo(&e));
    EXPECT_EQ(plugins::FromOP(e.Description), QStringLiteral("IOPMenu.CreateItem: Неверный идентификатор меню"));
    OPFreeErrorInfo(&e);
    ASSERT_EQ(menu->CreateItem(1, &settings, nullptr, nullptr, nullptr, -1, &item), OP_S_OK);
    bool found = false;
    for (QAction* a : form.OperPM->actions())
        found = found || a->text() == QStringLiteral("Операция модуля");
    EXPECT_TRUE(found);
    item->Release();
    OPStrFree(caption);
}

TEST_F(MassOperTest, RegistersOutsideTheOperationAndRightsRefusedStopBeforeTheServer)
{
    int calls = 0;
    MassOperServerCall() = [&](const QString&, VariantArray&) {
        ++calls;
        return Variant(0);
    };
    TMassOperFrm form;
    AddRow(form, 101, 1);
    AddRow(form, 102, 12);
    TMassOper o = DocOperation();
    o.SpReestrIDList = QStringLiteral("1, 2");
    form.SetCurrentOperation(o);
    form.RunOperation();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Statuses(form), (std::vector<int> {-1, -101}));
    EXPECT_EQ(form.RowColor(form.MassOperGridDBTableView->model()->index(1, 0)), QColor(0xFF, 0xBB, 0xBD));
    EXPECT_EQ(Text(form, 102), QStringLiteral("Не предназначен для операции \"Добавление документа\""));
    EXPECT_EQ(Errors.back(),
        QStringLiteral("В списке объектов имеются объекты не предназначенные для данной операции (помечены красным фоном)!"));

    form.OnCheckRight = [](const TMassOper&, int AReestr) { return AReestr != 12; };
    o.SpReestrIDList = QStringLiteral("1,12");
    form.SetCurrentOperation(o);
    form.RunOperation();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Statuses(form), (std::vector<int> {-1, -102}));
    EXPECT_EQ(Text(form, 102), QStringLiteral("Отсутствуют права на операцию \"Добавление документа\""));
}

TEST_F(MassOperTest, FixedAndDefaultArgumentsOfTheSteps)
{
    TMassOper o;
    ClearMassOper(o);
    o.ID = 9;
    o.ParamsCardName = QStringLiteral("GETREESTRNUMBER");
    const TMassOperObject obj {55, 12, 0, 1};
    VariantArray a = MassOperCallArgs(o, obj, 1, 7, MassOperMethod(o.ParamsCardName));
    EXPECT_EQ(a[4].AsInteger(), 55);
    EXPECT_EQ(a[5].AsInteger(), 12); // the row's register
    EXPECT_EQ(a[6].AsString(), QStringLiteral("N")); // no parameter: "N"
    o.ParamsCardName = QStringLiteral("DOCCHANGEDETAILSPLAT");
    SetMassOperParam(o.Params, QStringLiteral("SpDocNapr_ID"), Variant(1), {}, {});
    a = MassOperCallArgs(o, obj, 1, 7, MassOperMethod(o.ParamsCardName));
    EXPECT_EQ(a[5].AsInteger(), 40);
    EXPECT_EQ(a[10].AsString(), QStringLiteral("Код=УИРПАПЗУ-2015"));
    o.ParamsCardName = QStringLiteral("EXCLUDECMC");
    SetMassOperParam(o.Params, QStringLiteral("NDoc"), Variant(QStringLiteral("1")), {}, {});
    a = MassOperCallArgs(o, obj, 1, 7, MassOperMethod(o.ParamsCardName));
    EXPECT_TRUE(a[7].IsNull()); // the document positions go as not given
    EXPECT_TRUE(MassOperMethod(QStringLiteral("NOSUCHCARD")).isEmpty());
    o.ParamsCardName = QStringLiteral("NOSUCHCARD");
    EXPECT_THROW(RunObjectStep(o, obj, 1, 7), EOrmelError);
    // a plot without a cadastral number reaches neither the map nor the server
    o.ParamsCardName = QStringLiteral("ROSREESTRLANDDATAINTOOBJ");
    int calls = 0;
    MassOperServerCall() = [&](const QString&, VariantArray&) {
        ++calls;
        return Variant(0);
    };
    const TMassOperRows rows = MassOperRows();
    MassOperRows() = [](const QString&) { return std::vector<VariantArray> {{Variant(QString())}}; };
    const TMassOperResult r = RunObjectStep(o, obj, 1, 7);
    MassOperRows() = rows;
    EXPECT_EQ(r.SpOperStatus_ID, 2);
    EXPECT_EQ(r.ResStr, QStringLiteral("Не указан кадастровый номер!"));
    EXPECT_EQ(calls, 0);
}

TEST_F(MassOperTest, TheObjectListAddsOnceRefusesClosedRowsAndSurvivesASaveAndLoad)
{
    TMassOperFrm form;
    // the menu of the demo book: its operations, none external
    EXPECT_NE(form.OperPM->findChild<QAction*>(QStringLiteral("Oper4")), nullptr);
    db::TClientDataSet source;
    source.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    source.FieldDefs().Add(QStringLiteral("SpReestr_ID"), TFieldType::ftInteger);
    source.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 64);
    source.FieldDefs().Add(QStringLiteral("IsClosed"), TFieldType::ftString, 1);
    source.CreateDataSet();
    for (int id : {112, 113, 114})
        source.AppendRecord(
            {Variant(id), Variant(2), Variant(QStringLiteral("Помещение ") + QString::number(id)), Variant(QStringLiteral("N"))});
    source.AppendRecord({Variant(5), Variant(2), Variant(QStringLiteral("Закрытый")), Variant(QStringLiteral("Y"))});
    source.AppendRecord({Variant::Null(), Variant(2), Variant(QStringLiteral("Без кода")), Variant(QStringLiteral("N"))});
    EXPECT_TRUE(form.AddAllObj(source, false, QStringLiteral("ID")));
    EXPECT_EQ(form.RecordCountLabel->text(), QStringLiteral("Записей: 3"));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Объект с кодом 5 закрыт!")});
    source.Locate(QStringLiteral("ID"), Variant(113));
    EXPECT_FALSE(form.AddObj(source, false, QStringLiteral("ID"))); // already there
    EXPECT_EQ(form.FDataSet->FieldByName(QStringLiteral("ID")).AsInteger(), 113);
    EXPECT_EQ(form.FDataSet->FieldByName(QStringLiteral("Reestr")).AsString(), QStringLiteral("Имущество"));
    db::TClientDataSet bare;
    bare.FieldDefs().Add(QStringLiteral("Code"), TFieldType::ftInteger);
    bare.CreateDataSet();
    EXPECT_FALSE(form.AddAllObj(bare, false, QStringLiteral("ID")));
    EXPECT_EQ(Errors.back(), QStringLiteral("В наборе данных отсутствует поле идентификатор обьекта!"));

    // a result, saved with the list, comes back cleared
    form.FDataSet->First();
    form.FDataSet->Edit();
    form.FDataSet->FieldByName(QStringLiteral("SpOperStatus_ID")).SetAsInteger(0);
    form.FDataSet->Post();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/list.bds");
    EXPECT_TRUE(form.SaveList(file));
    EXPECT_EQ(Infos.back(), QStringLiteral("Список объектов сохранен!"));
    form.ClearDataSet(false);
    EXPECT_EQ(form.RecordCountLabel->text(), QString());
    EXPECT_TRUE(form.LoadList(file));
    EXPECT_EQ(Statuses(form), (std::vector<int> {-1, -1, -1}));
    EXPECT_EQ(form.RecordCountLabel->text(), QStringLiteral("Записей: 3"));
    // taking one selected row off asks about "объект"
    QAbstractItemModel* m = form.MassOperGridDBTableView->model();
    form.MassOperGridDBTableView->selectionModel()->setCurrentIndex(
        m->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Answers = {1};
    form.DeleteObj(true);
    EXPECT_EQ(Questions.back(), QStringLiteral("Вы действительно хотите удалить объект из списка объектов?"));
    EXPECT_FALSE(form.FDataSet->Locate(QStringLiteral("ID"), Variant(113)));
    EXPECT_EQ(form.FDataSet->RecordCount(), 2);
    EXPECT_FALSE(form.LoadList(dir.path() + QStringLiteral("/none.bds")));
    EXPECT_EQ(Infos.back(), QStringLiteral("Файл с сохраненным списком объектов не найден!"));
}

TEST_F(MassOperTest, AnEmptyBookGivesOneDisabledItem)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "update SpMassOper set IsExternal = 'Y'");
    }
    TMassOperFrm form;
    const QList<QAction*> items = form.OperPM->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Операции отсутствуют!"));
    EXPECT_FALSE(items[0]->isEnabled());
}

TEST_F(MassOperTest, TheDocumentCardLocksChecksAndReturnsItsParameters)
{
    const TParamsCardDecl* decl = FindParamsCardDecl(QStringLiteral("docparams"));
    ASSERT_NE(decl, nullptr);
    TMassOper o;
    ClearMassOper(o);
    o.Code = MassOperCodeEDODoc;
    o.CannotEditParamList = QStringLiteral(" NDoc , SpDocType_ID ");
    SetMassOperParam(o.Params, QStringLiteral("NDoc"), Variant(QStringLiteral("15")), {}, {});
    SetMassOperParam(o.Params, QStringLiteral("OutNDoc"), Variant(QString()), {}, {}); // empty text: not written
    TMassOperParamsFrm card(*decl);
    card.Init(o, 2);
    QStringList disabled;
    for (const char* n : {"NDoc", "DDoc", "EndDat", "OutNDoc", "Name", "SpDocNapr_ID", "SpDocType_ID", "SpDocIst_ID",
             "SpDocState_ID", "Prim", "EDOInt_ID", "EDOGUID_ID"})
        if (!card.Editor(QString::fromLatin1(n))->isEnabled())
            disabled << QString::fromLatin1(n);
    EXPECT_EQ(disabled, (QStringList {QStringLiteral("NDoc"), QStringLiteral("SpDocType_ID")}));
    EXPECT_EQ(card.Value(QStringLiteral("NDoc")).AsString(), QStringLiteral("15"));
    EXPECT_TRUE(card.Value(QStringLiteral("OutNDoc")).IsNull());
    EXPECT_FALSE(card.DocOsnPanel->isHidden());

    // the direction is required; the GUID is braced or refused
    EXPECT_FALSE(card.CheckParams());
    EXPECT_EQ(Errors.back(), QStringLiteral("Направление документа обязательно должно быть указано!"));
    auto* napr = qobject_cast<QComboBox*>(card.Editor(QStringLiteral("SpDocNapr_ID")));
    ASSERT_GT(napr->count(), 1);
    napr->setCurrentIndex(1);
    auto* guid = qobject_cast<QLineEdit*>(card.Editor(QStringLiteral("EDOGUID_ID")));
    guid->setText(QStringLiteral("не GUID"));
    EXPECT_FALSE(card.CheckParams());
    EXPECT_EQ(Errors.back(), QStringLiteral("Некорректное значение параметра \"Код ЭДО (GUID)\"!"));
    guid->setText(QStringLiteral(" abcdef01-2345-6789-abcd-ef0123456789 "));
    EXPECT_TRUE(card.CheckParams());
    EXPECT_EQ(guid->text(), QStringLiteral("{abcdef01-2345-6789-abcd-ef0123456789}"));

    // the ticked base entities
    card.DocOsnGrid->setRowCount(0);
    for (int id : {3, 5, 7}) {
        auto* item = new QTableWidgetItem(QString::number(id));
        item->setData(Qt::UserRole, id);
        item->setCheckState(id == 5 ? Qt::Unchecked : Qt::Checked);
        card.DocOsnGrid->insertRow(card.DocOsnGrid->rowCount());
        card.DocOsnGrid->setItem(card.DocOsnGrid->rowCount() - 1, 0, item);
    }
    card.RunBtnClick();
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("DocOsnList")).AsString(), QStringLiteral(";3;7;"));
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("EDOGUID_ID")).AsString(),
        QStringLiteral("{abcdef01-2345-6789-abcd-ef0123456789}"));
    EXPECT_EQ(card.ResultParamList.size(), 15u);

    // as a sub-card: "OK", no base entities; nothing ticked gives an empty text
    TMassOperParamsFrm sub(*decl);
    sub.Init(o, 2, true);
    EXPECT_EQ(sub.RunBtn->text(), QStringLiteral("OK"));
    EXPECT_TRUE(sub.DocOsnPanel->isHidden());
}

TEST_F(MassOperTest, TheCardsOfTheOtherOperationsByTheirRules)
{
    // the subject kind card: always today
    {
        TMassOper o;
        ClearMassOper(o);
        SetMassOperParam(o.Params, QStringLiteral("Dat"), Variant(TDateTime::EncodeDate(2020, 1, 1)), {}, {});
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("OWNERSHOZVED")));
        card.Init(o, 2);
        EXPECT_EQ(card.Value(QStringLiteral("Dat")).AsDateTime(), TDateTime::Today());
    }
    // the cost: a decimal comma, an empty reference as Null, the base document's fourteen names
    {
        TMassOper o;
        ClearMassOper(o);
        SetMassOperParam(o.Params, QStringLiteral("ForCost_ID"), Variant(5), {}, {}); // never handed on
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("COSTPARAMS")));
        card.Init(o, 2);
        qobject_cast<QLineEdit*>(card.Editor(QStringLiteral("Summa")))->setText(QStringLiteral("1234,5"));
        EXPECT_FALSE(card.CheckParams());
        EXPECT_EQ(Errors.back(), QStringLiteral("Тип показателя обязательно должен быть указан!"));
        qobject_cast<QComboBox*>(card.Editor(QStringLiteral("SpCost_ID")))->setCurrentIndex(1);
        EXPECT_FALSE(card.CheckParams());
        EXPECT_EQ(Errors.back(), QStringLiteral("Дата обязательно должна быть указан!"));
        card.SetValue(QStringLiteral("Dat_In"), Variant(TDateTime::EncodeDate(2026, 1, 1)));
        card.RunBtnClick();
        ASSERT_EQ(card.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("Summa")).AsFloat(), 1234.5);
        EXPECT_TRUE(GetMassOperParamValue(card.ResultParamList, QStringLiteral("ForCost_ID")).IsNull());
        EXPECT_GE(FindMassOperParam(card.ResultParamList, QStringLiteral("DocEndDat")), 0);
        EXPECT_GE(FindMassOperParam(card.ResultParamList, QStringLiteral("SpDocsTemplate_ID")), 0);
    }
    // the owners: the balance holder refused; a second document's presets read back under either name
    // (the card's own names or the names its result hands on)
    for (const char* prefix : {"DopDoc", "Dop"}) {
        const QString p = QString::fromLatin1(prefix);
        TMassOper o;
        ClearMassOper(o);
        SetMassOperParam(o.Params, QStringLiteral("UrFiz_ID"), Variant(301), {}, {});
        SetMassOperParam(o.Params, QStringLiteral("SpOwnerType_ID"), Variant(1), {}, {});
        SetMassOperParam(o.Params, p + QStringLiteral("EndDat"), Variant(TDateTime::EncodeDate(2030, 5, 1)), {}, {});
        SetMassOperParam(o.Params, p + QStringLiteral("Name"), Variant(QStringLiteral("Доп")), QStringLiteral("Доп"), {});
        SetMassOperParam(o.Params, p + QStringLiteral("Prim"), Variant(QStringLiteral("примечание")), {}, {});
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("OWNERSPARAMS")));
        card.Init(o, 2);
        EXPECT_FALSE(card.CheckParams());
        EXPECT_EQ(Errors.back(), QStringLiteral("Тип субъекта \"Балансодержатель\" в данной массовой операции запрещен!"));
        qobject_cast<QComboBox*>(card.Editor(QStringLiteral("SpOwnerType_ID")))->setCurrentIndex(0);
        card.FillResultParamList();
        EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("DopDocEndDat")).AsDateTime(),
            TDateTime::EncodeDate(2030, 5, 1))
            << prefix;
        EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("DopDocName")).AsString(), QStringLiteral("Доп"))
            << prefix;
        EXPECT_EQ(
            GetMassOperParamValue(card.ResultParamList, QStringLiteral("DopDocPrim")).AsString(), QStringLiteral("примечание"))
            << prefix;
    }
    // the address: the ticked parts
    {
        TMassOper o;
        ClearMassOper(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("ADRPARAMS")));
        card.Init(o, 2);
        for (const QString& n : card.UseNames)
            card.UseBox(n)->setChecked(
                n == QLatin1String("PostIndex") || n == QLatin1String("SpGorod_ID") || n == QLatin1String("SpStreet_ID"));
        card.SetValue(QStringLiteral("SpAdrType_ID"), Variant(0));
        card.FillResultParamList();
        EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("UsedFields")).AsString(),
            QStringLiteral(";PostIndex;SpGorod_ID;SpStreet_ID;"));
    }
    // the state change: the book's default under the procedure's name
    {
        TMassOper o;
        ClearMassOper(o);
        SetMassOperParam(o.Params, QStringLiteral("NewSpState_ID"), Variant(3), QStringLiteral("Архивный"), {});
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("CHANGESTATE")));
        card.Init(o, 2);
        EXPECT_EQ(card.Value(QStringLiteral("SpState_ID")).AsInteger(), 3);
    }
    // every code of the run has its card
    for (const char* code : {"DOCPARAMS", "SETTLEDESTATEINTENTION", "SETTLEDESTATEFACT", "WRITEDOWNESTATE", "ADRPARAMS",
             "DOCRECEIPTNOTIFICATION", "GETREESTRNUMBER", "SERVITUDE", "PODREESTRPARAMS", "CHECKSPARAMS", "OBJLANDPARAMS",
             "CHANGESTATE", "POMTYPEKIND", "EXCLUDECMC", "OWNERSHOZVED", "ROSREESTRLANDDATAINTODOG", "ROSREESTRLANDDATAINTOOBJ",
             "ISNOREGPARAMS", "CLASSIFICATIONPARAMS", "COSTPARAMS", "MERGTWINAPPARTPARAMS", "OWNERSPARAMS"})
        EXPECT_NE(FindParamsCardDecl(QString::fromLatin1(code)), nullptr) << code;
}

TEST_F(MassOperTest, TheTreasuryLocksItsRightOfUseAndAnotherSubjectUnlocksIt)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "delete from Const where WorkName in ('Kazna_ID', 'SpHozVed_ID_ForKazna')");
        PgExec(c.get(),
            "insert into Const (ID, WorkName, Val) values ((select max(ID) + 1 from Const), 'Kazna_ID', '300'),"
            " ((select max(ID) + 2 from Const), 'SpHozVed_ID_ForKazna', '3')");
    }
    services::ClearConstCache();
    TMassOper o;
    ClearMassOper(o);
    SetMassOperParam(o.Params, QStringLiteral("UrFiz_ID"), Variant(300), {}, {});
    TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("SETTLEDESTATEFACT")));
    card.Init(o, 2);
    EXPECT_EQ(card.Value(QStringLiteral("SpHozVed_ID")).AsInteger(), 3);
    EXPECT_FALSE(card.Editor(QStringLiteral("SpHozVed_ID"))->isEnabled());
    EXPECT_TRUE(card.Editor(QStringLiteral("SpVidSob_ID"))->isEnabled()); // no kind of ownership set
    auto* subj = qobject_cast<QLineEdit*>(card.Editor(QStringLiteral("UrFiz_ID")));
    // typed: the subject is looked up and shown by its name
    subj->setText(QStringLiteral("301"));
    subj->setModified(true);
    emit subj->editingFinished();
    EXPECT_TRUE(Errors.isEmpty() && Warnings.isEmpty()) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        card.ShownName(QStringLiteral("UrFiz_ID")), QString::fromStdString(Sql("select FullName from UrFiz where ID = 301")));
    EXPECT_TRUE(card.Editor(QStringLiteral("SpHozVed_ID"))->isEnabled());
    EXPECT_EQ(card.Value(QStringLiteral("SpHozVed_ID")).AsInteger(), 3); // the value stays
}

TEST_F(MassOperTest, TheShownRowsOfAViewGoInTheirOrder)
{
    db::TClientDataSet source;
    source.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    source.FieldDefs().Add(QStringLiteral("SpReestr_ID"), TFieldType::ftInteger);
    source.CreateDataSet();
    for (int id : {30, 10, 20})
        source.AppendRecord({Variant(id), Variant(2)});
    ui::TOrmelGrid grid;
    grid.ActiveView()->SetDataSet(&source);
    TMassOperFrm form;
    EXPECT_TRUE(form.AddShowingObj(grid.ActiveView(), false, QStringLiteral("ID")));
    std::vector<int> ids;
    for (form.FDataSet->First(); !form.FDataSet->Eof(); form.FDataSet->Next())
        ids.push_back(form.FDataSet->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(ids, (std::vector<int> {30, 10, 20}));
    EXPECT_FALSE(form.AddShowingObj(grid.ActiveView(), false, QStringLiteral("Code")));
    EXPECT_EQ(Errors.back(), QStringLiteral("В наборе данных отсутствует поле идентификатор обьекта!"));
}

// The checks of the cards in their order: errors keep the card open, a question's "Да" cancels.
TEST_F(MassOperTest, EachCardRefusesWhatItsRulesRefuse)
{
    struct TCase {
        const char* Code;
        std::function<void(TMassOper&)> Presets;
        std::function<void(TMassOperParamsFrm&)> Edit;
        std::deque<int> Answers; // 1 "Да", 2 "Нет"
        const char* Error; // the last error, or nullptr
        const char* Question; // the last question, or nullptr
        bool Passes;
    };
    const auto subject
        = [](TMassOper& AOper) { SetMassOperParam(AOper.Params, QStringLiteral("UrFiz_ID"), Variant(301), {}, {}); };
    const auto none = [](TMassOper&) {};
    const auto same = [](TMassOperParamsFrm&) {};
    const auto withDoc = [](TMassOperParamsFrm& ACard) {
        SetMassOperParam(ACard.DocOper.Params, QStringLiteral("NDoc"), Variant(QStringLiteral("7")), {}, {});
    };
    const auto withDopDoc = [](TMassOperParamsFrm& ACard) {
        SetMassOperParam(ACard.DopDocOper.Params, QStringLiteral("NDoc"), Variant(QStringLiteral("7")), {}, {});
    };
    const std::vector<TCase> cases = {
        {"SETTLEDESTATEINTENTION", none, same, {}, "Субъект права обязательно должен быть указан!", nullptr, false},
        {"SETTLEDESTATEINTENTION", subject, same, {1}, nullptr,
            "Ни один из параметров документа-основания не указан!\r\rОтменить выполнение операции?", false},
        {"SETTLEDESTATEINTENTION", subject, same, {2, 2}, nullptr,
            "Дата начала действия не указана!\r\rОтменить выполнение операции?", true},
        {"SETTLEDESTATEFACT", subject, same, {}, "Дата начала действия обязательно должна быть указана!", nullptr, false},
        {"SETTLEDESTATEFACT", subject,
            [](TMassOperParamsFrm& ACard) { ACard.SetValue(QStringLiteral("Dat"), Variant(TDateTime::EncodeDate(2026, 1, 1))); },
            {2}, nullptr,
            "Ни один из параметров документа-основания исключения текущего субъекта не указан!\r\rОтменить выполнение операции?",
            true},
        {"WRITEDOWNESTATE", none, withDopDoc, {}, "Ни один из параметров документа-основания не указан!", nullptr, false},
        {"WRITEDOWNESTATE", none, withDoc, {}, "Причина списания не указана!", nullptr, false},
        {"CHECKSPARAMS", none, same, {}, "Признак обязательно должен быть указан!", nullptr, false},
        {"OBJLANDPARAMS", none, same, {}, "Земельный участок обязательно должен быть указан!", nullptr, false},
        {"CHANGESTATE", none, same, {}, "Новое состояние обязательно должно быть указано!", nullptr, false},
        {"CHANGESTATE",
            [](TMassOper& AOper) { SetMassOperParam(AOper.Params, QStringLiteral("SpState_ID"), Variant(3), {}, {}); }, same,
            {2, 1}, nullptr, "Дата не указана!\r\n\r\nОтменить выполнение операции?", false},
        {"CHANGESTATE",
            [](TMassOper& AOper) { SetMassOperParam(AOper.Params, QStringLiteral("SpState_ID"), Variant(1), {}, {}); }, same, {},
            nullptr, nullptr, true},
        {"POMTYPEKIND", none, same, {}, "Необходимо указать используемые в операции атрибуты (галочка справа)!", nullptr, false},
        {"DOCRECEIPTNOTIFICATION", none, same, {}, "Не указан период!", nullptr, false},
        {"ADRPARAMS", none, same, {}, "Тип адреса не указан!", nullptr, false},
        {"ADRPARAMS", none,
            [](TMassOperParamsFrm& ACard) {
                ACard.SetValue(QStringLiteral("SpAdrType_ID"), Variant(0));
                for (const QString& n : ACard.UseNames)
                    ACard.UseBox(n)->setChecked(false);
            },
            {}, "Укажите используемые поля!", nullptr, false},
        {"CLASSIFICATIONPARAMS", none, same, {}, "Категория обязательно должна быть указана!", nullptr, false},
        {"CLASSIFICATIONPARAMS", none,
            [](TMassOperParamsFrm& ACard) {
                ACard.SetValue(QStringLiteral("SpClassificationCategory_ID"), Variant(1));
                ACard.LookupChanged(QStringLiteral("SpClassificationCategory_ID"));
            },
            {}, "Элемент обязательно должен быть указан!", nullptr, false},
        {"OWNERSPARAMS", none, same, {}, "Субъект права обязательно должен быть указан!", nullptr, false},
        {"OWNERSPARAMS", subject,
            [](TMassOperParamsFrm& ACard) {
                ACard.SetValue(QStringLiteral("SpOwnerType_ID"), Variant(3));
                for (const char* n : {"SpHozVed_ID", "SpVidSob_ID"})
                    qobject_cast<QComboBox*>(ACard.Editor(QString::fromLatin1(n)))->setCurrentIndex(1);
                ACard.SetValue(QStringLiteral("Dat"), Variant(TDateTime::EncodeDate(2026, 1, 1)));
                SetMassOperParam(ACard.DopDocOper.Params, QStringLiteral("NDoc"), Variant(QStringLiteral("7")), {}, {});
            },
            {}, "Если указан дополнительный документ, то должен быть указан и основной!", nullptr, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " " + (c.Error ? c.Error : c.Question ? c.Question : "passes"));
        Errors.clear();
        Questions.clear();
        TMassOper o;
        ClearMassOper(o);
        c.Presets(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QString::fromLatin1(c.Code)));
        card.Init(o, 2);
        c.Edit(card);
        Answers = c.Answers;
        EXPECT_EQ(card.CheckParams(), c.Passes);
        EXPECT_EQ(Errors.isEmpty() ? QString() : Errors.back(), c.Error ? QString::fromUtf8(c.Error) : QString());
        EXPECT_EQ(Questions.isEmpty() ? QString() : Questions.back(), c.Question ? QString::fromUtf8(c.Question) : QString());
    }
    Answers.clear();
}

// What the cards start from and hand on beyond the typed values.
TEST_F(MassOperTest, TheCardsStartValuesAndTheirDependentFields)
{
    const auto preset = [](TMassOper& AOper, const char* AName, const Variant& AValue) {
        SetMassOperParam(AOper.Params, QString::fromLatin1(AName), AValue, {}, {});
    };
    // the fact card: its fixed values whatever the presets, the subject shown by its name
    {
        TMassOper o;
        ClearMassOper(o);
        preset(o, "UrFiz_ID", Variant(301));
        preset(o, "IsSpisOut", Variant(QStringLiteral("Y")));
        preset(o, "CopyInvNum", Variant(QStringLiteral("Y")));
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("SETTLEDESTATEFACT")));
        card.Init(o, 2);
        card.FillResultParamList();
        EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("IsSpisOut")).AsString(), QStringLiteral("N"));
        EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("CopyInvNum")).AsString(), QStringLiteral("N"));
        EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("BuhSpKOSGU_ID")).AsInteger(), 1);
        const QString name = QString::fromStdString(Sql("select FullName from UrFiz where ID = 301"));
        EXPECT_EQ(card.ShownName(QStringLiteral("UrFiz_ID")), name);
        EXPECT_EQ(GetMassOperParam(card.ResultParamList, QStringLiteral("UrFiz_ID")).ValueStr, name);
    }
    // the check mark starts as setting it
    {
        TMassOper o;
        ClearMassOper(o);
        preset(o, "IsDel", Variant(QStringLiteral("Y")));
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("CHECKSPARAMS")));
        card.Init(o, 2);
        EXPECT_EQ(card.Value(QStringLiteral("IsDel")).AsString(), QStringLiteral("N"));
    }
    // the state: the subjects' states for a register of subjects; a state without reasons drops date and reason
    {
        const int subjects = std::stoi(Sql("select min(ID) from cfg.SpType where cfgSpQueryName_ID = 4"));
        TMassOper o;
        ClearMassOper(o);
        preset(o, "SpState_ID", Variant(1));
        preset(o, "Dat", Variant(TDateTime::EncodeDate(2026, 1, 1)));
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("CHANGESTATE")));
        card.Init(o, subjects);
        EXPECT_EQ(card.StateList, QStringLiteral("SpStateSubjMDS"));
        auto* states = qobject_cast<QComboBox*>(card.Editor(QStringLiteral("SpState_ID")));
        EXPECT_EQ(states->count() - 1, services::SpStateMemDS(QStringLiteral("SpStateSubjMemDS")).RecordCount());
        EXPECT_TRUE(card.Value(QStringLiteral("Dat")).IsNull());
        EXPECT_FALSE(card.Editor(QStringLiteral("SpReason_ID"))->isEnabled());
        TMassOperParamsFrm objects(*FindParamsCardDecl(QStringLiteral("CHANGESTATE")));
        objects.Init(o, 2);
        EXPECT_EQ(objects.StateList, QStringLiteral("SpStateObjMDS"));
        // state 3: archive reasons
        objects.SetValue(QStringLiteral("SpState_ID"), Variant(3));
        objects.LookupChanged(QStringLiteral("SpState_ID"));
        EXPECT_TRUE(objects.Editor(QStringLiteral("SpReason_ID"))->isEnabled());
        EXPECT_EQ(qobject_cast<QComboBox*>(objects.Editor(QStringLiteral("SpReason_ID")))->count() - 1,
            std::stoi(Sql("select count(*) from SpArhReason")));
    }
    // type and kind: a chosen type ticks its box
    {
        TMassOper o;
        ClearMassOper(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("POMTYPEKIND")));
        card.Init(o, 2);
        qobject_cast<QComboBox*>(card.Editor(QStringLiteral("SpPomType_ID")))->setCurrentIndex(1);
        card.LookupChanged(QStringLiteral("SpPomType_ID"));
        EXPECT_TRUE(card.CheckParams());
        card.FillResultParamList();
        EXPECT_EQ(GetMassOperParam(card.ResultParamList, QStringLiteral("IsUseType")).ValueStr, QStringLiteral("Да"));
        EXPECT_EQ(GetMassOperParam(card.ResultParamList, QStringLiteral("IsUseKind")).ValueStr, QStringLiteral("Нет"));
    }
    // the receipt: this year, the period locked by the operation
    {
        TMassOper o;
        ClearMassOper(o);
        preset(o, "God", Variant(2001));
        o.CannotEditParamList = QStringLiteral("SpPeriod_ID");
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("DOCRECEIPTNOTIFICATION")));
        card.Init(o, 2);
        EXPECT_EQ(card.Value(QStringLiteral("God")).AsInteger(), QDate::currentDate().year());
        EXPECT_FALSE(card.Editor(QStringLiteral("SpPeriod_ID"))->isEnabled());
        EXPECT_TRUE(card.Editor(QStringLiteral("Prim"))->isEnabled());
    }
    // the classification: a category of one element fills it, an element switches the category, a
    // category that needs none hides the element
    {
        TMassOper o;
        ClearMassOper(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("CLASSIFICATIONPARAMS")));
        card.Init(o, 2);
        card.SetValue(QStringLiteral("SpClassificationCategory_ID"), Variant(3));
        card.LookupChanged(QStringLiteral("SpClassificationCategory_ID"));
        EXPECT_EQ(card.Value(QStringLiteral("SpClassification_ID")).AsInteger(), 4);
        card.SetValue(QStringLiteral("SpClassification_ID"), Variant(3));
        card.LookupChanged(QStringLiteral("SpClassification_ID"));
        EXPECT_EQ(card.Value(QStringLiteral("SpClassificationCategory_ID")).AsInteger(), 2);
        card.SetValue(QStringLiteral("SpClassification_ID"), Variant::Null());
        card.SetValue(QStringLiteral("SpClassificationCategory_ID"), Variant(4));
        card.LookupChanged(QStringLiteral("SpClassificationCategory_ID"));
        EXPECT_TRUE(card.Editor(QStringLiteral("SpClassification_ID"))->isHidden());
        EXPECT_TRUE(card.CheckParams());
    }
    // the address: the object's own address, every part but the flat ticked, area and town settlement
    // not offered without the extended address
    {
        const int obj = std::stoi(Sql("select min(Key_ID) from Adr where SpAdrType_ID = 0 and PostIndex is not null"));
        TMassOper o;
        ClearMassOper(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("ADRPARAMS")));
        card.Init(o, 2, false, obj);
        EXPECT_EQ(card.Value(QStringLiteral("PostIndex")).AsString(),
            QString::fromStdString(Sql("select PostIndex from Adr where SpAdrType_ID = 0 and Key_ID = " + std::to_string(obj))));
        EXPECT_FALSE(card.UseBox(QStringLiteral("Kv"))->isChecked());
        EXPECT_FALSE(card.Editor(QStringLiteral("Kv"))->isEnabled());
        EXPECT_TRUE(card.UseBox(QStringLiteral("Dom"))->isChecked());
        card.FillResultParamList();
        EXPECT_EQ(card.ResultParamList.front().Name, QStringLiteral("UsedFields"));
        EXPECT_EQ(card.ResultParamList.front().Value.AsString(),
            QStringLiteral(";PostIndex;SpGorod_ID;SpRai_ID;SpStreet_ID;Dom;Litera;AdrOther;"));
    }
}

// The FIAS address card: the hierarchy ticks as a chain, the corner order and the extra fields follow
// the address type and the register, and its result written through the server reaches every part.
TEST_F(MassOperTest, TheFIASAddressCardTicksItsHierarchyAndWritesTheWholeAddress)
{
    const auto ticked = [](TMassOperAdrParamsFIASFrm& ACard) {
        QString r;
        for (int i = 0; i < ACard.FieldsGrid->rowCount(); ++i)
            r += ACard.FieldsGrid->item(i, 0)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        return r;
    };
    Sql("update Const set Val = '№ участка|5, 7' where WorkName = 'AdrDopField1Show'; select 1");
    services::ClearConstCache();
    TMassOper o;
    ClearMassOper(o);
    {
        TMassOperAdrParamsFIASFrm card;
        card.Init(o, 0, false, 6);
        EXPECT_TRUE(card.DopField1Edit->isHidden());
        EXPECT_EQ(card.FieldsRow(QStringLiteral("DopField1")), -1) << "a register outside the list drops the row";
    }
    for (int reestr : {5, 7}) {
        TMassOperAdrParamsFIASFrm card;
        card.Init(o, 0, true, reestr);
        EXPECT_FALSE(card.DopField1Edit->isHidden()) << reestr;
        EXPECT_EQ(card.FieldsGrid->item(card.FieldsRow(QStringLiteral("DopField1")), 0)->text(), QStringLiteral("№ участка"));
        EXPECT_EQ(card.RunBtn->text(), QStringLiteral("Ok"));
    }
    {
        TMassOperAdrParamsFIASFrm card;
        card.Init(o, 0, false, 57);
        EXPECT_TRUE(card.DopField1Edit->isHidden()) << "57 is not register 5 or 7";
    }

    // an object of a register the address operation (6) is meant for: the server's step asks it
    const int obj = std::stoi(Sql("select min(a.Key_ID) from Adr a join Appart p on p.ID = a.Key_ID"
                                  " where a.SpAdrType_ID = 0 and a.Dom is not null and p.SpReestr_ID in (1, 2, 20, 110)"));
    TMassOperAdrParamsFIASFrm card;
    card.Init(o, obj, false, 5);
    EXPECT_EQ(card.Shown[QStringLiteral("Dom")]->text(),
        QString::fromStdString(Sql("select Dom from Adr where SpAdrType_ID = 0 and Key_ID = " + std::to_string(obj))));
    EXPECT_EQ(card.FieldsGrid->rowCount(), 17); // thirteen of the hierarchy, the note, the index, one extra field, the corner
    EXPECT_EQ(ticked(card), QStringLiteral("11111111111111110")) << "the corner order only for a corner address";

    // clearing the region clears the hierarchy; ticking row 5 ticks rows 1 to 4
    card.SetSelected(0, false);
    EXPECT_EQ(ticked(card), QStringLiteral("00000000000001110"));
    card.SetSelected(4, true);
    EXPECT_EQ(ticked(card), QStringLiteral("11111000000001110"));
    card.SetSelected(12, true);
    card.SetSelected(7, false); // the street: house, building, block, flat and room go with it
    EXPECT_EQ(ticked(card), QStringLiteral("11111110000001110"));
    card.SetSelected(14, false); // beyond the hierarchy a row stands alone
    EXPECT_EQ(ticked(card), QStringLiteral("11111110000001010"));

    const int corner = services::SystemConsts().CornerAdrTypeID;
    services::SystemConsts().CornerAdrTypeID = 3;
    card.ApplyCornerRule(3);
    EXPECT_FALSE(card.SequenceCornerEdit->isHidden());
    EXPECT_TRUE(card.IsSelected(QStringLiteral("SequenceCorner")));
    card.ApplyCornerRule(1);
    EXPECT_TRUE(card.SequenceCornerEdit->isHidden());
    EXPECT_FALSE(card.IsSelected(QStringLiteral("SequenceCorner")));
    services::SystemConsts().CornerAdrTypeID = corner;

    // the hierarchy is named whole even where not ticked, so the server clears what is not sent
    ASSERT_TRUE(card.FillResultParamList());
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("UsedFields")).AsString(),
        QStringLiteral(";SpAreaRegion_ID;SpAreaRaion_ID;SpAreaSelsovet_ID;SpGorod_ID;SpRai_ID;SpNP_ID;SpPlanStruct_ID;"
                       "SpStreet_ID;SpDom_ID;AdrOther;DopField1;SpArea_ID;"));
    EXPECT_EQ(FindMassOperParam(card.ResultParamList, QStringLiteral("SpStreet_ID")), -1);
    EXPECT_GE(FindMassOperParam(card.ResultParamList, QStringLiteral("SpNp_ID")), 0) << "the settlement under the step's name";

    // the whole address through the server: the region gives the area, block and room are written
    for (int r = 0; r < card.FieldsGrid->rowCount(); ++r)
        card.SetSelected(r, true);
    card.ApplyCornerRule(0);
    const int region = std::stoi(Sql("select min(ID) from SpArea"));
    card.AdrData->Edit();
    card.AdrData->FieldByName(QStringLiteral("SpAreaRegion_ID")).SetValue(Variant(region));
    card.AdrData->FieldByName(QStringLiteral("SpAreaRaion_ID")).Clear();
    card.AdrData->FieldByName(QStringLiteral("SpAreaSelsovet_ID")).Clear();
    card.AdrData->FieldByName(QStringLiteral("Korpus")).SetValue(Variant(QStringLiteral("к2")));
    card.AdrData->FieldByName(QStringLiteral("Room")).SetValue(Variant(QStringLiteral("пом.3")));
    card.AdrData->Post();
    card.DopField1Edit->setText(QStringLiteral("уч.5"));
    ASSERT_TRUE(card.FillResultParamList());
    o.ProcName = QStringLiteral("MassOperAddChangeAddress");
    o.ParamsCardName = QStringLiteral("ADRPARAMS");
    o.ID = 6;
    o.Params = card.ResultParamList;
    Sql("insert into MassOper (ID, SpMassOper_ID, User_ID, DatOper) values (7801, 6, 1, now()); select 1");
    const TMassOperResult r = RunObjectStep(o, {obj, 2, 0, 1}, 1, 7801);
    EXPECT_EQ(r.SpOperStatus_ID, 0) << r.ResStr.toStdString();
    EXPECT_EQ(Sql("select concat_ws('|', SpAreaRegion_ID, SpArea_ID, Korpus, Room, DopField1) from Adr where SpAdrType_ID = 0"
                  " and Key_ID = "
                  + std::to_string(obj)),
        std::to_string(region) + "|" + std::to_string(region) + "|к2|пом.3|уч.5");
    Sql("update Const set Val = '' where WorkName = 'AdrDopField1Show'; select 1");
    services::ClearConstCache();
}

// The run opens the FIAS card when the system works with FIAS addresses, else the plain one.
TEST_F(MassOperTest, TheAddressOperationOpensTheCardOfTheAddressKind)
{
    TMassOper o;
    ClearMassOper(o);
    o.ParamsCardName = QStringLiteral("ADRPARAMS");
    const int obj = std::stoi(Sql("select min(Key_ID) from Adr where SpAdrType_ID = 0"));
    for (const char* use : {"N", "Y"}) {
        Sql(std::string("delete from Const where WorkName = 'UseFIASAdr'; insert into Const (ID, SpConstType_ID, WorkName, Name,"
                        " Val, CanModify) select max(ID) + 1, 1, 'UseFIASAdr', 'UseFIASAdr', '")
            + use + "', 'Y' from Const; select 1");
        services::ClearConstCache();
        QString seen;
        QTimer press;
        press.setInterval(50);
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen = w->objectName();
                if (auto* fias = dynamic_cast<TMassOperAdrParamsFIASFrm*>(w))
                    fias->RunBtn->click();
                else if (auto* plain = dynamic_cast<TMassOperParamsFrm*>(w)) {
                    plain->SetValue(QStringLiteral("SpAdrType_ID"), Variant(0));
                    plain->RunBtn->click();
                }
            }
        });
        press.start();
        EXPECT_TRUE(OpenParamsCard(o, obj, 2)) << use << Errors.join(QLatin1Char('|')).toStdString();
        press.stop();
        EXPECT_EQ(seen,
            std::string_view(use) == "Y" ? QStringLiteral("MassOperAdrParamsFIASFrm") : QStringLiteral("MassOperAdrParamsFrm"));
        EXPECT_EQ(GetMassOperParamValue(o.Params, QStringLiteral("UsedFields"))
                      .AsString()
                      .contains(QStringLiteral(";SpAreaRegion_ID;")),
            std::string_view(use) == "Y");
    }
}

// A document template fills the document card, returns its code, and one whose documents may not be
// edited locks every editor.
TEST_F(MassOperTest, ADocumentTemplateFillsTheDocumentCard)
{
    TMassOper o;
    ClearMassOper(o);
    TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("DOCPARAMS")));
    card.Init(o, 1);
    EXPECT_TRUE(card.AddFromTemplateBtn->isEnabled());
    TOrmelMemDataSet t;
    t.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    t.AddField(QStringLiteral("NDoc"), TFieldType::ftString, 64);
    t.AddField(QStringLiteral("Name"), TFieldType::ftString, 256);
    t.AddField(QStringLiteral("SpDocNapr_ID"), TFieldType::ftInteger);
    t.AddField(QStringLiteral("CanDocsEdit"), TFieldType::ftString, 1);
    t.CreateDataSet();
    const int napr = std::stoi(Sql("select min(ID) from SpDocNapr"));
    t.AppendRecord({Variant(2), Variant(QStringLiteral("Т-1")), Variant(QStringLiteral("Распоряжение")), Variant(napr),
        Variant(QStringLiteral("N"))});
    card.ApplyDocsTemplate(t);
    EXPECT_EQ(card.Value(QStringLiteral("NDoc")).AsString(), QStringLiteral("Т-1"));
    EXPECT_EQ(card.Value(QStringLiteral("SpDocNapr_ID")).AsInteger(), napr);
    EXPECT_FALSE(card.Editor(QStringLiteral("NDoc"))->isEnabled());
    card.RunBtnClick();
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("SpDocsTemplate_ID")).AsInteger(), 2);
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("Name")).AsString(), QStringLiteral("Распоряжение"));
    t.Edit();
    t.FieldByName(QStringLiteral("CanDocsEdit")).SetValue(Variant(QStringLiteral("Y")));
    t.Post();
    card.ApplyDocsTemplate(t);
    EXPECT_TRUE(card.Editor(QStringLiteral("NDoc"))->isEnabled());
}

// "..." of a lookup opens its book in choose mode, under the value it depends on, and takes the
// chosen row; a district of another town is refused; the button follows its editor's lock.
TEST_F(MassOperTest, TheBookChoosersOfTheLookups)
{
    QStringList seen;
    int answer = 0;
    services::RegisterServiceWindow(QStringLiteral("TSprFrm"), [&seen, &answer] {
        struct TBook : services::IServiceWindow {
            QStringList& S;
            int Answer;
            TBook(QStringList& A, int AAnswer)
                : S(A)
                , Answer(AAnswer)
            {
            }
            bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
            {
                S << AArgs.at(0).AsString() + QLatin1Char('|') + AArgs.at(1).AsString() + QLatin1Char('|')
                        + AArgs.at(5).AsString() + QLatin1Char('|') + AArgs.at(6).AsString();
                services::SprChoice().Choose = true;
                services::SprChoice().ID = Answer;
                services::SprChoice().Name = Variant(QStringLiteral("о передаче"));
                return true;
            }
            int ShowModal() override { return 1; }
        };
        return std::make_unique<TBook>(seen, answer);
    });
    TMassOper o;
    ClearMassOper(o);
    {
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("COSTPARAMS")));
        card.Init(o, 2);
        answer = 2;
        EXPECT_TRUE(card.ChooseFromBook(QStringLiteral("SpCost_ID")));
        EXPECT_EQ(card.Value(QStringLiteral("SpCost_ID")).AsInteger(), 2);
        EXPECT_EQ(seen.back(), QStringLiteral("SpCost|Справочник экономических показателей|-1|-1"));
    }
    {
        // a name template goes to the end of the document's name
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("DOCPARAMS")));
        card.Init(o, 2);
        card.SetValue(QStringLiteral("Name"), Variant(QStringLiteral("Акт ")));
        EXPECT_TRUE(card.ChooseFromBook(QStringLiteral("Name")));
        EXPECT_EQ(card.Value(QStringLiteral("Name")).AsString(), QStringLiteral("Акт о передаче"));
        EXPECT_EQ(seen.back(), QStringLiteral("SpDocName|Справочник шаблонов наименований документов|-1|-1"));
    }
    {
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("ADRPARAMS")));
        card.Init(o, 2);
        card.SetValue(QStringLiteral("SpGorod_ID"), Variant(1));
        answer = 1;
        EXPECT_TRUE(card.ChooseFromBook(QStringLiteral("SpStreet_ID")));
        EXPECT_EQ(seen.back(), QStringLiteral("SpStreet|Справочник улиц|1|-1")) << "the town's streets, no settlement";
        answer = 2;
        EXPECT_TRUE(card.ChooseFromBook(QStringLiteral("SpRai_ID")));
        EXPECT_EQ(card.Value(QStringLiteral("SpRai_ID")).AsInteger(), 2);
        card.SetValue(QStringLiteral("SpGorod_ID"), Variant(2)); // the districts of the demo belong to town 1
        answer = 3;
        EXPECT_FALSE(card.ChooseFromBook(QStringLiteral("SpRai_ID")));
        EXPECT_EQ(Warnings.back(), QStringLiteral("Выбранный район не найден среди районов указанного населенного пункта"));
        EXPECT_EQ(card.Value(QStringLiteral("SpRai_ID")).AsInteger(), 2) << "the district keeps its value";
        // an untick closes the part's editor and its chooser
        auto* btn = card.findChild<QPushButton*>(QStringLiteral("SpStreet_IDSprBtn"));
        ASSERT_NE(btn, nullptr);
        card.UseBox(QStringLiteral("SpStreet_ID"))->setChecked(false);
        EXPECT_FALSE(btn->isEnabled());
        const int before = int(seen.size());
        EXPECT_FALSE(card.ChooseFromBook(QStringLiteral("SpStreet_ID")));
        EXPECT_EQ(int(seen.size()), before);
    }
    {
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("CHANGESTATE")));
        card.Init(o, 2);
        card.SetValue(QStringLiteral("SpState_ID"), Variant(2));
        card.LookupChanged(QStringLiteral("SpState_ID"));
        answer = std::stoi(Sql("select min(ID) from SpCreateReason"));
        card.ChooseFromBook(QStringLiteral("SpReason_ID"));
        EXPECT_TRUE(seen.back().startsWith(QStringLiteral("SpCreateReason|Классификатор источников/причин создания объекта")))
            << seen.back().toStdString();
    }
    services::UnregisterServiceWindows();
}

// While a look-up is down its list holds only what the card may take; once it closes the book is whole
// again and the value stays, also one the narrowed list does not offer.
TEST_F(MassOperTest, ALookupsListIsNarrowedWhileItIsDownAndWholeOnceItCloses)
{
    client::InstallWindowHooks(); // the narrowings as the program fills them
    struct TCase {
        const char* Code;
        const char* Field;
        std::function<void(TMassOperParamsFrm&)> Edit;
        std::function<bool(db::TDataSet&)> Offered; // every row offered while down passes
        bool SomeOffered;
    };
    const auto intOf = [](db::TDataSet& AList, const char* AName) {
        const db::TField& f = AList.FieldByName(QString::fromLatin1(AName));
        return f.IsNull() ? 0 : f.AsInteger();
    };
    const std::vector<TCase> cases = {
        // the balance holder is never offered, yet a preset of it stays the value
        {"OWNERSPARAMS", "SpOwnerType_ID",
            [](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("SpOwnerType_ID"), Variant(1)); },
            [&](db::TDataSet& L) { return intOf(L, "ID") != 1; }, true},
        {"CLASSIFICATIONPARAMS", "SpClassification_ID",
            [](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("SpClassificationCategory_ID"), Variant(1)); },
            [&](db::TDataSet& L) { return intOf(L, "SpClassificationCategory_ID") == 1; }, true},
        {"ADRPARAMS", "SpStreet_ID",
            [](TMassOperParamsFrm& C) {
                C.SetValue(QStringLiteral("SpGorod_ID"), Variant(2));
                C.SetValue(QStringLiteral("SpNp_ID"), Variant::Null());
            },
            [&](db::TDataSet& L) { return intOf(L, "SpGorod_ID") == 2; }, true},
        // the districts of the demo are all of town 1: none for town 2, and the district set stays
        {"ADRPARAMS", "SpRai_ID",
            [](TMassOperParamsFrm& C) {
                C.SetValue(QStringLiteral("SpRai_ID"), Variant(1));
                C.SetValue(QStringLiteral("SpGorod_ID"), Variant(2));
            },
            [](db::TDataSet&) { return false; }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " " + c.Field);
        TMassOper o;
        ClearMassOper(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QString::fromLatin1(c.Code)));
        card.Init(o, 2);
        c.Edit(card);
        auto* combo = dynamic_cast<ui::TLookupCombo*>(card.Editor(QString::fromLatin1(c.Field)));
        ASSERT_NE(combo, nullptr);
        db::TDataSet& list = *combo->ListDataSet();
        const QString filterBefore = list.Filter();
        const bool filteredBefore = list.Filtered();
        const int whole = list.RecordCount();
        const Variant value = card.Value(QString::fromLatin1(c.Field));
        combo->showPopup();
        int offered = 0;
        for (list.First(); !list.Eof(); list.Next(), ++offered)
            EXPECT_TRUE(c.Offered(list)) << intOf(list, "ID");
        EXPECT_EQ(offered > 0, c.SomeOffered);
        EXPECT_LT(offered, whole) << "the list is narrowed";
        EXPECT_EQ(card.Value(QString::fromLatin1(c.Field)).AsString(), value.AsString());
        combo->hidePopup();
        QCoreApplication::processEvents();
        EXPECT_EQ(list.Filter(), filterBefore);
        EXPECT_EQ(list.Filtered(), filteredBefore);
        EXPECT_EQ(list.RecordCount(), whole);
        EXPECT_EQ(card.Value(QString::fromLatin1(c.Field)).AsString(), value.AsString());
    }
    // a preset balance holder is still refused by the owners card's check
    TMassOper o;
    ClearMassOper(o);
    SetMassOperParam(o.Params, QStringLiteral("UrFiz_ID"), Variant(301), {}, {});
    SetMassOperParam(o.Params, QStringLiteral("SpOwnerType_ID"), Variant(1), {}, {});
    TMassOperParamsFrm owners(*FindParamsCardDecl(QStringLiteral("OWNERSPARAMS")));
    owners.Init(o, 2);
    auto* type = dynamic_cast<ui::TLookupCombo*>(owners.Editor(QStringLiteral("SpOwnerType_ID")));
    type->showPopup();
    type->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_FALSE(owners.CheckParams());
    EXPECT_EQ(Errors.back(), QStringLiteral("Тип субъекта \"Балансодержатель\" в данной массовой операции запрещен!"));
}

// The number, servitude, sub-register and simple cards: their checks in order, errors or warnings, the card
// kept open; and what passes.
TEST_F(MassOperTest, TheNumberServitudeSubRegisterAndSimpleCardsCheckTheirValues)
{
    struct TCase {
        const char* Code;
        std::function<void(TMassOperParamsFrm&)> Edit;
        std::deque<int> Answers;
        const char* Message; // the last error or warning, nullptr: none
        bool Warning;
        bool Passes;
    };
    const auto date = [](int ADay) { return Variant(TDateTime::EncodeDate(2026, 3, ADay)); };
    const auto same = [](TMassOperParamsFrm&) {};
    const std::vector<TCase> cases = {
        {"GETREESTRNUMBER", same, {}, "Дата номера обязательно должна быть указана!", false, false},
        {"GETREESTRNUMBER", [&](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("DReestr"), date(1)); }, {1}, nullptr, false,
            false}, // "Да" to the missing document cancels
        {"GETREESTRNUMBER", [&](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("DReestr"), date(1)); }, {2}, nullptr, false,
            true},
        {"SERVITUDE", [](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("SubjName"), Variant(QStringLiteral("   "))); }, {},
            "Субъект обременения обязательно должен быть указан!", true, false},
        {"SERVITUDE",
            [](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("SubjName"), Variant(QStringLiteral("ООО Ромашка"))); }, {},
            "Причина обременения обязательно должна быть указана!", true, false},
        {"SERVITUDE",
            [&](TMassOperParamsFrm& C) {
                C.SetValue(QStringLiteral("SubjName"), Variant(QStringLiteral("ООО Ромашка")));
                qobject_cast<QComboBox*>(C.Editor(QStringLiteral("SpServitudeReason_ID")))->setCurrentIndex(1);
                C.SetValue(QStringLiteral("BegDat"), date(5));
                C.SetValue(QStringLiteral("EndDat"), date(4));
            },
            {}, "Дата начала действия не может быть позже даты окончания действия!", true, false},
        {"PODREESTRPARAMS", same, {}, "Не указаны ключевые параметры операции!", true, false},
        // only an end: the current sub-register is closed
        {"PODREESTRPARAMS", [&](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("EndDat"), date(4)); }, {}, nullptr, false,
            true},
        {"EXCLUDECMC", same, {}, "Причина исключения обязательно должна быть указана!", false, false},
        {"EXCLUDECMC",
            [](TMassOperParamsFrm& C) {
                qobject_cast<QComboBox*>(C.Editor(QStringLiteral("SpCMCReasonOut_ID")))->setCurrentIndex(1);
            },
            {}, "Дата обязательно должна быть указана!", false, false},
        {"OWNERSHOZVED", same, {}, "Вид права обязательно должен быть указан!", false, false}, // the type starts as 1
        {"OWNERSHOZVED", [](TMassOperParamsFrm& C) { C.SetValue(QStringLiteral("SpOwnerType_ID"), Variant::Null()); }, {},
            "Тип субъекта обязательно должен быть указан!", false, false},
        {"ROSREESTRLANDDATAINTODOG", same, {}, nullptr, false, true}, // the cadastral cost starts ticked
        {"ROSREESTRLANDDATAINTOOBJ",
            [](TMassOperParamsFrm& C) {
                for (const char* n : {"IsCadCost", "IsDescript", "IsS", "IsKatZem", "IsCadCostToDog"})
                    C.SetValue(QString::fromLatin1(n), Variant(QStringLiteral("N")));
            },
            {}, "Не указан ни один из допустимых видов импортируемых данных!", false, false},
        {"MERGTWINAPPARTPARAMS", same, {}, "Элитный объект обязательно должен быть указан!", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " " + (c.Message ? c.Message : "no message"));
        Errors.clear();
        Warnings.clear();
        TMassOper o;
        ClearMassOper(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QString::fromLatin1(c.Code)));
        card.Init(o, 2);
        c.Edit(card);
        Answers = c.Answers;
        EXPECT_EQ(card.CheckParams(), c.Passes);
        const QStringList& shown = c.Warning ? Warnings : Errors;
        EXPECT_EQ(shown.isEmpty() ? QString() : shown.back(), c.Message ? QString::fromUtf8(c.Message) : QString());
        EXPECT_TRUE((c.Warning ? Errors : Warnings).isEmpty());
    }
    Answers.clear();
}

// The sub-register card offers the sub-registers of the list's register alone; its chooser is the register tree with
// sub-registers choosable.
TEST_F(MassOperTest, TheSubRegisterCardOffersTheRegistersOwnSubRegisters)
{
    QStringList seen;
    services::RegisterServiceWindow(QStringLiteral("TSpReestrFrm"), [&seen] {
        struct TTree : services::IServiceWindow {
            QStringList& S;
            explicit TTree(QStringList& A)
                : S(A)
            {
            }
            bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
            {
                int offered = 0;
                for (db::TDataSet* d : ADataSets)
                    if (d)
                        offered += d->RecordCount();
                S << AArgs.at(0).AsString() + QLatin1Char('|') + AArgs.at(3).AsString() + QLatin1Char('|')
                        + AArgs.at(4).AsString() + QLatin1Char('|') + QString::number(offered);
                services::SprChoice().Choose = true;
                services::SprChoice().ID = 61;
                return true;
            }
            int ShowModal() override { return 1; }
        };
        return std::make_unique<TTree>(seen);
    });
    TMassOper o;
    ClearMassOper(o);
    TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("PODREESTRPARAMS")));
    card.Init(o, 2);
    auto* combo = qobject_cast<QComboBox*>(card.Editor(QStringLiteral("SpPodReestr_ID")));
    ASSERT_EQ(combo->count(), 2); // none and "Помещения в МКД"
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Помещения в МКД"));
    EXPECT_TRUE(card.ChooseFromBook(QStringLiteral("SpPodReestr_ID")));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.back(), QStringLiteral("Выбор подреестра|False|True|1"));
    EXPECT_EQ(card.Value(QStringLiteral("SpPodReestr_ID")).AsInteger(), 61);
    EXPECT_TRUE(card.CheckParams());
    card.FillResultParamList();
    EXPECT_EQ(
        GetMassOperParam(card.ResultParamList, QStringLiteral("SpPodReestr_ID")).ValueStr, QStringLiteral("Помещения в МКД"));
    services::UnregisterServiceWindows();
}

// The check mark's action is a choice of two and removing makes the note read-only; the postal code takes six digits.
TEST_F(MassOperTest, TheCheckMarksActionAndThePostalCode)
{
    TMassOper o;
    ClearMassOper(o);
    TMassOperParamsFrm checks(*FindParamsCardDecl(QStringLiteral("CHECKSPARAMS")));
    checks.Init(o, 2);
    auto* prim = qobject_cast<QPlainTextEdit*>(checks.Editor(QStringLiteral("Prim")));
    auto* remove = checks.findChild<QRadioButton*>(QStringLiteral("IsDelY"));
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(prim->isReadOnly());
    remove->setChecked(true);
    EXPECT_TRUE(prim->isReadOnly());
    EXPECT_EQ(checks.Value(QStringLiteral("IsDel")).AsString(), QStringLiteral("Y"));
    checks.findChild<QRadioButton*>(QStringLiteral("IsDelN"))->setChecked(true);
    EXPECT_FALSE(prim->isReadOnly());
    checks.SetValue(QStringLiteral("SpCheckName_ID"), Variant(1));
    checks.FillResultParamList();
    EXPECT_EQ(GetMassOperParam(checks.ResultParamList, QStringLiteral("IsDel")).Description, QStringLiteral("Действие"));
    EXPECT_EQ(GetMassOperParamValue(checks.ResultParamList, QStringLiteral("IsDel")).AsString(), QStringLiteral("N"));

    TMassOperParamsFrm adr(*FindParamsCardDecl(QStringLiteral("ADRPARAMS")));
    adr.Init(o, 2);
    auto* index = qobject_cast<QLineEdit*>(adr.Editor(QStringLiteral("PostIndex")));
    ASSERT_NE(index->validator(), nullptr);
    for (const auto& [text, accepted] : {std::pair {"123456", true}, {"12345a", false}, {"1234567", false}}) {
        QString t = QString::fromLatin1(text);
        int pos = 0;
        EXPECT_EQ(index->validator()->validate(t, pos) == QValidator::Acceptable, accepted) << text;
    }
    adr.SetValue(QStringLiteral("PostIndex"), Variant::Null());
    EXPECT_TRUE(adr.Value(QStringLiteral("PostIndex")).IsNull()) << "an empty code is none";
}

// The merging card's elite object is typed by its code: none or letters are refused with three exclamation
// marks, an unknown code brings the last good one back, a found object shows its address.
TEST_F(MassOperTest, TheEliteObjectIsTypedByItsCodeAndShowsItsAddress)
{
    TMassOper o;
    ClearMassOper(o);
    TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("MERGTWINAPPARTPARAMS")));
    card.Init(o, 2);
    auto* id = qobject_cast<QLineEdit*>(card.Editor(QStringLiteral("Elit_ID")));
    ASSERT_NE(id, nullptr);
    const int object = std::stoi(Sql("select min(ID) from Appart"));
    const auto type = [&](const QString& AText) {
        id->setText(AText);
        id->setModified(true);
        return card.ValidateIDValue(QStringLiteral("Elit_ID"), false);
    };
    EXPECT_FALSE(type(QStringLiteral("абв")));
    EXPECT_EQ(Errors.back(), QStringLiteral("Элитный объект обязательно должен быть указан!!!"));
    EXPECT_TRUE(id->text().isEmpty());
    ASSERT_TRUE(type(QString::number(object)));
    EXPECT_FALSE(card.ShownName(QStringLiteral("Elit_ID")).isEmpty());
    EXPECT_FALSE(type(QStringLiteral("99999999")));
    EXPECT_EQ(id->text(), QString::number(object)) << "the last accepted code comes back";
    EXPECT_TRUE(card.CheckParams());
    card.FillResultParamList();
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("Elit_ID")).AsInteger(), object);
}

// The servitude's subject by its code: a preset or a typed code gives the subject's full name as the name,
// which may be typed over; an unknown code keeps the name.
TEST_F(MassOperTest, TheServitudesSubjectCodeGivesItsName)
{
    const QString name = QString::fromStdString(Sql("select FullName from UrFiz where ID = 301"));
    TMassOper o;
    ClearMassOper(o);
    SetMassOperParam(o.Params, QStringLiteral("Subj_ID"), Variant(301), {}, {});
    SetMassOperParam(o.Params, QStringLiteral("SubjName"), Variant(QStringLiteral("старое")), {}, {});
    TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("SERVITUDE")));
    card.Init(o, 2);
    EXPECT_EQ(card.Value(QStringLiteral("SubjName")).AsString(), name);
    auto* id = qobject_cast<QLineEdit*>(card.Editor(QStringLiteral("Subj_ID")));
    id->setText(QStringLiteral("99999999"));
    id->setModified(true);
    EXPECT_FALSE(card.ValidateIDValue(QStringLiteral("Subj_ID"), true));
    EXPECT_EQ(card.Value(QStringLiteral("SubjName")).AsString(), name);
    EXPECT_EQ(card.Value(QStringLiteral("Subj_ID")).AsInteger(), 301) << "the preset subject comes back";
    id->setText(QString());
    id->setModified(true);
    EXPECT_FALSE(card.ValidateIDValue(QStringLiteral("Subj_ID"), true));
    EXPECT_EQ(Errors.back(), QStringLiteral("Субъект обязательно должен быть указан!"));
    card.SetValue(QStringLiteral("SubjName"), Variant(QStringLiteral("ООО Ромашка")));
    card.FillResultParamList();
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("SubjName")).AsString(), QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(GetMassOperParamValue(card.ResultParamList, QStringLiteral("Subj_ID")).AsInteger(), 301);
}

// The register's own wording of its number names the number card.
TEST_F(MassOperTest, TheNumberCardNamesTheNumberAsTheRegisterDoes)
{
    TMassOper o;
    ClearMassOper(o);
    {
        TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("GETREESTRNUMBER")));
        card.Init(o, 2);
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Присвоение реестрового номера"));
    }
    services::INOWording() = true;
    TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("GETREESTRNUMBER")));
    card.Init(o, 2);
    services::INOWording() = false;
    EXPECT_TRUE(card.windowTitle().startsWith(QStringLiteral("Присвоение ИНО"))) << card.windowTitle().toStdString();
}

// The program's path: the main window's register list, its rows into the mass-operation panel, the
// check-mark operation of the menu with its card, two objects marked in the database.
TEST_F(MassOperTest, TheMainWindowsListRunsAnOperationOnTwoObjects)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->Panels && page->CDS);
    page->InitReestrMenuNode(page->FindNode(2));
    ASSERT_TRUE(page->CDS->Active());
    ASSERT_GE(page->CDS->RecordCount(), 2);
    page->Panels->SetMainMassOperVisible(true);
    IMassOperWindow* window = page->Panels->MainMassOperFrm();
    ASSERT_NE(window, nullptr);
    auto* form = dynamic_cast<TMassOperFrm*>(window->Widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(page->Panels->ExtFormDisplay->Form(), form) << "the panel under the list hosts the operation's window";
    EXPECT_FALSE(form->isHidden());
    std::vector<int> ids;
    for (page->CDS->First(); ids.size() < 2; page->CDS->Next()) {
        ids.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        page->Panels->AddObjForMassOper(false);
    }
    ASSERT_EQ(form->FDataSet->RecordCount(), 2);
    const std::string list = std::to_string(ids[0]) + "," + std::to_string(ids[1]);
    ASSERT_EQ(Count("select count(*) from Checks where SpCheckName_ID = 1 and Key_ID in (" + list + ")"), 0);

    QAction* oper = form->OperPM->findChild<QAction*>(QStringLiteral("Oper4"));
    ASSERT_NE(oper, nullptr);
    bool carded = false;
    QTimer press;
    press.setInterval(50);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (auto* card = dynamic_cast<TMassOperParamsFrm*>(QApplication::activeModalWidget())) {
            carded = true;
            // the book's default: the first check mark
            EXPECT_EQ(card->Value(QStringLiteral("SpCheckName_ID")).AsInteger(), 1);
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                card->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/MassOperChecksFrm.png"));
            card->RunBtn->click();
        }
    });
    press.start();
    oper->trigger();
    EXPECT_TRUE(carded);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->LastRunDone, 2);
    EXPECT_EQ(Statuses(*form), (std::vector<int> {0, 0}));
    EXPECT_EQ(Count("select count(*) from Checks where SpCheckName_ID = 1 and Key_ID in (" + list + ")"), 2);
    EXPECT_EQ(Count("select count(*) from MassOperProtocol p join MassOper m on m.ID = p.MassOper_ID where m.SpMassOper_ID = 4"
                    " and p.Key_ID in ("
                  + list + ")"),
        2);
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        main.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/MassOperFrm.png"));

    // again: the server says each was done already, and the row shows it
    oper->trigger();
    EXPECT_EQ(form->LastRunDone, 0);
    EXPECT_EQ(Text(*form, ids[0]), QStringLiteral("Операция по данному объекту уже выполнялась!"));
}

namespace {

// What the drag system hands a view: the data a real drag of the source's rows carries, entered,
// moved over and dropped at the middle of the target's viewport. True when the drop was taken.
bool DropRows(QAbstractItemView* ASource, QAbstractItemView* ATarget)
{
    std::unique_ptr<QMimeData> mime(client::services::RowDragMimeData(ASource));
    QWidget* viewport = ATarget->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

std::vector<int> ListIds(TMassOperFrm& AForm)
{
    std::vector<int> r;
    for (AForm.FDataSet->First(); !AForm.FDataSet->Eof(); AForm.FDataSet->Next())
        r.push_back(AForm.FDataSet->FieldByName(QStringLiteral("ID")).AsInteger());
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

// Rows dragged from the main window's register list onto the operation's list join it, the selected
// ones only and each once; the list's own rows dragged back onto the register list leave it; the list
// takes no drop of its own rows, nor one that carries no rows.
TEST_F(MassOperTest, RowsDraggedFromTheRegisterListJoinTheListAndDraggedBackLeaveIt)
{
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->Panels && page->CDS && page->cxDBGrid);
    page->InitReestrMenuNode(page->FindNode(2));
    ASSERT_TRUE(page->CDS->Active());
    ASSERT_GE(page->CDS->RecordCount(), 3);
    page->Panels->SetMainMassOperVisible(true);
    IMassOperWindow* window = page->Panels->MainMassOperFrm();
    ASSERT_NE(window, nullptr);
    auto* form = dynamic_cast<TMassOperFrm*>(window->Widget());
    ASSERT_NE(form, nullptr);
    ui::TOrmelGridDBTableView* grid = page->cxDBGrid;
    QAbstractItemView* list = form->MassOperGridDBTableView;
    const QAbstractItemModel* m = grid->model();
    const auto idOf = [&](int ARow) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, ui::TDataSetModel::FieldNameRole).toString() == QLatin1String("ID"))
                return m->index(ARow, c).data(Qt::EditRole).toInt();
        return 0;
    };
    const auto selectRows = [](QAbstractItemView* AView, std::initializer_list<int> ARows) {
        AView->clearSelection();
        for (const int r : ARows)
            AView->selectionModel()->select(AView->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    selectRows(grid, {0, 2});
    EXPECT_TRUE(DropRows(grid, list));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    std::vector<int> both {idOf(0), idOf(2)};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(ListIds(*form), both) << "the selected rows, not the current one alone";
    // a second drop of one of them and another adds the other only
    selectRows(grid, {1, 2});
    EXPECT_TRUE(DropRows(grid, list));
    std::vector<int> three {idOf(0), idOf(1), idOf(2)};
    std::sort(three.begin(), three.end());
    EXPECT_EQ(ListIds(*form), three);
    EXPECT_EQ(form->FDataSet->FieldByName(QStringLiteral("JointSpReestr_ID")).AsInteger() != 0, true);

    // the list's own rows are no drop for it; a drag of something else is refused
    selectRows(list, {0});
    EXPECT_FALSE(DropRows(list, list));
    {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        const QPoint at = list->viewport()->rect().center();
        QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        EXPECT_FALSE(move.isAccepted());
    }
    EXPECT_EQ(form->FDataSet->RecordCount(), 3);

    // dragged back onto the register list, the selected row leaves the list without a question
    MessageLog messages;
    form->FDataSet->First();
    const int leaving = form->FDataSet->FieldByName(QStringLiteral("ID")).AsInteger();
    selectRows(list, {0});
    EXPECT_TRUE(DropRows(list, grid));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->FDataSet->RecordCount(), 2);
    EXPECT_FALSE(form->FDataSet->Locate(QStringLiteral("ID"), Variant(leaving)));
    // the register list takes no drop from itself
    selectRows(grid, {0});
    EXPECT_FALSE(DropRows(grid, grid));
    EXPECT_EQ(form->FDataSet->RecordCount(), 2);
}

// A long run over real objects: the gauge follows every object, a stop between two objects leaves the
// rest untouched, each object handled is done whole or refused whole, and the protocol holds one row per
// object handled, every refusal with its object and its reason.
TEST_F(MassOperTest, ALongRunShowsItsProgressStopsBetweenObjectsAndItsProtocolNamesEachRefusal)
{
    constexpr int kFirst = 900101, kObjects = 40, kStopAt = 25;
    const std::string range = "between " + std::to_string(kFirst) + " and " + std::to_string(kFirst + kObjects - 1);
    Sql("insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) select g, g, 2, 1, 1,"
        " 'Помещение ' || g, 'Помещение ' || g from generate_series("
        + std::to_string(kFirst) + ", " + std::to_string(kFirst + kObjects - 1) + ") g; select 1");
    // three of them carry the mark already: the step refuses them
    const std::vector<int> marked {kFirst + 3, kFirst + 8, kFirst + 14};
    for (int id : marked)
        Sql("insert into Checks (ID, Key_ID, SpCheckName_ID) values (" + std::to_string(id) + ", " + std::to_string(id)
            + ", 1); select 1");

    TMassOperFrm form;
    for (int i = 0; i < kObjects; ++i)
        AddRow(form, kFirst + i, 1);
    TMassOper o;
    ClearMassOper(o);
    o.ID = 4;
    o.Name = QStringLiteral("Установка признака");
    o.ProcName = QStringLiteral("MassOperChecks");
    o.ParamsCardName = QStringLiteral("CHECKSPARAMS");
    o.SpReestrIDList = QStringLiteral("1, 2, 20");
    o.ShowParamsCard = false;
    SetMassOperParam(o.Params, QStringLiteral("SpCheckName_ID"), Variant(1), QStringLiteral("1"), QStringLiteral("Признак"));
    SetMassOperParam(o.Params, QStringLiteral("IsDel"), Variant(QStringLiteral("N")), QStringLiteral("N"), {});
    form.SetCurrentOperation(o);

    std::vector<int> positions;
    int maximum = 0;
    const QMetaObject::Connection gauge = QObject::connect(form.ProgressBar, &QProgressBar::valueChanged, [&](int AValue) {
        if (AValue == 0)
            return;
        positions.push_back(AValue);
        maximum = form.ProgressBar->maximum();
        EXPECT_FALSE(form.ProgressBar->isHidden()) << "the gauge shows while the run goes";
        if (AValue == kStopAt)
            form.StopRunBtn->click();
    });
    form.RunOperation();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();

    std::vector<int> expected(kStopAt);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(positions, expected) << "one step of the gauge per object, in the list's order";
    EXPECT_EQ(maximum, kObjects);
    EXPECT_TRUE(form.ProgressBar->isHidden());
    EXPECT_EQ(form.LastRunDone, kStopAt - 3);
    EXPECT_EQ(form.LastRunFailed, 3);
    EXPECT_EQ(form.LastRunLeft, kObjects - kStopAt);
    ASSERT_FALSE(Warnings.isEmpty());
    EXPECT_EQ(Warnings.back(),
        QStringLiteral("Выполнение операции \"Установка признака\" прервано!\r\n\r\nНе обработано объектов: 15\r\nИмеются "
                       "ошибки/замечания (помечены красным фоном)!"));
    std::vector<int> statuses = Statuses(form);
    for (int i = 0; i < kObjects; ++i) {
        const bool refused = std::find(marked.begin(), marked.end(), kFirst + i) != marked.end();
        EXPECT_EQ(statuses[std::size_t(i)], i >= kStopAt ? -1 : refused ? 2 : 0) << i;
    }

    // the database: one protocol row per object handled, none for the rest; the refusals named
    const std::string run = std::to_string(form.MassOper_ID);
    ASSERT_GT(form.MassOper_ID, 0);
    EXPECT_EQ(Count("select count(*) from MassOperProtocol where MassOper_ID = " + run), kStopAt);
    EXPECT_EQ(Count("select count(distinct Key_ID) from MassOperProtocol where MassOper_ID = " + run + " and Key_ID " + range
                  + " and Key_ID < " + std::to_string(kFirst + kStopAt)),
        kStopAt);
    EXPECT_EQ(Sql("select string_agg(Key_ID || ':' || SpMassOperProtocol_ID || ':' || SpOperStatus_ID || ':' || Prim, '|'"
                  " order by Key_ID) from MassOperProtocol where SpOperStatus_ID <> 0 and MassOper_ID = "
                  + run),
        std::to_string(marked[0]) + ":1:2:Операция по данному объекту уже выполнялась!|" + std::to_string(marked[1])
            + ":1:2:Операция по данному объекту уже выполнялась!|" + std::to_string(marked[2])
            + ":1:2:Операция по данному объекту уже выполнялась!");
    // every object done has its mark and its user operation; a refused one keeps its one mark
    const std::string done = "select ID from Appart where ID " + range + " and ID < " + std::to_string(kFirst + kStopAt)
        + " and ID not in (" + std::to_string(marked[0]) + ", " + std::to_string(marked[1]) + ", " + std::to_string(marked[2])
        + ")";
    EXPECT_EQ(Count("select count(*) from Checks where SpCheckName_ID = 1 and Key_ID in (" + done + ")"), kStopAt - 3);
    EXPECT_EQ(Count("select count(distinct Key_ID) from UserOper where Oper_ID = 400 and Key_ID in (" + done + ")"), kStopAt - 3);
    for (int id : marked)
        EXPECT_EQ(Count("select count(*) from Checks where Key_ID = " + std::to_string(id)), 1) << id;
    // the objects after the stop are untouched
    const std::string rest = std::to_string(kFirst + kStopAt) + " and " + std::to_string(kFirst + kObjects - 1);
    EXPECT_EQ(Count("select count(*) from Checks where Key_ID between " + rest), 0);
    EXPECT_EQ(Count("select count(*) from UserOper where Key_ID between " + rest), 0);
    EXPECT_EQ(Count("select count(*) from MassOperProtocol where Key_ID between " + rest), 0);

    // running again sends every object anew: the rest are done now, those done before are refused
    QObject::disconnect(gauge);
    form.SetCurrentOperation(o);
    form.RunOperation();
    EXPECT_EQ(form.LastRunLeft, 0);
    EXPECT_EQ(form.LastRunDone, kObjects - kStopAt);
    EXPECT_EQ(form.LastRunFailed, kStopAt);
    EXPECT_EQ(Count("select count(*) from Checks where SpCheckName_ID = 1 and Key_ID " + range), kObjects);
}

// The receipts of a period from the operation menu over the demo's book: the operation's presets give the
// document's direction and type, which the card does not show, the card adds the period, and each contract
// gets one receipt for it.
TEST_F(MassOperTest, TheReceiptsOfAPeriodTakeTheOperationsDirectionAndTypeOncePerContract)
{
    TMassOperFrm form;
    for (int id : {1, 2})
        AddRow(form, id, 113);
    QAction* oper = form.OperPM->findChild<QAction*>(QStringLiteral("Oper9808"));
    ASSERT_NE(oper, nullptr);
    const int period = std::stoi(Sql("select min(ID) from SpPeriod"));
    bool carded = false;
    QTimer press;
    press.setInterval(50);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (auto* card = dynamic_cast<TMassOperParamsFrm*>(QApplication::activeModalWidget())) {
            carded = true;
            EXPECT_EQ(card->Value(QStringLiteral("SpDocNapr_ID")).AsInteger(), 11100);
            EXPECT_EQ(card->Value(QStringLiteral("SpDocType_ID")).AsInteger(), 11100);
            card->SetValue(QStringLiteral("SpPeriod_ID"), Variant(period));
            card->RunBtn->click();
        }
    });
    press.start();
    oper->trigger();
    press.stop();
    ASSERT_TRUE(carded);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Statuses(form), (std::vector<int> {0, 0})) << Text(form, 1).toStdString();
    const std::string docs = "select count(*) from Docs where Key_ID in (1, 2) and SpDocNapr_ID = 11100 and SpDocType_ID = 11100";
    EXPECT_EQ(Count(docs), 2);

    // the same period again: each contract has its receipt already
    press.start();
    oper->trigger();
    press.stop();
    EXPECT_EQ(Statuses(form), (std::vector<int> {2, 2}));
    EXPECT_EQ(
        Text(form, 2), QStringLiteral("В карточке данного договора уже имеется квитанция/уведомление за указанный период!"));
    EXPECT_EQ(Count(docs), 2);
}

// The GIS export of a list hands the library the cadastral numbers of the listed plots, or of the plots of
// the listed contracts, each followed by "|"; no per-object step runs and nothing is written.
TEST_F(MassOperTest, TheGISExportsHandTheListedPlotsNumbersToTheirLibrary)
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out.txt"));
    const QString oldIni = GlobalInfo().Files.OrmelIni;
    GlobalInfo().Files.OrmelIni = work.filePath(QStringLiteral("Ormel.ini"));
    QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat).setValue(QStringLiteral("ArcView/OutFile"), out);
    services::SetOutsideLibraryDir(OutsideLibsDir());
    struct TBack {
        QString Ini;
        ~TBack()
        {
            GlobalInfo().Files.OrmelIni = Ini;
            services::SetOutsideLibraryDir(QString());
        }
    } back {oldIni};
    bool stepped = false;
    MassOperServerCall() = [&](const QString&, VariantArray&) {
        stepped = true;
        return Variant(0);
    };
    auto exported = [&] {
        QFile f(out);
        QStringList numbers
            = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('|')) : QStringList();
        f.remove();
        std::sort(numbers.begin(), numbers.end());
        return numbers.join(QLatin1Char('|')).toStdString();
    };
    const std::string plots = "select ID from Land where NormalKNum <> '' and Parent_ID is null order by ID limit 2";
    const std::string contracts = "select distinct o.Key_ID as ID from ArObj o join Land l on l.ID = o.Obj_ID where l.NormalKNum "
                                  "<> '' order by 1 limit 2";
    struct TCase {
        const char* Name;
        QString Code;
        std::string Rows, Numbers;
    };
    const TCase cases[] = {
        {"plots", MassOperCodeExportArcViewLand, plots,
            "select string_agg(x, '|' order by x) from (select '' x union all select NormalKNum from Land where ID in (" + plots
                + ")) s"},
        {"contracts", MassOperCodeExportArcViewDog, contracts,
            "select string_agg(x, '|' order by x) from (select '' x union all select l.NormalKNum from Land l where l.ID in"
            " (select Obj_ID from ArObj where Key_ID in ("
                + contracts + "))) s"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMassOperFrm form;
        std::vector<int> ids;
        for (const QString& id : QString::fromStdString(Sql("select string_agg(ID::text, ',') from (" + c.Rows + ") s"))
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids.push_back(id.toInt());
        ASSERT_EQ(ids.size(), 2u);
        for (int id : ids)
            AddRow(form, id, 3);
        TMassOper o;
        ClearMassOper(o);
        o.ID = 9001;
        o.Code = c.Code;
        o.Name = QStringLiteral("Выгрузка в ГИС");
        o.SpReestrIDList = QStringLiteral("3");
        form.SetCurrentOperation(o);
        form.RunOperation();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        Errors.clear();
        EXPECT_EQ(exported(), Sql(c.Numbers));
        EXPECT_FALSE(stepped);
    }
}

// The program's own look-up of the land-data import reads the plot from the map library beside the client;
// without the library the plot gets status 2 with the library's error, and no step reaches the server.
TEST_F(MassOperTest, TheLandDataImportReadsThePlotFromTheMapLibraryOrRecordsWhyNot)
{
    const TCadastralLookup before = CadastralLookup();
    InstallWindowHooks();
    struct TBack {
        TCadastralLookup Lookup;
        ~TBack()
        {
            CadastralLookup() = Lookup;
            services::SetOutsideLibraryDir(QString());
        }
    } back {before};
    ASSERT_TRUE(CadastralLookup());
    const int plot = std::stoi(Sql("select min(ID) from Land where NormalKNum <> '' and Parent_ID is null"));
    TMassOper o;
    ClearMassOper(o);
    o.ID = 9;
    o.ParamsCardName = QStringLiteral("ROSREESTRLANDDATAINTOOBJ");
    SetMassOperParam(o.Params, QStringLiteral("IsS"), Variant(QStringLiteral("Y")), {}, {});
    const TMassOperObject obj {plot, 3, 0, 1};
    VariantArray sent;
    MassOperServerCall() = [&](const QString&, VariantArray& AArgs) {
        sent = AArgs;
        return Variant(0);
    };

    services::SetOutsideLibraryDir(QDir::tempPath() + QStringLiteral("/ormel-no-libraries"));
    TMassOperResult r = RunObjectStep(o, obj, 1, 7);
    EXPECT_EQ(r.SpOperStatus_ID, 2);
    EXPECT_TRUE(r.ResStr.startsWith(QStringLiteral("Объект не найден или сеть недоступна (кадастровый номер \"")))
        << r.ResStr.toStdString();
    EXPECT_TRUE(r.ResStr.contains(QStringLiteral("maploc"))) << r.ResStr.toStdString();
    EXPECT_TRUE(sent.empty());

    services::SetOutsideLibraryDir(OutsideLibsDir());
    r = RunObjectStep(o, obj, 1, 7);
    ASSERT_FALSE(sent.empty()) << r.ResStr.toStdString();
    EXPECT_EQ(sent[std::size_t(ArgIndex(QStringLiteral("MassOperImportRRLDIntoObj"), "S"))].AsFloat(), 1234.5);
    EXPECT_EQ(
        sent[std::size_t(ArgIndex(QStringLiteral("MassOperImportRRLDIntoObj"), "UsedFields"))].AsString(), QStringLiteral(";S;"));
}

} // namespace

TEST_F(MassOperTest, TheFactCardsAdditionalDocumentLeavesTheCardsDateAndEachDocumentIsNamedForWhatItFounds)
{
    TMassOper o;
    ClearMassOper(o);
    TMassOperParamsFrm card(*FindParamsCardDecl(QStringLiteral("SETTLEDESTATEFACT")));
    card.Init(o, 2);
    auto* form = card.findChild<QLabel*>(QStringLiteral("DopDocDescription"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->toolTip(), QStringLiteral("Если не указан, то берется документ-онование исключения текущего"));
    QStringList captions;
    for (QLabel* l : card.findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Документ-основание")))
            captions << l->text();
    captions.sort();
    EXPECT_EQ(captions,
        (QStringList {
            QStringLiteral("Документ-основание включения нового"), QStringLiteral("Документ-основание исключения текущего")}));
    card.SetValue(QStringLiteral("Dat"), Variant());
    struct Case {
        const char* Button;
        bool Dated; // the card's date taken from the document
    } cases[] = {{"DopDocBtn", false}, {"DocBtn", true}};
    for (const Case& c : cases) {
        StepInModal<TMassOperParamsFrm>([](TMassOperParamsFrm& doc) {
            doc.SetValue(QStringLiteral("NDoc"), Variant(QStringLiteral("12")));
            doc.SetValue(QStringLiteral("DDoc"), Variant(TDateTime::EncodeDate(2026, 3, 4)));
            doc.FillResultParamList();
            doc.accept();
        });
        auto* button = card.findChild<QPushButton*>(QString::fromLatin1(c.Button));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(card.Value(QStringLiteral("Dat")).IsEmptyOrNull(), !c.Dated) << c.Button;
    }
    EXPECT_EQ(card.Value(QStringLiteral("Dat")).AsDateTime(), TDateTime::EncodeDate(2026, 3, 4));
}

TEST_F(MassOperTest, TheCardsWithBaseDocumentsNameTheirDocumentsAndPassTheClassificationsClosingOneThrough)
{
    struct Case {
        const char* Card;
        const char* Base;
        const char* Additional; // "": no row the user sees
    } cases[] = {
        {"CLASSIFICATIONPARAMS", "Документ", ""},
        {"COSTPARAMS", "Документ", ""},
        {"OWNERSPARAMS", "Документ-основание", "Доп. док.-основание"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Card);
        TMassOper o;
        ClearMassOper(o);
        TMassOperParamsFrm card(*FindParamsCardDecl(QString::fromLatin1(c.Card)));
        card.Init(o, 2);
        // the caption of a document's row, empty when the row is not shown
        auto caption = [&card](const char* AText) {
            auto* text = card.findChild<QLabel*>(QString::fromLatin1(AText));
            QWidget* row = text ? text->parentWidget() : nullptr;
            auto* form = row && row->parentWidget() ? qobject_cast<QFormLayout*>(row->parentWidget()->layout()) : nullptr;
            if (!form || !form->isRowVisible(row))
                return QString();
            auto* label = qobject_cast<QLabel*>(form->labelForField(row));
            return label ? label->text() : QString();
        };
        EXPECT_EQ(caption("DocDescription"), QString::fromUtf8(c.Base));
        EXPECT_EQ(caption("DopDocDescription"), QString::fromUtf8(c.Additional));
    }
}

// An outside program's document operation armed on the main window's panel: the clerk picks the object, runs
// it, ticks in the document card what the document founds, and the server makes it the object's inclusion
// document.
TEST_F(MassOperTest, AnArmedDocumentOperationMakesTheDocumentTheBaseOfTheEntitiesTicked)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->Panels && page->CDS);
    page->InitReestrMenuNode(page->FindNode(2));
    ASSERT_TRUE(page->CDS->Active() && !page->CDS->IsEmpty());
    page->Panels->SetMainMassOperVisible(true);
    IMassOperWindow* window = page->Panels->MainMassOperFrm();
    ASSERT_NE(window, nullptr);
    auto* form = dynamic_cast<TMassOperFrm*>(window->Widget());
    ASSERT_NE(form, nullptr);
    page->CDS->First();
    const int object = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    page->Panels->AddObjForMassOper(false);
    ASSERT_EQ(form->FDataSet->RecordCount(), 1);

    const std::vector<std::pair<QString, Variant>> params = {{QStringLiteral("NDoc"), Variant(QStringLiteral("ВН-77"))},
        {QStringLiteral("DDoc"), Variant(TDateTime::EncodeDate(2026, 2, 3))},
        {QStringLiteral("SpDocNapr_ID"), Variant(int32_t(1))}};
    window->InitAutoOper(MassOperCodeEDODoc, QStringLiteral("(связь с внешним приложением)"), true, QString(), params);
    ASSERT_FALSE(form->RunInitOperBtn->isHidden()) << "the armed operation waits for its objects";

    QStringList offered;
    QTimer press;
    press.setInterval(50);
    QObject::connect(&press, &QTimer::timeout, [&] {
        auto* card = dynamic_cast<TMassOperParamsFrm*>(QApplication::activeModalWidget());
        if (!card || !card->DocOsnGrid)
            return;
        press.stop();
        for (int r = 0; r < card->DocOsnGrid->rowCount(); ++r) {
            QTableWidgetItem* item = card->DocOsnGrid->item(r, 0);
            offered << item->text();
            if (item->data(Qt::UserRole).toInt() == 1)
                item->setCheckState(Qt::Checked);
        }
        card->RunBtn->click();
    });
    press.start();
    form->RunInitOperBtn->click();
    press.stop();
    offered.sort();
    EXPECT_EQ(offered,
        (QStringList {QStringLiteral("Балансодержатель/землепользователь"), QStringLiteral("Включение в реестр"),
            QStringLiteral("Владелец")}));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Statuses(*form), (std::vector<int> {0})) << Text(*form, object).toStdString();
    EXPECT_EQ(Count("select count(*) from CreateDocsInLink l join Docs d on d.ID = l.Docs_ID where l.Key_ID = "
                  + std::to_string(object) + " and d.NDoc = 'ВН-77'"),
        1);
}
