// The editor family: display as a type, several fields in one line, the lazy lookup, the calculator
// line checked by a regular expression and the identifier with its label.
#include "ui/OrmelEditors.h"
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/Hooks.h"
#include "ui/LookupCombo.h"

#include <QLabel>

using namespace ormel;
using namespace ormel::ui;

namespace {

class OrmelEditorsTest : public ::testing::Test {
protected:
    void SetUp() override { DS.SetDataSet(&P.DS); }
    void TearDown() override { ResetHooks(); }
    test::TPremises P;
    db::TDataSource DS;
    template <typename T> std::unique_ptr<T> Bound(const char* field)
    {
        auto e = std::make_unique<T>();
        e->SetDataSource(&DS);
        e->SetDataField(QString::fromLatin1(field));
        return e;
    }
};

TEST_F(OrmelEditorsTest, DisplayAsType)
{
    struct TCase {
        const char* Text;
        TOrmelTextEditPropertiesDisplayAsTypes As;
        const char* Shown;
    };
    const TCase cases[] = {
        {"12,50", daFloat, "12,5"},
        {"1 234.5", daFloat, "1234,5"},
        {"склад", daFloat, "склад"},
        {"2024-02-29", daDate, "29.02.2024"},
        {"29.02.2024 13:05", daDateTime, "29.02.2024 13:05:00"},
        {"не дата", daDate, "не дата"},
        {"", daFloat, ""},
        {"12,50", daDefault, "12,50"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PrepareDisplayValue(QString::fromUtf8(c.Text), c.As), QString::fromUtf8(c.Shown)) << c.Text;
}

TEST_F(OrmelEditorsTest, SeveralFieldsInOneLine)
{
    auto e = Bound<TOrmelDBTextEdit>("Name");
    EXPECT_EQ(e->height(), kEditorHeight);
    e->DisplayFieldNames = QStringLiteral("Name;;District");
    EXPECT_EQ(e->DisplayText(), "Ёлочный склад Центральный");
    e->DisplayFieldValuesSeparator = QStringLiteral(", ");
    e->DisplayFieldNames = QStringLiteral("District;Name");
    EXPECT_EQ(e->DisplayText(), "Центральный, Ёлочный склад");
    P.DS.Next();
    EXPECT_EQ(e->Line()->text(), "Заречный, Аптека"); // not focused: the display text
    e->DisplayFieldNames = QStringLiteral("Name;NoSuchField");
    EXPECT_THROW(e->DisplayText(), EOrmelError);
}

TEST_F(OrmelEditorsTest, LookupBindsItsListLazilyOrAtOnce)
{
    Hooks().GlobalUseOptimizedValueDisplay = true;
    auto lazy = Bound<TOrmelDBLookupComboBox>("Kind");
    EXPECT_FALSE(lazy->ListSourceApplied());
    EXPECT_EQ(static_cast<TLookupCombo*>(lazy->InnerWidget())->currentText(), "Нежилое помещение");
    const int looked = lazy->LookupCount();
    P.DS.Next(); // the same key again
    EXPECT_EQ(lazy->LookupCount(), looked);
    P.DS.Next(); // another key
    EXPECT_EQ(lazy->LookupCount(), looked + 1);
    lazy->ApplyListSource();
    EXPECT_TRUE(lazy->ListSourceApplied());

    TOrmelDBLookupComboBox eager;
    eager.UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtDisable;
    eager.SetDataSource(&DS);
    eager.SetDataField(QStringLiteral("Kind"));
    EXPECT_TRUE(eager.ListSourceApplied());

    // a key field with its own list
    TOrmelDBLookupComboBox byKey;
    byKey.UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtEnable;
    byKey.SetDataSource(&DS);
    byKey.SetDataField(QStringLiteral("Kind_ID"));
    byKey.SetListSource(&P.Kinds, QStringLiteral("ID"), QStringLiteral("Name"));
    EXPECT_FALSE(byKey.ListSourceApplied());
    EXPECT_EQ(static_cast<TLookupCombo*>(byKey.InnerWidget())->currentText(), "Квартира");
    P.DS.Edit();
    byKey.SelectFirstListRow();
    P.DS.Post();
    EXPECT_EQ(P.DS.FieldByName("Kind_ID").AsInteger(), 1);
}

TEST_F(OrmelEditorsTest, CalcEditTypingMustMatchTheExpression)
{
    auto calc = Bound<TOrmelDBCalcEdit>("Area");
    calc->SetEditRegExpFormat(QStringLiteral("-?\\d*([.,]\\d{0,2})?"));
    auto* line = static_cast<QLineEdit*>(calc->InnerWidget());
    int pos = 0;
    for (const char* ok : {"12", "12,5", "12,55", "1 234,50", ""}) {
        QString t = QString::fromUtf8(ok);
        EXPECT_EQ(line->validator()->validate(t, pos), QValidator::Acceptable) << ok;
    }
    QString third = QStringLiteral("12,555");
    EXPECT_EQ(line->validator()->validate(third, pos), QValidator::Invalid);

    // characters that do not fit are dropped one at a time, each shorter value posted
    db::TMemDataSet codes;
    codes.AddField(QStringLiteral("Code"), TFieldType::ftString, 20);
    codes.Open();
    codes.AppendRecord({"1a2b3"});
    db::TDataSource src;
    src.SetDataSet(&codes);
    TOrmelDBCalcEdit code;
    code.SetDataSource(&src);
    code.SetDataField(QStringLiteral("Code"));
    code.SetEditRegExpFormat(QStringLiteral("\\d*"));
    QStringList posted;
    codes.AfterPost = [&](db::TDataSet& ds) { posted << ds.FieldByName("Code").AsString(); };
    code.UpdateEditValueWithRegExp();
    EXPECT_EQ(posted, (QStringList {"1", "12"}));
    EXPECT_EQ(codes.FieldByName("Code").AsString(), "12");
    posted.clear();
    code.UpdateEditValueWithRegExp();
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(OrmelEditorsTest, IdentifierWithItsLabel)
{
    db::TMemDataSet subj;
    subj.AddField(QStringLiteral("Subj_ID"), TFieldType::ftInteger);
    subj.AddField(QStringLiteral("SubjName"), TFieldType::ftString, 60);
    subj.Open();
    subj.AppendRecord({15, "ООО «Склад»"});
    subj.AppendRecord({Variant::Null(), "без кода"});
    subj.First();
    db::TDataSource src;
    src.SetDataSet(&subj);
    TOrmelDBIDEdit id;
    id.SetDataSource(&src);
    id.SetDataField(QStringLiteral("Subj_ID"));
    id.SetDisplayOptions({&src, QStringLiteral("Subj_ID"), QStringLiteral("SubjName")});
    EXPECT_EQ(id.DisplayParts(), (std::pair<QString, QString> {"15 - ", "ООО «Склад»"}));
    auto* shown = id.InnerWidget()->findChild<QLabel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains("<span style=\"color:gray\">15 - </span>"));
    EXPECT_TRUE(shown->text().contains("ООО «Склад»"));
    EXPECT_FALSE(id.grab().isNull());
    subj.Next();
    EXPECT_EQ(id.DisplayParts(), (std::pair<QString, QString> {"", ""}));
    subj.First();
    subj.Edit();
    subj.FieldByName("SubjName").SetAsString(QStringLiteral("ИП Петров"));
    EXPECT_TRUE(shown->text().contains("ИП Петров")); // the label follows its field
    subj.Cancel();
}

} // namespace
