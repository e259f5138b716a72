// The thread-tension strategies on a sewing controller thread, with a processor answering from
// a table and correction tables served from memory: the two-key lookup, the offsets by needle
// stroke, the needle-controlled shifters, the stitch-pattern defaults with their breakpoints,
// the regular practical strategy (publish and offset modes, the user's deviation), the angle
// sectors and both directional strategies, the selection rules, and tables that storage does
// not hold.
#include "cmake/TestSourceRoot.h"
#include "sewing_production/SWC/CSwcThreadTensionStrategies.h"

#include "io/PDU/CCorrectionTableHolder.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "persistence/tests/PLAPersistenceStandIn.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcAxisThreadTension.h"
#include "sewing_production/SWC/CSwcTTAAngleSector.h"
#include "sewing_production/SWC/CSwcTTShifterStrategyDependingOnDirectionAndScalings.h"
#include "sewing_production/SWC/CSwcTTShifterStrategyDependingOnDirectionOnly.h"
#include "sewing_production/SWC/CSwcTTShifterStrategyRegularPracticalStitchPattern.h"
#include "sewing_production/SWC/CSwcThreadTensionOneDimensionTable.h"
#include "sewing_production/SWC/CSwcThreadTensionTable.h"
#include "sewing_production/SWC/SWCStitchPatternShifters.h"
#include "sewing_production/SWC/SWCThreadTensionShifters.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace swcthreadtension
{

using SWC::CSwcThreadTensionStrategies;
using Lines = std::vector<std::string>;
using Pairs = std::vector<std::pair<double, double>>;

// A two-key table (10 w + l for w 0..9, l 0..9.5 by halves) from value(w, l).
Pairs twoKey(const std::function<double(double, double)>& value)
{
    // Keys come out in ascending order, 200 of them from 0.0 to 99.5. Width 2 with h = 3 gives key
    // 20 + 1.5 = 21.5. A length has to stay below 10, because 10.0 would already be the first key
    // of the next width's row.
    Pairs pairs;
    for (int w = 0; w < 10; ++w)
        for (int h = 0; h < 20; ++h)
            pairs.emplace_back(10.0 * w + h / 2.0, value(w, h / 2.0));
    return pairs;
}

// Correction tables from memory: each table's pairs streamed in as its stored XML would be,
// so a table it does not hold stays unloaded.
class CTablePersistence : public platest::CPersistenceStandIn
{
public:
    // Entries are looked up by class name when an object is loaded, so a test has to fill, replace
    // or erase them before it loads its tables; a later change does not reach a table that is
    // already loaded.
    std::map<std::string, Pairs> tables;

    bool hasClass(const char* className) override { return tables.count(className) != 0; }
    // Declaring this overload hides the base class's other loadObject overloads, which the using
    // declaration at the end of the class makes visible again.
    bool loadObject(SERI::IComplexType* object, const char* className) override
    {
        // A name that is not in the map returns false before anything is read, so the object stays
        // as it was handed in.
        auto found = tables.find(className);
        if (found == tables.end())
            return false;
        // The root element carries the class name itself, and SIZE is taken from the pairs, so it
        // agrees with the number of rows written below. The blank after each number belongs to the
        // stored form.
        std::string xml = "<OBJECT>\n<" + found->first + " ID=\"1 \" VERSION=\"0 \">\n" +
                          "<VALUE_TABLE SIZE=\"" + std::to_string(found->second.size()) + " \">\n";
        for (const auto& [key, value] : found->second)
        {
            // With 17 significant digits a double survives the trip through text unchanged. A
            // number then takes at most 24 characters, which puts a row at no more than 145 with
            // its terminator. Longer tag names would have to be checked against the 160, since
            // snprintf cuts off silently.
            char row[160];
            std::snprintf(row, sizeof row,
                          "<Element TYPE=\"KeyValuePair\"><SOLL_WERT>%.17g </SOLL_WERT>"
                          "<EINSTELL_WERT>%.17g </EINSTELL_WERT></Element>\n",
                          key, value);
            xml += row;
        }
        xml += "</VALUE_TABLE>\n</" + found->first + ">\n</OBJECT>\n";
        // The reader gets a bare pointer and a length. The string is declared before the input, so
        // its characters are still there for as long as the input reads them.
        SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                    xml.data(), static_cast<int>(xml.size()))),
                                SERI::CTextFileOutput::eXml);
        in.readComplexType(*object);
        return in.isOk();
    }
    using platest::CPersistenceStandIn::loadObject;
};

// The default range 0 to 1 suits a tension. Callers with scales pass 0 to 2 and callers with
// angles pass -360 to 720, so that the test values lie inside the parameter's limits.
PARI::CParameterPtr floatParameter(int id, float value, float min = 0.0F, float max = 1.0F)
{
    return PARI::CParameterPtr(new PARI::CParameter(
        id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
}

PARI::CParameterPtr longParameter(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The %g format keeps six significant digits and drops trailing zeros, so a float 0.3, which is
// slightly more than 0.3 as a double, still prints as "0.3". The exact string comparisons on
// written links depend on this, as do the generated configuration values.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A written control link as "<layer written> D=<default> [U=<user>] [T=<temp>]".
std::string describe(const PARI::CParameterPtr& link)
{
    // Layers appear in the fixed order D, U, T, and a layer that is not set is left out. A link
    // with a default of 0.3 and a temporary value of 0.4 reads "D=0.3 T=0.4", so an unexpected
    // extra layer makes the comparison fail.
    std::string text;
    for (const auto& [layer, name] : std::vector<std::pair<int, const char*>>{
             {PARI::DEFAULT, "D"}, {PARI::USER, "U"}, {PARI::TEMP, "T"}})
    {
        if (link->isLayerSet(layer))
            text += std::string(text.empty() ? "" : " ") + name + "=" +
                    number(link->getValue(layer, false)->getFloat());
    }
    return text;
}

// Loading, selecting and notifying strategies is done on the SWC thread through onSwc, while
// published parameters come from the Device thread. The strategies act on two things the tests can
// observe: the tension axis (offset and emphasis) and the control links written to the fake
// processor.
class SWCThreadTensionStrategiesTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // The remembered parameters and the axes' class-wide state outlive a single test. They are
        // cleared here and again in TearDown, so that a value published by one test, such as the
        // hidden strategy flag, does not reach the next.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        SWC::CSwcLogicalAxis::resetClassWideState();
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_device = std::make_unique<MSGITest::CTestThread>("Device", 4);
        m_processor = std::make_unique<SWCTest::CFakeProcessor>();
        m_persistence = std::make_unique<CTablePersistence>();
        m_configuration = std::make_unique<SWC::CSwcConfiguration>();
        // No actuator is there: the needle swings 9 mm (-4.5 .. 4.5), the feed takes 5 mm.
        m_processor->controlLinks[PARI::SEW_THREAD_TENSION] =
            floatParameter(PARI::SEW_THREAD_TENSION, 0.25F);
        // The registry is first asked for on the SWC thread, the same thread that destroys it in
        // TearDown. The cast is unchecked and relies on the registry's thread-tension axis being
        // of this type.
        onSwc([this] {
            m_tension = static_cast<SWC::CSwcAxisThreadTension*>(
                SWC::CSwcAxisRegistry::getInstance().getThreadTensionAxis());
        });
    }

    void TearDown() override
    {
        // The strategies go before the registry whose axis they act on, and both go on the SWC
        // thread. This has to come before m_swc is reset, because onSwc needs that thread.
        onSwc([this] {
            m_strategies.reset();
            SWC::CSwcAxisRegistry::destroyInstance();
        });
        // The strategies were built with a raw pointer to the configuration, so it may go only
        // after them. The rest follows in the reverse order of its creation, the threads last.
        m_configuration.reset();
        m_persistence.reset();
        m_processor.reset();
        m_device.reset();
        m_swc.reset();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        SWC::CSwcLogicalAxis::resetClassWideState();
        CMessagingFixture::TearDown();
    }

    // Tests capture locals by reference and check them straight after the call, so they depend on
    // run returning only once fn has finished.
    void onSwc(const std::function<void()>& fn) { m_swc->run(fn); }

    // The configuration from its stored keys, then the strategies with it.
    CSwcThreadTensionStrategies& make(const std::map<std::string, std::string>& keys)
    {
        // The stored object lists its keys in their declared order.
#define SWC_TEST_KEY_NAME(type, name, ...) #name,
        // The key list macro is expanded with the same name-printing macro for both of its
        // arguments, which yields the names of both kinds of key in declaration order. The map
        // passed in is sorted alphabetically, so writing its entries in map order would not match
        // the stored layout. The list is built once and shared by later calls.
        static const std::vector<std::string> order = {
            SWC_CONFIGURATION_KEYS(SWC_TEST_KEY_NAME, SWC_TEST_KEY_NAME)};
#undef SWC_TEST_KEY_NAME
        std::string text = "<OBJECT>\r\n<SWC::CSwcConfiguration ID=\"1 \"  VERSION=\"0 \">\r\n";
        size_t used = 0;
        for (const std::string& key : order)
        {
            // Keys that the test does not mention are left out of the XML altogether; they are not
            // written with a default.
            auto found = keys.find(key);
            if (found == keys.end())
                continue;
            // The value is inserted as it stands, so callers pass it in stored form: numbers and
            // flags with a trailing blank, as in "1 ", and strings inside quotation marks.
            text += "  <" + key + ">" + found->second + "</" + key + ">\r\n";
            ++used;
        }
        // A misspelt key matches nothing in the declared order and would be dropped without
        // notice. Counting the matches turns it into a failure: two keys given and one found
        // compares 1 with 2.
        EXPECT_EQ(used, keys.size()) << "a key the configuration does not have";
        text += "</SWC::CSwcConfiguration>\r\n</OBJECT>\r\n";
        SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                    text.data(), static_cast<int>(text.size()))),
                                SERI::CTextFileOutput::eXml);
        in.readComplexType(*m_configuration);
        EXPECT_TRUE(in.isOk());
        // The configuration is complete before the strategies are constructed with it. On a second
        // call the new strategies are built before the old ones are destroyed, and from then on
        // references returned by the earlier call are dangling.
        onSwc([this] {
            m_strategies = std::make_unique<CSwcThreadTensionStrategies>(m_configuration.get());
        });
        return *m_strategies;
    }

    void publish(const PARI::CParameterPtr& parameter)
    {
        // The parameter is sent from another thread than the one that receives it. Waiting until
        // the threads are idle lets the receivers handle it before the test goes on; without the
        // wait the next check could still see the old state.
        m_device->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(parameter);
        });
        OXF::waitAllIdle();
    }

    // This replaces the links in the processor's table and notifies nobody. A strategy takes up
    // the new size when it is selected, activated or told of a scale change afterwards.
    void setScales(float x, float y)
    {
        m_processor->controlLinks[PARI::SEW_SCALE_X] = floatParameter(PARI::SEW_SCALE_X, x, 0, 2);
        m_processor->controlLinks[PARI::SEW_SCALE_Y] = floatParameter(PARI::SEW_SCALE_Y, y, 0, 2);
    }

    // The control links written since the last call, described.
    Lines written()
    {
        // The list is emptied after it has been described, so each call reports what was written
        // since the one before. A test can also call this and ignore the result to discard earlier
        // writes.
        Lines lines;
        for (const PARI::CParameterPtr& link : m_processor->writtenControlLinks)
            lines.push_back(describe(link));
        m_processor->writtenControlLinks.clear();
        return lines;
    }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_device;
    std::unique_ptr<SWCTest::CFakeProcessor> m_processor;
    std::unique_ptr<CTablePersistence> m_persistence;
    std::unique_ptr<SWC::CSwcConfiguration> m_configuration;
    std::unique_ptr<CSwcThreadTensionStrategies> m_strategies;
    // Borrowed from the axis registry and valid until TearDown destroys that registry.
    SWC::CSwcAxisThreadTension* m_tension = nullptr;
};

// ---- the shared operations ----

// The table 100 w + l: width 2.7 and length 1.5 read 201.5 (key 21.5) and 301.5 (key 31.5) and
// blend them with t = 0.7: 271.5; width 3.0 reads key 31.5 alone; width -0.3 reads row 0 on
// both sides: 1.5. The one-dimension table answers a tenth.
TEST_F(SWCThreadTensionStrategiesTest, TheTwoKeyLookupBlendsTheRowsOnEitherSideOfTheWidth)
{
    // Both table names get the same pairs, so one set of expected values serves the lookup through
    // the step shifter with a table passed in and the one-dimension table, which loads its own.
    m_persistence->tables["SWC_TTARegPractical"] =
        twoKey([](double w, double l) { return 100.0 * w + l; });
    m_persistence->tables["SWC_TTARegPractFactor"] = m_persistence->tables["SWC_TTARegPractical"];
    CSwcThreadTensionStrategies& strategies = make({});
    onSwc([&] {
        auto table = SWC::ISwcThreadTensionStrategy::loadTable("SWC_TTARegPractFactor");
        SWC::CSwcThreadTensionOneDimensionTable oneDimension(strategies.getStep());
        double value = -1.0;
        // Before load the lookup returns false and must leave the output alone. The -1.0 put there
        // beforehand lies outside the expected results, so a stray write would show.
        EXPECT_FALSE(oneDimension.getCorrespondingThreadTensionValue(2.7, 1.5, value));
        EXPECT_EQ(value, -1.0) << "not loaded: untouched";
        EXPECT_TRUE(oneDimension.load());
        struct SCase
        {
            double width, length, expected;
        };
        for (const SCase& c : {SCase{2.7, 1.5, 271.5}, SCase{3.0, 1.5, 301.5},
                               SCase{-0.3, 1.5, 1.5}, SCase{0.0, 0.0, 0.0}})
        {
            SCOPED_TRACE(number(c.width) + " x " + number(c.length));
            // The lookup is reached through the step shifter, but it reads the table passed in as
            // the last argument. For width 2.7 the blend is 0.3 x 201.5 + 0.7 x 301.5 = 271.5.
            strategies.getStep().getCorrespondingThreadTensionValue(c.width, c.length, value,
                                                                    table.get());
            EXPECT_NEAR(value, c.expected, 1e-9);
            EXPECT_TRUE(oneDimension.getCorrespondingThreadTensionValue(c.width, c.length, value));
            // The same keys and the same blend apply, then a division by ten: 271.5 becomes 27.15
            // and 301.5 becomes 30.15.
            EXPECT_NEAR(value, c.expected / 10.0, 1e-9);
        }
        value = -1.0;
        strategies.getStep().getCorrespondingThreadTensionValue(2.7, 1.5, value, nullptr);
        EXPECT_EQ(value, -1.0) << "no table: untouched";
    });
}

// Offsets Mm0..Mm9 configured as 0.0, 0.1, ... 0.9: the stroke rounded, halves up, within 0..9.
TEST_F(SWCThreadTensionStrategiesTest, TheStrokeRoundedToWholeMillimetresPicksTheEmpiricalOffset)
{
    std::map<std::string, std::string> keys;
    for (int k = 0; k < 10; ++k)
        keys["EmpiricalTTShifterOffsetForNeedleBarStrokeMm" + std::to_string(k)] =
            number(k / 10.0) + " ";
    CSwcThreadTensionStrategies& strategies = make(keys);
    // The cases at 0.5, 4.5 and 8.5 tell rounding halves up from rounding them to the even number,
    // which would give 0, 4 and 8 instead of 1, 5 and 9. The limits matter because the result
    // picks one of ten offsets: 20.0 ends at 9, while -3.0 and a value that is not a number end at
    // 0.
    const std::vector<std::pair<double, double>> cases = {
        {0.49, 0.0}, {0.5, 0.1},  {1.49, 0.1}, {4.5, 0.5},         {8.49, 0.8},
        {8.5, 0.9},  {20.0, 0.9}, {-3.0, 0.0}, {std::nan(""), 0.0}};
    onSwc([&] {
        for (const auto& [stroke, expected] : cases)
        {
            double offset = -1.0;
            strategies.getEmpiricalThreadConsumption().getEmpiricalOffsetForNeedleBarStroke(stroke,
                                                                                            offset);
            EXPECT_FLOAT_EQ(offset, expected) << stroke;
        }
        // The three empirical shifters each feed one input to it.
        strategies.getEmpiricalNeedleStroke().notifyNewNeedlePosition(1.0F, -1.6F);
        EXPECT_FLOAT_EQ(m_tension->getOffset(), 0.3F) << "stroke 2.6";
        strategies.getEmpiricalThreadConsumption().notifyNewThreadConsumption(6.7F);
        EXPECT_FLOAT_EQ(m_tension->getOffset(), 0.7F);
        strategies.getEmpiricalScaleX().notifyScaleChanged(
            floatParameter(PARI::SEW_SCALE_Y, 1.0F, 0, 2));
        EXPECT_FLOAT_EQ(m_tension->getOffset(), 0.7F) << "the other scale is ignored";
        // The scale goes in as it is, without being multiplied by the swing: 1.0 picks the offset
        // for 1 mm, which is 0.1. Multiplied by 9 mm it would have picked 0.9.
        strategies.getEmpiricalScaleX().notifyScaleChanged(
            floatParameter(PARI::SEW_SCALE_X, 1.0F, 0, 2));
        EXPECT_FLOAT_EQ(m_tension->getOffset(), 0.1F);
    });
}

// Emphasis 0.1 (as constructed): signed and unsigned stroke e x d / 9 with d = old - new,
// needle position e x (new + 4.5) / 9, the stepped stroke without emphasis.
TEST_F(SWCThreadTensionStrategiesTest, TheNeedleShiftersSetTheOffsetFromTheNeedlesMove)
{
    CSwcThreadTensionStrategies& strategies = make({});
    struct SCase
    {
        const char* strategy;
        float from, to, offset;
    };
    // From 2.0 to -2.5 the needle moves d = 4.5, so 0.1 x 4.5 / 9 = 0.05; the reverse move changes
    // the sign for "signed" alone. The stepped cases show that a stroke of 6 still gives 0.075 and
    // 6.01 already gives 0.1. The "position" cases share one starting point because only the new
    // position counts: 0.0 gives 0.1 x 4.5 / 9 = 0.05.
    const SCase cases[] = {
        {"signed", 2.0F, -2.5F, 0.05F},   {"signed", -2.5F, 2.0F, -0.05F},
        {"unsigned", 2.0F, -2.5F, 0.05F}, {"unsigned", -2.5F, 2.0F, 0.05F},
        {"Dovkes", 0.0F, 1.0F, 0.0F},     {"Dovkes", 3.0F, 1.0F, 0.05F},
        {"Dovkes", -3.0F, 3.0F, 0.075F},  {"Dovkes", 0.0F, 6.01F, 0.1F},
        {"position", 1.0F, -4.5F, 0.0F},  {"position", 1.0F, 0.0F, 0.05F},
        {"position", 1.0F, 4.5F, 0.1F},
    };
    // The shifters are held through their common base, so one loop can drive them all. The lookup
    // with at throws on a misspelt name, so such a case cannot pass unnoticed.
    const std::map<std::string, SWC::ISwcThreadTensionShifter*> byName = {
        {"signed", &strategies.getSigned()},
        {"unsigned", &strategies.getUnsigned()},
        {"Dovkes", &strategies.getDovkes()},
        {"position", &strategies.getNeedlePosition()}};
    for (const SCase& c : cases)
    {
        float offset = -1.0F;
        // All shifters set the same axis, so the offset is read in the same run as the
        // notification that caused it.
        onSwc([&] {
            byName.at(c.strategy)->notifyNewNeedlePosition(c.from, c.to);
            offset = m_tension->getOffset();
        });
        EXPECT_NEAR(offset, c.offset, 1e-7) << c.strategy << " " << c.from << " -> " << c.to;
    }
}

// ---- the stitch-pattern defaults ----

// Step stitch breakpoints SL0_0 .. SL6_0 configured as 0.40, 0.41, ... 0.50; practical SB0 ..
// SB9 as 0.50 .. 0.59.
std::map<std::string, std::string> breakpointKeys(bool interpolated)
{
    std::map<std::string, std::string> keys;
    // The breakpoints are not evenly spaced, so the offset follows the position in this list and
    // not the length: 3_0 is at index 7 and gets 0.47, 4_0 is at index 8 and gets 0.48.
    const char* steps[] = {"0_0", "0_3", "0_5", "1_0", "1_5", "2_0",
                           "2_5", "3_0", "4_0", "5_0", "6_0"};
    for (int i = 0; i < 11; ++i)
        keys[std::string("StepStitchTTShifterOffsetSL") + steps[i]] =
            number(0.40 + i / 100.0) + " ";
    for (int k = 0; k < 10; ++k)
        keys["PracticalStitchTTShifterOffsetSB" + std::to_string(k)] =
            number(0.50 + k / 100.0) + " ";
    // These flags choose between blending and taking a single breakpoint. They do not enable the
    // shifters for selection; a test that selects by stitch pattern adds the enabling keys itself.
    keys["StepStitchTTShifterOffsetInterpolated"] = interpolated ? "1 " : "0 ";
    keys["PracticalStitchTTShifterOffsetInterpolated"] = interpolated ? "1 " : "0 ";
    return keys;
}

// Step stitch at SEW_SCALE_Y 0.5: key 3.0 lies in 3.0 .. 4.0, so SL4_0 (0.48) unless
// interpolated (SL3_0, 0.47); 0.75 (key 4.5) interpolates halfway to 0.485. Practical at
// SEW_SCALE_X 1.0: key 9.0 is the last breakpoint, SB9 (0.59) either way; at 0, SB1 (0.51)
// unless interpolated (SB0, 0.50).
TEST_F(SWCThreadTensionStrategiesTest, StitchPatternDefaultsComeFromTheBreakpointsAtTheScale)
{
    struct SCase
    {
        bool interpolated;
        int scale;
        float value;
        std::string written;
    };
    // For the step stitch the key is the scale times 6, so 0.75 gives 4.5, halfway between 4.0
    // (0.48) and 5.0 (0.49). Without interpolation the breakpoint at the upper end of the interval
    // is taken, even when the key sits exactly on the lower end, which is why width 0 reads 0.51.
    // The last breakpoint has none above it, so both modes give 0.59.
    const SCase cases[] = {
        {false, PARI::SEW_SCALE_Y, 0.5F, "D=0.48"},  {true, PARI::SEW_SCALE_Y, 0.5F, "D=0.47"},
        {true, PARI::SEW_SCALE_Y, 0.75F, "D=0.485"}, {false, PARI::SEW_SCALE_X, 1.0F, "D=0.59"},
        {true, PARI::SEW_SCALE_X, 1.0F, "D=0.59"},   {false, PARI::SEW_SCALE_X, 0.0F, "D=0.51"},
        {true, PARI::SEW_SCALE_X, 0.0F, "D=0.5"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.interpolated) + " " + std::to_string(c.scale) + " " +
                     number(c.value));
        // Each case rebuilds the strategies with its own interpolation flag, so the shifter
        // reference has to be fetched again inside the loop.
        CSwcThreadTensionStrategies& strategies = make(breakpointKeys(c.interpolated));
        // The two branches of the conditional have different types. Casting one to the common base
        // lets the other convert to it.
        SWC::ISwcThreadTensionShifter& shifter =
            c.scale == PARI::SEW_SCALE_Y
                ? static_cast<SWC::ISwcThreadTensionShifter&>(strategies.getStep())
                : strategies.getPractical();
        bool answer = false;
        onSwc([&] { answer = shifter.notifyScaleChanged(floatParameter(c.scale, c.value, 0, 2)); });
        EXPECT_TRUE(answer);
        // Exactly one link is expected, and it carries the default layer alone; the user and
        // temporary layers stay out of what these shifters publish.
        EXPECT_EQ(written(), Lines{c.written});
        // The other scale, or one without a value, publishes nothing.
        const int other = c.scale == PARI::SEW_SCALE_Y ? PARI::SEW_SCALE_X : PARI::SEW_SCALE_Y;
        onSwc([&] {
            EXPECT_FALSE(shifter.notifyScaleChanged(floatParameter(other, c.value, 0, 2)));
            EXPECT_FALSE(shifter.notifyScaleChanged(PARI::CParameterPtr()));
        });
        EXPECT_EQ(written(), Lines{});
    }
    // The second argument is the position between the breakpoints at 1.0 and 2.0, whose values are
    // 5.0 and 7.0. The output is set to 0.0 before each call, so the second check can tell a value
    // left alone from one that was computed.
    double out = 0.0;
    SWC::ISwcThreadTensionShifter::interpolateBreakpoints(1.0, 1.0, 2.0, 5.0, out, 7.0, true);
    EXPECT_EQ(out, 5.0) << "at the lower breakpoint";
    out = 0.0;
    SWC::ISwcThreadTensionShifter::interpolateBreakpoints(1.0, 0.5, 2.0, 5.0, out, 7.0, true);
    EXPECT_EQ(out, 0.0) << "below it the caller's value stays";
}

TEST_F(SWCThreadTensionStrategiesTest, AUserTemporaryTensionBlocksTheStitchPatternDefaults)
{
    CSwcThreadTensionStrategies& strategies = make(breakpointKeys(false));
    // With this scale the step shifter would otherwise publish 0.48, as the breakpoint test shows.
    // The temporary value set by the user has to survive, so notification and activation both
    // write nothing.
    m_processor->controlLinks[PARI::SEW_THREAD_TENSION]->setTempFloat(0.7F);
    setScales(1.0F, 0.5F);
    onSwc([&] {
        EXPECT_FALSE(
            strategies.getStep().notifyScaleChanged(m_processor->controlLinks[PARI::SEW_SCALE_Y]));
        strategies.getPractical().activate();
        strategies.getDecorative().activate();
    });
    EXPECT_EQ(written(), Lines{});
    // With the tension link gone there is nothing to compare with or to publish on, and activation
    // must cope with that without writing.
    m_processor->controlLinks.erase(PARI::SEW_THREAD_TENSION);
    onSwc([&] { strategies.getStep().activate(); });
    EXPECT_EQ(written(), Lines{});
}

// ---- the regular practical stitch patterns ----

// The stored tension 10 x 0.3 everywhere; the factor 1 + w / 4.5, so 1.0 at width 0 and 2.0 at
// width 4.5 (SEW_SCALE_X 0.5 of the 9 mm swing). The pattern's tension: DEFAULT 0.25, the
// user's TEMP 0.30, a deviation of +0.05.
class SWCRegularPracticalTest : public SWCThreadTensionStrategiesTest
{
protected:
    void SetUp() override
    {
        SWCThreadTensionStrategiesTest::SetUp();
        // The base SetUp has to run first because it creates m_persistence. Stored tensions are
        // ten times the published ones, so 3.0 here appears as 0.3 in the tests.
        m_persistence->tables["SWC_TTARegPractical"] = twoKey([](double, double) { return 3.0; });
        // Rows exist for whole widths only, so width 4.5 is a blend of rows 4 and 5: (1.8889 +
        // 2.1111) / 2 = 2.0. The factor is linear in the width, which makes the blended value
        // exact apart from rounding.
        m_persistence->tables["SWC_TTARegPractFactor"] =
            twoKey([](double w, double) { return 1.0 + w / 4.5; });
    }

    CSwcThreadTensionStrategies& makeLoaded()
    {
        CSwcThreadTensionStrategies& strategies =
            make({{"UseThreadTensionStrategyRegularPracticalStitchPattern", "1 "}});
        // A true result does not mean that the tables were found: the test that erases both of
        // them passes through here as well. A test that changes the tables has to do so before
        // calling this.
        onSwc([&] { EXPECT_TRUE(strategies.loadTables()); });
        return strategies;
    }

    void userTemp(float temp)
    {
        // The value is set on the existing link in place and nobody is notified, as if the user
        // had changed the tension since the strategy's last notification.
        m_processor->controlLinks[PARI::SEW_THREAD_TENSION]->setTempFloat(temp);
    }
};

TEST_F(SWCRegularPracticalTest, TheUsersDeviationMovesWithTheDefaultScaledByTheFactor)
{
    CSwcThreadTensionStrategies& strategies = makeLoaded();
    // This gives width 0 mm, where the factor is 1.0, and length 0.3 x 5 mm = 1.5 mm. The strategy
    // remembers this size as the starting point for the next change.
    setScales(0.0F, 0.3F);
    userTemp(0.30F);
    // The first notification after selection publishes the default only.
    onSwc([&] { strategies.setThreadTensionStrategy(longParameter(391, 4)); });
    EXPECT_EQ(written(), Lines{"D=0.3"});
    EXPECT_EQ(strategies.getShifterStrategy(), &strategies.getRegularPractical());
    EXPECT_FALSE(strategies.getRegularPractical().isFirstNotification());

    // The user keeps 0.05 above the default; the width grows to 4.5 mm: 0.3 + 0.05 x 2 / 1.
    userTemp(0.35F);
    setScales(0.5F, 0.3F);
    bool answer = false;
    // The notification carries no parameter; the strategy takes both scales from the processor's
    // control links. This differs from the step and practical shifters, which refuse an empty
    // parameter.
    onSwc([&] { answer = strategies.getRegularPractical().notifyScaleChanged({}); });
    EXPECT_TRUE(answer);
    // Two writes are expected in this order: first the new default alone, then the same default
    // with the user's temporary value. The deviation 0.35 - 0.30 = 0.05 is multiplied by the new
    // factor over the old one, 2.0 / 1.0, and added to 0.3.
    EXPECT_EQ(written(), (Lines{"D=0.3", "D=0.3 T=0.4"}));
    EXPECT_NEAR(strategies.getRegularPractical().getLastScaleX(), 4.5, 1e-6);
    EXPECT_NEAR(strategies.getRegularPractical().getLastScaleY(), 1.5, 1e-6);
    // While the strategy publishes, the tension link carries the table's value. An additional
    // offset on the axis would count it twice.
    EXPECT_FLOAT_EQ(m_tension->getOffset(), 0.0F);
}

// With SEW_SHOW_THREAD_TENSION_STRATEGY published as false nothing is published: the offset is
// the table's 0.3 less the USER value (0.2), or the DEFAULT (0.25) without one.
TEST_F(SWCRegularPracticalTest, WithTheStrategyHiddenTheOffsetCarriesTheTable)
{
    CSwcThreadTensionStrategies& strategies = makeLoaded();
    setScales(0.5F, 0.3F);
    // The flag reaches the strategy as a published parameter and not through the control links, so
    // it has to be sent and handled before the notification below.
    publish(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, new PARI::CVariant(false))));
    float offset = 0.0F;
    onSwc([&] {
        strategies.getRegularPractical().notifyScaleChanged({});
        offset = m_tension->getOffset();
    });
    EXPECT_NEAR(offset, 0.05F, 1e-6);
    // A USER value takes the place of the default as the amount to subtract: 0.3 - 0.2 = 0.1,
    // where the default gave 0.3 - 0.25 = 0.05.
    m_processor->controlLinks[PARI::SEW_THREAD_TENSION]->setUserFloat(0.2F);
    onSwc([&] {
        strategies.getRegularPractical().notifyScaleChanged({});
        offset = m_tension->getOffset();
    });
    EXPECT_NEAR(offset, 0.1F, 1e-6);
    EXPECT_EQ(written(), Lines{});
    // The offset mode does not use up the first notification. That state ends when the strategy
    // publishes, and nothing has been published here.
    EXPECT_TRUE(strategies.getRegularPractical().isFirstNotification());
}

// The machine's own SEW_SHOW_THREAD_TENSION_STRATEGY, false in the sewing controller's set, would
// hide the strategy's publication; the machine's shipped configuration does not use the
// strategy, so a stitch that asks for it keeps its tension as before: nothing is published and
// the axis stays without an offset.
TEST_F(SWCRegularPracticalTest, TheMachinesHiddenStrategyLeavesTheShippedTensionAsItWas)
{
    const char* source = t52test::sourceRoot();
    std::ifstream file(std::string(source != nullptr ? source : ".") +
                       "/data/V/SWC_CSwcConfiguration1.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string key = "<UseThreadTensionStrategyRegularPracticalStitchPattern>";
    const size_t at = text.str().find(key);
    // The assertion ends the test before the position is used. It also covers a file that could
    // not be opened, since the text is then empty and the key is not found.
    ASSERT_NE(at, std::string::npos) << "the shipped configuration names the strategy's use";
    // Two characters are taken, the flag and its trailing blank, so the text can go back into make
    // unchanged in its stored form.
    const std::string shipped = text.str().substr(at + key.size(), 2);
    EXPECT_EQ(shipped, "0 ");
    CSwcThreadTensionStrategies& strategies =
        make({{"UseThreadTensionStrategyRegularPracticalStitchPattern", shipped}});
    onSwc([&] { EXPECT_TRUE(strategies.loadTables()); });
    setScales(0.5F, 0.3F);
    publish(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, new PARI::CVariant(false))));
    float offset = -1.0F;
    onSwc([&] {
        // The value 4 asks for the regular practical strategy, but its flag is off, so the
        // selection leaves no shifter current. The -1.0 set before shows that the offset of 0 was
        // really read from the axis.
        strategies.setThreadTensionStrategy(longParameter(391, 4));
        offset = m_tension->getOffset();
    });
    EXPECT_EQ(strategies.getShifterStrategy(), nullptr);
    EXPECT_EQ(written(), Lines{});
    EXPECT_FLOAT_EQ(offset, 0.0F);
}

// The factor w is 0 at the remembered width 0 and would divide by zero: the user's +0.1 moves
// along unscaled.
TEST_F(SWCRegularPracticalTest, AZeroFactorAtTheRememberedSizeCarriesTheDeviationUnscaled)
{
    // The table is replaced before makeLoaded reads it. The factor is then 0 at width 0 and 4.5 at
    // width 4.5, so scaling the deviation would mean 0.1 x 4.5 / 0.
    m_persistence->tables["SWC_TTARegPractFactor"] = twoKey([](double w, double) { return w; });
    CSwcThreadTensionStrategies& strategies = makeLoaded();
    setScales(0.0F, 0.3F);
    onSwc([&] { strategies.setThreadTensionStrategy(longParameter(391, 4)); });
    // This discards the default published by the selection, so the check below sees only the
    // writes of the scale change.
    written();
    // The default is 0.3 by now, so 0.4 is a deviation of +0.1. Carried along unscaled it gives
    // 0.3 + 0.1 = 0.4 again at the new width.
    userTemp(0.4F);
    setScales(0.5F, 0.3F);
    onSwc([&] { strategies.getRegularPractical().notifyScaleChanged({}); });
    EXPECT_EQ(written(), (Lines{"D=0.3", "D=0.3 T=0.4"}));
}

// Without its tension table the strategy changes nothing: no default of 0 is published.
TEST_F(SWCRegularPracticalTest, WithoutItsStoredTableThePatternKeepsItsTension)
{
    m_persistence->tables.erase("SWC_TTARegPractical");
    m_persistence->tables.erase("SWC_TTARegPractFactor");
    // The capture has to start before makeLoaded, because the two warnings expected below are
    // written while the tables are being loaded.
    CMDITest::CZoneTraces traces({"SWC"}, TCSI::eWarning);
    CSwcThreadTensionStrategies& strategies = makeLoaded();
    setScales(0.5F, 0.3F);
    bool answer = true;
    onSwc([&] {
        strategies.setThreadTensionStrategy(longParameter(391, 4));
        answer = strategies.getRegularPractical().notifyScaleChanged({});
    });
    EXPECT_FALSE(answer);
    EXPECT_EQ(written(), Lines{});
    Lines lines;
    // Other warnings from the same zone are filtered out, so the count concerns this strategy's
    // two tables alone.
    for (const std::string& line : traces.take())
        if (line.find("RegPract") != std::string::npos)
            lines.push_back(line);
    // The count is asserted before the lines are indexed. The tension table is reported first and
    // the factor table second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"SWC_TTARegPractical\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"SWC_TTARegPractFactor\""), std::string::npos) << lines[1];
}

// ---- the directional strategies ----

struct SSectorCase
{
    double angle;
    int first, second;
    double fraction;
};

TEST_F(SWCThreadTensionStrategiesTest, TheAngleSelectsOneSectorOrBlendsTwo)
{
    CSwcThreadTensionStrategies& strategies = make({});
    SWC::CSwcTTShifterStrategyDependingOnDirectionAndScalings& d =
        strategies.getDirectionAndScalings();
    // Between the single sectors lie blends 35 degrees wide. The one from sector 1 to 2 starts at
    // 45, so 62.5 is 17.5 / 35 = 0.5; the one from 7 to 0 starts at 315, so 335 is 20 / 35. Angles
    // above 360 are reduced, 370 and 730 both to 10. A negative angle is not wrapped: -30 selects
    // sector 0, whereas 330 would lie in the blend of 7 and 0.
    const SSectorCase cases[] = {
        {0, 0, 0, 0.5},         {359.9, 0, 0, 0.5},
        {360, 0, 0, 0.5},       {-30, 0, 0, 0.5},
        {370, 0, 1, 0.0},       {730, 0, 1, 0.0},
        {62.5, 1, 2, 0.5},      {90, 2, 2, 0.5},
        {335, 7, 0, 20 / 35.0}, {45, 1, 2, 0.0},
        {100, 2, 3, 0.0},       {189.9, 4, 4, 0.5},
        {720, 0, 0, 0.5},       {std::numeric_limits<double>::infinity(), 0, 0, 0.5},
    };
    onSwc([&] {
        // No sector table is stored in this test and loading still succeeds, so the cases check
        // the choice of sectors and not their contents. Inside a lambda the assertion leaves just
        // the lambda, not the test.
        ASSERT_TRUE(d.loadTables());
        for (const SSectorCase& c : cases)
        {
            d.selectAngleSectors(c.angle);
            EXPECT_EQ(d.getFirstSector(), d.getSector(c.first)) << c.angle;
            EXPECT_EQ(d.getSecondSector(), d.getSector(c.second)) << c.angle;
            EXPECT_NEAR(d.getSectorFraction(), c.fraction, 1e-12) << c.angle;
        }
    });
}

// Sector k's table: 1 + k / 10 + w / 100. At 62.5 degrees and width 0 sectors 1 and 2 blend
// halfway: 1.15; a scale change to width 4.5 keeps the pair: 1.195. Sector 6, which storage
// does not hold, stands alone at 270: 1.0; 315 starts the blend of 7 and 0: 1.745.
TEST_F(SWCThreadTensionStrategiesTest, TheSectorsOfTheLastAngleGiveTheEmphasisAtTheStitchsSize)
{
    for (int k = 0; k < 8; ++k)
        if (k != 6)
            m_persistence->tables[SWC::getAngleSectorName(k)] =
                twoKey([k](double w, double) { return 1.0 + k / 10.0 + w / 100.0; });
    CMDITest::CZoneTraces traces({"SWC"}, TCSI::eWarning);
    CSwcThreadTensionStrategies& strategies =
        make({{"UseThreadTensionStrategyDirectionalSewing", "1 "}});
    setScales(0.0F, 0.2F);
    m_processor->controlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE] =
        floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 62.5F, -360, 720);
    std::vector<float> emphases;
    onSwc([&] {
        EXPECT_TRUE(strategies.loadTables());
        // The selection itself already applies the angle found in the control links, so the
        // emphasis can be read right after it: 0.5 x 1.1 + 0.5 x 1.2 = 1.15.
        strategies.setThreadTensionStrategyDirectionalSewing(longParameter(402, 5));
        emphases.push_back(m_tension->getEmphasis());
        m_processor->controlLinks[PARI::SEW_SCALE_X] =
            floatParameter(PARI::SEW_SCALE_X, 0.5F, 0, 2);
        // Only the width has changed, and the notification brings no angle. The sectors selected
        // before are read again at width 4.5, which adds 0.045 to the emphasis.
        strategies.getDirectionalStrategy()->notifyScaleChanged({});
        emphases.push_back(m_tension->getEmphasis());
        // The new angle comes with the notification; the control link still holds 62.5. Sector 6
        // has no table, so the emphasis falls back to the neutral 1.0 and does not keep the
        // previous 1.195.
        strategies.getDirectionalStrategy()->notifyOrientationChanged(
            floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 270.0F, -360, 720));
        emphases.push_back(m_tension->getEmphasis());
        // At the very start of the blend the weight of sector 0 is 0, so sector 7 alone counts:
        // 1.7 + 0.045 = 1.745.
        strategies.getDirectionalStrategy()->notifyOrientationChanged(
            floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 315.0F, -360, 720));
        emphases.push_back(m_tension->getEmphasis());
    });
    EXPECT_EQ(strategies.getDirectionalStrategy(), &strategies.getDirectionAndScalings());
    ASSERT_EQ(emphases.size(), 4u);
    EXPECT_NEAR(emphases[0], 1.15F, 1e-6);
    EXPECT_NEAR(emphases[1], 1.195F, 1e-6);
    EXPECT_FLOAT_EQ(emphases[2], 1.0F);
    EXPECT_NEAR(emphases[3], 1.745F, 1e-6);
    const Lines lines = traces.take();
    Lines sectorWarnings;
    for (const std::string& line : lines)
        if (line.find("AngleSector") != std::string::npos)
            sectorWarnings.push_back(line);
    // There is one warning for the one sector that is not stored. Using that sector later, at 270
    // degrees, adds no second one.
    ASSERT_EQ(sectorWarnings.size(), 1u);
    EXPECT_NE(sectorWarnings[0].find("\"SWC_TTA_6_AngleSector\""), std::string::npos);
}

// The direction table 1 + a / 1000 over -360 .. 720: 400 degrees read as received, 1.4, not 40.
TEST_F(SWCThreadTensionStrategiesTest, TheDirectionOnlyStrategyReadsTheAngleAsReceived)
{
    // Two pairs are enough because the lookup interpolates linearly: 0.64 + 760 / 1080 x 1.08 =
    // 1.4 at 400 degrees. Reduced to 40 degrees the result would be 1.04.
    m_persistence->tables["SWC_TTADirectionFactor"] = {{-360, 0.64}, {720, 1.72}};
    CSwcThreadTensionStrategies& strategies =
        make({{"UseThreadTensionStrategyDirectionalSewing", "1 "}});
    m_processor->controlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE] =
        floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 400.0F, -360, 720);
    float emphasis = 0.0F;
    onSwc([&] {
        strategies.loadTables();
        strategies.setThreadTensionStrategyDirectionalSewing(longParameter(402, 4));
        emphasis = m_tension->getEmphasis();
    });
    EXPECT_EQ(strategies.getDirectionalStrategy(), &strategies.getDirectionOnly());
    EXPECT_NEAR(emphasis, 1.4F, 1e-6);
}

TEST_F(SWCThreadTensionStrategiesTest, AMissingDirectionTableLeavesTheEmphasisAtOne)
{
    CMDITest::CZoneTraces traces({"SWC"}, TCSI::eWarning);
    CSwcThreadTensionStrategies& strategies =
        make({{"UseThreadTensionStrategyDirectionalSewing", "1 "}});
    m_processor->controlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE] =
        floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0F, -360, 720);
    float emphasis = 0.0F;
    onSwc([&] {
        // Only this strategy's table is loaded, not all of them, so exactly one warning about a
        // correction table is expected below.
        strategies.getDirectionOnly().loadTables();
        // The axis starts from 1.3 so that the check can tell an emphasis set back to 1.0 from one
        // that was left alone.
        m_tension->setEmphasis(1.3F);
        strategies.setThreadTensionStrategyDirectionalSewing(longParameter(402, 4));
        emphasis = m_tension->getEmphasis();
    });
    EXPECT_FLOAT_EQ(emphasis, 1.0F);
    Lines lines;
    for (const std::string& line : traces.take())
        if (line.find("correction table") != std::string::npos)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"SWC_TTADirectionFactor\""), std::string::npos) << lines[0];
}

// ---- selection ----

TEST_F(SWCThreadTensionStrategiesTest, TheConfiguredNameMakesItsShifterCurrentWithItsEmphasis)
{
    // This is a pointer because each further call to make destroys the previous strategies. It has
    // to be assigned again before it is used.
    CSwcThreadTensionStrategies* strategies = &make({});
    // Until selectDefaultShifter or a stitch pattern's selection runs, the shifter set at
    // construction is current, whatever the configuration names.
    EXPECT_EQ(strategies->getShifterStrategy(), &strategies->getEmpiricalThreadConsumption());
    EXPECT_EQ(strategies->getDirectionalStrategy(), nullptr);

    strategies =
        &make({{"DefaultThreadTensionShifter", "\"TTSDovkesStrategyNeedleStrokeControlled\""},
               {"DefaultThreadTensionShifterEmphasis", "0.3 "}});
    onSwc([&] { strategies->selectDefaultShifter(); });
    EXPECT_EQ(strategies->getShifterStrategy(), &strategies->getDovkes());
    EXPECT_FLOAT_EQ(strategies->getDovkes().getEmphasis(), 0.3F);
    // The configured emphasis goes to the shifter that was selected; the signed one keeps the 0.1
    // it was constructed with.
    EXPECT_FLOAT_EQ(strategies->getSigned().getEmphasis(), 0.1F);

    // The name has to match exactly: a small first letter or a trailing blank is enough to miss. A
    // name without a match leaves no shifter current, not the one from construction.
    for (const char* name : {"\"\"", "\"ttsDovkesStrategyNeedleStrokeControlled\"",
                             "\"TTSDovkesStrategyNeedleStrokeControlled \""})
    {
        strategies = &make({{"DefaultThreadTensionShifter", name}});
        onSwc([&] { strategies->selectDefaultShifter(); });
        EXPECT_EQ(strategies->getShifterStrategy(), nullptr) << name;
    }
}

// Every selection starts from the default shifter and resets the axis; a stitch pattern's
// shifter replaces it only with its flag set.
TEST_F(SWCThreadTensionStrategiesTest, AStitchPatternsShifterReplacesTheDefaultOnlyWhenEnabled)
{
    std::map<std::string, std::string> keys = breakpointKeys(false);
    keys["DefaultThreadTensionShifter"] = "\"TTSUnsignedNeedleStrokeControlled\"";
    keys["StepStitchTTShifterIsEnabled"] = "1 ";
    keys["DecorativeStitchTTShifterIsEnabled"] = "1 ";
    CSwcThreadTensionStrategies& strategies = make(keys);
    setScales(1.0F, 0.5F);
    struct SCase
    {
        std::optional<int32_t> value;
        SWC::ISwcThreadTensionShifter* expected;
        Lines written;
    };
    // The order of the cases matters because they run on the same strategies: the default has to
    // return after the step and decorative shifters were current. Value 2 stays with the default
    // since the practical shifter's flag is not set here, and 4 does so for the same reason. Only
    // the enabled step and decorative shifters write a default, 0.48 from the breakpoint at scale
    // 0.5 and 0.
    const SCase cases[] = {
        {2, &strategies.getUnsigned(), {}},
        {1, &strategies.getStep(), {"D=0.48"}},
        {3, &strategies.getDecorative(), {"D=0"}},
        {4, &strategies.getUnsigned(), {}},
        {0, &strategies.getUnsigned(), {}},
        {7, &strategies.getUnsigned(), {}},
        {std::nullopt, &strategies.getUnsigned(), {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.value ? std::to_string(*c.value) : "no value");
        // Without a value the parameter is built from its id alone. The selection must treat it
        // like an unknown value and stay with the default shifter.
        const PARI::CParameterPtr strategy =
            c.value ? longParameter(391, *c.value)
                    : PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_THREAD_TENSION_STRATEGY));
        float offset = 0.0F;
        float emphasis = 0.0F;
        onSwc([&] {
            // The axis gets an offset and an emphasis that are not neutral before each selection,
            // so the 0 and 1 expected afterwards prove a reset.
            m_tension->setOffset(0.2F);
            m_tension->setEmphasis(1.2F);
            strategies.setThreadTensionStrategy(strategy);
            offset = m_tension->getOffset();
            emphasis = m_tension->getEmphasis();
        });
        EXPECT_EQ(strategies.getShifterStrategy(), c.expected);
        EXPECT_EQ(offset, 0.0F);
        EXPECT_EQ(emphasis, 1.0F);
        EXPECT_EQ(written(), c.written);
    }
}

TEST_F(SWCThreadTensionStrategiesTest, DirectionalSewingNeedsItsFlagAndValue4Or5)
{
    struct SCase
    {
        bool enabled;
        int32_t value;
        bool directionOnly, directionAndScalings;
    };
    const SCase cases[] = {{true, 4, true, false},   {true, 5, false, true},
                           {false, 4, false, false}, {false, 5, false, false},
                           {true, 0, false, false},  {true, 3, false, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.value));
        CSwcThreadTensionStrategies& strategies =
            make({{"UseThreadTensionStrategyDirectionalSewing", c.enabled ? "1 " : "0 "}});
        onSwc([&] {
            // Selecting 5 first makes a directional strategy current wherever the flag is set. The
            // second call with 0 or 3 then has to clear it, which a single call on fresh
            // strategies could not show.
            strategies.setThreadTensionStrategyDirectionalSewing(longParameter(402, 5));
            strategies.setThreadTensionStrategyDirectionalSewing(longParameter(402, c.value));
        });
        SWC::ISwcTTShifterStrategyDirectionalSewing* expected = nullptr;
        if (c.directionOnly)
            expected = &strategies.getDirectionOnly();
        if (c.directionAndScalings)
            expected = &strategies.getDirectionAndScalings();
        EXPECT_EQ(strategies.getDirectionalStrategy(), expected);
    }
}

// A termination before the configuration was read: strategies that never loaded a table are
// told what sewing tells them and go without a word.
TEST_F(SWCThreadTensionStrategiesTest, StrategiesWhoseTablesWereNeverLoadedGoQuietly)
{
    // Both flags are set, but loadTables is deliberately not called, so the selections below reach
    // strategies that have no tables.
    CSwcThreadTensionStrategies& strategies =
        make({{"UseThreadTensionStrategyRegularPracticalStitchPattern", "1 "},
              {"UseThreadTensionStrategyDirectionalSewing", "1 "}});
    setScales(1.0F, 0.5F);
    m_processor->controlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE] =
        floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 62.5F, -360, 720);
    float emphasis = 0.0F;
    onSwc([&] {
        strategies.setThreadTensionStrategy(longParameter(391, 4));
        strategies.setThreadTensionStrategyDirectionalSewing(longParameter(402, 5));
        emphasis = m_tension->getEmphasis();
        strategies.setThreadTensionStrategyDirectionalSewing(longParameter(402, 4));
        // The strategies are destroyed on the SWC thread, in the same run that used them. The
        // reset in TearDown then finds nothing left to do.
        m_strategies.reset();
    });
    EXPECT_EQ(written(), Lines{});
    EXPECT_FLOAT_EQ(emphasis, 1.0F);
}

// ---- the serialisable identities ----

// Each pair of the table's "Table" is one item of "Key" then "Value", in the map's order;
// reading clears the map first. The table answers nothing.
TEST(SWCThreadTensionIdentities, TheSerialisableTableStreamsItsPairsAsKeyAndValue)
{
    SWC::CSwcThreadTensionTable table;
    EXPECT_STREQ(table.getName(), "SWC_TTARegPractical");
    EXPECT_EQ(table.getObjectId(), 1);
    table.getTable().insert(1.5F, 4.25F);
    table.getTable().insert(21.5F, 3.5F);
    std::string xml;
    {
        // The inner block ends the lifetime of the streamer and its writer before the text is
        // examined; flush passes on what is still buffered.
        SERI::CStringBufferWriter writer(&xml);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(table);
        streamer.flush();
        EXPECT_TRUE(streamer.isOk());
    }
    const size_t first = xml.find("<Key>1.5");
    const size_t second = xml.find("<Value>4.25");
    const size_t third = xml.find("<Key>21.5");
    EXPECT_TRUE(first != std::string::npos && first < second && second < third) << xml;

    SWC::CSwcThreadTensionTable read;
    // This pair is not in the XML. If reading added to the map instead of clearing it first, the
    // comparison below would find three pairs.
    read.getTable().insert(99.0F, 99.0F);
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(read);
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    const std::vector<std::pair<float, float>> pairs(read.getTable().begin(),
                                                     read.getTable().end());
    // The chosen numbers are exact in binary, so they can be compared without a tolerance after
    // going through text.
    EXPECT_EQ(pairs, (std::vector<std::pair<float, float>>{{1.5F, 4.25F}, {21.5F, 3.5F}}));
    double value = -1.0;
    // Loading reports success although this class looks nothing up: the query for a width and a
    // length still returns false and leaves the value alone.
    EXPECT_TRUE(read.load());
    EXPECT_FALSE(read.getCorrespondingThreadTensionValue(1.5, 1.5, value));
    EXPECT_EQ(value, -1.0);
}

TEST_F(SWCThreadTensionStrategiesTest, TheStrategiesAndSectorsAnswerTheirStoredNames)
{
    CSwcThreadTensionStrategies& strategies = make({});
    EXPECT_STREQ(strategies.getDirectionOnly().getName(), "SWC_TTADirectionFactor");
    EXPECT_STREQ(strategies.getDirectionAndScalings().getName(),
                 "Tut gar Nix   SWC_TTADirectionFactor");
    EXPECT_STREQ(strategies.getRegularPractical().getName(), "SWC_TTARegPractFactor");
    SWC::ISwcTTShifterStrategyDirectionalSewing& directional = strategies.getDirectionOnly();
    EXPECT_EQ(directional.getObjectId(), 1);
    // The id is set through the directional interface and read back through the serialisation
    // interface, which shows that both refer to the same number.
    directional.setObjectId(3);
    EXPECT_EQ(static_cast<SERI::IComplexType&>(strategies.getDirectionOnly()).getObjectId(), 3);
    SWC::CSwcTTA_5_AngleSector sector;
    EXPECT_STREQ(sector.getName(), "SWC_TTA_5_AngleSector");
    EXPECT_EQ(sector.getObjectId(), 1);
    // A sector that has just been constructed has its name and id, but no table until one is
    // loaded.
    EXPECT_EQ(sector.getTable(), nullptr);
}

} // namespace swcthreadtension
