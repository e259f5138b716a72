// Machine errors on their way to the user, on the machine booted in this process on the virtual
// clock: exceptions thrown through the machine's exception manager reach the exceptions model
// over the message bus, and the exceptions window opens over the screen with one beep; the
// user interface's own fatal error is listed like any other; low memory asks for its help page
// in a message box instead. The screens are compared with golden pictures of tests/golden,
// drawn in memory with the headless host window.
//
// The golden pictures, drawn by the run and checked by eye against the window's table:
// - exceptions_page: the yellow ground; the white panel at 5, 5 with the error picture (a
//   warning sign and "Error" in red) in its middle; two chamfered grey entries at 3, 57 and
//   3, 121 with their texts in bold red, centred; no arrows (both entries fit); "Log" in bold
//   black on grey at 185, 196; "OK" on grey (164, 164, 164) at 273, 196;
// Once closed, the window's dialog is gone from the user interface's root. The log page shows
// the machine's binary log, which the trace controller keeps from the start: its lines are
// checked by their texts, since what a boot traces is the machine's own business.
#include "tests/T52UserInterfaceTools.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/CTAV_LowMemory.h"
#include "serialisation/EXMI/IExceptionHandler.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUIWinExceptions.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxClose.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace exceptionsroadtest
{

using UICKR7::CUIMainApp;

// What the peer hears: the sounds played and the message boxes asked for.
class CPeerLog : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver,
                 public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver
{
public:
    using AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    void receive(const AODI::CMsgAODStartPlayingWaveFile&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_sounds;
    }
    void receive(const UICI::CMsgUICMessageBoxShow& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_boxes.push_back(std::to_string(message.getBoxType()) + " " + message.getText());
    }
    int takeSounds()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_sounds, 0);
    }
    std::vector<std::string> takeBoxes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_boxes, {});
    }

    UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseSender closes;

private:
    std::mutex m_mutex;
    int m_sounds = 0;
    std::vector<std::string> m_boxes;
};

// A thread break as the lower-thread observer reports it; its own window shows it.
class CThreadBreak : public EXMI::IException
{
public:
    CThreadBreak() : IException(EXMI::TAV_ThreadBreak, "Thread break", EXMI::eSeverityError) {}
    void dispatch(EXMI::IExceptionHandler& handler) override { handler.handleException(*this); }
};

const char* const kGoldenFolder = "tests/golden";

class ExceptionsRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("ExceptionsPeer", 0);
        m_peer->run([this] { peer = std::make_unique<CPeerLog>(); });
    }
    void SetUp() override
    {
        t52process::CBootedUserInterfaceTest::SetUp();
        if (HasFatalFailure())
            return;
        stepMs(100);
        peer->takeSounds();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { peer.reset(); });
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    static void raise(EXMI::IException* exception)
    {
        EXMI::IExmMGR::getInstance()->throwException(exception);
        OXF::waitAllIdle();
        stepMs(100);
    }
    bool isOpen()
    {
        bool open = false;
        onWin([&] { open = mainApp->getExceptionsWindow()->isOpen(); });
        return open;
    }
    std::vector<std::string> entries()
    {
        std::vector<std::string> texts;
        onWin([&] {
            UICUtil::CUIModelExceptions* model = mainApp->getExceptionsModel();
            for (float i = 1; i <= model->getMaximum(); ++i)
                texts.push_back(
                    static_cast<UICUtil::CUIModelExceptions::CException*>(model->getItem(i))
                        ->getText());
        });
        return texts;
    }
    // A touch on a row of the open window's table.
    void click(int row)
    {
        onWin([&] {
            const auto widgets =
                UICKR7::CWindowDump::widgets(mainApp->getExceptionsWindow()->getContent());
            auto* button = dynamic_cast<UIF::CUIFClickable*>(widgets.at(row - 1));
            ASSERT_NE(button, nullptr);
            button->click();
        });
        stepMs(100);
    }
    void expectScreen(const std::string& name, const char* folder = kGoldenFolder)
    {
        t52process::CBootedUserInterfaceTest::expectScreen(name, folder);
    }

    // The lines the log page lists, from its trace log's snapshot.
    std::vector<std::string> logLines()
    {
        std::vector<std::string> lines;
        onWin([&] {
            UICUtil::CUITraceLog* log = mainApp->getExceptionsWindow()->getTraceLog();
            for (std::size_t i = 0; i < log->getEntryCount(); ++i)
            {
                UIF::TUIFRef<UIF::CUIFPresentationModel> entry(log->getItem(static_cast<float>(i)));
                lines.emplace_back(entry->getTextProvider()->getText());
            }
        });
        return lines;
    }

    // The box service takes every box away, as a peer may.
    void closeBoxes()
    {
        m_peer->run([this] { (void)peer->closes.send(0); });
        OXF::waitAllIdle();
        stepMs(100);
    }

    std::unique_ptr<CPeerLog> peer;

private:
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

// Two errors open the window once, with one beep, and list both; "Log" shows the log page;
// "ESC" and "OK" take the user back to the screen the window covered.
TEST_F(ExceptionsRoad, TwoErrorsOpenTheWindowOnceWithOneBeepAndOKClosesIt)
{
    EXPECT_FALSE(isOpen());
    const int screens = rootChildren();
    raise(new EXMI::CTAV_DataError("Read Pattern failed", EXMI::eSeverityError));
    EXPECT_TRUE(isOpen());
    raise(new EXMI::CTAV_DataError("Write Settings failed", EXMI::eSeverityError));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Read Pattern failed", "Write Settings failed"}));
    EXPECT_EQ(peer->takeSounds(), 1);
    EXPECT_EQ(rootChildren(), screens + 1);
    expectScreen("exceptions_page");

    click(10); // "Log"
    EXPECT_FALSE(logLines().empty()) << "the log page shows the binary log";
    click(13); // "ESC"
    click(7);  // "OK"
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(rootChildren(), screens) << "the window's dialog is still on the screen";
}

// The user interface's fatal error is listed; a thread break is not; low memory asks for its
// help page and opens no exceptions window.
TEST_F(ExceptionsRoad, TheFatalErrorIsListedAndLowMemoryShowsItsHelpPage)
{
    raise(new EXMI::CTAV_LowMemory());
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(peer->takeBoxes(), std::vector<std::string>{"2 htm://w4742.htm"});
    closeBoxes();

    raise(new CThreadBreak());
    EXPECT_FALSE(isOpen());

    manager->onFatalError();
    OXF::waitAllIdle();
    stepMs(100);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(entries(), std::vector<std::string>{"FATAL ERROR! PLEASE RESTART MACHINE!"});
}

// The sewing history's file cut short (as a power cut leaves it): opening the history with its
// key traces the error, and the log page of the exceptions window, opened by the next machine
// error, lists the traced line.
TEST_F(ExceptionsRoad, TheLogPageListsALineAfterATracedError)
{
    // "Version" 1 and "NrOfHistoryItems" 3, as the history writes them, and nothing more.
    const std::string cut = std::string("\x01\x00\x00\x00\x03\x00\x00\x00", 8);
    std::ofstream(std::filesystem::path(WinFolders::getDataFolder()) / "sewhistory.bin",
                  std::ios::binary | std::ios::trunc)
        << cut;
    pressPanelKey(522);
    raise(new EXMI::CTAV_DataError("Read Pattern failed", EXMI::eSeverityError));
    ASSERT_TRUE(isOpen());
    click(10); // "Log"
    const std::vector<std::string> lines = logLines();
    const auto traced = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Sewing history: \"sewhistory.bin\" breaks off in item 1 of 3") !=
               std::string::npos;
    });
    ASSERT_NE(traced, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(traced->rfind("UICSew/", 0), 0u) << *traced;
    click(13); // "ESC"
    click(7);  // "OK"
    EXPECT_FALSE(isOpen());
}

// The program runs its trace controller from the start: a run leaves its binary log in the
// data folder, which the log decoder (build/t52logdecode) reads back, its sync record first.
TEST(ExceptionsProgram, TheRunLeavesABinaryLogTheDecoderReads)
{
    t52process::CMachineCopy machine;
    std::string log;
    ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
    const std::filesystem::path binary = machine.data() / "logData.log";
    ASSERT_TRUE(std::filesystem::exists(binary));
    const char* build = std::getenv("T52_BUILD_DIR");
    const std::string decoder = std::string(build != nullptr ? build : ".") + "/t52logdecode";
    FILE* out = ::popen(("'" + decoder + "' '" + binary.string() + "' 2>&1").c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    EXPECT_EQ(::pclose(out), 0) << text;
    EXPECT_EQ(text.rfind("Info Processing TCS/", 0), 0u) << text;
    EXPECT_NE(text.find(">+-*lOgSyNc*-+"), std::string::npos) << text;
}

} // namespace exceptionsroadtest
