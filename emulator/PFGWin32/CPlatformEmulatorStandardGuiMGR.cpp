/*
 * Runs the front end's windows on a thread of their own and ties that thread's life to a single
 * manager object. Creation starts the thread, waits until its window classes are registered and
 * its id is known, then hands that id to the creator. The thread's loop serves both messages
 * posted to the thread itself and ordinary window messages. Destruction drops the creator first,
 * then ends the loop and joins it.
 */
#include "emulator/PFGWin32/CPlatformEmulatorStandardGuiMGR.h"

#include "emulator/PFGWin32/COperatingItemControl.h"
#include "emulator/PFGWin32/COperatingItemList.h"
#include "runtime/SYMI/ISubSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <bit>
#include <future>

namespace PFGWin32
{

namespace
{

CPlatformEmulatorStandardGuiMGR* s_instance = nullptr;

// The operating-item thread: owns every window of the front end and serves them until
// WM_QUIT, then destroys them.
void runItemThread(std::promise<DWORD>& started)
{
    TCSI_ASSERT_TEXT(
        RegisterWindowClass("OPERATING_ITEM_CONTROL", COperatingItemControl::procedure) &&
            RegisterWindowClass("OPERATING_ITEM_LIST", COperatingItemList::procedure),
        "the operating-item window classes cannot be registered");
    // Reporting the id after both registrations keeps create from going on before windows can be
    // made. The promise lives on create's stack, so it must not be touched after this line.
    started.set_value(GetCurrentThreadId());
    MSG msg;
    while (GetMessage(msg) != 0)
    {
        // Holds a pointer just for the three thread messages below; for WM_CHAR, for example,
        // wParam is a character code.
        auto* control = reinterpret_cast<COperatingItemControl*>(msg.wParam);
        switch (msg.message)
        {
        case COperatingItemControl::WM_CREATE_WINDOWS:
            // A message posted to a thread has no window. One with the same number but a window is
            // dispatched as usual.
            if (msg.hwnd == nullptr)
            {
                control->createWindows();
                continue;
            }
            break;
        case COperatingItemControl::WM_MAKE_SETTABLE:
            if (msg.hwnd == nullptr)
            {
                control->makeSettable();
                continue;
            }
            break;
        case COperatingItemControl::WM_SHOW_VALUE:
            if (msg.hwnd == nullptr)
            {
                // The double travels as the bits of lParam, so both must have the same size: 1.0
                // arrives as 0x3FF0000000000000.
                control->showValue(std::bit_cast<double>(msg.lParam));
                continue;
            }
            break;
        case WM_CHAR:
            // Enter in the edit box reaches the item's window.
            if (msg.wParam == 13 && msg.hwnd != nullptr)
            {
                HWND parent = WinWindows::getParent(msg.hwnd);
                if (parent != nullptr)
                    msg.hwnd = parent;
            }
            break;
        default:
            break;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    // A window can be destroyed only by the thread that made it, and its class unregistered only
    // once no such window is left.
    COperatingItemList::forget();
    COperatingItemControl::forgetAll();
    UnregisterWindowClass("OPERATING_ITEM_CONTROL");
    UnregisterWindowClass("OPERATING_ITEM_LIST");
}

} // namespace

void CPlatformEmulatorStandardGuiMGR::createInstance()
{
    TCSI_ASSERT_TEXT(s_instance == nullptr, "a second operating-item window manager");
    s_instance = new CPlatformEmulatorStandardGuiMGR();
    s_instance->create();
}

void CPlatformEmulatorStandardGuiMGR::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CPlatformEmulatorStandardGuiMGR* CPlatformEmulatorStandardGuiMGR::getInstance()
{
    return s_instance;
}

CPlatformEmulatorStandardGuiMGR::CPlatformEmulatorStandardGuiMGR()
{
    SYMI::registerThreadOwner(this);
}

void CPlatformEmulatorStandardGuiMGR::create()
{
    std::promise<DWORD> started;
    std::future<DWORD> threadId = started.get_future();
    m_itemThread = std::thread([&started] { runItemThread(started); });
    m_itemThreadId = threadId.get();
    TCSI_ASSERT(m_creator == nullptr);
    m_creator = std::make_unique<CGuiEnvironmentCreator>(getThread());
    TCSI_ASSERT_TEXT(m_creator->startBehavior(), "the operating-item creator cannot start");
    m_creator->start(m_itemThreadId);
}

CPlatformEmulatorStandardGuiMGR::~CPlatformEmulatorStandardGuiMGR()
{
    // The receivers go first, so no value reaches a control being freed.
    m_creator.reset();
    if (m_itemThread.joinable())
    {
        PostThreadMessage(m_itemThreadId, WM_QUIT, 0, 0);
        m_itemThread.join();
    }
}

} // namespace PFGWin32
