// The emulated serial peers as their drivers meet them: the streams of the UART point, the
// stitch-regulator foot's modes, numbers and measurement packets in virtual time, the
// embroidery modules' frames and held move answers, and what arbitrary bytes get.
#include "PFETestSupport.h"

#include "emulator/PFE/CEmbroideryModuleKROutputPoint.h"
#include "emulator/PFE/CZltOutputPoint.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IUartDeviceCB.h"
#include "persistence/tests/ZIPTestTools.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using namespace PFETest;

// Counts the calls of each kind. Atomic counters let the callbacks come from a thread other than
// the test's.
class CUartCB : public IOPI::IUartDeviceCB
{
public:
    void onUartError(int) override { ++errors; }
    void onDataReceived() override { ++received; }
    void onDataSent() override { ++sent; }
    std::atomic<int> errors{0};
    std::atomic<int> received{0};
    std::atomic<int> sent{0};
};

// One graph with all three peers on shared inputs: Connected switches them together, and Hoop and
// EFControl drive both embroidery modules. ResolutionX is an input and ResolutionY a constant,
// with different values, so mixed-up axes would show.
std::string peers()
{
    const auto uart = [](const std::string& key, const std::string& type, const std::string& id,
                         std::vector<std::string> nested) {
        return node(key, type,
                    {attribute("PointId", "String", id), attribute("Description", "String", id),
                     attribute("RangeMin", "UnsignedInteger", "0"),
                     attribute("RangeMax", "UnsignedInteger", "255")},
                    nested);
    };
    return file({input("Connected", "1"), input("X", "0"), input("Y", "0"),
                 input("ResolutionX", "1000"), input("EFControl", "0"), input("Hoop", "13"),
                 uart("Zlt", "ZltOutputPoint", "uartZlt",
                      {reference("Connected", "Connected"), reference("PositionX", "X"),
                       reference("PositionY", "Y"), reference("ResolutionX", "ResolutionX"),
                       constant("ResolutionY", "800"), constant("Behavior", "0")}),
                 uart("Kr", "EmbroideryModuleKROutputPoint", "eUART_Embroidery",
                      {reference("Connected", "Connected"), reference("HoopType", "Hoop"),
                       reference("EFControl", "EFControl")}),
                 uart("Ans", "EmbroideryModuleANSOutputPoint", "uartAns",
                      {reference("Connected", "Connected"), reference("HoopType", "Hoop"),
                       reference("EFControl", "EFControl")})});
}

class PFESerialPeersTest : public CEmulatorFixture
{
protected:
    // The timer slots and the registry come before the load, since the peers register during it.
    // The mode is static and would carry over from an earlier test, so it is set back to put the
    // foot in its boot mode.
    void SetUp() override
    {
        CEmulatorFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        PFE::CZltOutputPoint::setApplicationMode(false);
        ASSERT_TRUE(load(peers())) << errorText();
    }
    void TearDown() override
    {
        CEmulatorFixture::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }

    // Looks the device up on each call by its registry name, not by its node key.
    IOPI::IUartDevice* uart(const std::string& name)
    {
        return IOPI::IUartDevice::castFrom(IOPI::IIOPointMGR::getInstance()->getIOPoint(name));
    }

    // Writes the command and reads everything the peer answered, as hex.
    std::string ask(const std::string& name, const std::string& command)
    {
        IOPI::IUartDevice* device = uart(name);
        EXPECT_EQ(
            device->getStreamWriter()->write(command.data(), static_cast<int>(command.size())),
            static_cast<int>(command.size()));
        return drain(name);
    }
    std::string drain(const std::string& name)
    {
        // Reads through the node instead of the registry. Any name other than the two listed here
        // falls to the Kr node.
        auto& reader = dynamic_cast<PFE::CUartOutputPoint&>(at(name == "uartZlt"   ? "Zlt"
                                                               : name == "uartAns" ? "Ans"
                                                                                   : "Kr"))
                           .reader();
        // Asking for exactly the buffered count makes the read complete at once. A longer one
        // would stay open and take the bytes of a later answer.
        std::string bytes(reader.getBuffered(), '\0');
        if (!bytes.empty())
        {
            (void)reader.read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        return hex(bytes);
    }
    static std::string hex(const std::string& bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        // Going through unsigned char keeps bytes from 0x80 up from becoming negative indexes into
        // the digits.
        for (unsigned char c : bytes)
        {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    void set(const std::string& name, double value)
    {
        // Changes the input on the emulator's thread. The lambda refers to the arguments by
        // reference, so it has to finish before this function returns.
        m_thread->run([&] { as<CTestInput>(name).set(value); });
    }
};

TEST_F(PFESerialPeersTest, ReadsCompleteAtOnceOrWhenAPushOfTheMissingLengthArrives)
{
    auto& reader = dynamic_cast<PFE::CUartOutputPoint&>(at("Ans")).reader();
    CUartCB callback;
    ASSERT_TRUE(uart("uartAns")->setUartDeviceCB(&callback));
    char buffer[8] = {};
    ASSERT_EQ(reader.push("abcde", 5), 5);
    EXPECT_EQ(reader.read(buffer, 5), 5u);
    EXPECT_EQ(callback.received, 1);
    EXPECT_EQ(reader.getBuffered(), 0u);

    // Nothing is buffered, so the read returns 0 but stays open with the address of the buffer.
    // The buffer must live until the push that fills it.
    EXPECT_EQ(reader.read(buffer, 5), 0u);
    ASSERT_EQ(reader.push("12345", 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "12345");
    EXPECT_EQ(callback.received, 2);

    // A push of another length drops the request and keeps its bytes.
    (void)reader.read(buffer, 5);
    ASSERT_EQ(reader.push("wxyz", 4), 4);
    // Four bytes do not match the five asked for, so the count stays at 2 and the next read finds
    // the bytes in the ring.
    EXPECT_EQ(callback.received, 2);
    EXPECT_EQ(reader.read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "wxyz");

    // Never past 4096 bytes: the rest is cut and reported.
    const std::string big(5000, 'b');
    // The ring is empty here, so the whole 4096 bytes are free and 904 of the 5000 are cut.
    EXPECT_EQ(reader.push(big.data(), 5000), 4096);
    EXPECT_EQ(callback.errors, 1);
    EXPECT_TRUE(uart("uartAns")->deactivate());
    // Deactivating throws away what was buffered, so old bytes cannot be read as an answer after a
    // restart.
    EXPECT_EQ(reader.getBuffered(), 0u);
}

TEST_F(PFESerialPeersTest, TenThousandOneByteCommandsWrapTheRingCleanly)
{
    CUartCB callback;
    ASSERT_TRUE(uart("uartAns")->setUartDeviceCB(&callback));
    // One answer byte per round makes 10000 bytes pass through a ring of 4096, so its positions
    // wrap twice. Each answer is compared, so a shift at the wrap shows in its own round.
    for (int i = 0; i < 10000; ++i)
    {
        ASSERT_EQ(ask("uartAns", "A"), "4f") << i;
    }
    EXPECT_EQ(callback.sent, 10000);
    EXPECT_EQ(ask("uartAns", "F"), "0f");
    // In these protocols 06 is the ASCII acknowledge and 15 the negative acknowledge.
    EXPECT_EQ(ask("uartAns", "Px"), "15");
    EXPECT_EQ(ask("uartAns", "D12"), "06");
}

// J tells the modes apart: p in the boot mode, a in the application mode. Z changes to the
// application mode and P back. The same command can differ between them: ? is acknowledged in the
// first and refused in the second.
TEST_F(PFESerialPeersTest, TheFootAnswersInBothModes)
{
    EXPECT_EQ(ask("uartZlt", "J"), hex("p"));
    EXPECT_EQ(ask("uartZlt", "H"), hex("H0030"));
    EXPECT_EQ(ask("uartZlt", "?"), "06");
    EXPECT_EQ(ask("uartZlt", "Z"), "06");
    EXPECT_EQ(ask("uartZlt", "J"), hex("a"));
    // python3: struct.pack('>cf', b'K', 800.0) and the same for Y.
    const std::string expected =
        ziptest::run(ziptest::python() +
                     " -c \"import struct; print(struct.pack('>cf', b'K', 1000.0).hex() + ' ' + "
                     "struct.pack('>cf', b'Y', 800.0).hex(), end='')\"");
    // The numbers go out as a letter and a big-endian 32-bit float. K carries the 1000 of
    // ResolutionX and Y the 800 of ResolutionY. Python packs the expected bytes, so the test does
    // not repeat the peer's own conversion.
    EXPECT_EQ(ask("uartZlt", "K") + " " + ask("uartZlt", "Y"), expected);
    EXPECT_EQ(ask("uartZlt", "N"), hex("N3333335566"));
    EXPECT_EQ(ask("uartZlt", "?"), "15");
    // The LED is the point's graph value.
    EXPECT_EQ(ask("uartZlt", std::string("l\x01", 2)), "06");
    EXPECT_EQ(at("Zlt").getCachedValue(), 1.0);
    EXPECT_EQ(ask("uartZlt", "L"), "4c01");
    EXPECT_EQ(ask("uartZlt", "P"), "06");
    EXPECT_EQ(ask("uartZlt", "J"), hex("p"));
    // Returning to the boot mode also turns the LED off in the graph.
    EXPECT_EQ(at("Zlt").getCachedValue(), 0.0);
}

TEST_F(PFESerialPeersTest, XYDataReportsWholeIncrementsOfTheResolution)
{
    // The first Z only changes the mode and is acknowledged. From then on Z asks for the movement.
    ASSERT_EQ(ask("uartZlt", "Z"), "06");
    set("X", 0.5);
    // 0.5 * 1000 / 1000 is less than one whole increment, so both axes report 0.
    EXPECT_EQ(ask("uartZlt", "Z"), "5a00000000");
    set("X", 2.5);
    set("Y", -0.8);
    // dx 2; dy -800 / 800 = -1.
    EXPECT_EQ(ask("uartZlt", "Z"), "5a0002ffff");
}

TEST_F(PFESerialPeersTest, AMeasurementSendsAPacketEveryTenMillisecondsUntilStopped)
{
    ASSERT_EQ(ask("uartZlt", "Z"), "06");
    // A successful start has no acknowledgement. The packets themselves are the answer.
    EXPECT_EQ(ask("uartZlt", "1"), "");
    EXPECT_TRUE(as<PFE::CZltOutputPoint>("Zlt").isMeasuring());
    set("X", 3);
    OXF::stepTicks(1);
    set("X", 4);
    OXF::stepTicks(1);
    // A packet is the letter s and one byte for each axis. The second holds 1 and not 4, since it
    // counts the movement from 3 to 4 since the packet before.
    EXPECT_EQ(drain("uartZlt"), "730300"
                                "730100");
    EXPECT_EQ(ask("uartZlt", "0"), "06");
    OXF::stepTicks(3);
    EXPECT_EQ(drain("uartZlt"), "");
    // A disconnected foot is silent and its measurement ends.
    EXPECT_EQ(ask("uartZlt", "1"), "");
    set("Connected", 0);
    OXF::stepTicks(1);
    // Losing the connection does not end the measurement by itself in this test: the check comes
    // after the next tick.
    EXPECT_FALSE(as<PFE::CZltOutputPoint>("Zlt").isMeasuring());
    EXPECT_EQ(ask("uartZlt", "J"), "");
}

TEST_F(PFESerialPeersTest, TheBootloaderKeepsItsFlashByAddress)
{
    auto& foot = as<PFE::CZltOutputPoint>("Zlt");
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ(ask("uartZlt", "e"), "06");
    // Sets the address to 0x0100, high byte first. The length is given to the string because a
    // plain literal would end at the zero byte.
    EXPECT_EQ(ask("uartZlt", std::string("\x40\x01\x00", 3)), "06");
    // The first byte is the number of words, here 2. The answer repeats it and gives the first
    // address and the one after the fill: 0x0100 and 0x0102.
    EXPECT_EQ(ask("uartZlt", std::string("M\x02\xAA\xBB\xCC\xDD", 6)), "0201000102");
    // A fill again at the same address (a retry) writes the same words; k 200 (not negative)
    // but only the two bytes the command holds are written.
    EXPECT_EQ(ask("uartZlt", std::string("M\xC8\x11\x22", 4)), "c8010001c8");
    EXPECT_EQ(ask("uartZlt", "m"), "06");
    // Addresses count words, the size counts bytes. So this shows words 0x00FF to 0x0102: the
    // retry replaced the first word, CC DD is left from the first fill, and both neighbours are
    // still erased.
    EXPECT_EQ(foot.getFlash(0x00FF, 8), (Bytes{0xFF, 0xFF, 0x11, 0x22, 0xCC, 0xDD, 0xFF, 0xFF}));
    // Reading goes word by word from the address, high byte first.
    EXPECT_EQ(ask("uartZlt", "R"), "2211");
    EXPECT_EQ(ask("uartZlt", "R"), "ddcc");
    EXPECT_EQ(ask("uartZlt", "R"), "ffff");
    // A second read-back starts where the address is set again.
    EXPECT_EQ(ask("uartZlt", std::string("\x40\x01\x01", 3)), "06");
    EXPECT_EQ(ask("uartZlt", "R"), "ddcc");
    // The erase takes everything back to 0xFF.
    EXPECT_EQ(ask("uartZlt", "e"), "06");
    EXPECT_EQ(foot.getFlash(0x0100, 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ask("uartZlt", std::string("\x40\x01\x00", 3)), "06");
    EXPECT_EQ(ask("uartZlt", "R"), "ffff");
    // The last word of the flash, and no byte beyond it.
    EXPECT_EQ(ask("uartZlt", std::string("\x40\xFF\xFF", 3)), "06");
    // The end address wraps in 16 bits: 0xFFFF + 2 gives 0x0001. The bytes 03 and 04 have no place
    // and are dropped, so the check below gets two bytes although it asks for four.
    EXPECT_EQ(ask("uartZlt", std::string("M\x02\x01\x02\x03\x04", 6)), "02ffff0001");
    EXPECT_EQ(foot.getFlash(0xFFFF, 4), (Bytes{0x01, 0x02}));
    EXPECT_EQ(ask("uartZlt", "S"), "5320");
}

TEST_F(PFESerialPeersTest, TheKrModuleFramesItsAnswersAndHoldsMovesUntilTheMotionEnds)
{
    EXPECT_EQ(ask("eUART_Embroidery", "C"), "06630000");
    // "v" 0x06 0x87 and the XOR of the three.
    EXPECT_EQ(ask("eUART_Embroidery", "V"), "76068"
                                            "7" +
                                                hex(std::string(1, 'v' ^ 0x06 ^ 0x87)));
    // An acknowledge, then the frame: the letter, the four bytes sent, two zero bytes and the XOR
    // of the frame. The acknowledge is not part of the XOR, and zeros do not change it.
    EXPECT_EQ(ask("eUART_Embroidery", std::string("D\x01\x02\x03\x04", 5)),
              "06"
              "6401020304"
              "0000" +
                  hex(std::string(1, 'd' ^ 1 ^ 2 ^ 3 ^ 4)));
    EXPECT_EQ(ask("eUART_Embroidery", "V"), "760102" + hex(std::string(1, 'v' ^ 1 ^ 2)));

    set("EFControl", 1);
    // While EFControl is 1 the move is only acknowledged. Its frame is held and goes out when
    // EFControl returns to 0, so it is drained without a further command.
    EXPECT_EQ(ask("eUART_Embroidery", std::string("M\x00\x05\x00\x06", 5)), "06");
    set("EFControl", 0);
    EXPECT_EQ(drain("eUART_Embroidery"), "6d00050006000000" + hex(std::string(1, 'm' ^ 5 ^ 6)));

    const std::string date =
        ziptest::run(ziptest::python() +
                     " -c \"import functools; print('%02x' % functools.reduce(lambda a, b: a ^ b, "
                     "b'1966.03.08'), end='')\"");
    // Here the check byte covers only the text and not the letter and the number before it, unlike
    // the frames above.
    EXPECT_EQ(ask("eUART_Embroidery", std::string("L\x03", 2)),
              "066c03" + hex("1966.03.08") + date);
    // The second byte is the hoop input: 13 is 0x0d.
    EXPECT_EQ(ask("eUART_Embroidery", "F"), "660d");
    EXPECT_EQ(ask("eUART_Embroidery", "Q"), "15");
    EXPECT_EQ(ask("eUART_Embroidery", std::string("L\x0B", 2)), "15");
    EXPECT_EQ(ask("eUART_Embroidery", "U9"), "15");
    set("Connected", 0);
    EXPECT_EQ(ask("eUART_Embroidery", "C"), "");
    set("EFControl", 1);
    set("EFControl", 0);
    // The motion has ended again, but a disconnected module sends nothing, and no held answer was
    // waiting.
    EXPECT_EQ(drain("eUART_Embroidery"), "");
}

// A writer thread asks for moves while the emulator's thread moves EFControl and the foot
// measures: every answer stays whole.
TEST_F(PFESerialPeersTest, WritersMovesAndMeasurementsRunTogether)
{
    ASSERT_EQ(ask("uartZlt", "Z"), "06");
    EXPECT_EQ(ask("uartZlt", "1"), "");
    // Each round sends one command to each of two peers, so writes from here meet the timer's
    // packets on the foot and the EFControl changes on the module.
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i)
        {
            const std::string move("D\x01\x02\x03\x04", 5);
            (void)uart("eUART_Embroidery")->getStreamWriter()->write(move.data(), 5);
            (void)uart("uartZlt")->getStreamWriter()->write("N", 1);
        }
    });
    for (int i = 0; i < 100; ++i)
    {
        set("EFControl", i % 2);
        // Moves virtual time, so the foot sends its packets from this thread while the writer asks
        // it for numbers.
        OXF::stepTicks(1);
    }
    // Nobody reads during the run. 300 answers of 11 bytes and 100 packets of 3 are 3600 bytes, so
    // they fit in the foot's ring of 4096.
    writer.join();
    (void)drain("uartZlt");
    (void)drain("eUART_Embroidery");
    // The rings were drained just before and no tick has passed, so a single acknowledge is all
    // that may arrive.
    EXPECT_EQ(ask("uartZlt", "0"), "06");
    // A whole answer with a correct XOR shows that the module still keeps its frames in step after
    // the mixed traffic.
    EXPECT_EQ(ask("eUART_Embroidery", "I"),
              hex("i010005") + hex(std::string(1, 'i' ^ '0' ^ '1' ^ '0' ^ '0' ^ '0' ^ '5')));
}

} // namespace
