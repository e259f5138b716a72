// Fuzz target: the stitch-regulator foot's protocol and firmware data. The first byte chooses
// what the rest feeds:
//   0  the image reader: the next byte is the page size in words, the rest the image text;
//      an image read must give whole-word pages of at most the page size, else nothing;
//   1  the update table reader: the rest is the table's XML; a table that stands names only
//      "ZLTApplication" + four digits + ".hex";
//   2  the foot's commands through the real runner, reader and writer on a scripted UART
//      device: runs of [command][step count] and steps [kind][length][bytes], a kind being a
//      reply (whole, short or long, so replies split and run on), silence or a UART error.
//      Every run must end in virtual time with exactly one outcome for its caller (the surface
//      quality query may end with none).
//   3  the stitch-length regulation: a valid configuration made of the first 20 bytes, then
//      events [kind][a][b] (a telegram dx dy, a needle phase, shot mode on or off, a stitch
//      length, a reset, a speed of four bytes as a float); every speed sent to the main shaft
//      lies within the configured limits.
// Never a crash, a broken invariant or a hang. The link lives on the framework thread.
#include "fuzz/FuzzFramework.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CCommandRunner.h"
#include "stitch_regulator/ASL/CGetIdentityText.h"
#include "stitch_regulator/ASL/CGetResolution.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CImageReader.h"
#include "stitch_regulator/ASL/CPage.h"
#include "stitch_regulator/ASL/CPageCommands.h"
#include "stitch_regulator/ASL/CStopMeasurement.h"
#include "stitch_regulator/ASL/CUartDeviceCB.h"
#include "stitch_regulator/ASL/CUpdateTable.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/CZltVersions.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ASL;

// Counts every callback alike, since the run check cares how many answers a caller gets and not
// which one. A command that reports both a value and a failure therefore shows up as 2.
class COutcomes : public IZLTFootCB
{
public:
    void commandDone() override { ++count; }
    void commandFailed() override { ++count; }
    void commandTimeout() override { ++count; }
    void ledIsOn(bool) override { ++count; }
    void modeIs(char) override { ++count; }
    void pageSizeIs(unsigned char) override { ++count; }
    void resolutionIs(int) override { ++count; }
    void xyDataIs(int, int) override { ++count; }
    int count = 0;
};

// Built once and reused by every input, so settings and versions written by one input are still
// there for the next unless a feeder sets them again.
struct SLink
{
    asltest::CFakeUart uart;
    std::unique_ptr<CZLTWriter> writer;
    std::unique_ptr<CZLTReader> reader;
    std::unique_ptr<CCommandRunner> runner;
    std::unique_ptr<CUartDeviceCB> deviceCB;
    std::unique_ptr<CZltVersions> versions;
    std::vector<std::unique_ptr<CZltCommand>> commands;
    // Shared by the fill and read-back commands, which are given its address; it has to live as
    // long as they do.
    CPage page{0x0100, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Not owned: points into commands and marks the one command that may end without an outcome.
    CGetSurfaceQuality* quality = nullptr;
    // Kept out of commands because feedSensor calls it directly and never queues it on the runner.
    std::unique_ptr<CGetSensorData> sensor;
};

// Made on the framework thread at the first call.
SLink& link(OMThread* thread)
{
    // The initialiser runs on the first call only, so the thread passed by later calls is ignored.
    // The link is never deleted, which keeps the raw pointers and references between its parts
    // valid until the process ends.
    static SLink* made = [thread] {
        auto* l = new SLink();
        l->writer = std::make_unique<CZLTWriter>(thread);
        l->reader = std::make_unique<CZLTReader>(thread);
        l->runner = std::make_unique<CCommandRunner>(thread);
        l->deviceCB = std::make_unique<CUartDeviceCB>(*l->reader, *l->writer);
        l->versions = std::make_unique<CZltVersions>();
        // The device gets its callback and both ends get the device before anything is started, so
        // no part runs half connected.
        l->uart.setUartDeviceCB(l->deviceCB.get());
        l->writer->setUartDevice(&l->uart);
        l->reader->setUartDevice(&l->uart);
        l->reader->setStreamErrorRetryLimit(2);
        l->writer->start(SYMI::CStepTokenPtr());
        l->reader->start(SYMI::CStepTokenPtr());
        l->runner->start(SYMI::CStepTokenPtr());
        CZLTReader& r = *l->reader;
        CZLTWriter& w = *l->writer;
        auto x = std::make_unique<CGetResolutionX>(r, w);
        auto y = std::make_unique<CGetResolutionY>(r, w);
        for (CGetResolution* c :
             {static_cast<CGetResolution*>(x.get()), static_cast<CGetResolution*>(y.get())})
        {
            c->setVersions(l->versions.get());
            c->setRequiredMatches(3);
        }
        auto chassis = std::make_unique<CGetChassisNumber>(r, w);
        auto date = std::make_unique<CGetProductionDate>(r, w);
        auto serial = std::make_unique<CGetSerialNumber>(r, w);
        auto version = std::make_unique<CGetVersion>(r, w);
        for (CGetIdentityText* c : {static_cast<CGetIdentityText*>(chassis.get()),
                                    static_cast<CGetIdentityText*>(date.get()),
                                    static_cast<CGetIdentityText*>(serial.get()),
                                    static_cast<CGetIdentityText*>(version.get())})
            c->setVersions(l->versions.get());
        auto fill = std::make_unique<CFillBuffer>(r, w);
        fill->setPage(&l->page);
        auto readBack = std::make_unique<CReadProgrammMemory>(r, w);
        readBack->setPage(&l->page);
        readBack->setIndex(2);
        auto stop = std::make_unique<CStopMeasurement>(thread, r, w);
        stop->start(SYMI::CStepTokenPtr());
        auto quality = std::make_unique<CGetSurfaceQuality>(r, w);
        // Taken before the unique_ptr is moved into the list: the move empties the local pointer
        // but leaves the object where it is.
        l->quality = quality.get();
        // The order of these calls is part of the input format, as feedCommands picks by byte
        // modulo the list size. With 21 commands, byte 35 gives index 14, the surface quality
        // query. Adding or reordering entries changes what saved inputs do.
        l->commands.push_back(std::move(x));
        l->commands.push_back(std::move(y));
        l->commands.push_back(std::move(chassis));
        l->commands.push_back(std::move(date));
        l->commands.push_back(std::move(serial));
        l->commands.push_back(std::move(version));
        l->commands.push_back(std::make_unique<CStartBootloaderMode>(r, w));
        l->commands.push_back(std::make_unique<CSetAddress>(r, w));
        l->commands.push_back(std::make_unique<CGetLed>(r, w));
        l->commands.push_back(std::make_unique<CSetLed>(r, w));
        l->commands.push_back(std::make_unique<CPageWrite>(r, w));
        l->commands.push_back(std::move(readBack));
        l->commands.push_back(std::move(fill));
        l->commands.push_back(std::make_unique<CGetXYData>(r, w));
        l->commands.push_back(std::move(quality));
        l->commands.push_back(std::make_unique<CCommand>(r, w));
        l->commands.push_back(std::make_unique<CGetPageSize>(r, w));
        l->commands.push_back(std::move(stop));
        l->commands.push_back(std::make_unique<CGetMode>(r, w));
        l->commands.push_back(std::make_unique<CStartMeasurement>(r, w));
        l->commands.push_back(std::make_unique<CStartApplication>(r, w));
        l->sensor = std::make_unique<CGetSensorData>(r, w);
        l->sensor->setVersions(l->versions.get());
        return l;
    }();
    return *made;
}

// Device and framework can keep giving each other work, so one wait on each is not enough. A round
// counts as quiet only when the device's value is the same before and after the framework has
// drained. An exchange still going after 1000 rounds is taken as a hang and traps.
void settle(SLink& l)
{
    for (int round = 0; round < 1000; ++round)
    {
        const uint64_t before = l.uart.waitIdle();
        OXF::waitAllIdle();
        if (l.uart.waitIdle() == before)
            return;
    }
    __builtin_trap();
}

void feedImage(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    // Ranges from 0 to 255. With 0 no page can pass the check below, so the reader has to fail or
    // return an empty list.
    const uint16_t words = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CImageReader::PageList pages;
    std::string error;
    if (!CImageReader::readText(text, "fuzz.hex", words, pages, error))
    {
        // A failed read has two duties: leave no partial pages behind and say why it failed.
        if (!pages.empty() || error.empty())
            __builtin_trap();
        return;
    }
    // With a page size of 4 words, the accepted byte counts are 2, 4, 6 and 8; an empty page or an
    // odd count traps.
    for (const std::unique_ptr<CPage>& page : pages)
        if (page->getByteCount() == 0 || page->getByteCount() % 2 != 0 ||
            page->getByteCount() > 2u * words)
            __builtin_trap();
}

void feedTable(const uint8_t* data, size_t size, SLink& l)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    CUpdateTable table(l.versions.get());
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    // Scanner and streamer share one reader: the scanner consumes the opening frame and the
    // streamer carries on from there, so the scan has to come first.
    bool read = scanner.readObjectStart();
    if (read)
    {
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.readComplexType(table);
        read = streamer.isOk();
    }
    // Called after a failed read too, and the lookup below still follows, so a table that did not
    // read must not yield a malformed name either.
    table.validate(read);
    // The versions object is shared with the identity commands; a fixed text here keeps the lookup
    // from depending on a version set earlier.
    l.versions->setApplicationVersion("Invalid");
    if (table.findUpdateFile())
    {
        const std::string& name = table.getUpdateFileName();
        // 14 letters, 4 digits and 4 characters of extension make 22, as in
        // "ZLTApplication0123.hex". The size test must stay first: compare at position 18 throws
        // on a name shorter than that.
        bool digits = name.size() == 22 && name.rfind("ZLTApplication", 0) == 0 &&
                      name.compare(18, 4, ".hex") == 0;
        for (std::size_t i = 14; digits && i < 18; ++i)
            digits = name[i] >= '0' && name[i] <= '9';
        if (!digits)
            __builtin_trap();
    }
}

// Runs on the calling thread, not inside framework.run, because it waits for the framework to go
// idle between steps. A single byte left at the end is ignored.
void feedCommands(const uint8_t* data, size_t size, SLink& l)
{
    using asltest::CFakeUart;
    std::size_t at = 0;
    while (at + 2 <= size)
    {
        CZltCommand* command = l.commands[data[at] % l.commands.size()].get();
        // From 0 to 7 steps; with 0 the command runs against an empty script.
        unsigned steps = data[at + 1] % 8;
        at += 2;
        std::vector<CFakeUart::SStep> script;
        for (; steps > 0 && at + 2 <= size; --steps)
        {
            const unsigned kind = data[at] % 3;
            // At most 15 bytes, cut to what the input still holds. Silence and errors skip their
            // bytes as well, so the next step starts in the right place: kind 2 with length 7
            // becomes error 1 and moves on 9 bytes.
            const std::size_t length = std::min<std::size_t>(data[at + 1] % 16, size - at - 2);
            const std::string bytes(reinterpret_cast<const char*>(data + at + 2), length);
            at += 2 + length;
            script.push_back(kind == 0   ? CFakeUart::reply(bytes)
                             : kind == 1 ? CFakeUart::silence()
                                         : CFakeUart::error(static_cast<int>(length % 6)));
        }
        // Set before the command is queued, so that its first transfer already meets the script.
        l.uart.script(script);
        // The runner holds the address of this local, so the pass must not end while the command
        // is still running; the trap on an unfinished run ensures that.
        COutcomes outcomes;
        l.runner->addToCmdList(command, &outcomes);
        bool ended = false;
        // 3 x 5000 ms of reply timeouts and their repetitions fit easily.
        for (int round = 0; round < 600 && !ended; ++round)
        {
            // Pending work is finished before virtual time moves, so the clock advances only when
            // the command is waiting for it. The loop allows 600 steps of 10 ticks, 6000 in all.
            settle(l);
            fuzzframework::CFrameworkThread::instance().run([&] {
                // Both conditions are needed: a command that is still queued has nothing executing
                // yet. The runner's state is read on its own thread.
                ended = l.runner->getExecuting() == nullptr && l.runner->getWaitingCount() == 0;
            });
            if (!ended)
                OXF::stepTicks(10);
        }
        if (!ended)
            __builtin_trap();
        // Two outcomes trap for every command; none is accepted from the surface quality query
        // alone.
        if (outcomes.count > 1 || (outcomes.count == 0 && command != l.quality))
            __builtin_trap();
    }
}

} // namespace

// The first 20 bytes are settings and the rest are events, so shorter inputs are dropped. The
// scaling below has to produce only settings that checkConfiguration accepts.
void feedSensor(const uint8_t* data, size_t size, SLink& l)
{
    if (size < 20)
        return;
    CGetSensorData& sensor = *l.sensor;
    CGetSensorData::SConfiguration& c = sensor.configuration();
    c.boostStartOffsetBaseMode1 = data[0] / 4.0F;
    c.boostStartOffsetBaseMode2 = data[1] / 4.0F;
    c.boostStartOffsetDyn = data[2] / 16.0F;
    c.boostOffsetReduction = data[3] / 64.0F;
    // The modulo and the added 1 keep both filter lengths between 1 and RING_SIZE, never empty and
    // never longer than the ring.
    c.filterLengthMode1 = static_cast<uint16_t>(1 + data[4] % CGetSensorData::RING_SIZE);
    c.filterLengthMode2 = static_cast<uint16_t>(1 + data[5] % CGetSensorData::RING_SIZE);
    c.boostStartStopDetect = data[6];
    c.baseResolution = data[7] / 100.0F;
    c.machineDelayTimeQuad = data[8] / 16.0F;
    // The two switching speeds are drawn independently, so either may be the higher one.
    c.speedSwitchToShotMode = data[9] * 40u;
    c.speedSwitchToContMode = data[10] * 40u;
    c.ssuSwitchOffSpeed = data[11] / 100.0F;
    c.minSpeedMainDrive = data[12] * 40u;
    // Built on the minimum so that the limits cannot cross: bytes 10 and 5 give 400 to 600.
    c.maxSpeedMainDrive = c.minSpeedMainDrive + data[13] * 40u;
    c.speedChangeHysteresis = data[14];
    c.decelerationBreakOn = (data[15] & 1) != 0;
    // The offset keeps this above zero even for a zero byte.
    c.telegramValid = 0.25F + data[16] / 16.0F;
    std::string error;
    // A refusal means the ranges above and the rules of the check have drifted apart; a new rule
    // there needs a matching change here.
    if (!sensor.checkConfiguration(true, error))
        __builtin_trap();
    // At least 1, with the upper limit added on top: bytes 2 and 1 give 41 to 81.
    const uint32_t shortest = 1u + data[17] * 20u;
    sensor.setStitchLengthLimits(shortest, shortest + data[18] * 40u);
    // Y is always twice X, so mixing up the axes changes the result; a zero byte makes both
    // resolutions 0.
    l.versions->setSensorResolutionX(data[19] / 64.0F);
    l.versions->setSensorResolutionY(data[19] / 32.0F);
    sensor.reset();
    for (size_t at = 20; at + 3 <= size; at += 3)
    {
        const uint8_t a = data[at + 1];
        const uint8_t b = data[at + 2];
        switch (data[at] % 6)
        {
        case 0:
            // The casts make the bytes signed, so 0xFF is a movement of -1.
            sensor.processTelegram(static_cast<int8_t>(a), static_cast<int8_t>(b));
            break;
        case 1:
            sensor.onPositionReached(static_cast<uint16_t>(a % 3));
            break;
        case 2:
            sensor.setShotModeEnabled((a & 1) != 0);
            break;
        case 3:
            // Ranges from 0 to 520200 and is deliberately not held to the limits set above, so
            // lengths on either side of them occur.
            sensor.setStitchLength(static_cast<uint32_t>(a) * b * 8u);
            break;
        case 4:
            sensor.reset();
            break;
        default:
            // A speed event takes 6 bytes: the kind, four of the float and one unread. The extra 3
            // are added here and the usual 3 by the loop; with fewer than 6 left no speed is sent.
            if (at + 6 <= size)
            {
                float speed = 0.0F;
                // Any bit pattern gets through, including NaN, infinities and negative speeds.
                std::memcpy(&speed, data + at + 1, sizeof speed);
                sensor.doRunMainDrive(speed);
                at += 3;
            }
            break;
        }
        // Checked after every event, not only speeds. 0 is allowed although it may lie below the
        // minimum: with limits 400 to 600, 0 and 400 pass and 399 traps.
        const uint32_t sent = CGetSensorData::getLastRotation();
        if (sent != 0 && (sent < c.minSpeedMainDrive || sent > c.maxSpeedMainDrive))
            __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    fuzzframework::CFrameworkThread& framework = fuzzframework::CFrameworkThread::instance();
    SLink* l = nullptr;
    // The link must be made on the framework thread, and this call returns only the existing one
    // after the first input.
    framework.run([&] { l = &link(framework.getThread()); });
    const unsigned target = data[0] % 4;
    // The image reader needs neither link nor framework thread. Table and regulation run wholly on
    // the framework thread, while the commands stay outside it, since waiting there for the
    // framework to go idle would be waiting for themselves.
    if (target == 0)
        feedImage(data + 1, size - 1);
    else if (target == 1)
        framework.run([&] { feedTable(data + 1, size - 1, *l); });
    else if (target == 2)
        feedCommands(data + 1, size - 1, *l);
    else
        framework.run([&] { feedSensor(data + 1, size - 1, *l); });
    return 0;
}
