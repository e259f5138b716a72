// The editors' base and the elongation editor on small hand-made combinations in the package's
// tree editor: look-ups by index triple, the segment ring, the commands the base issues, and
// elongation in plain and paired style against coordinates worked out by hand from the
// algorithm (the working is beside each table), restoring, the counters, the vertical mirror
// taken away and put back, and the segments that cannot be elongated.
#include "sewing_control/SWC/CSwcEditor.h"
#include "sewing_control/SWC/CSwcEditorElongation.h"

#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "sewing_control/tests/SWCEditorSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

using SWCEditorTest::CCommandLog;
using SWCEditorTest::CStitchManagerStub;
using SWCEditorTest::CSupplierStub;
using USPTest::makeParameter;

using Points = std::vector<std::pair<float, float>>;

// A pattern that records each vertical mirror with the action count of its first segment.
// Patterns come from a pool of their own size, so the log is not a member.
class CMirrorLogPattern : public USP::CPattern
{
public:
    CMirrorLogPattern() : USP::CPattern(0.0F, 0.0F) {}
    void mirrorVertical(float startX, float other) override
    {
        log.push_back(getChild(0)->getChildCount());
        USP::CPattern::mirrorVertical(startX, other);
    }

    static inline std::vector<int> log;
};

class SWCEditorElongation : public SWCEditorTest::CEditorFixture
{
protected:
    // A pattern of the segments given as action steps; factor and style 0 leave the key out.
    static USP::AElement* addPattern(USP::AElement* combination,
                                     const std::vector<Points>& segments, int factor, int style,
                                     USP::AElement* pattern = nullptr)
    {
        if (pattern == nullptr)
            pattern = new USP::CPattern(0.0F, 0.0F);
        pattern->setTitle("P" + std::to_string(combination->getChildCount()));
        combination->addChild(pattern);
        if (factor != 0)
            pattern->setProperty(makeParameter(PARI::SEW_ELONGATION_FACTOR, factor));
        for (const Points& points : segments)
        {
            auto* segment = new USP::CSegment(0.0F, 0.0F);
            segment->setTitle("S" + std::to_string(pattern->getChildCount()));
            pattern->addChild(segment);
            if (style != 0)
                segment->setProperty(makeParameter(PARI::SEW_ELONGATION_STYLE, style));
            for (const auto& [x, y] : points)
                segment->addChild(new USP::CAction(x, y, false));
        }
        return pattern;
    }

    USP::AElementPtr combination()
    {
        auto* c = new USP::CCombination(0.0F, 0.0F);
        c->setTitle("C");
        return USP::AElementPtr(c);
    }

    // Runs the elongation editor over the combination as the stitch manager does.
    bool elongate(const USP::AElementPtr& c)
    {
        editor->setCombination(c);
        SWC::CSwcEditorElongation elongation(&supplier, &stitchManager);
        return elongation.execute();
    }

    // Each action of the segment as "x y" (3 decimals), a "g" behind a generated one.
    static std::vector<std::string> actions(USP::AElement* segment)
    {
        std::vector<std::string> out;
        for (int k = 0; k < segment->getChildCount(); ++k)
        {
            USP::AElement* a = segment->getChild(k);
            char text[64];
            std::snprintf(text, sizeof text, "%.3f %.3f%s", a->getX() + 0.0, a->getY() + 0.0,
                          a->isInserted() ? " g" : "");
            out.push_back(text);
        }
        return out;
    }

    CSupplierStub supplier;
    CStitchManagerStub stitchManager{USP::AElementPtr()};
};

TEST_F(SWCEditorElongation, LookUpsByIndexTripleAndTheSegmentRing)
{
    USP::AElementPtr c = combination();
    // Pattern 0: three segments; pattern 1: one segment; pattern 2: segments of 5 and 3.
    addPattern(c.get(), {{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}, {{5, 0}, {6, 0}}}, 0, 0);
    addPattern(c.get(), {{{7, 1}, {8, 1}}}, 0, 0);
    addPattern(c.get(), {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}}}, 0, 0);
    editor->setCombination(c);
    SWC::CSwcEditor base(&supplier, &stitchManager);

    EXPECT_EQ(base.getNextSegmentAction(0, 2)->getX(), 1.0F); // the last of three: segment 0
    EXPECT_EQ(base.getNextSegmentAction(0, 0)->getX(), 3.0F);
    EXPECT_EQ(base.getNextSegmentAction(1, 0)->getX(), 7.0F); // one segment: itself
    EXPECT_TRUE(base.getNextSegmentAction(0, 3).isNull());

    EXPECT_EQ(base.countActionsToPatternEnd(2, 0, 2), 6); // 5 - 2 + 3
    EXPECT_EQ(base.countActionsToPatternEnd(3, 0, 0), 0);

    EXPECT_TRUE(base.getAction(0, 0, 2).isNull());
    EXPECT_TRUE(base.getAction(0, 3, 0).isNull());
    EXPECT_TRUE(base.getAction(4, 0, 0).isNull());
    EXPECT_TRUE(base.getSegment(1, 1).isNull());
    EXPECT_EQ(base.getPattern(c, 1).get(), c->getChild(1));
    double x = 9, y = 9;
    EXPECT_FALSE(base.getActionPosition(1, 0, 2, x, y));
    EXPECT_EQ(x, 9.0);
    EXPECT_TRUE(base.getActionPosition(1, 0, 1, x, y));
    EXPECT_EQ(x, 8.0);
    EXPECT_EQ(y, 1.0);

    const int missing[][3] = {{5, 0, 0}, {1, 1, 0}, {1, 0, 2}, {-1, 0, 0}};
    for (const auto& m : missing)
        EXPECT_FALSE(base.setActionPosition(m[0], m[1], m[2], 0.5, 0.5)) << m[0] << m[1] << m[2];
    EXPECT_TRUE(base.setActionPosition(1, 0, 0, 0.25, -0.5));
    EXPECT_EQ(c->getChild(1)->getChild(0)->getChild(0)->getX(), 0.25F);
    EXPECT_EQ(c->getChild(1)->getChild(0)->getChild(0)->getY(), -0.5F);
    EXPECT_EQ(actions(c->getChild(0)->getChild(0)),
              (std::vector<std::string>{"1.000 0.000", "2.000 0.000"}));
}

TEST_F(SWCEditorElongation, TheBaseIssuesItsNamedCommandsOnlyOnWhatItSelected)
{
    USP::AElementPtr c = combination();
    addPattern(c.get(), {{{1, 0}, {2, 0}}}, 0, 0);
    addPattern(c.get(), {{{3, 0}, {4, 0}, {5, 0}}}, 0, 0);
    editor->setCombination(c);
    CCommandLog log;
    editor->addObserver(&log);
    SWC::CSwcEditor base(&supplier, &stitchManager);

    // The same element first and last: one "select element".
    USP::AElementPtr p0(c->getChild(0));
    base.selectElementRange(p0, p0);
    EXPECT_EQ(log.names, std::vector<std::string>{"select element"});
    log.names.clear();
    base.selectElementRange(p0, USP::AElementPtr(c->getChild(1)));
    EXPECT_EQ(log.names, (std::vector<std::string>{"select element", "select element"}));

    // A missing element is not removed in place of the one selected before.
    log.names.clear();
    base.removeElement(0, 0, 5);
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(c->getChild(0)->getChild(0)->getChildCount(), 2);
    base.deleteElement(1, 0, 1);
    EXPECT_EQ(log.names, (std::vector<std::string>{"select indexed element", "remove element"}));
    // The removed step went to the action behind it.
    EXPECT_EQ(actions(c->getChild(1)->getChild(0)),
              (std::vector<std::string>{"3.000 0.000", "9.000 0.000"}));

    // A new segment at position 0 of pattern 1; none below a pattern that does not exist.
    EXPECT_TRUE(base.addElement(1, USP::AElementPtr(new USP::CSegment(0.0F, 0.0F)), 0));
    EXPECT_EQ(c->getChild(1)->getChildCount(), 2);
    EXPECT_FALSE(base.addElement(7, USP::AElementPtr(new USP::CSegment(0.0F, 0.0F)), 0));
    EXPECT_FALSE(base.trackSelection(0, 0, 9, 1.0, 1.0));

    // The base's entry points answer false.
    PARI::CParameterPtr parameter;
    bool changed = false;
    int previous = -1, next = -1;
    EXPECT_FALSE(base.changeParameter(parameter, changed, previous, next));
    EXPECT_FALSE(base.execute());
    EXPECT_FALSE(base.reservedEditA(1, 2));
    EXPECT_FALSE(base.reservedEditB(1));
    editor->removeObserver(&log);
}

// Plain style, f = 3, one segment A0 (0.5, 0), A1 (1, 2), A2 (-2, 2), A3 (0.5, 2):
// closeSegment: A3.X = -(0.5 + 1 - 2) = 0.5; continuing into the next segment (the segment
// itself, the only one) adds A0.X: A3.X = 1.0.
// k = 1: step = 1/3; each insertion halves A1 and gives the half to the new action, which then
// both get X = step and Y = 2 x (2 / 2) = 2; twice, so 1, 2 generated, A1 at 3. k = 4: A2,
// step -2/3, generated 4, 5, A2 at 6. k = 7: A3 (X 1.0), step 1/3, generated 7, 8, A3 at 9.
// closeSegment: sum of 0..8 = 0.5 + 1 - 2 + 2/3 = 1/6, so A3.X = -1/6.
TEST_F(SWCEditorElongation, PlainStyleStretchesEachStepAndFactorOneRestoresIt)
{
    USP::AElementPtr c = combination();
    USP::AElement* p = addPattern(c.get(), {{{0.5F, 0}, {1, 2}, {-2, 2}, {0.5F, 2}}}, 3, 0);
    USP::AElement* s = p->getChild(0);

    EXPECT_TRUE(elongate(c));
    EXPECT_EQ(actions(s), (std::vector<std::string>{
                              "0.500 0.000", "0.333 2.000 g", "0.333 2.000 g", "0.333 2.000",
                              "-0.667 2.000 g", "-0.667 2.000 g", "-0.667 2.000", "0.333 2.000 g",
                              "0.333 2.000 g", "-0.167 2.000"}));
    EXPECT_EQ(s->getSegmentCounter(), 3);
    {
        SWC::CSwcEditorElongation check(&supplier, &stitchManager);
        EXPECT_TRUE(check.isElongated(c, 0));
        EXPECT_TRUE(check.checkElongation(c, 0));
    }

    // A second run finds the counter equal to the factor and leaves the pattern alone.
    const std::vector<std::string> once = actions(s);
    EXPECT_TRUE(elongate(c));
    EXPECT_EQ(actions(s), once);

    // Factor 1: the generated actions go, each giving its step to the action behind and taking
    // its Y back; the loaded ones stay in their order, and closing makes A3.X 0.5 again.
    p->removeProperty(PARI::SEW_ELONGATION_FACTOR);
    EXPECT_TRUE(elongate(c));
    EXPECT_EQ(actions(s), (std::vector<std::string>{"0.500 0.000", "1.000 2.000", "-2.000 2.000",
                                                    "0.500 2.000"}));
    EXPECT_EQ(s->getSegmentCounter(), 0);
}

// Paired style, f = 2, one segment A0 (0, 0), A1 (1, 1), A2 (-2, 1), A3 (3, 1), A4 (-2, 1):
// n = 5, n - 1 even: d = 2, total = (4 - 2) x 1 = 2, yAdd = (1 + 1) / 2 = 1. closeSegment:
// A4.X = -(0 + 1 - 2 + 3) = -2; continuing adds A0.X = 0.
// k = 1 (odd): a = 1, b = -2, ya = yb = 1, stepA = -1/2; k + 2 = 3 < n - 1 = 4: c = 3,
// stepB = (b + c) / 2 = 1/2.
// k = 2 (even), m = 1: (xs, ys) = A2 = (-2, 1); generated at 2: X = stepA - a = -1.5,
// Y = yb + yAdd = 2; generated at 3: X = stepB - stepA + a = 2, Y = ya + yAdd = 2; A2 (now 4)
// back to (-2, 1), then X = b - stepB = -2.5.
// k = 5: 5 + 2 < 7 fails, done. closeSegment: sum of 0..5 = 0 + 1 - 1.5 + 2 - 2.5 + 3 = 2:
// A4.X = -2.
TEST_F(SWCEditorElongation, PairedStyleFollowsTheHandDerivedTable)
{
    USP::AElementPtr c = combination();
    USP::AElement* p = addPattern(c.get(), {{{0, 0}, {1, 1}, {-2, 1}, {3, 1}, {-2, 1}}}, 2, 1);
    EXPECT_TRUE(elongate(c));
    USP::AElement* s = p->getChild(0);
    EXPECT_EQ(actions(s), (std::vector<std::string>{"0.000 0.000", "1.000 1.000", "-1.500 2.000 g",
                                                    "2.000 2.000 g", "-2.500 1.000", "3.000 1.000",
                                                    "-2.000 1.000"}));
    EXPECT_EQ(s->getSegmentCounter(), 2);
    SWC::CSwcEditorElongation check(&supplier, &stitchManager);
    EXPECT_TRUE(check.checkElongation(c, 0)); // 2 x 2 - 2 generated from index 2
}

TEST_F(SWCEditorElongation, MirroredPatternsAreUnmirroredWhileTheyChange)
{
    std::vector<int>& mirrors = CMirrorLogPattern::log;
    mirrors.clear();
    USP::AElementPtr c = combination();
    USP::AElement* p = addPattern(c.get(), {{{0.5F, 0}, {1, 2}, {-2, 2}, {0.5F, 2}}}, 3, 0,
                                  new CMirrorLogPattern());
    p->addControlLink(
        PARI::SEW_PATTERN_MIRROR_VERTICAL,
        USP::IOperandPtr(new USP::CControlLink(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, new PARI::CVariant(true))))));
    EXPECT_TRUE(elongate(c));
    // Taken away on the loaded 4 actions, put back on the 10 of the elongated segment.
    EXPECT_EQ(mirrors, (std::vector<int>{4, 10}));
    EXPECT_EQ(p->getChild(0)->getSegmentCounter(), 3);

    // Not mirrored: no mirror at all.
    mirrors.clear();
    p->addControlLink(
        PARI::SEW_PATTERN_MIRROR_VERTICAL,
        USP::IOperandPtr(new USP::CControlLink(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, new PARI::CVariant(false))))));
    p->setProperty(makeParameter(PARI::SEW_ELONGATION_FACTOR, 2));
    EXPECT_TRUE(elongate(c));
    EXPECT_TRUE(mirrors.empty());
    EXPECT_EQ(p->getChild(0)->getChildCount(), 7);
}

TEST_F(SWCEditorElongation, SegmentsThatCannotBeElongatedAreLeftRestored)
{
    USP::AElementPtr c = combination();
    // A segment of one action beside a normal one; a factor below 1; a following segment
    // that is empty.
    USP::AElement* short1 = addPattern(c.get(), {{{0.5F, 1}}, {{0, 0}, {1, 1}, {-1, 1}}}, 2, 0);
    USP::AElement* zero = addPattern(c.get(), {{{0, 0}, {0.5F, 1}, {-1, 1}}}, -2, 0);
    // As if elongated with 3 before: a generated action in front of A1, which took half of it.
    zero->getChild(0)->insertChild(new USP::CAction(0.5F, 1, true), 1);
    zero->getChild(0)->setSegmentCounter(3);
    USP::AElement* open = addPattern(c.get(), {{{0, 0}, {1, 1}, {-1, 1}}, {}}, 2, 0);

    EXPECT_TRUE(elongate(c));
    // One action: restored (closing sets its X to 0) and counter 0; the other segment is
    // elongated: A1 1 -> 0.5 + 0.5, A2 -1 -> -0.5 + -0.5 with Y 1 each, closing gives -0.5.
    EXPECT_EQ(actions(short1->getChild(0)), std::vector<std::string>{"0.000 1.000"});
    EXPECT_EQ(short1->getChild(0)->getSegmentCounter(), 0);
    EXPECT_EQ(short1->getChild(1)->getSegmentCounter(), 2);
    EXPECT_EQ(actions(short1->getChild(1)),
              (std::vector<std::string>{"0.000 0.000", "0.500 1.000 g", "0.500 1.000",
                                        "-0.500 1.000 g", "-0.500 1.000"}));
    // Factor -2 counts as 1: the generated action goes (its step to A1, its Y taken back),
    // nothing is inserted, counter 0.
    EXPECT_EQ(actions(zero->getChild(0)),
              (std::vector<std::string>{"0.000 0.000", "1.000 1.000", "-1.000 1.000"}));
    EXPECT_EQ(zero->getChild(0)->getSegmentCounter(), 0);
    // The empty following segment adds nothing to the last action; it keeps counter 0.
    EXPECT_EQ(actions(open->getChild(0)),
              (std::vector<std::string>{"0.000 0.000", "0.500 1.000 g", "0.500 1.000",
                                        "-0.500 1.000 g", "-0.500 1.000"}));
    EXPECT_EQ(open->getChild(1)->getChildCount(), 0);
    EXPECT_EQ(open->getChild(1)->getSegmentCounter(), 0);
    SWC::CSwcEditorElongation check(&supplier, &stitchManager);
    EXPECT_TRUE(check.checkElongation(c, 0));
    EXPECT_FALSE(check.isElongated(c, 0));
}

} // namespace
