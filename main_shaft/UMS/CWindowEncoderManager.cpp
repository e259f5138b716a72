/*
 * Turns position reports of the machine position point into window changes on the main shaft
 * thread. onInterruptData works out which encoder edge was crossed and posts an event to that
 * edge's reactive object; the event comes back through takeEdge, which passes it to the windows
 * attached to the edge. Edges are ignored until synchronize has decided the active windows from an
 * absolute position. The configuration supplies the encoder size and the window table, and must be
 * read before initialize builds one edge object per encoder position and resolves the windows
 * against them.
 */
#include "main_shaft/UMS/CWindowEncoderManager.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IMachinePosition.h"
#include "main_shaft/UMS/CSyncObservers.h"
#include "main_shaft/UMS/CWindow2Msg.h"
#include "main_shaft/UMS/CWindowData.h"
#include "main_shaft/UMS/ISpeedSensor.h"
#include "main_shaft/UMS/UMSClock.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "main_shaft/UMS/evUMSEncoder.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/EXMI/CTAV_MainDriveBlocked.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>

namespace UMS
{

namespace
{
// At most one manager exists at a time: the constructor claims this slot by compare-exchange and
// the destructor frees it.
std::atomic<CWindowEncoderManager*> s_encoderManager{nullptr};
} // namespace

// --- CEncoder2Window ---------------------------------------------------------------------------

CEncoder2Window::CEncoder2Window(unsigned long index, CWindowEncoderManager* manager,
                                 OMThread* thread)
    : OMReactive(thread), m_index(index), m_manager(manager)
{
    TCSI_ASSERT_TEXT(thread != nullptr && thread != OMThread::getMainThread(),
                     "encoder edges belong to the main shaft thread");
    // m_edges owns the edge objects, so the framework must not delete them.
    setShouldDelete(false);
    startBehavior();
}

void CEncoder2Window::attachWindow(CManager2Encoder* window, bool attach)
{
    if (attach)
    {
        // The first window to attach switches the edge's reports on and the last one to detach
        // switches them off, so an edge without windows costs no events. The edge keeps plain
        // pointers and does not own the windows.
        if (m_windows.empty())
        {
            m_manager->registerEdgeInterrupt(this);
            m_interruptRegistered.store(true, std::memory_order_release);
        }
        m_windows.push_back(window);
        return;
    }
    auto it = std::find(m_windows.begin(), m_windows.end(), window);
    if (it == m_windows.end())
    {
        // Detaching a window that is not attached changes nothing, so the position use counts stay
        // balanced.
        return;
    }
    m_windows.erase(it);
    if (m_windows.empty())
    {
        // The flag falls before the positions are released, so a report that still arrives
        // meanwhile is dropped in onInterruptData.
        m_interruptRegistered.store(false, std::memory_order_release);
        m_manager->unregisterEdgeInterrupt(this);
    }
}

// Runs in the context of the position report and touches no window; the work follows in takeEvent
// on the edge's thread. False means that the crossing is lost, which the caller counts and traces.
bool CEncoder2Window::post(bool forward, uint64_t stamp)
{
    auto* event = new evUMSEncoder(static_cast<long>(m_index), forward, stamp);
    if (event == nullptr)
    {
        return false;
    }
    return send(event);
}

bool CEncoder2Window::takeEvent(OMEvent& event)
{
    if (event.getId() != evUMSEncoder::Id)
    {
        return false;
    }
    const auto& encoder = static_cast<const evUMSEncoder&>(event);
    m_manager->takeEdge(*this, encoder.getForward(), m_windows);
    return true;
}

// --- CWindowEncoderManager ---------------------------------------------------------------------

CWindowEncoderManager::CWindowEncoderManager(OMThread* thread) : m_thread(thread)
{
    CWindowEncoderManager* expected = nullptr;
    TCSI_ASSERT_TEXT(s_encoderManager.compare_exchange_strong(expected, this),
                     "a second window encoder manager");
    // The pool of encoder events is made now, not at the first crossing.
    (void)CEncoderEventPool::instance();
}

CWindowEncoderManager::~CWindowEncoderManager()
{
    // The point lets go of its callbacks first, so that no new report meets the edges and
    // observers deleted below.
    if (m_positionPoint != nullptr)
    {
        for (size_t p = 0; p < m_positionUsers.size(); ++p)
        {
            if (m_positionUsers[p] != 0)
            {
                m_positionPoint->disablePositionCB(static_cast<int32_t>(p));
            }
        }
        m_positionPoint->setPositionParameter(nullptr);
        m_positionPoint->registerPositionCB(nullptr);
    }
    // initialize makes both observers together, so one check covers the two. Queued events are
    // cancelled before the objects they address go.
    if (m_syncObserver != nullptr)
    {
        m_syncObserver->cancelEvents();
        m_syncLostObserver->cancelEvents();
    }
    m_syncObserver.reset();
    m_syncLostObserver.reset();
    m_propagation.reset();
    m_bridge.reset();
    m_windowData.reset();
    // The windows go while the edges still exist, and the edges follow after their queued events
    // are cancelled.
    m_windows.clear();
    for (auto& edge : m_edges)
    {
        edge->cancelEvents();
    }
    m_edges.clear();
    CWindowEncoderManager* expected = this;
    // The exchange clears the slot if it still holds this manager and leaves another one's entry
    // alone.
    s_encoderManager.compare_exchange_strong(expected, nullptr);
}

CWindowEncoderManager* CWindowEncoderManager::getInstance(OMThread* thread)
{
    CWindowEncoderManager* manager = s_encoderManager.load();
    // A caller that names another thread gets null, which keeps the manager's unlocked state on
    // the thread it was made for.
    return manager != nullptr && manager->m_thread == thread ? manager : nullptr;
}

void CWindowEncoderManager::addWindow(const std::string& name,
                                      std::unique_ptr<CManager2Encoder> window)
{
    // A second window with the same name replaces the first, which is deleted here.
    m_windows[name] = std::move(window);
}

void CWindowEncoderManager::serializeAttributes(SERI::ISerContext& context)
{
    // The size goes through a 32-bit local because unsigned long differs in width between
    // platforms, while the declared attribute must not. Copying it back afterwards takes over a
    // loaded value.
    uint32_t size = static_cast<uint32_t>(m_encoderSize);
    SERI::declare(context, "EncoderSize", size);
    m_encoderSize = size;
    SERI::declare(context, "Windows", m_windows, this);
}

// Factory for the elements of "Windows": serializeAttributes passes this object along with the
// table. An unknown type name yields null and an error trace.
SERI::IComplexType* CWindowEncoderManager::create(const std::string& className)
{
    if (className == "UMS_Window2Encoder")
    {
        return new CWindow2Encoder();
    }
    if (className == "UMS_Trigger2Encoder")
    {
        return new CTrigger2Encoder();
    }
    trace(TCSI::eError,
          std::string(CLASS_NAME) + ": window of type \"" + className + "\" is left out");
    return nullptr;
}

bool CWindowEncoderManager::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(this);
    if (!loaded)
    {
        trace(TCSI::eError, std::string(CLASS_NAME) + " could not be loaded");
    }
    // Runs after a failed load too, so that the probe output and the window data interface exist
    // with the default values.
    bindConfiguration();
    return loaded;
}

void CWindowEncoderManager::bindConfiguration()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    // An output that is already bound is kept, so a repeated call does not open it again. A
    // machine without the point is no error, whereas a point that cannot be used is traced.
    if (m_probeOutput == nullptr && points != nullptr && points->hasIOPoint(m_probeOutputName))
    {
        IOPI::IDigitalOutput* probe =
            IOPI::IDigitalOutput::castFrom(points->getIOPoint(m_probeOutputName));
        if (probe != nullptr && probe->open() && probe->activate())
        {
            (void)probe->write(0);
            m_probeOutput = probe;
        }
        else
        {
            trace(TCSI::eError, "probe output \"" + m_probeOutputName +
                                    "\" is not a usable digital output: left unbound");
        }
    }
    if (m_windowData == nullptr)
    {
        m_windowData = std::make_unique<CWindowData>(this);
    }
}

// The order matters: points first, then edges, then the windows that refer to them, and the
// callbacks last. On failure it returns at once with the reason in error, and what was made so far
// stays until the destructor.
bool CWindowEncoderManager::initialize(std::string& error)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
    {
        error = "no I/O point registry";
        return false;
    }
    m_positionPoint = IOPI::IMachinePosition::castFrom(points->getIOPoint("IO_MachinePosition"));
    m_directionInput = IOPI::IDigitalInput::castFrom(points->getIOPoint("diUmsAbDirection"));
    if (m_positionPoint == nullptr)
    {
        error = "the machine position point \"IO_MachinePosition\" is missing";
        return false;
    }
    if (m_directionInput == nullptr)
    {
        error = "the direction input \"diUmsAbDirection\" is missing";
        return false;
    }
    m_positionPoint->cancelRequest(m_thread);
    m_directionInput->open();
    m_directionInput->activate();
    // The size is the divisor in the position arithmetic below, so 0 must not get past this point.
    if (m_encoderSize == 0)
    {
        error = "EncoderSize 0";
        return false;
    }
    TCSI_ASSERT(m_edges.empty());
    // The use counts are indexed by position and the edges by edge number, both from 0 to
    // m_encoderSize - 1. They need their full size before the first edge is looked up or
    // registered.
    m_positionUsers.assign(m_encoderSize, 0);
    m_edges.reserve(m_encoderSize);
    for (unsigned long i = 0; i < m_encoderSize; ++i)
    {
        m_edges.push_back(std::make_unique<CEncoder2Window>(i, this, m_thread));
    }
    m_syncObserver = std::make_unique<CSyncObserver>(this, false);
    m_syncLostObserver = std::make_unique<CSyncLostObserver>(this);
    for (auto& [name, window] : m_windows)
    {
        if (!window->resolve(this, name))
        {
            error = "window \"" + name + "\": Start " + std::to_string(window->getStart()) +
                    " or Stop " + std::to_string(window->getStop()) +
                    " off the circle of EncoderSize " + std::to_string(m_encoderSize);
            return false;
        }
        // The subsystem manager calls setMinTimeCB before the configuration is read, when the
        // table is still without its loaded windows. The callback kept then is handed to them
        // here.
        if (auto* w = dynamic_cast<CWindow2Encoder*>(window.get()))
        {
            w->setMinTimeCB(m_minTimeCB);
        }
    }
    m_speedSensor = ISpeedSensor::getInstance();
    m_bridge = std::make_unique<CWindow2Msg>();
    m_bridge->setManager(this);
    m_propagation = std::make_unique<CPropagatePosParam>(this);
    // Connected last, because reports may come from another thread as soon as the point knows the
    // callbacks, and by now the edges, windows and observers exist. The sync-lost observer is
    // registered as the position callback, while the sync observer goes with the position request.
    m_positionPoint->setPositionParameter(this);
    m_positionPoint->registerPositionCB(m_syncLostObserver.get());
    m_positionPoint->requestPosition(m_syncObserver.get());
    return true;
}

void CWindowEncoderManager::doInitialize(SYMI::CStepTokenPtr token)
{
    std::string error;
    if (!initialize(error))
    {
        trace(TCSI::eError, std::string(CLASS_NAME) + ": " + error);
        // The failed token makes the subsystem manager return before it starts the speed sensor
        // and the statecharts.
        token.get()->fail();
    }
}

void CWindowEncoderManager::setMinTimeCB(CMinTimeCB* cb)
{
    // Kept for windows loaded later, and passed on at once to those already in the table.
    m_minTimeCB = cb;
    for (auto& [name, window] : m_windows)
    {
        if (auto* w = dynamic_cast<CWindow2Encoder*>(window.get()))
        {
            w->setMinTimeCB(cb);
        }
    }
}

CManager2Encoder* CWindowEncoderManager::findWindow(const std::string& name)
{
    auto it = m_windows.find(name);
    // For callers that know the name is in the table; names from messages have to pass hasWindow
    // first.
    TCSI_ASSERT_TEXT(it != m_windows.end(), "window not in the window table");
    return it->second.get();
}

bool CWindowEncoderManager::getPosition(long& position)
{
    int p = 0;
    if (m_positionPoint == nullptr || !m_positionPoint->getPosition(p))
    {
        // position is written on success alone, so the caller's initial value survives a failed
        // read.
        return false;
    }
    position = p;
    return true;
}

int CWindowEncoderManager::readDirectionInput()
{
    int value = 0;
    if (m_directionInput != nullptr)
    {
        m_directionInput->read(value);
    }
    return value;
}

long CWindowEncoderManager::getDirection()
{
    // Before initialize has stored the sensor, it is looked up at each call.
    ISpeedSensor* sensor = m_speedSensor != nullptr ? m_speedSensor : ISpeedSensor::getInstance();
    if (sensor == nullptr || sensor->getSpeed() == 0)
    {
        // The direction input has a level even when the shaft stands, so the speed decides first:
        // 0 means standing or no sensor, and the input then gives 1 or -1.
        return 0;
    }
    return readDirectionInput() != 0 ? 1 : -1;
}

CEncoder2Window* CWindowEncoderManager::getEdge(unsigned long index)
{
    TCSI_ASSERT_TEXT(index < m_edges.size(), "encoder edge off the circle");
    return m_edges[index].get();
}

void CWindowEncoderManager::synchronize(unsigned long position, bool forward)
{
    for (auto& [name, window] : m_windows)
    {
        if (window->isActive())
        {
            // The modulo maps the position onto the circle: with 256 positions, 260 becomes edge
            // 4. Windows that are not active are skipped.
            window->onEdge(position % m_encoderSize, forward);
        }
    }
    // Set after the loop, so that takeEdge passes crossings on once the active windows have had
    // their starting position.
    m_synchronized = true;
}

void CWindowEncoderManager::throwSyncError()
{
    ++m_syncErrors;
    // findInstance may yield null; the loss is then traced, and the synchronized signal is sent as
    // false in both cases.
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::findInstance())
    {
        exceptions->throwException(new EXMI::CTAV_MainDriveBlocked("Sync Error"));
    }
    else
    {
        trace(TCSI::eError, "Sync Error (no exception manager to report it)");
    }
    send(CCVI::MainShaftPositionSynchronized, false, true);
}

// Edge e lies between positions e - 1 and e. The point reports the positions the shaft reaches,
// so the edge needs both: e to see it crossed forward, e - 1 to see it crossed backward. Two
// neighbouring edges share a position; each position is enabled while some edge uses it.
void CWindowEncoderManager::registerEdgeInterrupt(CEncoder2Window* edge)
{
    if (m_positionPoint == nullptr)
    {
        return;
    }
    const unsigned long e = edge->getIndex();
    // Adding the size before subtracting 1 keeps the unsigned value from wrapping below zero. With
    // 8 positions, edge 0 uses positions 0 and (0 + 8 - 1) % 8 = 7. Edges 3 and 4 both use
    // position 3, whose count reaches 2 while its callback is enabled once.
    for (unsigned long p : {e, (e + m_encoderSize - 1) % m_encoderSize})
    {
        if (m_positionUsers[p]++ == 0)
        {
            m_positionPoint->enablePositionCB(static_cast<int32_t>(p));
        }
    }
}

void CWindowEncoderManager::unregisterEdgeInterrupt(CEncoder2Window* edge)
{
    if (m_positionPoint == nullptr)
    {
        return;
    }
    const unsigned long e = edge->getIndex();
    for (unsigned long p : {e, (e + m_encoderSize - 1) % m_encoderSize})
    {
        // A count of 0 here would mean a release without a registration, and the decrement would
        // wrap to a huge value.
        TCSI_ASSERT(m_positionUsers[p] != 0);
        if (--m_positionUsers[p] == 0)
        {
            m_positionPoint->disablePositionCB(static_cast<int32_t>(p));
        }
    }
}

void CWindowEncoderManager::onInterruptData(int32_t position, int level)
{
    // The position indexes m_edges below, so a value off the circle is traced and dropped. An
    // empty edge table refuses every position.
    if (position < 0 || static_cast<unsigned long>(position) >= m_edges.size())
    {
        trace(TCSI::eError, "encoder position " + std::to_string(position) + " off the circle");
        return;
    }
    // Forward, reaching p crosses edge p; backward, reaching p crosses edge p + 1. A report of a
    // position enabled only for the neighbouring edge crossed nothing that a window needs.
    const unsigned long edge = level != 0
                                   ? static_cast<unsigned long>(position)
                                   : (static_cast<unsigned long>(position) + 1) % m_encoderSize;
    if (!m_edges[edge]->isInterruptRegistered())
    {
        return;
    }
    // The probe is raised before the event is queued, so it marks the arrival of the report and
    // not the later handling by the windows. Backward crossings leave it alone.
    if (m_probeOutput != nullptr && level != 0 && static_cast<unsigned long>(edge) == m_probeEdge)
    {
        (void)m_probeOutput->write(1);
    }
    // The time is taken here, so a wait in the event queue does not shift the stamp.
    if (!m_edges[edge]->post(level != 0, shaftClockUs()))
    {
        ++m_lostCrossings;
        trace(TCSI::eError, "crossing of encoder edge " + std::to_string(edge) + " lost: pool " +
                                CEncoderEventPool::instance().getName() +
                                " exhausted or queue full");
    }
}

void CWindowEncoderManager::onInterrupt()
{
    long p = 0;
    getPosition(p);
    const int d = readDirectionInput();
    // This value together with direction 0 is dropped without a trace. With the direction set it
    // goes on to the range check in onInterruptData.
    if (p == 2147483647 && d == 0)
    {
        return;
    }
    onInterruptData(static_cast<int32_t>(p), d != 0 ? 1 : 0);
}

void CWindowEncoderManager::takeEdge(CEncoder2Window& edge, bool forward,
                                     const std::vector<CManager2Encoder*>& windows)
{
    // Without a known starting position a crossing cannot tell whether the shaft is inside a
    // window, so it is dropped; synchronize later decides from the absolute position.
    if (!m_synchronized)
    {
        return;
    }
    // A window may detach in its callback: walk a copy.
    const std::vector<CManager2Encoder*> copy = windows;
    for (CManager2Encoder* window : copy)
    {
        window->onEdge(edge.getIndex(), forward);
    }
}

} // namespace UMS
