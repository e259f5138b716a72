#include "pattern_model/USP/CElementPointer.h"

#include "serialisation/SERI/Declare.h"

namespace USP
{

CElementPointer::CElementPointer(AElement* root, bool wrap) : m_wrap(wrap), m_root(root) {}

CElementPointer::CElementPointer(const CElementPointer& other) : SERI::IComplexType()
{
    assign(other);
}

CElementPointer& CElementPointer::operator=(const CElementPointer& other)
{
    assign(other);
    return *this;
}

void CElementPointer::assign(const CElementPointer& other)
{
    m_root = other.m_root;
    m_combinationIndex = other.m_combinationIndex;
    m_patternIndex = other.m_patternIndex;
    m_segmentIndex = other.m_segmentIndex;
    m_actionIndex = other.m_actionIndex;
    m_wrap = other.m_wrap;
}

void CElementPointer::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "CombinationNumber", m_combinationIndex);
    SERI::declare(context, "PatternNumber", m_patternIndex);
    SERI::declare(context, "SegmentNumber", m_segmentIndex);
    SERI::declare(context, "ActionNumber", m_actionIndex);
}

void CElementPointer::clear()
{
    m_combinationIndex = -1;
    m_patternIndex = -1;
    m_segmentIndex = -1;
    m_actionIndex = -1;
}

} // namespace USP
