// The sewing sub-application in the machine booted in this process, on the virtual clock, in a
// fresh copy of the data folder: after the boot into Sewing the sewing frame is active and its
// window logic hands out every model, action and catalog; the key functions the frame bound to
// rewinding (16) and to clearing the stitch settings (17 outside sub-mode UserSewing) post their
// requests to the sewing controller, seen by a bus recorder; and, with the stitch-regulator foot
// reported attached, a script's mode change to StitchRegulator activates the stitch-regulator
// frame, whose own control shows category 9 ("ZLT"). The functions are run as the frame's
// key-function delegator runs them for the key mapped to them.
#include "tests/T52UserInterfaceTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICUtil/CUIModelSYMRunMode.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// The sewing requests on the bus: "MsgSewResetStitchSettings 2", "MsgSewRewindToStart".
class CSewRequests : public MSBI::CMsgHandler
{
public:
    CSewRequests()
    {
        setSubscription(MSBI::CMsgSewRewindToStart::ID, true);
        setSubscription(MSBI::CMsgSewSaveStitchSettings::ID, true);
        setSubscription(MSBI::CMsgSewResetStitchSettings::ID, true);
    }
    const char* getName() const override { return "SewRequestRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string line = message.getName();
        if (line != "MsgSewResetStitchSettings" && line != "MsgSewRewindToStart" &&
            line != "MsgSewSaveStitchSettings")
            return;
        if (auto* reset = dynamic_cast<MSBI::CMsgSewResetStitchSettings*>(&message))
            line += " " + std::to_string(reset->getLayer());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// The window logic as a layout would have it.
class CSewingWindow : public UICSew::CUICSewWin
{
public:
    using CUICSewWin::CUICSewWin;
    void close() override {}
};

class SewingSubAppRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("SewingPeer", 0);
        m_peer->run([this] {
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
        });
        m_requests.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_requests.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_requests.unregisterFromMsgBus();
        if (m_peer)
            m_peer->run([this] { m_publisher.reset(); });
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    // Runs the frame's actions of the key function, as its delegator does for the key.
    void runFunction(UICUtil::CUIVFMActionDelegator* delegator, int function)
    {
        onWin([&] {
            const auto actions = delegator->getActions(function);
            ASSERT_EQ(actions.size(), 1u) << "function " << function;
            actions[0]->execute();
        });
        stepMs(50);
    }
    // The stitch-regulator foot reported attached, as its driver publishes it
    // (ZLT_PRESSER_FOOT_INSTALLED, 248): without it the machine leaves StitchRegulator for
    // Sewing at once.
    void footInstalled()
    {
        PARI::CParameterPtr parameter(new PARI::CParameter(248, new PARI::CVariant(false)));
        parameter->setTempValue(new PARI::CVariant(true));
        m_peer->run([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }
    void changeMode(const std::string& runMode, const std::string& subMode)
    {
        runScriptOn(*m_peer, modeChangeScript(runMode, subMode), 0);
    }

    CSewRequests m_requests;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
};

TEST_F(SewingSubAppRoad, TheActiveSewingFrameHandsOutItsModelsAndActionsThroughTheWindowLogic)
{
    onWin([&] {
        UICKR7::CUISubAppSewing* sewing = mainApp->getSewing();
        EXPECT_EQ(mainApp->getCurrentSubApp(), sewing);
        EXPECT_TRUE(sewing->isActive());
        CSewingWindow window(sewing);
        // The adapter is held, as a widget holds it.
        const UIF::TUIFRef<UICI::CUIParamAdapter> offsetX(window.getParameter(PARI::SEW_OFFSET_X));
        const std::vector<std::pair<const char*, const void*>> rows = {
            {"add to personal", window.getActionAddPatternToPersonalProgram()},
            {"escape", window.getActionEscape()},
            {"mode factory", window.getSYMModeFactory()},
            {"delete combination", window.getActionModeDeleteCombination()},
            {"load new combination", window.getActionModeLoadNewCombination()},
            {"overwrite combination", window.getActionModeOverwriteCombination()},
            {"apply and save", window.getActionParamApplyAndSave()},
            {"revert and save", window.getActionParamRevertAndSave()},
            {"remove all", window.getActionRemoveAllPatterns()},
            {"remove", window.getActionRemovePattern()},
            {"remove from personal", window.getActionRemovePatternFromPersonalProgram()},
            {"reset settings", window.getActionResetStitchSettings()},
            {"rewind", window.getActionRewindToStart()},
            {"save and restore", window.getActionSaveRestoreParams()},
            {"save settings", window.getActionSaveStitchSettings()},
            {"encoder map", window.getMIEMapAction()},
            {"my combinations", window.getCatalogMyCombination()},
            {"file action", window.getModelFileAction()},
            {"length control", window.getModelHasLengthControlFeature()},
            {"combination modified", window.getModelIsCombiModified()},
            {"manual segment", window.getModelIsManualSegmentFeatureActive()},
            {"personal stitch", window.getModelIsPersonalStitchSelected()},
            {"value", window.getModelValue()},
            {"selection type", window.getModelPatternSelectionType()},
            {"personal", window.getCatalogPersonal()},
            {"at the start", window.getModelPositionAtCombiBegin()},
            {"foot warning", window.getModelPresserFootWarning()},
            {"recommended foot", window.getModelRecommendedPresserFootAlert()},
            {"run mode", window.getModelSYMRunMode()},
            {"sub-mode", window.getModelSYMSubMode()},
            {"security", window.getModelSecuritySelected()},
            {"stitches", window.getCatalogStitches()},
            {"stitch length", window.getModelStitchLength()},
            {"snapshot", window.getStitchSnapshotCombination()},
            {"stitch width", window.getModelStitchWidth()},
            {"text", window.getModelText()},
            {"parameter", offsetX.get()},
            {"control", window.getControl()},
            {"key delegator", window.getVFMActionDelegator()},
        };
        for (const auto& [name, object] : rows)
            EXPECT_NE(object, nullptr) << name;
        // Entering Sewing left the run mode in its model and the plain value at 0.
        EXPECT_EQ(window.getModelSYMRunMode()->getValue(), static_cast<float>(SYMI::Sewing));
        EXPECT_EQ(window.getModelValue()->getValue(), 0.0f);
        EXPECT_EQ(window.getControl()->getStitchCategory(), UICSew::CUICSewControl::ePractical);
    });
}

// The stitch-length display on the booted machine: SEW_SCALE_Y times the maximum of
// SEW_SCALE_MEASURE_Y, which the sewing controller's set publishes as 5 mm. Loaded over the bus
// as the screen loads it, "Practical" 2.xml, a zigzag stepping 0.4 mm in Y, gets SEW_SCALE_Y
// 1.0 / (5 / 0.4) = 0.08 from its segment, so the display reads 0.08 x 5 = "0.40" (it read
// "5.00" while nothing published the measure).
TEST_F(SewingSubAppRoad, TheStitchLengthOfALoadedZigzagIsItsOwn)
{
    SDDI::CReaderHandle reader;
    m_peer->run([&] {
        SDDI::CSynchronousStorageDeviceCatalog catalog("Practical");
        const SDDI::CFolderHandle root = catalog.getRootFolder();
        ASSERT_FALSE(root.isNull());
        auto* entry = dynamic_cast<PCC::CCatalogEntry*>(root->findChild("2.xml"));
        ASSERT_NE(entry, nullptr);
        reader = catalog.openReader(SDDI::CEntryHandle(entry));
    });
    ASSERT_FALSE(reader.isNull());
    MSBI::IMsgBusMGR::findMsgBus()->sendMsg(new MSBI::CMsgSewLoadNewCombination(reader));
    // Read on the window thread, as the display reads it.
    std::string length;
    EXPECT_TRUE(settle([&] {
        CSewingWindow window(mainApp->getSewing());
        auto* model =
            dynamic_cast<UICSew::CUICSewModelStitchLength*>(window.getModelStitchLength());
        length = model != nullptr ? model->getLengthText() : "(none)";
        return length == "0.40";
    })) << length;
}

TEST_F(SewingSubAppRoad, TheRewindAndClearKeysPostTheirRequestsOnceEach)
{
    UICUtil::CUIVFMActionDelegator* delegator = nullptr;
    SYMI::ESYMISubModes subMode = SYMI::Default;
    onWin([&] {
        delegator = mainApp->getSewing()->getVFMActionDelegator();
        subMode = mainApp->getSewing()->getSubMode();
    });
    ASSERT_NE(subMode, SYMI::UserSewing) << "key 17 clears the settings outside UserSewing";
    m_requests.take();
    runFunction(delegator, 16);
    EXPECT_EQ(m_requests.take(), Lines{"MsgSewRewindToStart"});
    runFunction(delegator, 17);
    EXPECT_EQ(m_requests.take(), Lines{"MsgSewResetStitchSettings 2"});
}

TEST_F(SewingSubAppRoad, AScriptsModeChangeToTheStitchRegulatorActivatesItsFrameWithItsOwnControl)
{
    footInstalled();
    changeMode("StitchRegulator", "Default");
    UICKR7::CUISubAppZLT* zlt = nullptr;
    onWin([&] { zlt = mainApp->getZLT(); });
    ASSERT_NE(zlt, nullptr);
    ASSERT_TRUE(settle([&] { return mainApp->getCurrentSubApp() == zlt && zlt->isActive(); }));
    onWin([&] {
        UICSew::CUICSewControl* control = zlt->getControl();
        ASSERT_NE(control, nullptr);
        EXPECT_NE(control, mainApp->getSewing()->getControl());
        EXPECT_EQ(control->getStitchCategory(), UICSew::CUICSewControl::eZLT);
        EXPECT_EQ(control->getStitchCategory(), 9);
        EXPECT_EQ(zlt->getModelSYMRunMode()->getValue(), static_cast<float>(SYMI::StitchRegulator));
        EXPECT_FALSE(mainApp->getSewing()->isActive());
    });
}

} // namespace
