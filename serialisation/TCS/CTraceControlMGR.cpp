#include "serialisation/TCS/CTraceControlMGR.h"

#include "runtime/THM/CThreadMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace TCS
{

namespace
{
std::atomic<CTraceControlMGR*> s_traceControlMGRInstance{nullptr};
} // namespace

void CTraceControlMGR::createInstance()
{
    TCSI_ASSERT_TEXT(s_traceControlMGRInstance.load() == nullptr, "second trace-control manager");
    s_traceControlMGRInstance.store(new CTraceControlMGR());
}

void CTraceControlMGR::deleteInstance()
{
    delete s_traceControlMGRInstance.exchange(nullptr);
}

CTraceControlMGR* CTraceControlMGR::getInstance()
{
    return s_traceControlMGRInstance.load();
}

TCSI::ITraceController* CTraceControlMGR::getTraceController()
{
    CTraceControlMGR* manager = getInstance();
    return manager != nullptr ? manager->m_traceController : nullptr;
}

CTraceControlMGR::CTraceControlMGR()
{
    TCSI_ASSERT(THM::CThreadMGR::hasInstance());
    THM::CThreadMGR::getInstance()->registerThreadOwner(this);
}

CTraceControlMGR::~CTraceControlMGR()
{
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
}

} // namespace TCS
