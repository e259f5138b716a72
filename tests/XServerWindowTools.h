// A booted user interface's fixture on the machine's real host window on an X server (the tests
// CTest runs under xvfb-run): skipped without a display or without the X tools, it finds the host
// window's id and the machine screen's corner in it (the root widget's), clicks there by xdotool
// and compares the machine screen's rectangle of the X server's screenshot with a golden picture.
#pragma once

#include "tests/DisplayTestSkip.h"
#include "tests/T52UserInterfaceTools.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/win/WinHostWindow.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace t52process
{

// Why a test on the X server cannot run here ("" when it can).
inline std::string xServerMissing()
{
    if (!WinHostWindow::displayWanted())
        return "no display; the Xvfb test runs this under xvfb-run";
    for (const char* tool : {"xdotool", "import", "compare"})
        if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
            return std::string(tool) + " is not installed (tools/install-deps installs it)";
    return "";
}

// TBase: a CBootedUserInterfaceTest. A subclass's SetUp returns when IsSkipped() or
// HasFatalFailure() after this one's.
template <class TBase> class COnXServer : public TBase
{
protected:
    void SetUp() override
    {
        if (const std::string missing = xServerMissing(); !missing.empty())
            T52_DISPLAY_TEST_CANNOT_RUN(missing);
        TBase::SetUp();
        if (this->HasFatalFailure())
            return;
        UUIWin32::CWinMsgAdapter* adapter = UUIWin32::CWinMsgAdapter::getInstance();
        ASSERT_NE(adapter, nullptr);
        ASSERT_FALSE(adapter->getWindow()->isHeadless());
        m_windowId = std::to_string(adapter->getWindow()->nativeId());
        // The user interface's screen lies in the host window at its root widget's corner.
        this->onWin([&] {
            const PegRect root = UICUtil::getWindowRoot()->mReal;
            m_rootX = root.left;
            m_rootY = root.top;
        });
    }

    // A click by xdotool at a point of the machine's screen.
    void clickOnXServer(int x, int y)
    {
        ASSERT_EQ(0, std::system(("xdotool mousemove --window " + m_windowId + " " +
                                  std::to_string(m_rootX + x) + " " + std::to_string(m_rootY + y) +
                                  " click 1")
                                     .c_str()));
    }

    // A click at a point of the machine's screen, then the machine's time runs until the
    // condition holds (or a generous bound of real time for the X server passes), and 200 ms
    // more for what the click set going.
    void clickUntil(int x, int y, const std::function<bool()>& until)
    {
        clickOnXServer(x, y);
        if (this->HasFatalFailure())
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!until() && std::chrono::steady_clock::now() < deadline)
        {
            this->stepMs(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        this->stepMs(200);
    }

    // The window's picture from the X server equals the golden picture, under a generous bound
    // of real time for the X server's own drawing; the last picture is kept on a mismatch.
    void expectWindowShows(const std::string& golden, const std::string& name)
    {
        const std::string shot = goldenpicture::tempPicture(name + "-x11");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string differing;
        while (std::chrono::steady_clock::now() < deadline)
        {
            this->onWin([] {});
            const std::string crop = std::to_string(UICKR7::CUIMainApp::kScreenWidth) + "x" +
                                     std::to_string(UICKR7::CUIMainApp::kScreenHeight) + "+" +
                                     std::to_string(m_rootX) + "+" + std::to_string(m_rootY);
            ASSERT_EQ(0, std::system(("import -window " + m_windowId + " -crop " + crop +
                                      " +repage png24:'" + shot + "'")
                                         .c_str()));
            differing = goldenpicture::differingPixels(golden, shot);
            if (differing == "0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (std::getenv("T52_UPDATE_GOLDEN") && differing != "0")
            std::filesystem::copy_file(shot, golden,
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ("0", differing) << "window picture: " << shot << ", golden: " << golden;
        if (differing == "0")
            std::filesystem::remove(shot);
    }

    // The colour of a point of the machine's screen in the X server's picture, as ImageMagick
    // writes it ("srgb(0,255,0)").
    std::string pixelOnXServer(int x, int y)
    {
        this->onWin([] {});
        const std::string shot = goldenpicture::tempPicture("xserver_probe");
        const std::string crop = std::to_string(UICKR7::CUIMainApp::kScreenWidth) + "x" +
                                 std::to_string(UICKR7::CUIMainApp::kScreenHeight) + "+" +
                                 std::to_string(m_rootX) + "+" + std::to_string(m_rootY);
        EXPECT_EQ(0, std::system(("import -window " + m_windowId + " -crop " + crop +
                                  " +repage png24:'" + shot + "'")
                                     .c_str()));
        const std::string command = "convert '" + shot + "' -format '%[pixel:p{" +
                                    std::to_string(x) + "," + std::to_string(y) + "}]' info:";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r"))
        {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe) != nullptr)
                text += buffer;
            pclose(pipe);
        }
        std::filesystem::remove(shot);
        return text;
    }

    std::string m_windowId;
    int m_rootX = 0;
    int m_rootY = 0;
};

// The service window of the machine booted in this process, on its host window on the X server:
// what the roads through Service read of it, and its pictures against the goldens of
// tests/golden.
class CServiceOnXServer : public COnXServer<CBootedUserInterfaceTest>
{
protected:
    UICKR7::CUIWinService* window() { return mainApp->getService()->getServiceWindow(); }
    // Whether the service window's menu deck shows the card, and the root deck the menus.
    bool menuShows(size_t card)
    {
        bool shows = false;
        onWin([&] {
            UIF::CUIFCardDeck* deck = window() != nullptr ? window()->getMenuDeck() : nullptr;
            shows = deck != nullptr && deck->getShownCard() == deck->getCards().at(card) &&
                    window()->getRootDeck()->getShownCard() ==
                        window()->getRootDeck()->getCards().at(0);
        });
        return shows;
    }
    // SRC_VALUE as the window's parameter adapter holds it.
    float serviceValue()
    {
        float v = 0.0F;
        onWin([&] {
            UIF::TUIFRef<UICI::CUIParamAdapter> adapter(window()->getParameter(PARI::SRC_VALUE));
            v = adapter->getValue();
        });
        return v;
    }
    void expectWindow(const std::string& name)
    {
        expectWindowShows(goldenpicture::goldenPath(name, "tests/golden"), name);
    }
};

// The machine booted into Service as a technician boots it: Control held on the X server's
// keyboard before the machine and its window exist, and let go once Service shows.
class CServiceByControlOnXServer : public CServiceOnXServer
{
protected:
    void SetUp() override
    {
        if (xServerMissing().empty())
            m_controlHeld = std::system("xdotool keydown ctrl") == 0;
        CServiceOnXServer::SetUp();
        releaseControl();
    }
    bool inFirstMode() override
    {
        bool service = false;
        onWin([&] {
            service = mainApp->getCurrentSubApp() == mainApp->getService() && window() != nullptr &&
                      window()->isShown();
        });
        return service;
    }
    void TearDown() override
    {
        releaseControl();
        CServiceOnXServer::TearDown();
    }
    void releaseControl()
    {
        if (m_controlHeld)
        {
            EXPECT_EQ(0, std::system("xdotool keyup ctrl"));
        }
        m_controlHeld = false;
    }

private:
    bool m_controlHeld = false;
};

} // namespace t52process
