#include "emulator/PFE/CPlatformEmulator.h"

#include "emulator/PFE/CExpressionNamespace.h"
#include "emulator/PFE/CSimIIcDevice.h"
#include "io/IOPI/IIOPointMGR.h"
#include "persistence/PLA/CClassCatalog.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PFE
{

CPlatformEmulator::CTicker::CTicker()
{
    // One millisecond: the timer service rounds it up to its tick of 10 ms.
    if (!startPeriodicTimer(1))
    {
        TCSI_FAIL("the emulator's tick timer was refused");
    }
}

CPlatformEmulator::CTicker::~CTicker()
{
    stopTimer();
}

void CPlatformEmulator::CMsgReceiver::receive(const PFEI::CMsgPFEItemInitialized&)
{
    unregisterFromChannel();
    TCSI_ASSERT_TEXT(m_emulator != nullptr, "the emulator's item receiver has no emulator");
    m_emulator->doInitialize();
}

CPlatformEmulator::CPlatformEmulator(OMThread* thread, OMOSEventFlag& startupSignal)
    : OMReactive(thread), m_startupSignal(startupSignal)
{
    // The manager owns the emulator; the framework never deletes it.
    setShouldDelete(false);
    buildStates();
}

CPlatformEmulator::~CPlatformEmulator()
{
    cancelEvents();
}

void CPlatformEmulator::buildStates()
{
    OMOrState& running = root().orState("running");
    root().setDefault(running);
    OMLeafState& idle = running.leaf("idle");
    OMLeafState& initialized = running.leaf("initialized");
    running.setDefault(idle);

    running.on<evPFEStartup>([this] {
        initialize();
        m_startupSignal.signal();
    });
    running.on<evPFEShutdown>([this] {
        shutDown();
        m_startupSignal.signal();
    });
    idle.on<evPFEDoInitialize>(initialized);
    initialized.onEntry([this] { m_ticker = std::make_unique<CTicker>(); }).onExit([this] {
        m_ticker.reset();
    });
}

void CPlatformEmulator::doInitialize()
{
    // On the emulator's own thread the queue may still hold an announcement of every item, as
    // many as the machine file has: the initialisation is taken at once instead of behind them.
    if (OMThread::getCurrentThread() == getThread())
    {
        static_cast<void>(triggerEvent(new evPFEDoInitialize()));
        return;
    }
    if (!send(new evPFEDoInitialize()))
    {
        TCSI_FAIL("the emulator refused its initialisation");
    }
}

void CPlatformEmulator::splitImportFileName(const std::string& importFileName, std::string& folder,
                                            std::string& fileName)
{
    const std::size_t slash = importFileName.rfind('\\');
    if (slash == std::string::npos)
    {
        folder = "V:\\";
        fileName = importFileName + "1.xml";
        return;
    }
    folder = "V:\\" + importFileName.substr(0, slash);
    fileName = importFileName.substr(slash + 1) + "1.xml";
}

bool CPlatformEmulator::fail(const std::string& text)
{
    m_startupError = text;
    return false;
}

void CPlatformEmulator::initialize()
{
    TCSI_ASSERT_TEXT(m_namespace == nullptr, "the emulator is initialised twice");
    m_receiver = std::make_unique<CMsgReceiver>(this);
    m_namespace = std::make_unique<CExpressionNamespace>();
    std::string importFileName;
    {
        PLA::CClassCatalog catalog;
        PLA::CClassClass* entry = catalog.findClass("ExpressionNamespace");
        if (entry == nullptr)
        {
            fail("the class catalog has no entry \"ExpressionNamespace\" naming the emulator's "
                 "expression file");
            return;
        }
        importFileName = entry->getImportFileName();
    }
    std::string folder;
    std::string fileName;
    splitImportFileName(importFileName, folder, fileName);
    if (!m_namespace->load(fileName, folder) || !m_namespace->setUp())
    {
        fail("the emulator's expression file: " + m_namespace->getError().toText());
        return;
    }
    // Only the first announcement starts the emulator: the receiver takes that item's alone, so
    // the announcements of every item do not queue up on the emulator's thread as a burst that
    // grows with the expression file.
    if (const std::string first = m_namespace->getFirstAnnouncedItemId(); !first.empty())
        m_receiver->setItemFilter(first);
    TCSI_ASSERT_TEXT(m_iicDevice == nullptr, "the emulator's IIC device exists already");
    m_iicDevice = std::make_unique<CSimIIcDevice>();
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
    {
        if (registry->hasIOPoint(CSimIIcDevice::kPointName))
        {
            fail(std::string("the point name \"") + CSimIIcDevice::kPointName +
                 "\" is registered already");
            return;
        }
        registry->registerIOPoint(CSimIIcDevice::kPointName, m_iicDevice.get());
    }
    m_setUp = true;
}

void CPlatformEmulator::shutDown()
{
    m_ticker.reset();
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
    {
        if (m_iicDevice != nullptr && registry->getIOPoint(CSimIIcDevice::kPointName) ==
                                          static_cast<IOPI::IIOPoint*>(m_iicDevice.get()))
        {
            (void)registry->unregisterIOPoint(CSimIIcDevice::kPointName);
        }
    }
    // The namespace takes its point names out of the registry before its nodes go.
    m_namespace.reset();
    m_receiver.reset();
}

} // namespace PFE
