// The platform emulator: a statechart on the emulator manager's thread "PFE" that loads the
// expression file, registers every simulated point and the simulated EEPROM "IO_IicDevice",
// and, once the first item announcement is delivered (messaging has started), sends the 10 ms
// tick on which the time-driven operators advance.
//
//     ROOT
//       running          evPFEStartup: load and set up the graph (no state change)
//                        evPFEShutdown: unregister the points, delete the graph (no change)
//         idle           -- evPFEDoInitialize --> initialized
//         initialized    entry: make the ticker (periodic timer, one tick); exit: delete it
//
// Everything here runs on the emulator's thread; the manager's thread waits on the start-up
// signal until the set-up is done and reads its outcome afterwards.
#pragma once

#include "emulator/PFE/CExpressionError.h"
#include "emulator/PFE/CMsgPFETick.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <memory>
#include <string>

class OMOSEventFlag;

namespace PFE
{

class CExpressionNamespace;
class CSimIIcDevice;

struct evPFEStartup : OMEventOf<29801>
{
};
struct evPFEDoInitialize : OMEventOf<29802>
{
    SYMI::CStepTokenPtr token;
};
struct evPFEShutdown : OMEventOf<29805>
{
};

class CPlatformEmulator : public OMReactive
{
public:
    // Sends a tick on every expiry of its periodic timer.
    class CTicker : public MSGI::CMsgTimer::CMsgTimerReceiver
    {
    public:
        CTicker();
        ~CTicker() override;
        void receive(const MSGI::CMsgTimer&) override { m_sender.send(); }
        using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

    private:
        CMsgPFETick::CMsgPFETickSender m_sender;
    };

    // Takes the first item announcement, leaves the channel and starts the tick.
    class CMsgReceiver : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver
    {
    public:
        explicit CMsgReceiver(CPlatformEmulator* emulator) : m_emulator(emulator) {}
        void receive(const PFEI::CMsgPFEItemInitialized&) override;
        using PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::receive;

    private:
        CPlatformEmulator* m_emulator;
    };

    CPlatformEmulator(OMThread* thread, OMOSEventFlag& startupSignal);
    ~CPlatformEmulator() override;

    // Takes evPFEDoInitialize at once on the emulator's thread, else posts it; a refused post is
    // a broken invariant.
    virtual void doInitialize();

    // After the start-up signal: whether the set-up succeeded, and its fault otherwise.
    bool isSetUp() const { return m_setUp; }
    const std::string& getStartupError() const { return m_startupError; }

    CExpressionNamespace* getNamespace() const { return m_namespace.get(); }
    CSimIIcDevice* getIicDevice() const { return m_iicDevice.get(); }
    bool isTicking() const { return m_ticker != nullptr; }

    // The folder ("V:\<part before the last backslash>") and the file name ("<last part>1.xml")
    // of a class catalog ImportFileName; a name without a backslash lies in "V:\" itself.
    static void splitImportFileName(const std::string& importFileName, std::string& folder,
                                    std::string& fileName);

private:
    void buildStates();
    void initialize();
    void shutDown();
    bool fail(const std::string& text);

    OMOSEventFlag& m_startupSignal;
    std::unique_ptr<CExpressionNamespace> m_namespace;
    std::unique_ptr<CMsgReceiver> m_receiver;
    std::unique_ptr<CSimIIcDevice> m_iicDevice;
    std::unique_ptr<CTicker> m_ticker;
    bool m_setUp = false;
    std::string m_startupError;
};

} // namespace PFE
