// Element properties: the own set, shared parameters looked up through the parent chain, the
// layer operations over properties and link parameters, limits and the mode predicates.
#include "pattern_model/USP/AElement.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/IElementFactory.h"
#include "pattern_model/USP/PropertyGeneration.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

namespace USP
{

namespace detail
{
std::atomic<uint32_t> g_propertyGeneration{0};
}

void propertiesChanged()
{
    detail::g_propertyGeneration.fetch_add(1, std::memory_order_acq_rel);
}

namespace
{

// The parameter behind a link entry; empty for anything that is not a control link.
PARI::CParameterHandle linkParameter(const AElement::LinkEntry& entry)
{
    const IOperandPtr& operand = entry.second;
    if (operand.isNull() || !isControlLinkType(operand->getOperationType()))
    {
        return PARI::CParameterHandle();
    }
    return operand->getParameter();
}

} // namespace

void AElement::getOwnProperty(PARI::CParameterHandle& out, int id)
{
    out = m_propertySet != nullptr ? m_propertySet->getParameter(static_cast<int16_t>(id))
                                   : PARI::CParameterHandle();
}

PARI::CParameter* AElement::findOwnProperty(int id)
{
    return m_propertySet != nullptr ? m_propertySet->findParameter(static_cast<int16_t>(id))
                                    : nullptr;
}

void AElement::getOwnPropertyCopy(PARI::CParameterHandle& out, int id)
{
    out = m_propertySet != nullptr ? m_propertySet->getParameterCopy(static_cast<int16_t>(id))
                                   : PARI::CParameterHandle();
}

bool AElement::hasProperty(int id)
{
    return m_propertySet != nullptr && m_propertySet->contains(static_cast<int16_t>(id));
}

int AElement::getPropertyCount() const
{
    return m_propertySet != nullptr ? m_propertySet->size() : 0;
}

void AElement::setProperty(const PARI::CParameterHandle& parameter)
{
    if (parameter.isNull())
    {
        return;
    }
    ensurePropertySet();
    if (m_propertySet == nullptr)
    {
        unsupported();
    }
    m_propertySet->addSharedParameter(parameter);
    propertiesChanged();
}

// hasProperty may answer yes for a property a segment only references; without an own set
// there is then nothing to remove.
void AElement::removeProperty(int id)
{
    if (!hasProperty(id) || m_propertySet == nullptr)
    {
        return;
    }
    m_propertySet->takeParameter(static_cast<int16_t>(id));
    propertiesChanged();
    if (m_propertySet->size() == 0)
    {
        deletePropertySet();
    }
}

void AElement::copyPropertiesFrom(const PARI::IParameterSet& source)
{
    if (source.size() == 0)
    {
        return;
    }
    ensurePropertySet();
    if (&source != m_propertySet)
    {
        *m_propertySet = source;
        propertiesChanged();
    }
}

bool AElement::getOwnLong(int id, int32_t& value)
{
    const PARI::CParameter* property = findOwnProperty(id);
    if (property == nullptr)
    {
        return false;
    }
    const PARI::CVariant* variant = property->getValue(PARI::TEMP, true);
    if (variant == nullptr)
    {
        return false;
    }
    value = variant->getLong();
    return true;
}

bool AElement::getOwnFlag(int id)
{
    int32_t value = 0;
    return getOwnLong(id, value) && value != 0;
}

void AElement::declareProperty(SERI::ISerContext& context)
{
    SERI::CComplexAttribute attribute("Property", &m_propertySet, s_elementFactory);
    context.serialize(attribute);
    // Reading replaces the set.
    propertiesChanged();
}

void AElement::markBadFormat(SERI::IInputStreamer& streamer)
{
    streamer.setState(SERI::IStreamer::eBadFormat);
}

void AElement::ensurePropertySet()
{
    if (m_propertySet == nullptr)
    {
        m_propertySet = new PARI::CRwParamSet();
    }
}

void AElement::deletePropertySet()
{
    delete m_propertySet;
    m_propertySet = nullptr;
    propertiesChanged();
}

void AElement::getProperty(PARI::CParameterHandle& out, int id)
{
    for (AElement* element = this; element != nullptr; element = element->m_parent)
    {
        element->getOwnProperty(out, id);
        if (!out.isNull())
        {
            return;
        }
    }
}

PARI::CParameter* AElement::findProperty(int id)
{
    for (AElement* element = this; element != nullptr; element = element->m_parent)
    {
        if (PARI::CParameter* own = element->findOwnProperty(id))
        {
            return own;
        }
    }
    return nullptr;
}

bool AElement::hasEffectiveProperty(int id)
{
    for (AElement* element = this; element != nullptr; element = element->m_parent)
    {
        if (element->hasProperty(id))
        {
            return true;
        }
    }
    return false;
}

// Only USER and TEMP can be cleared; the DEFAULT layer is the factory value.
void AElement::clearParameterLayer(int layer, PARI::IParameterSet& changed)
{
    if (m_propertySet == nullptr || (layer != PARI::USER && layer != PARI::TEMP))
    {
        return;
    }
    m_propertySet->clearLayer(layer, changed);
    for (const LinkVector* links : {&m_controlInputLinks, &m_stateOutputLinks})
    {
        for (const LinkEntry& entry : *links)
        {
            PARI::CParameterHandle parameter = linkParameter(entry);
            if (!parameter.isNull() && parameter->clearLayer(layer))
            {
                changed.addParameter(parameter);
            }
        }
    }
}

void AElement::commitTemporaryValues()
{
    if (m_propertySet == nullptr)
    {
        return;
    }
    PARI::CReadParamSet touched;
    m_propertySet->commitTempValues(touched);
    for (const LinkVector* links : {&m_controlInputLinks, &m_stateOutputLinks})
    {
        for (const LinkEntry& entry : *links)
        {
            PARI::CParameterHandle parameter = linkParameter(entry);
            if (!parameter.isNull() && parameter->isLayerSet(PARI::TEMP))
            {
                parameter->setUserValue(
                    PARI::CVariant::clone(parameter->getValue(PARI::TEMP, true)));
                touched.addParameter(parameter);
            }
        }
    }
}

bool AElement::determineParameterLimits(double& min, double& max,
                                        const PARI::CParameterPtr& parameter)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        return false;
    }
    if (const PARI::CVariant* low = parameter->getMin())
    {
        min = low->getDouble();
    }
    if (const PARI::CVariant* high = parameter->getMax())
    {
        max = high->getDouble();
    }
    return true;
}

void AElement::getLastScaleMeasureY(double& value)
{
    PARI::CParameterPtr last =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_SCALE_MEASURE_Y);
    if (PARI::CParameter::hasValue(last, PARI::TEMP, true))
    {
        value = last->getValue(PARI::TEMP, true)->getDouble();
    }
}

namespace
{

bool isPresent(AElement& element, int id)
{
    return element.findProperty(id) != nullptr;
}

} // namespace

bool AElement::hasLmsIsActive()
{
    return isPresent(*this, PARI::SEW_LMS_IS_ACTIVE);
}

bool AElement::hasManualIsActive()
{
    return isPresent(*this, PARI::SEW_MANUAL_IS_ACTIVE);
}

bool AElement::hasMmCounterIsActive()
{
    return isPresent(*this, PARI::SEW_MM_COUNTER_IS_ACTIVE);
}

bool AElement::hasStitchCounterIsActive()
{
    return isPresent(*this, PARI::SEW_STITCH_COUNTER_IS_ACTIVE);
}

bool AElement::hasTaperingIsActive()
{
    return isPresent(*this, PARI::SEW_TAPERING_IS_ACTIVE);
}

bool AElement::hasLengthControlModeAndInitialWidth()
{
    return isPresent(*this, PARI::SEW_LENGTH_CONTROL_MODE) &&
           isPresent(*this, PARI::SEW_PATTERN_INITIAL_WIDTH);
}

bool AElement::isLengthCounterModeActive()
{
    PARI::CParameterHandle mode;
    getProperty(mode, PARI::SEW_LENGTH_CONTROL_MODE);
    if (!PARI::CParameter::hasValue(mode, PARI::TEMP, true))
    {
        return false;
    }
    switch (mode->getValue(PARI::TEMP, true)->getLong())
    {
    case 5:
        return hasLmsIsActive();
    case 2:
        return hasStitchCounterIsActive();
    case 6:
        return hasMmCounterIsActive();
    default:
        return false;
    }
}

} // namespace USP
