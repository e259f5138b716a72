// The helpers around the pattern processor, on the package's real processor with small
// combinations: where the iterator stands, the machine links the sewing controller sets and
// reads, relative changes made absolute, section bounds, and the trace texts byte for byte.
#include "sewing_control/SWC/CSWCHelper.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/IProcessor.h"
#include "platform/oxf/OXF.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using SWC::CSWCHelper;
using USPTest::makeParameter;

// Shared ground for the helper tests. The helper calls take no processor argument, so they act on
// the processor of the one pattern manager created here, and a test brings it into a state by
// building a combination, sewing it and then rewinding to an element.
class SWCHelperTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // The manager has to exist before its processor can be fetched in the next step.
        USP::CUspManager::create();
        processor = USP::CUspManager::getInstance()->getProcessor();
    }
    void TearDown() override
    {
        // Reset comes first because the pointer was fetched from the manager and must not be used
        // once the manager is destroyed. The teardown runs in the reverse order of SetUp.
        processor->reset();
        USP::CUspManager::destroy();
        CMessagingFixture::TearDown();
    }

    // Patterns of the given pattern types (0: none), each of one segment of three actions.
    USP::AElementPtr combination(const std::vector<int>& types)
    {
        // The tree grows through raw pointers, and only the return wraps its root in the counted
        // handle. Two entries in types give patterns titled P0 and P1, each with one segment S and
        // the actions at x = -1, 1 and 0.
        auto* c = new USP::CCombination(0.0F, 0.0F);
        c->setTitle("Comb");
        for (std::size_t i = 0; i < types.size(); ++i)
        {
            auto* pattern = new USP::CPattern(0.0F, 0.0F);
            pattern->setTitle("P" + std::to_string(i));
            c->addChild(pattern);
            auto* segment = new USP::CSegment(0.0F, 0.0F);
            segment->setTitle("S");
            pattern->addChild(segment);
            for (float x : {-1.0F, 1.0F, 0.0F})
                segment->addChild(new USP::CAction(x, 1.0F, false));
            // A type of 0 leaves the property unset, which is not the same as a stored 0.
            if (types[i] != 0)
                pattern->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, types[i]));
        }
        return USP::AElementPtr(c);
    }

    // Starts the processor, hands it the combination and processes it, in that order. A failing
    // ASSERT leaves only this helper, so the calling test carries on unless it checks for the
    // failure itself.
    void sew(const USP::AElementPtr& c)
    {
        processor->start(false);
        ASSERT_TRUE(processor->setCombination(c));
        ASSERT_TRUE(processor->process(false));
    }

    static std::string indices()
    {
        // Plain out-parameters that the call fills. A level on which the iterator has no element
        // reads -1.
        int p, s, a;
        CSWCHelper::getCurrentIndices(p, s, a);
        return std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(a);
    }

    static std::string counts()
    {
        int p, s, a;
        CSWCHelper::getCurrentCounts(p, s, a);
        return std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(a);
    }

    // Borrowed from the manager and never deleted here; usable between SetUp and TearDown.
    USP::IProcessor* processor = nullptr;
};

TEST_F(SWCHelperTest, PositionCountsAndDescriptionFollowTheIterator)
{
    // With no combination set, the description falls back to a fixed word and even the pattern
    // count is -1.
    EXPECT_EQ(CSWCHelper::describeCurrentElement(), "unknown");
    EXPECT_EQ(counts(), "-1 -1 -1");
    EXPECT_FALSE(CSWCHelper::isAtAction());

    sew(combination({0, 0}));
    // Three times -1 puts the iterator on the combination itself. Its two patterns can be counted,
    // but no pattern or segment is selected, so the other two counts stay -1.
    ASSERT_TRUE(CSWCHelper::rewind(-1, -1, -1));
    EXPECT_EQ(indices(), "-1 -1 -1");
    EXPECT_EQ(counts(), "2 -1 -1");
    EXPECT_EQ(CSWCHelper::describeCurrentElement(), "title: C: Comb");

    // Indices start at 0 while counts are sizes: "1 0 2" is the third action in the only segment
    // of the second pattern, hence counts of "2 1 3".
    ASSERT_TRUE(CSWCHelper::rewind(1, 0, 2));
    EXPECT_EQ(indices(), "1 0 2");
    EXPECT_EQ(CSWCHelper::getCurrentPatternIndex(), 1);
    EXPECT_EQ(CSWCHelper::getCurrentSegmentIndex(), 0);
    EXPECT_EQ(CSWCHelper::getCurrentActionIndex(), 2);
    EXPECT_EQ(counts(), "2 1 3");
    EXPECT_TRUE(CSWCHelper::isAtAction());
    EXPECT_EQ(CSWCHelper::describeCurrentElement(),
              "title: C: Comb  P: idx=   1  P1  S: idx=   0  S  A: idx=   2  "
              "action (const title)");

    ASSERT_TRUE(CSWCHelper::rewind(0, 0, 0));
    // One step moves on by one action within the same segment, from 0 0 0 to 0 0 1, and a command
    // can be read there.
    CSWCHelper::stepIterator();
    EXPECT_EQ(indices(), "0 0 1");
    EXPECT_FALSE(CSWCHelper::getCommand().isNull());
}

TEST_F(SWCHelperTest, MachineLinksTakeTheRangesAndResolutionsTheControllerSets)
{
    sew(combination({0}));
    CSWCHelper::setMachineRangeX(-3.5F, 3.5F);
    CSWCHelper::setMachineRangeY(-2.0F, 4.0F);
    CSWCHelper::setMachineRangeFFX(-1.0F, 1.0F);
    // Both start at 99, a value that no range here uses, so an output left unwritten would show.
    // Exact comparison works because the limits set as floats have exact binary forms.
    double min = 99, max = 99;
    ASSERT_TRUE(CSWCHelper::getMachineRangeX(min, max));
    EXPECT_EQ(min, -3.5);
    EXPECT_EQ(max, 3.5);
    ASSERT_TRUE(CSWCHelper::getMachineRangeY(min, max));
    EXPECT_EQ(min, -2.0);
    EXPECT_EQ(max, 4.0);
    ASSERT_TRUE(CSWCHelper::getMachineRangeFFX(min, max));
    EXPECT_EQ(min, -1.0);

    // Only the limits change; the value stays at 0.
    CSWCHelper::setMaxStepX(-2.5F, 2.5F);
    EXPECT_EQ(CSWCHelper::describeControlLinkParameter(PARI::SEW_MAX_STEP_X),
              "value =   0.000  min =  -2.500  max =   2.500");

    // Equal step counts stand for -1 and 1: 9 mm over two steps, outside the old limits.
    CSWCHelper::setAxisResolution(0.0F, 9.0F, 0, 0, PARI::SEW_X_AXIS_RESOLUTION);
    EXPECT_EQ(CSWCHelper::describeControlLinkParameter(PARI::SEW_X_AXIS_RESOLUTION),
              "value =   4.500  min =   4.500  max =   4.500");
    // The resolution is distance over steps: (4 - -4) / (160 - 0) = 0.05. Value, minimum and
    // maximum all take the result.
    CSWCHelper::setAxisResolution(-4.0F, 4.0F, 0, 160, PARI::SEW_Y_AXIS_RESOLUTION);
    EXPECT_EQ(CSWCHelper::describeControlLinkParameter(PARI::SEW_Y_AXIS_RESOLUTION),
              "value =   0.050  min =   0.050  max =   0.050");

    // The operator's move set on the machine's link is what the position sees.
    PARI::CParameterPtr move(
        new PARI::CParameter(PARI::SEW_MULTI_PATTERN_MOVE, new PARI::CVariant(true)));
    ASSERT_TRUE(processor->setControlLinkValue(move, true, true, false, PARI::TEMP));
    EXPECT_EQ(CSWCHelper::describeControlLinkParameter(PARI::SEW_MULTI_PATTERN_MOVE), "true");

    // A parameter that cannot be found gives a text naming the lookup and the parameter instead of
    // an empty string.
    EXPECT_EQ(CSWCHelper::describeControlLinkParameter(PARI::SEW_ELEMENT_COMB_TITLE),
              " error occured  ---> getControlLinkParameter(SEW_ELEMENT_COMB_TITLE) isNull");
    // The state output is a separate source: the maximum step was set on the control link above
    // and still is not found here.
    EXPECT_EQ(CSWCHelper::describeStateOutputParameter(PARI::SEW_MAX_STEP_X),
              " error occured  ---> getStateOutputParameter(SEW_MAX_STEP_X) isNull");
    // The range query reports the same missing parameter by answering false.
    EXPECT_FALSE(CSWCHelper::getControlLinkRange(min, max, PARI::SEW_ELEMENT_COMB_TITLE));
}

TEST_F(SWCHelperTest, FormatParameterGivesTheTraceTextByType)
{
    // A nullptr stands for a value or limit that is not there.
    auto withLimits = [](int id, PARI::CVariant* value, PARI::CVariant* min, PARI::CVariant* max) {
        return PARI::CParameterPtr(new PARI::CParameter(id, value, min, max));
    };
    struct SCase
    {
        PARI::CParameterPtr parameter;
        const char* text;
    };
    // The type picks the layout. Integers are padded to five characters and floats to eight with
    // three decimals, so 1.25 becomes "   1.250". Booleans and strings come without limits. A
    // missing value reads "invalid" for numbers and booleans but is empty for strings, as is a
    // null parameter.
    const SCase cases[] = {
        // "%5d": four blanks before a one-digit value, nothing between the pieces.
        {withLimits(PARI::SEW_TIE_UP_STITCHES, new PARI::CVariant(int32_t(3)), nullptr, nullptr),
         "value =    3  min = none  max = none"},
        {withLimits(PARI::SEW_TIE_UP_STITCHES, new PARI::CVariant(int32_t(-12)),
                    new PARI::CVariant(int32_t(-20)), new PARI::CVariant(int32_t(999))),
         "value =  -12  min =  -20  max =  999"},
        {withLimits(PARI::SEW_TIE_UP_STITCHES, nullptr, nullptr, nullptr),
         "value = invalid  min = none  max = none"},
        {withLimits(PARI::SEW_BALANCE_X, new PARI::CVariant(1.25F), new PARI::CVariant(-10.0F),
                    nullptr),
         "value =   1.250  min = -10.000  max = none"},
        {withLimits(PARI::SEW_MULTI_PATTERN_MOVE, new PARI::CVariant(false), nullptr, nullptr),
         "false"},
        {withLimits(PARI::SEW_MULTI_PATTERN_MOVE, nullptr, nullptr, nullptr), " invalid"},
        {withLimits(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("3A,5"), nullptr,
                    nullptr),
         "3A,5"},
        {withLimits(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, nullptr, nullptr, nullptr), ""},
        {PARI::CParameterPtr(), ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CSWCHelper::formatParameter(c.parameter), c.text);
}

TEST_F(SWCHelperTest, RelativeChangesBecomeAbsoluteWithinTheLimits)
{
    // Default 0 and limits of -12 and 12. USER is always set, TEMP only on request, so a row can
    // tell an inherited value from one of its own.
    auto absolute = [](float user, float temp, bool hasTemp) {
        PARI::CParameterPtr p(new PARI::CParameter(PARI::SEW_BALANCE_X, new PARI::CVariant(0.0F),
                                                   new PARI::CVariant(-12.0F),
                                                   new PARI::CVariant(12.0F)));
        p->setUserValue(new PARI::CVariant(user));
        if (hasTemp)
            p->setTempValue(new PARI::CVariant(temp));
        return p;
    };
    // The change travels as a TEMP value without limits; the limits that count are those of the
    // absolute parameter.
    auto relative = [](float v) {
        PARI::CParameterPtr p(new PARI::CParameter(PARI::SEW_BALANCE_X));
        p->setTempValue(new PARI::CVariant(v));
        return p;
    };
    struct SCase
    {
        float user, temp;
        bool hasTemp, tempOnly;
        float change, expected;
    };
    // The first row adds 10 + 5 = 15 and is cut to 12. Rows three and four differ only in
    // tempOnly: 4 + 1.5 = 5.5 against 0 + 1.5 = 1.5.
    const SCase cases[] = {
        {0.0F, 10.0F, true, false, 5.0F, 12.0F},    // kept at the maximum
        {0.0F, -10.0F, true, false, -5.0F, -12.0F}, // kept at the minimum
        {4.0F, 0.0F, false, false, 1.5F, 5.5F},     // USER value inherited
        {4.0F, 0.0F, false, true, 1.5F, 1.5F},      // tempOnly: only USER, added to 0
        {4.0F, 2.0F, true, true, 1.5F, 3.5F},       // tempOnly with its own TEMP value
    };
    for (const SCase& c : cases)
    {
        const PARI::CParameterPtr a = absolute(c.user, c.temp, c.hasTemp);
        const PARI::CParameterHandle result =
            CSWCHelper::relative2Absolut(a, relative(c.change), c.tempOnly);
        // The true argument lets the lookup fall back to USER when TEMP is missing. The check
        // after this one depends on it: in row three the untouched parameter must still read 4.
        EXPECT_FLOAT_EQ(result->getValue(PARI::TEMP, true)->getFloat(), c.expected);
        // The absolute parameter itself is left as it was.
        EXPECT_FLOAT_EQ(a->getValue(PARI::TEMP, true)->getFloat(), c.hasTemp ? c.temp : c.user);
    }

    // Without values the copy comes back unchanged.
    PARI::CParameterPtr empty(new PARI::CParameter(PARI::SEW_BALANCE_X));
    EXPECT_TRUE(CSWCHelper::relative2Absolut(empty, relative(1.0F), false)
                    ->getValue(PARI::TEMP, true)
                    ->isEmpty());
}

TEST_F(SWCHelperTest, SectionSearchesStopAtTheClosingPattern)
{
    // Sections {0, 1, 2} and {3, 4} are closed by 2 and 4; 5 is open.
    const USP::AElementPtr c = combination({0, 0, 35, 31, 35, 0});
    // from is the index handed in, index the one expected back, and last chooses which of the two
    // searches runs.
    struct SCase
    {
        bool last;
        int from;
        bool found;
        int index;
    };
    // The last index excludes the closing pattern: from 0 the answer is 1, not 2. Starting on the
    // closing pattern 2, the first search gives 3, the start of the following section, and the
    // last search gives 1. When nothing is found, the first search leaves 0 in the index, whereas
    // the last search keeps the index it was given.
    const SCase cases[] = {
        {false, 3, true, 3}, {false, 5, true, 5}, {false, 1, false, 0}, {false, -2, false, 0},
        {false, 2, true, 3}, {true, 0, true, 1},  {true, 3, true, 3},   {true, 5, false, 5},
        {true, -1, true, 1}, {true, 6, false, 6}, {true, 2, true, 1},
    };
    for (const SCase& s : cases)
    {
        SCOPED_TRACE(std::string(s.last ? "last from " : "first from ") + std::to_string(s.from));
        // Passed by reference and overwritten by the search, so each row needs its own copy.
        int index = s.from;
        EXPECT_EQ(s.last ? CSWCHelper::findSectionLast(index, c)
                         : CSWCHelper::findSectionFirst(index, c),
                  s.found);
        EXPECT_EQ(index, s.index);
    }
    int index = 1;
    // Without a combination the index is not touched, unlike the failed search from 1 above, which
    // changed it to 0.
    EXPECT_FALSE(CSWCHelper::findSectionFirst(index, USP::AElementPtr()));
    EXPECT_EQ(index, 1);
}

TEST_F(SWCHelperTest, TheLmsFootIsListedWhenItsNameOccursInTheRecommendationOrAlternatives)
{
    auto text = [](int id, const char* value) {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    };
    // The pattern recommends "1A" and allows "3A" and "5".
    const USP::AElementPtr c = combination({0});
    // The properties belong to the pattern and are set before sewing. The helper is given no
    // pattern, so the iterator must be rewound into this one before the question is asked.
    c->getChild(0)->setProperty(text(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, "1A"));
    c->getChild(0)->setProperty(text(PARI::TAV_PRESSER_FOOT_ALTERNATIVES, "3A,5"));
    sew(c);
    ASSERT_TRUE(CSWCHelper::rewind(0, 0, 0));
    // Nothing published: the foot "3A".
    ASSERT_TRUE(
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_PRESSER_FOOT_LMS_NAME).isNull());
    EXPECT_TRUE(CSWCHelper::isLmsPresserFootListed());

    MSGITest::CTestThread peer("Peer", 20);
    // Sends from a second thread, where the sender is also created and destroyed. The wait lets
    // delivery finish before the helper looks at the last published name.
    auto publish = [&](const char* name) {
        peer.run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(text(PARI::SEW_PRESSER_FOOT_LMS_NAME, name));
        });
        OXF::waitAllIdle();
    };
    // The published name is searched for in the lists, not the reverse: "5" is listed, but "5A"
    // occurs in neither "1A" nor "3A,5".
    publish("5A");
    EXPECT_FALSE(CSWCHelper::isLmsPresserFootListed());
    // Found in the recommendation this time; the default foot above was found in the alternatives.
    publish("1A");
    EXPECT_TRUE(CSWCHelper::isLmsPresserFootListed());
    // A plain substring test: "1" is part of "1A".
    publish("1");
    EXPECT_TRUE(CSWCHelper::isLmsPresserFootListed());
}

} // namespace
