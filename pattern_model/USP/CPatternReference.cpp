#include "pattern_model/USP/CPatternReference.h"

#include "pattern_model/USP/CPattern.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

namespace USP
{

CPatternReference::CPatternReference() : SERI::IReference("PatternReference", "Pattern") {}

SERI::IComplexType* CPatternReference::getReferencedObject() const
{
    return m_pattern;
}

SERI::IComplexType* CPatternReference::createReferencedObject()
{
    return m_factory != nullptr ? m_factory->create("Pattern") : nullptr;
}

void CPatternReference::setReferencedObject(SERI::IComplexType* object)
{
    auto* pattern = dynamic_cast<CPattern*>(object);
    if (pattern == nullptr)
    {
        // Nothing made, or a foreign object: the reference stays empty; an unowned count-0
        // element or a foreign object must not leak.
        if (auto* element = dynamic_cast<AElement*>(object))
        {
            AElementPtr drop(element);
        }
        else
        {
            delete object;
        }
        m_pattern = nullptr;
        return;
    }
    m_pattern = pattern;
    setReferencedId(pattern->getObjectId());
}

CPattern* CPatternReference::takePattern()
{
    CPattern* pattern = m_pattern;
    m_pattern = nullptr;
    return pattern;
}

} // namespace USP
