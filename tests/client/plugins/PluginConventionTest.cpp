// The boundary itself: texts, values and the error record shared with plug-ins, and the turning of
// exceptions into failure statuses and back.
#include "PluginFixture.h"
#include "client/plugins/PluginError.h"

#include <thread>

using namespace ormel;
using namespace ormel::client::plugins;
using namespace ormel::test;

// Checks what crosses the plug-in boundary in both directions: texts and variants, date-times as
// text, and failures as statuses or exceptions. Failure descriptions travel in the calling
// thread's error record, which SetComErrorInfo fills and LastErrorText reads and empties. A test
// that depends on an empty record therefore calls OPClearErrorInfo first, and texts and variants
// made here are freed by hand.
TEST(PluginRuntime, TextsCarryTheirLengthAndValuesFreeWhatTheyHold)
{
    // Six letters, the NUL and nine letters make 16 units; the length is given because a read up
    // to the terminator would stop at six.
    const QString text = QString::fromUtf16(u"Реестр\0имущества", 16);
    OPString s = ToOP(text);
    EXPECT_EQ(OPStrLen(s), 16u);
    EXPECT_EQ(FromOP(s), text); // an embedded NUL stays
    OPStrFree(s);
    EXPECT_EQ(OPStrLen(nullptr), 0u);
    EXPECT_EQ(FromOP(nullptr), QString());

    OPVariant v {};
    ToOPVariant(
        Variant(VariantArray {Variant(5), Variant(QStringLiteral("пять")), Variant::Null(), Variant(Currency::FromUnits(15050))}),
        &v);
    ASSERT_EQ(v.VType, OPVT_ARRAY | OPVT_VARIANT);
    OPVariant copy {};
    ASSERT_EQ(OPVariantCopy(&copy, &v), OP_S_OK);
    // The source is cleared before the copy is read, so the copy must own its array and the text
    // inside it.
    OPVariantClear(&v);
    const Variant back = FromOPVariant(&copy);
    OPVariantClear(&copy);
    ASSERT_EQ(back.AsArray().size(), 4u);
    EXPECT_EQ(back.AsArray()[1].AsString(), QStringLiteral("пять"));
    EXPECT_TRUE(back.AsArray()[2].IsNull());
    EXPECT_EQ(back.AsArray()[3].AsCurrency().Units(), 15050); // money stays exact
    EXPECT_EQ(copy.VType, OPVT_EMPTY);
}

TEST(PluginRuntime, DateTimeTexts)
{
    EXPECT_EQ(DateTimeToText(TDateTime::EncodeDateTime(2019, 7, 18, 13, 5, 9, 120)), QStringLiteral("2019-07-18T13:05:09.120"));
    EXPECT_EQ(DateTimeToText(TDateTime()), QStringLiteral("1899-12-30T00:00:00.000"));
    EXPECT_EQ(TextToDateTime(QStringLiteral("2019-07-18T13:05:09.120")), TDateTime::EncodeDateTime(2019, 7, 18, 13, 5, 9, 120));
    // Refused are day-first order, a date alone, a space in place of the T, empty text and a month
    // of 13.
    for (const char* bad : {"18.07.2019", "2019-07-18", "2019-07-18 13:05:09", "", "2019-13-18T13:05:09"})
        EXPECT_THROW(TextToDateTime(QString::fromLatin1(bad)), EOrmelError) << bad;
}

TEST(PluginRuntime, TheErrorRecordBelongsToItsThread)
{
    SetComErrorInfo(QStringLiteral("здесь"), 0, 0, {}, {}, OP_NULL_GUID);
    // Starts as "-" so that an empty result proves the other thread ran and found nothing.
    QString other = QStringLiteral("-");
    std::thread([&] { other = LastErrorText(); }).join();
    EXPECT_EQ(other, QString());
    EXPECT_EQ(LastErrorText(), QStringLiteral("здесь"));
    EXPECT_EQ(LastErrorText(), QString()); // taken once
}

TEST(PluginConvention, HostMethodsAnswerStatusesWithTheirPlace)
{
    OPClearErrorInfo();
    EXPECT_EQ(HostCall("IOPConsts.GetConstValue", [] { throw EOrmelError(QStringLiteral("M")); }), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPConsts.GetConstValue: M"));
    // anything but the system's own errors goes without a description
    SetComErrorInfo(QStringLiteral("stale"), 0, 0, {}, {}, OP_NULL_GUID);
    // The stale record must be emptied by this failure, or the caller would read an older error's
    // text as its own.
    EXPECT_EQ(HostCall("IOPDataSet.Open", [] { throw std::runtime_error("x"); }), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QString());
    EXPECT_EQ(HostCall("IOPDataSet.Open", [] {}), OP_S_OK);
}

TEST(PluginConvention, FailuresAPlugInAnswersBecomeExceptions)
{
    OPClearErrorInfo();
    try {
        CheckSafeCall(OP_E_ACCESSDENIED);
        FAIL();
    } catch (const EOSError& e) {
        // The record is empty here, so the exception carries the code 5 and no message.
        EXPECT_EQ(e.ErrorCode, 5);
        EXPECT_EQ(e.Message(), QString());
    }
    SetComErrorInfo(
        QStringLiteral("plug-in broke"), 42, 0, QStringLiteral("help.chm"), QStringLiteral("TestPlugin"), OP_NULL_GUID);
    try {
        CheckSafeCall(OP_E_FAIL);
        FAIL();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("plug-in broke"));
        EXPECT_EQ(e.ErrorCode, OP_E_FAIL);
        EXPECT_EQ(e.Source, QStringLiteral("TestPlugin"));
        EXPECT_EQ(e.HelpFile, QStringLiteral("help.chm"));
        EXPECT_EQ(e.HelpContext, 42);
    }
    // A success status other than OP_S_OK must pass without an exception too.
    EXPECT_NO_THROW(CheckSafeCall(OP_S_FALSE));
}
