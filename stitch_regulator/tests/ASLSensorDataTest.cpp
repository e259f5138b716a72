// The stitch-length regulation from the foot's telegrams: scenarios of telegrams, needle phases
// and settings played on the sensor command on an "ASL" thread, with the moves of the main shaft
// and the too-fast messages received on a peer thread; their numbers are computed independently
// by aslsensordata.py, the regulation written again from its formulas in python3. The command's
// own exchange (the telegram read, the reply rule, what the caller hears) runs on the foot link
// with the scripted UART.
#include "cmake/TestSourceRoot.h"
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "platform/oxf/OXF.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CZltVersions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace ASLSensorDataTest
{

using namespace ASL;
using asltest::CFakeUart;
using asltest::CFootLink;
using asltest::CRecordingCaller;
using Lines = std::vector<std::string>;

// Every move and too-fast message, in the order they arrive, one line each as the python
// reference prints them; "moved" lines are added by the test between telegrams.
class CShaftLog : public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                  public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastReceiver
{
public:
    void receive(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        EXPECT_TRUE(m.getSoftStop());
        EXPECT_EQ(m.getDirection(), 1);
        add("move " + (m.getWindowName().empty() ? std::string("-") : m.getWindowName()) + " " +
            std::to_string(m.getRotations()) + " " + std::to_string(m.getSpeed()));
    }
    void receive(const ASLI::CMsgASLFabricMovedTooFast&) override { add("tooFast"); }
    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    void add(const std::string& line)
    {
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

// The configuration of the scenarios, as the python reference reads it.
const char* const kConfig = "config mode1=15.0 mode2=15.0 dyn=1.0 reduction=0.5 len1=4 len2=6 "
                            "detect=3 base=0.01 quad=1.0 shotspeed=300 cont=900 ssu=0.05 max=4000 "
                            "min=100 hyst=20 decel=1 T=1.75\nresolution 0.1 0.1";

std::string runPython(const std::string& scenario)
{
    const char* root = t52test::sourceRoot();
    const std::string input =
        ::testing::TempDir() + "asl_sensordata_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(input) << scenario;
    const std::string command = "python3 '" + std::string(root != nullptr ? root : ".") +
                                "/stitch_regulator/tests/aslsensordata.py' < '" + input + "'";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe != nullptr)
    {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    std::remove(input.c_str());
    return out;
}

Lines split(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

class ASLSensorData : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        link = std::make_unique<CFootLink>(uart);
        link->thread->run([this] {
            versions = std::make_unique<CZltVersions>();
            versions->setSensorResolutionX(0.1F);
            versions->setSensorResolutionY(0.1F);
        });
        sensor = &link->make<CGetSensorData>();
        link->thread->run([this] { sensor->setVersions(versions.get()); });
        peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
        peer->run([this] { log = std::make_unique<CShaftLog>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        peer->run([this] { log.reset(); });
        peer.reset();
        link->thread->run([this] { versions.reset(); });
        link.reset();
        uart.waitIdle();
        CMessagingFixture::TearDown();
    }
    void onThread(const std::function<void()>& fn) { link->thread->run(fn); }

    // Plays the scenario on the command; what the shaft and the caller of the telegrams saw.
    Lines play(const std::string& scenario)
    {
        for (const std::string& line : split(scenario))
        {
            std::istringstream in(line);
            std::string command;
            in >> command;
            if (command == "config")
            {
                CGetSensorData::SConfiguration& c = sensor->configuration();
                for (std::string pair; in >> pair;)
                {
                    const std::string key = pair.substr(0, pair.find('='));
                    const double v = std::stod(pair.substr(pair.find('=') + 1));
                    const auto u = static_cast<uint32_t>(v);
                    const auto f = static_cast<float>(v);
                    if (key == "mode1")
                        c.boostStartOffsetBaseMode1 = f;
                    else if (key == "mode2")
                        c.boostStartOffsetBaseMode2 = f;
                    else if (key == "dyn")
                        c.boostStartOffsetDyn = f;
                    else if (key == "reduction")
                        c.boostOffsetReduction = f;
                    else if (key == "len1")
                        c.filterLengthMode1 = static_cast<uint16_t>(u);
                    else if (key == "len2")
                        c.filterLengthMode2 = static_cast<uint16_t>(u);
                    else if (key == "detect")
                        c.boostStartStopDetect = static_cast<uint16_t>(u);
                    else if (key == "base")
                        c.baseResolution = f;
                    else if (key == "quad")
                        c.machineDelayTimeQuad = f;
                    else if (key == "shotspeed")
                        c.speedSwitchToShotMode = u;
                    else if (key == "cont")
                        c.speedSwitchToContMode = u;
                    else if (key == "ssu")
                        c.ssuSwitchOffSpeed = f;
                    else if (key == "max")
                        c.maxSpeedMainDrive = u;
                    else if (key == "min")
                        c.minSpeedMainDrive = u;
                    else if (key == "hyst")
                        c.speedChangeHysteresis = u;
                    else if (key == "decel")
                        c.decelerationBreakOn = u != 0;
                    else if (key == "T")
                        c.telegramValid = f;
                    else
                        ADD_FAILURE() << "unknown key " << key;
                }
                continue;
            }
            if (command == "resolution")
            {
                float rx = 0.0F;
                float ry = 0.0F;
                in >> rx >> ry;
                onThread([&] {
                    versions->setSensorResolutionX(rx);
                    versions->setSensorResolutionY(ry);
                });
                continue;
            }
            int32_t a = 0;
            int32_t b = 0;
            in >> a >> b;
            bool moved = false;
            onThread([&] {
                if (command == "limits")
                    sensor->setStitchLengthLimits(static_cast<uint32_t>(a),
                                                  static_cast<uint32_t>(b));
                else if (command == "length")
                    sensor->setStitchLength(static_cast<uint32_t>(a));
                else if (command == "shot")
                    sensor->setShotModeEnabled(a != 0);
                else if (command == "reset")
                    sensor->reset();
                else if (command == "phase")
                    sensor->onPositionReached(static_cast<uint16_t>(a));
                else if (command == "t")
                    moved = sensor->processTelegram(a, b);
                else
                    ADD_FAILURE() << "unknown command " << command;
            });
            OXF::waitAllIdle();
            if (command == "t")
                log->add(std::string("moved ") + (moved ? "1" : "0"));
        }
        OXF::waitAllIdle();
        return log->take();
    }

    CFakeUart uart;
    EXMTest::CRecordingExm exceptions;
    std::unique_ptr<CFootLink> link;
    std::unique_ptr<CZltVersions> versions;
    CGetSensorData* sensor = nullptr;
    std::unique_ptr<MSGITest::CTestThread> peer;
    std::unique_ptr<CShaftLog> log;
};

std::string repeat(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line + "\n";
    return text;
}

// Continuous mode: a standstill that prepares the boost, a start that carries it and lets it
// decay, a steady travel (no move within the hysteresis), a fabric too fast for 14 telegrams
// (the message at the first and the 12th), slower again and at once too fast again, and a
// telegram at needle phase 0.
const std::string kContinuous = std::string(kConfig) + "\nlimits 500 6000\nlength 2500\nshot 0\n" +
                                "reset\nphase 1\n" + repeat("t 0 0", 5) + repeat("t 3 4", 5) +
                                repeat("t 20 0", 5) + repeat("t 60 0", 14) + repeat("t 5 0", 3) +
                                repeat("t 60 0", 3) + "phase 0\nt 5 5\n";

// Shot mode, enabled during a slow seam: the needle-down phase stops the shaft at the top, then
// single stitches follow each stitch length of travel (2.5 mm: 25 counts of 0.1 mm), until a fast
// fabric hands over to continuous mode.
const std::string kShot = std::string(kConfig) + "\nlimits 500 6000\nlength 2500\nshot 0\n" +
                          "reset\nphase 1\n" + repeat("t 2 0", 3) +
                          "shot 1\nphase 2\nt 0 0\nphase 1\n" + repeat("t 3 0", 20) +
                          repeat("t 40 0", 8) + repeat("t 40 0", 3);

TEST_F(ASLSensorData, ContinuousSpeedsAgreeWithTheFormulasComputedApart)
{
    const Lines expected = split(runPython(kContinuous));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(play(kContinuous), expected);
    // The scenario shows what it is meant to: the boost after the standstill, speeds held
    // within the hysteresis, the too-fast message at the first, the 12th and again at once.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "tooFast"), 3);
    EXPECT_EQ(expected.back(), "moved 0");
    EXPECT_GT(std::count(expected.begin(), expected.end(), "moved 1"), 20);
    EXPECT_LT(std::count_if(expected.begin(), expected.end(),
                            [](const std::string& l) { return l.rfind("move -", 0) == 0; }),
              25);
}

TEST_F(ASLSensorData, ShotModeStopsAtTheTopMakesSingleStitchesAndHandsOverWhenFast)
{
    const Lines expected = split(runPython(kShot));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(play(kShot), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "move USC_NeedleStopTop 0 100"), 1);
    EXPECT_GE(std::count(expected.begin(), expected.end(), "move ASL_OneShot 1 400"), 2);
    onThread([&] { EXPECT_FALSE(sensor->isShotModeActive()); });
    EXPECT_EQ(expected.back().rfind("moved 1", 0), 0u);
}

TEST_F(ASLSensorData, ASeamWithoutAStitchLengthStartsFromTheMinimumWithSpeedsInTheLimits)
{
    const std::string scenario = std::string(kConfig) + "\nlimits 800 6000\nreset\nphase 1\n" +
                                 repeat("t 10 10", 5) + repeat("t 127 127", 5) +
                                 repeat("t -128 -128", 3);
    CMDITest::CZoneTraces traces({"ASLANS"}, TCSI::eWarning);
    const Lines lines = play(scenario);
    EXPECT_EQ(lines, split(runPython(scenario)));
    EXPECT_EQ(traces.take(), (Lines{"ASLANS 3 CGetSensorData: no stitch length received; the "
                                    "seam starts from the minimum of 800 um"}));
    for (const std::string& line : lines)
    {
        if (line.rfind("move -", 0) != 0)
            continue;
        const long speed = std::stol(line.substr(line.rfind(' ') + 1));
        EXPECT_GE(speed, 100) << line;
        EXPECT_LE(speed, 4000) << line;
    }
}

TEST_F(ASLSensorData, TheStitchLengthIsKeptWithinItsLimits)
{
    struct SRow
    {
        uint32_t sent;
        uint32_t kept;
        float squared;
    };
    const std::vector<SRow> rows = {
        {2500, 2500, 6.25F}, {2500, 2500, 6.25F}, {0, 1000, 1.0F},
        {999, 1000, 1.0F},   {9000, 5000, 25.0F}, {5000, 5000, 25.0F},
    };
    onThread([&] { sensor->setStitchLengthLimits(1000, 5000); });
    for (const SRow& row : rows)
    {
        onThread([&] {
            sensor->setStitchLength(row.sent);
            EXPECT_EQ(sensor->getStitchLength(), row.kept) << row.sent;
            EXPECT_EQ(sensor->getStitchLengthSquared(), row.squared) << row.sent;
        });
    }
    // Through the message, as the sewing controller sends it.
    MSGITest::CTestThread sewing("Sewing", 12);
    sewing.run([] {
        ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender sender;
        static_cast<void>(sender.send(uint32_t{3000}));
    });
    OXF::waitAllIdle();
    onThread([&] { EXPECT_EQ(sensor->getStitchLength(), 3000u); });
}

TEST_F(ASLSensorData, EverySpeedIsClampedBeforeItBecomesANumberOfTheDrive)
{
    play(std::string(kConfig) + "\nlength 2500\nreset\n");
    struct SRow
    {
        float speed;
        Lines sent;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<SRow> rows = {
        {std::nanf(""), {"move - 1 100"}},     {-5.0F, {}}, {-inf, {}},
        {1e12F, {"tooFast", "move - 1 4000"}}, {inf, {}},   {4000.5F, {}},
        {2000.0F, {"move - 1 2000"}},
    };
    for (const SRow& row : rows)
    {
        onThread([&] { sensor->doRunMainDrive(row.speed); });
        OXF::waitAllIdle();
        EXPECT_EQ(log->take(), row.sent) << row.speed;
    }
}

// ---- the telegram on the line ----

TEST_F(ASLSensorData, ATelegramEndsTheRunAsTheCallerMustHearIt)
{
    CRecordingCaller caller;
    const auto telegram = [&](const std::string& bytes) {
        link->queue(*sensor, caller);
        for (int i = 0; i < 3 && !bytes.empty(); ++i)
        {
            uart.waitIdle();
            OXF::waitAllIdle();
            uart.deliverLate(bytes);
            uart.waitIdle();
            OXF::waitAllIdle();
            if (bytes[0] == 's')
                break;
        }
        return caller.take();
    };
    play(std::string(kConfig) + "\nlength 2500\nreset\nphase 0\n");
    // Not enabled yet: taken and not evaluated.
    EXPECT_EQ(telegram(std::string("s\x05\x05", 3)), Lines{"done"});
    onThread([&] {
        sensor->enable();
        sensor->setSwitchOffEnabled(true);
    });
    EXPECT_EQ(telegram(std::string("s\x05\x05", 3)), Lines{"fabricNotMoved"});
    onThread([&] { sensor->setSwitchOffEnabled(false); });
    EXPECT_EQ(telegram(std::string("s\x05\x05", 3)), Lines{"done"});
    // Another first byte is a rejected reply: read again twice, then the failure.
    CMDITest::CZoneTraces traces({"ASLANS"}, TCSI::eWarning);
    EXPECT_EQ(telegram(std::string("x\x05\x05", 3)), Lines{"failed"});
    const Lines traced = traces.take();
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0], "ASLANS 3 CGetSensorData: reply byte 0x78 'x' rejected, expected 's' "
                         "and two increments");
    EXPECT_EQ(log->take(), Lines{});
}

TEST_F(ASLSensorData, ShotModeSwitchedDuringARunBeforeAnyMovementMovesTheShaft)
{
    CRecordingCaller caller;
    play(std::string(kConfig) + "\nlength 2500\nreset\n");
    // Switched while no run is under way: nothing moves.
    onThread([&] { sensor->setShotModeEnabled(true); });
    onThread([&] { sensor->setShotModeEnabled(false); });
    // A run waits for its telegram: on stops the shaft at the top, off runs it at the lowest
    // speed; switching to what is already set moves nothing.
    link->queue(*sensor, caller);
    // The run starts on the link's thread: wait until it stands waiting for its telegram.
    OXF::waitAllIdle();
    uart.waitIdle();
    OXF::waitAllIdle();
    onThread([&] {
        sensor->setShotModeEnabled(true);
        sensor->setShotModeEnabled(true);
        sensor->setShotModeEnabled(false);
        sensor->setShotModeEnabled(false);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(log->take(), (Lines{"move USC_NeedleStopTop 1 100", "move - 0 100"}));
    uart.deliverLate(std::string("s\x01\x01", 3));
    uart.waitIdle();
    OXF::waitAllIdle();
    EXPECT_EQ(caller.take(), Lines{"done"});
}

// ---- the stored configuration ----

std::string written(CGetSensorData& object)
{
    std::string xml = "<OBJECT>\r\n";
    {
        SERI::CStringBufferWriter writer(&xml);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(object);
    }
    return xml + "</OBJECT>\r\n";
}

bool readBack(CGetSensorData& object, const std::string& xml, std::string& error)
{
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    bool read = scanner.readObjectStart();
    if (read)
    {
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.readComplexType(object);
        read = streamer.isOk();
    }
    return object.checkConfiguration(read, error);
}

// The element's text replaced (or the element dropped when value is null).
std::string edited(std::string xml, const std::string& name, const char* value)
{
    const std::size_t open = xml.find("<" + name + ">");
    const std::size_t close = xml.find("</" + name + ">");
    if (open == std::string::npos || close == std::string::npos)
        return xml;
    if (value == nullptr)
        return xml.erase(open, close + name.size() + 3 - open);
    const std::size_t from = open + name.size() + 2;
    return xml.replace(from, close - from, value);
}

TEST_F(ASLSensorData, TheConfigurationIsReadOnceAndRefusedNamingAttributeValueAndLimit)
{
    // Values other than the defaults, which the file may leave out.
    std::string config = kConfig;
    config.replace(config.find("T=1.75"), 6, "T=1.5");
    config.replace(config.find("dyn=1.0"), 7, "dyn=2.0");
    play(config);
    std::string xml;
    onThread([&] { xml = written(*sensor); });
    struct SRow
    {
        const char* attribute;
        const char* value;
        std::string error; // empty: accepted
    };
    const std::string name = "ASL_CGetSensorData: ";
    const std::vector<SRow> rows = {
        {"cZLT_FILTER_DEFAULTLEN_MODE1", "20 ", ""},
        {"cZLT_FILTER_DEFAULTLEN_MODE1", "21 ",
         name + "cZLT_FILTER_DEFAULTLEN_MODE1 is 21, expected 1 to 20 (the filter's ring)"},
        {"cZLT_FILTER_DEFAULTLEN_MODE2", "0 ",
         name + "cZLT_FILTER_DEFAULTLEN_MODE2 is 0, expected 1 to 20 (the filter's ring)"},
        {"TelegrammValid", "0 ", name + "TelegrammValid is 0.000000, expected a number above 0"},
        {"TelegrammValid", "-1.5 ",
         name + "TelegrammValid is -1.500000, expected a number above 0"},
        {"cZLT_MIN_SPEED_MAIN_DRIVE", "4001 ",
         name + "cZLT_MIN_SPEED_MAIN_DRIVE is 4001, above cZLT_MAX_SPEED_MAIN_DRIVE 4000"},
        {"cBASE_RESOLUTION", nullptr,
         name + "the stored object cannot be read (an attribute without default is missing or "
                "malformed)"},
        // An attribute with a default may be left out.
        {"cZLT_BOOST_START_OFFSET_DYN", nullptr, ""},
    };
    for (const SRow& row : rows)
    {
        CGetSensorData& fresh = link->make<CGetSensorData>();
        onThread([&] {
            std::string error;
            EXPECT_EQ(readBack(fresh, edited(xml, row.attribute, row.value), error),
                      row.error.empty())
                << row.attribute;
            EXPECT_EQ(error, row.error) << row.attribute;
        });
    }
    // Every attribute read back, in its order.
    CGetSensorData& copy = link->make<CGetSensorData>();
    onThread([&] {
        std::string error;
        ASSERT_TRUE(readBack(copy, xml, error)) << error;
        EXPECT_EQ(written(copy), xml);
    });
}

} // namespace ASLSensorDataTest
