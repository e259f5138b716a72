// The IIC devices: the simulated EEPROM's file as python3 reads and writes it, its faults, the
// EEPROM device on top of it, and the microcontroller's status frame and bootloader pages.
#include "PFESimEeprom.h"
#include "PFETestSupport.h"

#include "emulator/PFE/CKrAtmelOutputPoint.h"
#include "io/IOPI/IStreamerClientCB.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/PLA/CEepromDevice.h"
#include "persistence/tests/ZIPTestTools.h"

#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace
{

using namespace PFETest;

// Drives the simulated EEPROM, the EEPROM device above it and the microcontroller point, and
// judges each operation by what it reports to a CCompletion. The callbacks append one word apiece,
// and take() returns the words and empties the record, so one comparison checks the outcome and
// the order of everything since the last take. Python builds or inspects the image file
// independently of the C++ code. Tests that look devices up through a global instance install it
// first and delete it at the end, after their last use of the device.
class CCompletion : public IOPI::IStreamerClientCB
{
public:
    void onStreamError(int) override { seen += "error "; }
    void onStreamRead() override { seen += "read "; }
    void onStreamWritten() override { seen += "written "; }
    std::string take() { return std::exchange(seen, {}); }
    std::string seen;
};

class PFEIicDevicesTest : public CEmulatorFixture
{
protected:
    std::string hexOf(const std::string& bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        // The bytes are taken as unsigned char because a negative plain char would index before
        // the table. 0xAA gives 170 >> 4 = 10 and 170 & 15 = 10, hence "aa".
        for (unsigned char c : bytes)
        {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    // The script travels as one quoted argument of -c, so its own quotes and line breaks survive
    // the shell. What it prints is the result.
    std::string python(const std::string& script)
    {
        return ziptest::run(ziptest::python() + " -c " + ziptest::shellQuote(script));
    }
    std::string eepromPath() const { return m_folder->data() + "/EEPROM"; }

    CCompletion completion;
};

TEST_F(PFEIicDevicesTest, AWriteToNoFileMakesItWithZerosBeforeTheData)
{
    CSimEeprom eeprom;
    auto& device = eeprom.device();
    EXPECT_EQ(device.getSize(), 4096u);
    device.write(100, "\x01\x02\x03\x04", 4, &completion);
    EXPECT_EQ(completion.take(), "written ");
    // The image ends with the last byte written, 100 + 4 = 104, and not at the device's 4096. The
    // end='' keeps print's line break out of the comparison.
    EXPECT_EQ(
        python("d = open('" + eepromPath() +
               "', 'rb').read(); print(len(d), d[:100] == bytes(100), d[100:].hex(), end='')"),
        "104 True 01020304");
    char back[4] = {};
    device.read(100, back, 4, &completion);
    EXPECT_EQ(completion.take(), "read ");
    EXPECT_EQ(std::string(back, 4), "\x01\x02\x03\x04");
}

// The image is replaced (a new file) only when a write changes its bytes; one that writes what
// it holds, or grows it with zeros past its end, is seen in the file's identity.
TEST_F(PFEIicDevicesTest, AWriteOfTheBytesHeldLeavesTheFileAndAnyOtherReplacesIt)
{
    CSimEeprom eeprom;
    auto& device = eeprom.device();
    // A replaced file shows as a new inode, a grown one as a new size. The lambda uses EXPECT
    // because ASSERT's bare return does not compile where a value is returned.
    const auto identity = [this] {
        struct stat info = {};
        EXPECT_EQ(::stat(eepromPath().c_str(), &info), 0);
        return std::pair<ino_t, off_t>(info.st_ino, info.st_size);
    };
    device.write(100, "\x01\x02\x03\x04", 4, &completion);
    const auto first = identity();
    // Offsets 101 and 102 already hold 02 03, and the two bytes at 0 lie in the zeros that filled
    // the gap before 100, so neither write changes the content.
    device.write(101, "\x02\x03", 2, &completion);
    device.write(0, "\0\0", 2, &completion);
    EXPECT_EQ(completion.take(), "written written written ");
    EXPECT_EQ(identity(), first);

    // Zeros past the end still grow the image; a changed byte replaces it.
    device.write(104, "\0", 1, &completion);
    const auto grown = identity();
    EXPECT_EQ(grown.second, 105);
    // Offset 103 held 04. The size stays 105, so only the inode can show this change.
    device.write(103, "\x05", 1, &completion);
    EXPECT_EQ(completion.take(), "written written ");
    EXPECT_NE(identity().first, grown.first);
    char back[5] = {};
    device.read(100, back, 5, &completion);
    // The explicit length keeps the trailing zero, which a plain literal would lose.
    EXPECT_EQ(std::string(back, 5), std::string("\x01\x02\x03\x05\0", 5));
}

TEST_F(PFEIicDevicesTest, ShortAndMissingFilesReadAsErasedAndFaultsAreReported)
{
    CSimEeprom eeprom;
    auto& device = eeprom.device();
    // Eight letters without a terminator serve as a marker: a read beyond the file's end reports
    // success but leaves the caller's buffer as it was, so a caller has to fill it beforehand.
    char buffer[8] = {'u', 'n', 't', 'o', 'u', 'c', 'h', 'd'};
    device.read(0, buffer, 8, &completion);
    EXPECT_EQ(completion.take(), "read ");
    m_folder->write("AppData/EEPROM", std::string(200, 'x'));
    device.read(4000, buffer, 8, &completion);
    EXPECT_EQ(completion.take(), "read ");
    EXPECT_EQ(std::string(buffer, 8), "untouchd");

    // Past the end of the device.
    device.read(4090, buffer, 8, &completion);
    // The read above would end at 4090 + 8 = 4098, two bytes too far; 4096 is the first offset
    // outside, so even one byte there is refused.
    device.write(4096, buffer, 1, &completion);
    EXPECT_EQ(completion.take(), "error error ");
    EXPECT_EQ(std::string(buffer, 8), "untouchd");

    // An image that exists but cannot be read fails; the EEPROM device then formats nothing.
    std::filesystem::remove(eepromPath());
    // A directory under the image's name exists but cannot be read or written as a file.
    std::filesystem::create_directory(eepromPath());
    device.read(0, buffer, 8, &completion);
    device.write(0, buffer, 8, &completion);
    EXPECT_EQ(completion.take(), "error error ");
    FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(0));
    {
        // The inner block ends the acquisition before deleteInstance() removes the device.
        FSAI::IEepromDevice::CAcquire acquired;
        int word = 0;
        EXPECT_FALSE(acquired->readHeaderWord(2, word));
    }
    FSAI::IEepromDevice::deleteInstance();
    EXPECT_TRUE(std::filesystem::is_directory(eepromPath()));
}

TEST_F(PFEIicDevicesTest, AnImageBuiltByPythonReadsBackWhole)
{
    // Unwritten bytes stay 0xff. The fifteen little-endian words start at offset 8, so word 2, the
    // contrast 40, lies at 8 + 2 * 4 = 16; the run 11 to 17 supplies the counters, and the last 16
    // bytes the unique id.
    python("import struct\n"
           "d = bytearray(b'\\xff' * 4096)\n"
           "d[0:7] = b'QUALLEX'\n"
           "struct.pack_into('<15i', d, 8, 1, 0, 40, 90, 11, 12, 13, 14, 15, 16, 17, 0, 0, 1, -1)\n"
           "d[2496:2500] = b'serv'\n"
           "d[4080:4096] = bytes(range(16))\n"
           "open('" +
           eepromPath() + "', 'wb').write(d)\n");
    CSimEeprom eeprom;
    FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(0));
    {
        FSAI::IEepromDevice::CAcquire acquired;
        int contrast = 0;
        ASSERT_TRUE(acquired->readHeaderWord(2, contrast));
        EXPECT_EQ(contrast, 40);
        FSAI::CMachineCounters counters;
        ASSERT_TRUE(acquired->readCounters(counters));
        EXPECT_EQ(counters.getPowerOnTime(), 11);
        EXPECT_EQ(counters.getZltStitches(), 17);
        std::string service;
        ASSERT_TRUE(acquired->readServiceData(0, service, 4));
        EXPECT_EQ(service, "serv");
        std::string id;
        ASSERT_TRUE(acquired->readUniqueId(id));
        EXPECT_EQ(hexOf(id), "000102030405060708090a0b0c0d0e0f");
    }
    FSAI::IEepromDevice::deleteInstance();
}

// The counter is the one input a test can move, starting at 5; the other relations are constants
// of 0.
std::string microcontroller()
{
    return file({input("Counter", "5"),
                 node("Atmel", "KrAtmelOutputPoint",
                      {attribute("PointId", "String", "IO_Atmel"),
                       attribute("Description", "String", "microcontroller")},
                      {constant("BobbinCaseCover", "0"), constant("HookSwingPosition", "0"),
                       reference("LtoAbCounter", "Counter"), constant("LtoCSignal", "0")})});
}

// The expected totals start at 10005 and rise by 4, 246 and 4. Going from 9 back to 3 counts as
// 255 - 9 = 246, and the 4 that follows counts in full. In the frame, 15 27 is 0x2715 = 10005.
TEST_F(PFEIicDevicesTest, TheStatusFrameCountsOnWhenTheCounterGoesBack)
{
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    ASSERT_TRUE(load(microcontroller())) << errorText();
    auto* atmel =
        IOPI::IIicDevice::castFrom(IOPI::IIOPointMGR::getInstance()->getIOPoint("IO_Atmel"));
    ASSERT_NE(atmel, nullptr);
    std::vector<std::string> frames;
    for (double counter : {5.0, 9.0, 3.0, 4.0})
    {
        as<CTestInput>("Counter").set(counter);
        char frame[10];
        atmel->read(0, frame, sizeof frame, &completion);
        frames.push_back(hexOf(std::string(frame, sizeof frame)));
    }
    // 10005, 10009, 10255, 10259 little-endian after 00 00 10 05.
    EXPECT_EQ(frames, (std::vector<std::string>{"00001005152700000000", "00001005192700000000",
                                                "000010050f2800000000", "00001005132800000000"}));
    EXPECT_EQ(completion.take(), "read read read read ");
    // A frame takes 10 bytes; a buffer of 7 is answered with an error.
    char shortFrame[7] = {};
    atmel->read(0, shortFrame, sizeof shortFrame, &completion);
    EXPECT_EQ(completion.take(), "error ");
    // The items go on their own thread while the point manager they are known to still exists.
    m_thread->run([this] { m_namespace.reset(); });
    IOPI::IIOPointMGR::deleteInstance();
}

TEST_F(PFEIicDevicesTest, TheBootloaderWritesAndReadsBackAPage)
{
    ASSERT_TRUE(load(microcontroller())) << errorText();
    auto& atmel = as<PFE::CKrAtmelOutputPoint>("Atmel");
    const auto transact = [&](std::string command, std::size_t answer) {
        // The answer overwrites the command in place, so a one-letter command is padded to leave
        // room for answers of up to 5 bytes.
        command.resize(std::max<std::size_t>(command.size(), 8), '\0');
        atmel.ioctl3(command.data(), static_cast<uint32_t>(command.size()), &completion);
        return hexOf(command.substr(0, answer));
    };
    // "R" before a page is selected, "M" of more than 64 bytes: refused, nothing changes.
    EXPECT_EQ(transact("R", 2), "5200");
    EXPECT_EQ(completion.take(), "error ");
    EXPECT_EQ(transact(std::string("\x40\x10\x00", 3), 1), "06");
    // The refused command keeps its first byte, 4d being "M" itself, and the error shows up second
    // in the record taken below.
    EXPECT_EQ(transact("M" + std::string(1, char(65)) + std::string(65, 'z'), 1), "4d");
    EXPECT_EQ(transact(std::string("M\x02\xAA\xBB", 4), 5), "0210001200");
    EXPECT_EQ(transact("R", 2), "aabb");
    EXPECT_EQ(transact("A", 5), hexOf("A0100"));
    EXPECT_EQ(transact("S", 2), "5340");
    // An unknown command completes as a read and leaves the buffer unchanged.
    EXPECT_EQ(transact("?", 1), "3f");
    EXPECT_EQ(completion.take(), "read error read read read read read ");
    // The page ends after 31 more reads.
    for (int i = 0; i < 30; ++i)
    {
        transact("R", 2);
    }
    // With the read that gave aabb and the 30 of the loop, 31 reads of two bytes precede this one.
    // It returns its own letter and a zero, as the "R" without a page did.
    EXPECT_EQ(transact("R", 2), "5200");
    EXPECT_NE(completion.take().find("error"), std::string::npos);
}

} // namespace
