// The host window's loop, its message pump, the window procedure and the key translation.
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"

#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "platform/oxf/OMReactive.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/WinRegistry.h"
#include "runtime/SYM/CBootLog.h"
#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

namespace UUIWin32
{

namespace
{

std::atomic<CWinMsgAdapter*> g_adapter{nullptr};
// The window procedure's key state: the kit's flags of the last translated key, and the last
// character pressed (a key-up without a character of its own repeats it).
uint16_t g_keyState = 0;
uint8_t g_lastChar = 0;

struct KeyRow
{
    int virtualKey;
    uint16_t code;
};
const KeyRow g_keyTable[] = {
    {46, 600},  {45, 601},  {36, 602},  {35, 603},  {33, 604},  {34, 605},  {38, 606},
    {40, 607},  {37, 608},  {39, 609},  {18, 610},  {17, 611},  {16, 612},  {20, 613},
    {144, 614}, {145, 615}, {112, 650}, {113, 651}, {114, 652}, {115, 653}, {116, 654},
    {117, 655}, {118, 656}, {119, 657}, {120, 658}, {121, 659}, {122, 660}, {123, 661},
};

const char* const kPositionKey = "Software\\Quallex\\Tav\\UUIWin32\\MainWindow";

// The window's own trace: a stored position that cannot be read or written is warned about here
// and otherwise ignored (the window stays centred, or where it is).
TCSI::CTraceZone s_windowZone("UUIWin32", TCSI::eWarning);

void warnPosition(const std::string& text)
{
    if (!s_windowZone.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_windowZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
    writer->write("host window position: " + text);
}

// The saved client-area corner, for each value that is there; false when none was usable. A
// corrupt store has already been moved aside by the registry, so it reads as empty.
bool loadPosition(int& x, int& y)
{
    WinRegistryKey key;
    if (key.create(kPositionKey) != WinRegistryResult::Ok)
    {
        warnPosition(std::string("key ") + kPositionKey + " cannot be opened in " +
                     WinRegistry::getFileName() + "; the window stays centred");
        return false;
    }
    bool any = false;
    for (auto [name, target] : {std::pair<const char*, int*>{"xTopLeft", &x}, {"yTopLeft", &y}})
    {
        uint32_t type = REG_NONE, value = 0, size = sizeof value;
        const WinRegistryResult result = key.queryValue(name, type, &value, size);
        if (result == WinRegistryResult::NotFound)
            continue;
        if (result != WinRegistryResult::Ok || type != REG_DWORD || size != sizeof value)
        {
            warnPosition(std::string("value \"") + name + "\" of key " + kPositionKey +
                         " is of type " + std::to_string(type) + " and " + std::to_string(size) +
                         " bytes, a REG_DWORD (4) of 4 bytes expected; the window stays centred");
            return false;
        }
        *target = static_cast<int32_t>(value);
        any = true;
    }
    return any;
}

void savePosition(int x, int y)
{
    WinRegistryKey key;
    bool saved = key.create(kPositionKey) == WinRegistryResult::Ok;
    for (auto [name, value] : {std::pair<const char*, int>{"xTopLeft", x}, {"yTopLeft", y}})
    {
        const uint32_t dword = static_cast<uint32_t>(value);
        saved =
            saved && key.setValue(name, REG_DWORD, &dword, sizeof dword) == WinRegistryResult::Ok;
    }
    if (!saved)
        warnPosition(std::string("key ") + kPositionKey + " cannot be written in " +
                     WinRegistry::getFileName() + "; the position is not kept");
}

UUII::IUUIWindowManager* windowManager()
{
    static UUII::IUUIMGR::CDefaultWindowManager fallback;
    UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance();
    return manager ? manager->getWindowManager() : &fallback;
}

} // namespace

// The kit's 50 ms timer tick, on the framework's clock: a state whose timeout re-enters it.
class CWinMsgAdapter::CGuiTick : public OMReactive
{
public:
    explicit CGuiTick(PegMessageQueue* queue) : OMReactive(UUII::CUUIWinThread::getInstance())
    {
        setShouldDelete(false);
        OMLeafState& ticking = root().leaf("ticking");
        ticking.timeout(1, 50, [this, queue, &ticking] {
            queue->timerTick();
            transitionTo(ticking);
        });
        startBehavior();
    }
};

// Both ends of the pointing message: the window procedure sends through it, and its receiver
// hands every pointing message back to the adapter on the window thread.
class CWinMsgAdapter::CPointing
    : public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver,
      public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender
{
public:
    explicit CPointing(CWinMsgAdapter& adapter) : m_adapter(adapter) {}

    using PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver::receive;
    void receive(const PDCI::CMsgPDCPointingStateChanged& message) override
    {
        m_adapter.onPointing(message.getAction(), message.getPositionX(), message.getPositionY(),
                             message.getDeltaX(), message.getDeltaY(), message.wasPointerDown());
    }

private:
    CWinMsgAdapter& m_adapter;
};

CWinMsgAdapter::CWinMsgAdapter()
{
    g_adapter.store(this);
}

CWinMsgAdapter::~CWinMsgAdapter()
{
    CWinMsgAdapter* self = this;
    g_adapter.compare_exchange_strong(self, nullptr);
    m_wakeTarget.store(nullptr);
    m_pointing.reset();
    delete m_tick;
    m_presentation.reset();
    m_queue.reset();
    m_screen.reset();
    m_window.reset();
}

CWinMsgAdapter* CWinMsgAdapter::getInstance()
{
    return g_adapter.load();
}

void CWinMsgAdapter::runWindowLoop(SYMI::CStepTokenPtr token)
{
    m_pointing = std::make_unique<CPointing>(*this);
    UUII::IUUIWindowManager* wm = windowManager();
    int width = 320, height = 240;
    wm->getSize(width, height);
    std::string title;
    if (const char* t = wm->getTitle())
        title = t;
    else if (SYM::CSystemMGR::hasInstance())
        title = SYM::CSystemMGR::getInstance()->getVersion()->toString();
    m_window =
        WinHostWindow::open(title, WinHostWindow::Centred, WinHostWindow::Centred, width, height);
    if (!m_window)
        TCSI_FAIL("the host window cannot be created");
    m_wakeTarget.store(m_window.get());
    // Centred, then where it was left, when there is a desktop to place it on. The corner kept is
    // the client area's, the one it is placed by.
    int desktopWidth = 0, desktopHeight = 0;
    if (m_window->getDesktopSize(desktopWidth, desktopHeight))
    {
        int x = (desktopWidth - width) / 2, y = (desktopHeight - height) / 2;
        if (loadPosition(x, y))
            m_window->setPosition(std::max(x, 0), std::max(y, 0));
    }

    // One row more than the client area; the screen never shows it.
    const PegRect rect(0, 0, width - 1, height);
    m_screen = std::make_unique<CPegWinScreen16Bit>(rect, m_window.get());
    UIF::setScreen(m_screen.get());
    m_queue = std::make_unique<PegMessageQueue>();
    m_queue->setServer(UUII::CUUIWinThread::getInstance());
    UIF::setMessageQueue(m_queue.get());
    m_presentation = std::make_unique<PegPresentationManager>(rect);
    UIF::setPresentationManager(m_presentation.get());
    m_tick = new CGuiTick(m_queue.get());
    m_window->setHandCursor(false);
    wm->onWindowCreated();
    token = nullptr;

    m_presentation->execute();

    // Here, not in the destructor: the window thread deletes the adapter under the lock its
    // wakes come through, and the pointing channel's lock must never be taken inside it.
    m_pointing.reset();
    delete m_tick;
    m_tick = nullptr;
    UIF::setPresentationManager(nullptr);
    UIF::setMessageQueue(nullptr);
    UIF::setScreen(nullptr);
}

void CWinMsgAdapter::wake()
{
    // The window exists from the window loop until the adapter goes; the window thread deletes
    // the adapter under the lock its wakes come through.
    if (WinHostWindow* window = m_wakeTarget.load())
        window->wake();
}

void CWinMsgAdapter::runMessageLoop(OMThread&)
{
    if (!m_window)
        return;
    UUII::CUUIWinThread* thread = UUII::CUUIWinThread::getInstance();
    WinHostEvent event;
    // Only a wait that blocks counts as idle time of the thread.
    if (!m_window->pollEvent(event))
    {
        thread->beginHostWait();
        m_window->waitEvent(event);
        thread->endHostWait();
    }
    // A run of moves is one move, to where the last of them went.
    bool moved = false;
    WinHostEvent move;
    const auto take = [&](const WinHostEvent& next) {
        if (next.kind == WinHostEvent::Kind::MouseMove)
        {
            move = next;
            moved = true;
            return;
        }
        if (std::exchange(moved, false))
            handle(move);
        handle(next);
    };
    take(event);
    while (m_window->pollEvent(event))
        take(event);
    if (moved)
        handle(move);
}

void CWinMsgAdapter::copyScreenToClipboard()
{
    PegThing* root = windowManager()->getRootWidget();
    if (m_screen && root)
        m_screen->copyToClipboard(root->mReal);
}

void CWinMsgAdapter::handle(const WinHostEvent& event)
{
    PegPresentationManager* pm = m_presentation.get();
    switch (event.kind)
    {
    case WinHostEvent::Kind::Close:
        // Closing the window ends the machine in order, as SIGTERM does: its terminate phase
        // then closes the window loop. Without a system (tests, tools) the loop closes at once.
        if (SYM::CSystemMGR::hasInstance())
            SYM::CSystemMGR::requestTermination();
        else if (pm)
        {
            pm->message(PegMessage(UIF::ePegMsgClose, pm));
            m_queue->push(PegMessage(UIF::ePegMsgClose, pm));
        }
        break;
    case WinHostEvent::Kind::Moved:
        savePosition(event.x, event.y);
        break;
    case WinHostEvent::Kind::Exposed:
        if (pm)
            m_queue->push(PegMessage(UIF::ePegMsgDraw, pm));
        break;
    case WinHostEvent::Kind::Resized:
    {
        // The window showed its picture at the new size already; watchers learn of it here.
        if (pm)
            m_queue->push(PegMessage(UIF::ePegMsgDraw, pm));
        const std::string size = std::to_string(event.x) + "x" + std::to_string(event.y);
        SYM::CBootLog::write("UUI", ("window resized to " + size).c_str());
        break;
    }
    case WinHostEvent::Kind::MouseMove:
    {
        if (event.x == m_lastX && event.y == m_lastY)
            break;
        m_lastX = event.x;
        m_lastY = event.y;
        // The hand over anything that reports clicks to its parent.
        bool hand = false;
        if (pm)
            for (PegThing* t = pm->findLowestAt({int16_t(event.x), int16_t(event.y)}); t;
                 t = t->getParent())
                hand = hand || (t->getSignals() & 0x100) != 0;
        m_window->setHandCursor(hand);
        if (!m_hostPressDropped)
            sendPointing(2, event.x, event.y);
        break;
    }
    // A press past the window thread's bound goes at once, with its drag and its release.
    case WinHostEvent::Kind::MouseDown:
        m_hostPressDropped = !UUII::CUUIWinThread::getInstance()->admitInput();
        if (!m_hostPressDropped)
            sendPointing(1, event.x, event.y);
        break;
    case WinHostEvent::Kind::MouseUp:
        if (!std::exchange(m_hostPressDropped, false))
            sendPointing(0, event.x, event.y);
        break;
    case WinHostEvent::Kind::KeyDown:
    case WinHostEvent::Kind::KeyUp:
    case WinHostEvent::Kind::Char:
    {
        PegMessage msg;
        const bool down = event.kind != WinHostEvent::Kind::KeyUp;
        const uint8_t ch = event.kind == WinHostEvent::Kind::Char ? event.ch : 0;
        if (translateKey(msg, ch, down, ch ? 0 : event.key, event.modifiers))
        {
            UUII::CUUIWinThread* thread = UUII::CUUIWinThread::getInstance();
            for (int i = 0; i < std::max(event.repeat, 1); ++i)
                if (!thread->postInputMessage(&msg))
                    break;
        }
        break;
    }
    default:
        break;
    }
}

void CWinMsgAdapter::sendPointing(int action, int x, int y)
{
    if (m_pointing)
        m_pointing->send(action, 1, x, y);
}

void CWinMsgAdapter::onPointing(int action, int x, int y, int dx, int dy, bool down)
{
    if (!m_queue)
        return;
    PegMessage msg;
    msg.setPoint({int16_t(x), int16_t(y)});
    msg.data[2] = static_cast<int16_t>(dx);
    msg.data[3] = static_cast<int16_t>(dy);
    msg.param = down ? 1 : 0;
    UUII::CUUIWinThread* thread = UUII::CUUIWinThread::getInstance();
    switch (action)
    {
    case 1:
        msg.type = UIF::ePegMsgPointerDown;
        m_pressDropped = !thread->postInputMessage(&msg);
        break;
    case 0:
        msg.type = UIF::ePegMsgPointerUp;
        // The release of a press that went through always follows it, into the reserve.
        if (!std::exchange(m_pressDropped, false))
            m_queue->push(msg);
        break;
    case 2:
        msg.type = UIF::ePegMsgPointerMove;
        if (!m_pressDropped)
            m_queue->fold(msg);
        break;
    default:
        break;
    }
}

void CWinMsgAdapter::resetKeyState()
{
    g_keyState = 0;
    g_lastChar = 0;
}

bool CWinMsgAdapter::translateKey(PegMessage& msg, uint8_t character, bool down, int virtualKey,
                                  uint16_t modifiers)
{
    const bool shift = modifiers & 0x10, control = modifiers & 0x08, alt = modifiers & 0x02;
    uint16_t state = 0;
    if (modifiers & 0x80)
        state |= 0x40;
    if (alt)
        state |= 0x08;
    if (control)
        state |= 0x04;
    if (modifiers & 0x20)
        state |= 0x20;
    if (modifiers & 0x40)
        state |= 0x10;
    if (shift)
        state |= 0x03;
    msg.data[0] = static_cast<int16_t>(state);
    g_keyState = state;

    msg.type = down ? UIF::ePegMsgKeyDown : UIF::ePegMsgKeyUp;
    msg.param = 0;
    for (const KeyRow& row : g_keyTable)
        if (row.virtualKey == virtualKey)
            msg.param = row.code;
    if (virtualKey == 9 && control)
        msg.param = 9;
    if (msg.param == 0)
    {
        if (character != 0)
            msg.param = character;
        else if (!down && g_lastChar != 0)
        {
            msg.param = g_lastChar;
            g_lastChar = 0;
        }
        else
            return false;
    }
    if (down)
    {
        g_lastChar = static_cast<uint8_t>(msg.param & 0xFF);
        if (msg.param == 3)
            msg.type = UIF::ePegMsgCopy;
        else if (msg.param == 22)
            msg.type = UIF::ePegMsgPaste;
        else if (msg.param == 24)
            msg.type = UIF::ePegMsgCut;
        else if (msg.param == 601)
        {
            if (shift)
                msg.type = UIF::ePegMsgPaste;
            if (control)
                msg.type = UIF::ePegMsgCopy;
        }
    }
    return !(alt && msg.param >= 256);
}

} // namespace UUIWin32
