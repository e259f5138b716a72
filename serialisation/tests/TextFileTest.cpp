// Object files: the form chosen from the file name, the "OBJECT" frame of XML files with what
// may stand before it, several items in one file, and files that cannot be read.
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/CSimpleCollection.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/tests/SERIFilesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using SERIFilesTest::CRecord;

// Writes records through CTextFileOutput, checks the raw bytes in the data folder and reads them
// back through CTextFileInput. The helpers open one file object per call and destroy it on return,
// so a file is finished before anyone looks at it. Other tests build input by hand from a written
// file, to see which frames the reader takes. In both classes a failed open or a bad frame shows
// in isOk and getState, and streaming must then leave the object alone.
class TextFile : public SERIFilesTest::FilesFixture
{
protected:
    static void writeRecord(const std::string& name, int mode, CRecord& record)
    {
        SERI::CTextFileOutput file(name, mode);
        // On failure this leaves only the helper; the calling test goes on with its own checks.
        ASSERT_TRUE(file.isOk());
        file.stream(static_cast<SERI::IComplexType&>(record));
        EXPECT_EQ(file.getState(), SERI::IStreamer::eOk);
    }

    // Returns the state instead of checking it, so the caller decides which result is right. The
    // mode constants of the output class serve for input too.
    static int32_t readRecord(const std::string& name, int mode, CRecord& record)
    {
        SERI::CTextFileInput file(name, mode);
        file.stream(static_cast<SERI::IComplexType&>(record));
        return file.getState();
    }

    bool xmllintAccepts(const std::string& name)
    {
        // An exit status of 0 means well-formed. The xmllint tool must be installed: a missing
        // command also gives a non-zero status and so counts as a rejection.
        return std::system(("xmllint --noout " + folder.data() + "/" + name + " 2>&1").c_str()) ==
               0;
    }
};

TEST_F(TextFile, TheFormIsChosenFromTheFileName)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* start;
    };
    // Letter case does not matter, and xml anywhere in the name wins: xml_and.txt becomes XML in
    // spite of its ending, while notes.TXT becomes text.
    const Case cases[] = {
        {"record.xml", SERI::CTextFileOutput::eXml, "<OBJECT>\r\n<BinTest_CRecord ID=\"7 \""},
        {"Upper.XmL", SERI::CTextFileOutput::eXml, "<OBJECT>\r\n"},
        {"xml_and.txt", SERI::CTextFileOutput::eXml, "<OBJECT>\r\n"},
        {"notes.TXT", SERI::CTextFileOutput::eText, "BinTest_CRecord 7 \r\n  Flag=1 \r\n"},
        {"record.bin", SERI::CTextFileOutput::eBinary,
         "\x0f\x00"
         "BinTest_CRecord"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SERI::CTextFileOutput::modeFromName(c.name), c.mode) << c.name;
        CRecord original;
        original.fill();
        original.small = 's';
        writeRecord(c.name, SERI::CTextFileOutput::eFromName, original);
        const std::string bytes = folder.read("AppData/" + std::string(c.name));
        // The binary start holds a zero byte, where strlen would stop after one character, so its
        // length is given: 2 bytes of length (0f 00, or 15) plus the 15 characters of the class
        // name make 17.
        const std::string start(
            c.start, c.mode == SERI::CTextFileOutput::eBinary ? 17 : std::strlen(c.start));
        // Compares just the opening bytes; the rest of the file is covered by the read below.
        EXPECT_EQ(bytes.compare(0, start.size(), start), 0)
            << c.name << ": " << bytes.substr(0, 40);
        CRecord copy;
        EXPECT_EQ(readRecord(c.name, SERI::CTextFileOutput::eFromName, copy), SERI::IStreamer::eOk)
            << c.name;
        // The quote inside the value is the character that the text form also uses as a delimiter,
        // so it shows that quoting survives the trip.
        EXPECT_EQ(copy.text, "a\"b") << c.name;
        EXPECT_EQ(copy.list, original.list) << c.name;
        ASSERT_NE(copy.made, nullptr) << c.name;
        EXPECT_EQ(copy.made->y, 20) << c.name;
    }
}

TEST_F(TextFile, AnXmlFileIsFramedAndWellFormed)
{
    CRecord original;
    original.fill();
    original.small = 's';
    writeRecord("framed.xml", SERI::CTextFileOutput::eFromName, original);
    const std::string bytes = folder.read("AppData/framed.xml");
    EXPECT_EQ(bytes.rfind("<OBJECT>\r\n<BinTest_CRecord", 0), 0u);
    // The closing tags with their line ends take 20 and 11 characters, 31 together, so nothing may
    // follow the frame.
    EXPECT_EQ(bytes.substr(bytes.size() - 31), "</BinTest_CRecord>\r\n</OBJECT>\r\n");
    EXPECT_TRUE(xmllintAccepts("framed.xml"));
}

TEST_F(TextFile, ADeclarationAndCommentsBeforeTheFrameAreSkipped)
{
    CRecord original;
    original.fill();
    writeRecord("plain.xml", SERI::CTextFileOutput::eXml, original);
    const std::string body = folder.read("AppData/plain.xml");
    // Swaps the 8 characters of the opening tag for a lower-case one with an attribute, behind a
    // declaration and two comments. The closing tag stays upper case, so the frame has to be
    // accepted whatever its case.
    folder.write("AppData/declared.xml",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- made by hand -->\r\n"
                 "<!-- twice -->\n<object version='1'>" +
                     body.substr(std::string("<OBJECT>").size()));
    CRecord copy;
    EXPECT_EQ(readRecord("declared.xml", SERI::CTextFileOutput::eFromName, copy),
              SERI::IStreamer::eOk);
    EXPECT_EQ(copy.longValue, -100000);
}

TEST_F(TextFile, AnXmlFileWithoutTheFrameFails)
{
    CRecord original;
    original.fill();
    writeRecord("framed.xml", SERI::CTextFileOutput::eXml, original);
    std::string body = folder.read("AppData/framed.xml");
    // Cuts the frame off: 10 characters for the opening tag and its line end in front, 11 for the
    // closing one behind. What is left is a whole object without its frame.
    body = body.substr(10, body.size() - 10 - 11);
    folder.write("AppData/bare.xml", body);
    CRecord copy;
    SERI::CTextFileInput file("bare.xml", SERI::CTextFileOutput::eFromName);
    // The constructor already finds the missing frame, before anything is streamed.
    EXPECT_FALSE(file.isOk());
    EXPECT_EQ(file.getState(), SERI::IStreamer::eBadFormat);
    file.stream(static_cast<SERI::IComplexType&>(copy));
    // The file holds -100000 for this field, so 0 shows that the object was not touched.
    EXPECT_EQ(copy.longValue, 0) << "nothing is read";
}

TEST_F(TextFile, SeveralItemsInOneFileReadBackInOrder)
{
    for (const char* name : {"items.xml", "items.txt", "items.bin"})
    {
        std::string title = "first";
        std::vector<int32_t> numbers = {3, 1, 2};
        CRecord record;
        record.fill();
        {
            // The block destroys the output before the same name is opened for reading, so the
            // input sees the finished file.
            SERI::CTextFileOutput file(name, SERI::CTextFileOutput::eFromName);
            SERI::CSimpleAttribute<std::string> titleAttribute("Title", &title);
            file.stream(titleAttribute);
            SERI::CSimpleCollection<std::vector<int32_t>> numbersAttribute("Numbers", numbers);
            file.stream(numbersAttribute);
            file.stream(static_cast<SERI::IComplexType&>(record));
            EXPECT_EQ(file.getState(), SERI::IStreamer::eOk) << name;
        }
        std::string readTitle;
        std::vector<int32_t> readNumbers;
        CRecord readRecord;
        SERI::CTextFileInput file(name, SERI::CTextFileOutput::eFromName);
        SERI::CSimpleAttribute<std::string> titleAttribute("Title", &readTitle);
        // Items carry no index, so they must be read in the order written. The attribute holds a
        // pointer to readTitle and fills it directly.
        file.stream(titleAttribute);
        SERI::CSimpleCollection<std::vector<int32_t>> numbersAttribute("Numbers", readNumbers);
        file.stream(numbersAttribute);
        file.stream(static_cast<SERI::IComplexType&>(readRecord));
        EXPECT_EQ(file.getState(), SERI::IStreamer::eOk) << name;
        EXPECT_EQ(readTitle, "first") << name;
        EXPECT_EQ(readNumbers, numbers) << name;
        // 4000000000 is above the signed 32-bit maximum of 2147483647, so a signed conversion on
        // the way would show here.
        EXPECT_EQ(readRecord.ulongValue, 4000000000u) << name;
    }
}

TEST_F(TextFile, AFileThatCannotBeOpenedHasNoStreamer)
{
    SERI::CTextFileInput missing("nothing-here.xml", SERI::CTextFileOutput::eFromName);
    EXPECT_FALSE(missing.isOk());
    EXPECT_EQ(missing.getState(), SERI::IStreamer::eReadWriteError);
    CRecord record;
    // Streaming with no file open must simply do nothing; the test passes only if this call
    // returns normally.
    missing.stream(static_cast<SERI::IComplexType&>(record));

    // The folder does not exist and is not created for the caller, so the open fails.
    SERI::CTextFileOutput unwritable(1, folder.data() + "/no/such/folder/x.xml",
                                     SERI::CTextFileOutput::eFromName);
    EXPECT_FALSE(unwritable.isOk());
    EXPECT_EQ(unwritable.getState(), SERI::IStreamer::eReadWriteError);
}

TEST_F(TextFile, AFileIsFoundUnderItsLocation)
{
    CRecord original;
    original.fill();
    std::filesystem::create_directories(folder.data() + "/V/Some/Place");
    // The drive letter becomes a folder below the data folder and backslashes become separators:
    // V:\Some\Place turns into V/Some/Place, created above.
    writeRecord("V:\\Some\\Place\\found.xml", SERI::CTextFileOutput::eFromName, original);
    EXPECT_FALSE(folder.read("AppData/V/Some/Place/found.xml").empty());
    CRecord copy;
    // The same file, now given as a bare name plus a location.
    SERI::CTextFileInput file("found.xml", "V:\\Some\\Place", SERI::CTextFileOutput::eFromName,
                              false);
    file.stream(static_cast<SERI::IComplexType&>(copy));
    EXPECT_EQ(file.getState(), SERI::IStreamer::eOk);
    EXPECT_EQ(copy.doubleValue, -2.25);
}
