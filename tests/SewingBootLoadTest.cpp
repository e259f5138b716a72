// The stitch that Sewing's entry loads, in the machine booted in this process on the virtual
// clock: the sewing control selects the first "Practical" stitch ("1.xml", the straight stitch)
// and sends its load on the bus while the system starts the sewing controller in parallel, which
// listens to the bus only from the start of its sewing on. Whichever comes first, the controller
// ends up holding the straight stitch and the sewing window's snapshot shows it within one
// notification period (333 ms) of the last load the bus carried, with the straight stitch's
// extent: X 0 and Y 0 .. 7500 um (three steps of 2.5 mm forward, the segment's endless repeat
// shown as one pass). Run it many times (--gtest_repeat) to see the order of the start vary.
#include "tests/T52UserInterfaceTools.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sewing_control/SWC/CSewingControllerMGR.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/CUICSewWin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace
{

// The virtual time, in ticks, of every load request the bus carries (whether or not the
// controller listened).
class CLoadTimes : public MSBI::CMsgHandler
{
public:
    CLoadTimes() { setSubscription(MSBI::CMsgSewLoadNewCombination::ID, true); }
    const char* getName() const override { return "SewingBootLoadRecorder"; }
    void dispatchMsg(MSBI::IMsg&) override
    {
        last = OXF::getTicks();
        ++count;
    }
    std::atomic<uint64_t> last{0};
    std::atomic<int> count{0};
};

class SewingBootLoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_loads.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_loads.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_loads.unregisterFromMsgBus();
        t52process::CBootedUserInterfaceTest::TearDown();
    }
    static void onController(const std::function<void()>& fn)
    {
        auto* manager =
            dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::getInstance());
        ASSERT_NE(manager, nullptr);
        MSGITest::CThreadRunner runner(manager->getThread());
        runner.run(fn);
        OXF::waitAllIdle();
    }

    CLoadTimes m_loads;
};

TEST_F(SewingBootLoad, TheControllerHoldsTheFirstPracticalStitchAndTheScreenShowsIt)
{
    UICSew::CUICSewStitchSnapshotCombination* shown = nullptr;
    onWin([&] { shown = mainApp->getSewing()->getWindow()->getStitchSnapshotCombination(); });
    ASSERT_NE(shown, nullptr);
    // The controller's first notification after it listens, a load sent again on it and the
    // notification of that load: three periods bound the wait.
    ASSERT_TRUE(settle([&] { return shown->getMaximum() == 0.0F; }, 1200))
        << "the window shows no pattern after " << m_loads.count.load() << " load(s)";
    const uint64_t shownAt = OXF::getTicks();
    ASSERT_GE(m_loads.count.load(), 1);
    EXPECT_LE((shownAt - m_loads.last.load()) * OXF::getTickMs(), 340U)
        << "the snapshot came later than one notification period after the last load";

    onWin([&] {
        const auto& entry = mainApp->getSewing()->getControl()->getCurrentEntry();
        ASSERT_FALSE(entry.isNull());
        EXPECT_EQ(entry->getName(), "1.xml");
        int32_t minX = 1, maxX = -1, minY = 1, maxY = -1;
        shown->getExtent(minX, maxX, minY, maxY, false, false);
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(maxX, 0);
        EXPECT_EQ(minY, 0);
        EXPECT_EQ(maxY, 7500);
    });
    onController([&] {
        const USP::AElementPtr combination = SWC::getUspProcessor()->getCombination();
        ASSERT_FALSE(combination.isNull());
        ASSERT_EQ(combination->getChildCount(), 1);
        std::string title;
        combination->getTitle(title);
        EXPECT_EQ(title, "Straight stitch");
    });
}

} // namespace
