// The bobbin-winder speed window and the maintenance window on the real window thread, each
// opened by its model from parameters published by the parameters' owner on its own thread:
// what opens and closes when, the beep of each opening (the audio output's sound numbers; the
// function beep of event 0 is sound 1), the change requests the owner receives, the input texts
// a script would read, the knob's mapping, and the two windows' trees and screens.
//
// The winder's adapters talk to an owner that echoes each request for the fill level (318) and
// the speed (258) as its new publication, as the parameter sets do: the speed 0 to 100 with
// default 50, the fill level 25 to 100. Button repeats are stepped in virtual time (the kit's
// timer ticks every 50 ms, a held key repeats every 8 ticks).
//
// golden/bobbin_winder_speed_window.txt and golden/maintenance_window.txt are transcribed from
// the windows' tables row by row in build order. Colours in RGB565: the wallpaper yellow 0xFFE0,
// the key grey 0xC618, esc grey (164, 164, 164) 0xA534, the pressed faces (128, 255, 255) and the
// bars' (0, 255, 255) as the colour setter shows them, (255, 128, 128) 0xFC10, frames
// (128, 128, 128) 0x8410, (98, 98, 98) 0x630C, blue 0x001F, white 0xFFFF, black 0x0000; kinds
// 1 fill, 2 frame, 4 button, 6 pressed button, 7 chamfered; a derived disabled face has kind 5
// and its fill off. The winder's root shows no picture, "ANIMATION_22" is unkeyed, every other
// picture is keyed white. The golden pictures (ui_framework/tests/golden) were written by the run
// and checked by eye against the same tables: the winder window on yellow with its boxed fill
// level and speed groups at the left and the winder's picture at the right, the dialog bar with
// the winder symbol, start/stop and esc; the lubrication page with the oil can over white, the
// warning sign and the confirm key on yellow; the service page with its header, the four dealer
// lines in blue and the bar with the service and dealer symbols.
#include "WindowTestSupport.h"

#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/WindowThreadSupport.h"
#include "ui_utilities/tests/UICUtilBusSupport.h"
#include "ui_utilities/tests/UICUtilTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/PARIRegistration.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "sensors_inputs/MIEI/MIEIRegistration.h"
#include "ui_app/UICKR7/CKR7Fonts.h"
#include "ui_app/UICKR7/CUIWinBobbinWinderSpeed.h"
#include "ui_app/UICKR7/CUIWinMaintenance.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/CMsgUICInput.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICI/UICIRegistration.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace winderwindowtest
{

using UICKR7::CUIWinBobbinWinderSpeed;
using UICKR7::CUIWinMaintenance;
using UICKR7::CWindowDump;
using UICUtil::CUIModelBobbinWinderSpeed;
using UICUtil::CUIModelMaintenance;

using UICUtilTest::CRecord;

struct CInputs : UICI::CMsgUICInput::CMsgUICInputReceiver
{
    using UICI::CMsgUICInput::CMsgUICInputReceiver::receive;
    void receive(const UICI::CMsgUICInput& message) override { log.add(message.getText()); }
    CRecord<std::string> log;
};

struct CSounds : AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver
{
    void receive(const AODI::CMsgAODStartPlayingWaveFile& message) override
    {
        log.add(message.getSoundEnum());
    }
    CRecord<int32_t> log;
};

// Publishes each request for the fill level and the speed as the owner's new value, within the
// limits and with the default last published.
struct CEcho : PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
               PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
    CEcho()
    {
        subscribe(PARI::TAV_BOBBIN_WINDER_SPEED, true);
        subscribe(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL, true);
    }
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr request = message.getParameter();
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(request->getId());
        PARI::CParameterPtr next(PARI::CParameter::clone(last.get()));
        next->setTempValue(new PARI::CVariant(*request->getValue(PARI::TEMP, true)));
        send(next);
    }
};

struct SPeer
{
    CInputs inputs;
    CSounds sounds;
    CEcho echo;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requester;
    MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender knob;
};

// The rows of a tree, numbered as in its table.
UIF::CUIFWidget* row(UIF::CUIFWidget* root, int number)
{
    return CWindowDump::widgets(root).at(static_cast<size_t>(number - 1));
}

int shownRow(UIF::CUIFWidget* root, int deckRow)
{
    return windowtest::shownCardRow(CWindowDump::widgets(root), deckRow);
}

class CWinderAndMaintenanceTest : public UICUtilTest::CUtilFixture
{
protected:
    void SetUp() override
    {
        m_registry = windowthread::useFreshRegistry("winder-maintenance");
        UICUtilTest::CUtilFixture::SetUp();
        PARI::registerMessageCreators();
        UICI::registerMessageCreators();
        MIEI::registerMessageCreators();
        const char* build = std::getenv("T52_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "T52_BUILD_DIR is not set";
        for (const char* file : {"ui_font_default.bin", "ui_font_bold.bin", "ui_graphics.zip"})
            std::filesystem::copy_file(std::string(build) + "/AppData/" + file,
                                       data().data() + "/" + file);
        m_bus = std::make_unique<UICUtilTest::CBootedBus>();
        PDCI::CMsgPDCPointingStateChanged::resetPointerState();
        m_window = std::make_unique<windowthread::WindowRunner>();
        m_user = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        m_peerThread = std::make_unique<MSGITest::CTestThread>("WinderPeer", 0);
        m_peerThread->run([this] { peer = std::make_unique<SPeer>(); });
        publish(
            UICIParamTest::makeParameter<int32_t>(PARI::TAV_BOBBIN_WINDER_SPEED, 50, 50, 0, 100));
        publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL, 100, 100,
                                                      25, 100));
        publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR, 0,
                                                      40, 0, 100));
        const char* dealer[] = {"Anna", "Muster", "+41 71 000 00 00", "+41 79 000 00 00"};
        for (int i = 0; i < 4; ++i)
            publish(UICIParamTest::makeParameter<std::string>(PARI::TAV_DEALER_DATA_1 + i, "",
                                                              std::string(dealer[i])));
        m_window->runAndWait([this] {
            UICKR7::CKR7Fonts::forgetFonts();
            m_fonts = std::make_unique<UICKR7::CKR7Fonts>();
            m_styles = std::make_unique<UICUtil::CUIVisualStyleFactory>();
            m_pictures = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
            makeAudio();
            OMThread* thread = OMThread::getCurrentThread();
            winderModel = new CUIModelBobbinWinderSpeed(nullptr);
            EXPECT_TRUE(winderModel->createThings());
            EXPECT_TRUE(winderModel->setThread(thread));
            winderModel->initialize(UICI::CUIConfirmation::create(nullptr));
            maintenanceModel = new CUIModelMaintenance();
            EXPECT_TRUE(maintenanceModel->createThings());
            EXPECT_TRUE(maintenanceModel->setThread(thread));
            maintenanceModel->initialize(UICI::CUIConfirmation::create(nullptr));
            winder = new CUIWinBobbinWinderSpeed(winderModel);
            maintenance = new CUIWinMaintenance(maintenanceModel);
        });
        winderModel->start();
        OXF::waitAllIdle();
        sounds();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        // A reminder a failed test left open.
        onUser([this] { maintenance->close(); });
        m_window->runAndWait([this] {
            delete winder;
            delete maintenance;
            winderModel->deInitialize(UICI::CUIConfirmation::create(nullptr));
            maintenanceModel->deInitialize(UICI::CUIConfirmation::create(nullptr));
        });
        m_window->runAndWait([this] {
            winderModel->terminate();
            maintenanceModel->terminate();
            m_audio->deInitialize(UICI::CUIConfirmation::create(nullptr));
        });
        m_window->runAndWait([this] {
            m_audio->terminateThings();
            delete m_audio;
            m_pictures.reset();
            m_styles.reset();
            m_fonts.reset();
            UICKR7::CKR7Fonts::forgetFonts();
            UIF::CUIFLoadableBitmapProvider::unloadAll();
        });
        m_peerThread->run([this] { peer.reset(); });
        m_peerThread.reset();
        windowthread::stopWindowLoop();
        m_window.reset();
        m_user.reset();
        m_bus.reset();
        UICUtilTest::CUtilFixture::TearDown();
        windowthread::dropRegistry(m_registry);
    }

    // The device whose function beep (event 0) is sound 1, the switch on.
    void makeAudio()
    {
        m_audio = new UICUtil::CUIAudioOutputDevice();
        m_audio->setShouldDelete(false);
        PARI::CRwParamSet& set = m_audio->getParameterSet().getSet();
        set.addSharedParameter(
            new PARI::CParameter(PARI::TAV_AUDIO_OUTPUT_IS_ON, new PARI::CVariant(true)));
        set.addSharedParameter(new PARI::CParameter(PARI::TAV_AUDIO_SELECT_FUNCTION_BEEP_TYPE,
                                                    new PARI::CVariant(int32_t{1})));
        EXPECT_TRUE(m_audio->createThings());
        EXPECT_TRUE(m_audio->setThread(OMThread::getCurrentThread()));
        m_audio->readConfiguration();
        m_audio->initialize(UICI::CUIConfirmation::create(nullptr));
    }

    void onUser(const std::function<void()>& fn) { m_user->runAndWait(fn); }
    void onPeer(const std::function<void()>& fn)
    {
        m_peerThread->run(fn);
        OXF::waitAllIdle();
    }
    std::vector<int32_t> sounds()
    {
        OXF::waitAllIdle();
        return peer->sounds.log.take();
    }
    void enableWinder(bool enabled)
    {
        onUser([&] { winderModel->setEnabled(enabled); });
    }
    void winderSwitched(bool on)
    {
        publish(
            UICIParamTest::makeParameter<bool>(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, false, on));
    }
    void counter(int id, int32_t value)
    {
        publish(UICIParamTest::makeParameter<int32_t>(id, 0, value));
    }
    bool winderOpen()
    {
        bool open = false;
        onUser([&] { open = winder->isOpen() && winder->getContent() != nullptr; });
        return open;
    }
    bool maintenanceOpen()
    {
        bool open = false;
        onUser([&] { open = maintenance->isOpen() && maintenance->getContent() != nullptr; });
        return open;
    }
    // The row's rectangle on the screen in the open window's tree.
    PegRect rectOf(bool ofWinder, int number)
    {
        PegRect r;
        onUser([&] {
            UIF::CUIFWidget* root = ofWinder ? winder->getContent() : maintenance->getContent();
            ASSERT_NE(root, nullptr);
            r = row(root, number)->mReal;
        });
        return r;
    }
    void pointer(uint16_t type, const PegRect& r)
    {
        onUser([&] {
            PegMessage touch(type, nullptr);
            touch.setPoint(PegPoint{static_cast<int16_t>((r.left + r.right) / 2),
                                    static_cast<int16_t>((r.top + r.bottom) / 2)});
            UIF::getMessageQueue()->push(touch);
        });
        OXF::waitAllIdle();
    }
    void touch(bool ofWinder, int number)
    {
        const PegRect r = rectOf(ofWinder, number);
        pointer(PegMsg::PointerDown, r);
        pointer(PegMsg::PointerUp, r);
    }
    // Pressed, held for the ticks of the kit's timer, released.
    void hold(int number, int ticks)
    {
        const PegRect r = rectOf(true, number);
        pointer(PegMsg::PointerDown, r);
        for (int i = 0; i < ticks; ++i)
        {
            OXF::stepMs(50);
            OXF::waitAllIdle();
        }
        pointer(PegMsg::PointerUp, r);
    }
    std::vector<uint16_t> screenPixels()
    {
        std::vector<uint16_t> pixels;
        onUser([&] { pixels = windowtest::drawnScreenRows(240); });
        return pixels;
    }
    // The pixels on the middle line of a bar of the winder's tree that have the colour of its
    // bar's first pixels.
    int barLength(int number)
    {
        const PegRect r = rectOf(true, number);
        const std::vector<uint16_t> pixels = screenPixels();
        const int y = (r.top + r.bottom) / 2;
        const uint16_t bar = pixels.at(static_cast<size_t>(y * 320 + r.left + 2));
        int count = 0;
        for (int x = r.left; x <= r.right; ++x)
            count += pixels.at(static_cast<size_t>(y * 320 + x)) == bar ? 1 : 0;
        return count;
    }
    int32_t publishedLong(int id)
    {
        const PARI::CParameterPtr last = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return last.isNull() ? -1 : last->getValue(PARI::TEMP, true)->getLong();
    }

    std::string m_registry;
    std::unique_ptr<UICUtilTest::CBootedBus> m_bus;
    std::unique_ptr<windowthread::WindowRunner> m_window;
    std::unique_ptr<windowthread::WindowRunner> m_user;
    std::unique_ptr<MSGITest::CTestThread> m_peerThread;
    std::unique_ptr<UICKR7::CKR7Fonts> m_fonts;
    std::unique_ptr<UICUtil::CUIVisualStyleFactory> m_styles;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> m_pictures;
    UICUtil::CUIAudioOutputDevice* m_audio = nullptr;
    std::unique_ptr<SPeer> peer;
    CUIModelBobbinWinderSpeed* winderModel = nullptr;
    CUIModelMaintenance* maintenanceModel = nullptr;
    CUIWinBobbinWinderSpeed* winder = nullptr;
    CUIWinMaintenance* maintenance = nullptr;
};

// ----- the bobbin winder

TEST_F(CWinderAndMaintenanceTest, TheWinderWindowFollowsTheWinderOnlyWhileItsModelIsEnabled)
{
    // Switched on while disabled: nothing; enabling does not look back.
    winderSwitched(true);
    EXPECT_FALSE(winderOpen());
    enableWinder(true);
    EXPECT_FALSE(winderOpen());
    EXPECT_TRUE(sounds().empty());

    // The next change opens it with one beep; off closes it without one.
    winderSwitched(false);
    winderSwitched(true);
    EXPECT_TRUE(winderOpen());
    EXPECT_EQ(sounds(), std::vector<int32_t>{1});
    winderSwitched(false);
    EXPECT_FALSE(winderOpen());
    EXPECT_TRUE(sounds().empty());

    // Cancel leaves the winder on and the window closed; off and on opens it again.
    winderSwitched(true);
    touch(true, 4);
    EXPECT_FALSE(winderOpen());
    winderSwitched(false);
    winderSwitched(true);
    EXPECT_TRUE(winderOpen());

    // Disabled again: the window stays as it is whatever the winder does.
    enableWinder(false);
    winderSwitched(false);
    EXPECT_TRUE(winderOpen());
}

// A request to switch the winder reads back what the owner has, and the open window is built
// anew; the request's own value does not count.
TEST_F(CWinderAndMaintenanceTest, AChangeRequestForTheWinderRebuildsTheOpenWindow)
{
    enableWinder(true);
    winderSwitched(true);
    UIF::CUIFWidget* first = nullptr;
    onUser([&] { first = winder->getContent(); });
    sounds();
    onPeer([this] {
        (void)peer->requester.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, new PARI::CVariant(false))));
    });
    EXPECT_TRUE(winderOpen());
    onUser([&] { EXPECT_NE(winder->getContent(), first); });
    EXPECT_EQ(sounds(), std::vector<int32_t>{1});
}

// Speed 0 to 100 in steps of 10: held at the top "PLUS" asks for nothing above 100, held at the
// bottom "MINUS" for nothing below 0.
TEST_F(CWinderAndMaintenanceTest, HeldStepKeysStopAtTheSpeedLimits)
{
    enableWinder(true);
    winderSwitched(true);
    requests();
    hold(19, 8 * 8);
    EXPECT_EQ(publishedLong(PARI::TAV_BOBBIN_WINDER_SPEED), 100);
    std::vector<std::string> asked = requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "change 258 long 60");
    for (const std::string& line : asked)
        EXPECT_LE(std::stoi(line.substr(line.rfind(' ') + 1)), 100) << line;

    hold(18, 8 * 14);
    EXPECT_EQ(publishedLong(PARI::TAV_BOBBIN_WINDER_SPEED), 0);
    for (const std::string& line : requests())
        EXPECT_GE(std::stoi(line.substr(line.rfind(' ') + 1)), 0) << line;
}

// Reset asks for the default 50. The thin bar shows the default: its length stays while the speed
// bar's follows the speed.
TEST_F(CWinderAndMaintenanceTest, ResetShowsTheDefaultAndTheDefaultBarStays)
{
    enableWinder(true);
    winderSwitched(true);
    const int defaultBar = barLength(24);
    const int speedBar = barLength(23);
    EXPECT_GT(defaultBar, 40);
    touch(true, 19);
    touch(true, 19);
    EXPECT_EQ(publishedLong(PARI::TAV_BOBBIN_WINDER_SPEED), 70);
    EXPECT_EQ(barLength(24), defaultBar);
    EXPECT_GT(barLength(23), speedBar);
    requests();
    touch(true, 20);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 258 long 50"});
    EXPECT_EQ(publishedLong(PARI::TAV_BOBBIN_WINDER_SPEED), 50);
    EXPECT_EQ(barLength(23), speedBar);
}

TEST_F(CWinderAndMaintenanceTest, FiftyPercentShowsItsPressedLookAndTheOthersTheirNormalLook)
{
    enableWinder(true);
    winderSwitched(true);
    touch(true, 11);
    EXPECT_EQ(publishedLong(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL), 50);
    onUser([&] {
        UIF::CUIFWidget* root = winder->getContent();
        EXPECT_EQ(row(root, 10)->getVisualState(), UIF::eVisualNormal);
        EXPECT_EQ(row(root, 11)->getVisualState(), UIF::eVisualHighlighted);
        EXPECT_EQ(row(root, 12)->getVisualState(), UIF::eVisualNormal);
    });
}

TEST_F(CWinderAndMaintenanceTest, EachStartStopClickSendsOneInputAndTheWindowStays)
{
    enableWinder(true);
    winderSwitched(true);
    touch(true, 5);
    EXPECT_EQ(peer->inputs.log.take(), std::vector<std::string>{"StartStopBobbinWinder"});
    touch(true, 5);
    EXPECT_EQ(peer->inputs.log.take(), std::vector<std::string>{"StartStopBobbinWinder"});
    EXPECT_TRUE(winderOpen());
}

// 96 ticks make one turn of the knob, which sweeps the range 0..100: a quarter turn from 0 is 25.
// The model's own knob 1 has the speed item only while the speed group shows.
TEST_F(CWinderAndMaintenanceTest, TheKnobSweepsTheWholeSpeedRangeInOneTurnWhileTheGroupShows)
{
    publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_BOBBIN_WINDER_SPEED, 50, 0, 0, 100));
    enableWinder(true);
    onUser([&] { EXPECT_EQ(winderModel->getEncoder()->getItemCount(), 0u); });
    winderSwitched(true);
    onUser([&] { EXPECT_EQ(winderModel->getEncoder()->getItemCount(), 1u); });
    requests();
    onPeer([this] { EXPECT_TRUE(peer->knob.send(1, 24, 96)); });
    OXF::stepMs(UICUtil::CUIManualIncrementEncoder::kBurstMs);
    OXF::waitAllIdle();
    EXPECT_EQ(requests(), std::vector<std::string>{"change 258 long 25"});
    onPeer([this] { EXPECT_TRUE(peer->knob.send(1, 96, 96)); });
    OXF::stepMs(UICUtil::CUIManualIncrementEncoder::kBurstMs);
    OXF::waitAllIdle();
    EXPECT_EQ(requests(), std::vector<std::string>{"change 258 long 100"});
    winderSwitched(false);
    onUser([&] { EXPECT_EQ(winderModel->getEncoder()->getItemCount(), 0u); });
}

TEST_F(CWinderAndMaintenanceTest, TheWinderTreeEqualsItsGoldenAndNamesShippedPictures)
{
    enableWinder(true);
    winderSwitched(true);
    std::string text;
    std::vector<std::string> missing;
    onUser([&] {
        text = CWindowDump::dump(winder->getContent());
        missing = windowtest::unshippedPictures(winder->getContent());
    });
    windowtest::expectGoldenText(text, "bobbin_winder_speed_window");
    EXPECT_TRUE(missing.empty()) << missing.front();
    goldenpicture::expectGoldenPicture(screenPixels().data(), "bobbin_winder_speed_window");
}

// ----- maintenance

TEST_F(CWinderAndMaintenanceTest, ConfirmingTheLubricationResetsItsCounterAndClosesForGood)
{
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 1);
    EXPECT_TRUE(maintenanceOpen());
    EXPECT_EQ(sounds(), std::vector<int32_t>{1});
    onUser([&] { EXPECT_EQ(shownRow(maintenance->getContent(), 2), 3); });
    requests();
    touch(false, 6);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 254 long 0"});
    EXPECT_FALSE(maintenanceOpen());
    // The owner's publication of the reset counter.
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 0);
    onUser([&] { EXPECT_EQ(maintenanceModel->getState(), 0); });
    EXPECT_FALSE(maintenanceOpen());
}

// While the modal reminder runs, the model still takes publications: service due switches the
// page in place, and the state returning to 0 closes the window.
TEST_F(CWinderAndMaintenanceTest, PublicationsReachTheModelWhileTheReminderRuns)
{
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 1);
    UIF::CUIFWidget* tree = nullptr;
    onUser([&] { tree = maintenance->getContent(); });
    counter(PARI::TAV_STITCHES_OVER_MAINTENANCE, 1);
    onUser([&] {
        EXPECT_EQ(maintenanceModel->getState(), 2);
        EXPECT_EQ(maintenance->getContent(), tree);
        EXPECT_EQ(shownRow(tree, 2), 10);
    });
    // 254 above 0 while service is due: lubrication again.
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 3);
    onUser([&] { EXPECT_EQ(shownRow(tree, 2), 3); });
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 0);
    EXPECT_FALSE(maintenanceOpen());
    EXPECT_EQ(sounds(), std::vector<int32_t>{1});
}

TEST_F(CWinderAndMaintenanceTest, TheMaintenanceStateFollowsBothCounters)
{
    struct
    {
        const char* what;
        bool enabled;
        int start; // reached by publishing 254, then 252, as given
        int id;
        int32_t value;
        int state;
    } cases[] = {
        {"252 at 0 while lubrication is due changes nothing", true, 1,
         PARI::TAV_STITCHES_OVER_MAINTENANCE, 0, 1},
        {"254 at 3 while service is due", true, 2, PARI::TAV_STITCHES_OVER_LUBRICATION, 3, 1},
        {"254 at 0 while service is due", true, 2, PARI::TAV_STITCHES_OVER_LUBRICATION, 0, 0},
        {"252 at 0 while service is due", true, 2, PARI::TAV_STITCHES_OVER_MAINTENANCE, 0, 0},
        {"254 while disabled", false, 0, PARI::TAV_STITCHES_OVER_LUBRICATION, 5, 0},
        {"252 while disabled", false, 0, PARI::TAV_STITCHES_OVER_MAINTENANCE, 5, 0},
    };
    for (const auto& c : cases)
    {
        onUser([&] { maintenanceModel->setEnabled(true); });
        counter(PARI::TAV_STITCHES_OVER_LUBRICATION, c.start == 1 ? 1 : 0);
        counter(PARI::TAV_STITCHES_OVER_MAINTENANCE, c.start == 2 ? 1 : 0);
        onUser([&] {
            EXPECT_EQ(maintenanceModel->getState(), c.start) << c.what;
            maintenanceModel->setEnabled(c.enabled);
        });
        counter(c.id, c.value);
        onUser([&] { EXPECT_EQ(maintenanceModel->getState(), c.state) << c.what; });
        onUser([&] { maintenance->close(); });
    }
}

TEST_F(CWinderAndMaintenanceTest, ConfirmWithNothingDueSendsNothing)
{
    requests();
    onUser([&] { maintenanceModel->getConfirmAction()->execute(); });
    EXPECT_TRUE(requests().empty());
}

// After cancel the reminder stays closed while lubrication stays due.
TEST_F(CWinderAndMaintenanceTest, CancelKeepsTheReminderClosedUntilTheStateChanges)
{
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 1);
    touch(false, 4);
    EXPECT_FALSE(maintenanceOpen());
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 2);
    EXPECT_FALSE(maintenanceOpen());
    EXPECT_TRUE(requests().empty());
    // Service due is a change: the reminder opens on its service page.
    counter(PARI::TAV_STITCHES_OVER_MAINTENANCE, 1);
    EXPECT_TRUE(maintenanceOpen());
    onUser([&] { EXPECT_EQ(shownRow(maintenance->getContent(), 2), 10); });
    touch(false, 11);
    EXPECT_FALSE(maintenanceOpen());
}

TEST_F(CWinderAndMaintenanceTest, TheMaintenanceTreeAndPagesEqualTheirGoldens)
{
    counter(PARI::TAV_STITCHES_OVER_LUBRICATION, 1);
    std::string text;
    std::vector<std::string> missing;
    onUser([&] {
        text = CWindowDump::dump(maintenance->getContent());
        missing = windowtest::unshippedPictures(maintenance->getContent());
    });
    windowtest::expectGoldenText(text, "maintenance_window");
    EXPECT_TRUE(missing.empty()) << missing.front();
    goldenpicture::expectGoldenPicture(screenPixels().data(), "maintenance_lubrication");
    counter(PARI::TAV_STITCHES_OVER_MAINTENANCE, 1);
    goldenpicture::expectGoldenPicture(screenPixels().data(), "maintenance_service");
}

} // namespace winderwindowtest
