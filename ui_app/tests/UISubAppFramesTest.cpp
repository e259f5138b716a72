// The five sub-application frames on a framework thread with the message bus booted: the keys
// each binds by run mode and sub-mode (read back from the frame's key-function delegator), the
// windows entering a run mode shows, the knobs and keys setup turns off while it is open over a
// frame, and a frame whose logic cannot be made.
//
// Expected bindings, from the frames' key table: sewing binds 16 rewind, 17 previous mode in
// sub-mode 88 (else clearing the stitch settings), 18 setup (3/1), 19 the tutorial on, 20
// category 6, 22 embroidery (1/0), 23 to 27 categories 1 to 5, 38 the fabric advisor, 40
// category 8; the stitch regulator 16, 17 clear in run mode 6 (else previous mode), 18 setup, 23
// to 27 category 9; setup 18 the previous run mode; service nothing; embroidery 17 previous mode
// in sub-modes 123 and 124, 18 setup, 19 the selector on in run mode 1, 21 sewing (0/0), 32
// stitch out. Sewing and the stitch regulator add the repeating keys 6 (offset -0.2) and 7
// (offset +0.2).
#include "ui_utilities/tests/UICITestSupport.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "ui_app/UICKR7/CUISubAppEmbroidery.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/UICEby/UICEbyEvents.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/IUICSewWinFabrisor.h"
#include "ui_utilities/UICUtil/CUIActionSelectValue.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"

#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace UICKR7;
using Mode = UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode;

// The frame's own actions by name, the rest by what they do.
template <class Frame> std::string describe(Frame* frame, UICI::IUIAction* action)
{
    if constexpr (requires { frame->getActionRewindToStart(); })
    {
        if (action == frame->getActionRewindToStart())
            return "rewind";
        if (action == frame->getActionClearStitchSettings())
            return "clear";
        if (action == frame->getActionShowFabrisor())
            return "fabrisor";
        if (action == frame->getIncrementAction())
            return "offset+";
        if (action == frame->getDecrementAction())
            return "offset-";
    }
    if constexpr (requires { frame->getActionStitchOut(); })
        if (action == frame->getActionStitchOut())
            return "stitchout";
    if (auto* category = dynamic_cast<UICSew::CUICSewControl::CActionSelectStitchCategory*>(action))
        return "category " + std::to_string(category->getCategory());
    if (dynamic_cast<UICUtil::CUIActionSelectValue*>(action))
        return "select";
    if (auto* mode = dynamic_cast<Mode*>(action))
    {
        if (mode->getKind() == Mode::ePreviousMode)
            return "previous mode";
        if (mode->getKind() == Mode::ePreviousRunMode)
            return "previous run mode";
        return "mode " + std::to_string(mode->getRunMode()) + "/" +
               std::to_string(mode->getSubMode());
    }
    return "?";
}

class UISubAppFrames : public UICITest::CUIFixture
{
protected:
    void TearDown() override
    {
        onUIThread([this] { kit.run(); });
        UICITest::CUIFixture::TearDown();
    }

    // The screen the sewing window is built into; what it posts is handled when a frame ends.
    PegKit kit;

    // Made, created and put on the UI thread, with its modes as the main application stores
    // them before initialising.
    template <class Frame> Frame* make(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
    {
        Frame* frame = nullptr;
        onUIThread([&] {
            frame = new Frame(nullptr);
            EXPECT_TRUE(frame->createThings());
            EXPECT_TRUE(frame->setThread(uiThread()));
            frame->setRunMode(runMode);
            frame->setSubMode(subMode);
        });
        return frame;
    }
    void initialize(UICI::IUIReactive* frame)
    {
        frame->initialize(UICI::CUIConfirmation::create(nullptr));
        OXF::waitAllIdle();
    }
    // Deinitialised (when initialised) and terminated: the frame ends on its thread.
    void end(UICI::IUIReactive* frame, bool initialised = true)
    {
        if (initialised)
        {
            frame->deInitialize(UICI::CUIConfirmation::create(nullptr));
            OXF::waitAllIdle();
        }
        frame->terminate();
        OXF::waitAllIdle();
        onUIThread([this] { kit.run(); });
    }
    template <class Frame> std::string bindings(Frame* frame)
    {
        std::string text;
        onUIThread([&] {
            for (int function = 0; function < 64; ++function)
                for (UICI::IUIAction* action : frame->getVFMActionDelegator()->getActions(function))
                    text += (text.empty() ? "" : ", ") + std::to_string(function) + " " +
                            describe(frame, action);
        });
        return text;
    }
    template <class Frame>
    void expectBindings(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        const std::string& expected)
    {
        Frame* frame = make<Frame>(runMode, subMode);
        initialize(frame);
        EXPECT_EQ(bindings(frame), expected) << "run mode " << runMode << ", sub-mode " << subMode;
        end(frame);
    }
    // A key press as the key-code handler delivers it.
    void press(UICUtil::CUIVFMActionDelegator* delegator, int function)
    {
        onUIThread([&] { delegator->getKeyCodeHandler()->callVirtualFunction(function); });
    }
};

TEST_F(UISubAppFrames, EachFrameBindsTheKeysOfItsModes)
{
    const std::string sewingKeys = "6 offset-, 7 offset+, 16 rewind, 17 clear, 18 mode 3/1, "
                                   "19 select, 20 category 6, 22 mode 1/0, 23 category 1, "
                                   "24 category 2, 25 category 3, 26 category 4, 27 category 5, "
                                   "38 fabrisor, 40 category 8";
    expectBindings<CUISubAppSewing>(SYMI::Sewing, SYMI::Default, sewingKeys);
    std::string userSewing = sewingKeys;
    userSewing.replace(userSewing.find("17 clear"), 8, "17 previous mode");
    expectBindings<CUISubAppSewing>(SYMI::Sewing, SYMI::UserSewing, userSewing);

    const std::string zltKeys =
        "6 offset-, 7 offset+, 16 rewind, 17 clear, 18 mode 3/1, "
        "19 select, 23 category 9, 24 category 9, 25 category 9, 26 category 9, "
        "27 category 9";
    expectBindings<CUISubAppZLT>(SYMI::StitchRegulator, SYMI::Default, zltKeys);
    std::string zltInService = zltKeys;
    zltInService.replace(zltInService.find("17 clear"), 8, "17 previous mode");
    expectBindings<CUISubAppZLT>(SYMI::Service, SYMI::StitchRegulatorFreeHand, zltInService);

    expectBindings<CUISubAppSetup>(SYMI::Setup, SYMI::Idle, "18 previous run mode");
    expectBindings<CUISubAppService>(SYMI::Service, SYMI::Default, "");
    expectBindings<CUISubAppEmbroidery>(SYMI::Embroidery, SYMI::Default,
                                        "18 mode 3/1, 19 select, 21 mode 0/0, 32 stitchout");
    expectBindings<CUISubAppEmbroidery>(SYMI::Service, SYMI::UserEmbroidery,
                                        "17 previous mode, 18 mode 3/1, 21 mode 0/0, 32 stitchout");
}

TEST_F(UISubAppFrames, SewingRegistersTheFabricAdvisorOnlyWhileActive)
{
    auto* sewing = make<CUISubAppSewing>(SYMI::Sewing, SYMI::Default);
    EXPECT_EQ(UICSew::IUICSewWinFabrisor::IFactory::getInstance(), nullptr);
    initialize(sewing);
    EXPECT_NE(UICSew::IUICSewWinFabrisor::IFactory::getInstance(), nullptr);
    onUIThread([&] {
        EXPECT_TRUE(sewing->getWindow()->isShown());
        EXPECT_TRUE(sewing->getEncoder1()->isEnabled());
    });
    sewing->deInitialize(UICI::CUIConfirmation::create(nullptr));
    OXF::waitAllIdle();
    EXPECT_EQ(UICSew::IUICSewWinFabrisor::IFactory::getInstance(), nullptr);
    onUIThread([&] { EXPECT_FALSE(sewing->getWindow()->isShown()); });
    end(sewing, false);
}

TEST_F(UISubAppFrames, SetupOverSewingTurnsItsKnobsAndKeysOffUntilItResumes)
{
    auto* sewing = make<CUISubAppSewing>(SYMI::Sewing, SYMI::Default);
    initialize(sewing);
    onUIThread([&] { sewing->enterRunMode(SYMI::Sewing, SYMI::Default); });
    auto* delegator = sewing->getVFMActionDelegator();
    UICSew::CUICSewControl* control = sewing->getControl();

    onUIThread([&] { sewing->suspend(); });
    press(delegator, 24); // decorative stitches
    onUIThread([&] {
        EXPECT_EQ(control->getStitchCategory(), UICSew::CUICSewControl::ePractical);
        EXPECT_FALSE(sewing->getEncoder1()->isEnabled());
        EXPECT_FALSE(sewing->getEncoder2()->isEnabled());
    });

    onUIThread([&] { sewing->resume(); });
    press(delegator, 24);
    onUIThread([&] {
        EXPECT_EQ(control->getStitchCategory(), UICSew::CUICSewControl::eDecorative);
        EXPECT_TRUE(sewing->getEncoder1()->isEnabled());
        EXPECT_TRUE(sewing->getEncoder2()->isEnabled());
    });
    end(sewing);
}

// The stitch-out key (function 32) of the embroidery frame reaches the embroidery control as
// its stitch-out event; the frame's other control actions reach it as theirs.
TEST_F(UISubAppFrames, TheEmbroideryActionsReachTheEmbroideryControl)
{
    auto* embroidery = make<CUISubAppEmbroidery>(SYMI::Embroidery, SYMI::Default);
    initialize(embroidery);
    std::vector<int> events;
    onUIThread([&] {
        embroidery->getControl()->setEventObserver([&events](const OMEvent& event) {
            if (event.getId() > UICEby::evUICEbyStart::Id)
                events.push_back(event.getId());
        });
    });
    press(embroidery->getVFMActionDelegator(), 32);
    OXF::waitAllIdle();
    onUIThread([&] {
        embroidery->getActionOK()->execute(nullptr);
        embroidery->getActionEscape()->execute(nullptr);
        embroidery->getActionSkipStitches()->execute(nullptr);
        embroidery->getActionEndlessFillHoop()->execute(nullptr);
    });
    OXF::waitAllIdle();
    onUIThread([&] {
        EXPECT_EQ(events,
                  (std::vector<int>{UICEby::evUICEbyStitchOut::Id, UICEby::evUICEbyOK::Id,
                                    UICEby::evUICEbyEscape::Id, UICEby::evUICEbySkipStitches::Id,
                                    UICEby::evUICEbyEndlessEbyFillHoop::Id}));
        embroidery->getControl()->setEventObserver({});
    });
    end(embroidery);
}

TEST_F(UISubAppFrames, EnteringARunModeShowsTheWindowOfThatMode)
{
    auto* setup = make<CUISubAppSetup>(SYMI::UICalibration, SYMI::Default);
    initialize(setup);
    onUIThread([&] {
        // The touch calibration draws its own targets: no setup window.
        setup->enterRunMode(SYMI::UICalibration, SYMI::Default);
        EXPECT_FALSE(setup->getWindow()->isShown());
        setup->enterRunMode(SYMI::Setup, SYMI::Idle);
        EXPECT_TRUE(setup->getWindow()->isShown());
    });
    end(setup);

    auto* service = make<CUISubAppService>(SYMI::ProductionTest, SYMI::Default);
    initialize(service);
    const struct
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        bool serviceShown;
        float subModeShown;
    } entries[] = {
        {SYMI::ProductionTest, SYMI::Default, false, 2.0f}, // IdlePAM
        {SYMI::ProductionTest, static_cast<SYMI::ESYMISubModes>(3), false, 3.0f},
        {SYMI::Service, static_cast<SYMI::ESYMISubModes>(30), true, 30.0f},
        {SYMI::ProductionTest, SYMI::Idle, false, 1.0f},
    };
    for (const auto& e : entries)
        onUIThread([&] {
            service->enterRunMode(e.runMode, e.subMode);
            EXPECT_EQ(service->getServiceWindow()->isShown(), e.serviceShown)
                << e.runMode << "/" << e.subMode;
            EXPECT_EQ(service->getModelSYMSubMode()->getValue(), e.subModeShown)
                << e.runMode << "/" << e.subMode;
        });
    end(service);
}

// A logic whose run-mode factory cannot be made.
template <class Frame> class TWithoutLogic : public Frame
{
public:
    using Frame::Frame;

protected:
    UICUtil::CUIActionInvokeSYMModeFactory* createModeFactory() override { return nullptr; }
};

TEST_F(UISubAppFrames, AFrameWhoseLogicCannotBeMadeStopsBeforeItsWindowExceptService)
{
    onUIThread([&] {
        TWithoutLogic<CUISubAppSewing> sewing(nullptr);
        EXPECT_FALSE(sewing.createThings());
        EXPECT_EQ(sewing.getWindow(), nullptr);
        EXPECT_EQ(sewing.getEncoder1(), nullptr);

        TWithoutLogic<CUISubAppZLT> zlt(nullptr);
        EXPECT_FALSE(zlt.createThings());
        EXPECT_EQ(zlt.getWindow(), nullptr);

        TWithoutLogic<CUISubAppSetup> setup(nullptr);
        EXPECT_FALSE(setup.createThings());
        EXPECT_EQ(setup.getWindow(), nullptr);

        TWithoutLogic<CUISubAppEmbroidery> embroidery(nullptr);
        EXPECT_FALSE(embroidery.createThings());
        EXPECT_EQ(embroidery.getWindow(), nullptr);
    });

    // The service frame makes its windows and knobs before its logic.
    TWithoutLogic<CUISubAppService>* service = nullptr;
    onUIThread([&] {
        service = new TWithoutLogic<CUISubAppService>(nullptr);
        EXPECT_FALSE(service->createThings());
        EXPECT_NE(service->getServiceWindow(), nullptr);
        EXPECT_NE(service->getProductionTestWindow(), nullptr);
        EXPECT_NE(service->getEncoder1(), nullptr);
        EXPECT_TRUE(service->setThread(uiThread()));
    });
    end(service, false);
}

} // namespace
