// Fuzz target: arbitrary bytes as one request of a monitor to the trace controller, over an
// in-memory monitor link. Any input must leave the controller connected and answering: never a
// crash, an assertion or a hang; unknown codes and missing values are ignored.
#include "io/SPDI/IProtokollCB.h"
#include "io/SPDI/IProtokollChannel.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/TCS/CTraceController.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// The controller's side of one channel: the request in hand and the answers' byte count.
class CChannel : public SPDI::IProtokollChannel
{
public:
    uint8_t getChannelNumber() const override { return 81; }
    void getReader(RcPtr<BTI::ITypedReader>& out) override
    {
        out = RcPtr<BTI::ITypedReader>(
            new SERI::CBinaryBufferReader(request.data(), static_cast<int>(request.size())));
    }
    void getWriter(RcPtr<BTI::ITypedWriter>& out) override
    {
        answers.clear();
        out = RcPtr<BTI::ITypedWriter>(new SERI::CBinaryBufferWriter(&answers));
    }
    std::string request;
    std::string answers;
};

struct CLink
{
    CLink()
    {
        OSSWin32::COSServiceMGR::installDefault();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("t52-fuzz-monitor-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual);
        thread = std::make_unique<OMThread>("TCS");
        thread->start();
        controller = new TCS::CTraceController(thread.get());
        controller->setMonitorChannel(&monitor);
        controller->setTraceChannel(&trace);
        controller->startBehavior();
    }
    std::unique_ptr<OMThread> thread;
    TCS::CTraceController* controller;
    CChannel monitor;
    CChannel trace;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static CLink* link = new CLink();
    link->monitor.request.assign(reinterpret_cast<const char*>(data), size);
    link->controller->onMonitorReceived();
    OXF::waitAllIdle();
    if (std::string(link->controller->getCurrentStateName()) != "Connected")
        __builtin_trap();
    return 0;
}
