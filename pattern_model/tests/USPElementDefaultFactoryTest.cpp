/*
 * Checks the built-in default parameters of the levels combination, pattern, segment and action,
 * and the description texts of properties. The factory is a single shared instance that the
 * fixture creates before each test and destroys afterwards, so a test may replace sets or texts
 * without disturbing the next one. Default parameters are handed out as copies, and dump() turns
 * all of them into text lines so that whole states can be compared. Descriptions are compared to
 * the letter, line ends included. The last test uses the description table alone, without a
 * factory.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/EVariantType.h"
#include "pattern_model/USP/CDefaultPropertyDescriptionTable.h"
#include "pattern_model/USP/CElementDefaultFactory.h"

#include <gmock/gmock.h>

#include <functional>

using namespace USPTest;

namespace
{

// The answer for an id without a text. The tests compare its content, so it must match the wording
// in the description table exactly.
const char* const kNoDescription = "(no description available for this property)";

class ElementDefaultFactoryTest : public ModelTest
{
protected:
    ElementDefaultFactoryTest()
    {
        // create() has to come first, as getInstance() hands out the object made there. The
        // default sets are already filled at this point; most tests read them without calling
        // initializeDefaults().
        USP::CElementDefaultFactory::create();
        factory = USP::CElementDefaultFactory::getInstance();
    }
    ~ElementDefaultFactoryTest() override { USP::CElementDefaultFactory::destroy(); }

    static std::vector<int32_t> ids(const PARI::CParameterIdSet& set)
    {
        std::vector<int32_t> result;
        set.toIds(result);
        return result;
    }

    // Every parameter of the four levels as "level id type default min max" lines.
    std::string dump() const
    {
        std::string text;
        // The letters are the same as in the level column of the cases below, so a case can be
        // turned into a line of this text.
        const std::pair<const char*, std::function<PARI::CParameterHandle(int)>> levels[] = {
            {"C", [this](int id) { return factory->getCombinationDefault(id); }},
            {"P", [this](int id) { return factory->getPatternDefault(id); }},
            {"S", [this](int id) { return factory->getSegmentDefault(id); }},
            {"A", [this](int id) { return factory->getActionDefault(id); }}};
        for (const auto& [name, lookUp] : levels)
        {
            // Tries each id in the range and skips those for which the level has no parameter, so
            // the lines of a level come in ascending order of id.
            for (int id = 0; id < PARI::CParameterIdSet::ID_LIMIT; ++id)
            {
                PARI::CParameterHandle parameter = lookUp(id);
                if (!parameter.isNull())
                {
                    // For example, SEW_MAX_SPEED with id 1 gives "C 1 2147483647 100 2147483647".
                    // The value comes from the default layer, not from the effective value.
                    text += std::string(name) + " " + std::to_string(id) + " " +
                            show(parameter->getValue(PARI::DEFAULT, false)) + " " +
                            show(parameter->getMin()) + " " + show(parameter->getMax()) + "\n";
                }
            }
        }
        return text;
    }

    // Keeps types apart in the text: a float gets an "f" and six decimals, so 0.37 becomes
    // "f0.370000" and cannot be mistaken for a long. Strings are put in quotes, which tells an
    // empty string '' from a missing value "-".
    static std::string show(const PARI::CVariant* value)
    {
        if (value == nullptr)
        {
            return "-";
        }
        switch (value->getType())
        {
        case PARI::VT_BOOL:
            return value->getBool() ? "true" : "false";
        case PARI::VT_LONG:
            return std::to_string(value->getLong());
        case PARI::VT_FLOAT:
            return "f" + std::to_string(value->getFloat());
        case PARI::VT_STRING:
            return "'" + value->getString() + "'";
        default:
            return "?";
        }
    }

    // Not owned by the fixture; it is valid until destroy() is called in the destructor.
    USP::IElementDefaultFactory* factory;
};

TEST_F(ElementDefaultFactoryTest, LevelsHoldTheirPropertiesWithDefaultsAndLimits)
{
    struct Case
    {
        char level;
        int id;
        // Default and limits are written in the form that show() produces, so a row checks the
        // type of each value together with its size.
        const char* value;
        const char* min;
        const char* max;
    };
    const Case cases[] = {
        {'C', PARI::SEW_COMBINATION_REPEAT_COUNT, "0", "0", "10"},
        {'C', PARI::SEW_MAX_SPEED, "2147483647", "100", "2147483647"},
        {'C', PARI::SEW_DESIGN_AUTHOR, "'(nameless author)'", "'(nameless author)'",
         "'(nameless author)'"},
        {'C', PARI::SEW_COMBINATION_NUMBER, "99", "0", "99999"},
        {'P', PARI::SEW_BASELINE_POSITION, "f2.200000", "f-100.000000", "f100.000000"},
        {'P', PARI::SEW_PATTERN_SCALE_X, "f1.000000", "f0.000000", "f100.000000"},
        {'P', PARI::SEW_PATTERN_TYPE, "0", "0", "100"},
        {'P', PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, "true", "true", "true"},
        {'P', PARI::SEW_PATTERN_FAMILY, "'(ToDo: description for pattern family)'",
         "'(ToDo: description for pattern family)'", "'(ToDo: description for pattern family)'"},
        {'P', PARI::TAV_NEEDLE_ALTERNATIVES, "'(...)'", "''", "''"},
        {'P', PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, "f0.370000", "f0.000000", "f10.000000"},
        {'P', PARI::SEW_PATTERN_TAPERING_LENGTH, "f40.000000", "f-10000.000000", "f10000.000000"},
        {'S', PARI::SEW_SEGMENT_SCALE_X, "f1.000000", "f0.000000", "f1.000000"},
        {'S', PARI::SEW_DYNAMIC_FEED_RANGE, "f0.200000", "f0.200000", "f2.000000"},
        {'S', PARI::SEW_ELONGATION_STYLE, "2", "1", "2"},
        {'S', PARI::SEW_SEGMENT_CHANGE, "false", "false", "true"},
        {'A', PARI::SEW_BREAK_AT_END, "1", "0", "3"},
        {'A', PARI::SEW_ACTION_SKIP, "true", "true", "true"},
    };
    const std::string all = dump();
    for (const Case& c : cases)
    {
        // The line starts with the level and ends with the line break, so a match covers a whole
        // entry. A maximum of "10" cannot be found inside "100", for instance.
        const std::string line = std::string(1, c.level) + " " + std::to_string(c.id) + " " +
                                 c.value + " " + c.min + " " + c.max + "\n";
        EXPECT_NE(all.find(line), std::string::npos) << line;
    }
    // The cases above are samples. The counts, and the full list for the segment, reveal a
    // property that was added to a level or lost from it.
    EXPECT_EQ(ids(factory->getCombinationDefaultIds()).size(), 15U);
    EXPECT_EQ(ids(factory->getPatternDefaultIds()).size(), 66U);
    EXPECT_EQ(ids(factory->getActionDefaultIds()).size(), 12U);
    EXPECT_THAT(ids(factory->getSegmentDefaultIds()),
                testing::ElementsAre(1, 9, 10, 11, 12, 13, 14, 20, 24, 35, 38, 63, 98, 118, 129,
                                     182, 187, 197, 198, 207, 213, 293, 305, 309, 310, 312, 315,
                                     323, 391, 402, 408));
    // The real rows hold the nearest floats of their decimal values.
    EXPECT_EQ(factory->getPatternDefault(PARI::SEW_BASELINE_POSITION)
                  ->getValue(PARI::DEFAULT, false)
                  ->getFloat(),
              2.2F);
}

TEST_F(ElementDefaultFactoryTest, LookUpHandsOutACopyThatCanChangeAlone)
{
    PARI::CParameterHandle scale = factory->getPatternDefault(PARI::SEW_PATTERN_SCALE_X);
    ASSERT_FALSE(scale.isNull());
    EXPECT_EQ(scale->getId(), PARI::SEW_PATTERN_SCALE_X);
    // Both the user layer and the default of the copy are changed, so a parameter shared with the
    // factory would show up in either of the checks below.
    scale->setUserValue(new PARI::CVariant(7.0F));
    scale->setDefaultValue(new PARI::CVariant(3.0F));

    PARI::CParameterHandle again = factory->getPatternDefault(PARI::SEW_PATTERN_SCALE_X);
    EXPECT_NE(again.get(), scale.get());
    // Asks for the effective value across the layers: it is still 1.0, neither the 7.0 nor the 3.0
    // set on the first copy.
    EXPECT_EQ(again->getValue(PARI::TEMP, true)->getFloat(), 1.0F);
    EXPECT_FALSE(again->isLayerSet(PARI::USER));

    // An id known on the pattern level is unknown on the action level. Negative and very large ids
    // also give a null handle instead of an error.
    EXPECT_TRUE(factory->getActionDefault(PARI::SEW_PATTERN_SCALE_X).isNull());
    EXPECT_TRUE(factory->getCombinationDefault(-1).isNull());
    EXPECT_TRUE(factory->getSegmentDefault(70000).isNull());
}

TEST_F(ElementDefaultFactoryTest, PatternTypeIsAnIntegerKeyFromAnUnsignedValue)
{
    PARI::CParameterHandle type = factory->getPatternDefault(PARI::SEW_PATTERN_TYPE);
    ASSERT_FALSE(type.isNull());
    // Asks for the type of the default directly: whatever type the value was given in, it has to
    // be kept as a long.
    EXPECT_EQ(type->getValue(PARI::DEFAULT, false)->getType(), PARI::VT_LONG);
    EXPECT_EQ(type->getMax()->getLong(), 100);
}

TEST_F(ElementDefaultFactoryTest, InitializingAgainGivesTheSameSets)
{
    const std::string before = dump();
    // Repeated calls must replace the sets and not add to them. Comparing the full dump covers
    // ids, defaults and limits in one go.
    factory->initializeDefaults();
    factory->initializeDefaults();
    EXPECT_EQ(dump(), before);
}

TEST_F(ElementDefaultFactoryTest, SetDefaultSetsTakesCombinationSegmentPatternActionInOrder)
{
    // Each set holds one id that belongs to its level, so a mix-up of two sets shows at once.
    PARI::CReadParamSet a, b, c, d;
    a.addParameter(makeParameter(PARI::SEW_COMBINATION_NUMBER, 1));
    b.addParameter(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 0.25));
    c.addParameter(makeParameter(PARI::SEW_PATTERN_SCALE_X, 0.5));
    d.addParameter(makeParameter(PARI::SEW_ACTION_SKIP, 0));

    // The segment set comes before the pattern set, unlike the order in dump(). All four arguments
    // have the same type, so the compiler accepts swapped ones without complaint.
    factory->setDefaultSets(&a, &b, &c, &d);

    EXPECT_THAT(ids(factory->getCombinationDefaultIds()),
                testing::ElementsAre(PARI::SEW_COMBINATION_NUMBER));
    EXPECT_THAT(ids(factory->getSegmentDefaultIds()),
                testing::ElementsAre(PARI::SEW_SEGMENT_SCALE_X));
    EXPECT_THAT(ids(factory->getPatternDefaultIds()),
                testing::ElementsAre(PARI::SEW_PATTERN_SCALE_X));
    EXPECT_THAT(ids(factory->getActionDefaultIds()), testing::ElementsAre(PARI::SEW_ACTION_SKIP));
    EXPECT_EQ(factory->getSegmentDefault(PARI::SEW_SEGMENT_SCALE_X)
                  ->getValue(PARI::DEFAULT, false)
                  ->getFloat(),
              0.25F);
    EXPECT_EQ(factory->getPatternDefault(PARI::SEW_PATTERN_SCALE_X)
                  ->getValue(PARI::DEFAULT, false)
                  ->getFloat(),
              0.5F);

    // A null pointer empties the level. initializeDefaults() then brings back the built-in set
    // with its 66 pattern properties.
    factory->setDefaultSets(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(factory->getPatternDefaultIds().isEmpty());
    factory->initializeDefaults();
    EXPECT_EQ(ids(factory->getPatternDefaultIds()).size(), 66U);
}

TEST_F(ElementDefaultFactoryTest, RepeatCountTextIsTheBlockLayoutWithCrLfLines)
{
    // The one text that is compared in full, as the model of a block: a rule, a title line and
    // three sections, with headings indented by two spaces and entries by four. An activation
    // entry says whether it is required or optional; entries of the other sections do not.
    EXPECT_EQ(factory->getDescription(PARI::SEW_COMBINATION_REPEAT_COUNT),
              "=================================================="
              "\r\n"
              "RPT-0100: counted repetition of the combination (on level Combination)\r\n"
              "\r\n"
              "  Activation:\r\n"
              "\r\n"
              "    SEW_COMBINATION_REPEAT_COUNT (required) on level Combination\r\n"
              "\r\n"
              "  Control links:\r\n"
              "\r\n"
              "    SEW_COMBINATION_REPEAT_COUNT on level Combination\r\n"
              "\r\n"
              "  State outputs:\r\n"
              "\r\n"
              "    SEW_COMBINATION_REPEAT_REMAINDER on level Combination\r\n"
              "\r\n");
}

TEST_F(ElementDefaultFactoryTest, DeparturesFromTheBlockRule)
{
    // This text breaks off after the activation part: its last entry is followed directly by
    // "(none)", and there is no section for control links.
    const std::string strategy = factory->getDescription(PARI::SEW_THREAD_TENSION_STRATEGY);
    const std::string strategyTail = "    SEW_THREAD_TENSION_STRATEGY (optional) on level "
                                     "Combination\r\n    (none)\r\n\r\n";
    // Cuts out as many characters as the expected tail has. The text must be at least that long,
    // or the subtraction wraps around and substr() throws.
    EXPECT_EQ(strategy.substr(strategy.size() - strategyTail.size()), strategyTail);
    EXPECT_EQ(strategy.find("Control links"), std::string::npos);

    const std::string scale = factory->getDescription(PARI::SEW_SEGMENT_SCALE_Y);
    // The two sections name different ids, SEW_SCALE_Y and SEW_SEGMENT_SCALE_Y. The texts are
    // fixed word for word, so making the names alike would fail here.
    EXPECT_NE(scale.find("  Control links:\r\n\r\n    SEW_SCALE_Y on level Segment\r\n\r\n"
                         "  State outputs:\r\n\r\n    SEW_SEGMENT_SCALE_Y on level Segment\r\n"),
              std::string::npos);

    // Three optional entries in a fixed order, followed by a control link section that is present
    // but has "(none)" as its content.
    const std::string plateInfo = "    TAV_STITCH_PLATE_RECOMMENDATION (optional) on level "
                                  "Combination\r\n    TAV_STITCH_PLATE_ALTERNATIVES (optional) "
                                  "on level Combination\r\n    TAV_STITCH_PLATE_ACCESSORIES "
                                  "(optional) on level Combination\r\n\r\n  Control links:\r\n"
                                  "\r\n    (none)\r\n";
    EXPECT_NE(factory->getDescription(PARI::TAV_STITCH_PLATE_ALTERNATIVES).find(plateInfo),
              std::string::npos);
}

TEST_F(ElementDefaultFactoryTest, SharedBlocksAreTheSameText)
{
    // Ids that belong together answer with equal texts. The last check guards against the trivial
    // case in which all groups would get the same text.
    EXPECT_EQ(factory->getDescription(217), factory->getDescription(218));
    EXPECT_EQ(factory->getDescription(218), factory->getDescription(219));
    EXPECT_EQ(factory->getDescription(220), factory->getDescription(222));
    EXPECT_EQ(factory->getDescription(223), factory->getDescription(225));
    EXPECT_NE(factory->getDescription(217), factory->getDescription(220));

    // Each measuring text ends with its user-defined block, which the segment change shares.
    const std::string& change = factory->getDescription(PARI::SEW_SEGMENT_CHANGE);
    for (int id : {PARI::SEW_LMS_CURRENT_LENGTH, PARI::SEW_STITCH_COUNTER_AMOUNT})
    {
        const std::string& text = factory->getDescription(id);
        // Each text opens with a rule, and starting the search at position 60 gets past it to the
        // rule of the next block. If there were no second block, find() would return npos and
        // substr() would throw.
        const std::string shared = text.substr(text.find("=====", 60));
        EXPECT_NE(change.find(shared), std::string::npos) << id;
    }
    // Both entries have to follow each other directly, with the current length first.
    EXPECT_NE(change.find("    SEW_LMS_CURRENT_LENGTH (required) on level Segment\r\n"
                          "    SEW_SEGMENT_CHANGE (required) on level Segment\r\n"),
              std::string::npos);
}

TEST_F(ElementDefaultFactoryTest, FiftyEightPropertiesAreDocumentedInCrLfLines)
{
    int documented = 0;
    // Starts at -1 to include an id outside the range, which has to answer with the default text
    // and so is not counted.
    for (int id = -1; id < PARI::CParameterIdSet::ID_LIMIT; ++id)
    {
        const std::string& text = factory->getDescription(id);
        if (text == kNoDescription)
        {
            continue;
        }
        ++documented;
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1))
        {
            // Each line feed needs a carriage return before it. The test for at > 0 comes first,
            // so a line feed at the very start fails the check instead of reading before the
            // string.
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << id;
        }
        // Ending each block with an empty line is what lets several blocks be joined into one
        // text.
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << id;
    }
    // Counts ids, not different texts: 217, 218 and 219 share one text and still count as three.
    EXPECT_EQ(documented, 58);
    EXPECT_EQ(factory->getDescription(2), kNoDescription);
    // The marker in the title is part of the expected text and must be kept as it is.
    EXPECT_NE(factory->getDescription(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH)
                  .find("??todo??: to define the pattern length for the SAA in manual mode (on "
                        "level Pattern)\r\n\r\n  Activation:\r\n\r\n    "
                        "SEW_SNAPSHOT_SEGMENT_LENGTH (optional) on level Pattern\r\n"),
              std::string::npos);
}

TEST_F(ElementDefaultFactoryTest, AddDescriptionReplacesAnEarlierText)
{
    // addDescription() is called on the concrete class. The cast holds because the fixture had
    // this very class create the instance.
    auto* concrete = static_cast<USP::CElementDefaultFactory*>(factory);
    // Id 2 has no built-in text, so the first call adds one and the second has to replace it, not
    // append to it.
    concrete->addDescription(2, "first");
    concrete->addDescription(2, "second");
    EXPECT_EQ(factory->getDescription(2), "second");
}

TEST(DefaultPropertyDescriptionTableTest, AnswersTheLastTextOrTheDefault)
{
    USP::CDefaultPropertyDescriptionTable table;
    // Negative, zero and large ids are all allowed, so the table must not use an id as an index
    // without checking it.
    for (int id : {-7, 0, 22, 100000})
    {
        EXPECT_EQ(table.getDescription(id), kNoDescription);
    }
    table.setDescription(100000, "one");
    table.setDescription(100000, "two");
    // A null text is stored as an empty one. It counts as set, so id -7 answers with "" from now
    // on and no longer with the default text.
    table.setDescription(-7, nullptr);
    EXPECT_EQ(table.getDescription(100000), "two");
    EXPECT_EQ(table.getDescription(-7), "");
    // Setting texts for other ids leaves this one at the default.
    EXPECT_EQ(table.getDescription(22), kNoDescription);
}

} // namespace
