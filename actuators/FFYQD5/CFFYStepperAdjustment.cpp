/*
 * Loads the stored step table, prepares it and answers look-ups, which fail until prepare() has
 * set the loaded flag.
 */
#include "actuators/FFYQD5/CFFYStepperAdjustment.h"

#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/Declare.h"

namespace FFYQD5
{

void CFFYStepperAdjustment::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FFYStepperAdjustmentTable", m_table);
}

bool CFFYStepperAdjustment::loadTable()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence != nullptr && persistence->hasClass(className) && persistence->loadObject(this))
        return prepare();
    // Reached when nothing was loaded; the flag keeps its value, so a table prepared earlier still
    // counts as loaded.
    return m_loaded;
}

bool CFFYStepperAdjustment::prepare()
{
    m_table.initialize();
    m_loaded = true;
    return m_loaded;
}

bool CFFYStepperAdjustment::lookupBySteps(int32_t& steps, double& millimetres)
{
    return m_loaded && m_table.lookupByStep(steps, millimetres);
}

} // namespace FFYQD5
