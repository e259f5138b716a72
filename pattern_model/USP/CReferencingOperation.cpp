/*
 * Keeps a position and the element last found there in step, in both directions. Assigning a
 * pointer or binding an owner ends in resolve, which adjusts the indices and then caches the
 * target found through them. When the tree was rearranged, reverseResolve goes the other way and
 * rewrites the pointer from the cached element, provided that element is still found in the tree.
 * The lookup depends on the root, so setOwnerElement updates the root before it resolves.
 */
#include "pattern_model/USP/CReferencingOperation.h"

#include "pattern_model/USP/AElement.h"
#include "serialisation/SERI/Declare.h"

namespace USP
{

namespace
{

// The deepest set index of a position: 3 an action, 2 a segment, 1 a pattern, 0 none.
int levelOf(const CElementPointer& pointer)
{
    // Tested from the deepest index upwards: asked in the other order, a position such as pattern
    // 2, segment 1, action 0 would pass for a pattern.
    if (pointer.getActionIndex() >= 0)
    {
        return 3;
    }
    if (pointer.getSegmentIndex() >= 0)
    {
        return 2;
    }
    return pointer.getPatternIndex() >= 0 ? 1 : 0;
}

// Searches depth first and counts root itself as a hit. Only addresses are compared and element is
// never read through, so a cached pointer can be checked before it is used.
bool isBelow(AElement* root, const AElement* element)
{
    if (root == element)
    {
        return true;
    }
    const int count = root->getChildCount();
    for (int i = 0; i < count; ++i)
    {
        AElement* child = root->getChild(i);
        if (child != nullptr && isBelow(child, element))
        {
            return true;
        }
    }
    return false;
}

} // namespace

CReferencingOperation::CReferencingOperation(const CElementPointer& pointer)
{
    // During construction the virtual resolve step reached from here is this class's own, not an
    // override of a derived kind.
    setElementPointer(pointer);
}

CReferencingOperation::CReferencingOperation(IOperand& other)
{
    setElementPointer(other.getElementPointer());
}

void CReferencingOperation::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Child", m_elementPointer);
}

const std::string& CReferencingOperation::getDescription()
{
    m_description =
        "does not return any value. this is neede to have parameter-links between elements";
    return m_description;
}

AElementPtr CReferencingOperation::getElement()
{
    return AElementPtr(m_elementPointer.getTarget());
}

bool CReferencingOperation::findElementPointer(const CElementPointer& from,
                                               const CElementPointer& to, CElementPointer& result)
{
    bool match = false;
    // An action position or an empty one matches nothing; result then keeps its old content.
    switch (levelOf(from))
    {
    case 1:
        match = to.getPatternIndex() != from.getPatternIndex() &&
                m_elementPointer.getCombinationIndex() == from.getCombinationIndex() &&
                m_elementPointer.getPatternIndex() == from.getPatternIndex();
        break;
    case 2:
        // Indices are compared down to the level of from only: with from at pattern 1, segment 2
        // and to in segment 3, a pointer to pattern 1, segment 2, action 0 of the same combination
        // matches.
        match = to.getSegmentIndex() != from.getSegmentIndex() &&
                m_elementPointer.getCombinationIndex() == from.getCombinationIndex() &&
                m_elementPointer.getPatternIndex() == from.getPatternIndex() &&
                m_elementPointer.getSegmentIndex() == from.getSegmentIndex();
        break;
    default:
        break;
    }
    if (match)
    {
        result.assign(to);
    }
    return match;
}

bool CReferencingOperation::evaluate(double*)
{
    return false;
}

bool CReferencingOperation::isValid()
{
    return m_elementPointer.getTarget() != nullptr;
}

IOperandPtr CReferencingOperation::clone() const
{
    // The copy gets the pointer alone and resolves it again; the cached element is not handed
    // over.
    return new CReferencingOperation(m_elementPointer);
}

// Acts only for an added pattern. With from at pattern 2 and to at pattern 2, a pointer to (5, 1,
// 0) becomes (2, 1, 0), keeping its own segment and action. With to at pattern 4 and from at (2,
// 1, 0), it becomes (3, 1, 0), taking segment and action from from. A to before from changes
// nothing.
void CReferencingOperation::adjustElementPointer(const CElementPointer& from,
                                                 const CElementPointer& to, bool added)
{
    if (from.getPatternIndex() < 0 || levelOf(to) != 1 || !added)
    {
        return;
    }
    if (to.getPatternIndex() == from.getPatternIndex())
    {
        m_elementPointer.setIndices(from.getPatternIndex(), m_elementPointer.getSegmentIndex(),
                                    m_elementPointer.getActionIndex());
    }
    else if (to.getPatternIndex() > from.getPatternIndex())
    {
        m_elementPointer.setIndices(from.getPatternIndex() + 1, from.getSegmentIndex(),
                                    from.getActionIndex());
    }
}

void CReferencingOperation::resolve(const CElementPointer& from, const CElementPointer& to,
                                    bool added)
{
    adjustElementPointer(from, to, added);
    m_resolvedElement = m_elementPointer.getTarget();
}

bool CReferencingOperation::resolveReferenceInformation(const CElementPointer& from,
                                                        const CElementPointer& to, bool added)
{
    resolve(from, to, added);
    return true;
}

AElement* CReferencingOperation::liveResolvedElement() const
{
    AElement* root = m_elementPointer.getRoot();
    if (m_resolvedElement == nullptr || root == nullptr || !isBelow(root, m_resolvedElement))
    {
        return nullptr;
    }
    return m_resolvedElement;
}

bool CReferencingOperation::reverseResolve()
{
    AElement* resolved = liveResolvedElement();
    if (resolved == nullptr)
    {
        return false;
    }
    m_elementPointer.setFromElement(resolved->getRoot(), resolved);
    return true;
}

bool CReferencingOperation::resolveReverseReferenceInformation()
{
    return reverseResolve();
}

void CReferencingOperation::setElementPointer(const CElementPointer& pointer)
{
    m_elementPointer.assign(pointer);
    // With added false the adjustment returns at once, so the pointer just assigned is looked up
    // unchanged.
    resolveReferenceInformation(CElementPointer(), CElementPointer(), false);
}

void CReferencingOperation::setOwnerElement(AElementPtr owner)
{
    if (owner.isNull())
    {
        m_resolvedElement = nullptr;
        m_elementPointer.update(nullptr);
        m_elementPointer.clear();
        return;
    }
    m_elementPointer.update(owner->getRoot());
    resolveReferenceInformation(CElementPointer(), CElementPointer(), false);
}

} // namespace USP
