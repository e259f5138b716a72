// The headless window model: standard controls, procedures called on the owning thread (sent
// across threads behind what was posted before), visibility through parents, and the list box
// as a user works it.
#include "platform/win/WinWindows.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace
{

// What the procedure saw, in order. The last test fills it from the owning thread and reads it
// from the test's thread.
std::vector<std::string> s_seen;

// Notes four kinds of message and passes every message on to the default procedure, so recording
// does not change how the window behaves.
LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE)
        s_seen.push_back("selchange");
    if (message == WM_MOVE)
        s_seen.push_back("move");
    if (message == WM_SHOWWINDOW)
        s_seen.push_back(wParam != 0 ? "shown" : "hidden");
    if (message == WM_USER)
        s_seen.push_back("user " + std::to_string(wParam));
    return DefWindowProc(window, message, wParam, lParam);
}

class WinWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WinWindows::reset();
        s_seen.clear();
        ASSERT_TRUE(RegisterWindowClass("FRAME", recordingProcedure));
    }
    void TearDown() override { WinWindows::reset(); }
};

TEST_F(WinWindowsTest, ASortedListBoxKeepsEachEntrysSelectionAndNotifiesItsParent)
{
    HWND frame = CreateWindowEx(0, "FRAME", "Frame", WS_VISIBLE, 10, 20, 100, 100, nullptr);
    HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 0,
                               0, 50, 50, frame);
    ASSERT_NE(list, nullptr);
    // LB_ADDSTRING returns the index the entry got. "a" goes in at 0 and moves "b" with its
    // selection to 1. "C" lands at 2, which shows that sorting ignores case, since by character
    // code it would come first.
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b")), 0);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a")), 0);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("C")), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 0, 0), 0);
    char text[8] = {};
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 1);
    EXPECT_STREQ(text, "C");
    EXPECT_TRUE(s_seen.empty()) << "a program's own selection is not announced";
    // This acts as the user does, so the parent gets the notification that LB_SETSEL did not
    // cause.
    ASSERT_TRUE(WinWindows::selectListEntry(list, 0, true));
    EXPECT_EQ(s_seen, std::vector<std::string>{"selchange"});
    EXPECT_EQ(WinWindows::getListEntries(list),
              (std::vector<std::pair<std::string, bool>>{{"a", true}, {"b", true}, {"C", false}}));
    // Children stand relative to their parent.
    RECT rect;
    ASSERT_TRUE(GetWindowRect(list, rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
}

TEST_F(WinWindowsTest, VisibilityFollowsTheParentsAndChangesAreAnnounced)
{
    HWND frame = CreateWindowEx(0, "FRAME", "Frame", 0, 0, 0, 100, 100, nullptr);
    HWND label = CreateWindowEx(0, "STATIC", "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame);
    // The label has its own visible style and is still not visible, because its parent is hidden.
    EXPECT_FALSE(IsWindowVisible(label));
    ShowWindow(frame, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(label));
    // The frame is visible already, so this call adds no second "shown".
    ShowWindow(frame, SW_SHOW);
    MoveWindow(frame, 5, 6, 100, 100);
    // SWP_NOMOVE makes the two zeros count for nothing: the size becomes 120 by 80, left stays 5,
    // and no second "move" is recorded.
    SetWindowPos(frame, nullptr, 0, 0, 120, 80, SWP_NOMOVE);
    ShowWindow(frame, SW_HIDE);
    EXPECT_EQ(s_seen, (std::vector<std::string>{"shown", "move", "hidden"}));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(frame, rect));
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.left, 5);
    char text[4];
    SetWindowText(label, "longer");
    // The buffer of four takes three characters and the terminator, and the return value counts
    // the characters only.
    EXPECT_EQ(GetWindowText(label, text, sizeof text), 3);
    EXPECT_STREQ(text, "lon");
    EXPECT_TRUE(DestroyWindow(frame));
    // Destroying the frame takes its child along.
    EXPECT_FALSE(IsWindow(label));
    EXPECT_TRUE(UnregisterWindowClass("FRAME"));
    EXPECT_EQ(CreateWindowEx(0, "FRAME", "", 0, 0, 0, 1, 1, nullptr), nullptr);
}

// The window belongs to the thread that creates it, so that thread has to run the message loop;
// the promise hands the handle over once the window exists.
TEST_F(WinWindowsTest, MessagesFromOtherThreadsAreTakenInOrderOnTheOwningThread)
{
    std::promise<HWND> made;
    std::thread owner([&made] {
        made.set_value(CreateWindowEx(0, "FRAME", "Owned", 0, 0, 0, 10, 10, nullptr));
        MSG msg;
        // GetMessage returns 0 for WM_QUIT, which ends the loop. Without the quit message posted
        // below, join would wait forever.
        while (GetMessage(msg) != 0)
            DispatchMessage(msg);
    });
    HWND window = made.get_future().get();
    ASSERT_TRUE(PostMessage(window, WM_USER, 1, 0));
    ASSERT_TRUE(PostMessage(window, WM_USER, 2, 0));
    // Sent after the posts: answered once they are done.
    SendMessage(window, WM_USER, 3, 0);
    // SendMessage has returned, so the owning thread is done with its entries and the list can be
    // read without a lock.
    EXPECT_EQ(s_seen, (std::vector<std::string>{"user 1", "user 2", "user 3"}));
    PostMessage(window, WM_QUIT, 0, 0);
    owner.join();
}

} // namespace
