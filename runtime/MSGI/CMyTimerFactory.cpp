#include "runtime/MSGI/CMyTimerFactory.h"

#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CMsgTimer.h"

namespace MSGI
{

namespace
{
// Installed by static initialisation, before the start-up sequence initialises the framework.
CMyTimerFactory s_timerFactory;
} // namespace

CMyTimerFactory::CMyTimerFactory()
{
    OXF::setTickTimerFactory(this);
}

CMyTimerFactory::~CMyTimerFactory()
{
    if (OXF::getTickTimerFactory() == this)
    {
        OXF::setTickTimerFactory(nullptr);
    }
}

void CMyTimerFactory::onInit(uint32_t tickMs)
{
    CMsgTimer::setTickUnit(static_cast<uint16_t>(tickMs));
}

void CMyTimerFactory::onTick()
{
    CMsgTimer::onTick();
}

CMyTimerFactory& CMyTimerFactory::getInstance()
{
    return s_timerFactory;
}

} // namespace MSGI
