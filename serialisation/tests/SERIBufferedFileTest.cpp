/*
 * Exercises reading and writing through real files in a test folder, where AppData plays the
 * current folder and its subfolders V and PC_CARD stand for a drive and a memory card. Records go
 * through an object streamer into a buffered file writer and come back through a buffered file
 * reader. Other cases follow how a name is searched, when a found file is copied into the current
 * folder, and which names are refused. The last ones cover the binary reader's end of file,
 * container members and stopping a long read.
 */
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAWin32/CFileReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CBinaryReader.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/CBufferedFileWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/tests/SERIFaultyFiles.h"
#include "serialisation/tests/SERIFilesTestSupport.h"

#include <gtest/gtest.h>

using SERIFilesTest::CRecord;
using SERIFilesTest::reports;

class SERIBufferedFile : public SERIFilesTest::FilesFixture
{
protected:
    // A record big enough to move the binary reader's window several times.
    static void fillLarge(CRecord& record)
    {
        // fill supplies the small attributes; the list and the text are then replaced. 6000 values
        // of 4 bytes and 9000 characters make 33000 bytes, above the 32768 the round trip test
        // asks for.
        record.fill();
        record.list.clear();
        for (int32_t i = 0; i < 6000; ++i)
            record.list.push_back(i * 7 - 3000);
        record.text = std::string(9000, 'z');
    }

    // The streamer is declared after the file and so destroyed before it. The file itself closes
    // on return, which is why callers can read it from the folder straight afterwards.
    static bool writeRecord(const std::string& name, CRecord& record)
    {
        SERI::CBufferedFileWriter file(name, true);
        if (!file.isOk())
            return false;
        SERI::CObj2ByteStream streamer(&file, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(record));
        return streamer.isOk();
    }

    // The caller opens the file, so each test chooses location and import itself. A file that did
    // not open counts as a failed read and leaves the record alone.
    static bool readRecord(SERI::CBufferedFileReader& file, CRecord& record)
    {
        if (!file.isOk())
            return false;
        SERI::CByteStream2Obj streamer(&file, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(record));
        return streamer.isOk();
    }
};

TEST_F(SERIBufferedFile, BinaryObjectFileRoundTripsThroughTheWindow)
{
    CRecord written;
    fillLarge(written);
    ASSERT_TRUE(writeRecord("Record.bin", written));
    // Larger than the output string's threshold: the file was written in several blocks.
    std::string inMemory;
    {
        SERI::CBinaryBufferWriter writer(&inMemory);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(written));
    }
    // Guards the test data: if the record shrank below this size, the round trip would no longer
    // cover a file written in several blocks.
    EXPECT_GT(inMemory.size(), 32768u);
    EXPECT_EQ(folder.read("AppData/Record.bin"), inMemory);

    // Spelled in another case than the name used for writing; the file must be found all the same.
    SERI::CBufferedFileReader file("record.BIN", "", 3, false);
    CRecord read;
    ASSERT_TRUE(readRecord(file, read));
    EXPECT_EQ(read.list, written.list);
    EXPECT_EQ(read.text, written.text);
    ASSERT_NE(read.made, nullptr);
    EXPECT_EQ(read.made->y, 20);
}

TEST_F(SERIBufferedFile, TextFileRoundTripsValues)
{
    {
        // The block closes the file before it is opened for reading.
        SERI::CBufferedFileWriter file(0, "values.txt", false);
        ASSERT_TRUE(file.isOk());
        // The quotes inside the text would end the string early if the writer did not mark them
        // and the reader did not undo that.
        file.write(int32_t(-42)).write(std::string("a \"quoted\" text"));
    }
    SERI::CBufferedFileReader file("values.txt", "", 1, false);
    ASSERT_TRUE(file.isOk());
    int32_t number = 0;
    std::string text;
    file.read(number).read(text);
    EXPECT_EQ(number, -42);
    EXPECT_EQ(text, "a \"quoted\" text");
}

TEST_F(SERIBufferedFile, FileIsFoundUnderPathThenExternalMediaThenBaseName)
{
    // Each file exists in one place only, so the content read tells which step of the search found
    // it.
    folder.write("AppData/V/Sub/direct.txt", "\"direct\"");
    folder.write("AppData/PC_CARD/AppData/media.txt", "\"media\"");
    folder.write("AppData/local.txt", "\"local\"");
    // The first two rows reach the same file, once with the folder in the location and once in the
    // name, with the drive letter in either case. media.txt is not under V:\Sub and is found on
    // the card, local.txt is found by its base name after its folder fails, and missing.txt leaves
    // the text empty.
    const struct
    {
        const char* name;
        const char* location;
        const char* content;
    } cases[] = {
        {"direct.txt", "V:\\Sub", "direct"},
        {"Sub\\direct.txt", "v:\\", "direct"},
        {"media.txt", "V:\\Sub", "media"},
        {"Elsewhere\\local.txt", "", "local"},
        {"missing.txt", "", ""},
    };
    for (const auto& c : cases)
    {
        SERI::CBufferedFileReader file(c.name, c.location, 2, false);
        std::string text;
        if (file.isOk())
            file.read(text);
        EXPECT_EQ(text, c.content) << c.name;
    }
    // Without the import argument nothing is copied.
    EXPECT_FALSE(folder.has("AppData/media.txt"));
    // Neither the file from the drive nor the one from the card may have appeared in the current
    // folder.
    EXPECT_FALSE(folder.has("AppData/direct.txt"));

    // Read for the machine only (a script), the card is neither a fallback nor a path.
    const struct
    {
        const char* name;
        const char* location;
        const char* content;
    } machineOnly[] = {
        {"direct.txt", "V:\\Sub", "direct"},     {"media.txt", "V:\\Sub", ""},
        {"Elsewhere\\local.txt", "", "local"},   {"AppData\\media.txt", "PC_CARD", ""},
        {"PC_CARD\\AppData\\media.txt", "", ""},
    };
    for (const auto& c : machineOnly)
    {
        // The same media.txt that the loop above found now yields an empty text, and so do the two
        // rows that spell out the card's folder in the location or in the name.
        SERI::CBufferedFileReader file(c.name, c.location, 2, false,
                                       SERI::EFileSource::eMachineOnly);
        std::string text;
        if (file.isOk())
            file.read(text);
        EXPECT_EQ(text, c.content) << c.name;
    }
}

TEST_F(SERIBufferedFile, ImportCopiesUnderTheBaseNameIntoTheCurrentFolderOnly)
{
    CRecord written;
    written.fill();
    // Creates the card's folder, so that the record can be written into it next.
    folder.write("AppData/PC_CARD/AppData/dummy", "");
    ASSERT_TRUE(writeRecord("PC_CARD\\AppData\\Imported.bin", written));
    folder.write("AppData/V/Sub/direct.txt", "\"direct\"");
    const std::string card = folder.read("AppData/PC_CARD/AppData/Imported.bin");
    // The card's bytes are read, and kept only once the machine trusts them.
    for (bool listed : {false, true})
    {
        // The list holds one digest per line, computed from the exact bytes on the card. Changing
        // the card file afterwards would make the entry useless.
        if (listed)
            folder.write("AppData/trusted-imports.txt",
                         FSAI::CTrustList::digestOf(card.data(), card.size()) + "\n");
        SERI::CBufferedFileReader file("Imported.bin", "", 3, true);
        CRecord read;
        ASSERT_TRUE(readRecord(file, read));
        EXPECT_EQ(read.longValue, written.longValue);
        // The read succeeds in both rounds; only the copy depends on the list.
        EXPECT_EQ(folder.has("AppData/Imported.bin"), listed);
    }
    EXPECT_EQ(folder.read("AppData/Imported.bin"), card);
    // The copy is prepared under the suffix .new, and no such file may remain once it is done.
    EXPECT_FALSE(folder.has("AppData/Imported.bin.new"));
    // An older local file under the same base name, to show that the import replaces it and keeps
    // its content as .bak.
    folder.write("AppData/direct.txt", "previous");
    {
        SERI::CBufferedFileReader file("V:\\Sub\\direct.txt", "", 2, true);
        EXPECT_TRUE(file.isOk());
    }
    EXPECT_EQ(folder.read("AppData/direct.txt"), "\"direct\"");
    EXPECT_EQ(folder.read("AppData/direct.txt.bak"), "previous") << "the replaced file is kept";
    // A file found only under its base name is read in place, not copied onto itself.
    folder.write("AppData/plain.txt", "\"plain\"");
    {
        // The import flag is set here too, but source and target would be the same file.
        SERI::CBufferedFileReader file("Nowhere\\plain.txt", "", 2, true);
        std::string text;
        file.read(text);
        EXPECT_EQ(text, "plain");
    }
    EXPECT_EQ(folder.read("AppData/plain.txt"), "\"plain\"");
}

TEST_F(SERIBufferedFile, ImportThatCannotBeWrittenOrIsCutShortLeavesTheLocalFile)
{
    // The current factory has to go before the faulty one takes its place. The test keeps the
    // pointer files to switch the faults on and off between the blocks.
    FSAI::IAbstractFactory::deleteInstance();
    auto* files = new SERIFilesTest::CFaultyFiles();
    FSAI::IAbstractFactory::setInstance(files);
    folder.write("AppData/V/Sub/Imported.txt", "\"" + std::string(5000, 'n') + "\"");
    // Local and source differ in letter and length, so a mixture of the two would show in the
    // comparisons.
    const std::string local = "\"" + std::string(3000, 'l') + "\"";
    folder.write("AppData/Imported.txt", local);

    // The local folder refuses the copy: the file is read, the local one stays.
    files->unwritablePrefix = "Imported.txt";
    {
        SERI::CBufferedFileReader file("V:\\Sub\\Imported.txt", "", 2, true);
        std::string text;
        file.read(text);
        EXPECT_EQ(text, std::string(5000, 'n'));
    }
    EXPECT_EQ(folder.read("AppData/Imported.txt"), local);
    // The refused copy is reported once under the local name, although the read itself succeeded.
    EXPECT_EQ(reports().readWrite, std::vector<std::string>{"Imported.txt"});

    // The file ends early: nothing is read and nothing is copied.
    files->unwritablePrefix.clear();
    // Files whose path contains Sub now end after 2000 bytes, while the source has 5002 with its
    // quotes. The shortfall has to be noticed before the local file is touched.
    files->cutSource = "Sub";
    files->cutAfter = 2000;
    {
        SERI::CBufferedFileReader file("V:\\Sub\\Imported.txt", "", 2, true);
        EXPECT_FALSE(file.isOk());
    }
    EXPECT_EQ(folder.read("AppData/Imported.txt"), local);
    // No backup means the local file was not even moved aside, and no .new means that no partial
    // copy was left.
    EXPECT_FALSE(folder.has("AppData/Imported.txt.bak"));
    EXPECT_FALSE(folder.has("AppData/Imported.txt.new"));
}

TEST_F(SERIBufferedFile, ClimbingNamesAreRefusedForReadingAndWriting)
{
    // Lies beside AppData, one level above the current folder, where the three names below lead.
    // The second secret.txt on the drive must not be picked up in its place.
    folder.write("secret.txt", "\"secret\"");
    folder.write("AppData/V/secret.txt", "\"secret\"");
    // Three ways to climb out: directly, from a drive with two steps up, and with forward slashes
    // after a folder that does not exist.
    const char* const names[] = {"..\\secret.txt", "V:\\..\\..\\secret.txt",
                                 "sub/../../secret.txt"};
    for (const char* name : names)
    {
        SERI::CBufferedFileReader file(name, "", 2, true);
        EXPECT_FALSE(file.isOk()) << name;
        SERI::CBufferedFileWriter out(0, std::string(name) + ".out", true);
        EXPECT_FALSE(out.isOk()) << name;
    }
    // Three names, each refused once for reading and once for writing, make six reports. The first
    // one carries the name exactly as it was passed in.
    EXPECT_EQ(reports().readWrite.size(), 6u);
    EXPECT_EQ(reports().readWrite.front(), "..\\secret.txt");
    EXPECT_FALSE(folder.has("secret.txt.out"));
    EXPECT_FALSE(folder.has("AppData/secret.txt"));
}

TEST_F(SERIBufferedFile, WriterCountsOnlyWhatLeftTheInnerWriter)
{
    {
        SERI::CBufferedFileWriter file("pos.bin", true);
        ASSERT_TRUE(file.isOk());
        // 4 + 4 + 2 = 10 bytes wait in the inner writer, so the file position stays 0 until the
        // flush.
        file.write(int32_t(1)).write(int32_t(2)).write(uint16_t(3));
        EXPECT_EQ(file.getCurrentPos(), 0);
        file.flush();
        EXPECT_EQ(file.getCurrentPos(), 10);
        // Goes back to the second value and overwrites its 4 bytes with -1. The two bytes behind
        // it must survive, so the file keeps its length of 10.
        file.setCurrentPos(4);
        file.write(int32_t(-1));
    }
    // The length 10 is given explicitly, because the literal contains zero bytes and would
    // otherwise end after the first one.
    EXPECT_EQ(folder.read("AppData/pos.bin"), std::string("\x01\0\0\0\xFF\xFF\xFF\xFF\x03\0", 10));
}

TEST_F(SERIBufferedFile, BinaryReaderEdgesAtTheEndOfTheFile)
{
    folder.write("AppData/empty.bin", "");
    folder.write("AppData/big.bin", std::string(10000, 'b'));
    {
        // An empty file is not ok from the start, like an empty buffer.
        SERI::CBinaryReader reader(RcHandle<FSAI::IReader>(new FSAWin32::CFileReader("empty.bin")));
        EXPECT_FALSE(reader.isOk());
    }
    {
        SERI::CBinaryReader reader(RcHandle<FSAI::IReader>(new FSAWin32::CFileReader("big.bin")));
        std::string block(10000, '\0');
        EXPECT_EQ(reader.readChars(block.data(), 10000), 10000);
        EXPECT_TRUE(reader.isOk()) << "a direct read that ends exactly at the end is complete";
        EXPECT_EQ(block, std::string(10000, 'b'));
        EXPECT_EQ(reader.getCurrentPos(), 10000);
        char beyond = 0;
        // Only a read beyond the end turns the reader not ok; it delivers 0 characters.
        EXPECT_EQ(reader.readChars(&beyond, 1), 0);
        EXPECT_FALSE(reader.isOk());
    }
    {
        SERI::CBinaryReader reader(RcHandle<FSAI::IReader>(new FSAWin32::CFileReader("big.bin")));
        // 4 bytes before the end of 10000, just enough for one uint32. The letter b is 0x62, hence
        // the expected value.
        reader.setCurrentPos(9996);
        uint32_t last = 0;
        reader.read(last);
        EXPECT_TRUE(reader.isOk());
        EXPECT_EQ(last, 0x62626262u);
        reader.read(last);
        EXPECT_FALSE(reader.isOk());
        // Going back does not revive this reader after a failed read, unlike CBinaryBufferReader,
        // whose setCurrentPos makes it ok again.
        reader.setCurrentPos(0);
        EXPECT_FALSE(reader.isOk());
    }
    {
        SERI::CBinaryReader reader(
            RcHandle<FSAI::IReader>(new FSAWin32::CFileReader("missing.bin")));
        EXPECT_FALSE(reader.isOk());
    }
}

TEST_F(SERIBufferedFile, TruncatedBinaryFileFailsTheRead)
{
    CRecord written;
    fillLarge(written);
    ASSERT_TRUE(writeRecord("whole.bin", written));
    const std::string whole = folder.read("AppData/whole.bin");
    // Cuts at nothing, within the class name (2 length bytes and 3 characters), at two places well
    // inside the data, and one byte before the end. The last is the hardest to notice, since only
    // half of the final number is lost.
    for (size_t length :
         {size_t(0), size_t(5), whole.size() / 2, whole.size() - 9000, whole.size() - 1})
    {
        folder.write("AppData/cut.bin", whole.substr(0, length));
        SERI::CBufferedFileReader file("cut.bin", "", 3, false);
        CRecord read;
        EXPECT_FALSE(readRecord(file, read)) << length;
    }
}

TEST_F(SERIBufferedFile, ContainerMemberIsReadWholeAndNeverCopied)
{
    SERIFilesTest::registerFakeContainers();
    // The part after the bar names a member inside the container x.fak. The import flag is set on
    // purpose: for an ordinary file it could lead to a copy, for a member it must not.
    SERI::CBufferedFileReader file("Data\\x.fak|m1", "", 3, true);
    ASSERT_TRUE(file.isOk());
    std::string text(5, '\0');
    EXPECT_EQ(file.readChars(text.data(), 5), 5);
    EXPECT_EQ(text, "hello");
    EXPECT_FALSE(folder.has("AppData/m1"));
    EXPECT_FALSE(folder.has("AppData/x.fak|m1"));
}

// A whole read asks the innermost stop scope of its thread before each piece: a file of two and
// a half pieces is asked about three times when read to the end, and a stop given at the n-th
// question ends the read there, the reader not ok and nothing reported.
TEST_F(SERIBufferedFile, AWholeReadAsksItsStopScopeBeforeEachPieceAndGivesUpQuietly)
{
    using CStop = SERI::CBufferedFileReader::CWholeReadStop;
    constexpr size_t piece = SERI::CBufferedFileReader::WHOLE_READ_PIECE;
    // Two and a half pieces are read in three steps. The quotes at both ends make the content one
    // text value, so the text read later is two characters shorter.
    std::string content(piece * 5 / 2, 'x');
    content.front() = '"';
    content.back() = '"';
    folder.write("AppData/large.txt", content);

    // Static, so that the lambda below can use them without a capture.
    static int asked = 0;
    static int stopAt = 0;
    const struct
    {
        int stopAt; // 0: never
        bool ok;
        int asked;
    } cases[] = {{0, true, 3}, {1, false, 1}, {3, false, 3}};
    for (const auto& c : cases)
    {
        asked = 0;
        stopAt = c.stopAt;
        // The counter rises before it is compared, so the first question is number 1 and a stopAt
        // of 0 never matches. The scope must be opened before the reader, whose constructor
        // already does the whole read.
        CStop stop([] { return ++asked == stopAt; });
        SERI::CBufferedFileReader file("large.txt", "", 1, false);
        EXPECT_EQ(file.isOk(), c.ok) << c.stopAt;
        EXPECT_EQ(asked, c.asked) << c.stopAt;
        if (c.ok)
        {
            std::string text;
            file.read(text);
            EXPECT_EQ(text.size(), content.size() - 2);
        }
    }
    // A stop is a wish of the caller and not a fault of the file, so neither kind of report may
    // appear.
    EXPECT_TRUE(reports().readWrite.empty());
    EXPECT_TRUE(reports().format.empty());

    // Only the innermost scope is asked; once it ends, the outer one is asked again.
    CStop outer([] { return true; });
    {
        CStop inner([] { return false; });
        EXPECT_TRUE(SERI::CBufferedFileReader("large.txt", "", 1, false).isOk());
    }
    EXPECT_FALSE(SERI::CBufferedFileReader("large.txt", "", 1, false).isOk());
}
