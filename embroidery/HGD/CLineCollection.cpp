/*
 * Owns the lines of a collection and declares its colour and lines to the serialiser.
 */
#include "embroidery/HGD/CLineCollection.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace HGD
{

// Only the pointer is kept, so the factory has to outlive the collection.
CLineCollection::CLineCollection(SERI::IComplexTypeFactory* factory) : m_factory(factory)
{
    TCSI_ASSERT(factory != nullptr);
}

CLineCollection::~CLineCollection() = default;

void CLineCollection::addLine(const CPoint& start, const CPoint& end)
{
    m_lines.push_back(std::make_unique<CLine>(start, end));
}

void CLineCollection::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Color", m_color);
    SERI::declare(context, "Lines", m_lines, m_factory);
}

} // namespace HGD
