// The process's length-measurement updater: one at a time, made and deleted by the facade.
#include "sewing_production/SWC/CSwcLMSUpdater.h"

#include <atomic>

namespace SWC
{

namespace
{
std::atomic<CSwcLMSUpdater*> s_updater{nullptr};
}

void CSwcLMSUpdater::createInstance(OMThread* thread)
{
    if (s_updater.load() == nullptr)
        s_updater.store(new CSwcLMSUpdater(thread));
}

CSwcLMSUpdater* CSwcLMSUpdater::getInstance()
{
    return s_updater.load();
}

void CSwcLMSUpdater::deleteInstance()
{
    delete s_updater.exchange(nullptr);
}

} // namespace SWC
