// The connecting-stitches editor on combinations built from the machine's authored patterns:
// P is a copy of the authored straight stitch (its own change offsets at 0), C a connecting
// stitch the stitch manager stand-in makes from the authored "Utility" pattern of type 44, E an
// element of type 35 that closes a section. Each case compares the combination element by
// element, the offsets of the patterns and the connecting stitches' lengths (mm) and angles
// (degrees from +Y, counter-clockwise) in the DEFAULT and TEMP layers, worked out by hand:
// (2, 0) -> 2 mm at 270; (-2, 0) -> 90; (3, 4) -> 5 mm at 360 - atan(3/4) = 323.13;
// (-3, -4) -> 180 - atan(3/4) = 143.13; (3.5, 4) -> 5.315 mm at 360 - atan(3.5/4) = 318.81;
// (1.2, 0.5) -> 1.3 mm at 360 - atan(1.2/0.5) = 292.62; (0, 0) -> 0 mm at 180.
#include "sewing_control/SWC/CSwcEditorConnectingStitches.h"

#include "pattern_model/USP/CCombination.h"
#include "sewing_control/tests/SWCEditorSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using SWCEditorTest::CStitchManagerStub;
using SWCEditorTest::CSupplierStub;
using SWCEditorTest::layerValue;
using SWCEditorTest::tempOf;
using USPTest::makeParameter;

struct SResult
{
    int index = -1; // the moved pattern's index the editor hands back
    bool changed = false;
    int previous = -1;
    int next = -1;
};

class SWCEditorConnectingStitches : public SWCEditorTest::CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        // The connecting stitch's length and direction are what the editor sets.
        USP::AElement* stitch = utility->getChild(0);
        stitch->setProperty(makeParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0, 0, 360));
        stitch->getChild(0)->setProperty(makeParameter(PARI::SEW_MM_COUNTER_AMOUNT, 9, 0, 100000));
        stitchManager = std::make_unique<CStitchManagerStub>(USP::AElementPtr(stitch));
    }

    // "P" patterns (titled P<index>), "C" connecting stitches, "E" section ends.
    void build(const std::string& kinds)
    {
        auto* c = new USP::CCombination(0.0F, 0.0F);
        c->setTitle("Comb");
        supplier.combination = USP::AElementPtr(c);
        for (std::size_t i = 0; i < kinds.size(); ++i)
        {
            USP::AElementPtr element;
            if (kinds[i] == 'C')
            {
                stitchManager->createConnectingStitch(element);
            }
            else
            {
                element = pattern("P" + std::to_string(i));
                if (kinds[i] == 'E')
                    element->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 35));
            }
            c->addChild(element.get());
        }
        stitchManager->created = 0;
    }

    // The combination as "P0 C P1 ...": patterns by title, C for a connecting stitch, E for a
    // section end.
    std::string layout()
    {
        std::string text;
        for (int i = 0; i < supplier.combination->getChildCount(); ++i)
        {
            USP::AElement* e = supplier.combination->getChild(i);
            std::string title;
            e->getTitle(title);
            const double type = tempOf(e, PARI::SEW_PATTERN_TYPE);
            text += (i > 0 ? " " : "") + (type == 44   ? std::string("C")
                                          : type == 35 ? std::string("E")
                                                       : title);
        }
        return text;
    }

    USP::AElement* at(int index) { return supplier.combination->getChild(index); }

    // X and Y of the element's own change offsets (TEMP).
    std::string offsets(int index)
    {
        return std::to_string(
                   static_cast<int>(tempOf(at(index), PARI::SEW_CHANGE_PATTERN_OFFSET_X))) +
               " " +
               std::to_string(
                   static_cast<int>(tempOf(at(index), PARI::SEW_CHANGE_PATTERN_OFFSET_Y)));
    }

    void setOffsets(int index, int x, int y)
    {
        PARI::CParameterHandle p;
        at(index)->getOwnProperty(p, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        p->setTempLong(x);
        at(index)->getOwnProperty(p, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
        p->setTempLong(y);
    }

    void expectStitch(int index, double length, double angle, double tempLength, double tempAngle)
    {
        USP::AElement* c = at(index);
        ASSERT_EQ(tempOf(c, PARI::SEW_PATTERN_TYPE), 44) << index;
        USP::AElement* segment = c->getChild(0);
        EXPECT_NEAR(layerValue(segment, PARI::SEW_MM_COUNTER_AMOUNT, PARI::DEFAULT), length, 0.005);
        EXPECT_NEAR(layerValue(segment, PARI::SEW_MM_COUNTER_AMOUNT, PARI::TEMP), tempLength,
                    0.005);
        EXPECT_NEAR(layerValue(c, PARI::SEW_PATTERN_ORIENTATION_ANGLE, PARI::DEFAULT), angle,
                    0.005);
        EXPECT_NEAR(layerValue(c, PARI::SEW_PATTERN_ORIENTATION_ANGLE, PARI::TEMP), tempAngle,
                    0.005);
        EXPECT_EQ(tempOf(c, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION), 1.0) << index;
    }

    // The operator's new value of the key for the pattern at index, as the stitch manager
    // hands it to a fresh editor.
    SResult change(int key, int value, int index, bool multi = false)
    {
        iteratorAt(supplier.combination, index);
        // Set on the machine's control link, where the operator's change request lands.
        PARI::CParameterPtr move(
            new PARI::CParameter(PARI::SEW_MULTI_PATTERN_MOVE, new PARI::CVariant(multi)));
        EXPECT_TRUE(processor->setControlLinkValue(move, true, true, false, PARI::TEMP));
        SResult result;
        PARI::CParameterPtr parameter(
            new PARI::CParameter(key, new PARI::CVariant(int32_t{value})));
        SWC::CSwcEditorConnectingStitches editing(&supplier, stitchManager.get());
        EXPECT_FALSE(
            editing.changeParameter(parameter, result.changed, result.previous, result.next));
        EXPECT_EQ(PARI::CParameter::getIdOf(parameter), PARI::SEW_ELEMENT_PATTERN_INDEX);
        result.index = parameter->getValue(PARI::TEMP, true)->getLong();
        return result;
    }

    CSupplierStub supplier;
    std::unique_ptr<CStitchManagerStub> stitchManager;
};

TEST_F(SWCEditorConnectingStitches, AMovedPatternGetsStitchesThatFollowItsOffset)
{
    build("PP");
    // The tree editor edits something else before; the editor gives it back afterwards.
    USP::AElementPtr other(new USP::CCombination(0.0F, 0.0F));
    editor->setCombination(other);

    SResult r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000, 1);
    EXPECT_EQ(layout(), "P0 C P1 C");
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.index, 2);
    EXPECT_EQ(r.previous, 1);
    EXPECT_EQ(r.next, 3);
    EXPECT_EQ(stitchManager->created, 2);
    USP::AElementPtr root;
    editor->getCombination(root);
    EXPECT_EQ(root.get(), other.get());
    // The pattern after the last is P0 (the ring): it moves back by the change.
    EXPECT_EQ(offsets(2), "2000 0");
    EXPECT_EQ(offsets(0), "-2000 0");
    expectStitch(1, 2.0, 270.0, 2.0, 270.0);
    expectStitch(3, 2.0, 90.0, 2.0, 90.0);

    // A second move inserts nothing and recomputes both.
    r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3000, 2);
    EXPECT_EQ(layout(), "P0 C P1 C");
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.index, 2);
    EXPECT_EQ(r.previous, 1);
    EXPECT_EQ(r.next, 3);
    EXPECT_EQ(offsets(0), "-3000 0");
    expectStitch(1, 3.0, 270.0, 3.0, 270.0);
    expectStitch(3, 3.0, 90.0, 3.0, 90.0);

    r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 4000, 2);
    EXPECT_EQ(offsets(2), "3000 4000");
    EXPECT_EQ(offsets(0), "-3000 -4000");
    expectStitch(1, 5.0, 323.13, 5.0, 323.13);
    expectStitch(3, 5.0, 143.13, 5.0, 143.13);

    // A balance changes only the TEMP layer of the stitch in front, nothing else.
    r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 500, 2);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(offsets(2), "3000 4000");
    EXPECT_EQ(offsets(0), "-3000 -4000");
    EXPECT_EQ(tempOf(at(2), PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X), 500);
    expectStitch(1, 5.0, 323.13, 5.315, 318.81);
    expectStitch(3, 5.0, 143.13, 5.0, 143.13);
    (void)change(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 0, 2);

    // Back in its place: the next pattern with both offsets is back in its place too.
    r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0, 2);
    EXPECT_EQ(offsets(0), "0 -4000");
    r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0, 2);
    EXPECT_EQ(layout(), "P0 C P1 C");
    EXPECT_EQ(offsets(2), "0 0");
    EXPECT_EQ(offsets(0), "0 0");
    expectStitch(1, 0.0, 180.0, 0.0, 180.0);
    expectStitch(3, 0.0, 180.0, 0.0, 180.0);
}

TEST_F(SWCEditorConnectingStitches, TheFirstPatternsStitchClosesItsSection)
{
    build("PP");
    SResult r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000, 0);
    EXPECT_EQ(layout(), "P0 C P1 C");
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.previous, 3);
    EXPECT_EQ(r.next, 1);
    EXPECT_EQ(offsets(2), "-2000 0");
    expectStitch(3, 2.0, 270.0, 2.0, 270.0);
    expectStitch(1, 2.0, 90.0, 2.0, 90.0);

    // With a section end last, the stitch goes in front of it, and only once.
    build("PPE");
    r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000, 0);
    EXPECT_EQ(layout(), "P0 C P1 C E");
    EXPECT_EQ(r.previous, 3);
    EXPECT_EQ(r.next, 1);
    r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1000, 0);
    EXPECT_EQ(layout(), "P0 C P1 C E");
    EXPECT_FALSE(r.changed);
    expectStitch(3, 1.0, 270.0, 1.0, 270.0);
    EXPECT_EQ(offsets(2), "-1000 0");
}

TEST_F(SWCEditorConnectingStitches, MultiPatternMoveAndOtherKeys)
{
    // Several patterns move together: no stitch behind, nobody compensated.
    build("PP");
    SResult r = change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000, 1, true);
    EXPECT_EQ(layout(), "P0 C P1");
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.previous, 1);
    EXPECT_EQ(r.next, -1);
    EXPECT_EQ(offsets(0), "0 0");
    expectStitch(1, 2.0, 270.0, 2.0, 270.0);

    // Another key moves nothing but still inserts the missing stitches.
    build("PP");
    r = change(PARI::SEW_ELONGATION_FACTOR, 2, 1);
    EXPECT_EQ(layout(), "P0 C P1 C");
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(offsets(0), "0 0");
    EXPECT_EQ(offsets(2), "0 0");

    // A parameter without a value changes nothing.
    build("PP");
    iteratorAt(supplier.combination, 1);
    PARI::CParameterPtr empty(new PARI::CParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X));
    bool changed = false;
    int previous = -1, next = -1;
    {
        SWC::CSwcEditorConnectingStitches editing(&supplier, stitchManager.get());
        EXPECT_FALSE(editing.changeParameter(empty, changed, previous, next));
    }
    EXPECT_EQ(layout(), "P0 P1");
    EXPECT_EQ(PARI::CParameter::getIdOf(empty), PARI::SEW_CHANGE_PATTERN_OFFSET_X);
}

TEST_F(SWCEditorConnectingStitches, RemovalHandsTheOffsetOnAndNamesTheSecondStitch)
{
    build("PCPCP");
    setOffsets(2, 1000, 500);
    setOffsets(4, 200, 0);
    editor->setCombination(supplier.combination);
    int second = -1;
    {
        SWC::CSwcEditorConnectingStitches editing(&supplier, stitchManager.get());
        EXPECT_TRUE(editing.prepareRemoval(2, second));
    }
    EXPECT_EQ(second, 1);
    EXPECT_EQ(offsets(4), "1200 500");
    expectStitch(3, 1.3, 292.62, 1.3, 292.62);

    // Removing a connecting stitch puts the pattern behind it back in its place.
    {
        SWC::CSwcEditorConnectingStitches editing(&supplier, stitchManager.get());
        second = -1;
        EXPECT_TRUE(editing.prepareRemoval(3, second));
    }
    EXPECT_EQ(second, -1);
    EXPECT_EQ(offsets(4), "0 0");
}

TEST_F(SWCEditorConnectingStitches, ANewCombinationGetsAllItsStitchesComputed)
{
    build("PCPPC");
    setOffsets(0, 3000, 4000); // its stitch is the last element (the ring)
    setOffsets(2, -2000, 0);
    setOffsets(3, 0, 0);
    SWC::CSwcEditorConnectingStitches editing(&supplier, stitchManager.get());
    EXPECT_TRUE(editing.updateAllConnectingStitches(supplier.combination));
    expectStitch(4, 5.0, 323.13, 5.0, 323.13);
    expectStitch(1, 2.0, 90.0, 2.0, 90.0);
    EXPECT_TRUE(editing.updateAllConnectingStitches(USP::AElementPtr()));
}

TEST_F(SWCEditorConnectingStitches, SearchesTakeASectionAsARing)
{
    // 0 P, 1 E, 2 P, 3 securing (31), 4 P, 5 E
    build("PEPPPE");
    at(3)->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 31));
    editor->setCombination(supplier.combination);
    SWC::CSwcEditorConnectingStitches editing(&supplier, stitchManager.get());
    struct SCase
    {
        int from;
        int next;
        int previous;
    };
    // After the last pattern of the second section comes its first (2); the securing element
    // is stepped over; the first section is the single pattern 0. In front of a section's first
    // pattern stands the element in front of the section's end.
    const SCase cases[] = {{4, 2, 3}, {2, 4, 4}, {0, 0, 0}};
    for (const SCase& c : cases)
    {
        int k = c.from;
        editing.findNextPattern(k);
        EXPECT_EQ(k, c.next) << "next after " << c.from;
        k = c.from;
        editing.findPreviousPattern(k);
        EXPECT_EQ(k, c.previous) << "previous of " << c.from;
    }
    int k = 2;
    EXPECT_TRUE(editing.findSectionEnd(k));
    EXPECT_EQ(k, 5);
    k = 9;
    EXPECT_FALSE(editing.findNextPattern(k));
    EXPECT_EQ(k, 9);
}

} // namespace
