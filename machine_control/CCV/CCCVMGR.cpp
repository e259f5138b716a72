/*
 * Ties the lifetime of the condition manager's parts to its start-up and shutdown phases. The
 * create phase makes an empty descriptor list and hands the message handler a reference to it; the
 * configuration phase then fills that same list in place. One release function serves both the
 * terminate phase and the destructor.
 */
#include "machine_control/CCV/CCCVMGR.h"

#include "machine_control/CCV/CCCVMsgHandler.h"
#include "machine_control/CCV/CCCVSewingToolHandler.h"
#include "machine_control/CCV/CCVCommonConditionServer.h"
#include "machine_control/CCV/CCVTraceZone.h"
#include "machine_control/CCV/CConditionSetDescriptorList.h"
#include "persistence/PLAI/IPersistenceMGR.h"

namespace CCV
{

void CCCVMGR::create()
{
    auto* manager = new CCCVMGR();
    SYMI::registerThreadOwner(manager);
    CCVI::ICCVMGR::setInstance(manager);
}

CCCVMGR::CCCVMGR() = default;

CCCVMGR::~CCCVMGR()
{
    // After doTerminate this finds empty pointers and does nothing; it matters for a manager
    // deleted without having been terminated.
    release();
}

void CCCVMGR::doCreateSubSystem()
{
    m_servers = std::make_unique<CCVCommonConditionServer>();
    m_configuration = std::make_unique<CConditionSetDescriptorList>();
    m_handler = std::make_unique<CCCVMsgHandler>(*m_configuration);
    m_sewingTools = std::make_unique<CCCVSewingToolHandler>();
}

bool CCCVMGR::doResolveRelations()
{
    static_cast<void>(PLAI::IPersistenceMGR::getInstance());
    return true;
}

bool CCCVMGR::doReadConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(m_configuration.get()))
    {
        traceError(std::string("CCCVMGR: the condition sets \"") +
                   CConditionSetDescriptorList::CLASS_NAME + "\" could not be loaded");
        return false;
    }
    return m_configuration->validate();
}

void CCCVMGR::doTerminate()
{
    release();
}

void CCCVMGR::release()
{
    // In the order they were made: the check objects' sensors before the configuration.
    m_servers.reset();
    // The handler holds a reference to the configuration, so it must go first.
    m_handler.reset();
    m_configuration.reset();
    m_sewingTools.reset();
}

} // namespace CCV
