// The public cadastral map's record of a land plot: its fixed layout decoded, the window over it
// opened as the service layer opens it, and the import of chosen values into the plot through a
// real ormhost on the demo database.
#include "client/integrations/RosReestrLandData.h"
#include "MainWindowFixture.h"
#include "client/services/openers/WindowOpeners.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using namespace ormel::client::integrations;

namespace {

// The record written byte by byte at the offsets the map library uses.
QByteArray Fixture(const QString& AStatus, double AAreaUnit, double ADateCreate, const QString& ACategory)
{
    // The last number starts at 624 and takes 8 bytes, hence 632. Bytes that no field writes stay
    // zero, and the round trip in the decoding test compares them too.
    QByteArray b(632, '\0');
    // A text is one length byte followed by its windows-1251 bytes: "06" at 19 puts the length 2
    // there and the characters at 20 and 21. Neither the length nor the end of the field is
    // checked, so a text must fit before the next offset and be no longer than 255 bytes.
    auto text = [&b](int AOffset, const QString& AText) {
        const QByteArray bytes = QStringEncoder("windows-1251")(AText);
        b[AOffset] = char(bytes.size());
        std::memcpy(b.data() + AOffset + 1, bytes.constData(), size_t(bytes.size()));
    };
    // Copies the eight bytes of the double as they lie in memory, so the record is in the byte
    // order of the machine.
    auto number = [&b](int AOffset, double AValue) { std::memcpy(b.data() + AOffset, &AValue, 8); };
    text(0, QStringLiteral("66:41:0204016:15"));
    text(19, AStatus);
    number(24, ADateCreate);
    text(32, QStringLiteral("обл. Приречная, г. Заречноводск, ул. Советская, 5"));
    number(288, 1250.5);
    number(296, AAreaUnit);
    number(304, 98765.25);
    number(312, 383);
    // Dates are day counts from 30.12.1899 kept as doubles. 45658 below is 366 days later because
    // 2024 is a leap year, and 0 stands for no date.
    number(320, 45292); // 01.01.2024
    // Twelve characters with their length byte fill 328 to 340 exactly; the next text begins at
    // 341.
    text(328, ACategory);
    text(341, QStringLiteral("2.1"));
    text(354, QStringLiteral("Для индивидуального жилищного строительства"));
    number(616, 45658); // 01.01.2025
    number(624, 0);
    return b;
}

// Runs AStep once on the first active modal window of type T. It must be called before the window
// is opened, because the timer fires from the event loop of that window. Should no such window
// come up, the step never runs, so a caller needs a flag of its own to notice.
template <class T> void WhenShown(std::function<void(T&)> AStep)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, AStep] {
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the step, since the step may open another modal window
            // whose event loop would let it fire again.
            timer->stop();
            timer->deleteLater();
            AStep(*w);
        }
    });
    timer->start();
}

class RosReestrLandDataTest : public MainWindowBaseTest { };

} // namespace

TEST_F(RosReestrLandDataTest, TheRecordIsDecodedByItsFixedLayout)
{
    const TRosReestrObjData d = DecodeRosReestrObjData(Fixture(QStringLiteral("06"), 55, 44000, QStringLiteral("003002000000")));
    EXPECT_EQ(d.CAD_NUM, QStringLiteral("66:41:0204016:15"));
    EXPECT_EQ(d.PARCEL_STATUS, QStringLiteral("06"));
    EXPECT_EQ(d.OBJECT_ADDRESS, QStringLiteral("обл. Приречная, г. Заречноводск, ул. Советская, 5"));
    EXPECT_DOUBLE_EQ(d.AREA_VALUE, 1250.5);
    // The units are stored as numbers and given back as three-digit codes: 55 becomes "055", 383
    // stays as it is.
    EXPECT_EQ(d.AreaUnitCode(), QStringLiteral("055"));
    EXPECT_DOUBLE_EQ(d.CAD_COST, 98765.25);
    EXPECT_EQ(d.CadUnitCode(), QStringLiteral("383"));
    EXPECT_EQ(d.DATE_COST.ToQDate(), QDate(2024, 1, 1));
    EXPECT_EQ(d.CATEGORY_TYPE, QStringLiteral("003002000000"));
    EXPECT_EQ(d.UTIL_CODE, QStringLiteral("2.1"));
    EXPECT_EQ(d.UTIL_BY_DOC, QStringLiteral("Для индивидуального жилищного строительства"));
    EXPECT_EQ(d.ACTUAL_DATE.ToQDate(), QDate(2025, 1, 1));
    EXPECT_TRUE(IsEmptyRosReestrDate(d.ONLINE_ACTUAL_DATE));
    // Encoding the decoded record must give the same 632 bytes, including the zero filling between
    // the fields.
    EXPECT_EQ(EncodeRosReestrObjData(d), Fixture(QStringLiteral("06"), 55, 44000, QStringLiteral("003002000000")));
    // One byte short of the layout is refused with an exception.
    EXPECT_THROW(DecodeRosReestrObjData(QByteArray(631, '\0')), EOrmelError);

    // Blanks around a code are ignored, as " 06 " shows; an unknown code and an empty one both
    // give an empty name.
    const struct {
        const char* Code;
        const char* Name;
    } statuses[] = {{"01", "Ранее учтенный"}, {"05", "Временный (Удостоверен)"}, {" 06 ", "Учтенный"}, {"07", "Снят с учета"},
        {"08", "Аннулированный"}, {"02", ""}, {"", ""}};
    for (const auto& s : statuses)
        EXPECT_EQ(GetStatusName(QString::fromUtf8(s.Code)), QString::fromUtf8(s.Name)) << s.Code;
}

TEST_F(RosReestrLandDataTest, TheWindowShowsTheRecordAndImportsTheChosenValuesIntoThePlot)
{
    MessageLog messages;
    const std::string land = Sql("select min(ID) from Land");
    // An update returns no row, so "select 1" gives the query a result. The known old text lets
    // the test tell a refused import from one that was done.
    Sql("update Land set Descript = 'прежнее' where ID = " + land + "; select 1");
    // The category is taken from the book of this very database, so the code put into the record
    // is sure to have a name to show.
    const std::string category = Sql("select Code from SpKatZem where coalesce(Code, '') <> '' order by ID limit 1");
    const std::string categoryName = Sql("select Name from SpKatZem where Code = '" + category + "'");

    bool shown = false, imported = false;
    // Registered before OpenServiceWindow, which returns only after the step has closed the window
    // through ExitBtn.
    WhenShown<TRosReestrLandDataFrm>([&](TRosReestrLandDataFrm& W) {
        shown = true;
        EXPECT_EQ(W.StateEdit->text(), QStringLiteral("Учтенный"));
        EXPECT_EQ(W.SLabel->text(), QStringLiteral("Площадь (кв.м.)"));
        EXPECT_EQ(W.KadCostLabel->text(), QStringLiteral("Кадастровая стоимость (руб.)"));
        // The record is made with a creation date of 0, which must show as an empty field and not
        // as a day in 1899.
        EXPECT_EQ(W.CreateDateEdit->text(), QString());
        EXPECT_EQ(W.CostDateEdit->text(), QStringLiteral("01.01.2024"));
        EXPECT_EQ(W.OnlineActualDateEdit->text(), QString());
        EXPECT_EQ(W.CategoryCodeEdit->text(), QString::fromStdString(categoryName + " (" + category + ")"));
        // a code the book lacks stays bare
        EXPECT_EQ(W.VidIspCodeEdit->text(), QStringLiteral("2.1"));
        EXPECT_TRUE(W.KadMapBtn->isEnabled());

        // The step for the import window has to be waiting before ImportBtn is clicked further
        // down.
        WhenShown<TImportRosReestrLandDataFrm>([&](TImportRosReestrLandDataFrm& I) {
            EXPECT_TRUE(I.DescriptEdit->isChecked());
            EXPECT_TRUE(I.SEdit->isChecked());
            EXPECT_TRUE(I.KatZemEdit->isChecked());
            EXPECT_TRUE(I.CadCostEdit->isChecked());
            EXPECT_FALSE(I.CadCostToDogEdit->isChecked());
            // With nothing ticked the start must be refused: the message comes, the window stays
            // open and the plot keeps its old text.
            for (QCheckBox* b : {I.DescriptEdit, I.SEdit, I.KatZemEdit, I.CadCostEdit})
                b->setChecked(false);
            I.StartBtn->click();
            EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Необходимо указать импортируемые поля!")))
                << messages.Texts.join(QStringLiteral(" / ")).toStdString();
            EXPECT_TRUE(I.isVisible());
            EXPECT_EQ(Sql("select Descript from Land where ID = " + land), "прежнее");
            I.DescriptEdit->setChecked(true);
            // The names are enclosed in semicolons on both sides, also when there is only one.
            EXPECT_EQ(I.UsedFields(), QStringLiteral(";Descript;"));
            I.StartBtn->click();
            imported = !I.isVisible();
        });
        W.ImportBtn->click();
        W.ExitBtn->click();
    });
    int result = 0;
    ASSERT_TRUE(client::services::OpenServiceWindow(QStringLiteral("TRosReestrLandDataFrm"),
        {{"Data", Variant(Fixture(QStringLiteral("06"), 55, 0, QString::fromStdString(category)))}, {"ArObj_ID", 0},
            {"Arenda_ID", 0}, {"Obj_ID", std::stoi(land)}},
        &result));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(imported);
    // The description now holds the record's UTIL_BY_DOC text.
    EXPECT_EQ(Sql("select Descript from Land where ID = " + land), "Для индивидуального жилищного строительства")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(RosReestrLandDataTest, TheImportForALeaseObjectOffersItsTwoValuesOnly)
{
    TImportRosReestrLandDataFrm I;
    I.Prepare(DecodeRosReestrObjData(Fixture(QStringLiteral("01"), 1, 0, QString())), 0, 700000001, 5);
    // The window is only prepared, not shown, so isVisible would be false for every box; isHidden
    // tells which ones Prepare hid.
    EXPECT_TRUE(I.SEdit->isHidden());
    EXPECT_TRUE(I.KatZemEdit->isHidden());
    EXPECT_TRUE(I.CadCostToDogEdit->isHidden());
    EXPECT_FALSE(I.DescriptEdit->isChecked());
    EXPECT_TRUE(I.CadCostEdit->isChecked());
    EXPECT_EQ(I.UsedFields(), QStringLiteral(";CadCost;"));
    I.DescriptEdit->setChecked(true);
    // Descript stands before CadCost although it was ticked later: the order of the list is fixed,
    // not that of the clicks.
    EXPECT_EQ(I.UsedFields(), QStringLiteral(";Descript;CadCost;"));
    // A separate list from UsedFields: it stays empty while two boxes are ticked.
    EXPECT_EQ(I.DogUsedFields(), QString());
}
