// The operating-item front end on the headless window model: a window per output item, made
// settable by its input item, values shown and typed in, the cascade of default positions, and
// positions and visibility kept in the registry store across two runs. The emulator's
// announcements and value changes come from a panel thread; what the front end sends for typed
// values is recorded there too.
#include "emulator/PFGWin32/CBinaryOperatingItemControl.h"
#include "emulator/PFGWin32/CFloatingOperatingItemControl.h"
#include "emulator/PFGWin32/COperatingItemList.h"
#include "emulator/PFGWin32/CPlatformEmulatorStandardGuiMGR.h"
#include "emulator/PFGWin32/CRoundOperatingItemControl.h"
#include "platform/win/WinRegistry.h"
#include "platform/win/WinWindows.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace
{

using PFGWin32::COperatingItemControl;
using PFGWin32::CPlatformEmulatorStandardGuiMGR;

// Stands in for the process's window thread. The fixture holds it as a plain member and hands out
// its address, so it lives longer than the instance that SetUp registers and TearDown stops.
class CWinThread : public THMI::IWinThread
{
public:
    OMThread* getThread() override
    {
        // The thread starts on demand: the first request starts it, and later requests find it
        // running and get the same object.
        if (!m_thread.isRunning()) [[maybe_unused]]
            bool started = m_thread.start();
        return &m_thread;
    }
    void stop() override { m_thread.stop(); }

private:
    OMThread m_thread{"WinThread"};
};

// Records the new values the front end sends for input items.
class CSentValues : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver
{
public:
    void receive(const PFEI::CMsgPFEChangeItemValue& message) override
    {
        // Messages arrive on the panel thread while the test's own thread calls take(), so both go
        // through the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.emplace_back(message.getItemId(), message.getValue());
    }
    std::vector<std::pair<std::string, double>> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The exchange leaves the list empty, so a second take() gives just the values that came
        // after the first.
        return std::exchange(m_values, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, double>> m_values;
};

struct CItem
{
    std::string id;
    // 0 makes a binary control, 1 a floating one and 2 a round one; createControl ends in the
    // assertion handler for 3.
    uint32_t type;
    double value;
    double factor;
    double rangeMin;
    double rangeMax;
};

class PFGOperatingItemWindow : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        m_folder = std::make_unique<WinTestFolder>();
        ::setenv("T52_REGISTRY", (m_folder->root + "/registry").c_str(), 1);
        WinRegistry::reset();
        WinWindows::reset();
        THM::CThreadMGR::createInstance();
        THMI::IWinThread::setInstance(&m_winThread);
        m_panel = std::make_unique<MSGITest::CTestThread>("Panel", 20);
        // The senders and the recorder are made on the panel thread because they are used there,
        // and TearDown deletes them there too.
        m_panel->run([this] {
            m_announce =
                std::make_unique<PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender>();
            m_change =
                std::make_unique<PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender>();
            m_sent = std::make_unique<CSentValues>();
        });
    }

    void TearDown() override
    {
        // The front end goes first, while the panel, the window thread and the thread manager
        // still exist. A test that has already called stop() comes here a second time, so
        // deleteInstance must accept that there is no instance.
        stop();
        // Must come before m_panel.reset(): afterwards there is no thread left on which to delete
        // these objects.
        m_panel->run([this] {
            m_announce.reset();
            m_change.reset();
            m_sent.reset();
        });
        m_panel.reset();
        THMI::IWinThread::stopInstance();
        THM::CThreadMGR::deleteInstance();
        WinWindows::reset();
        m_folder.reset();
        ::unsetenv("T52_REGISTRY");
        WinRegistry::reset();
        MSGITest::CMessagingFixture::TearDown();
    }

    void start() { CPlatformEmulatorStandardGuiMGR::createInstance(); }
    void stop()
    {
        // Lets messages already sent reach the manager before it is deleted.
        OXF::waitAllIdle();
        CPlatformEmulatorStandardGuiMGR::deleteInstance();
    }

    // Every announcement and change handled by the window thread, then every window made or
    // changed by the operating-item thread.
    void settle()
    {
        // The order matters: handling a message can give the operating-item thread new work, so
        // syncing with that thread first could miss it. Needs a started front end, as the instance
        // is used without a check.
        OXF::waitAllIdle();
        WinWindows::sync(CPlatformEmulatorStandardGuiMGR::getInstance()->getItemThreadId());
    }

    // The emulator announces the output item and, when settable, its input item.
    void announce(const CItem& item, bool settable, const std::string& description = "tip")
    {
        // The boolean tells the two announcements apart: true for the output item, which creates
        // the window, false for the input item of the same id, which makes it settable. The output
        // item has to come first.
        m_panel->run([&] {
            m_announce->send(item.id, item.type, true, description, item.value, item.factor,
                             item.rangeMin, item.rangeMax, "unit");
            if (settable)
            {
                m_announce->send(item.id, item.type, false, description, item.value, item.factor,
                                 item.rangeMin, item.rangeMax, "unit");
                // The recorder subscribes per item id, so sent() reports typed values just for
                // items announced here as settable.
                m_sent->subscribe(item.id, true);
            }
        });
        settle();
    }

    void change(const std::string& id, double value)
    {
        m_panel->run([&] { m_change->send(id, value); });
        settle();
    }

    static HWND frameOf(const std::string& id)
    {
        auto found = WinWindows::find("OPERATING_ITEM_CONTROL", id);
        // Null stands for no window and also for several with the same id, so a frame made twice
        // fails a test just as a missing one does.
        return found.size() == 1 ? found.front() : nullptr;
    }

    static COperatingItemControl& controlOf(const std::string& id)
    {
        // The result needs no null check: findControl ends in the assertion handler for an unknown
        // id.
        return *COperatingItemControl::findControl(id);
    }

    static RECT rectOf(HWND window)
    {
        RECT rect;
        EXPECT_TRUE(GetWindowRect(window, rect));
        return rect;
    }

    // Types into the item's edit box and presses Enter in it, or clicks "Set".
    void type(const std::string& id, const std::string& text, bool click = false)
    {
        COperatingItemControl& control = controlOf(id);
        SetWindowText(control.getEditBox(), text);
        // Both ways post the message, so the control handles it on its own thread as it would real
        // input. The click is the notification a button sends to its parent, with the button's
        // handle in the last parameter; character 13 is the Enter key.
        if (click)
            PostMessage(control.getFrame(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                        reinterpret_cast<LPARAM>(control.getSetButton()));
        else
            PostMessage(control.getEditBox(), WM_CHAR, 13, 0);
        settle();
    }

    std::vector<std::pair<std::string, double>> sent()
    {
        // type() has waited for the window to handle the input, but the message this caused may
        // still be on its way to the panel thread.
        OXF::waitAllIdle();
        return m_sent->take();
    }

    // Returns the number of bytes read, which lets a test check the stored width as well as the
    // value; 0 means that the key or the value could not be read.
    static uint32_t storedBytes(const std::string& id, const char* name, void* data)
    {
        WinRegistryKey key;
        if (key.open("Software\\Quallex\\Tav\\PFGWin32\\OperatingItems\\" + id) !=
            WinRegistryResult::Ok)
            return 0;
        uint32_t type = 0;
        uint32_t size = 4;
        return key.queryValue(name, type, data, size) == WinRegistryResult::Ok ? size : 0;
    }

    CWinThread m_winThread;
    std::unique_ptr<WinTestFolder> m_folder;
    std::unique_ptr<MSGITest::CTestThread> m_panel;
    std::unique_ptr<PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender> m_announce;
    std::unique_ptr<PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender> m_change;
    std::unique_ptr<CSentValues> m_sent;
};

TEST(PFGOperatingItemControl, NormalizesTypedValuesAndFormatsTheLabelAtAnyMagnitude)
{
    // The controls are built directly, with neither the manager nor a window. The four numbers are
    // the value, the factor, and the lower and upper end of the range.
    PFGWin32::CBinaryOperatingItemControl binary("b", "", 0, 1, 0, 1, "");
    PFGWin32::CFloatingOperatingItemControl floating("f", "", 0, 100, 0, 0.4, "");
    PFGWin32::CRoundOperatingItemControl round("r", "", 0, 1, 0, 1, "");
    struct CCase
    {
        const COperatingItemControl& control;
        double typed;
        double sent;
    };
    // Three rules are covered. Binary turns anything but zero into 1, even -3. Floating clamps to
    // its range, so 0.5 becomes 0.4 and -0.1 becomes 0. Round drops whole turns, so 1.25 becomes
    // 0.25, -0.25 becomes 0.75 and 3 becomes 0.
    for (const CCase& c :
         {CCase{binary, 0.01, 1.0}, CCase{binary, 0.0, 0.0}, CCase{binary, -3.0, 1.0},
          CCase{floating, 0.5, 0.4}, CCase{floating, -0.1, 0.0}, CCase{floating, 0.25, 0.25},
          CCase{round, 1.25, 0.25}, CCase{round, -0.25, 0.75}, CCase{round, 3.0, 0.0}})
        EXPECT_DOUBLE_EQ(c.control.normalizeInput(c.typed), c.sent)
            << c.control.getItemId() << " " << c.typed;

    // The label shows value times factor with three decimals, padded on the left to eight
    // characters: 0.25 * 100 gives two spaces and 25.000.
    EXPECT_EQ(COperatingItemControl::formatText(0.25, 100), "  25.000");
    EXPECT_EQ(COperatingItemControl::formatText(-1, 1), "  -1.000");
    // Far beyond a 32-character buffer.
    const std::string huge = COperatingItemControl::formatText(1e40, 1);
    // 1e40 has 41 digits before the point; with the point and three decimals that makes 45
    // characters, so the padded width is a minimum and not a limit.
    EXPECT_EQ(huge.size(), 45u);
    EXPECT_EQ(huge.substr(huge.size() - 4), ".000");
}

TEST_F(PFGOperatingItemWindow, AnOutputItemShowsItsValueAndItsInputItemMakesItSettable)
{
    start();
    announce({"Speed", 1, 0.25, 100, 0, 0.4}, false, "Motor speed");
    HWND frame = frameOf("Speed");
    ASSERT_NE(frame, nullptr);
    COperatingItemControl& control = controlOf("Speed");
    RECT rect = rectOf(frame);
    EXPECT_EQ(rect.right - rect.left, 150);
    EXPECT_EQ(rect.bottom - rect.top, 45);
    EXPECT_EQ(WinWindows::getExStyle(frame), static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(GetWindowText(control.getValueLabel()), "  25.000");
    // The edit box and the button exist from the start but cannot be used; the input item's
    // announcement enables them and adds 20 to the frame's height.
    EXPECT_FALSE(IsWindowVisible(control.getEditBox()));
    EXPECT_FALSE(IsWindowEnabled(control.getSetButton()));
    EXPECT_EQ(GetWindowText(control.getSetButton()), "Set");
    EXPECT_EQ(WinWindows::getToolTips(frame), std::vector<std::string>{"Motor speed"});
    EXPECT_EQ(WinWindows::getToolTips(control.getEditBox()),
              std::vector<std::string>{"Motor speed"});
    // Enter does nothing while the item cannot be set.
    type("Speed", "10");
    EXPECT_TRUE(sent().empty());

    // Sent directly because announce() would begin with the output item again, and creating a
    // control twice for one id ends in the assertion handler.
    m_panel->run([&] {
        m_announce->send("Speed", 1u, false, "Motor speed", 0.25, 100.0, 0.0, 0.4, "unit");
    });
    settle();
    rect = rectOf(frame);
    EXPECT_EQ(rect.right - rect.left, 150);
    EXPECT_EQ(rect.bottom - rect.top, 65);
    EXPECT_TRUE(IsWindowVisible(control.getEditBox()));
    EXPECT_TRUE(IsWindowEnabled(control.getEditBox()));
    EXPECT_TRUE(IsWindowVisible(control.getSetButton()));
    EXPECT_TRUE(IsWindowEnabled(control.getSetButton()));

    change("Speed", 0.3);
    EXPECT_EQ(GetWindowText(control.getValueLabel()), "  30.000");
}

TEST_F(PFGOperatingItemWindow, TypedValuesAreSentNormalizedByEnterOrSet)
{
    start();
    announce({"Tension", 1, 0, 100, 0, 0.4}, true);
    announce({"Angle", 2, 0, 1, 0, 1}, true);
    announce({"Lamp", 0, 0, 1, 0, 1}, true);
    // 50 divided by the factor 100 is 0.5, which the upper end of the range cuts to 0.4.
    type("Tension", "50");
    type("Angle", "1.25", true);
    type("Angle", "-0.25");
    type("Lamp", "0.01", true);
    // Text that is not a number is not ignored: it counts as 0 and is sent as such.
    type("Lamp", "no number");
    EXPECT_EQ(
        sent(),
        (std::vector<std::pair<std::string, double>>{
            {"Tension", 0.4}, {"Angle", 0.25}, {"Angle", 0.75}, {"Lamp", 1.0}, {"Lamp", 0.0}}));
}

TEST_F(PFGOperatingItemWindow, WindowsCascadeDownTheScreenThenStartANewColumn)
{
    // Comes before start() because the expected places, the list's at the right edge among them,
    // depend on the screen size.
    WinWindows::setScreenSize(1280, 1024);
    start();
    // Numbering from 100 gives all the ids three digits, so sorting them as text keeps their
    // numeric order.
    for (int i = 0; i < 20; ++i)
        announce({"Item" + std::to_string(100 + i), 0, 0, 1, 0, 1}, false);
    // Each frame is 45 high and the step is 50, so the nineteenth stands at 900. The twentieth
    // opens the next column, one frame width of 150 to the right.
    for (int i = 0; i < 19; ++i)
    {
        const RECT rect = rectOf(frameOf("Item" + std::to_string(100 + i)));
        EXPECT_EQ(rect.left, 0) << i;
        EXPECT_EQ(rect.top, 50 * i) << i;
    }
    const RECT last = rectOf(frameOf("Item119"));
    EXPECT_EQ(last.left, 150);
    EXPECT_EQ(last.top, 0);
    // The list stands at the right edge, the full height of the screen, its entries sorted.
    HWND list = PFGWin32::COperatingItemList::getInstance().getFrame();
    EXPECT_EQ(GetWindowText(list), "List of Controls");
    EXPECT_EQ(rectOf(list).left, 1280 - 280);
    EXPECT_EQ(rectOf(list).bottom, 1024);
    const auto entries =
        WinWindows::getListEntries(PFGWin32::COperatingItemList::getInstance().getListBox());
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries.front(), (std::pair<std::string, bool>{"Item100", true}));
}

TEST_F(PFGOperatingItemWindow, PositionsAndVisibilityOutliveTheRun)
{
    // A "Visible" of four bytes does not fit the one-byte read: the window shows.
    {
        WinRegistryKey key;
        ASSERT_EQ(key.create("Software\\Quallex\\Tav\\PFGWin32\\OperatingItems\\Wide"),
                  WinRegistryResult::Ok);
        const uint32_t hidden = 0;
        ASSERT_EQ(key.setValue("Visible", REG_DWORD, &hidden, 4), WinRegistryResult::Ok);
    }
    const std::string longId(80, 'L');
    // The first run changes and stores, the second checks what comes back. The window model is
    // reset between them but the registry is not, so a moved position or a hidden state can only
    // come from the store.
    for (int run = 0; run < 2; ++run)
    {
        start();
        announce({"Moved", 1, 0, 1, 0, 1}, true);
        announce({"Hidden", 1, 0, 1, 0, 1}, false);
        announce({"Still", 1, 0, 1, 0, 1}, false);
        announce({"Wide", 1, 0, 1, 0, 1}, false);
        announce({longId, 1, 0.5, 2, 0, 1}, false);
        HWND listBox = PFGWin32::COperatingItemList::getInstance().getListBox();
        if (run == 0)
        {
            // The settable "Moved" takes 75 of the column and the plain "Hidden" 50, which puts
            // the third window at 125.
            EXPECT_EQ(rectOf(frameOf("Still")).top, 125);
            ASSERT_TRUE(MoveWindow(frameOf("Moved"), 400, 300, 150, 65));
            // Deselecting "Hidden" (entries are sorted: Hidden, LLL..., Moved, Still, Wide).
            ASSERT_TRUE(WinWindows::selectListEntry(listBox, 0, false));
            EXPECT_FALSE(IsWindowVisible(frameOf("Hidden")));
            for (const std::string id : {"Hidden", "Moved", "Still", "Wide"})
            {
                // Starts at 9, which is neither of the expected values, so a read that leaves it
                // untouched cannot pass.
                uint8_t visible = 9;
                // One byte is expected for "Wide" too: its four-byte value from before the run has
                // been replaced.
                EXPECT_EQ(storedBytes(id, "Visible", &visible), 1u) << id;
                EXPECT_EQ(visible, id == "Hidden" ? 0 : 1) << id;
            }
        }
        else
        {
            EXPECT_EQ(rectOf(frameOf("Moved")).left, 400);
            EXPECT_EQ(rectOf(frameOf("Moved")).top, 300);
            EXPECT_FALSE(IsWindowVisible(frameOf("Hidden")));
            // A hidden window is not drawn: its label catches up when it shows again.
            change("Hidden", 0.5);
            EXPECT_EQ(GetWindowText(controlOf("Hidden").getValueLabel()), "   0.000");
            EXPECT_EQ(rectOf(frameOf("Still")).top, 125);
            EXPECT_TRUE(IsWindowVisible(frameOf("Wide")));
            const auto entries = WinWindows::getListEntries(listBox);
            ASSERT_EQ(entries.size(), 5u);
            EXPECT_EQ(entries[0], (std::pair<std::string, bool>{"Hidden", false}));
            EXPECT_TRUE(entries[1].second);
            ASSERT_TRUE(WinWindows::selectListEntry(listBox, 0, true));
            EXPECT_TRUE(IsWindowVisible(frameOf("Hidden")));
            EXPECT_EQ(GetWindowText(controlOf("Hidden").getValueLabel()), "   0.500");
        }
        // An item id of 80 characters keeps its own key.
        ASSERT_NE(frameOf(longId), nullptr);
        // The value 0.5 times the factor 2.
        EXPECT_EQ(GetWindowText(controlOf(longId).getValueLabel()), "   1.000");
        uint8_t visible = 0;
        EXPECT_EQ(storedBytes(longId, "Visible", &visible), 1u);
        // The front end is deleted before the window model is reset, while its windows still
        // exist.
        stop();
        WinWindows::reset();
    }
}

TEST(PFGOperatingItemControlDeathTest, BrokenAnnouncementsEndInTheAssertionHandler)
{
    EXPECT_DEATH(COperatingItemControl::createControl("Odd", 3, "", 0, 1, 0, 1, ""),
                 "unknown item type");
    EXPECT_DEATH(COperatingItemControl::findControl("Nowhere"), "no operating item");
    // The first call must succeed and the second must die. Both belong to the one statement
    // because a death test runs it in a child process, so a control created there is unknown to
    // the parent.
    EXPECT_DEATH(
        {
            COperatingItemControl::createControl("Twice", 0, "", 0, 1, 0, 1, "");
            COperatingItemControl::createControl("Twice", 0, "", 0, 1, 0, 1, "");
        },
        "announced twice");
}

} // namespace
