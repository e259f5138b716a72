// The flash file archive: record layout on disk, rewrites that never touch the old record,
// compaction, the exchange files of an interrupted compaction and damaged files.
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/PLATraceZone.h"
#include "persistence/tests/PLAStoreTestTools.h"
#include "persistence/tests/ZIPTestTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using PLA::CFlashFileArchive;

// The tests reach one archive file in two ways: through archive objects, and as raw bytes with
// file() and put(). A record is class id, object id and total length, low byte first, then the
// data filled with zeros to a multiple of 16.
class PLAFlashArchiveTest : public plastore::CStoreFolder
{
protected:
    // A second call makes a new object that knows only what the file holds, which stands in for a
    // restart of the program.
    std::unique_ptr<CFlashFileArchive> open()
    {
        return std::make_unique<CFlashFileArchive>("Test.oba");
    }
};

namespace
{

std::string bytes(size_t n, char c)
{
    return std::string(n, c);
}

} // namespace

TEST_F(PLAFlashArchiveTest, TwentyBytesMakeOneThirtyTwoByteRecord)
{
    auto archive = open();
    const std::string data = "ABCDEFGHIJKLMNOPQRST";
    ASSERT_TRUE(archive->write(3, 7, data));
    // 8 bytes of header and 20 of data are 28, rounded up to 32 (0x20), which leaves four zeros at
    // the end.
    EXPECT_EQ(plastore::hex(file("Test.oba")),
              "0300070020000000" + plastore::hex(data) + "00000000");
    EXPECT_EQ(archive->findPosition(3, 7), 0);
    // The object id forms the upper half of the key, which also gives the order of iteration.
    EXPECT_EQ(CFlashFileArchive::makeKey(3, 7), 7u * 65536u + 3u);

    std::string read;
    ASSERT_TRUE(archive->read(3, 7, read));
    // The record stores only its rounded length, so the filling comes back with the data and the
    // caller has to know the true size.
    EXPECT_EQ(read, data + std::string(4, '\0'));
}

TEST_F(PLAFlashArchiveTest, ARewriteAppendsTheNewRecordAndOnlyThenFlagsTheOldOne)
{
    auto archive = open();
    // Makes a record of 32 bytes, with room for 24 bytes of data.
    ASSERT_TRUE(archive->write(3, 7, bytes(20, 'a')));
    // Even a value that would fit the old record is never written over it.
    ASSERT_TRUE(archive->write(3, 7, bytes(24, 'b')));
    std::string disk = file("Test.oba");
    ASSERT_EQ(disk.size(), 64u);
    // Flagging clears both ids but keeps the length, since a scan needs it to step over the
    // record. The old data stays in place.
    EXPECT_EQ(plastore::hex(disk.substr(0, 8)) + disk.substr(8, 20),
              "0000000020000000" + bytes(20, 'a'));
    EXPECT_EQ(plastore::hex(disk.substr(32, 8)) + disk.substr(40),
              "0300070020000000" + bytes(24, 'b'));

    // 25 bytes need 33 with the header and so a record of 48 (0x30). The file grows to 32 + 32 +
    // 48 = 112.
    ASSERT_TRUE(archive->write(3, 7, bytes(25, 'c')));
    disk = file("Test.oba");
    ASSERT_EQ(disk.size(), 112u);
    EXPECT_EQ(plastore::hex(disk.substr(32, 8)), "0000000020000000");
    EXPECT_EQ(plastore::hex(disk.substr(64, 8)), "0300070030000000");
    EXPECT_EQ(archive->findPosition(3, 7), 64);
    EXPECT_EQ(archive->getGarbage(), 64u);
    EXPECT_EQ(archive->getUsed(), 48u);

    // A fresh archive object finds the same state by scanning.
    auto again = open();
    std::string read;
    ASSERT_TRUE(again->read(3, 7, read));
    EXPECT_EQ(read.substr(0, 25), bytes(25, 'c'));
    EXPECT_EQ(again->getGarbage(), 64u);
}

TEST_F(PLAFlashArchiveTest, OfTwoLiveRecordsOfAnObjectTheLaterHoldsAndTheEarlierIsFlagged)
{
    // A rewrite killed after its new record went out and before the old one was flagged.
    std::string disk = std::string("\x03\x00\x07\x00\x20\x00\x00\x00", 8) + bytes(24, 'o') +
                       std::string("\x03\x00\x07\x00\x20\x00\x00\x00", 8) + bytes(24, 'n');
    // The headers contain zeros, so each literal is given its length of 8; without it the string
    // would end at the first zero.
    put("Test.oba", disk);
    {
        auto archive = open();
        std::string read;
        ASSERT_TRUE(archive->read(3, 7, read));
        EXPECT_EQ(read, bytes(24, 'n'));
        EXPECT_EQ(archive->getGarbage(), 32u);
        // The scan itself writes the flag into the file, it does not merely prefer the later
        // record in memory.
        EXPECT_EQ(plastore::hex(file("Test.oba").substr(0, 8)), "0000000020000000");
        // Removed now, the object stays removed: the earlier record cannot come back.
        ASSERT_TRUE(archive->remove(3, 7));
    }
    // Only a new object proves this, as it has to find the removal in the file.
    auto archive = open();
    std::string read;
    EXPECT_FALSE(archive->read(3, 7, read));
}

TEST_F(PLAFlashArchiveTest, CompactsOnceGarbageReachesTheThresholdAndOutweighsUse)
{
    auto archive = open();
    // Six records of 1008 bytes: removing five leaves 5040 bytes of garbage, 1008 used.
    for (unsigned short id = 1; id <= 6; ++id)
        ASSERT_TRUE(archive->write(9, id, bytes(1000, static_cast<char>('0' + id))));
    // Four removals give 4 * 1008 = 4032 bytes of garbage, and the file keeps its full length.
    for (unsigned short id = 1; id <= 4; ++id)
        ASSERT_TRUE(archive->remove(9, id));
    EXPECT_EQ(archive->getGarbage(), 4032u) << "below the threshold: no compaction";
    EXPECT_EQ(file("Test.oba").size(), 6u * 1008u);

    // The fifth brings the garbage to 5040 and triggers the compaction inside remove(), so the
    // counts below already describe the new file.
    ASSERT_TRUE(archive->remove(9, 5));
    EXPECT_EQ(archive->getGarbage(), 0u);
    EXPECT_EQ(archive->getUsed(), 1008u);
    EXPECT_EQ(file("Test.oba").size(), 1008u);
    // Compaction works through these two exchange files and must leave neither behind.
    EXPECT_FALSE(has("xxTest.oba"));
    EXPECT_FALSE(has("yyTest.oba"));
    std::string read;
    // The surviving record has moved to the start of the file, so the archive must have taken over
    // its new position.
    ASSERT_TRUE(archive->read(9, 6, read));
    EXPECT_EQ(read.substr(0, 1000), bytes(1000, '6'));
    EXPECT_FALSE(archive->read(9, 5, read));
}

TEST_F(PLAFlashArchiveTest, GarbageBelowAQuarterOfTheUseIsKept)
{
    auto archive = open();
    for (unsigned short id = 1; id <= 30; ++id)
        ASSERT_TRUE(archive->write(9, id, bytes(1000, 'x')));
    // Leaves as much garbage as the compaction in the test above, but with 25 records in use
    // instead of one. Four times 5040 is 20160, less than 25200, so the file is not rewritten.
    for (unsigned short id = 1; id <= 5; ++id)
        ASSERT_TRUE(archive->remove(9, id));
    // 5040 bytes of garbage, 25200 used: more than four times the garbage.
    EXPECT_EQ(archive->getGarbage(), 5040u);
    EXPECT_EQ(file("Test.oba").size(), 30u * 1008u);
}

TEST_F(PLAFlashArchiveTest, DeletingAllOfAClassCompactsAndDropsItsRecords)
{
    auto archive = open();
    ASSERT_TRUE(archive->write(5, 1, "five-one"));
    ASSERT_TRUE(archive->write(6, 1, "six-one"));
    ASSERT_TRUE(archive->write(5, 2, "five-two"));
    ASSERT_TRUE(archive->deleteAllOfClass(5));
    // Dropping a class compacts at once, however little garbage there is. What remains is
    // "six-one": 8 + 7 = 15 bytes, rounded up to 16.
    EXPECT_EQ(file("Test.oba").size(), 16u);
    EXPECT_EQ(file("Test.oba").substr(0, 4), std::string("\x06\x00\x01\x00", 4));

    ASSERT_TRUE(archive->deleteAllOfClass(6));
    EXPECT_EQ(file("Test.oba"), std::string(8, '\0')) << "an empty compacted archive";
    auto again = open();
    unsigned short objId = 0, clsId = 0;
    EXPECT_FALSE(again->getFirst(objId, clsId));
    ASSERT_TRUE(again->write(6, 3, "later"));
    // A class without records is dropped successfully and leaves the others alone.
    ASSERT_TRUE(again->deleteAllOfClass(1));
    std::string read;
    EXPECT_TRUE(again->read(6, 3, read));
}

TEST_F(PLAFlashArchiveTest, DroppingAClassWithoutRoomForTheCompactedCopyIsRefused)
{
    // A disk with no room left: the size rule keeps the archive as it is.
    class CNoRoom : public FSAWin32::CFileAccessFactory
    {
    public:
        // Only the reported space differs; the other file operations work as before, so the
        // refusal comes from the size rule and not from a failing write.
        float getFreeSpace() override { return 0.0f; }
    };
    auto archive = open();
    ASSERT_TRUE(archive->write(5, 1, "five-one"));
    ASSERT_TRUE(archive->write(6, 1, "six-one"));
    const std::string before = file("Test.oba");
    FSAI::IAbstractFactory::deleteInstance();
    // Exchanged after the writes, which still had the usual factory. The open archive asks the new
    // one when it has to judge the room.
    FSAI::IAbstractFactory::setInstance(new CNoRoom);
    EXPECT_FALSE(archive->deleteAllOfClass(5)) << "nothing was dropped";
    EXPECT_EQ(file("Test.oba"), before);
    std::string read;
    EXPECT_TRUE(archive->read(5, 1, read));
    // A class that has nothing here needs no room to be dropped.
    EXPECT_TRUE(archive->deleteAllOfClass(7));
}

TEST_F(PLAFlashArchiveTest, AFileOfZerosIsOneDataErrorWhileAnEmptyArchiveIsNone)
{
    put("Test.oba", std::string(8, '\0'));
    // The count runs on for the whole process, so tests compare it with a value taken beforehand.
    uint32_t errors = PLA::getDataErrorCount();
    {
        auto archive = open();
        unsigned short objId = 0, clsId = 0;
        EXPECT_FALSE(archive->getFirst(objId, clsId));
    }
    EXPECT_EQ(PLA::getDataErrorCount(), errors) << "the archive writes this itself";

    put("Test.oba", std::string(4096, '\0'));
    auto archive = open();
    unsigned short objId = 0, clsId = 0;
    EXPECT_FALSE(archive->getFirst(objId, clsId));
    EXPECT_EQ(PLA::getDataErrorCount(), errors + 1);
    // Sealed as one deleted record after the first header: later stores are found again.
    ASSERT_TRUE(archive->write(2, 3, "after"));
    auto again = open();
    std::string read;
    EXPECT_TRUE(again->read(2, 3, read));
    // The seal is in the file, so the new scan steps over it and does not count the damage again.
    EXPECT_EQ(PLA::getDataErrorCount(), errors + 1);
}

TEST_F(PLAFlashArchiveTest, IteratesByObjectIdThenClassId)
{
    auto archive = open();
    // write() takes the class id first, getFirst() and getNext() give the object id first. This
    // record of class 2 and object 1 therefore appears as {1, 2}.
    ASSERT_TRUE(archive->write(2, 1, "a"));
    ASSERT_TRUE(archive->write(1, 2, "b"));
    ASSERT_TRUE(archive->write(1, 1, "c"));
    std::vector<std::pair<int, int>> seen;
    unsigned short objId = 0, clsId = 0;
    for (bool more = archive->getFirst(objId, clsId); more; more = archive->getNext(objId, clsId))
        seen.emplace_back(objId, clsId);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}}));
}

TEST_F(PLAFlashArchiveTest, InterruptedCompactionIsFinishedOrUndoneAtTheNextScan)
{
    {
        // The scope ends the archive object before its file is renamed below.
        auto archive = open();
        ASSERT_TRUE(archive->write(4, 4, "kept"));
    }
    // Cut after the first rename: the archive lives on in "yy", beside a finished "xx".
    std::filesystem::rename(path("Test.oba"), path("yyTest.oba"));
    // The content is no valid archive, so reading "kept" proves that "yy" was taken back and "xx"
    // thrown away.
    put("xxTest.oba", "half a compaction");
    {
        auto archive = open();
        std::string read;
        ASSERT_TRUE(archive->read(4, 4, read));
        EXPECT_EQ(read.substr(0, 4), "kept");
        EXPECT_FALSE(has("yyTest.oba"));
        EXPECT_FALSE(has("xxTest.oba"));
    }
    // Cut after the second rename: a stale "yy" would block every later compaction.
    put("yyTest.oba", "stale");
    // Here both the archive and "yy" exist. The archive under its proper name wins, and its first
    // use removes the other.
    auto archive = open();
    ASSERT_TRUE(archive->write(5, 1, "x"));
    EXPECT_FALSE(has("yyTest.oba"));
    // Runs a real compaction, which needs the "yy" name to be free again.
    ASSERT_TRUE(archive->deleteAllOfClass(5));
    std::string read;
    EXPECT_TRUE(archive->read(4, 4, read));
}

TEST_F(PLAFlashArchiveTest, ARecordCutShortEndsTheScanWithADataErrorAndLaterAppendsSurvive)
{
    {
        // Two records of 48 bytes each, so the damage added below starts at 96.
        auto archive = open();
        ASSERT_TRUE(archive->write(1, 1, bytes(40, 'a')));
        ASSERT_TRUE(archive->write(1, 2, bytes(40, 'b')));
    }
    // An append cut short: a header that promises 64 bytes, and only 20 of them.
    std::string disk = file("Test.oba");
    disk += std::string("\x01\x00\x03\x00\x40\x00\x00\x00", 8) + bytes(12, 'c');
    put("Test.oba", disk);

    const uint32_t errors = PLA::getDataErrorCount();
    {
        auto archive = open();
        std::string read;
        ASSERT_TRUE(archive->read(1, 2, read));
        EXPECT_FALSE(archive->read(1, 3, read));
        EXPECT_EQ(PLA::getDataErrorCount(), errors + 1);
        // This append must not end up behind a header that still promises 64 bytes, or the next
        // scan would take it for part of that record.
        ASSERT_TRUE(archive->write(1, 4, bytes(10, 'd')));
    }
    auto archive = open();
    std::string read;
    ASSERT_TRUE(archive->read(1, 4, read));
    EXPECT_EQ(read.substr(0, 10), bytes(10, 'd'));
    EXPECT_TRUE(archive->read(1, 1, read));
    EXPECT_EQ(PLA::getDataErrorCount(), errors + 1) << "the damage was sealed once";
}

TEST_F(PLAFlashArchiveTest, DamagedLengthsAndShortHeadersAreDataErrors)
{
    // Each tail follows one good record. The third promises 0x00200000 bytes in a file of 32. The
    // fourth has the eight zeros that mean an empty archive, but these count only at the start of
    // the file.
    const std::vector<std::string> tails = {
        std::string("\x01\x00", 2),                                         // header cut short
        std::string("\x01\x00\x09\x00\x04\x00\x00\x00", 8),                 // length below a header
        std::string("\x01\x00\x09\x00\x00\x00\x20\x00", 8) + bytes(8, 'z'), // beyond the file
        bytes(8, '\0') + bytes(8, 'z'), // no length after the start
    };
    for (const std::string& tail : tails)
    {
        // Empties the file, so each round starts without the last round's records.
        put("Test.oba", "");
        {
            auto archive = open();
            ASSERT_TRUE(archive->write(2, 2, "good"));
        }
        // "good" takes 8 + 4 = 12 bytes, rounded up to 16, so the tail begins right behind the
        // intact record.
        put("Test.oba", file("Test.oba").substr(0, 16) + tail);
        auto archive = open();
        std::string read;
        EXPECT_TRUE(archive->read(2, 2, read));
        EXPECT_FALSE(archive->read(2, 9, read));
        ASSERT_TRUE(archive->write(2, 3, "after"));
        // The new scan must get past the damaged place to find the record appended after it.
        auto again = open();
        EXPECT_TRUE(again->read(2, 3, read));
    }
}

TEST_F(PLAFlashArchiveTest, RecordsAreWalkedAndReadByAnIndependentReader)
{
    auto archive = open();
    ASSERT_TRUE(archive->write(7, 1, "first object"));
    ASSERT_TRUE(archive->write(8, 1, bytes(100, 'q')));
    ASSERT_TRUE(archive->remove(7, 1));
    ASSERT_TRUE(archive->write(7, 2, "second"));
    // Walks the file by the stored lengths alone, going on by 8 where the length is zero, and
    // skips records with a cleared id.
    const std::string listing =
        ziptest::run(ziptest::python() +
                     " -c '\n"
                     "import struct, sys\n"
                     "d = open(sys.argv[1], \"rb\").read(); p = 0\n"
                     "while p < len(d):\n"
                     "    c, o, n = struct.unpack_from(\"<HHI\", d, p)\n"
                     "    if c and o: print(c, o, n, d[p + 8:p + n].rstrip(b\"\\0\").decode())\n"
                     "    p += n or 8\n"
                     "' " +
                     ziptest::shellQuote(path("Test.oba")));
    // Records come in file order, not in key order. The lengths include header and filling: 108
    // becomes 112 and 14 becomes 16.
    EXPECT_EQ(listing, "8 1 112 " + bytes(100, 'q') + "\n7 2 16 second\n");
}

TEST_F(PLAFlashArchiveTest, BrokenInvariantsStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto archive = open();
    // A zero id marks a removed record, so an object stored under one would be lost at the next
    // scan. The pattern accepts any line number but needs the exact text of the condition.
    EXPECT_DEATH(archive->write(0, 1, "x"),
                 "CFlashFileArchive\\.cpp:[0-9]+\\) clsId != 0 && objId != 0");
    EXPECT_DEATH(archive->write(1, 0, "x"),
                 "CFlashFileArchive\\.cpp:[0-9]+\\) clsId != 0 && objId != 0");
    // The limit itself is already too long, even before the header is added.
    EXPECT_DEATH(archive->write(1, 1, std::string(CFlashFileArchive::RECORD_LIMIT, 'x')),
                 "CFlashFileArchive\\.cpp:[0-9]+\\) data\\.size\\(\\) < RECORD_LIMIT && length < "
                 "RECORD_LIMIT");
}
