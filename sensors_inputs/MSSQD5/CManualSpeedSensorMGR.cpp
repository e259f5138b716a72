/*
 * Carries the foot control statechart through the boot phases, passing each phase on to the one
 * sensor object it owns. The create phase makes that object, and the later phases configure and
 * initialise it until termination deletes it. A phase that finds no sensor reports failure, by its
 * return value or through the step token. The manager itself is reached through a file-local
 * instance holder, filled on registration and cleared by the destructor.
 */
#include "sensors_inputs/MSSQD5/CManualSpeedSensorMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSSQD5
{

namespace
{
SYMI::TManagerInstance<CManualSpeedSensorMGR> s_instance;
}

void CManualSpeedSensorMGR::create()
{
    auto* manager = new CManualSpeedSensorMGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CManualSpeedSensorMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    // The cast also yields null for a null pointer, so the assertion before it keeps the two
    // failures apart.
    auto* typed = dynamic_cast<CManualSpeedSensorMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no foot control manager");
    s_instance.set(typed);
}

CManualSpeedSensorMGR* CManualSpeedSensorMGR::getInstance()
{
    return s_instance.get();
}

CManualSpeedSensorMGR::CManualSpeedSensorMGR() = default;

CManualSpeedSensorMGR::~CManualSpeedSensorMGR()
{
    s_instance.forget(this);
}

void CManualSpeedSensorMGR::doCreateSubSystem()
{
    m_sensor = std::make_unique<CManualSpeedSensor>(getThread());
}

bool CManualSpeedSensorMGR::doResolveRelations()
{
    if (m_sensor == nullptr)
        return false;
    m_sensor->createObservers();
    return true;
}

bool CManualSpeedSensorMGR::doReadConfiguration()
{
    return m_sensor != nullptr && m_sensor->readConfiguration();
}

void CManualSpeedSensorMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_sensor == nullptr)
    {
        // This phase returns nothing, so the token is the only way to report the failure.
        token.get()->fail();
        return;
    }
    m_sensor->initialize(token);
}

void CManualSpeedSensorMGR::doTerminate()
{
    m_sensor.reset();
}

} // namespace MSSQD5
