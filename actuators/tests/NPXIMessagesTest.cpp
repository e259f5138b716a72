// The needle position's messages: the conversions between millimetres and steps as the reference
// table lists them, cross-checked over a few hundred values (halves of a step included) against
// python3 computing the same single-precision steps with struct; the conversions of the last
// delivered report and null before any, or for a report that maps nothing; the classes in the
// message factory with their pools, and the kept last report.
#include "actuators/NPXI/CMsgNPXCalibrate.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionSteps.h"
#include "actuators/NPXI/CMsgNPXSetCurrent.h"
#include "actuators/NPXI/CMsgNPXSetMaxTraversingRangeMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "actuators/NPXI/NPXIRegistration.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace NPXIMessages
{

using NPXI::CMsgNPXStateChanged;
using Nullable = PARI::CNullableValue<int32_t>;

// Messages count their references through the operating-system services.
class NPXIConversion : public MSGITest::CMessagingFixture
{
};

// The reference report: 0..1024 steps on 0.0..4.0 mm (256 steps per mm).
CMsgNPXStateChanged report(int32_t stepOrg = 0, float mmOrg = 0.0f)
{
    return CMsgNPXStateChanged(Nullable(), 0, 1024, 0.0f, 4.0f, stepOrg, mmOrg);
}

std::string text(const PARI::CNullableValue<int32_t>& value)
{
    return value.isNull() ? "null" : std::to_string(value.getValue());
}

std::string text(const PARI::CNullableValue<float>& value)
{
    if (value.isNull())
        return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value.getValue()));
    return buffer;
}

TEST_F(NPXIConversion, ThePartsExamples)
{
    struct Case
    {
        float mm;
        int32_t stepOrg;
        float mmOrg;
        const char* steps;
    };
    const Case cases[] = {
        {1.5f, 0, 0.0f, "384"},         {0.001953125f, 0, 0.0f, "1"}, // half a step up
        {-0.001953125f, 0, 0.0f, "-1"}, {5.0f, 0, 0.0f, "1280"},      // beyond the range
        {0.001953125f, 512, 2.0f, "0"}, {2.0f, 512, 2.0f, "512"},     // -511.5 goes to -512
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(report(c.stepOrg, c.mmOrg).toSteps(c.mm)), c.steps) << c.mm;
    EXPECT_EQ(text(report().toMm(384)), "1.5");
    EXPECT_EQ(text(report().toMm(1100)), "4.296875");
}

TEST_F(NPXIConversion, AReportThatMapsNothingAndValuesBeyondThirtyTwoBitsConvertToNull)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equal range ends, as a script may send them.
    EXPECT_EQ(text(CMsgNPXStateChanged(Nullable(), 0, 1024, 2.0f, 2.0f, 0, 0.0f).toSteps(1.0f)),
              "null");
    EXPECT_EQ(text(CMsgNPXStateChanged(Nullable(), 7, 7, 0.0f, 4.0f, 0, 0.0f).toMm(100)), "null");
    EXPECT_EQ(text(CMsgNPXStateChanged(Nullable(), 0, 1024, 0.0f, inf, 0, 0.0f).toSteps(1.0f)),
              "null");
    EXPECT_EQ(text(CMsgNPXStateChanged(Nullable(), 0, 1024, 0.0f, inf, 0, 0.0f).toMm(1)), "null");
    for (float mm : {nan, inf, -inf, 1.0e30f, -1.0e30f, 8388608.0f})
        EXPECT_EQ(text(report().toSteps(mm)), "null") << mm;
    // Within 32 bits before the origin is added, beyond after it.
    EXPECT_EQ(text(report(INT32_MAX).toSteps(1.0f)), "null");
    EXPECT_EQ(text(report(INT32_MIN).toSteps(-1.0f)), "null");
    EXPECT_EQ(text(report(INT32_MIN).toSteps(0.0f)), std::to_string(INT32_MIN));
    // The widest step range and the farthest step stay defined.
    EXPECT_EQ(
        text(CMsgNPXStateChanged(Nullable(), INT32_MIN, INT32_MAX, 0.0f, 1.0f, INT32_MIN, 0.0f)
                 .toMm(INT32_MAX)),
        "1");
}

// The conversions of the configured needle position (-3.5..3.5 mm on -896..896 steps), the
// reference report and the reference report with the origins 2.0 mm and 512 steps, over a few
// hundred millimetres (every 1/256 mm shifted by half a step, and odd values) and steps, against
// python3.
TEST_F(NPXIConversion, SinglePrecisionStepsAgreeWithPython)
{
    struct Mapping
    {
        int32_t minSteps, maxSteps;
        float minMm, maxMm;
        int32_t stepOrg;
        float mmOrg;
    };
    const Mapping mappings[] = {
        {-896, 896, -3.5f, 3.5f, 0, 0.0f},
        {0, 1024, 0.0f, 4.0f, 0, 0.0f},
        {0, 1024, 0.0f, 4.0f, 512, 2.0f},
        {-400, 400, -5.0f, 5.0f, 20, 0.25f},
    };
    std::vector<float> mms;
    for (int k = -1000; k <= 1000; k += 23)
        mms.push_back((static_cast<float>(k) + 0.5f) / 256.0f); // halves of a step
    for (int k = -40; k <= 40; k += 3)
        mms.push_back(static_cast<float>(k) * 0.1f + 0.0137f);
    std::vector<int32_t> steps;
    for (int32_t s = -1100; s <= 1100; s += 37)
        steps.push_back(s);

    std::ostringstream mine;
    std::ostringstream script;
    script << "import math, struct\n"
              "f = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]\n"
              "def steps(mm, a, b, c, d, so, mo):\n"
              "    p = f((b - a) * f(mm - mo))\n"
              "    r = f(p / (d - c))\n"
              "    return math.trunc(r + 0.5 if r >= 0 else r - 0.5) + so\n"
              "def mm(s, a, b, c, d, so, mo):\n"
              "    q = f((d - c) * f(s - so))\n"
              "    return f(mo + f(q / f(b - a)))\n"
              "rows = []\n";
    char buffer[192];
    for (const Mapping& m : mappings)
    {
        const CMsgNPXStateChanged r(Nullable(), m.minSteps, m.maxSteps, m.minMm, m.maxMm, m.stepOrg,
                                    m.mmOrg);
        std::snprintf(buffer, sizeof buffer, "%d, %d, %.17g, %.17g, %d, %.17g", m.minSteps,
                      m.maxSteps, m.minMm, m.maxMm, m.stepOrg, m.mmOrg);
        const std::string args = buffer;
        for (float v : mms)
        {
            std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(v));
            script << "rows.append(str(steps(" << buffer << ", " << args << ")))\n";
            mine << text(r.toSteps(v)) << "\n";
        }
        for (int32_t s : steps)
        {
            script << "rows.append('%.9g' % mm(" << s << ", " << args << "))\n";
            mine << text(r.toMm(s)) << "\n";
        }
    }
    script << "print('\\n'.join(rows))\n";

    const std::string path =
        ::testing::TempDir() + std::to_string(::getpid()) + "_npxi_conversion.py";
    {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(script.str().c_str(), file);
        std::fclose(file);
    }
    FILE* pipe = ::popen(("python3 '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        printed.append(chunk, got);
    ASSERT_EQ(::pclose(pipe), 0);
    std::remove(path.c_str());
    EXPECT_EQ(printed, mine.str());
    EXPECT_GT(mms.size() * 4 + steps.size() * 4, 400u);
}

class NPXIMessagesTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        NPXI::registerMessageCreators();
        CMsgNPXStateChanged::resetLastMessage();
        m_handler = std::make_unique<MSGITest::CTestThread>("NPX", 1);
    }
    void TearDown() override
    {
        m_handler.reset();
        CMsgNPXStateChanged::resetLastMessage();
        CMessagingFixture::TearDown();
    }

    void deliver(const CMsgNPXStateChanged& r)
    {
        m_handler->run([&] {
            CMsgNPXStateChanged::CMsgNPXStateChangedSender sender;
            sender.send(r.getPositionSteps(), r.getMinSteps(), r.getMaxSteps(), r.getMinMm(),
                        r.getMaxMm(), r.getMappingStepOrg(), r.getMappingMmOrg());
        });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_handler;
};

TEST_F(NPXIMessagesTest, TheLastDeliveredReportConvertsAndNothingConvertsBeforeIt)
{
    MSGI::CMsgPtr<CMsgNPXStateChanged> last;
    CMsgNPXStateChanged::getLastMessage(last);
    EXPECT_TRUE(last.isNull());
    EXPECT_EQ(text(CMsgNPXStateChanged::convertMmToSteps(1.0f)), "null");
    EXPECT_EQ(text(CMsgNPXStateChanged::convertStepsToMm(100)), "null");

    deliver(CMsgNPXStateChanged(Nullable(), 0, 1024, 0.0f, 4.0f, 0, 0.0f));
    CMsgNPXStateChanged::getLastMessage(last);
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last->getPositionSteps().isNull()) << "the first report has no position";
    EXPECT_EQ(text(CMsgNPXStateChanged::convertMmToSteps(1.5f)), "384");
    EXPECT_EQ(text(CMsgNPXStateChanged::convertStepsToMm(1100)), "4.296875");

    deliver(CMsgNPXStateChanged(Nullable(384), 0, 1024, 0.0f, 4.0f, 512, 2.0f));
    EXPECT_EQ(text(CMsgNPXStateChanged::convertMmToSteps(0.001953125f)), "0");
    // The reference taken earlier keeps the replaced report.
    EXPECT_EQ(last->getMappingStepOrg(), 0);
    CMsgNPXStateChanged::getLastMessage(last);
    EXPECT_EQ(text(last->getPositionSteps()), "384");

    // A report that maps nothing replaces the last one: nothing converts.
    deliver(CMsgNPXStateChanged(Nullable(384), 0, 1024, 1.0f, 1.0f, 0, 0.0f));
    EXPECT_EQ(text(CMsgNPXStateChanged::convertMmToSteps(1.0f)), "null");
}

TEST_F(NPXIMessagesTest, TheSixClassesAreMadeByNameFromPoolsOfTheirOwn)
{
    struct Case
    {
        const char* name;
        uint16_t blocks;
    };
    const Case cases[] = {
        {"CMsgNPXSetCurrent", 8},
        {"CMsgNPXMoveToPositionSteps", 8},
        {"CMsgNPXSetMaxTraversingRangeMm", 8},
        {"CMsgNPXCalibrate", 8},
        {"CMsgNPXStateChanged", 8},
        {"CMsgNPXMoveToPositionMm", 32},
    };
    for (const Case& c : cases)
    {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(c.name);
        ASSERT_NE(message, nullptr) << c.name;
        EXPECT_STREQ(message->getName(), c.name);
        message->addRef();
        message->release();
    }
    EXPECT_EQ(NPXI::CMsgNPXSetCurrent::getMemoryPool().getCount(), 8);
    EXPECT_STREQ(NPXI::CMsgNPXMoveToPositionMm::getMemoryPool().getName(),
                 "CMsgNPXMoveToPositionMm");
    EXPECT_EQ(NPXI::CMsgNPXMoveToPositionMm::getMemoryPool().getCount(), 32);
    EXPECT_EQ(CMsgNPXStateChanged::getMemoryPool().getCount(), 8);
    // A made state report starts without a position.
    MSGI::CMsgPtr<CMsgNPXStateChanged> made(static_cast<CMsgNPXStateChanged*>(
        MSGI::IMsgFactory::getInstance().createMessage("CMsgNPXStateChanged")));
    EXPECT_TRUE(made->getPositionSteps().isNull());
    float lower = 0.0f;
    float upper = 0.0f;
    NPXI::CMsgNPXSetMaxTraversingRangeMm range(-1.0f, 2.0f, 3.0f);
    range.getMaxTraversingRangeMm(lower, upper);
    EXPECT_EQ(lower, -1.0f);
    EXPECT_EQ(upper, 2.0f);
}

} // namespace NPXIMessages
