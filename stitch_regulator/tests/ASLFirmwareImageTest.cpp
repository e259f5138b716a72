// The foot's firmware data: the update table's decisions and what makes it refuse itself, and
// the application image cut into flash pages. Images are made in the test by tools nobody here
// wrote (objcopy and srec_cat from a binary, python3's intelhex for the record checksums), and
// the pages are compared with that binary byte for byte and by word address.
#include "cmake/TestSourceRoot.h"
#include "stitch_regulator/ASL/CImageReader.h"
#include "stitch_regulator/ASL/CPage.h"
#include "stitch_regulator/ASL/CUpdateTable.h"
#include "stitch_regulator/ASL/CZltVersions.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace ASL;

// Checks how a foot's versions and the update table lead to an image file name, and how an Intel
// HEX image becomes flash pages. The table tests build XML with element and table, set the foot's
// versions with foot, and read the result through readTable on the fixture's "ASL" thread. The
// image tests write a known binary to a temporary folder, let outside tools convert it, and put
// the pages together again with joined to compare them with that binary. They need objcopy,
// srec_cat, xmllint, sha256sum and python3 with intelhex on the machine. The last test also
// changes two program-wide settings, the page size and the file access factory, and undoes both at
// its end.
std::string sourceText(const std::string& relative)
{
    const char* root = t52test::sourceRoot();
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the command line; its standard output, and its exit status in status.
std::string shell(const std::string& command, int& status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        // A pipe that cannot be opened gives -1, so callers that expect status 0 fail instead of
        // comparing an empty output.
        status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t got = 0;
    // The output is read to its end before the pipe is closed, and appended by length, so zero
    // bytes in a binary output are kept.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    // This is the wait status, not the plain exit code: it is 0 exactly when the command ended
    // normally with 0, which is the one value the tests compare it with.
    status = ::pclose(pipe);
    return out;
}

// Gives each test the "ASL" thread, the foot's versions living on it and an empty folder of its
// own. The versions are made, changed and destroyed on that thread, and update tables that point
// to them are used there as well.
class ASLFirmwareImage : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        thread = std::make_unique<MSGITest::CTestThread>("ASL", 11);
        thread->run([this] { versions = std::make_unique<CZltVersions>(); });
        // mkdtemp writes the name it chose over the six X in place, so the string must be writable
        // and is kept as the folder only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "t52zlt.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        // The versions go on their own thread, hence before the thread itself.
        thread->run([this] { versions.reset(); });
        thread.reset();
        std::filesystem::remove_all(folder);
        CMessagingFixture::TearDown();
    }

    // The versions are given as the foot reports them, four digits without a separator ("0102"),
    // while the table writes them with one ("01.02").
    void foot(const char* application, const char* bootloader, const char* hardware)
    {
        thread->run([&] {
            versions->setApplicationVersion(application);
            versions->setBootloaderVersion(bootloader);
            versions->setHardwareRevision(hardware);
        });
    }
    // Reads the XML text (framed by OBJECT) into the table and checks it; whether it stands.
    bool readTable(CUpdateTable& table, const std::string& xml)
    {
        // Runs on the caller's thread, so the tests call it from inside a run on the "ASL" thread.
        SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
        SERI::CXmlScanner scanner(reader);
        bool read = scanner.readObjectStart();
        if (read)
        {
            SERI::CXML2ObjStreamer streamer(&reader, nullptr);
            streamer.readComplexType(table);
            read = streamer.isOk();
        }
        // The table is told about a failed parse too, instead of being left half read:
        // validate(false) has to refuse and leave no versions behind, which the test of bad tables
        // relies on.
        return table.validate(read);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    void writeFile(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a tool is started on it. Binary mode keeps CR LF and all other bytes as given.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string readFile(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<MSGITest::CTestThread> thread;
    std::unique_ptr<CZltVersions> versions;
    std::string folder;
};

// One entry of the table. The parameters come in the order application, bootloader, hardware,
// while the XML has the hardware first. Type can be replaced to make an entry of a class the table
// does not take.
std::string element(const char* application, const char* bootloader, const char* hardware,
                    const char* type = "ASL::CZltVersionElement")
{
    return std::string("<Element TYPE=\"") + type + "\"><ZLTHardwarerevision>\"" + hardware +
           "\"</ZLTHardwarerevision><ZLTBootloaderrevision>\"" + bootloader +
           "\"</ZLTBootloaderrevision><ZLTApplicationrevision>\"" + application +
           "\"</ZLTApplicationrevision></Element>\n";
}

// Frames the entries as a complete stored table. SIZE is taken from the number of entries, so a
// table that is refused is refused for its content and not for a wrong count.
std::string table(const std::vector<std::string>& elements)
{
    std::string xml = "<OBJECT>\n<ZltUpdateTable ID=\"1 \" VERSION=\"0 \">\n<Date>\"today\"</Date>"
                      "<Updatetablerevision>\"01.00\"</Updatetablerevision>\n<Versions SIZE=\"" +
                      std::to_string(elements.size()) + " \">\n";
    for (const std::string& e : elements)
        xml += e;
    return xml + "</Versions>\n</ZltUpdateTable>\n</OBJECT>\n";
}

// ---- the update table ----

TEST_F(ASLFirmwareImage, TheUpdateDecisionTakesTheFirstNewerElementForTheFootsBootloaderAndHardware)
{
    struct SCase
    {
        const char* name;
        const char* application;
        const char* bootloader;
        const char* hardware;
        std::vector<std::string> elements;
        const char* file; // null: no update
    };
    // Bootloader and hardware must be equal and the application higher. With a foot at 0102 and
    // entries 01.05 and 01.07, the first one wins, giving ZLTApplication0105.hex: the order in the
    // table decides, not the highest version. The file name is built from the four digits without
    // the separator.
    const std::vector<SCase> cases = {
        {"the first match, not the newest",
         "0102",
         "0100",
         "0003",
         {element("01.05", "01.00", "00.03"), element("01.07", "01.00", "00.03")},
         "ZLTApplication0105.hex"},
        {"an equal version is not newer",
         "0102",
         "0100",
         "0003",
         {element("01.02", "01.00", "00.03")},
         nullptr},
        {"an invalid application counts as 0",
         "Invalid",
         "0100",
         "0003",
         {element("00.01", "01.00", "00.03")},
         "ZLTApplication0001.hex"},
        {"another bootloader is never chosen",
         "0102",
         "0100",
         "0003",
         {element("09.99", "01.01", "00.03")},
         nullptr},
        {"another hardware is never chosen",
         "0102",
         "0100",
         "0003",
         {element("09.99", "01.00", "00.04")},
         nullptr},
        {"an empty table asks for nothing", "0000", "0100", "0003", {}, nullptr},
        {"the separator is not looked at",
         "0102",
         "0100",
         "0003",
         {element("01-09", "01/00", "00 03")},
         "ZLTApplication0109.hex"},
        {"the emulated foot with the shipped element",
         "0033",
         "0027",
         "0030",
         {element("00.33", "00.27", "00.30")},
         nullptr},
        {"an older emulated foot",
         "0032",
         "0027",
         "0030",
         {element("00.33", "00.27", "00.30")},
         "ZLTApplication0033.hex"},
    };
    for (const SCase& c : cases)
    {
        // Set before the table is asked, since the table compares its entries with these versions
        // through the pointer it is given.
        foot(c.application, c.bootloader, c.hardware);
        thread->run([&] {
            CUpdateTable updates(versions.get());
            ASSERT_TRUE(readTable(updates, table(c.elements))) << c.name;
            EXPECT_EQ(updates.getVersions().size(), c.elements.size()) << c.name;
            EXPECT_EQ(updates.findUpdateFile(), c.file != nullptr) << c.name;
            // Without an update the file name must be empty, so that no name is left for a caller
            // to open.
            EXPECT_EQ(updates.getUpdateFileName(), c.file != nullptr ? c.file : "") << c.name;
        });
    }
}

TEST_F(ASLFirmwareImage, ATableWithAForeignElementOrABadRevisionIsRefusedWhole)
{
    // With this foot the good entry alone would give an update, 01.05 against 0000. Finding none
    // therefore shows that one bad entry takes the good one before it down as well.
    foot("0000", "0100", "0003");
    const std::string good = element("01.05", "01.00", "00.03");
    struct SCase
    {
        const char* name;
        std::string xml;
    };
    // The revisions end up in a file name, which is why a path or a control character in one must
    // not get through. The literal with \x01 is split in two because a hex escape takes every hex
    // digit that follows, and would swallow the 06.
    const std::vector<SCase> cases = {
        {"a foreign element class", table({good, element("01.06", "01.00", "00.03", "CPage")})},
        {"a revision of four characters", table({good, element("1.06", "01.00", "00.03")})},
        {"letters in a revision", table({good, element("0a.06", "01.00", "00.03")})},
        {"a path in a revision", table({good, element("01.06/../../x", "01.00", "00.03")})},
        {"an empty bootloader revision", table({good, element("01.06", "", "00.03")})},
        {"a control character as separator", table({good, element("01\x01"
                                                                  "06",
                                                                  "01.00", "00.03")})},
        {"a missing attribute",
         "<OBJECT><ZltUpdateTable ID=\"1 \" VERSION=\"0 \"><Date>\"d\"</Date><Versions SIZE=\"0 "
         "\"></Versions></ZltUpdateTable></OBJECT>"},
    };
    for (const SCase& c : cases)
    {
        thread->run([&] {
            CUpdateTable updates(versions.get());
            EXPECT_FALSE(readTable(updates, c.xml)) << c.name;
            EXPECT_TRUE(updates.getVersions().empty()) << c.name;
            EXPECT_FALSE(updates.findUpdateFile()) << c.name;
        });
    }
}

TEST_F(ASLFirmwareImage, TheShippedTableIsWellFormedAndNamesTheShippedImage)
{
    int status = 0;
    shell("xmllint --noout '" + std::string(t52test::sourceRoot()) +
              "/data/V/ZltUpdateTable1.xml' 2>&1",
          status);
    EXPECT_EQ(status, 0);
    // One application version below the shipped image, with the same bootloader and hardware, so
    // the shipped entry has to be chosen.
    foot("0032", "0027", "0030");
    thread->run([&] {
        CUpdateTable updates(versions.get());
        ASSERT_TRUE(readTable(updates, sourceText("data/V/ZltUpdateTable1.xml")));
        ASSERT_EQ(updates.getVersions().size(), 1u);
        ASSERT_TRUE(updates.findUpdateFile());
        EXPECT_EQ(updates.getUpdateFileName(), "ZLTApplication0033.hex");
    });
    // The name the table leads to must also exist as a file in the data folder; a missing file
    // reads as empty.
    EXPECT_FALSE(sourceText("data/" + std::string("ZLTApplication0033.hex")).empty());
}

// ---- the image cut into pages ----

// The pages' bytes in order, each page checked to start at the word its offset gives.
std::string joined(const CImageReader::PageList& pages, uint32_t startWord, uint16_t pageWords)
{
    std::string bytes;
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        // Addresses count 16-bit words, not bytes. An image starting at byte 0x100 starts at word
        // 128, so with 32-word pages page 2 must start at 128 + 2 * 32 = 192.
        EXPECT_EQ(pages[i]->getWordAddress(), startWord + i * pageWords) << "page " << i;
        EXPECT_LE(pages[i]->getByteCount(), 2u * pageWords) << "page " << i;
        // A page holds whole words, so even the last one has an even number of bytes.
        EXPECT_EQ(pages[i]->getByteCount() % 2, 0u) << "page " << i;
        for (uint32_t b = 0; b < pages[i]->getByteCount(); ++b)
            bytes += static_cast<char>(pages[i]->getByte(b));
    }
    return bytes;
}

// Bytes that look random but are the same on each run for the same seed, so a failure can be
// repeated. A repeating pattern could hide pages that were swapped or shifted.
std::string binary(std::size_t size, uint32_t seed)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
    {
        // Unsigned arithmetic wraps at 32 bits by definition, which this generator needs. The byte
        // is taken from bit 16 upwards because the lowest bits of such a generator repeat after a
        // few steps.
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 16);
    }
    return bytes;
}

TEST_F(ASLFirmwareImage, ImagesOfOtherToolsAreCutIntoPagesEqualToTheBinary)
{
    // 1000 bytes: not a multiple of any page size below, so the last page is short; with 5-word
    // pages (10 bytes) most 16-byte records cross a page boundary and are split.
    const std::string image = binary(1000, 7);
    writeFile("a.bin", image);
    struct STool
    {
        const char* name;
        std::string command;
        uint32_t startByte;
        bool crlf;
    };
    // The options hold srec_cat to 16 data bytes a record and two-byte addresses. Its defaults
    // give longer records and an address record, and the reader refuses both, as a later test
    // shows.
    const std::vector<STool> tools = {
        {"objcopy", "objcopy -I binary -O ihex a.bin objcopy.hex", 0, true},
        {"srec_cat at 0x100",
         "srec_cat a.bin -binary -offset 0x100 -o srec.hex -intel -output_block_size=16 "
         "-address-length=2",
         0x100, false},
        {"srec_cat with CR LF",
         "srec_cat a.bin -binary -o srec.hex -intel -output_block_size=16 -address-length=2 -crlf",
         0, true},
    };
    for (const STool& tool : tools)
    {
        int status = 0;
        shell("cd '" + folder + "' && " + tool.command + " 2>&1", status);
        ASSERT_EQ(status, 0) << tool.name;
        // Both srec_cat rows write srec.hex, the later one over the earlier, so the file has to be
        // read before the next tool runs.
        const std::string hexName = tool.command.find("objcopy") == 0 ? "objcopy.hex" : "srec.hex";
        const std::string text = readFile(hexName);
        // Makes sure the tools really give both kinds of line end; otherwise the rows could all
        // test the same one unnoticed.
        EXPECT_EQ(text.find('\r') != std::string::npos, tool.crlf) << tool.name;
        for (uint16_t words : {uint16_t(5), uint16_t(32), uint16_t(128)})
        {
            CImageReader::PageList pages;
            std::string error;
            ASSERT_TRUE(CImageReader::readText(text, hexName, words, pages, error))
                << tool.name << ": " << error;
            // Division rounded up: 1000 bytes make (1000 + 9) / 10 = 100 pages of 5 words, (1000 +
            // 63) / 64 = 16 of 32 words and (1000 + 255) / 256 = 4 of 128 words.
            const std::size_t expected = (image.size() + 2u * words - 1) / (2u * words);
            EXPECT_EQ(pages.size(), expected) << tool.name << " " << words;
            // The start is halved to turn the byte offset into a word address; equal bytes then
            // show that nothing was lost, doubled or moved at the page borders.
            EXPECT_EQ(joined(pages, tool.startByte / 2, words), image) << tool.name << " " << words;
        }
    }
}

TEST_F(ASLFirmwareImage, TheShippedImagesChecksumsAgreeWithIntelhexAndItsPagesWithItsBytes)
{
    const std::string source = std::string(t52test::sourceRoot()) + "/data/ZLTApplication0033.hex";
    // intelhex refuses a record whose checksum does not match; it writes the bytes it read.
    int status = 0;
    // The bytes go to the raw output buffer, as Python's text output would encode them. Error
    // output is not merged in, unlike in the other commands, since it would mix with the image.
    const std::string bytes =
        shell("/usr/bin/python3 -c \"import sys, intelhex; h = intelhex.IntelHex('" + source +
                  "'); sys.stdout.buffer.write(h.tobinstr())\"",
              status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(bytes.size(), 3000u);
    CImageReader::PageList pages;
    std::string error;
    ASSERT_TRUE(CImageReader::readText(sourceText("data/ZLTApplication0033.hex"),
                                       "ZLTApplication0033.hex", 32, pages, error))
        << error;
    EXPECT_EQ(joined(pages, 0, 32), bytes);
}

TEST_F(ASLFirmwareImage, PagesEndExactlyAtThePageSizeAndAnOddLastPageIsPaddedWithFF)
{
    // Three records: 16 bytes at 0x0000, 16 at 0x0010, 5 at 0x0020 (checksums by hand: the
    // two's complement of the sum of count, address, type and data).
    const std::string text = ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                             ":10001000101112131415161718191A1B1C1D1E1F68\r\n"
                             ":05002000202122232431\r\n"
                             ":00000001FF\r\n";
    CImageReader::PageList pages;
    std::string error;
    // 16 bytes a page: the third page holds the five bytes and one 0xFF.
    ASSERT_TRUE(CImageReader::readText(text, "t.hex", 8, pages, error)) << error;
    // 16 + 16 + 5 = 37 bytes fill two pages of 16 and leave 5 for a third.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2]->getWordAddress(), 16u);
    EXPECT_EQ(pages[2]->getData(), (std::vector<uint8_t>{0x20, 0x21, 0x22, 0x23, 0x24, 0xFF}));
    // 12 bytes a page: records split at 12, 24 and 36; the rest of each starts the next page.
    ASSERT_TRUE(CImageReader::readText(text, "t.hex", 6, pages, error)) << error;
    // The same 37 bytes in pages of 12 make three full ones and a fourth with the single byte at
    // 36, padded to a word.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1]->getWordAddress(), 6u);
    // In the first record each byte's value is its own address, so the page that starts at byte 12
    // must start with 0x0C.
    EXPECT_EQ(pages[1]->getByte(0), 0x0C);
    EXPECT_EQ(pages[3]->getData(), (std::vector<uint8_t>{0x24, 0xFF}));
    // Data ending exactly at a page boundary makes no empty page.
    ASSERT_TRUE(
        CImageReader::readText(text.substr(0, 90) + ":00000001FF\r\n", "t.hex", 8, pages, error))
        << error;
    // A 16-byte record takes 43 characters and CR LF, 45 in all, so the first 90 characters are
    // exactly two records, 32 bytes. The count of 2 also shows that the list is replaced on each
    // call, as it held four pages before.
    EXPECT_EQ(pages.size(), 2u);
    // An image of the end-of-file record alone reads well and gives no page.
    ASSERT_TRUE(CImageReader::readText(":00000001FF\n", "t.hex", 8, pages, error)) << error;
    EXPECT_TRUE(pages.empty());
}

TEST_F(ASLFirmwareImage, EveryCorruptionRefusesTheImageNamingLineFieldValueAndLimit)
{
    const std::string r1 = ":10000000000102030405060708090A0B0C0D0E0F78\r\n";
    const std::string r2 = ":10001000101112131415161718191A1B1C1D1E1F68\r\n";
    const std::string eof = ":00000001FF\r\n";
    writeFile("a.bin", binary(64, 3));
    int status = 0;
    // Made without the options the reader needs, to have real tool output that must be refused:
    // this one starts with an address record, the next one drops that but keeps 32-byte records.
    shell("cd '" + folder + "' && srec_cat a.bin -binary -o default.hex -intel", status);
    ASSERT_EQ(status, 0);
    shell("cd '" + folder + "' && srec_cat a.bin -binary -o long.hex -intel -address-length=2",
          status);
    ASSERT_EQ(status, 0);
    struct SCase
    {
        const char* name;
        std::string text;
        std::string error;
    };
    // Where the fault is not the checksum, the hand-made records carry a right one, so the field
    // named is the one meant: 02 + 02 + 10 gives 0x14 and its complement 0xEC for the address
    // record, 01 + 01 + 55 gives 0x57 and 0xA9 for the odd start. The cut line keeps 20
    // characters: the colon, eight of header, five data bytes and one lone digit. A missing end
    // record is reported on the line after the last.
    const std::vector<SCase> cases = {
        {"a wrong checksum", r1 + ":10001000101112131415161718191A1B1C1D1E1F69\r\n" + eof,
         "t.hex line 2: field \"checksum\" value 0x69, expected the record's sum 0x68"},
        {"srec_cat's default records", readFile("default.hex"),
         "t.hex line 1: field \"record type\" value 0x04, expected 00 (data) or 01 (end of file)"},
        {"srec_cat's 32-byte records without the address record", readFile("long.hex"),
         "t.hex line 1: field \"byte count\" value 32, expected 16 bytes"},
        {"a record of 32 bytes", ":20000000" + std::string(64, '0') + "E0\r\n" + eof,
         "t.hex line 1: field \"byte count\" value 32, expected 16 bytes"},
        {"a character that is no hex digit",
         r1 + ":10001000101112131415161718191A1B1C1D1E1G68\r\n" + eof,
         "t.hex line 2: field \"data\" value 'G', expected a hex digit"},
        {"a cut line", r1 + r2.substr(0, 20),
         "t.hex line 2: field \"data\" value cut at the end of the file, expected 2 hex digits"},
        {"no end-of-file record", r1 + r2,
         "t.hex line 3: field \"end-of-file record\" value missing, expected a record of type 01"},
        {"an extended address record", r1 + ":020000021000EC\r\n" + r2 + eof,
         "t.hex line 2: field \"record type\" value 0x02, expected 00 (data) or 01 (end of file)"},
        {"an odd start", ":0100010055A9\r\n" + eof,
         "t.hex line 1: field \"address\" value 0x0001, expected an even start address"},
        {"a gap", r1 + ":10002000101112131415161718191A1B1C1D1E1F58\r\n" + eof,
         "t.hex line 2: field \"address\" value 0x0020, expected the next address 0x0010 (no gap)"},
        {"a line without its end", r1.substr(0, r1.size() - 2) + r2 + eof,
         "t.hex line 1: field \"line end\" value ':', expected CR LF or LF"},
        {"an empty file", "",
         "t.hex line 1: field \"end-of-file record\" value missing, expected a record of type 01"},
        {"text before the image", "x" + r1 + eof,
         "t.hex line 1: field \"start code\" value 'x', expected ':'"},
    };
    for (const SCase& c : cases)
    {
        CImageReader::PageList pages;
        std::string error;
        EXPECT_FALSE(CImageReader::readText(c.text, "t.hex", 8, pages, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // Several cases begin with a good record that fills a whole 8-word page. The list must be
        // empty all the same, so that a caller never gets the first part of a bad image.
        EXPECT_TRUE(pages.empty()) << c.name;
    }
    CImageReader::PageList pages;
    std::string error;
    // The two values just outside the range of 1 to 128; 128 itself is accepted in the test with
    // the other tools. The text is a good image, so the page size alone is the reason, and the
    // error names no line.
    for (uint16_t words : {uint16_t(0), uint16_t(129)})
    {
        EXPECT_FALSE(CImageReader::readText(r1 + eof, "t.hex", words, pages, error));
        EXPECT_EQ(error, "t.hex: page size " + std::to_string(words) + " words, expected 1 to 128");
    }
}

TEST_F(ASLFirmwareImage, TheReaderTakesAListedImageOnlyFromTheDataFolderOrTheCardIntoPooledPages)
{
    WinTestFolder machine;
    // The factory is shared by the whole program, so it is set for this test and deleted at its
    // end.
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    // The shipped trust list lists the shipped image.
    machine.write("AppData/trusted-imports.txt", sourceText("data/trusted-imports.txt"));
    machine.write("AppData/ZLTApplication0033.hex", sourceText("data/ZLTApplication0033.hex"));
    // readFile takes no page size: it uses the one set in CPage, which all pages share. The old
    // value is kept so that other tests find it unchanged.
    const uint16_t before = CPage::getPageSize();
    CPage::setPageSize(32);
    CImageReader::PageList pages;
    std::string error;
    EXPECT_TRUE(CImageReader::readFile("ZLTApplication0033.hex", pages, error)) << error;
    EXPECT_EQ(pages.size(), 47u); // 3000 bytes in pages of 64
    // Exactly the 47 pages of this image are in use. Clearing the list must bring the count back
    // to 0, or pages would be lost to the pool with each image read.
    EXPECT_EQ(CPage::getPoolUsedCount(), 47);
    pages.clear();
    EXPECT_EQ(CPage::getPoolUsedCount(), 0);
    EXPECT_FALSE(CImageReader::readFile("ZLTApplication9999.hex", pages, error));
    EXPECT_EQ(error, "ZLTApplication9999.hex: cannot be opened");
    // From the card when the data folder has none; a path is never followed.
    std::filesystem::create_directories(machine.data() + "/PC_CARD/AppData");
    // Moved rather than copied, so that the data folder has no image left and the next read can
    // only succeed from the card.
    std::filesystem::rename(machine.data() + "/ZLTApplication0033.hex",
                            machine.data() + "/PC_CARD/AppData/ZLTApplication0033.hex");
    EXPECT_TRUE(CImageReader::readFile("ZLTApplication0033.hex", pages, error)) << error;
    EXPECT_EQ(pages.size(), 47u);
    pages.clear();
    // The file does exist at this path and was just read by its bare name, so it is the path in
    // the name that is refused.
    EXPECT_FALSE(CImageReader::readFile("PC_CARD\\AppData\\ZLTApplication0033.hex", pages, error));
    EXPECT_EQ(error, "PC_CARD\\AppData\\ZLTApplication0033.hex: cannot be opened");
    // A listed digest only: one byte more and the same image is refused, naming its digest.
    std::ofstream(machine.data() + "/PC_CARD/AppData/ZLTApplication0033.hex", std::ios::app)
        << "\n";
    int status = 0;
    // Computed after the newline was added and by another tool, so the digest in the error is
    // checked against an independent one. sha256sum prints 64 hex digits before the file name.
    const std::string digest =
        shell("sha256sum '" + machine.data() + "/PC_CARD/AppData/ZLTApplication0033.hex'", status)
            .substr(0, 64);
    EXPECT_FALSE(CImageReader::readFile("ZLTApplication0033.hex", pages, error));
    EXPECT_EQ(error, "'PC_CARD\\AppData\\ZLTApplication0033.hex' (SHA-256 " + digest +
                         "): not listed in trusted-imports.txt");
    EXPECT_TRUE(pages.empty());
    CPage::setPageSize(before);
    FSAI::IAbstractFactory::deleteInstance();
}

} // namespace
