// The EEPROM device on its image file: formatting as python3 reads the bytes, raw limits, the
// parameter block and its size limit, counters and the unique id; then the service-area block
// table and the service-object archive.
#include "emulator/tests/PFESimEeprom.h"
#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/FSAWin32/CEepRomArchiveSimulation.h"
#include "persistence/FSAWin32/CEepRomBlockTable.h"
#include "persistence/PLA/CEepromDevice.h"
#include "persistence/tests/PLAStoreTestTools.h"
#include "persistence/tests/ZIPTestTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using plastore::hex;

// The base class gives the test its folder and simEeprom the image file in it, while the device is
// reached both through the raw pointer and as the registered instance. The pointer does not own
// the device: a test that replaces the instance must set `device` anew as well.
class PLAEepromDeviceTest : public plastore::CStoreFolder
{
protected:
    PLAEepromDeviceTest()
    {
        // Threadsafe style runs the test again from its start in a fresh process for a death test,
        // so the fixture is built there too.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // simEeprom is a member and so already stands when the constructor body creates the
        // device.
        device = new PLA::CEepromDevice(0);
        FSAI::IEepromDevice::setInstance(device);
    }
    // Gives up the instance while simEeprom and the folder still exist, since members and base are
    // destroyed after this body. The tests that demand hasInstance() to be false rely on it.
    ~PLAEepromDeviceTest() override { FSAI::IEepromDevice::deleteInstance(); }

    // Read from the host file at each call, so a test sees what was really written and not what
    // the device may remember.
    std::string image() const { return file("EEPROM"); }

    // python3's verdict on the formatted layout: "ok" or what differs.
    std::string pythonLayoutCheck(const std::string& uniqueIdHex) const
    {
        // The script stands in single quotes for the shell and therefore uses only double quotes
        // itself. The 15 words start at byte 8 and end at 68; from there 4012 bytes must be blank
        // up to the unique id at 4080.
        std::string out = ziptest::run(
            ziptest::python() +
            " -c '\n"
            "import struct, sys\n"
            "d = open(sys.argv[1], \"rb\").read(); bad = []\n"
            "if d[0:7] != b\"QUALLEX\": bad.append(\"magic\")\n"
            "if d[7] != 0xFF: bad.append(\"byte 7\")\n"
            "w = struct.unpack_from(\"<15i\", d, 8)\n"
            "if w != (1, 0, 35, 85, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -1): bad.append(\"words %r\" % "
            "(w,))\n"
            "if d[68:4080] != b\"\\xff\" * 4012: bad.append(\"not blank after the header\")\n"
            "if d[4080:].hex() != sys.argv[2]: bad.append(\"unique id \" + d[4080:].hex())\n"
            "print(\" \".join(bad) or \"ok\", end=\"\")\n"
            "' " +
            ziptest::shellQuote(path("EEPROM")) + " " + ziptest::shellQuote(uniqueIdHex));
        return out;
    }

    // Low byte first, as the EEPROM stores its words: 2236 is 0x08BC and gives BC 08 00 00.
    static std::string word(uint32_t value)
    {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    }

    // Uses the device's own compression, so the size of the result is the length the device has to
    // store.
    static std::string streamOf(const std::string& data)
    {
        std::string stream;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(PLA::CEepromDevice::deflateData(data, stream));
        return stream;
    }

    PFETest::CSimEeprom simEeprom;
    PLA::CEepromDevice* device;
};

TEST_F(PLAEepromDeviceTest, ABlankOrForeignImageIsFormattedToTheLayoutAndKeepsItsUniqueId)
{
    const std::string uniqueId = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10";
    struct Case
    {
        const char* what;
        std::string head;
    };
    // Each head fills the 4080 bytes before the unique id; the last one is 8 + 4 + 4068. It shows
    // that the right magic is not enough when the version word differs.
    const Case cases[] = {
        {"all 0xFF", std::string(4080, '\xFF')},
        {"foreign bytes", ziptest::noise(4080, 7)},
        {"magic with layout version 2", "QUALLEX\xFF" + word(2) + std::string(4068, '\x00')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new device for each case, so that nothing the last one learned about its image carries
        // over.
        FSAI::IEepromDevice::deleteInstance();
        device = new PLA::CEepromDevice(0);
        FSAI::IEepromDevice::setInstance(device);
        // Placed after the device was created: the image is examined at the first operation, not
        // in the constructor.
        put("EEPROM", c.head + uniqueId);
        int version = 0;
        // Lives until the end of the loop body, so the lock is released before the next round
        // deletes the instance.
        FSAI::IEepromDevice::CAcquire eeprom;
        ASSERT_TRUE(eeprom->readHeaderWord(0, version));
        EXPECT_EQ(version, 1);
        EXPECT_EQ(pythonLayoutCheck(hex(uniqueId)), "ok");
        EXPECT_EQ(image().size(), 4096u);
    }
}

TEST_F(PLAEepromDeviceTest, AMissingImageIsMadeAndFormattedAtTheFirstCall)
{
    std::string id;
    ASSERT_TRUE(device->readUniqueId(id));
    EXPECT_EQ(id, std::string(16, '\0')) << "nothing to read there: the buffer keeps its zeros";
    // Must follow the call above, which is what creates the image.
    EXPECT_EQ(pythonLayoutCheck(""), "ok");
    EXPECT_EQ(image().size(), 4080u) << "the unique id is never written";
}

TEST_F(PLAEepromDeviceTest, AFormattedImageIsLeftAsItIs)
{
    int value = 0;
    // Formatting sets word 2 to 35, so reading 40 through a second device proves that the image
    // was not formatted again.
    ASSERT_TRUE(device->writeHeaderWord(2, 40));
    FSAI::IEepromDevice::deleteInstance();
    FSAI::IEepromDevice::setInstance(device = new PLA::CEepromDevice(0));
    ASSERT_TRUE(device->readHeaderWord(2, value));
    EXPECT_EQ(value, 40);
}

TEST_F(PLAEepromDeviceTest, AFailedFormatIsTriedAgainByTheNextOperation)
{
    FSAI::IEepromDevice::deleteInstance();
    // The folder does not exist yet, so the image can be neither opened nor made.
    simEeprom.setPath("missing/EEPROM");
    FSAI::IEepromDevice::setInstance(device = new PLA::CEepromDevice(0));
    int value = 7;
    EXPECT_FALSE(device->readHeaderWord(3, value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(device->writeHeaderWord(3, 9));
    std::filesystem::create_directory(path("missing"));
    // The same device succeeds once the folder is there. Word 3 reads 85, the value set by
    // formatting, and not the 9 of the refused write.
    ASSERT_TRUE(device->readHeaderWord(3, value));
    EXPECT_EQ(value, 85);
}

TEST_F(PLAEepromDeviceTest, RawTransfersStayInsideTheEeprom)
{
    char byte = 0;
    char two[2] = {};
    // The limit is the EEPROM's 4096 bytes, not the file's length: a newly formatted image ends at
    // 4080, and the last byte can still be read.
    EXPECT_TRUE(device->readRaw(4095, &byte, 1));
    EXPECT_FALSE(device->readRaw(4095, two, 2));
    EXPECT_FALSE(device->writeRaw(4095, two, 2));
    // Nothing is transferred for length 0, so neither the offset nor the null buffer matters.
    EXPECT_TRUE(device->readRaw(9999, nullptr, 0));
    // In 32 bits 0xFFFFFFFF + 2 is 1, which would pass a plain check of offset plus length against
    // 4096.
    EXPECT_FALSE(device->readRaw(0xFFFFFFFF, two, 2)) << "an offset that wraps";
}

TEST_F(PLAEepromDeviceTest, TheParameterBlockIsAZlibStreamBehindItsLengthWord)
{
    std::string data;
    EXPECT_FALSE(device->readParamData(data)) << "no block after formatting";

    const std::string values = "parameter values \x01\x02 parameter values";
    ASSERT_TRUE(device->writeParamData(values));
    const std::string bytes = image();
    // The casts matter where char is signed: a byte from 0x80 up would be extended with ones and
    // spoil the bytes above it.
    const uint32_t length =
        static_cast<unsigned char>(bytes[256]) | static_cast<unsigned char>(bytes[257]) << 8 |
        static_cast<unsigned char>(bytes[258]) << 16 | static_cast<unsigned char>(bytes[259]) << 24;
    // The length word counts the stream alone, not its own four bytes.
    EXPECT_EQ(length, streamOf(values).size());
    const std::string inflated =
        ziptest::run(ziptest::python() +
                     " -c '\nimport struct, sys, zlib\nd = open(sys.argv[1], \"rb\").read()\n"
                     "n = struct.unpack_from(\"<I\", d, 256)[0]\nprint(zlib.decompress(d[260:260 + "
                     "n]).hex(), end=\"\")\n"
                     "' " +
                     ziptest::shellQuote(path("EEPROM")));
    // The data is preceded inside the stream by its own size, low byte first: 36 characters give
    // 24 00. The braces make a string of these two characters; parentheses would mean a count and
    // a fill character.
    EXPECT_EQ(inflated, hex(std::string{static_cast<char>(values.size()), 0} + values));
    ASSERT_TRUE(device->readParamData(data));
    EXPECT_EQ(data, values);
}

TEST_F(PLAEepromDeviceTest, TheLongestAcceptedBlockEndsAtTheServiceAreaAndTheNextIsRefused)
{
    // Noise hardly compresses: find the data whose stream is exactly the longest that fits.
    size_t size = 2100;
    // Stops at the first size whose successor no longer fits, so `size` itself is accepted and
    // `size + 1` refused.
    while (streamOf(ziptest::noise(size + 1, 3)).size() <= PLA::CEepromDevice::MAX_STREAM_LENGTH)
        ++size;
    // The stream starts at 260 behind the length word and the service area at 2496, which leaves
    // 2236 bytes.
    ASSERT_EQ(streamOf(ziptest::noise(size, 3)).size(), 2236u);
    ASSERT_EQ(streamOf(ziptest::noise(size + 1, 3)).size(), 2237u);

    // Fills the service area from 2496 to the unique id at 4080. It is written first, so that a
    // parameter block running too far would show in it.
    const std::string service(1584, 'S');
    ASSERT_TRUE(device->writeServiceData(0, service));
    ASSERT_TRUE(device->writeParamData(ziptest::noise(size, 3)));
    std::string bytes = image();
    EXPECT_EQ(bytes.substr(256, 4), word(2236));
    EXPECT_EQ(bytes.substr(2496, 1584), service);
    std::string data;
    ASSERT_TRUE(device->readParamData(data));
    EXPECT_EQ(data, ziptest::noise(size, 3));

    EXPECT_FALSE(device->writeParamData(ziptest::noise(size + 1, 3)));
    // 2240 bytes that do not compress would reach the service objects.
    EXPECT_FALSE(device->writeParamData(ziptest::noise(2240, 3)));
    EXPECT_EQ(image(), bytes) << "a refused block leaves the EEPROM as it was";
    // Data longer than 2240 bytes is fine as long as its stream fits.
    EXPECT_TRUE(device->writeParamData(std::string(6000, 'a')));
}

TEST_F(PLAEepromDeviceTest, AnInterruptedBlockWriteReadsAsNoBlock)
{
    ASSERT_TRUE(device->writeParamData("values"));
    // All ones is what formatting leaves in the length word, so it means "no block" although the
    // old stream still follows it.
    ASSERT_TRUE(device->writeRaw(256, word(0xFFFFFFFF).data(), 4));
    std::string data = "kept";
    EXPECT_FALSE(device->readParamData(data));
    // A failed read leaves the caller's string alone.
    EXPECT_EQ(data, "kept");
    ASSERT_TRUE(device->writeRaw(256, word(5000).data(), 4));
    EXPECT_FALSE(device->readParamData(data)) << "a length past the end of the EEPROM";
    ASSERT_TRUE(device->writeRaw(256, word(3).data(), 4));
    EXPECT_FALSE(device->readParamData(data)) << "a cut stream";
}

TEST_F(PLAEepromDeviceTest, CountersAreWordsFourToTenAndANegativeWordReadsAsZero)
{
    // Each counter gets the number of its word as its value, so a counter stored in the wrong
    // place shows at once: power-on time is word 4, ZLT stitches word 10.
    FSAI::CMachineCounters counters;
    counters.setZltStitches(10);
    counters.setEmbroideryStitches(9);
    counters.setSewingStitches(8);
    counters.setZltTime(7);
    counters.setEmbroideryTime(6);
    counters.setPowerOnTime(4);
    counters.setSewingTime(5);
    ASSERT_TRUE(device->writeCounters(counters));
    std::string expected;
    for (uint32_t w = 4; w <= 10; ++w)
        expected += word(w);
    // Word 4 lies at 8 + 4 * 4 = 24, and seven words take 28 bytes.
    EXPECT_EQ(hex(image().substr(24, 28)), hex(expected));

    // Word 9 holds the embroidery stitches; the other counters must come through unchanged.
    ASSERT_TRUE(device->writeHeaderWord(9, -5));
    FSAI::CMachineCounters read;
    ASSERT_TRUE(device->readCounters(read));
    EXPECT_EQ(read.getEmbroideryStitches(), 0);
    EXPECT_EQ(read.getZltStitches(), 10);
    EXPECT_EQ(read.getPowerOnTime(), 4);
    EXPECT_EQ(read.getSewingTime(), 5);
    EXPECT_EQ(read.getZltTime(), 7);
}

TEST_F(PLAEepromDeviceTest, TheLockHandsOutTheRegisteredDevice)
{
    FSAI::IEepromDevice::CAcquire eeprom;
    EXPECT_EQ(eeprom.operator->(), device);
    EXPECT_TRUE(FSAI::IEepromDevice::hasInstance());
    // The second device is created only in the child process, so the instance registered here
    // stays as it is.
    EXPECT_DEATH(FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice()), "first");
}

TEST(PLAEepromDeviceLock, WithoutADeviceTheLockHoldsNothingAndTheArrowIsABrokenInvariant)
{
    // Set here because this test has no fixture to do it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(FSAI::IEepromDevice::hasInstance());
    FSAI::IEepromDevice::CAcquire eeprom;
    EXPECT_DEATH((void)eeprom.operator->(), "device != nullptr");
}

TEST(FSAEepRomBlockTable, EnumeratesTheSevenBlocksInIdOrderWithClass1032)
{
    FSAWin32::CEepRomBlockTable table;
    unsigned short objectId = 0;
    unsigned short classId = 0;
    EXPECT_FALSE(table.getNextBlock(objectId, classId)) << "before getFirstBlock";
    std::vector<int> ids;
    for (bool more = table.getFirstBlock(objectId, classId); more;
         more = table.getNextBlock(objectId, classId))
    {
        ids.push_back(objectId);
        EXPECT_EQ(classId, 1032);
    }
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 201, 203, 602, 701, 801}));
    // classId already holds 1032, so another value is needed to see that the call past the end
    // leaves both outputs untouched.
    classId = 5;
    EXPECT_FALSE(table.getNextBlock(objectId, classId));
    EXPECT_EQ(objectId, 801);
    EXPECT_EQ(classId, 5);

    // 202 falls in a gap between two known ids and must not be answered with a neighbour.
    EXPECT_EQ(table.findBlock(202), nullptr);
    EXPECT_EQ(table.findBlock(100), nullptr);
    EXPECT_EQ(table.findBlock(0), nullptr);
    ASSERT_NE(table.findBlock(203), nullptr);
    EXPECT_EQ(table.findBlock(203)->getSize(), 232u);
    EXPECT_EQ(table.findBlock(203)->getOffset(), 440u);
    // Offsets count from the start of the service area. The blocks end at 1256, inside its 1584
    // bytes.
    EXPECT_EQ(table.findBlock(801)->getOffset() + table.findBlock(801)->getSize(), 1256u);
}

TEST_F(PLAEepromDeviceTest, TheServiceArchiveIsKindTwoAndWritesItsBlocksInTheServiceArea)
{
    std::unique_ptr<FSAI::IArchiveAccess> archive(
        FSAI::IArchiveAccess::createArchive(2, "any name"));
    ASSERT_NE(dynamic_cast<FSAWin32::CEepRomArchiveSimulation*>(archive.get()), nullptr);

    EXPECT_FALSE(archive->write(1, 101, std::string(65, 'x')));
    ASSERT_TRUE(archive->write(1, 101, std::string(64, 'a')));
    // The class id plays no part in finding the block: 203 is written under class 7 and read back
    // below under class 0.
    ASSERT_TRUE(archive->write(7, 203, "bcd"));
    EXPECT_FALSE(archive->write(1032, 202, "x"));
    const std::string bytes = image();
    EXPECT_EQ(bytes.substr(2496, 64), std::string(64, 'a'));
    // Block 203 lies at 2496 + 440 = 2936.
    EXPECT_EQ(bytes.substr(2936, 4), "bcd\xFF") << "the slot's tail keeps its bytes";

    std::string data;
    ASSERT_TRUE(archive->read(0, 203, data));
    // A read returns the whole block of 232 bytes, not just the 3 written; the archive keeps no
    // length for the value.
    EXPECT_EQ(data, "bcd" + std::string(229, '\xFF'));
    EXPECT_FALSE(archive->read(0, 202, data));
}

TEST_F(PLAEepromDeviceTest, RemovingAServiceObjectErasesItsBlockOnly)
{
    std::unique_ptr<FSAI::IArchiveAccess> archive(FSAI::IArchiveAccess::createArchive(2, "Eeprom"));
    ASSERT_TRUE(archive->write(1032, 101, "first"));
    ASSERT_TRUE(archive->write(1032, 102, "second"));
    ASSERT_TRUE(archive->remove(1032, 102));
    EXPECT_FALSE(archive->remove(1032, 103));
    std::string data;
    // Reading a removed object still succeeds and gives an erased block, so success does not tell
    // that an object is stored.
    ASSERT_TRUE(archive->read(1032, 102, data));
    EXPECT_EQ(data, std::string(64, '\xFF'));
    ASSERT_TRUE(archive->read(1032, 101, data));
    EXPECT_EQ(data.substr(0, 5), "first");

    EXPECT_TRUE(archive->deleteAllOfClass(1000));
    ASSERT_TRUE(archive->read(1032, 101, data));
    EXPECT_EQ(data.substr(0, 5), "first") << "no object of another class lives here";
    EXPECT_TRUE(archive->deleteAllOfClass(1032));
    EXPECT_EQ(image().substr(2496, 1256), std::string(1256, '\xFF'));
}

TEST(FSAEepRomArchiveSimulation, WithoutADeviceEveryTransferFails)
{
    ASSERT_FALSE(FSAI::IEepromDevice::hasInstance());
    FSAWin32::CEepRomArchiveSimulation archive;
    std::string data;
    EXPECT_FALSE(archive.read(1032, 101, data));
    EXPECT_FALSE(archive.write(1032, 101, "x"));
    EXPECT_FALSE(archive.remove(1032, 101));
    EXPECT_FALSE(archive.deleteAllOfClass(1032));
    unsigned short objectId = 0;
    unsigned short classId = 0;
    // The enumeration comes from the fixed block table and needs no device.
    EXPECT_TRUE(archive.getFirst(objectId, classId));
    EXPECT_EQ(objectId, 101);
}

} // namespace
