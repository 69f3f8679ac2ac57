// The attribute groups of an object over a real ormhost on the demo database: the premises card shows each group
// bound to its register as a page; a value entered there is saved with the card and shown at once in another group
// with the same attribute; a value the checks refuse is not saved; the economic indicators' history.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/AttributeForm.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;
using client::objects::TAttributeFrm;

namespace {

class AttributeGroupsTest : public MainWindowBaseTest {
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
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    void Open(int AMode)
    {
        FCard.reset();
        FCard = OpenAppartCard(125, AMode, FList);
    }
    // The group's page made current, its form filled.
    TAttributeFrm* Group(int AGroup)
    {
        const QString alias = QStringLiteral("Attributes_%1").arg(AGroup);
        auto* panel = dynamic_cast<ui::TOrmelDockPanel*>(FCard->findChild<QWidget*>(alias + QStringLiteral("_DockPanel")));
        if (!panel)
            return nullptr;
        FCard->PageControl->setCurrentWidget(panel->parentWidget());
        QApplication::processEvents();
        return dynamic_cast<TAttributeFrm*>(panel->EmbeddedForm());
    }
    static bool Find(db::TDataSet& ARows, int AKind, int ASp)
    {
        for (ARows.First(); !ARows.Eof(); ARows.Next())
            if (ARows.FieldByName(QStringLiteral("sysSpAttributesKind_ID")).AsInteger() == AKind
                && ARows.FieldByName(QStringLiteral("Sp_ID")).AsInteger() == ASp)
                return true;
        return false;
    }
    QStringList Rules; // what the dataset rules told the user
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

// The living area of the demo group, typed in its always listed empty row: numbered when posted, shown in a second
// group of the card with the same attribute, saved with the card and found when the card opens again.
TEST_F(AttributeGroupsTest, AValueTypedInAGroupIsMirroredIntoAnotherAndSavedWithTheCard)
{
    MessageLog messages;
    Sql("delete from Koef where Key_ID = 125 and SpKoef_ID = 7; delete from Code where Key_ID = 125 and SpCode_ID = 9;"
        "insert into cfgSpAttributeGroups (ID, Name) values (2, 'Площади');"
        "insert into cfgSpAttributesInGroup (ID, cfgSpAttributeGroups_ID, sysSpAttributesKind_ID, Sp_ID, HideIfEmpty, OrderBy)"
        " values (901, 2, 1, 7, 'N', 1);"
        "insert into design.SpDocks (ID, Name, FullName, Alias) values (1000002, 'Площади', 'Площади (атрибуты)', "
        "'Attributes_2');"
        "insert into design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) values (900901, 2, 1000002, true);"
        "select 1");
    // the program registers the groups' forms when it starts
    client::services::RefBookDataSet(QStringLiteral("cfgSpAttributeGroupsCDS")).Close();
    client::services::RefBookDataSet(QStringLiteral("cfgSpAttributeGroupsCDS")).Open();
    client::ClearDockForms();
    client::RegisterDockForms();
    Open(2);
    messages.Texts.clear(); // the change's document, asked on the way into editing
    ASSERT_NE(FCard->PageControl->indexOf(FCard->findChild<QWidget*>(QStringLiteral("Attributes_1Tab"))), -1);
    TAttributeFrm* first = Group(1);
    TAttributeFrm* second = Group(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(FCard->PageControl->tabText(FCard->PageControl->indexOf(second->parentWidget()->parentWidget())),
        QStringLiteral("Площади"));
    db::TDataSet& rows = *first->CDS_();
    ASSERT_TRUE(Find(rows, 1, 7)) << "always listed, even without a value";
    EXPECT_EQ(rows.FieldByName(QStringLiteral("sysSpAttributesView_ID")).AsInteger(), 100000007);
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("Rec_ID")).IsNull());
    EXPECT_FALSE(Find(rows, 2, 9)) << "the storeys' code is hidden while it has no value";

    // "Добавить" offers the hidden code first, then the attributes that may get a further value
    first->AddPMPopup(); // as it drops down
    QStringList offered;
    for (QAction* a : first->AddPM->actions())
        offered << (a->isSeparator() ? QStringLiteral("-") : a->text());
    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered.first(), QStringLiteral("Этажность")) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(offered.at(1), QStringLiteral("-"));

    const int count = rows.RecordCount();
    first->AddAttribute(1, 7); // goes to the empty row
    EXPECT_EQ(rows.RecordCount(), count);
    rows.Edit();
    rows.FieldByName(QStringLiteral("KoefVal")).SetAsFloat(33.5);
    rows.Post();
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("Rec_ID")).IsNull()) << "numbered from the coefficients' generator";
    db::TDataSet& mirrored = *second->CDS_();
    ASSERT_TRUE(Find(mirrored, 1, 7));
    EXPECT_DOUBLE_EQ(mirrored.FieldByName(QStringLiteral("KoefVal")).AsFloat(), 33.5);
    EXPECT_EQ(dynamic_cast<db::TClientDataSet&>(mirrored).ChangeCount(), 0) << "the mirror sends nothing itself";

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Val::float8 from Koef where Key_ID = 125 and SpKoef_ID = 7"), "33.5");

    Open(1);
    first = Group(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Find(*first->CDS_(), 1, 7));
    EXPECT_DOUBLE_EQ(first->CDS_()->FieldByName(QStringLiteral("KoefVal")).AsFloat(), 33.5);
    EXPECT_FALSE(first->AddBtn->isEnabled()) << "view mode";
    EXPECT_TRUE(first->KoefEdit->ReadOnly());
}

// A note without a value is refused with the checks' message; the database keeps what it had.
TEST_F(AttributeGroupsTest, ANoteWithoutAValueIsRefusedAndNothingIsSaved)
{
    MessageLog messages;
    Sql("delete from Koef where Key_ID = 125 and SpKoef_ID = 7; select 1");
    Open(2);
    messages.Texts.clear();
    TAttributeFrm* form = Group(1);
    ASSERT_NE(form, nullptr);
    db::TDataSet& rows = *form->CDS_();
    ASSERT_TRUE(Find(rows, 1, 7));
    rows.Edit();
    rows.FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("по техпаспорту"));
    EXPECT_THROW(rows.Post(), EAbort);
    EXPECT_EQ(Rules, QStringList({QStringLiteral("Значение атрибута обязательно должно быть указано!")}));
    rows.Cancel();
    ASSERT_TRUE(FCard->Save());
    EXPECT_EQ(Sql("select count(*) from Koef where Key_ID = 125 and SpKoef_ID = 7"), "0");
}

// Two values of an indicator: the earlier ends the day before the later begins, in memory only; with the history
// hidden only the later is listed, and no end date of an indicator is shown.
TEST_F(AttributeGroupsTest, WithTheHistoryHiddenOnlyTheLatestIndicatorIsListed)
{
    Sql("delete from Cost where Key_ID = 125 and SpCost_ID = 3;"
        "insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In) values (98011, 125, 3, 100, '2020-01-01'),"
        " (98012, 125, 3, 120, '2020-06-01'); select 1");
    Open(1);
    TAttributeFrm* form = Group(1);
    ASSERT_NE(form, nullptr);
    db::TDataSet& rows = *form->CDS_();
    ASSERT_TRUE(rows.Locate(QStringLiteral("Rec_ID"), Variant(int32_t(98011))));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("EndDat")).AsDateTime().DateOf(), TDateTime::EncodeDate(2020, 5, 31));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("EndDat")).DisplayText(), QString());
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("IsCurrent")).AsBoolean());
    ASSERT_TRUE(rows.Locate(QStringLiteral("Rec_ID"), Variant(int32_t(98012))));
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("EndDat")).IsNull());
    EXPECT_EQ(dynamic_cast<db::TClientDataSet&>(rows).ChangeCount(), 0) << "the end dates are not saved";

    // the indicator's values the list shows
    const auto listed = [&] {
        QStringList r;
        ui::TDataSetProxy& p = form->GridView->DataController();
        const int name = form->GridView->Model().ColumnOfField(QStringLiteral("Sp_Name"));
        const int value = form->GridView->Model().ColumnOfField(QStringLiteral("DisplayVal"));
        for (int i = 0; i < p.rowCount(); ++i)
            if (const int row = p.SourceRow(p.index(i, 0));
                row >= 0 && form->GridView->Model().DisplayText(row, name) == QStringLiteral("Кадастровая"))
                r << form->GridView->Model().DisplayText(row, value).section(QLatin1Char(','), 0, 0).remove(QLatin1Char(' '));
        return r;
    };
    EXPECT_EQ(listed(), QStringList({QStringLiteral("100"), QStringLiteral("120")})) << "the history is shown at first";
    form->HistoryBtn->setChecked(false);
    form->HistoryBtnClick();
    EXPECT_EQ(listed(), QStringList({QStringLiteral("120")}));
    form->grab().save(QStringLiteral("/tmp/obj49-attributes.png"));
}

// A check flag's value is listed as a box, ticked for "Y" and empty for "N"; a flag the object has no row of shows no
// box, and the other kinds keep their text.
TEST_F(AttributeGroupsTest, ACheckFlagIsListedAsABoxAndTheOtherKindsAsText)
{
    MessageLog messages;
    Sql("delete from Checks where Key_ID = 125 and SpCheckName_ID in (1, 2);"
        "insert into Checks (ID, Key_ID, SpCheckName_ID) values (14501, 125, 2);"
        "insert into cfgSpAttributesInGroup (ID, cfgSpAttributeGroups_ID, sysSpAttributesKind_ID, Sp_ID, HideIfEmpty, OrderBy)"
        " values (14502, 1, 5, 2, 'N', 6), (14503, 1, 5, 1, 'N', 7); select 1");
    const std::shared_ptr<void> drop(nullptr, [this](void*) {
        Sql("delete from cfgSpAttributesInGroup where ID in (14502, 14503); delete from Checks where ID = 14501; select 1");
    });
    Open(2);
    messages.Texts.clear();
    TAttributeFrm* form = Group(1);
    ASSERT_NE(form, nullptr);
    db::TDataSet& rows = *form->CDS_();
    // the value cell of the attribute's row as the list draws it
    const auto cell = [&](int AKind, int ASp) {
        ui::TDataSetProxy& p = form->GridView->DataController();
        const int value = form->GridView->Model().ColumnOfField(QStringLiteral("DisplayVal"));
        for (int i = 0; i < p.rowCount(); ++i) {
            const QModelIndex index = p.index(i, value);
            const int row = p.SourceRow(index);
            if (row < 0)
                continue;
            const db::TRecordId id = form->GridView->Model().RecordId(row);
            if (rows.RecordValue(id, rows.FieldByName(QStringLiteral("sysSpAttributesKind_ID"))).AsInteger() != AKind
                || rows.RecordValue(id, rows.FieldByName(QStringLiteral("Sp_ID"))).AsInteger() != ASp)
                continue;
            QStyleOptionViewItem o;
            o.text = form->GridView->Model().DisplayText(row, value);
            form->GridViewCustomDrawCell(index, o);
            return o;
        }
        ADD_FAILURE() << "no row of kind " << AKind << ", item " << ASp;
        return QStyleOptionViewItem();
    };
    const auto box = [](const QStyleOptionViewItem& o) { return o.features.testFlag(QStyleOptionViewItem::HasCheckIndicator); };
    QStyleOptionViewItem set = cell(5, 2);
    EXPECT_TRUE(box(set));
    EXPECT_EQ(set.checkState, Qt::Checked);
    EXPECT_EQ(set.text, QString()) << "the box, not the letter";
    EXPECT_FALSE(box(cell(5, 1))) << "no row of the flag yet";
    const QStyleOptionViewItem koef = cell(1, 1);
    EXPECT_FALSE(box(koef));
    EXPECT_FALSE(koef.text.isEmpty());

    ASSERT_TRUE(Find(rows, 5, 2));
    rows.Edit();
    rows.FieldByName(QStringLiteral("CheckVal")).SetAsString(QStringLiteral("N"));
    rows.Post();
    set = cell(5, 2);
    EXPECT_TRUE(box(set));
    EXPECT_EQ(set.checkState, Qt::Unchecked);
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    FCard->CancelUpdatesCDS();
}

// A value typed in a group is kept as its row when the user goes on elsewhere on the card, not when a window of the
// group's own takes the focus.
TEST_F(AttributeGroupsTest, LeavingTheGroupForTheCardPostsTheRowBeingTyped)
{
    MessageLog messages;
    Open(2);
    messages.Texts.clear(); // the basis document the editing card asks for
    TAttributeFrm* form = Group(1);
    ASSERT_NE(form, nullptr);
    db::TDataSet& rows = *form->CDS_();
    ASSERT_TRUE(Find(rows, 1, 7));
    FCard->activateWindow();
    QApplication::setActiveWindow(FCard.get());
    form->KoefEdit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
    rows.Edit();
    rows.FieldByName(QStringLiteral("KoefVal")).SetAsFloat(12.5);
    QWidget dialog; // another window
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    dialog.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows.State(), db::dsEdit) << "a window of its own leaves the row being typed";
    dialog.close();
    QApplication::setActiveWindow(FCard.get());
    form->KoefEdit->setFocus();
    QApplication::processEvents();
    FCard->PageControl->tabBar()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows.State(), db::dsBrowse);
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("KoefVal")).AsFloat(), 12.5);
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    FCard->CancelUpdatesCDS();
}

// A classification value added to a group: while its element list is down it offers the elements of the row's
// category only (the record's own value kept), and the whole book again afterwards.
TEST_F(AttributeGroupsTest, TheElementListOfAClassificationIsItsCategorysWhileDown)
{
    MessageLog messages;
    // the demo group lists no classification: one for the test, hidden while empty
    Sql("insert into cfgSpAttributesInGroup (ID, cfgSpAttributeGroups_ID, sysSpAttributesKind_ID, Sp_ID, HideIfEmpty, OrderBy)"
        " values (12800, 1, 6, 2, 'Y', 5); select 1");
    const std::shared_ptr<void> drop(
        nullptr, [this](void*) { Sql("delete from cfgSpAttributesInGroup where ID = 12800; select 1"); });
    Open(2);
    TAttributeFrm* form = Group(1);
    ASSERT_NE(form, nullptr);
    form->AddAttribute(6, 2); // "Непригодность для проживания"
    db::TDataSet& rows = *form->CDS_();
    ASSERT_EQ(rows.FieldByName(QStringLiteral("sysSpAttributesKind_ID")).AsInteger(), 6);
    QStringList calls;
    const auto program = client::services::LookupListHooks();
    client::services::LookupListHooks().SetLookupFilter
        = [&](ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestr, int AUr, const QString& ABase) {
              calls << QStringLiteral("set %1 %2 %3").arg(AEditor->objectName()).arg(AReestr).arg(ABase);
              EXPECT_EQ(ARecord, &rows);
              program.SetLookupFilter(AEditor, ARecord, AReestr, AUr, ABase);
          };
    client::services::LookupListHooks().ClearLookupFilter = [&](ui::TOrmelDBLookupComboBox* AEditor) {
        calls << QStringLiteral("clear ") + AEditor->objectName();
        program.ClearLookupFilter(AEditor);
    };
    auto* inner = static_cast<ui::TLookupCombo*>(form->ClassificationEdit->InnerWidget());
    inner->showPopup();
    inner->hidePopup();
    QApplication::processEvents();
    client::services::LookupListHooks() = program;
    EXPECT_EQ(calls,
        (QStringList {QStringLiteral("set ClassificationEdit 2 SpClassificationCategory_ID=2"),
            QStringLiteral("clear ClassificationEdit")}));
    rows.Cancel();
}

} // namespace
