// The embroidery actions that drive the control: each turns a touch into its event of the
// control (read by the control's event observer), the skip action maps its value to a stitch
// count, the actions need the message bus, and the transform action applies its kind to the
// selected design.
#include "ui_embroidery/tests/EbyControlTestSupport.h"

#include <gtest/gtest.h>

#include "ui_embroidery/UICEby/CUIActionEbyTransformDesign.h"
#include "ui_embroidery/UICEby/UICEbyControlActions.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ebyactions
{

using Control = UICEby::CUICEbyControl;
using Design = UICEby::CUICEbyCombinedDesign;

using Make = std::function<UICEby::CUIActionEbyControl*(Control*)>;
template <class A> Make actionOf()
{
    return [](Control* c) -> UICEby::CUIActionEbyControl* { return new A(c); };
}

class EbyActions : public ebytest::CControlFixture
{
protected:
    void SetUp() override
    {
        ebytest::CControlFixture::SetUp();
        onUIThread([this] {
            control->setEventObserver([this](const OMEvent& event) {
                std::string text = std::to_string(event.getId());
                if (event.getId() == UICEby::evUICEbySkipStitches::Id)
                    text +=
                        " " +
                        std::to_string(
                            static_cast<const UICEby::evUICEbySkipStitches&>(event).stitchCount);
                taken.push_back(text);
            });
        });
    }
    std::vector<std::string> takeTaken()
    {
        std::vector<std::string> out;
        onUIThread([&] { out = std::exchange(taken, {}); });
        return out;
    }
    std::vector<std::string> taken; // the window thread's
};

// Every action that only posts gives its own event, once, whatever its value.
TEST_F(EbyActions, EachControlActionPostsItsEvent)
{
    struct SCase
    {
        Make make;
        uint16_t event;
    };
    using namespace UICEby;
    const SCase cases[] = {
        {actionOf<CUIActionEbyAddDesign>(), evUICEbyAddDesign::Id},
        {actionOf<CUIActionEbyAdjustThreadTension>(), evUICEbyAdjustThreadTension::Id},
        {actionOf<CUIActionEbyChangeStitchSettings>(), evUICEbyChangeStitchSettings::Id},
        {actionOf<CUIActionEbyChangeThreadBrand>(), evUICEbyChangeThreadBrand::Id},
        {actionOf<CUIActionEbyCheckDesignBottomLeft>(), evUICEbyCheckDesignBottomLeft::Id},
        {actionOf<CUIActionEbyCheckDesignBottomRight>(), evUICEbyCheckDesignBottomRight::Id},
        {actionOf<CUIActionEbyCheckDesignOutline>(), evUICEbyCheckDesignOutline::Id},
        {actionOf<CUIActionEbyCheckDesignTopLeft>(), evUICEbyCheckDesignTopLeft::Id},
        {actionOf<CUIActionEbyCheckDesignTopRight>(), evUICEbyCheckDesignTopRight::Id},
        {actionOf<CUIActionEbyDeleteDesign>(), evUICEbyDeleteDesign::Id},
        {actionOf<CUIActionEbyEditDesign>(), evUICEbyEditDesign::Id},
        {actionOf<CUIActionEbyEndlessFillHoop>(), evUICEbyEndlessEbyFillHoop::Id},
        {actionOf<CUIActionEbyEscape>(), evUICEbyEscape::Id},
        {actionOf<CUIActionEbyMoveHoopToThreadingPosition>(),
         evUICEbyMoveHoopToThreadingPosition::Id},
        {actionOf<CUIActionEbyNewDesign>(), evUICEbyNewDesign::Id},
        {actionOf<CUIActionEbyOK>(), evUICEbyOK::Id},
        {actionOf<CUIActionEbySaveDesign>(), evUICEbySaveDesign::Id},
        {actionOf<CUIActionEbySelectDesignByNumber>(), evUICEbySelectDesignByNumber::Id},
        {actionOf<CUIActionEbyStitchOut>(), evUICEbyStitchOut::Id},
        {actionOf<CUIActionEbyUndoSkipStitches>(), evUICEbyUndoSkipStitches::Id},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.event);
        onUIThread([&] {
            CUIActionEbyControl* action = c.make(control);
            EXPECT_TRUE(action->createThings());
            EXPECT_EQ(action->getRefCount(), 1);
            EXPECT_TRUE(action->resolveRelations());
            action->execute(nullptr);
            action->doExecute(std::bit_cast<int>(7.5f));
            action->terminate();
        });
        OXF::waitAllIdle();
        const std::string event = std::to_string(c.event);
        EXPECT_EQ(takeTaken(), (std::vector<std::string>{event, event}));
    }
}

// The skip value: up to 10 either way is one stitch in its direction, more is truncated toward
// zero, 0 is 0; a plain execute skips 0. A value comes in as its bits, as a knob hands it.
TEST_F(EbyActions, TheSkipActionMapsItsValueToAStitchCount)
{
    const std::pair<float, int> cases[] = {{0.5f, 1},    {-0.5f, -1},   {10.0f, 1}, {10.5f, 10},
                                           {-10.0f, -1}, {-25.7f, -25}, {0.0f, 0}};
    std::vector<std::string> expected;
    onUIThread([&] {
        UICEby::CUIActionEbySkipStitches skip(control);
        for (const auto& [value, count] : cases)
        {
            EXPECT_EQ(UICEby::CUIActionEbySkipStitches::stitchCount(value), count) << value;
            static_cast<UICI::IUIAction&>(skip).doExecute(std::bit_cast<int>(value));
            expected.push_back(std::to_string(UICEby::evUICEbySkipStitches::Id) + " " +
                               std::to_string(count));
        }
        skip.execute(nullptr);
        expected.push_back(std::to_string(UICEby::evUICEbySkipStitches::Id) + " 0");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(takeTaken(), expected);
}

// A transform action applies its kind to the selected design with its value: the next quarter
// turns it by 90 degrees from 0; mirroring left-right with a plain execute (value 0) switches
// the mirroring off, and does nothing when it is off.
TEST_F(EbyActions, TheTransformActionAppliesItsKindToTheSelectedDesign)
{
    addStitches({{100, 100, 0}, {200, 100, 0}, {200, 150, 0}});
    addStitches({{400, 400, 0}, {450, 400, 0}});
    auto positions = [this] {
        std::vector<std::pair<int, int>> out;
        onDesign([&](Design& d) {
            for (int i = 0; i < d.getStitchCount(nullptr); ++i)
            {
                std::pair<int, int> p;
                d.getStitchPosition(i, p.first, p.second);
                out.push_back(p);
            }
        });
        return out;
    };
    onDesign([](Design& d) {
        d.refreshTransformationRecords();
        d.notifyDesignChanged(true);
        d.selectDesign(0);
    });
    auto record = [](Design& d) { return d.findTransformationRecord(d.getSelectedDesign()); };
    onDesign([&](Design& d) {
        UICEby::CUIActionEbyTransformDesign turn(&d, Design::eRotateToNextQuarter);
        turn.execute(nullptr);
        EXPECT_EQ(record(d)->getRotation(), 90.0f);
    });

    onDesign([](Design& d) { d.applyTransformation(Design::eMirrorX, 1.0f, 0.0f); });
    const auto mirrored = positions();
    onDesign([&](Design& d) {
        ASSERT_TRUE(record(d)->isMirroredX());
        UICEby::CUIActionEbyTransformDesign mirror(&d, Design::eMirrorX);
        mirror.execute(nullptr);
        EXPECT_FALSE(record(d)->isMirroredX());
    });
    const auto unmirrored = positions();
    EXPECT_NE(unmirrored, mirrored);
    onDesign([&](Design& d) {
        UICEby::CUIActionEbyTransformDesign mirror(&d, Design::eMirrorX);
        mirror.execute(nullptr);
        EXPECT_FALSE(record(d)->isMirroredX());
    });
    EXPECT_EQ(positions(), unmirrored);
}

// The control's actions need the message bus: false before the bus manager made one, true with
// a bus (as in every test of the fixture above).
TEST(EbyActionsBus, TheActionsResolveOnlyOnceTheBusExists)
{
    ASSERT_EQ(MSBI::IMsgBusMGR::getInstance(), nullptr);
    Control* control = new Control();
    {
        UICEby::CUIActionEbyStitchOut stitchOut(control);
        UICEby::CUIActionEbySkipStitches skip(control);
        EXPECT_FALSE(stitchOut.resolveRelations());
        EXPECT_FALSE(skip.resolveRelations());
    }
    control->terminate();
}

} // namespace ebyactions
