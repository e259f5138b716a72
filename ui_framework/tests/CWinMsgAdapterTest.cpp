/*
 * Checks the Win32 adapter from both ends: key translation as a plain function, then a running
 * window whose host events become messages for a Recorder placed on the screen. AdapterTest starts
 * framework, window thread and adapter on a fresh registry, and its tests post host events, call
 * settle() and compare the recorder's lines. AdapterOnDisplayTest reuses that set-up with a real X
 * server, driven by xdotool, and also checks that the window position is stored and read back. Its
 * two subclasses damage the registry file before the framework starts. Steps given to the runner
 * execute on the window thread after run() may have returned, so a test has to wait before it
 * reads their effects.
 */
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"
#include "tests/DisplayTestSkip.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_framework/tests/WindowThreadSupport.h"

#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/WinRegistry.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using UUIWin32::CWinMsgAdapter;

namespace adaptertest
{

// The rows run in order on shared key state, so they cannot be shuffled or tried alone. The up of
// 'A' gives 33 with 97 only because the row before it brought the character 'a'; that up uses the
// memory up, and a second one gives nothing.
TEST(CWinMsgAdapter, KeyTranslation)
{
    // One line per host message: kind, character, virtual key, modifiers -> result.
    struct Case
    {
        const char* what;
        uint8_t ch;
        bool down;
        int vk;
        uint16_t mods;
        bool gives;
        uint16_t type;
        uint16_t param;
        // The modifiers as they appear in data[0], in another bit layout: 0x10 becomes 0x03, 0x08
        // becomes 0x04, and both together, 0x18, become 0x07. The three lock bits 0xE0 become
        // 0x70.
        int16_t keyState;
    };
    const Case cases[] = {
        {"a down: nothing", 0, true, 'A', 0, false, 0, 0, 0},
        {"a char", 'a', true, 0, 0, true, 32, 97, 0},
        {"a up: the remembered char", 0, false, 'A', 0, true, 33, 97, 0},
        {"a up again: nothing left", 0, false, 'A', 0, false, 0, 0, 0},
        {"ctrl+tab", 0, true, 9, 0x08, true, 32, 9, 0x04},
        {"shift+insert: paste", 0, true, 45, 0x10, true, 36, 601, 0x03},
        {"ctrl+shift+insert: copy", 0, true, 45, 0x18, true, 35, 601, 0x07},
        {"ctrl+c char: copy", 3, true, 0, 0x08, true, 35, 3, 0x04},
        {"ctrl+v char: paste", 22, true, 0, 0x08, true, 36, 22, 0x04},
        {"ctrl+x char: cut", 24, true, 0, 0x08, true, 34, 24, 0x04},
        {"F12 up", 0, false, 123, 0, true, 33, 661, 0},
        {"alt+F1: nothing", 0, true, 112, 0x02, false, 32, 650, 0x08},
        {"caps, num, scroll lock states", 'x', true, 0, 0xE0, true, 32, 'x', 0x70},
        {"delete", 0, true, 46, 0, true, 32, 600, 0},
    };
    // Keys remembered from earlier use in this process would otherwise change what the key-up rows
    // give.
    CWinMsgAdapter::resetKeyState();
    for (const Case& c : cases)
    {
        PegMessage msg;
        const bool gives = CWinMsgAdapter::translateKey(msg, c.ch, c.down, c.vk, c.mods);
        EXPECT_EQ(c.gives, gives) << c.what;
        // Type and param count only when a message is given, so the 32 and 650 in the alt+F1 row
        // are not compared.
        if (gives)
        {
            EXPECT_EQ(c.type, msg.type) << c.what;
            EXPECT_EQ(c.param, msg.param) << c.what;
        }
        // Checked for refused keys too: alt+F1 gives no message, yet data[0] must already hold
        // 0x08.
        EXPECT_EQ(c.keyState, msg.data[0]) << c.what;
    }
}

// A thing that writes down what reaches it.
class Recorder : public PegThing
{
public:
    explicit Recorder(const PegRect& r) : PegThing(r) {}
    // Runs on the window thread while the test thread reads, hence the lock. A line is
    // "type:param"; types 9 to 11 add the point and the movement, so a press at 110,120 reads
    // "10:1 @110,120 d0,0". The message then goes on to the base class as usual.
    int message(const PegMessage& msg) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::string line = std::to_string(msg.type) + ":" + std::to_string(msg.param);
        if (msg.type >= 9 && msg.type <= 11)
            line += " @" + std::to_string(msg.data[0]) + "," + std::to_string(msg.data[1]) + " d" +
                    std::to_string(msg.data[2]) + "," + std::to_string(msg.data[3]);
        lines.push_back(line);
        arrived.notify_all();
        return PegThing::message(msg);
    }
    // Waits until a line arrives that matches; the X server delivers on its own time.
    bool waitFor(const std::string& line)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before the first wait, so a line that came earlier is found at
        // once. Found lines stay in the list; only take() empties it, and a later wait for the
        // same text would match the old line unless take() came between.
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
    std::condition_variable arrived;
    // What has arrived so far, for a failure's message.
    std::string seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::string all;
        for (const std::string& line : lines)
            all += line + "; ";
        return all;
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Hands over the lines and leaves an empty list in one step under the lock, so no line is
        // lost or reported twice.
        return std::exchange(lines, {});
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Fields other than kind and position keep their defaults; key tests fill in ch, key or repeat
// afterwards.
WinHostEvent input(WinHostEvent::Kind kind, int x = 0, int y = 0)
{
    WinHostEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

// Common set-up for tests with a live window loop. Subclasses choose a real display through
// onDisplay() and can write the registry file through prepareRegistry(), which runs before
// anything reads it.
class AdapterTest : public ::testing::Test
{
protected:
    virtual bool onDisplay() const { return false; }
    virtual void prepareRegistry() {}

    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("adapter");
        prepareRegistry();
        if (onDisplay() && !WinHostWindow::displayWanted())
            T52_DISPLAY_TEST_CANNOT_RUN("no display; the Xvfb test runs this under xvfb-run");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(!onDisplay()));
        // Created only after the framework has started, so a null runner tells TearDown that SetUp
        // ended earlier.
        runner = std::make_unique<windowthread::WindowRunner>();
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        adapter = CWinMsgAdapter::getInstance();
        ASSERT_NE(nullptr, adapter);
        // The points the tests press and release lie inside this rectangle, which is what brings
        // them to the recorder.
        recorder = new Recorder(PegRect(100, 100, 199, 149));
        runner->run([this] { UIF::getPresentationManager()->add(recorder); });
        OXF::waitAllIdle();
        // Drops whatever adding the recorder caused, so each test starts from an empty list.
        recorder->take();
    }
    void TearDown() override
    {
        // SetUp stopped before there was a window loop to end, so only the registry is left to
        // drop.
        if (!runner)
        {
            windowthread::dropRegistry(registry);
            return;
        }
        // Taken down in the reverse order of SetUp: loop, runner, framework, and last the registry
        // they used.
        windowthread::stopWindowLoop();
        runner.reset();
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
    }

    // Host input is no framework event: a framework event queued behind it is taken after the
    // wait that handles it.
    void settle()
    {
        runner->run([] {});
        OXF::waitAllIdle();
    }

    std::string registry;
    windowthread::StepResult started;
    std::unique_ptr<windowthread::WindowRunner> runner;
    CWinMsgAdapter* adapter = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(AdapterTest, TouchBecomesDownMoveUpForTheThingUnderIt)
{
    WinHostWindow* window = adapter->getWindow();
    EXPECT_TRUE(window->isHeadless());
    EXPECT_EQ(320, window->width());
    EXPECT_EQ(240, window->height());
    // Another part of the machine that watches touches.
    struct Watcher : PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver
    {
        using PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver::receive;
        void receive(const PDCI::CMsgPDCPointingStateChanged& m) override
        {
            actions += std::to_string(m.getAction());
        }
        std::string actions;
    };
    std::unique_ptr<Watcher> watcher;
    // Made on the window thread. The step writes to a local variable by reference, so the test
    // must not touch or leave that variable before the step has run.
    runner->run([&watcher] { watcher = std::make_unique<Watcher>(); });
    // Queued together on the window thread, so the thread sees them in one go; the pointing
    // messages come back to the adapter after all of them.
    runner->run([window] {
        window->post(input(WinHostEvent::Kind::MouseMove, 110, 120));
        window->post(input(WinHostEvent::Kind::MouseDown, 110, 120));
        window->post(input(WinHostEvent::Kind::MouseMove, 110, 120)); // same pixel: nothing
        window->post(input(WinHostEvent::Kind::MouseMove, 115, 122));
        window->post(input(WinHostEvent::Kind::MouseMove, 118, 125)); // folded into the one before
        window->post(input(WinHostEvent::Kind::MouseUp, 118, 125));
    });
    settle();
    // Six host events give four messages. The first move counts from 0,0, hence d110,120. The two
    // real drag moves, 5,2 and then 3,3, arrive as one with d8,5. The param of a move is 1 while
    // pressed and 0 otherwise.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{
                                    "9:0 @110,120 d110,120",
                                    "10:1 @110,120 d0,0",
                                    "9:1 @118,125 d8,5",
                                    "11:0 @118,125 d0,0",
                                }));
    // One digit for each pointing message: move 2, press 1, move 2, release 0. The watcher sees
    // the folded move once as well.
    EXPECT_EQ("2120", watcher->actions);
    runner->run([&watcher] { watcher.reset(); });
    // The step above refers to the local watcher, so it has to be finished before the test
    // returns.
    OXF::waitAllIdle();

    // Keys go to the input thing; repeats give one message each.
    runner->run([this] { UIF::getPresentationManager()->setInput(recorder); });
    WinHostEvent key = input(WinHostEvent::Kind::Char);
    key.ch = 'a';
    key.repeat = 3;
    window->post(key);
    WinHostEvent up = input(WinHostEvent::Kind::KeyUp);
    up.key = 'A';
    window->post(up);
    settle();
    // The key-up carries only the virtual key 'A'; its 97 is the character remembered from the
    // Char event, which therefore has to be posted first.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"32:97", "32:97", "32:97", "33:97"}));
}

// A thousand drags delivered at once (the host's queue emptied in one go) are more than the
// window thread holds: the presses beyond its bound go with their moves and releases, the drop
// is said once, every press that went through has its release, and the window goes on.
TEST_F(AdapterTest, ABurstOfPressesPastTheWindowThreadsBoundIsCutInWholeDragsAndSaidOnce)
{
    WinHostWindow* window = adapter->getWindow();
    UUII::CUUIWinThread* thread = UUII::CUUIWinThread::getInstance();
    // The counter belongs to the thread and may not start at zero, so the test compares the
    // difference.
    const uint32_t droppedBefore = thread->getDroppedCount();
    constexpr int kDrags = 1000;
    // Capture starts before the burst and ends after settle(), because the window thread writes
    // the notice while it works through the input.
    testing::internal::CaptureStderr();
    // Posting from a single step keeps the window thread busy until the whole burst is queued;
    // otherwise it could empty its queue between drags and never reach the bound.
    runner->run([window] {
        for (int i = 0; i < kDrags; ++i)
        {
            window->post(input(WinHostEvent::Kind::MouseDown, 110, 120));
            window->post(input(WinHostEvent::Kind::MouseMove, 111 + i % 2, 121));
            window->post(input(WinHostEvent::Kind::MouseUp, 111 + i % 2, 121));
        }
    });
    settle();
    const std::string said = testing::internal::GetCapturedStderr();

    int downs = 0, ups = 0;
    bool paired = true;
    for (const std::string& line : recorder->take())
    {
        // A press is in order only if everything before it was released, and a release only if it
        // evens the counts. Press, release gives 0==0, then 1==1; a second press without a release
        // compares 1==0 and fails. After a failure the counters stand still, because && no longer
        // evaluates them.
        if (line.rfind("10:", 0) == 0)
            paired = paired && downs++ == ups;
        else if (line.rfind("11:", 0) == 0)
            paired = paired && ++ups == downs;
    }
    EXPECT_TRUE(paired) << "every release follows its own press";
    EXPECT_EQ(downs, ups);
    EXPECT_GT(downs, 0);
    // Fewer than all proves that the bound was really reached; without it the checks on dropping
    // would mean nothing.
    EXPECT_LT(downs, kDrags);
    // The counter rises by one for each lost drag, not for each of its three events: if 300
    // presses arrive, it must have grown by 700.
    EXPECT_EQ(thread->getDroppedCount() - droppedBefore, static_cast<uint32_t>(kDrags - downs));
    size_t told = 0;
    for (size_t at = said.find("host input dropped"); at != std::string::npos;
         at = said.find("host input dropped", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << said;
    EXPECT_LE(thread->getHighWaterMark(), UUII::CUUIWinThread::QueueSize);

    // The window goes on: the next click arrives whole.
    runner->run([window] {
        window->post(input(WinHostEvent::Kind::MouseDown, 120, 130));
        window->post(input(WinHostEvent::Kind::MouseUp, 120, 130));
    });
    settle();
    const std::vector<std::string> next = recorder->take();
    ASSERT_EQ(next.size(), 2u);
    // rfind with position 0 tests for a prefix, so the movement at the end of the line is left out
    // of the comparison.
    EXPECT_EQ(next[0].rfind("10:1 @120,130", 0), 0u) << next[0];
    EXPECT_EQ(next[1].rfind("11:0 @120,130", 0), 0u) << next[1];
}

TEST_F(AdapterTest, KitTimersTickEvery50MsOfTheFrameworkClock)
{
    // The timer has id 7, a count of 2 and no repeat. At 50 ms a tick it fires after 100 ms of
    // framework time: nothing after the first step, "31:7" after the second.
    runner->run([this] { recorder->setTimer(7, 2, 0); });
    // The timer must be set before the clock moves, or the first 50 ms would not count for it.
    OXF::waitAllIdle();
    OXF::stepMs(50);
    OXF::waitAllIdle();
    EXPECT_TRUE(recorder->take().empty());
    OXF::stepMs(50);
    settle();
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"31:7"}));
}

TEST_F(AdapterTest, CloseRequestEndsTheWindowLoop)
{
    // Posted on the window thread: the window goes with the loop as soon as the close is handled.
    runner->run([this] { adapter->getWindow()->post(input(WinHostEvent::Kind::Close)); });
    settle();
    // The adapter goes with the loop, so the fixture's adapter pointer must not be used from here
    // on.
    EXPECT_FALSE(UUII::CUUIWinThread::getInstance()->hasAdapter());
    EXPECT_EQ(nullptr, CWinMsgAdapter::getInstance());
}

class AdapterOnDisplayTest : public AdapterTest
{
protected:
    bool onDisplay() const override { return true; }
    static void xdo(const std::string& args)
    {
        // A failed assertion leaves only this helper; the calling test goes on unless it checks
        // for itself.
        ASSERT_EQ(0, std::system(("xdotool " + args).c_str())) << args;
    }
    static std::string geometryOf(const std::string& id)
    {
        FILE* p = ::popen(("xdotool getwindowgeometry " + id).c_str(), "r");
        if (!p)
            return {};
        char buf[256] = {0};
        // Reads at most 255 bytes. If the command cannot be started the result is empty, and the
        // callers' searches for a position then fail.
        const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
        ::pclose(p);
        return std::string(buf, n);
    }
    static constexpr const char* kPositionKey = "Software\\Quallex\\Tav\\UUIWin32\\MainWindow";
    // Leaves x and y alone when the key does not exist yet, so callers give them starting values
    // that differ from the position they wait for.
    static void readPosition(uint32_t& x, uint32_t& y)
    {
        WinRegistryKey key;
        if (key.open(kPositionKey) != WinRegistryResult::Ok)
            return;
        uint32_t type = 0, size = 4;
        key.queryValue("xTopLeft", type, &x, size);
        // Set again so that the second query is offered the full 4 bytes, whatever the first left
        // in size.
        size = 4;
        key.queryValue("yTopLeft", type, &y, size);
    }
    // Moves the window on the X server and waits until its new corner is stored. The move
    // reaches the window thread on the X server's time, which a loaded machine stretches: wait
    // for it up to a generous deadline.
    void moveAndWaitForStore(const std::string& id, uint32_t& x, uint32_t& y)
    {
        xdo("windowmove --sync " + id + " 40 50");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Running out of time is not reported here; callers compare x and y afterwards. Had they
        // come in as 40 and 50, the loop would end without reading the store at all.
        while (!(x == 40 && y == 50) && std::chrono::steady_clock::now() < deadline)
        {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            readPosition(x, y);
        }
    }
};

TEST_F(AdapterOnDisplayTest, MouseAndKeysOfTheXServer)
{
    WinHostWindow* window = adapter->getWindow();
    ASSERT_FALSE(window->isHeadless());
    const std::string id = std::to_string(window->nativeId());
    runner->run([this] { UIF::getPresentationManager()->setInput(recorder); });
    settle();

    // 320 x 240, centred on the 640 x 480 screen of the Xvfb test.
    const std::string geometry = geometryOf(id);
    // (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120.
    EXPECT_NE(std::string::npos, geometry.find("Position: 160,120")) << geometry;
    EXPECT_NE(std::string::npos, geometry.find("Geometry: 320x240")) << geometry;

    xdo("mousemove --window " + id + " 110 120 mousedown 1");
    // Waiting for the press before moving on keeps press and release apart, so the drag between
    // them can be seen.
    ASSERT_TRUE(recorder->waitFor("10:1 @110,120 d0,0")) << recorder->seen();
    xdo("mousemove --window " + id + " 130 135 mouseup 1");
    ASSERT_TRUE(recorder->waitFor("11:0 @130,135 d0,0")) << recorder->seen();
    // xdotool sends keys without a window argument to whichever window has the focus.
    xdo("windowfocus --sync " + id);
    xdo("key a");
    ASSERT_TRUE(recorder->waitFor("33:97")) << recorder->seen();
    xdo("key ctrl+Tab");
    ASSERT_TRUE(recorder->waitFor("32:9")) << recorder->seen();
    // The window thread is held while the X server takes shift down, Insert and shift up, so
    // the whole chord is read in one batch: the Insert still counts as shifted.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // run() must not wait for its step here, since the release comes later from this same thread.
    // The step holds its own copy of the shared future. Should xdo fail, it returns here and the
    // window thread is still released.
    runner->run([released] { released.wait(); });
    xdo("key shift+Insert");
    release.set_value();
    ASSERT_TRUE(recorder->waitFor("36:601")) << recorder->seen();
    const std::vector<std::string> got = recorder->take();
    // Down, then the drag's moves, then up; the key-down of a comes from its character.
    const auto down = std::find(got.begin(), got.end(), "10:1 @110,120 d0,0");
    const auto up = std::find(got.begin(), got.end(), "11:0 @130,135 d0,0");
    // Fatal, because any_of below needs a valid range: with the press missing, down would be the
    // end of the list and lie behind up.
    ASSERT_LT(down, up);
    EXPECT_TRUE(
        std::any_of(down, up, [](const std::string& l) { return l.rfind("9:1 ", 0) == 0; }));
    const auto keyDown = std::find(got.begin(), got.end(), "32:97");
    ASSERT_NE(got.end(), keyDown);
    EXPECT_LT(keyDown, std::find(got.begin(), got.end(), "33:97"));
}

TEST_F(AdapterOnDisplayTest, WindowReopensWhereItWasMoved)
{
    // The X server names the window on its own time.
    const auto named = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Until the id is known, xdotool has no window to address.
    while (adapter->getWindow()->nativeId() == 0 && std::chrono::steady_clock::now() < named)
    {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(0u, adapter->getWindow()->nativeId());
    const std::string id = std::to_string(adapter->getWindow()->nativeId());
    uint32_t x = 0, y = 0;
    moveAndWaitForStore(id, x, y);
    EXPECT_EQ(40u, x);
    EXPECT_EQ(50u, y);

    // Only the window loop is ended and started again; framework and registry file stay, so the
    // new window can find its place only through the store.
    UUII::CUUIWinThread::getInstance()->terminateWinLoop();
    settle();
    windowthread::StepResult again;
    ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(again));
    // The old adapter went with its loop, so the pointer is fetched anew.
    adapter = CWinMsgAdapter::getInstance();
    const std::string geometry = geometryOf(std::to_string(adapter->getWindow()->nativeId()));
    EXPECT_NE(std::string::npos, geometry.find("Position: 40,50")) << geometry;
}

// The window's trace texts while the fixture lives.
class WindowTraceCapture : public TCSI::CTraceZone::ISink
{
public:
    // There is one sink for the whole process, and the destructor clears it rather than restoring
    // an earlier one. Two captures must therefore not overlap, and a capture has to outlive the
    // writers it gave out.
    WindowTraceCapture() { TCSI::CTraceZone::setSink(this); }
    ~WindowTraceCapture() override { TCSI::CTraceZone::setSink(nullptr); }
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override;
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(lines, {});
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Collects one text and hands it to the capture when released.
class CapturedText : public BTI::ITypedWriter
{
public:
    explicit CapturedText(WindowTraceCapture& capture) : m_capture(capture) {}
    // The text reaches the list only here, when the last reference to the writer goes. One writer
    // therefore makes one entry, however many write calls built it.
    ~CapturedText() override
    {
        std::lock_guard<std::mutex> lock(m_capture.mutex);
        m_capture.lines.push_back(m_text);
    }
    void flush() override {}
    int getCurrentPos() override { return static_cast<int>(m_text.size()); }
    bool isOk() override { return true; }
    using BTI::ITypedWriter::write;
    ITypedWriter& write(char value) override { return add(std::string(1, value)); }
    ITypedWriter& write(const char* text) override { return add(text ? text : ""); }
    // Byte arrays leave no trace in the captured text.
    ITypedWriter& write(const BTI::CByteArray&) override { return *this; }
    ITypedWriter& write(uint16_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(uint32_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(const std::string& value) override { return add(value); }
    ITypedWriter& write(int16_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(int32_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(float value) override { return add(std::to_string(value)); }
    ITypedWriter& write(double value) override { return add(std::to_string(value)); }
    // An unsigned char is written as a number, 65 as "65", while a plain char is written as the
    // character itself.
    ITypedWriter& write(unsigned char value) override { return add(std::to_string(value)); }
    ITypedWriter& write(bool value) override { return add(value ? "true" : "false"); }
    void setCurrentPos(int) override {}
    void writeBytes(const void* data, int length) override
    {
        add(std::string(static_cast<const char*>(data), length));
    }
    void writeChars(const char* data, int length) override { add(std::string(data, length)); }

private:
    ITypedWriter& add(const std::string& text)
    {
        m_text += text;
        return *this;
    }
    WindowTraceCapture& m_capture;
    std::string m_text;
};

void WindowTraceCapture::getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int,
                                   int)
{
    // Other zones leave out untouched, so their texts never reach the list. The two integers are
    // ignored, so nothing is filtered by them.
    if (std::string(zone.getName()) == "UUIWin32")
        out = RcPtr<BTI::ITypedWriter>(new CapturedText(*this));
}

class AdapterCorruptStoreTest : public AdapterOnDisplayTest
{
protected:
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // framework starts.
    void prepareRegistry() override { std::ofstream(std::getenv("T52_REGISTRY")) << "garbage\n"; }
};

TEST_F(AdapterCorruptStoreTest, CorruptStoreIsMovedAsideAndTheWindowCentres)
{
    const std::string file = std::getenv("T52_REGISTRY");
    const std::string id = std::to_string(adapter->getWindow()->nativeId());
    const std::string geometry = geometryOf(id);
    EXPECT_NE(std::string::npos, geometry.find("Position: 160,120")) << geometry;
    // The unreadable file is kept as it was, beside the store, and said so.
    std::ifstream bad(file + ".bad");
    std::string first;
    std::getline(bad, first);
    EXPECT_EQ("garbage", first);
    EXPECT_NE(std::string::npos, WinRegistry::getLastReport().find("kept as " + file + ".bad"))
        << WinRegistry::getLastReport();

    // The store starts afresh and keeps the next position.
    uint32_t x = 0, y = 0;
    moveAndWaitForStore(id, x, y);
    EXPECT_EQ(40u, x);
    EXPECT_EQ(50u, y);
    std::ifstream store(file);
    // If the store could not be opened, first would keep "garbage" and the comparison below would
    // still fail.
    std::getline(store, first);
    EXPECT_EQ("T52SIM REGISTRY 1", first);
    EXPECT_TRUE(UUII::CUUIWinThread::getInstance()->hasAdapter()); // still running
}

// A value of another type is warned about through the window's trace; the window centres.
class AdapterCorruptStoreValueTest : public AdapterOnDisplayTest
{
protected:
    void prepareRegistry() override
    {
        // Installed before the framework starts, since the warning comes while the window is being
        // created. As a fixture member it stays in place until after TearDown.
        trace = std::make_unique<WindowTraceCapture>();
        // xTopLeft has type 1 and three bytes, yTopLeft type 4 and the four bytes a position value
        // needs. Only the first is wrong, yet the window must centre in both directions: one
        // unusable value discards the pair.
        std::ofstream(std::getenv("T52_REGISTRY"))
            << "T52SIM REGISTRY 1\n[Software\\Quallex\\Tav\\UUIWin32\\MainWindow]\n"
               "\"xTopLeft\"=1:343000\n\"yTopLeft\"=4:32000000\n";
    }
    std::unique_ptr<WindowTraceCapture> trace;
};

TEST_F(AdapterCorruptStoreValueTest, ValueOfAnotherTypeWarnsAndTheWindowCentres)
{
    const std::string geometry = geometryOf(std::to_string(adapter->getWindow()->nativeId()));
    EXPECT_NE(std::string::npos, geometry.find("Position: 160,120")) << geometry;
    const std::vector<std::string> lines = trace->take();
    // Exactly one warning, as yTopLeft is well formed. Fatal, because lines[0] is read next.
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("\"xTopLeft\"")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("type 1 and 3 bytes")) << lines[0];
    EXPECT_TRUE(UUII::CUUIWinThread::getInstance()->hasAdapter());
}

} // namespace adaptertest
