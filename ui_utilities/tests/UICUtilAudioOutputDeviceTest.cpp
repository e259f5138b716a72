// The audio output device on a framework thread in virtual time, against a recording audio
// output on a thread of its own: which sound numbers go out for button presses, machine keys,
// beep-type changes, the fabric warning and the test sound, with the master switch on and off.
// The beep set holds the test's values (no stored set is loaded).
#include "UICIParamTestSupport.h"
#include "UICUtilBusSupport.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace audiotest
{

using UICUtil::CUIAudioOutputDevice;

// The audio output: the sound numbers it was asked to play (FileName empty, Repeat 1 each).
class CAudioOutput : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver
{
public:
    void receive(const AODI::CMsgAODStartPlayingWaveFile& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_EQ(message.getFileName(), "");
        EXPECT_EQ(message.getRepeat(), 1u);
        m_sounds.push_back(message.getSoundEnum());
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_sounds, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_sounds;
};

// Beep types: event 0 sound 1, event 1 sound 2, event 4 sound 5, the fabric warning on.
class UICUtilAudioOutputDeviceTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        m_bus = std::make_unique<UICUtilTest::CBootedBus>();
        m_audio = std::make_unique<MSGITest::CTestThread>("Audio", 0);
        m_audio->run([this] { m_output = std::make_unique<CAudioOutput>(); });
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 0);
        m_peer->run([this] {
            changes =
                std::make_unique<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender>();
            fabric = std::make_unique<
                ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender>();
        });
        onWin([this] {
            kit = std::make_unique<PegKit>();
            device = new CUIAudioOutputDevice();
            device->setShouldDelete(false);
            PARI::CRwParamSet& set = device->getParameterSet().getSet();
            set.addSharedParameter(
                new PARI::CParameter(PARI::TAV_AUDIO_OUTPUT_IS_ON, new PARI::CVariant(true)));
            const int16_t types[][2] = {{PARI::TAV_AUDIO_SELECT_FUNCTION_BEEP_TYPE, 1},
                                        {PARI::TAV_AUDIO_SELECT_STITCH_BEEP_TYPE, 2},
                                        {PARI::TAV_AUDIO_LOWER_THREAD_MONITOR_BEEP_TYPE, 5},
                                        {PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE, 1}};
            for (const auto& type : types)
                set.addSharedParameter(
                    new PARI::CParameter(type[0], new PARI::CVariant(int32_t{type[1]})));
            EXPECT_TRUE(device->createThings());
            EXPECT_TRUE(device->setThread(OMThread::getCurrentThread()));
            device->readConfiguration();
            device->initialize(UICI::CUIConfirmation::create(nullptr));
        });
        device->start();
        OXF::waitAllIdle();
        EXPECT_STREQ(device->getCurrentStateName(), "CUIAudioOutputDevice_idle");
        // Loading the set published its values; nothing played.
        EXPECT_TRUE(sounds().empty());
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        onWin([this] { device->deInitialize(UICI::CUIConfirmation::create(nullptr)); });
        onWin([this] {
            device->terminateThings();
            delete device;
            EXPECT_EQ(CUIAudioOutputDevice::getInstance(), nullptr);
            kit.reset();
            UIF::flushPendingRedraw();
        });
        m_peer->run([this] {
            changes.reset();
            fabric.reset();
        });
        m_peer.reset();
        m_audio->run([this] { m_output.reset(); });
        m_audio.reset();
        m_bus.reset();
        UICIParamTest::CParamFixture::TearDown();
    }

    std::vector<int32_t> sounds()
    {
        OXF::waitAllIdle();
        return m_output->take();
    }
    void change(const PARI::CParameterPtr& parameter)
    {
        m_peer->run([&] { changes->send(parameter); });
        OXF::waitAllIdle();
    }
    void fabricTooFast()
    {
        m_peer->run([&] { fabric->send(); });
        OXF::waitAllIdle();
    }
    // A touch on a button of that user value.
    void press(float userValue)
    {
        onWin([&] {
            UIF::CUIFActionButton button(10, 10, 40, 30);
            button.setUserValue(userValue);
            UIF::CUIFClickable::notifyGlobalPressObservers(&button);
        });
    }

    std::unique_ptr<PegKit> kit;
    CUIAudioOutputDevice* device = nullptr;
    std::unique_ptr<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender> changes;
    std::unique_ptr<ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender> fabric;

private:
    std::unique_ptr<UICUtilTest::CBootedBus> m_bus;
    std::unique_ptr<MSGITest::CTestThread> m_audio;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CAudioOutput> m_output;
};

// The widget's user value is the event: 0 select function (1), 4 lower thread monitor (5); an
// event without a beep type, or beyond 9, is silent; machine keys beep as event 0 on a press.
TEST_F(UICUtilAudioOutputDeviceTest, PressesBeepWithTheBeepTypeOfTheirEvent)
{
    press(0);
    press(4);
    press(4.7f);
    press(2);
    press(20);
    press(-1);
    EXPECT_EQ(sounds(), (std::vector<int32_t>{1, 5, 5}));

    EXPECT_EQ(VFM::CKeyCodeHandler::getAudioFeedbackHandler(), device->getKeyCodeHandler());
    VFM::CKeyCodeHandler::requestAudioFeedback(true);
    EXPECT_EQ(sounds(), (std::vector<int32_t>{1}));
    onWin([] {
        UIF::TUIFRef<UICI::IUIAction> action(CUIAudioOutputDevice::createPlaySoundAction(7));
        action->execute();
        CUIAudioOutputDevice::playSound(13);
        CUIAudioOutputDevice::playSound(0);
    });
    EXPECT_EQ(sounds(), (std::vector<int32_t>{7}));
}

TEST_F(UICUtilAudioOutputDeviceTest, WithTheMasterSwitchOffOnlyTheAlarmSounds)
{
    change(UICIParamTest::makeParameter<bool>(PARI::TAV_AUDIO_OUTPUT_IS_ON, false));
    press(0);
    VFM::CKeyCodeHandler::requestAudioFeedback(true);
    fabricTooFast();
    onWin([] {
        EXPECT_FALSE(CUIAudioOutputDevice::isAudioOn());
        CUIAudioOutputDevice::playSound(3);
        CUIAudioOutputDevice::playSound(CUIAudioOutputDevice::kAlarmSound);
    });
    EXPECT_EQ(sounds(), (std::vector<int32_t>{9}));
}

// A changed beep type is played once as it passes; the fabric warning's type only switches it
// on (sound 12) or off.
TEST_F(UICUtilAudioOutputDeviceTest, AChangedBeepTypeIsPreviewedAndTheFabricWarningFollowsItsSwitch)
{
    change(UICIParamTest::makeParameter<int32_t>(PARI::TAV_AUDIO_SELECT_STITCH_BEEP_TYPE, 3));
    EXPECT_EQ(sounds(), (std::vector<int32_t>{3}));
    fabricTooFast();
    EXPECT_EQ(sounds(), (std::vector<int32_t>{12}));
    change(
        UICIParamTest::makeParameter<int32_t>(PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE, 0));
    fabricTooFast();
    EXPECT_TRUE(sounds().empty());
    change(
        UICIParamTest::makeParameter<int32_t>(PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE, 5));
    fabricTooFast();
    EXPECT_EQ(sounds(), (std::vector<int32_t>{12, 12}));
}

// Sound 1 every 200 ms from "on" (10) to "off" (11); a second "on" changes nothing.
TEST_F(UICUtilAudioOutputDeviceTest, TheTestSoundRepeatsEvery200MsUntilItIsSwitchedOff)
{
    onWin([] { CUIAudioOutputDevice::playSound(CUIAudioOutputDevice::kTestSoundOn); });
    EXPECT_STREQ(device->getCurrentStateName(), "CUIAudioOutputDevice_playTestSound");
    for (int step = 0; step < 10; ++step)
    {
        if (step == 5)
            onWin([] { CUIAudioOutputDevice::playSound(CUIAudioOutputDevice::kTestSoundOn); });
        OXF::stepMs(100);
        OXF::waitAllIdle();
    }
    OXF::stepMs(50);
    EXPECT_EQ(sounds(), (std::vector<int32_t>{1, 1, 1, 1, 1}));
    onWin([] { CUIAudioOutputDevice::playSound(CUIAudioOutputDevice::kTestSoundOff); });
    EXPECT_STREQ(device->getCurrentStateName(), "CUIAudioOutputDevice_idle");
    OXF::stepMs(1000);
    EXPECT_TRUE(sounds().empty());
}

// After deactivate neither presses nor machine keys beep.
TEST_F(UICUtilAudioOutputDeviceTest, BeepsForPressesAndKeysEndWithDeactivate)
{
    onWin([this] { device->deInitialize(UICI::CUIConfirmation::create(nullptr)); });
    press(0);
    VFM::CKeyCodeHandler::requestAudioFeedback(true);
    EXPECT_EQ(VFM::CKeyCodeHandler::getAudioFeedbackHandler(), nullptr);
    EXPECT_TRUE(sounds().empty());
}

} // namespace audiotest
