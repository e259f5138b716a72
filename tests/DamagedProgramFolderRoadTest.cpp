// The machine booted in this process on the virtual clock in the user's program folder, which a
// full disk or an interrupted copy left with the picture archive cut short, the bold font zeroed
// and the service scripts truncated: the boot copies each again from the data folder, so the
// sewing screen is drawn whole (the golden picture of a sewing screen on a sound folder) and
// the service scripts load and start.
#include "tests/T52UserInterfaceTools.h"

#include "platform/win/WinFolders.h"
#include "platform/win/tests/WinFixedHostTime.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace damagedprogramfolder
{

namespace fs = std::filesystem;

class DamagedProgramFolderRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    // The clock button reads 09:05 whenever the test runs, as in the golden picture.
    WinFixedHostTime m_clock{2026, 12, 15, 9, 5};

    void SetUp() override
    {
        ASSERT_FALSE(m_machine.dir.empty());
        const fs::path shared = m_machine.dir / "shared";
        m_folder = shared / "t52sim";
        fs::create_directories(m_folder);
        // The folder as a first use filled it; the machine has worked in it (its lock file).
        for (const fs::directory_entry& entry : fs::directory_iterator(m_machine.data()))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), m_folder / entry.path().filename());
        std::ofstream(m_folder / "t52sim.lock").flush();
        fs::resize_file(m_folder / "ui_graphics.zip", 5000);
        const uintmax_t fontSize = fs::file_size(m_folder / "ui_font_bold.bin");
        std::ofstream(m_folder / "ui_font_bold.bin", std::ios::binary | std::ios::trunc)
            << std::string(fontSize, '\0');
        fs::resize_file(m_folder / "servicescripts.zip", 700);
        WinFolders::setCommonAppDataFolder(shared.string());
        t52process::CBootedUserInterfaceTest::SetUp();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
        WinFolders::setCommonAppDataFolder("");
    }

    fs::path m_folder;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(DamagedProgramFolderRoad, TheDamagedFilesAreCopiedAgainTheScreenIsWholeAndTheScriptsRun)
{
    EXPECT_EQ(WinFolders::getCurrentFolder(), m_folder.string());
    for (const char* name : {"ui_graphics.zip", "ui_font_bold.bin", "servicescripts.zip"})
    {
        SCOPED_TRACE(name);
        std::ifstream copy(m_folder / name, std::ios::binary);
        std::ifstream original(m_machine.data() / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}),
                  std::string(std::istreambuf_iterator<char>(original), {}));
    }

    ASSERT_TRUE(bootStitchShown());
    stepMs(200);
    expectScreen("sewing_road_main", "tests/golden");

    // Both service scripts of the archive load; the slow run starts and runs up to its first
    // wait (the operator's start key) without failing, and is stopped there.
    m_peer = std::make_unique<MSGITest::CTestThread>("ScriptPeer", 0);
    t52process::CScriptOutcome outcome;
    CMDI::CCmdExecuter* running = nullptr;
    for (const char* member : {"MainMotorFastRun.xml", "MainMotorSlowRun.xml"})
    {
        SCOPED_TRACE(member);
        bool loaded = false;
        m_peer->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_peer->get());
            loaded = executer->load((std::string("servicescripts.zip|") + member).c_str());
            if (!loaded)
                delete executer;
            else if (running == nullptr && std::string(member) == "MainMotorSlowRun.xml")
            {
                executer->execute(&outcome, true);
                running = executer;
            }
            else
                executer->terminate();
        });
        EXPECT_TRUE(loaded);
    }
    OXF::waitAllIdle();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(outcome.outcome.load(), 0) << "the service script failed";
    m_peer->run([&] { running->discard(); });
    OXF::waitAllIdle();
}

} // namespace damagedprogramfolder
