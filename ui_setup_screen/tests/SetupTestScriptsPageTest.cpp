// The setup window's test scripts page on the booted machine in Setup, over an archive the test
// packs with zip into the machine's data folder in place of the shipped "testscripts.zip": a
// script that waits 200 ms, prints and then waits ("aprints.xml", with its picture "aprints.png"
// beside it), a script that does not parse ("broken.xml") and six short ones ("s3.xml" to
// "s8.xml"). The list is made when the window is built, so the archive is put in place once the
// machine runs, before Setup is entered; the debug word in the welcome text shows the menu's button
// of the page, which the user presses.
//
// The golden text setup_test_scripts_page.txt is the page's table as the Part gives it, checked
// line by line against that table. The golden picture setup_test_scripts_running was drawn on its
// first run and looked at: the yellow page with four silver entries, the first green with the
// red square of its picture and the first script's line "printed by the first", the next three
// with their names ("broken.xml", "s3.xml", "s4.xml"), the scroll keys beside the list with
// the up arrow disabled, the caption below and ESC at the bottom right.
#include "SetupProcessPageFixture.h"

#include "platform/win/WinFolders.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace setupwindowtest::testscriptspage
{

// The page's rows: ESC, the list, its first item, the scroll keys.
constexpr int ScriptsEscRow = 2;
constexpr int ListRow = 3;
constexpr int FirstItemRow = 4;
constexpr int ScrollUpRow = 8;
constexpr int ScrollDownRow = 9;

using File = UICUtil::CUIModelFileContainer::CFile;

const char* const PrintingScript =
    "<OBJECT>\n<CCmdComposite ID=\"0\"><Commands SIZE=\"3\">"
    "<Element TYPE=\"CCmdWait\"><TimeoutMs>200</TimeoutMs></Element>"
    "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"printed by the first\"</Text>"
    "</Element><Element TYPE=\"CCmdWait\"><TimeoutMs>600000</TimeoutMs></Element>"
    "</Commands></CCmdComposite>\n</OBJECT>\n";
const char* const ShortScript =
    "<OBJECT>\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
    "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"short\"</Text></Element>"
    "</Commands></CCmdComposite>\n</OBJECT>\n";
const char* const BrokenScript = "<OBJECT>\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">";

class SetupPageTestScripts : public CSetupProcessPageTest
{
protected:
    using Members = std::vector<std::pair<std::string, std::string>>;

    // The archive's members in the order zip packs them.
    virtual Members members() const
    {
        Members all{{"aprints.xml", PrintingScript}, {"broken.xml", BrokenScript}};
        for (int n = 3; n <= 8; ++n)
            all.emplace_back("s" + std::to_string(n) + ".xml", ShortScript);
        all.emplace_back("aprints.png", "");
        return all;
    }

    // The archive goes into the data folder once the machine runs, before Setup is first
    // entered and the list is made (a ".png" member is drawn by python3 as a red 16 x 16
    // picture).
    void onBooted() override
    {
        CSetupProcessPageTest::onBooted();
        namespace fs = std::filesystem;
        const fs::path staging = m_machine.dir / "staging";
        fs::create_directories(staging);
        std::string names;
        for (const auto& [name, content] : members())
        {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".png")
            {
                const std::string draw =
                    "python3 -c \"import struct,zlib,sys\n"
                    "def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',"
                    "zlib.crc32(t+d))\n"
                    "rows=b''.join(b'\\x00'+b'\\xff\\x00\\x00'*16 for _ in range(16))\n"
                    "sys.stdout.buffer.write(b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',"
                    "struct.pack('>IIBBBBB',16,16,8,2,0,0,0))+chunk(b'IDAT',zlib.compress(rows))"
                    "+chunk(b'IEND',b''))\" > '" +
                    (staging / name).string() + "'";
                ASSERT_EQ(std::system(draw.c_str()), 0);
            }
            else
                std::ofstream(staging / name, std::ios::binary) << content;
            names += " '" + name + "'";
        }
        const fs::path archive = fs::path(WinFolders::getDataFolder()) / "testscripts.zip";
        fs::remove(archive);
        ASSERT_EQ(std::system(("cd '" + staging.string() + "' && zip -q -X '" + archive.string() +
                               "'" + names)
                                  .c_str()),
                  0);
    }

    // The debug word in the welcome text shows the menu's button of the page, which opens it.
    void open()
    {
        requestText(PARI::TAV_WELCOME_TEXT, UICI::getDebugWord());
        ASSERT_TRUE(settle([&] { return pageRow(0, 9)->isVisible(); }));
        openPage(9);
        ASSERT_EQ(pageShown(), 9);
    }

    UIF::CUIFList* list() { return dynamic_cast<UIF::CUIFList*>(pageRow(9, ListRow)); }
    UICUtil::CUIModelFileContainer* scripts()
    {
        return dynamic_cast<UICUtil::CUIModelFileContainer*>(list()->getValueModel());
    }
    // The file an item of the list shows (window thread); null for an empty item.
    File* fileAt(int item)
    {
        return dynamic_cast<File*>(pageRow(9, FirstItemRow + item)->getModel());
    }
    std::string nameAt(int item)
    {
        return onWinGet<std::string>([&] {
            File* file = fileAt(item);
            return file != nullptr ? file->getMemberName() : std::string("-");
        });
    }
    std::string textAt(int item)
    {
        return onWinGet<std::string>([&] {
            File* file = fileAt(item);
            UIF::IUIFTextProvider* text = file != nullptr ? file->getTextProvider() : nullptr;
            return text != nullptr && text->getText() != nullptr ? std::string(text->getText())
                                                                 : std::string("-");
        });
    }
    bool runningAt(int item)
    {
        return onWinGet<bool>([&] { return fileAt(item) != nullptr && fileAt(item)->isRunning(); });
    }
    void touchItem(int item)
    {
        press([&] { return pageRow(9, FirstItemRow + item); });
    }
};

TEST_F(SetupPageTestScripts, TheTreeIsThePagesTable)
{
    expectPageDump(9, "setup_test_scripts_page");
}

// Eight scripts: four entries, the fifth at the top after one press on the down arrow; the
// picture is the first entry's, and not an entry of its own.
TEST_F(SetupPageTestScripts, FourEntriesShowAndTheDownArrowBringsTheFifthToTheTop)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(onWinGet<size_t>([&] { return scripts()->getFileCount(); }), 8U);
    EXPECT_EQ((std::vector<std::string>{nameAt(0), nameAt(1), nameAt(2), nameAt(3)}),
              (std::vector<std::string>{"aprints.xml", "broken.xml", "s3.xml", "s4.xml"}));
    onWin([&] {
        UIF::IUIFBitmapProvider* picture = fileAt(0)->getBitmapProvider();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getBitmap(), nullptr);
        EXPECT_EQ(picture->getBitmap()->width, 16);
        EXPECT_EQ(fileAt(1)->getBitmapProvider(), nullptr);
    });

    press([&] { return pageRow(9, ScrollDownRow); });
    EXPECT_EQ((std::vector<std::string>{nameAt(0), nameAt(1), nameAt(2), nameAt(3)}),
              (std::vector<std::string>{"s5.xml", "s6.xml", "s7.xml", "s8.xml"}));
    press([&] { return pageRow(9, ScrollUpRow); });
    EXPECT_EQ(nameAt(0), "aprints.xml");
}

// A touch runs the entry's script, whose output becomes its line; a touch on another entry while
// it runs does nothing; a second touch on it aborts it. The broken script says it failed to load.
TEST_F(SetupPageTestScripts, ATouchRunsAndASecondAbortsWhileTheOthersWaitAndABrokenOneFailsToLoad)
{
    ASSERT_NO_FATAL_FAILURE(open());
    touchItem(0);
    EXPECT_TRUE(runningAt(0));
    EXPECT_EQ(textAt(0), "Running. Press to stop");
    ASSERT_TRUE(settle([&] { return fileAt(0)->getStatus() == "printed by the first"; }));
    EXPECT_EQ(textAt(0), "printed by the first");

    touchItem(2);
    EXPECT_FALSE(runningAt(2));
    EXPECT_EQ(textAt(2), "s3.xml");
    EXPECT_EQ(onWinGet<float>([&] { return scripts()->getValue(); }), 0.0F);
    EXPECT_TRUE(runningAt(0));
    expectScreen("setup_test_scripts_running");

    touchItem(0);
    ASSERT_TRUE(settle([&] { return !fileAt(0)->isRunning(); }));
    EXPECT_EQ(textAt(0), "");

    touchItem(1);
    EXPECT_FALSE(runningAt(1));
    EXPECT_EQ(onWinGet<std::string>([&] { return fileAt(1)->getStatus(); }),
              "Failed to Load: testscripts.zip|broken.xml");
    EXPECT_EQ(textAt(1), "broken.xml: Failed to Load: testscripts.zip|broken.xml");
}

// ESC shows the menu and leaves the running script running; the page shows it running still.
TEST_F(SetupPageTestScripts, EscLeavesARunningScriptRunning)
{
    ASSERT_NO_FATAL_FAILURE(open());
    touchItem(0);
    ASSERT_TRUE(runningAt(0));
    press([&] { return pageRow(9, ScriptsEscRow); });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_TRUE(runningAt(0));
    // Back on the page, the running entry's touch aborts it (no script outlives the test).
    openPage(9);
    touchItem(0);
    ASSERT_TRUE(settle([&] { return !fileAt(0)->isRunning(); }));
}

// An archive without scripts: the list is empty, its entries show nothing, and a touch on the
// first changes nothing.
class SetupPageTestScriptsNone : public SetupPageTestScripts
{
protected:
    Members members() const override { return {{"aprints.png", ""}, {"notes.txt", "no script"}}; }
};

TEST_F(SetupPageTestScriptsNone, AnArchiveWithoutScriptsGivesAnEmptyList)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(onWinGet<size_t>([&] { return scripts()->getFileCount(); }), 0U);
    EXPECT_EQ(nameAt(0), "-");
    EXPECT_FALSE(onWinGet<bool>([&] { return pageRow(9, FirstItemRow)->isVisible(); }));
    touchItem(0);
    EXPECT_EQ(onWinGet<float>([&] { return scripts()->getValue(); }), -1.0F);
    EXPECT_EQ(pageShown(), 9);
}

} // namespace setupwindowtest::testscriptspage
