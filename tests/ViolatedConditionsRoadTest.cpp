// Violated conditions on their way to the user, on the machine booted in this process on the
// virtual clock: a thread break thrown through the machine's exception manager reaches the
// violated-conditions model over the message bus, and the main application's window opens over
// the screen with one beep, showing the upper thread first; "ESC" cancels the listed conditions
// and the window's dialog leaves the user interface's root.
#include "tests/T52UserInterfaceTools.h"

#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "ui_app/UICKR7/CUIWinViolatedConditions.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_utilities/UICUtil/CUIModelViolatedConditions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace violatedconditionsroadtest
{

class CSounds : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver
{
public:
    void receive(const AODI::CMsgAODStartPlayingWaveFile&) override { ++count; }
    std::atomic<int> count{0};
};

// A thread break as the lower-thread observer reports it.
class CThreadBreak : public EXMI::IException
{
public:
    CThreadBreak() : IException(EXMI::TAV_ThreadBreak, "Thread break", EXMI::eSeverityError) {}
    void dispatch(EXMI::IExceptionHandler& handler) override { handler.handleException(*this); }
};

class ViolatedConditionsRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("ConditionsPeer", 0);
        m_peer->run([this] { sounds = std::make_unique<CSounds>(); });
    }
    void SetUp() override
    {
        t52process::CBootedUserInterfaceTest::SetUp();
        if (HasFatalFailure())
            return;
        stepMs(100);
        sounds->count = 0;
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { sounds.reset(); });
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    bool isOpen()
    {
        bool open = false;
        onWin([&] { open = mainApp->getViolatedConditionsWindow()->isOpen(); });
        return open;
    }
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        onWin([&] {
            UICUtil::CUIModelViolatedConditions* model = mainApp->getViolatedConditionsModel();
            for (float i = 1; i <= model->getMaximum(); ++i)
                names.push_back(
                    static_cast<UICUtil::CUIModelViolatedConditions::CCondition*>(model->getItem(i))
                        ->getConditionName());
        });
        return names;
    }

    std::unique_ptr<CSounds> sounds;

private:
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(ViolatedConditionsRoad, AThreadBreakOpensTheWindowWithOneBeepAndEscCancelsIt)
{
    EXPECT_FALSE(isOpen());
    const int screens = rootChildren();
    EXMI::IExmMGR::getInstance()->throwException(new CThreadBreak());
    OXF::waitAllIdle();
    stepMs(100);
    ASSERT_TRUE(isOpen());
    const std::vector<std::string> names = listed();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "UpperThreadInserted");
    EXPECT_EQ(sounds->count.load(), 1);
    EXPECT_EQ(rootChildren(), screens + 1);

    onWin([&] {
        const auto widgets =
            UICKR7::CWindowDump::widgets(mainApp->getViolatedConditionsWindow()->getContent());
        auto* esc = dynamic_cast<UIF::CUIFClickable*>(widgets.at(10));
        ASSERT_NE(esc, nullptr);
        esc->click();
    });
    stepMs(100);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(rootChildren(), screens) << "the window's dialog is still on the screen";
}

} // namespace violatedconditionsroadtest
