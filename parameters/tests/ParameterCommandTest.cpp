// The parameter script commands run by the script executer against the owner of a small
// parameter set: change requests answered, session variables converted to the key's type,
// notifications published, push and pop per key, waits in virtual time and mirrors into
// variables. Each test uses keys of its own, since the last-published cache is process-wide.
#include "parameters/PARI/CCmdPARChangeParameter.h"
#include "parameters/tests/ParameterCommandTestSupport.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <limits>

using namespace PARTest;
using CMDITest::CLog;
using CMDITest::element;

namespace
{

// The value is a finished XML element, not a number, so a test can also send a value of the wrong
// type or an empty variant. The key is plain text for the same reason: names missing from the key
// table can be sent as well.
std::string change(const std::string& key, const std::string& value)
{
    return element("CCmdPARChangeParameter", text("ParamName", key) + value);
}

std::string variableToParameter(const std::string& key, const std::string& variable)
{
    return element("CCmdPARVariableToParameter",
                   text("ParamName", key) + text("Variable", variable));
}

// Value and limits are finished XML elements; the limits must carry the names ParamMinValue and
// ParamMaxValue, which the caller supplies.
std::string changed(const std::string& key, const std::string& value, const std::string& min,
                    const std::string& max)
{
    return element("CCmdPARParameterChanged", text("ParamName", key) + value + min + max);
}

// Unlike in changed, the last three arguments are names of session variables, which the command
// looks up when it runs.
std::string variableToChanged(const std::string& key, const std::string& value,
                              const std::string& min, const std::string& max)
{
    return element("CCmdPARVariableToParameterChanged",
                   text("ParamName", key) + text("Variable", value) + text("VariableMin", min) +
                       text("VariableMax", max));
}

std::string pushPop(const std::string& key, bool push)
{
    return element("CCmdPARPushPopParameter",
                   text("ParamName", key) + "<Push>" + (push ? "1" : "0") + "</Push>");
}

// The target is always a float, whatever the type of the key; long and bool values are converted
// for the comparison. With a timeout of 0 the answer comes at once from the last published value.
std::string compare(int32_t timeoutMs, const std::string& key, const std::string& comparison,
                    float target)
{
    return element("CCmdPARCompareParameter", "<TimeoutMs>" + std::to_string(timeoutMs) +
                                                  "</TimeoutMs>" + text("ParamName", key) +
                                                  text("Comparison", comparison) +
                                                  number("TargetValue", target));
}

// A timeout of 0 decides at once and a negative one waits without limit. An empty variant as the
// value asks for a key that has no value.
std::string check(int32_t timeoutMs, const std::string& key, const std::string& value)
{
    return element("CCmdPARCheckParameter", "<TimeoutMs>" + std::to_string(timeoutMs) +
                                                "</TimeoutMs>" + text("ParamName", key) + value);
}

// Built like check, but it waits for a change request instead of a published value, and here a
// timeout of 0 means no limit.
std::string checkChange(int32_t timeoutMs, const std::string& key, const std::string& value)
{
    return element("CCmdPARCheckChangeParameter", "<TimeoutMs>" + std::to_string(timeoutMs) +
                                                      "</TimeoutMs>" + text("ParamName", key) +
                                                      value);
}

// The flag is always written, so a test that wants it left out has to build the element itself.
// The key may carry a layer suffix such as ::USER.
std::string parameterToVariable(const std::string& key, const std::string& variable,
                                bool permanently)
{
    return element("CCmdPARParameterToVariable",
                   text("ParamName", key) + text("Variable", variable) + "<UpdatePermanently>" +
                       (permanently ? "1" : "0") + "</UpdatePermanently>");
}

std::string requestToVariable(const std::string& key, const std::string& variable)
{
    return element("CCmdPARChangeParameterRequestToVariable",
                   text("ParamName", key) + text("Variable", variable));
}

// Only the DEFAULT value is set. Readers that ask for TEMP with fallback still get it, which is
// why the tests can publish and request with this short form.
CParameter* longParameter(int id, int32_t value)
{
    return new CParameter(id, new CVariant(value));
}

// Passing true lets the lookup fall back from TEMP to a lower layer. The word "none" marks a key
// that was never published and keeps it apart from one published with an undefined value.
std::string tempText(const CParameterPtr& parameter)
{
    return parameter.isNull() ? "none" : valueText(parameter->getValue(PARI::TEMP, true));
}

// Reads the process-wide cache of last notifications, so the result may stem from any earlier
// publication of the same key.
std::string published(int id)
{
    return tempText(PARI::CMsgPARParameterChanged::getLastParameter(id));
}

using ParameterCommandTest = CParameterCommandFixture;

// Sends a change request to an owner holding 700 and follows it through: the owner records the
// request, takes the value and publishes 900.
TEST_F(ParameterCommandTest, ChangeRequestIsAnsweredByTheOwnerOfTheKey)
{
    COwner& owner = makeOwner({longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, 700)});
    // The owner publishes on its own thread: the check waits for the answer.
    EXPECT_EQ(runCommands({change("SEW_STITCH_COUNTER_AMOUNT_TEMP", longValue(900)),
                           check(1000, "SEW_STITCH_COUNTER_AMOUNT_TEMP", longValue(900))}),
              "=S");
    EXPECT_EQ(owner.takeRequests(),
              (std::vector<std::string>{"SEW_STITCH_COUNTER_AMOUNT_TEMP=900"}));
    // No extra wait is needed: the script could only end with success after 900 had been
    // published.
    EXPECT_EQ(published(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP), "900");
}

// Runs one bad request after another, each as its own script, and checks at the end that the owner
// recorded none of them.
TEST_F(ParameterCommandTest, ChangeRequestsThatCannotBeServedFailWithoutReachingAnyone)
{
    // The owner does hold SEW_PATTERN_ASCII_VALUE, so a bad request that slipped through would be
    // recorded.
    COwner& owner = makeOwner({longParameter(PARI::SEW_PATTERN_ASCII_VALUE, 1)});
    // Nobody owns the key.
    EXPECT_EQ(runCommands({change("SEW_PATTERN_TEMPORARY_BREAK_AT_END", longValue(3))}), "=F");
    // A name the key table does not hold, plain or as a variable's target.
    EXPECT_EQ(runCommands({change("SEW_PATTERN_ASCII_VALUEX", longValue(3))}), "=F");
    // The variable exists, so only the name can cause the failure: key names are matched with
    // their case.
    EXPECT_EQ(
        runCommands({setVariable("v", 1), variableToParameter("sew_pattern_ascii_value", "v")}),
        "=F");
    // A value of another type than the key's is refused, not built into a parameter.
    EXPECT_EQ(runCommands({change("SEW_PATTERN_ASCII_VALUE",
                                  variant("ParamValue", PARI::VT_FLOAT, "3.5"))}),
              "=F");
    EXPECT_EQ(runCommands({change("SEW_PATTERN_ASCII_VALUE",
                                  variant("ParamValue", PARI::VT_STRING, "\"x\""))}),
              "=F");
    // A missing variable, and a key that is not numerical.
    EXPECT_EQ(runCommands({variableToParameter("SEW_PATTERN_ASCII_VALUE", "v")}), "=F");
    // The variable is set again because each script has its own session. That is also why the
    // command before this one found no "v", although an earlier script had set it.
    EXPECT_EQ(runCommands({setVariable("v", 1), variableToParameter("TAV_WELCOME_TEXT", "v")}),
              "=F");
    EXPECT_TRUE(owner.takeRequests().empty());
    // Without a value the request asks for the undefined value.
    EXPECT_EQ(runCommands({change("SEW_PATTERN_ASCII_VALUE", variant("ParamValue"))}), "=S");
    // The script can end before the owner's thread has handled the request, so the list is read
    // only once all threads are idle.
    OXF::waitAllIdle();
    EXPECT_EQ(owner.takeRequests(), (std::vector<std::string>{"SEW_PATTERN_ASCII_VALUE="}));
}

// One conversion: the session variable's value, the key it is sent to, and the text of the value
// the owner should receive. The name becomes part of the test's name.
struct CConversionCase
{
    const char* name;
    double variable;
    const char* key;
    const char* requested;
};

class ParameterCommandConversionTest : public CParameterCommandFixture,
                                       public ::testing::WithParamInterface<CConversionCase>
{
};

// Sets the variable and sends it to the key within one script, then compares the single request
// recorded by the owner.
TEST_P(ParameterCommandConversionTest, VariableIsRequestedInTheTypeOfTheKey)
{
    // One key for each numerical type, long, bool and float. Each case uses one of them, and the
    // other two show that nothing else is requested.
    COwner& owner =
        makeOwner({longParameter(PARI::TAV_AUDIO_FEED_DOG_BEEP_TYPE, 0),
                   new CParameter(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, new CVariant(false)),
                   new CParameter(PARI::SEW_MAX_STEP_X, new CVariant(0.0f))});
    EXPECT_EQ(runCommands({setVariable("v", GetParam().variable),
                           variableToParameter(GetParam().key, "v")}),
              "=S");
    OXF::waitAllIdle();
    EXPECT_EQ(owner.takeRequests(),
              (std::vector<std::string>{std::string(GetParam().key) + "=" + GetParam().requested}));
}

// Long drops the fraction, so -2.9 gives -2 and not -3, and 1e12 is held at the largest 32-bit
// value instead of wrapping. Bool asks whether the variable differs from zero: 0.1 is true,
// although cutting its fraction first would give false. The value 0.25 is exact in a float, so its
// text can be compared.
const CConversionCase kConversions[] = {
    {"LongTruncatesTowardZero", 2.9, "TAV_AUDIO_FEED_DOG_BEEP_TYPE", "2"},
    {"NegativeLongTruncatesTowardZero", -2.9, "TAV_AUDIO_FEED_DOG_BEEP_TYPE", "-2"},
    {"LongSaturatesBeyond32Bits", 1e12, "TAV_AUDIO_FEED_DOG_BEEP_TYPE", "2147483647"},
    {"BoolOfZeroIsFalse", 0.0, "SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED", "0"},
    {"BoolOfAnyOtherValueIsTrue", 0.1, "SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED", "1"},
    {"FloatIsTheNearest", 0.25, "SEW_MAX_STEP_X", "0.25"},
};

// The generator takes the name field for the test name. GoogleTest wants these names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Conversions, ParameterCommandConversionTest,
                         ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

// Publishes notifications directly, first with literal values and then from variables, and reads
// them from the cache. No owner is needed, since a notification is not a request.
TEST_F(ParameterCommandTest, NotificationsArePublishedWithTheirLimits)
{
    EXPECT_EQ(runCommands({changed("SRC_MAIN_MOTOR_FACTOR", longValue(5),
                                   longValue(1, "ParamMinValue"), longValue(9, "ParamMaxValue"))}),
              "=S");
    CParameterPtr last =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SRC_MAIN_MOTOR_FACTOR);
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last->getValue(PARI::TEMP, true)->getLong(), 5);
    EXPECT_EQ(last->getMin()->getLong(), 1);
    EXPECT_EQ(last->getMax()->getLong(), 9);

    // The limits are converted like the value, by dropping the fraction: 7.9 becomes 7, -1.5
    // becomes -1 and 20.2 becomes 20.
    EXPECT_EQ(runCommands({setVariable("v", 7.9), setVariable("lo", -1.5), setVariable("hi", 20.2),
                           variableToChanged("SRC_MAIN_MOTOR_FACTOR", "v", "lo", "hi")}),
              "=S");
    last = PARI::CMsgPARParameterChanged::getLastParameter(PARI::SRC_MAIN_MOTOR_FACTOR);
    EXPECT_EQ(last->getValue(PARI::TEMP, true)->getLong(), 7);
    EXPECT_EQ(last->getMin()->getLong(), -1);
    EXPECT_EQ(last->getMax()->getLong(), 20);

    // A bool key takes false and true as its limits, whatever the variables hold.
    EXPECT_EQ(
        runCommands({setVariable("v", 3), setVariable("lo", 5), setVariable("hi", 0),
                     variableToChanged("SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED", "v", "lo", "hi")}),
        "=S");
    last =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
    // The variables are chosen to contradict the limits: lo is 5 and would convert to true, hi is
    // 0 and would convert to false. The opposite result below shows that they are not used.
    EXPECT_TRUE(last->getValue(PARI::TEMP, true)->getBool());
    EXPECT_FALSE(last->getMin()->getBool());
    EXPECT_TRUE(last->getMax()->getBool());

    // A missing limit variable fails the whole command, although the value exists.
    EXPECT_EQ(runCommands({setVariable("v", 1), setVariable("hi", 2),
                           variableToChanged("SRC_MAIN_MOTOR_FACTOR", "v", "lo", "hi")}),
              "=F");
    // Still the 7 from the variables above: the failed command published nothing, not even the
    // value it could have converted.
    EXPECT_EQ(published(PARI::SRC_MAIN_MOTOR_FACTOR), "7");
    // Limits of another type than the key's are refused.
    EXPECT_EQ(runCommands({changed("SRC_MAIN_MOTOR_FACTOR", longValue(5),
                                   variant("ParamMinValue", PARI::VT_FLOAT, "1.5"),
                                   variant("ParamMaxValue"))}),
              "=F");
    EXPECT_EQ(published(PARI::SRC_MAIN_MOTOR_FACTOR), "7");
}

// Push stores the last published value of its key, and pop sends the stored value as a change
// request. Entries of different keys may be mixed, and each pop takes the oldest one of its own
// key.
TEST_F(ParameterCommandTest, PopRestoresTheEarliestPushOfItsKey)
{
    COwner& owner = makeOwner({longParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, 5),
                               longParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 40)});
    const std::string a = "SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES";
    const std::string b = "EBY_MODULE_CORRECTION_OFFSET_X";
    // The first push stores a=5, the next b=40. The check then waits until 6 is published, because
    // the owner answers on its own thread and the second push of a would otherwise store 5 again.
    // The pops send 40 for b, then 5 and 6 for a.
    EXPECT_EQ(runCommands({pushPop(a, true), pushPop(b, true), change(a, longValue(6)),
                           check(1000, a, longValue(6)), pushPop(a, true), pushPop(b, false),
                           pushPop(a, false), pushPop(a, false)}),
              "=S");
    OXF::waitAllIdle();
    // Per key, first in first out: 5 is given back before 6.
    EXPECT_EQ(owner.takeRequests(),
              (std::vector<std::string>{a + "=6", b + "=40", a + "=5", a + "=6"}));
    // The list belongs to the session: a new script starts empty, and a pop without an entry
    // of its key fails.
    EXPECT_EQ(runCommands({pushPop(a, true), pushPop(b, false)}), "=F");
    // The first script of this test left no entry behind, and neither did the one just before,
    // which pushed this key and failed without popping it.
    EXPECT_EQ(runCommands({pushPop(a, false)}), "=F");
    // A key never published pushes an empty entry that no pop takes.
    EXPECT_EQ(runCommands(
                  {pushPop("SEW_BUTTON_THICKNESS", true), pushPop("SEW_BUTTON_THICKNESS", false)}),
              "=F");
}

// The command is a complete XML element and the outcome is the text the log holds after the
// script, "=S" or "=F".
struct CImmediateCase
{
    const char* name;
    std::string command;
    const char* outcome;
};

class ParameterCommandImmediateTest : public CParameterCommandFixture,
                                      public ::testing::WithParamInterface<CImmediateCase>
{
};

// SEW_PATTERN_IS_SUBDIVIDER_TYPE is published as 3, SEW_ACTION_ALLOW_ADJUST_Y as true and
// EBY_MODULE_CORRECTION_OFFSET_Y as undefined; SEW_RESTRICTED_RANGE_X never is.
TEST_P(ParameterCommandImmediateTest, StateIsDecidedAtOnce)
{
    // These values are published before the script starts, so each command with a timeout of 0
    // finds its answer in the cache.
    publish(longParameter(PARI::SEW_PATTERN_IS_SUBDIVIDER_TYPE, 3));
    publish(new CParameter(PARI::SEW_ACTION_ALLOW_ADJUST_Y, new CVariant(true)));
    // Made without a value, so the key counts as published but undefined. Checking for no value
    // accepts this state as well as a key never published.
    publish(new CParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_Y));
    EXPECT_EQ(runCommands({GetParam().command}), GetParam().outcome);
}

// A key never published matches no number, not even 0, so "!=" holds and "==" fails. NO_SUCH_KEY
// uses "!=" as well, so its failure must come from the name and not from the comparison. An
// operator that is not known, such as "=>", counts as false and does not fall back to a similar
// one.
const CImmediateCase kImmediate[] = {
    {"NotEqualHoldsForAKeyNeverPublished", compare(0, "SEW_RESTRICTED_RANGE_X", "!=", 0), "=S"},
    {"EqualFailsForAKeyNeverPublished", compare(0, "SEW_RESTRICTED_RANGE_X", "==", 0), "=F"},
    {"LongComparedAsFloat", compare(0, "SEW_PATTERN_IS_SUBDIVIDER_TYPE", ">=", 3.0f), "=S"},
    {"LongBelowTarget", compare(0, "SEW_PATTERN_IS_SUBDIVIDER_TYPE", "<", 3.0f), "=F"},
    {"BoolTrueReadsAsOne", compare(0, "SEW_ACTION_ALLOW_ADJUST_Y", "==", 1.0f), "=S"},
    {"UnknownComparisonIsFalse", compare(0, "SEW_PATTERN_IS_SUBDIVIDER_TYPE", "=>", 3.0f), "=F"},
    {"UnknownKeyFails", compare(0, "NO_SUCH_KEY", "!=", 0), "=F"},
    {"CheckEqualValue", check(0, "SEW_PATTERN_IS_SUBDIVIDER_TYPE", longValue(3)), "=S"},
    {"CheckOtherValue", check(0, "SEW_PATTERN_IS_SUBDIVIDER_TYPE", longValue(4)), "=F"},
    {"CheckNoValueOfUndefined", check(0, "EBY_MODULE_CORRECTION_OFFSET_Y", variant("ParamValue")),
     "=S"},
    {"CheckNoValueOfNeverPublished", check(0, "SEW_RESTRICTED_RANGE_X", variant("ParamValue")),
     "=S"},
    {"CheckNoValueOfAValue", check(0, "SEW_PATTERN_IS_SUBDIVIDER_TYPE", variant("ParamValue")),
     "=F"},
};

INSTANTIATE_TEST_SUITE_P(Immediate, ParameterCommandImmediateTest, ::testing::ValuesIn(kImmediate),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the same comparison twice with a limit of 500 ms: once a fitting value arrives in time,
// once it arrives too late. Time is virtual and moves only through stepMs.
TEST_F(ParameterCommandTest, PublicationDuringTheWaitSucceedsAndNoneFailsAtTheEnd)
{
    publish(longParameter(PARI::SRC_FOOT_CONTROL_POSITION, 1));
    ASSERT_NE(start(CMDITest::script(compare(500, "SRC_FOOT_CONTROL_POSITION", ">=", 3.0f), 1)),
              nullptr);
    // The command must already be waiting before the clock moves or a value is published,
    // otherwise the order of events would depend on the threads.
    OXF::waitAllIdle();
    OXF::stepMs(200);
    // A value that does not satisfy the comparison changes nothing.
    publish(longParameter(PARI::SRC_FOOT_CONTROL_POSITION, 2));
    // An empty log means the script is still running, neither succeeded nor failed.
    EXPECT_EQ(CLog::take(), "");
    publish(longParameter(PARI::SRC_FOOT_CONTROL_POSITION, 3));
    EXPECT_EQ(CLog::take(), "=S");
    // Steps well past the 500 ms: the time limit of a wait that has succeeded must not report a
    // second outcome.
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "");

    // The cache still holds 3 from the first half, which would satisfy the new command at once.
    // Publishing 1 makes it wait.
    publish(longParameter(PARI::SRC_FOOT_CONTROL_POSITION, 1));
    ASSERT_NE(start(CMDITest::script(compare(500, "SRC_FOOT_CONTROL_POSITION", ">=", 3.0f), 1)),
              nullptr);
    OXF::waitAllIdle();
    // 490 ms is just inside the limit; the 20 ms that follow lead to 510 and past it.
    OXF::stepMs(490);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
    // The value comes after the failure, so the command no longer listens and nothing more is
    // logged.
    publish(longParameter(PARI::SRC_FOOT_CONTROL_POSITION, 3));
    EXPECT_EQ(CLog::take(), "");
}

TEST_F(ParameterCommandTest, CheckWaitsForTheValueWithoutLimitWhenTheTimeIsNegative)
{
    // Starts from a value other than 8, so that the check has to wait and is not decided by the
    // cache.
    publish(longParameter(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR, 1));
    ASSERT_NE(
        start(CMDITest::script(check(-1, "SRC_CALIBRATION_LOWSPEED_FACTOR", longValue(8)), 1)),
        nullptr);
    OXF::waitAllIdle();
    // Far longer than the other waits in these tests, and still there is no outcome until 8 is
    // published.
    OXF::stepMs(100000);
    EXPECT_EQ(CLog::take(), "");
    publish(longParameter(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR, 8));
    EXPECT_EQ(CLog::take(), "=S");
}

TEST_F(ParameterCommandTest, CheckChangeCountsOnlyRequestsAfterItsExecution)
{
    // A request of the value before the command runs is not seen; with TimeoutMs 0 the wait
    // has no limit.
    COwner& owner = makeOwner({longParameter(PARI::SEW_PATTERN_ASCII_VALUE, 0)});
    // The fitting value is requested before the command exists. If old requests counted, the
    // script would succeed at once and the first empty log below would fail.
    request(longParameter(PARI::SEW_PATTERN_ASCII_VALUE, 12));
    ASSERT_NE(start(CMDITest::script(checkChange(0, "SEW_PATTERN_ASCII_VALUE", longValue(12)), 1)),
              nullptr);
    OXF::waitAllIdle();
    OXF::stepMs(100000);
    // A request made during the wait but with another value: it is seen and does not end the wait.
    request(longParameter(PARI::SEW_PATTERN_ASCII_VALUE, 11));
    EXPECT_EQ(CLog::take(), "");
    request(longParameter(PARI::SEW_PATTERN_ASCII_VALUE, 12));
    EXPECT_EQ(CLog::take(), "=S");
    // The requests 12, 11 and 12 all reached the owner: the waiting command only listens and takes
    // nothing away from it.
    EXPECT_EQ(owner.takeRequests().size(), 3u);

    // With a positive time it fails at its end.
    ASSERT_NE(
        start(CMDITest::script(checkChange(300, "SEW_PATTERN_ASCII_VALUE", longValue(12)), 1)),
        nullptr);
    OXF::waitAllIdle();
    // The last request was for 12, but it was made before this command ran and so does not count.
    // At 310 ms the limit of 300 has passed.
    OXF::stepMs(310);
    EXPECT_EQ(CLog::take(), "=F");
}

// Copies single layers of the last notification into variables, then keeps one variable in step
// with later notifications while the script runs.
TEST_F(ParameterCommandTest, ParameterToVariableCopiesALayerAndFollowsLaterNotifications)
{
    // DEFAULT is 1.5 and TEMP is 7.25, while USER stays unset, so the result tells which layer was
    // read.
    auto* parameter = new CParameter(PARI::SEW_MAX_STEP_Y, new CVariant(1.5f));
    parameter->setTempValue(new CVariant(7.25f));
    publish(parameter);
    std::map<std::string, double> values;
    // A suffix after the key picks the layer; a key without one reads TEMP.
    EXPECT_EQ(runCommands({parameterToVariable("SEW_MAX_STEP_Y::USER", "user", false),
                           parameterToVariable("SEW_MAX_STEP_Y", "temp", false),
                           element("CCmdPARParameterToVariable",
                                   text("ParamName", "SEW_MAX_STEP_Y::DEFAULT") +
                                       text("Variable", "default"))},
                          values, {"user", "temp", "default"}),
              "=S");
    // USER is not set: the DEFAULT value shows through.
    EXPECT_EQ(values["user"], 1.5);
    EXPECT_EQ(values["temp"], 7.25);
    // UpdatePermanently may be left out.
    EXPECT_EQ(values["default"], 1.5);
    // A text key has no number to store in a variable, and a key never published, as in the next
    // line, has no value to copy. Both fail at once.
    EXPECT_EQ(runCommands({parameterToVariable("TAV_WELCOME_TEXT", "t", false)}), "=F");
    EXPECT_EQ(runCommands({parameterToVariable("SEW_RESTRICTED_RANGE_X", "t", false)}), "=F");

    // Permanently: every later notification updates the variable until the script ends.
    CMDI::CCmdExecuter* executer = startKept(
        scriptOf({parameterToVariable("SEW_MAX_STEP_Y", "m", true), CMDITest::wait(1000)}));
    ASSERT_NE(executer, nullptr);
    // The script has to reach its wait(1000) first, so that the command already follows the key
    // when 9.5 is published.
    OXF::waitAllIdle();
    publish(new CParameter(PARI::SEW_MAX_STEP_Y, new CVariant(9.5f)));
    // Emptied before each read, so a value left from the last one cannot pass for a fresh result.
    values.clear();
    readVariables(executer, values, {"m"});
    EXPECT_EQ(values["m"], 9.5);
    // 1010 ms ends the wait of 1000 ms and with it the script, which also ends the following of
    // the key.
    OXF::stepMs(1010);
    EXPECT_EQ(CLog::take(), "=S");
    // Published after the end, so the variable must keep 9.5.
    publish(new CParameter(PARI::SEW_MAX_STEP_Y, new CVariant(3.0f)));
    values.clear();
    readVariables(executer, values, {"m"});
    EXPECT_EQ(values["m"], 9.5);
    // An executer from startKept stays readable after its script has ended, which the check above
    // relies on. The test therefore has to end it itself.
    terminate(executer);
}

// The counterpart for change requests: the variable takes the value someone asks for, without
// waiting for the owner to publish it.
TEST_F(ParameterCommandTest, RequestToVariableMirrorsLaterRequestsUntilTheScriptEnds)
{
    COwner& owner = makeOwner({longParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 0)});
    // Requested before the command runs. The variable is therefore still missing when it is first
    // read, instead of holding 3.
    request(longParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 3));
    CMDI::CCmdExecuter* executer = startKept(
        scriptOf({requestToVariable("EBY_MODULE_CORRECTION_OFFSET_X", "r"), CMDITest::wait(1000)}));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    std::map<std::string, double> values;
    readVariables(executer, values, {"r"});
    // Uses count because operator[] would insert the missing name with the value 0.
    EXPECT_EQ(values.count("r"), 0u) << "nothing is read at execution";
    request(longParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 12));
    readVariables(executer, values, {"r"});
    EXPECT_EQ(values["r"], 12.0);
    OXF::stepMs(1010);
    EXPECT_EQ(CLog::take(), "=S");
    // The script has ended, so 13 still goes to the owner but no longer into the variable.
    request(longParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 13));
    readVariables(executer, values, {"r"});
    EXPECT_EQ(values["r"], 12.0);
    terminate(executer);
    // The requests 3, 12 and 13 all arrived: mirroring them does not keep them from the owner.
    EXPECT_EQ(owner.takeRequests().size(), 3u);
    EXPECT_EQ(runCommands({requestToVariable("TAV_WELCOME_TEXT", "r")}), "=F");
}

// Builds a trace of two parts, each with a text, a key and a factor. "UNDEF" as the key stands for
// a part without a value.
std::string traceCmd(const std::string& text1, const std::string& key1, float factor1,
                     const std::string& text2, const std::string& key2, float factor2,
                     const std::string& level = "Info")
{
    return element("CCmdPARTraceParameter",
                   text("Level", level) + text("Text1", text1) + text("ParamName1", key1) +
                       number("Factor1", factor1) + text("Text2", text2) +
                       text("ParamName2", key2) + number("Factor2", factor2));
}

// Takes the script output on its own thread.
class COutputRecorder : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    COutputRecorder() { setSynchronous(true); }
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        // receive and take share m_lines and may run on different threads, so both hold the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The brackets make empty lines and leading blanks visible in the expected texts.
        m_lines.push_back("[" + message.getText() + "]");
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Hands out the lines and leaves the list empty in one step, so each take returns only
        // what came since the last.
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST_F(ParameterCommandTest, TraceSendsOneLineWithTheScaledValues)
{
    // A long, a float, a bool and a text key.
    publish(longParameter(PARI::SEW_PATTERN_ASCII_VALUE, 7));
    publish(new CParameter(PARI::SEW_BUTTON_DIAMETER, new CVariant(2.5f)));
    publish(new CParameter(PARI::SEW_SEGMENT_CHANGE, new CVariant(true)));
    publish(new CParameter(PARI::TAV_WELCOME_TEXT, new CVariant("Hi")));
    std::unique_ptr<COutputRecorder> output;
    // The recorder is created on the owner's thread and is also destroyed there at the end of the
    // test.
    m_ownerThread->run([&] { output = std::make_unique<COutputRecorder>(); });
    EXPECT_EQ(runCommands({
                  traceCmd("a", "UNDEF", 1, "b", "UNDEF", 1),
                  traceCmd("", "UNDEF", 1, "", "UNDEF", 1, "Error"),
                  traceCmd("Count", "SEW_PATTERN_ASCII_VALUE", 1.9f, "", "UNDEF", 1),
                  traceCmd("Count", "SEW_PATTERN_ASCII_VALUE", 2.7f, "Size", "SEW_BUTTON_DIAMETER",
                           2, "Warning"),
                  traceCmd("Change", "SEW_SEGMENT_CHANGE", 1, "Text", "TAV_WELCOME_TEXT", 1),
                  traceCmd("Lost", "NO_SUCH_KEY", 1, "Never", "SEW_RESTRICTED_RANGE_X", 1),
                  traceCmd("Half", "SEW_PATTERN_ASCII_VALUE", 0.5f, "", "UNDEF", 1),
              }),
              "=S");
    // For a long the factor loses its fraction before multiplying: 7 with 1.9 gives 7, with 2.7
    // gives 14 and with 0.5 gives 0. A float is scaled as it is, so 2.5 by 2 prints as 5.00. The
    // first text is dropped when its key is UNDEF or unknown, as with "a" and "Lost". The second
    // text is kept even without a value, after a blank, as in "[ b]" and "[ Never]". The level
    // does not appear in the line.
    EXPECT_EQ(output->take(),
              (std::vector<std::string>{"[ b]", "[]", "[Count 7]", "[Count 14 Size 5.00]",
                                        "[Change true Text Hi]", "[ Never]", "[Half 0]"}));
    m_ownerThread->run([&] { output.reset(); });
}

// The commands of a script read and written back as XML.
std::string writtenBack(const std::string& body)
{
    // The body holds only the fields under test; the element around it names the command class
    // that reads it.
    const std::string xml =
        "<CCmdPARChangeParameter ID=\"0\">" + body + "</CCmdPARChangeParameter>";
    PARI::CCmdPARChangeParameter command;
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<int>(xml.size()));
    SERI::CXML2ObjStreamer in(&reader, nullptr);
    in.readComplexType(command);
    // An EXPECT, since GoogleTest's ASSERT macros work only in functions that return void. The XML
    // is printed to show which input failed.
    EXPECT_EQ(in.getState(), 1) << xml;
    std::string out;
    SERI::CStringBufferWriter writer(&out);
    SERI::CObj2XMLStreamer streamer(&writer, nullptr);
    streamer.writeComplexType(command);
    // Flushed before the text is returned, so that nothing still held by the streamer is missing
    // from it.
    streamer.flush();
    return out;
}

// A command whose key name is unknown must survive reading and writing, so a script is not altered
// by passing through. Three inputs are tried: an unknown key without a value, one with a value,
// and a known key.
TEST_F(ParameterCommandTest, UnresolvedKeyIsWrittenBackAsGiven)
{
    const std::string none = writtenBack(text("ParamName", "NOT_A_KEY") + variant("ParamValue"));
    EXPECT_NE(none.find("<ParamName>\"NOT_A_KEY\"</ParamName>"), std::string::npos) << none;
    // The unknown name must not turn into some real key on the way out.
    EXPECT_EQ(none.find("TAV_ACTUAL_MAX_SPEED"), std::string::npos) << none;
    // An empty variant stays empty: no value element is made up for it.
    EXPECT_EQ(none.find("VARIANT_VALUE"), std::string::npos) << none;

    // With no key there is no type to check the value against, yet the 42 must be kept and written
    // beside the name.
    const std::string held = writtenBack(text("ParamName", "NOT_A_KEY") + longValue(42));
    EXPECT_NE(held.find("<ParamName>\"NOT_A_KEY\"</ParamName>"), std::string::npos) << held;
    EXPECT_NE(held.find("<VARIANT_VALUE>42 </VARIANT_VALUE>"), std::string::npos) << held;

    // The ordinary case for comparison: a key that is found is written by the same name it was
    // read from.
    const std::string known = writtenBack(text("ParamName", "SEW_MAX_SPEED") + longValue(900));
    EXPECT_NE(known.find("<ParamName>\"SEW_MAX_SPEED\"</ParamName>"), std::string::npos) << known;
}

} // namespace
