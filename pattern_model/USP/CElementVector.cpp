/*
 * Holds an ordered list of counted element pointers and keeps the reference counts, parent links
 * and link generation in step with it. Elements enter through add, insert or assign, which take a
 * reference, and leave through let, which gives it back. Each change of the list calls
 * linksChanged, so that segments remembered by element pointers are looked up again.
 */
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/LinkGeneration.h"

#include "pattern_model/USP/AElement.h"
#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace USP
{

SERI::IComplexTypeFactory* CElementVector::s_factory = nullptr;

CElementVector::CElementVector(const CElementVector& other) : SERI::IComplexType(), m_owner(nullptr)
{
    // With no owner set, this copy never clears a parent link when it lets go of an element.
    assign(other);
}

CElementVector::~CElementVector()
{
    clear();
}

void CElementVector::serializeAttributes(SERI::ISerContext& context)
{
    TCSI_ASSERT(s_factory != nullptr);
    SERI::declare(context, "Child", m_elements, s_factory);
}

void CElementVector::setObjectId(uint16_t)
{
    TCSI_FAIL("a child vector has no object id");
}

void CElementVector::let(AElement* element)
{
    // An element may sit in several vectors, so the link is cleared only if it names this owner.
    // Release comes last because it may end the element's life.
    if (m_owner != nullptr && element->getParent() == m_owner)
    {
        element->setParent(nullptr);
        linksChanged();
    }
    element->release();
}

void CElementVector::add(AElement* element)
{
    if (element != nullptr && accepts(element))
    {
        // The parent link is not set here. Null or an element of another type is silently ignored.
        element->addRef();
        m_elements.push_back(element);
        linksChanged();
    }
}

void CElementVector::add(const AElementPtr& element)
{
    add(element.get());
}

void CElementVector::insert(AElement* element, unsigned index)
{
    if (element == nullptr || index > m_elements.size() || !accepts(element))
    {
        return;
    }
    element->addRef();
    m_elements.insert(m_elements.begin() + index, element);
    linksChanged();
}

void CElementVector::remove(AElement* element)
{
    auto found = std::find(m_elements.begin(), m_elements.end(), element);
    if (found != m_elements.end())
    {
        // Only the first occurrence is taken out, and before let, so the list no longer holds the
        // pointer when the reference goes.
        m_elements.erase(found);
        linksChanged();
        let(element);
    }
}

void CElementVector::clear()
{
    Container released;
    // Swapped out first, so anything that runs during the releases already sees an empty vector.
    released.swap(m_elements);
    linksChanged();
    for (AElement* element : released)
    {
        let(element);
    }
}

void CElementVector::assign(const CElementVector& other)
{
    TCSI_ASSERT(&other != this);
    // References first: other may hold elements only this vector keeps alive.
    for (AElement* element : other.m_elements)
    {
        element->addRef();
    }
    Container copy = other.m_elements;
    clear();
    // The copy carries the references taken above, so no more counting is needed.
    m_elements = std::move(copy);
    linksChanged();
}

void CElementVector::toggle(const CElementVector& other)
{
    // Working on a copy allows other to be this vector, which then ends up empty. Toggling {a, b}
    // with {b, c} gives {a, c}.
    const Container elements = other.m_elements;
    for (AElement* element : elements)
    {
        if (find(element) != nullptr)
        {
            remove(element);
        }
        else
        {
            add(element);
        }
    }
}

void CElementVector::reverse()
{
    std::reverse(m_elements.begin(), m_elements.end());
    // The elements are the same but their indices are not, so remembered lookups must expire.
    linksChanged();
}

bool CElementVector::accepts(const AElement* element) const
{
    if (element == nullptr)
    {
        return false;
    }
    // An empty vector takes any type; its first element then fixes the type for later ones.
    return m_elements.empty() || element->getType() == m_elements.front()->getType();
}

int CElementVector::indexOf(const AElementPtr& element) const
{
    if (element.isNull())
    {
        return -1;
    }
    auto found = std::find(m_elements.begin(), m_elements.end(), element.get());
    return found != m_elements.end() ? static_cast<int>(found - m_elements.begin()) : -1;
}

AElement* CElementVector::find(const AElement* element) const
{
    auto found = std::find(m_elements.begin(), m_elements.end(), element);
    return found != m_elements.end() ? *found : nullptr;
}

int CElementVector::elementType() const
{
    return m_elements.empty() ? 0 : m_elements.front()->getType();
}

bool CElementVector::isHomogeneous() const
{
    if (m_elements.empty())
    {
        return false;
    }
    // Checks every element, since assign does not pass through accepts.
    const int type = m_elements.front()->getType();
    return std::all_of(m_elements.begin(), m_elements.end(),
                       [type](const AElement* element) { return element->getType() == type; });
}

void CElementVector::addReferences()
{
    // Call once after reading: without it let would release references never taken, and a second
    // call would leave surplus ones.
    for (AElement* element : m_elements)
    {
        element->addRef();
    }
}

} // namespace USP
