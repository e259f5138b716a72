// The audio-output messages: both forms of the start request, the state report, and every
// message class of the sensors' packages known to the message factory by its name.
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/AODI/AODIRegistration.h"
#include "sensors_inputs/AODI/CMsgAODPlayingWaveFileStateChanged.h"
#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "sensors_inputs/AODI/CMsgAODStopPlayingWaveFile.h"
#include "sensors_inputs/KICI/KICIRegistration.h"
#include "sensors_inputs/MIEI/MIEIRegistration.h"
#include "sensors_inputs/WFCI/WFCIRegistration.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using AODI::CMsgAODPlayingWaveFileStateChanged;
using AODI::CMsgAODStartPlayingWaveFile;
using AODI::CMsgAODStopPlayingWaveFile;

// Writes the three kinds of audio message into one list of text lines, so that a single comparison
// checks their fields and also the order in which they arrived.
class CAudioLog
    : public CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver,
      public CMsgAODStopPlayingWaveFile::CMsgAODStopPlayingWaveFileReceiver,
      public CMsgAODPlayingWaveFileStateChanged::CMsgAODPlayingWaveFileStateChangedReceiver
{
public:
    void receive(const CMsgAODStartPlayingWaveFile& m) override
    {
        lines.add("start \"" + m.getFileName() + "\" " + std::to_string(m.getSoundEnum()) + " x" +
                  std::to_string(m.getRepeat()));
    }
    void receive(const CMsgAODStopPlayingWaveFile&) override { lines.add("stop"); }
    void receive(const CMsgAODPlayingWaveFileStateChanged& m) override
    {
        lines.add(std::string(m.getPlaying() ? "playing" : "idle") + " \"" + m.getFileName() +
                  "\" " + std::to_string(m.getSecondsPlayed()) + "/" +
                  std::to_string(m.getSecondsTotal()));
    }

    SensorsInputsTest::CLines lines;
};

class AODIMessages : public MSGITest::CMessagingFixture
{
};

TEST_F(AODIMessages, AStartNamesAFileOrABuiltInSoundAndTheReportsCarryTheirFields)
{
    AODI::registerMessageCreators();
    MSGITest::CTestThread ui("UI", 20);
    MSGITest::CTestThread audio("AOD", 15);
    // The senders and the log are only declared here. They are made inside run, so that each is
    // constructed on the thread it works on.
    std::unique_ptr<CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender> start;
    std::unique_ptr<CMsgAODStopPlayingWaveFile::CMsgAODStopPlayingWaveFileSender> stop;
    std::unique_ptr<CMsgAODPlayingWaveFileStateChanged::CMsgAODPlayingWaveFileStateChangedSender>
        report;
    std::unique_ptr<CAudioLog> log;
    ui.run([&] {
        start = std::make_unique<CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender>();
        stop = std::make_unique<CMsgAODStopPlayingWaveFile::CMsgAODStopPlayingWaveFileSender>();
        report = std::make_unique<
            CMsgAODPlayingWaveFileStateChanged::CMsgAODPlayingWaveFileStateChangedSender>();
    });
    audio.run([&] { log = std::make_unique<CAudioLog>(); });

    ui.run([&] {
        // The two forms of the start request each leave the other's field at its default: the file
        // name is logged with sound 0, and sound 9 with an empty name.
        EXPECT_NE(0u, start->send(std::string("Beep.wav"), 2u));
        EXPECT_NE(0u, start->send(9, 1u));
        stop->send();
        // The total comes before the seconds played in this call, while the log prints them the
        // other way round: 4 and 1 become "1/4".
        report->send(true, std::string("Beep.wav"), 4u, 1u);
    });
    // The messages cross from one thread to the other, so the log is complete only once every
    // thread is idle.
    OXF::waitAllIdle();
    EXPECT_EQ(log->lines.take(),
              (std::vector<std::string>{"start \"Beep.wav\" 0 x2", "start \"\" 9 x1", "stop",
                                        "playing \"Beep.wav\" 1/4"}));
    // Without these resets the pointers would destroy the log and the senders on the test's own
    // thread at the end of the scope.
    audio.run([&] { log.reset(); });
    ui.run([&] {
        start.reset();
        stop.reset();
        report.reset();
    });
}

TEST_F(AODIMessages, TheFactoryMakesEverySensorsMessageByItsName)
{
    AODI::registerMessageCreators();
    KICI::registerMessageCreators();
    MIEI::registerMessageCreators();
    WFCI::registerMessageCreators();
    // Ten names for the four packages registered above: three audio, two key and LED, one encoder
    // and four wireless foot control messages.
    for (const char* name : {"CMsgAODStartPlayingWaveFile", "CMsgAODStopPlayingWaveFile",
                             "CMsgAODPlayingWaveFileStateChanged", "CMsgKICKeyStateChanged",
                             "CMsgKICActivateLED", "CMsgMIEEncoderValueChanged",
                             "CMsgWFCRejectAllFeetControls", "CMsgWFCAcceptNewFootControl",
                             "CMsgWFCNewFootControlPedalPressed", "CMsgWFCNewFootControlDetected"})
    {
        MSGI::IMessage* made = MSGI::IMsgFactory::getInstance().createMessage(name);
        // A missing creator has to end the test here, because the next line dereferences the
        // message; the streamed name tells which one it was.
        ASSERT_NE(nullptr, made) << name;
        EXPECT_STREQ(name, made->getName());
        // The message is never sent, so the test itself has to give it back.
        made->destroyMessage();
    }
}

} // namespace
