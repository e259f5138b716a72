#include "machine_control/MAC/CRotaryHookConfiguration.h"

#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "serialisation/SERI/Declare.h"

namespace MAC
{

void CRotaryHookConfiguration::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "RotaryHookSelect", m_rotaryHookSelect);
}

void CRotaryHookConfiguration::apply() const
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr || !registry->hasIOPoint(POINT_NAME))
        return;
    IOPI::IDigitalOutput* output = IOPI::IDigitalOutput::castFrom(registry->getIOPoint(POINT_NAME));
    if (output == nullptr)
        return;
    output->open();
    output->activate();
    output->write(m_rotaryHookSelect ? 1u : 0u);
    output->deactivate();
}

} // namespace MAC
