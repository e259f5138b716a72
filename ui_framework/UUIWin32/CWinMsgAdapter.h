// The host window of the machine's touch screen: owns the window, the 16-bit screen, the GUI
// kit's queue and presentation manager, and turns host input into kit messages on the window
// thread.
//
// A left-button press, release or move is the machine's touch: it leaves as the pointing message
// (action 1, 0 or 2, button 1, the position), so that other parts see touches too, and comes
// back to the adapter's own receiver as a framework event on the window thread, after the host
// input in hand is handled; the receiver pushes a pointer-down or pointer-up message and folds a
// pointer move, with the movement since the previous pointing message. Keys go through the key
// translation (virtual keys of the 28-key table, characters, copy, cut and paste). The kit's
// timers advance by one tick every 50 ms of the framework's clock. Everything runs on the
// window thread; only wake() is called from other threads.
//
// A burst of input larger than the window thread can hold (hundreds of clicks delivered at
// once) is cut at the thread's input bound: a run of moves leaves as one move, a press beyond
// the bound is dropped together with its drag and its release, so no widget is left pressed;
// the bound is asked before a press leaves as a pointing message and again before it becomes a
// kit message.
#pragma once

#include "platform/peg/PegMessage.h"
#include "ui_framework/UUII/IUUIWinMsgAdapter.h"

#include <atomic>
#include <memory>

class PegMessageQueue;
class PegPresentationManager;
class WinHostWindow;
struct WinHostEvent;

namespace UUIWin32
{

class CPegWinScreen16Bit;

class CWinMsgAdapter : public UUII::IUUIWinMsgAdapter
{
public:
    CWinMsgAdapter();
    ~CWinMsgAdapter() override;

    void copyScreenToClipboard() override;
    void runWindowLoop(SYMI::CStepTokenPtr token) override;
    void wake() override;
    void runMessageLoop(OMThread& thread) override;

    // The window procedure: one piece of host input.
    void handle(const WinHostEvent& event);
    // The pointing message's receiver: action 1 down, 0 up, 2 move; other actions are ignored.
    void onPointing(int action, int x, int y, int dx, int dy, bool down);
    // The pointing receiver and sender, made on the window thread by the window loop.
    class CPointing;

    // Key translation into `msg` (type and parameter; the key-state word in data word 0). The
    // modifier word is the host's (0x10 shift, 0x08 control, 0x02 alt, 0x80 caps lock, 0x20 num
    // lock, 0x40 scroll lock). False when the key gives no message.
    static bool translateKey(PegMessage& msg, uint8_t character, bool down, int virtualKey,
                             uint16_t modifiers);
    // Forgets the remembered key state and character (tests).
    static void resetKeyState();

    WinHostWindow* getWindow() const { return m_window.get(); }
    // The one live adapter, or null.
    static CWinMsgAdapter* getInstance();

private:
    class CGuiTick;

    // Sends one touch as the pointing message (button 1).
    void sendPointing(int action, int x, int y);

    std::unique_ptr<WinHostWindow> m_window;
    // The window for wakes from other threads: set once it exists.
    std::atomic<WinHostWindow*> m_wakeTarget{nullptr};
    std::unique_ptr<CPegWinScreen16Bit> m_screen;
    std::unique_ptr<PegMessageQueue> m_queue;
    std::unique_ptr<PegPresentationManager> m_presentation;
    CGuiTick* m_tick = nullptr;
    int m_lastX = 0;
    int m_lastY = 0;
    // The press in hand was dropped, as host input or as a kit message: its moves and its
    // release go too.
    bool m_hostPressDropped = false;
    bool m_pressDropped = false;
    std::unique_ptr<CPointing> m_pointing;
};

} // namespace UUIWin32
