// The EEPROM parameter archive over a real EEPROM image and backup file: the block's bytes,
// which copy is read at the start, the display words, and when the archive writes.
#include "emulator/tests/PFESimEeprom.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/tests/ParameterTestSupport.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CEepromDevice.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CObj2ByteStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using PARI::CParameterEEPromArchive;
using PARI::CVariant;
using PARI::CVariantPtr;

// A block of two values: 139 long 5 and 261 bool true.
const std::string TWO_VALUES("\x02\x00\x00\x00"
                             "\x8B\x00\x02\x00\x05\x00\x00\x00"
                             "\x05\x01\x01\x00\x01\x00",
                             18);

// Lowercase digits, so that the result can be compared with Python's hex() output. The loop
// variable must be unsigned: 0x8B has to split into 8 and 11, while a signed char would give a
// negative index.
std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Gives each test a simulated EEPROM and a data folder of its own, and installs the factory and
// the device as global instances. The members exist before the constructor body runs and outlive
// the destructor body, so the instances never outlast what they work on.
class EEPromArchiveTest : public ParameterTest
{
protected:
    EEPromArchiveTest()
    {
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        attachDevice();
    }
    ~EEPromArchiveTest() override
    {
        // Taken down in the reverse of the order of use: the archive goes before the device and
        // the file factory it works with.
        CParameterEEPromArchive::deleteInstance();
        // Some tests delete the device themselves to play a machine without one, hence the
        // question first.
        if (FSAI::IEepromDevice::hasInstance())
            FSAI::IEepromDevice::deleteInstance();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // Also called in the middle of a test to bring a device back after it was deleted.
    void attachDevice() { FSAI::IEepromDevice::setInstance(device = new PLA::CEepromDevice(0)); }

    // The archive as the next start of the program finds it.
    CParameterEEPromArchive* restart()
    {
        // Throws away the values held in memory, so the new instance has to load them from the
        // EEPROM or the backup. Archive pointers fetched earlier are dead after this and must be
        // replaced by the returned one.
        CParameterEEPromArchive::deleteInstance();
        return CParameterEEPromArchive::getInstance();
    }

    std::string backup() const { return folder.read("AppData/ParamEEPromBackup.bin"); }
    bool hasBackup() const { return folder.has("AppData/ParamEEPromBackup.bin"); }

    // python3's inflation of the EEPROM's block, in hex, without the string's length.
    std::string eepromBlock() const
    {
        // Reads the image file directly, so the check does not depend on the program's own reader.
        // The 32-bit length sits at offset 256 and the compressed data follows at 260. A length of
        // 0xFFFFFFFF means that no block was written and gives "none". The slice from 2 drops the
        // two length bytes in front of the inflated text.
        return ziptest::run(
            ziptest::python() +
            " -c '\nimport struct, sys, zlib\nd = open(sys.argv[1], \"rb\").read()\n"
            "n = struct.unpack_from(\"<I\", d, 256)[0]\n"
            "print(\"none\" if n == 0xFFFFFFFF else zlib.decompress(d[260:260 + n])[2:].hex(), "
            "end=\"\")\n"
            "' " +
            ziptest::shellQuote(folder.data() + "/EEPROM"));
    }

    void writeEepromBlock(const std::string& block)
    {
        // Held only for this function, so the device is given back before the test restarts the
        // archive. A failed ASSERT_TRUE leaves just this helper, not the calling test.
        FSAI::IEepromDevice::CAcquire eeprom;
        ASSERT_TRUE(eeprom->writeParamData(block));
    }

    // A missing value becomes a readable text, so the comparison fails with a message where
    // dereferencing null would stop the program.
    static std::string text(const CVariantPtr& value)
    {
        return value.isNull() ? "(none)" : value->getString();
    }

    // Declared ahead of the simulated EEPROM, so the folder is created first and removed last.
    WinTestFolder folder;
    PFETest::CSimEeprom simEeprom;
    PLA::CEepromDevice* device = nullptr;
};

TEST_F(EEPromArchiveTest, TheValuesCollectionIsIdTypeAndValuePerParameter)
{
    PARI::CRwParamSet set;
    PARI::CParameterHandle speed(new PARI::CParameter(139));
    // The values are put into the TEMP layer, and the streamer writes them from there.
    speed->setTempValue(new CVariant(int32_t{5}));
    set.addParameter(speed);
    PARI::CParameterHandle done(new PARI::CParameter(261));
    done->setTempValue(new CVariant(true));
    set.addParameter(done);

    std::string bytes;
    SERI::CBinaryBufferWriter writer(&bytes);
    SERI::CObj2ByteStream streamer(&writer, nullptr);
    CParameterEEPromArchive::CValueStreamer values("Values", set);
    streamer.stream(values);
    // The bytes may be compared only after the flush, since the streamer can still hold some back.
    // They are a four-byte count, then two bytes of id, two of type and the value for each record,
    // low byte first. The long record takes 8 bytes and the bool 6, which with the count makes 18.
    streamer.flush();
    EXPECT_EQ(hexOf(bytes), hexOf(TWO_VALUES));
}

TEST_F(EEPromArchiveTest, SynchronisingWritesTheBlockAndTheSameBytesAsBackup)
{
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    // Written with 261 before 139, yet the expected block starts with 139: records are ordered by
    // id and not by the time of writing.
    archive->writeValue(261, new CVariant(true));
    archive->writeValue(139, new CVariant(int32_t{5}));
    EXPECT_TRUE(archive->isDirty());
    archive->synchronizeEEProm();
    EXPECT_FALSE(archive->isDirty());
    EXPECT_EQ(eepromBlock(), hexOf(TWO_VALUES));
    // The backup holds the records uncompressed, so it is compared directly, while the EEPROM copy
    // had to be inflated first.
    EXPECT_EQ(hexOf(backup()), hexOf(TWO_VALUES));

    archive = restart();
    EXPECT_EQ(archive->readValue(139)->getLong(), 5);
    EXPECT_TRUE(archive->readValue(261)->getBool());
    // An id that was never written gives a null pointer, which differs from the empty variant of a
    // parameter stored without a value.
    EXPECT_TRUE(archive->readValue(140).isNull());
    EXPECT_FALSE(archive->isDirty());
}

TEST_F(EEPromArchiveTest, AParameterWithoutValueIsWrittenAsTypeZeroAndReadBackEmpty)
{
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    // A null value still produces a record: count 1, id 139 (8b), type 0 and no value bytes, eight
    // bytes in all.
    archive->writeValue(139, CVariantPtr());
    archive->synchronizeEEProm();
    EXPECT_EQ(hexOf(backup()), "010000008b000000");
    archive = restart();
    CVariantPtr value = archive->readValue(139);
    // The record makes the difference on reading: the id is known and gives an empty variant,
    // where an unwritten id would give null.
    ASSERT_FALSE(value.isNull());
    EXPECT_TRUE(value->isEmpty());
}

TEST_F(EEPromArchiveTest, TheBackupFileIsReadWhenTheEepromHasNoBlockOrAnEmptyOne)
{
    folder.write("AppData/ParamEEPromBackup.bin", TWO_VALUES);
    EXPECT_EQ(restart()->readValue(139)->getLong(), 5) << "no block after formatting";

    // The explicit length is needed because the text would otherwise end at its first zero byte. A
    // count of zero is treated like a missing block, so the backup written above still answers.
    writeEepromBlock(std::string("\0\0\0\0", 4));
    EXPECT_EQ(restart()->readValue(139)->getLong(), 5) << "a block of zero records";

    // With the device gone the backup file is the only source left.
    FSAI::IEepromDevice::deleteInstance();
    EXPECT_EQ(restart()->readValue(139)->getLong(), 5) << "no device";
}

TEST_F(EEPromArchiveTest, TheEepromBlockWinsOverAnOlderBackup)
{
    writeEepromBlock(TWO_VALUES);
    // This backup holds 7 for id 139, so the 5 read below can only have come from the EEPROM.
    folder.write("AppData/ParamEEPromBackup.bin",
                 std::string("\x01\x00\x00\x00\x8B\x00\x02\x00\x07\x00\x00\x00", 12));
    EXPECT_EQ(restart()->readValue(139)->getLong(), 5);
}

TEST_F(EEPromArchiveTest, KeysWithoutTheEepromFlagAndValuesOfTheWrongTypeAreDroppedAtLoad)
{
    // Id 1 is kept in the user's sets only; 140 holds a string where its key wants a long; 600
    // is no key at all.
    std::string block("\x05\x00\x00\x00", 4);
    // The count above announces five records, of which three are dropped. Each dropped one must
    // still be consumed at its full length, or the following records would be read from the wrong
    // place; the valid 139 and 261 stand behind dropped ones to show this.
    block += std::string("\x01\x00\x02\x00\x09\x00\x00\x00", 8);
    block += std::string("\x8B\x00\x02\x00\x05\x00\x00\x00", 8);
    // A text record has a two-byte length before its characters and no terminator, here 2 and
    // "hi".
    block += std::string("\x8C\x00\x04\x00\x02\x00hi", 8);
    block += std::string("\x58\x02\x02\x00\x01\x00\x00\x00", 8);
    block += std::string("\x05\x01\x01\x00\x01\x00", 6);
    writeEepromBlock(block);
    CParameterEEPromArchive* archive = restart();
    EXPECT_TRUE(archive->readValue(1).isNull());
    EXPECT_TRUE(archive->readValue(140).isNull());
    EXPECT_TRUE(archive->readValue(600).isNull());
    EXPECT_EQ(archive->readValue(139)->getLong(), 5);
    EXPECT_TRUE(archive->readValue(261)->getBool());
}

TEST_F(EEPromArchiveTest, ATruncatedOrGarbledBlockGivesWhatCameWhole)
{
    // Names a damaged block and tells which of the two usual ids must survive it.
    struct Case
    {
        const char* what;
        std::string block;
        bool has139;
        bool has261;
    };
    // Reading stops at the first record that is not complete. Cut to 15 bytes, the block keeps the
    // count and the 8 bytes of 139 but only 3 bytes of 261. An unknown type ends it too, as its
    // value has no known length, while an excessive count just runs until the data ends. The text
    // is a separate literal because a hex escape would swallow the letters a to f after it.
    const Case cases[] = {
        {"cut in the second record", TWO_VALUES.substr(0, 15), true, false},
        {"cut in the count", TWO_VALUES.substr(0, 2), false, false},
        {"unknown type code", std::string("\x01\x00\x00\x00\x8B\x00\x63\x00\x05\x00\x00\x00", 12),
         false, false},
        {"negative count", std::string("\xFF\xFF\xFF\xFF", 4), false, false},
        {"count beyond the records", std::string("\xFF\xFF\xFF\x7F", 4) + TWO_VALUES.substr(4),
         true, true},
        {"a string cut short",
         std::string("\x02\x00\x00\x00\x8B\x00\x02\x00\x05\x00\x00\x00\x1C\x01\x04\x00\x09\x00"
                     "abcdefgh",
                     26),
         true, false},
        {"a string cut by one byte",
         TWO_VALUES.substr(0, 12) + std::string("\x1C\x01\x04\x00\x0A\x00"
                                                "abcdefgh",
                                                14),
         true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The EEPROM has no block in this test, so each round loads its damaged data from the
        // backup file.
        folder.write("AppData/ParamEEPromBackup.bin", c.block);
        CParameterEEPromArchive* archive = restart();
        EXPECT_EQ(!archive->readValue(139).isNull(), c.has139);
        EXPECT_EQ(!archive->readValue(261).isNull(), c.has261);
        // The two text records announce 9 and 10 characters with only 8 present. Id 284 must then
        // be missing altogether and not hold a shortened text.
        EXPECT_TRUE(archive->readValue(284).isNull());
    }
}

TEST_F(EEPromArchiveTest, AfterAFailedBlockWriteTheNewerBackupWinsAtTheNextStart)
{
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    archive->writeValue(284, new CVariant("old dealer"));
    // Puts a valid block into the EEPROM first, so that after the failed write there is an older
    // copy that could wrongly be preferred.
    archive->synchronizeEEProm();
    ASSERT_FALSE(archive->isDirty());

    // Noise does not compress: the block would reach the service area and is refused.
    const std::string big = ziptest::noise(2300, 11);
    archive->writeValue(284, new CVariant(big));
    // The backup is written although the block is refused, which makes it the newer copy, and the
    // archive stays dirty.
    archive->synchronizeEEProm();
    EXPECT_TRUE(archive->isDirty()) << "the block write is tried again";
    std::string block;
    {
        FSAI::IEepromDevice::CAcquire eeprom;
        ASSERT_TRUE(eeprom->readParamData(block));
    }
    // The text can be searched for directly because readParamData returns the block already
    // inflated.
    EXPECT_NE(block.find("old dealer"), std::string::npos) << "the EEPROM keeps the old block";
    EXPECT_NE(backup().find(big), std::string::npos);

    // The EEPROM still holds a valid block, which would normally win. The failed write must
    // therefore be remembered outside the deleted archive for the backup to be chosen.
    archive = restart();
    // Compared inside EXPECT_TRUE so that a failure does not print 2300 bytes of noise.
    EXPECT_TRUE(text(archive->readValue(284)) == big);

    // Once a block write succeeds again the EEPROM is the newer copy.
    archive->writeValue(284, new CVariant("new dealer"));
    archive->synchronizeEEProm();
    EXPECT_FALSE(archive->isDirty());
    // Plants a different value in the backup. Reading "new dealer" afterwards shows that the
    // successful write restored the EEPROM's precedence.
    folder.write("AppData/ParamEEPromBackup.bin",
                 std::string("\x01\x00\x00\x00\x1C\x01\x04\x00\x03\x00old", 13));
    EXPECT_EQ(text(restart()->readValue(284)), "new dealer");
}

TEST_F(EEPromArchiveTest, DisplayValuesLiveInHeaderWordsAndLeaveTheArchiveClean)
{
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    EXPECT_EQ(archive->readValue(74)->getLong(), 35) << "as formatted";
    archive->writeValue(74, new CVariant(int32_t{40}));
    archive->writeValue(75, new CVariant(int32_t{61}));
    // These ids go straight to the device, 74 to header word 2 and 75 to word 3, so nothing is
    // left for synchronizeEEProm to do.
    EXPECT_FALSE(archive->isDirty());
    EXPECT_EQ(archive->readValue(74)->getLong(), 40);
    int word = 0;
    {
        // The block limits how long the device is held, so it is released before the archive is
        // used again.
        FSAI::IEepromDevice::CAcquire eeprom;
        ASSERT_TRUE(eeprom->readHeaderWord(2, word));
        EXPECT_EQ(word, 40);
        ASSERT_TRUE(eeprom->readHeaderWord(3, word));
        EXPECT_EQ(word, 61);
    }
    archive->synchronizeEEProm();
    EXPECT_FALSE(hasBackup());

    // Without a device the values are dropped and the value set answers.
    FSAI::IEepromDevice::deleteInstance();
    // The value has nowhere to go and is not kept in the value set either, so the read gives null
    // and not 20.
    archive->writeValue(74, new CVariant(int32_t{20}));
    EXPECT_TRUE(archive->readValue(74).isNull());
}

TEST_F(EEPromArchiveTest, OnlyAChangedValueMakesTheArchiveWrite)
{
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    // A clean archive touches neither copy: no backup file appears and the EEPROM stays without a
    // block.
    archive->synchronizeEEProm();
    EXPECT_FALSE(hasBackup());
    EXPECT_EQ(eepromBlock(), "none");

    archive->writeValue(139, new CVariant(int32_t{5}));
    archive->synchronizeEEProm();
    // Empties the file as a marker. Any write by the next synchronisation would fill it again.
    folder.write("AppData/ParamEEPromBackup.bin", "");
    // A new variant object holding the same 5: values are compared by content, so the archive
    // stays clean.
    archive->writeValue(139, new CVariant(int32_t{5}));
    EXPECT_FALSE(archive->isDirty());
    archive->synchronizeEEProm();
    EXPECT_EQ(backup(), "") << "an equal value changes nothing";
    archive->writeValue(139, new CVariant(int32_t{6}));
    EXPECT_TRUE(archive->isDirty());
}

TEST_F(EEPromArchiveTest, WithoutADeviceNothingIsWrittenAndTheValuesStayDirty)
{
    FSAI::IEepromDevice::deleteInstance();
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    archive->writeValue(139, new CVariant(int32_t{5}));
    // Without a device even the backup is left alone, and the dirty state keeps the value pending
    // for a later attempt.
    archive->synchronizeEEProm();
    EXPECT_TRUE(archive->isDirty());
    EXPECT_FALSE(hasBackup());
    attachDevice();
    // The same call succeeds once a device is back, without the value being written to the archive
    // again. The block holds one record: id 139, type 2, value 5.
    archive->synchronizeEEProm();
    EXPECT_FALSE(archive->isDirty());
    EXPECT_EQ(eepromBlock(), "010000008b00020005000000");
}

} // namespace
