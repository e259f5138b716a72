// The transformation steps of the combined design model on the real combined design: the
// records of designs and of the whole set (rotation, scaling, mirroring, lettering, recalculation
// parameters), the forwarding of a step past the basting stitches, and the value models that
// apply a kind at once or when told.
//
// Designs are stitch lists; a list added to the combined design becomes a design of one stop
// layer. Rectangles are (left, right, bottom, top) of the stitches, centres ((left + right) / 2,
// (bottom + top) / 2).
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPI/ILetteringData.h"
#include "ui_framework/UIF/IUIFTextProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ebytransformation
{

using Design = UICEby::CUICEbyCombinedDesign;
using Record = Design::CTransformationRecord;
using Model = Design::CModelDesignTransformation;
using Calls = std::vector<std::string>;

// A step of a test: kind and the two values.
struct SStep
{
    int kind;
    float value1 = 0.0f;
    float value2 = 0.0f;
};

// Lettering data that records what the steps ask of it.
class CRecordingLettering : public UEPI::ILetteringData
{
public:
    const std::string& getText() override { return m_text; }
    void setArc(int mode, float curvature) override
    {
        heard.push_back("arc " + std::to_string(mode) + " " + std::to_string(curvature));
    }
    void setLayoutOption(int spacing) override
    {
        heard.push_back("layout " + std::to_string(spacing));
    }
    void setText(const std::string& text) override { m_text = text; }
    Calls heard;

private:
    std::string m_text;
};

class EbyDesignTransformation : public ebytest::CCombinedDesignFixture
{
protected:
    // The rectangle (100, 300, 100, 150), centre (200, 125), as design 0.
    void addRectangle()
    {
        addStitches({{100, 100, 0}, {300, 100, 0}, {300, 150, 0}, {100, 150, 0}});
    }
    UEPI::CRect rectOf(Design& d, int index)
    {
        UEPI::CRect r;
        d.getDesignRect(r, combined().getDesign(static_cast<unsigned short>(index)));
        return r;
    }
    Record* recordOf(Design& d, int index)
    {
        d.refreshTransformationRecords();
        return d.findTransformationRecord(combined().getDesign(static_cast<unsigned short>(index)));
    }
};

// Each row on a fresh record of the rectangle: the steps, then the rotation. Turning keeps the
// stored centre (the rectangle's centre moves when it turns by other than whole half turns).
TEST_F(EbyDesignTransformation, RotationStaysWithinATurnAndTheNextQuarterAlwaysAdvances)
{
    struct SCase
    {
        const char* name;
        std::vector<SStep> steps;
        float rotation;
    };
    const SCase cases[] = {
        {"350 + 20", {{Design::eRotate, 350}, {Design::eRotate, 20}}, 10},
        {"0 - 400", {{Design::eRotate, -400}}, -40},
        {"set 30 from 10", {{Design::eRotate, 10}, {Design::eSetRotation, 30}}, 30},
        {"next quarter from 0", {{Design::eRotateToNextQuarter}}, 90},
        {"next quarter from 45", {{Design::eSetRotation, 45}, {Design::eRotateToNextQuarter}}, 90},
        {"next quarter from 90", {{Design::eSetRotation, 90}, {Design::eRotateToNextQuarter}}, 180},
        {"next quarter from 359.5",
         {{Design::eSetRotation, 359.5f}, {Design::eRotateToNextQuarter}},
         0},
        {"next quarter from -30", {{Design::eRotate, -30}, {Design::eRotateToNextQuarter}}, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        addRectangle();
        onDesign([&](Design& d) {
            Record* record = recordOf(d, 0);
            ASSERT_NE(record, nullptr);
            for (const SStep& step : c.steps)
                record->applyStep(step.kind, step.value1, step.value2);
            EXPECT_NEAR(record->getRotation(), c.rotation, 1e-3);
            EXPECT_EQ(std::make_pair(record->getCentreX(), record->getCentreY()),
                      std::make_pair(200, 125));
        });
    }
    // A quarter turn about (200, 125): the rectangle stands upright, 51 wide and 201 tall.
    renew();
    addRectangle();
    onDesign([&](Design& d) {
        recordOf(d, 0)->applyStep(Design::eRotate, 90, 0);
        const UEPI::CRect r = rectOf(d, 0);
        EXPECT_NEAR(r.width(), 51, 1);
        EXPECT_NEAR(r.height(), 201, 1);
        EXPECT_NEAR(r.centerX(), 200, 1);
        EXPECT_NEAR(r.centerY(), 125, 1);
    });
    EXPECT_EQ(designCalls.take(), Calls{"changed 1"});
}

// Scaling works about the origin and then moves the design back to its centre:
// - scale X by -100 from 100 would reach 0: ignored, nobody told;
// - scale X by +100 doubles the width (x 200 to 600, back to 0 to 400 about x 200) and the
//   proportional scale becomes 200 too;
// - proportionally by +100 from (scale 100, scale X 50, scale Y 100) gives (200, 100, 200);
// - a rectangle centred on x 0 scaled in y moves only its centre's y (125 to 250): it is moved
//   back to 125.
TEST_F(EbyDesignTransformation, ScalingKeepsTheCentreAndIgnoresAScaleOfOnePercentOrLess)
{
    addRectangle();
    onDesign([&](Design& d) {
        Record* record = recordOf(d, 0);
        record->applyStep(Design::eChangeScaleX, -100, 0);
        EXPECT_FLOAT_EQ(record->getScaleX(), 100);
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(100, 150, 300, 100));
    });
    EXPECT_EQ(designCalls.take(), Calls{});
    onDesign([&](Design& d) {
        Record* record = recordOf(d, 0);
        record->applyStep(Design::eChangeScaleX, 100, 0);
        EXPECT_FLOAT_EQ(record->getScaleX(), 200);
        EXPECT_FLOAT_EQ(record->getScale(), 200);
        EXPECT_FLOAT_EQ(record->getScaleY(), 100);
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(0, 150, 400, 100));
    });
    EXPECT_EQ(designCalls.take(), Calls{"changed 1"});

    renew();
    addRectangle();
    onDesign([&](Design& d) {
        Record* record = recordOf(d, 0);
        record->setScaleX(50);
        record->applyStep(Design::eChangeScale, 100, 0);
        EXPECT_FLOAT_EQ(record->getScale(), 200);
        EXPECT_FLOAT_EQ(record->getScaleX(), 100);
        EXPECT_FLOAT_EQ(record->getScaleY(), 200);
        record->applyStep(Design::eSetScale, 100, 0);
        EXPECT_FLOAT_EQ(record->getScale(), 100);
    });

    renew();
    addStitches({{-100, 100, 0}, {100, 100, 0}, {100, 150, 0}, {-100, 150, 0}});
    onDesign([&](Design& d) {
        recordOf(d, 0)->applyStep(Design::eChangeScaleY, 100, 0);
        const UEPI::CRect r = rectOf(d, 0);
        EXPECT_EQ(r.height(), 101);
        EXPECT_EQ(std::make_pair(r.centerX(), r.centerY()), std::make_pair(0, 125));
    });
}

// Moves add up in the offsets; a set step moves by the difference.
TEST_F(EbyDesignTransformation, MovesAddUpInTheOffsets)
{
    addRectangle();
    onDesign([&](Design& d) {
        Record* record = recordOf(d, 0);
        record->applyStep(Design::eMoveX, 30.9f, 0);
        record->applyStep(Design::eMove, -10, 20);
        record->applyStep(Design::eSetOffsetY, 5, 0);
        EXPECT_EQ(std::make_pair(record->getOffsetX(), record->getOffsetY()),
                  std::make_pair(20, 5));
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(120, 155, 320, 105));
        EXPECT_EQ(std::make_pair(record->getCentreX(), record->getCentreY()),
                  std::make_pair(220, 130));
    });
}

// On the whole set's record: a mirror step that does not change the flag does nothing; the arc
// and the layout value are clamped and reach the lettering data (none on a plain set: nothing
// stored); the recalculation steps pass (length, flag, factor) with the factor 1.0 for the flag
// and the length and the new factor over the stored one for the factor; a factor of 0 is
// ignored.
TEST_F(EbyDesignTransformation, MirrorLetteringAndRecalculationStepsOfTheWholeSet)
{
    addRectangle();
    CRecordingLettering lettering;
    // The design list changed: the set's record takes the set's centre (200, 125).
    auto wholeSet = [&](Design& d) {
        d.refreshTransformationRecords();
        return d.findTransformationRecord(d.getCombinedDesign());
    };
    onDesign([&](Design& d) {
        Record* record = wholeSet(d);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->isWholeSetRecord());
        record->applyStep(Design::eMirrorX, 0, 0);
        record->applyStep(Design::eSetArc, 50, 0);
        record->applyStep(Design::eSetLayoutOption, 20, 0);
        EXPECT_FLOAT_EQ(record->getArc(), 0) << "no lettering data";
        EXPECT_EQ(record->getLayoutValue(), 0);
    });
    EXPECT_EQ(designCalls.take(), Calls{});

    onDesign([&](Design& d) {
        Record* record = wholeSet(d);
        record->applyStep(Design::eMirrorX, 1, 0);
        EXPECT_TRUE(record->isMirroredX());
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(100, 150, 300, 100)) << "about its own centre";
        manager->combined.lettering = &lettering;
        record->applyStep(Design::eSetArc, 150, 0);
        EXPECT_FLOAT_EQ(record->getArc(), 100);
        record->applyStep(Design::eChangeArc, -30, 0);
        EXPECT_FLOAT_EQ(record->getArc(), 70);
        record->applyStep(Design::eChangeArc, 0, 0);
        record->applyStep(Design::eChangeLayoutOption, 600, 0);
        EXPECT_EQ(record->getLayoutValue(), 500);
        manager->combined.lettering = nullptr;
    });
    EXPECT_EQ(lettering.heard, (Calls{"arc 1 1.000000", "arc 1 0.700000", "layout 500"}));
    EXPECT_EQ(designCalls.take(), Calls(4, "changed 1"));

    struct SRecalculation
    {
        float value;
        bool valueEnabled;
        float factor;
    };
    onDesign([&](Design& d) {
        Record* record = wholeSet(d);
        record->applyStep(Design::eSetRecalculationFlag, 1, 0);
        record->applyStep(Design::eSetRecalculationLength, 3.5f, 0);
        record->applyStep(Design::eSetRecalculationFactor, 2, 0);
        record->applyStep(Design::eSetRecalculationFactor, 0, 0);
        record->applyStep(Design::eSetRecalculationFactor, 1, 0);
        EXPECT_FLOAT_EQ(record->getRecalculationParameters()->factor, 1);
    });
    const std::vector<SRecalculation> expected = {
        {8.0f, true, 1.0f}, {3.5f, true, 1.0f}, {3.5f, true, 2.0f}, {3.5f, true, 0.5f}};
    ASSERT_EQ(manager->combined.recalculation.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        const UEPI::CRecalculationParameters& given = manager->combined.recalculation[i];
        EXPECT_FLOAT_EQ(given.value, expected[i].value);
        EXPECT_EQ(given.valueEnabled, expected[i].valueEnabled);
        EXPECT_FLOAT_EQ(given.factor, expected[i].factor);
    }
    EXPECT_EQ(designCalls.take(), Calls(4, "changed 1")) << "the factor 0 tells nobody";
}

// With no design selected and basting stitches in the hoop a step reaches every other design
// (one without a name too) and never the basting stitches; with a design selected only that
// one. Each step draws plainly until the shading pause ends.
TEST_F(EbyDesignTransformation, AStepWithNothingSelectedPassesTheBastingStitchesBy)
{
    addStitches({{0, 0, 0}, {500, 0, 0}});
    addRectangle();
    addStitches({{600, 600, 0}, {700, 650, 0}});
    onUIThread([&] { combined().getDesign(0)->setName(Design::kBastingDesignName); });
    onDesign([&](Design& d) {
        d.applyTransformation(Design::eMoveX, 10, 0);
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(0, 0, 500, 0));
        EXPECT_EQ(rectOf(d, 1), UEPI::CRect(110, 150, 310, 100));
        EXPECT_EQ(rectOf(d, 2), UEPI::CRect(610, 650, 710, 600));
        EXPECT_FALSE(d.isArtisticView());
        d.selectDesign(2);
        d.applyTransformation(Design::eMoveY, -10, 0);
        EXPECT_EQ(rectOf(d, 1), UEPI::CRect(110, 150, 310, 100));
        EXPECT_EQ(rectOf(d, 2), UEPI::CRect(610, 640, 710, 590));
        EXPECT_EQ(d.findTransformationRecord(combined().getDesign(2))->getOffsetY(), -10);
    });
}

// Models of kind eMoveX with design 0 selected: a deferred model leaves the design alone until
// the apply action; discarding snaps the collected value back; two deferred models of one kind
// show the same value. The factor model shows percent. An apply of two kinds at once is not
// undone by the change notifications of the first step.
TEST_F(EbyDesignTransformation, DeferredModelsCollectUntilTheApplyActionAndShowOneValuePerKind)
{
    addRectangle();
    onDesign([](Design& d) {
        d.refreshTransformationRecords();
        d.selectDesign(0);
    });
    onDesign([&](Design& d) {
        UIF::TUIFRef<Model> first(d.createTransformationModel(Design::eMoveX, false));
        UIF::TUIFRef<Model> second(d.createTransformationModel(Design::eMoveX, false));
        UIF::TUIFRef<Model> up(d.createTransformationModel(Design::eMoveY, false));
        UIF::TUIFRef<Model> factor(
            d.createTransformationModel(Design::eSetRecalculationFactor, true));
        UIF::TUIFRef<Design::CModelDesignTransformation::CActionApply> apply(
            Model::createApplyAction(true));
        UIF::TUIFRef<Design::CModelDesignTransformation::CActionApply> discard(
            Model::createApplyAction(false));
        auto text = [](Model* m) { return std::string(m->getTextProvider()->getText()); };

        EXPECT_FLOAT_EQ(factor->getValue(), 100);
        EXPECT_EQ(text(factor.get()), "100 %");
        EXPECT_FALSE(factor->isHighlighted());

        first->setValue(50);
        EXPECT_FLOAT_EQ(second->getValue(), 50);
        EXPECT_EQ(text(second.get()), "50");
        EXPECT_TRUE(second->isHighlighted());
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(100, 150, 300, 100)) << "not yet";
        up->setValue(20);
        apply->execute();
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(150, 170, 350, 120)) << "both kinds applied";
        EXPECT_FLOAT_EQ(first->getValue(), 50);

        second->setValue(80);
        EXPECT_FLOAT_EQ(first->getValue(), 80);
        discard->execute();
        EXPECT_FLOAT_EQ(first->getValue(), 50) << "snapped back";
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(150, 170, 350, 120));

        factor->setValue(200);
        EXPECT_FLOAT_EQ(recordOf(d, 0)->getRecalculationParameters()->factor, 2);
    });
}

TEST(EbyDesignTransformationDeathTest, AKindPast22IsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UEPExp::CCombinedDesign combined;
    EXPECT_DEATH(
        {
            UIF::TUIFRef<Design> design(new Design());
            Record record(design.get(), &combined);
            record.applyStep(23, 0, 0);
        },
        "kind");
}

} // namespace ebytransformation
