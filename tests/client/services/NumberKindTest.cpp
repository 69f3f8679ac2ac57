// The kind of a register number: asked only where the template may give a temporary number, in the
// chooser window over the demo database's categories.
#include "ServicesFixture.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/leases/NumberKindChooser.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

class NumberKindTest : public ServicesFixture {
protected:
    void TearDown() override
    {
        NumberKindChooser() = nullptr;
        ServicesFixture::TearDown();
    }
    // Presses a button of the chooser once it is shown, after choosing the radio button.
    static void AnswerWindow(const char* ARadio, const char* AButton)
    {
        QTimer::singleShot(0, [ARadio, AButton] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Формирование реестрового номера"));
            if (ARadio)
                form->findChild<QRadioButton*>(QString::fromLatin1(ARadio))->setChecked(true);
            form->findChild<QPushButton*>(QString::fromLatin1(AButton))->click();
        });
    }
};

} // namespace

// No "[#]" in the template: no question (1); with it the window answers temporary (2), permanent
// (3) or, closed with " Отменить", 0.
TEST_F(NumberKindTest, TheWindowIsAskedOnlyWhereATemporaryNumberMayBeFormed)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into SpReestrCategoryNum (ID, Name) values (90, 'Счетчик');"
            "insert into SpReestrCategory (ID, Name, NTemplate, SpReestrCategoryNum_ID) values (90, 'Категория', "
            "'[#][КЛит]-[Н(5)]', 90)");
    }
    int asked = 0;
    NumberKindChooser() = [&] {
        ++asked;
        return 3;
    };
    TOrmelMemDataSet object; // a flat of the demo's base 1: its category's template has no "[#]"
    for (const char* f : {"SpReestr_ID", "SpPodReestr_ID", "SpBase_ID"})
        object.AddField(QString::fromLatin1(f), TFieldType::ftInteger, 0);
    object.Open();
    object.AppendRecord({Variant(int32_t(1)), Variant(), Variant(int32_t(1))});
    EXPECT_EQ(ChooseNReestrNumberKind(&object), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ChooseNReestrNumberKind(90, 1), 3);
    EXPECT_EQ(asked, 1);

    NumberKindChooser() = nullptr; // the window itself
    const struct {
        const char *Radio, *Button;
        int Kind;
    } answers[] = {{"TempCB", "OkBtn", 2}, {"ConstantCB", "OkBtn", 3}, {"ConstantCB", "CancelBtn", 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.Kind);
        AnswerWindow(a.Radio, a.Button);
        EXPECT_EQ(ChooseNReestrNumberKind(90, 1), a.Kind);
    }

    // nothing chosen: "Выполнить" tells the user and the window stays until a kind is chosen
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
        stayed = form->isVisible();
        form->findChild<QRadioButton*>(QStringLiteral("TempCB"))->setChecked(true);
        form->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    });
    EXPECT_EQ(ChooseNReestrNumberKind(90, 1), 2);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Необходимо указать вид реестрового номера!")});
}
