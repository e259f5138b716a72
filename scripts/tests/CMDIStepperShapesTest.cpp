// The shapes the stepper packages' script commands share: "a session variable, else a number"
// ("%f%n", a single-precision number at the start of the text), the cut of a value to a step
// count, and the per-session position context that gives positions back first in, first out.
#include "scripts/tests/CMDITestSupport.h"

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "scripts/CMDI/TCmdPositionContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace CMDIStepperShapesTest
{

// Passing the class itself as the first template argument gives each context its own template
// instantiation, so one session can hold integer positions and float positions side by side.
class CStepsContext : public CMDI::TCmdPositionContext<CStepsContext, int32_t>
{
};
class CMmContext : public CMDI::TCmdPositionContext<CMmContext, float>
{
};

class CMDIStepperShapes : public CMDITest::CMDIFixture
{
};

TEST_F(CMDIStepperShapes, AVariableWinsOverTheNumberItsNameSpells)
{
    CMDI::CCmdSession session(m_thread->get(), nullptr);
    struct Case
    {
        const char* text;
        bool read;
        double value;
    };
    // Without variables: the number at the start, as a float.
    const Case numbers[] = {
        {"1.5", true, 1.5},    {"2.5mm", true, 2.5}, {"  -3", true, -3.0},
        {"abc", false, 0.0},   {"", false, 0.0},     {"0.1", true, static_cast<double>(0.1f)},
        {"1e2x", true, 100.0}, {"-.5", true, -0.5},
    };
    for (const Case& c : numbers)
    {
        // None of the expected numbers is -7, so a read that reports success without storing a
        // value fails the comparison below.
        double value = -7.0;
        EXPECT_EQ(CMDI::readVariableOrNumber(&session, c.text, value), c.read) << c.text;
        if (c.read)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // This has to come before the first call with true, which creates the variable context.
    EXPECT_EQ(session.getVariableContext(false), nullptr) << "reading makes no variables";
    double value = 0.0;
    // The largest float is about 3.4e38, so 1e60 becomes infinity, yet the read still counts as
    // successful.
    ASSERT_TRUE(CMDI::readVariableOrNumber(&session, "1e60", value));
    EXPECT_TRUE(std::isinf(value)) << "beyond a float: the caller decides";

    // The variable's name is itself a valid number: getting 7.25 and not 1.5 shows that the
    // variable lookup comes before the parse.
    session.getVariableContext(true)->setVariable("1.5", 7.25);
    session.getVariableContext(true)->setVariable("abc", 0.1);
    ASSERT_TRUE(CMDI::readVariableOrNumber(&session, "1.5", value));
    EXPECT_EQ(value, 7.25);
    ASSERT_TRUE(CMDI::readVariableOrNumber(&session, "abc", value));
    EXPECT_EQ(value, 0.1) << "a variable keeps its double";
    // With a null session there are no variables to look up, and the text is read as a number.
    ASSERT_TRUE(CMDI::readVariableOrNumber(nullptr, "4", value));
    EXPECT_EQ(value, 4.0);
}

TEST(CMDIStepCount, ValuesAreCutTowardZeroWithinThirtyTwoBits)
{
    struct Case
    {
        double value;
        bool fits;
        int32_t count;
    };
    // The range applies to the value after the cut: 2147483647.9 becomes 2147483647 and fits,
    // while 2147483648.0 is one too many. NaN and infinity never fit.
    const Case cases[] = {
        {2.9, true, 2},
        {-2.9, true, -2},
        {2147483647.9, true, INT32_MAX},
        {2147483648.0, false, 0},
        {-2147483648.9, true, INT32_MIN},
        {-2147483649.0, false, 0},
        {std::nan(""), false, 0},
        {-INFINITY, false, 0},
    };
    for (const Case& c : cases)
    {
        // A count of 12345 is expected in no row, so finding it afterwards proves that a refused
        // value leaves the output untouched.
        int32_t count = 12345;
        EXPECT_EQ(CMDI::truncateToLong(c.value, count), c.fits) << c.value;
        EXPECT_EQ(count, c.fits ? c.count : 12345) << c.value;
    }
}

TEST_F(CMDIStepperShapes, PositionsComeBackFirstInFirstOutOnePerSessionAndClass)
{
    CMDI::CCmdSession session(m_thread->get(), nullptr);
    EXPECT_EQ(CStepsContext::find(session), nullptr);
    CStepsContext& steps = CStepsContext::findOrAdd(session);
    EXPECT_EQ(&CStepsContext::findOrAdd(session), &steps);
    EXPECT_EQ(CMmContext::find(session), nullptr) << "another package's context is another";
    // This position stays queued while the steps are drained below, which shows that the two
    // queues do not mix.
    CMmContext::findOrAdd(session).push(1.5f);
    for (int32_t p : {10, 20, 30})
        steps.push(p);
    int32_t position = 0;
    std::string order;
    while (steps.pop(position))
        order += std::to_string(position) + " ";
    EXPECT_EQ(order, "10 20 30 ");
    EXPECT_FALSE(steps.pop(position));
    EXPECT_EQ(position, 30) << "an empty pop leaves the position";
    float mm = 0.0f;
    CMmContext* saved = CMmContext::find(session);
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->pop(mm));
    EXPECT_EQ(mm, 1.5f);
}

} // namespace CMDIStepperShapesTest
