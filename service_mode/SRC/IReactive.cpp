/*
 * Default phase handling around one started flag: a start that fails leaves it false, so the next
 * initialize tries startComponent again.
 */
#include "service_mode/SRC/IReactive.h"

namespace SRC
{

bool IReactive::initialize()
{
    if (m_componentStarted)
        reinitialize();
    else
        m_componentStarted = startComponent();
    return m_componentStarted;
}

bool IReactive::prepareTerminate(SYMI::CStepTokenPtr)
{
    if (m_componentStarted)
    {
        stopComponent();
        // Cleared so that a repeated call does not stop the component twice.
        m_componentStarted = false;
    }
    return true;
}

bool IReactive::prepareModeChange(SYMI::CStepTokenPtr)
{
    return m_componentStarted;
}

} // namespace SRC
