// The children of a container element, in order: plain element pointers, each holding one
// reference, all of one type number (accepts refuses another type on every add and insert).
// The vector knows the container it belongs to: whenever it lets go of an element whose
// parent is that container, it clears the element's parent link first, so no element keeps a
// link to a container that may be gone.
//
// Stored as the collection "Child" of "Element" items, each created by its class name through
// the element factory. Reading fills an empty vector in file order without taking references
// (the reading level takes them afterwards with addReferences) and without parent links.
#pragma once

#include "pattern_model/USP/USPHandles.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstddef>
#include <vector>

namespace SERI
{
class IComplexTypeFactory;
}

namespace USP
{

class CElementVector : public SERI::IComplexType
{
public:
    using Container = std::vector<AElement*>;

    // The factory that creates "Child" items; streaming a vector without one stops.
    static void setFactory(SERI::IComplexTypeFactory* factory) { s_factory = factory; }
    static SERI::IComplexTypeFactory* getFactory() { return s_factory; }

    explicit CElementVector(AElement* owner = nullptr) : m_owner(owner) {}
    // Shares the other's elements (one reference each); the copy belongs to no container.
    CElementVector(const CElementVector& other);
    CElementVector& operator=(const CElementVector&) = delete;
    ~CElementVector() override;

    const char* getName() const override { return "ElementVector"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 0; }
    // Vectors carry no object id: a programming error.
    void setObjectId(uint16_t id) override;

    void add(AElement* element);
    void add(const AElementPtr& element);
    // Appends at index == size; an index beyond the size is ignored.
    void insert(AElement* element, unsigned index);
    void remove(AElement* element);
    void clear();
    // Stops when other is this vector; otherwise holds other's elements, unchecked.
    void assign(const CElementVector& other);
    // Each element of other: removed when present here, added otherwise.
    void toggle(const CElementVector& other);
    void reverse();
    bool accepts(const AElement* element) const;
    int indexOf(const AElementPtr& element) const;
    AElement* find(const AElement* element) const;
    int elementType() const;
    bool isHomogeneous() const;
    bool isEmpty() const { return m_elements.empty(); }
    std::size_t size() const { return m_elements.size(); }
    // Null beyond the end.
    AElement* at(std::size_t index) const
    {
        return index < m_elements.size() ? m_elements[index] : nullptr;
    }
    Container::const_iterator begin() const { return m_elements.begin(); }
    Container::const_iterator end() const { return m_elements.end(); }

    // Takes the reference that reading leaves out, once for every element.
    void addReferences();

private:
    void let(AElement* element);

    Container m_elements;
    AElement* m_owner;

    static SERI::IComplexTypeFactory* s_factory;
};

} // namespace USP
