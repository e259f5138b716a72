/*
 * Keeps a position in a combination's tree as indices and resolves them to an element on demand,
 * so a position survives as numbers while the tree changes. Nearly every move follows one path:
 * getTarget resolves the present indices, neighbours are probed with childOf, and setIndices
 * stores the new position and resolves it again. Segment lookups are remembered under the root,
 * the two indices and the link generation. Comparisons first require that both pointers resolve
 * below the same root, then compare indices level by level.
 */
#include "pattern_model/USP/CElementPointer.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/LinkGeneration.h"
#include "serialisation/SERI/Declare.h"

namespace USP
{

// All indices start at -1, so even with a root the new pointer has no target until it is moved or
// its indices are set.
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
    // The remembered segment needs no reset here: it is looked up by root, indices and generation,
    // so a changed position simply misses it.
    m_root = other.m_root;
    m_combinationIndex = other.m_combinationIndex;
    m_patternIndex = other.m_patternIndex;
    m_segmentIndex = other.m_segmentIndex;
    m_actionIndex = other.m_actionIndex;
    m_wrap = other.m_wrap;
}

void CElementPointer::serializeAttributes(SERI::ISerContext& context)
{
    // Only indices are stored. A pointer read into a fresh object has no target until update gives
    // it a root.
    SERI::declare(context, "CombinationNumber", m_combinationIndex);
    SERI::declare(context, "PatternNumber", m_patternIndex);
    SERI::declare(context, "SegmentNumber", m_segmentIndex);
    SERI::declare(context, "ActionNumber", m_actionIndex);
}

void CElementPointer::clear()
{
    // This differs from setIndices(-1, -1, -1), which sets the combination index to 0 and so
    // addresses the root itself. With -1 here nothing resolves.
    m_combinationIndex = -1;
    m_patternIndex = -1;
    m_segmentIndex = -1;
    m_actionIndex = -1;
}

} // namespace USP

namespace USP
{

namespace
{

AElement* childOf(AElement* element, int index)
{
    // Accepting a null element lets lookups be nested without checks between them, and a negative
    // index, such as a child count of 0 minus 1, yields null.
    return element != nullptr && index >= 0 ? element->getChild(index) : nullptr;
}

} // namespace

AElement* CElementPointer::findSegment(int p, int s) const
{
    // The count is read before the lookup, so a change meanwhile leaves the kept one stale.
    const uint32_t generation = linkGeneration();
    // A failed lookup is remembered too: null stays the answer for these indices until the root or
    // the generation changes or other indices are asked for.
    m_keptSegment = childOf(childOf(m_root, p), s);
    m_keptRoot = m_root;
    m_keptGeneration = generation;
    m_keptPatternIndex = p;
    m_keptSegmentIndex = s;
    return m_keptSegment;
}

AElement* CElementPointer::resolve(int p, int s, int a) const
{
    // The combination index acts as the switch for the whole position: while it is negative, no
    // other index counts.
    if (m_root == nullptr || m_combinationIndex < 0)
    {
        return nullptr;
    }
    // An index may be set only if all levels above it are set. So (2, -1, -1) is pattern 2 and (2,
    // 1, -1) its segment 1, while (2, -1, 3) is null because an action is given without a segment.
    if (p < 0)
    {
        return s < 0 && a < 0 ? m_root : nullptr;
    }
    if (s < 0)
    {
        return a < 0 ? childOf(m_root, p) : nullptr;
    }
    AElement* segment = segmentAt(p, s);
    if (segment == nullptr || a < 0)
    {
        return segment;
    }
    return childOf(segment, a);
}

AElement* CElementPointer::getPattern() const
{
    // Deeper indices are ignored, so the pattern is found even when the segment or action index
    // does not resolve.
    return m_combinationIndex >= 0 ? childOf(m_root, m_patternIndex) : nullptr;
}

AElement* CElementPointer::getAction() const
{
    return childOf(getSegment(), m_actionIndex);
}

AElement* CElementPointer::setIndices(int p, int s, int a)
{
    // Set to 0 because resolve answers null otherwise; it also makes three times -1 mean the
    // combination.
    m_combinationIndex = 0;
    m_patternIndex = p;
    m_segmentIndex = s;
    m_actionIndex = a;
    return getTarget();
}

void CElementPointer::setFromElement(AElement* root, AElement* element)
{
    // The position is read into locals first, so an element without one leaves the root and the
    // indices as they were.
    int p = -1;
    int s = -1;
    int a = -1;
    if (root != nullptr && element != nullptr && element->getIndices(p, s, a))
    {
        m_root = root;
        clear();
        setIndices(p, s, a);
    }
}

AElement* CElementPointer::goToCombination()
{
    clear();
    m_combinationIndex = m_root != nullptr ? 0 : -1;
    return getTarget();
}

AElement* CElementPointer::goToFirstChild()
{
    AElement* target = getTarget();
    if (target == nullptr || m_actionIndex >= 0)
    {
        return nullptr;
    }
    // The deepest index that is set tells the present level, so the tests here and in the other
    // moves run from action up to pattern.
    if (m_segmentIndex >= 0)
    {
        return setIndices(m_patternIndex, m_segmentIndex, 0);
    }
    if (m_patternIndex >= 0)
    {
        return setIndices(m_patternIndex, 0, -1);
    }
    return setIndices(0, -1, -1);
}

AElement* CElementPointer::goToLastChild()
{
    AElement* target = getTarget();
    if (target == nullptr || m_actionIndex >= 0)
    {
        return nullptr;
    }
    // Without children this is -1, which is what makes the pointer stay: on an empty pattern 2 the
    // call becomes setIndices(2, -1, -1), the pattern itself.
    const int last = target->getChildCount() - 1;
    if (m_segmentIndex >= 0)
    {
        return setIndices(m_patternIndex, m_segmentIndex, last);
    }
    if (m_patternIndex >= 0)
    {
        return setIndices(m_patternIndex, last, -1);
    }
    return setIndices(last, -1, -1);
}

// Probes the neighbour before touching an index, so a refused move leaves the position intact. The
// combination has no siblings and always answers null.
AElement* CElementPointer::nextSibling(bool forward)
{
    if (getTarget() == nullptr)
    {
        return nullptr;
    }
    const int step = forward ? 1 : -1;
    if (m_actionIndex >= 0)
    {
        // Going back from index 0 is refused, since -1 would mean no index at this level rather
        // than a sibling.
        if ((forward || m_actionIndex > 0) &&
            childOf(getSegment(), m_actionIndex + step) != nullptr)
        {
            m_actionIndex += step;
            return getTarget();
        }
        return nullptr;
    }
    if (m_segmentIndex >= 0)
    {
        if ((forward || m_segmentIndex > 0) &&
            childOf(getPattern(), m_segmentIndex + step) != nullptr)
        {
            return setIndices(m_patternIndex, m_segmentIndex + step, -1);
        }
        return nullptr;
    }
    if (m_patternIndex >= 0)
    {
        if ((forward || m_patternIndex > 0) && childOf(m_root, m_patternIndex + step) != nullptr)
        {
            return setIndices(m_patternIndex + step, -1, -1);
        }
    }
    return nullptr;
}

AElement* CElementPointer::goToNextSibling()
{
    return nextSibling(true);
}

AElement* CElementPointer::goToPreviousSibling()
{
    return nextSibling(false);
}

AElement* CElementPointer::goToParent()
{
    if (getTarget() == nullptr)
    {
        return nullptr;
    }
    if (m_actionIndex >= 0)
    {
        return setIndices(m_patternIndex, m_segmentIndex, -1);
    }
    if (m_segmentIndex >= 0)
    {
        return setIndices(m_patternIndex, -1, -1);
    }
    if (m_patternIndex >= 0)
    {
        return setIndices(-1, -1, -1);
    }
    // Only the combination gets here; it has no parent and the pointer stays on it.
    return nullptr;
}

AElement* CElementPointer::goUpToLevel(int level)
{
    AElement* target = getTarget();
    // Relies on type numbers growing with depth. An element already at or above the level is
    // answered unmoved; if even the combination's number is greater, the answer is null and the
    // pointer rests on the combination.
    while (target != nullptr && target->getType() > level)
    {
        target = goToParent();
    }
    return target;
}

AElement* CElementPointer::goToLastBelow(int p, int s)
{
    AElement* element = setIndices(p, s, -1);
    if (element == nullptr)
    {
        return nullptr;
    }
    // With a negative s the last segment is found first. For pattern 1 with 3 segments, the last
    // holding 4 actions, the walk goes (1, -1, -1), (1, 2, -1), (1, 2, 3). An empty level ends it
    // early on the element reached.
    if (s < 0)
    {
        const int segments = element->getChildCount();
        if (segments == 0)
        {
            return element;
        }
        element = setIndices(p, segments - 1, -1);
        if (element == nullptr)
        {
            return nullptr;
        }
        s = segments - 1;
    }
    const int actions = element->getChildCount();
    return actions == 0 ? element : setIndices(p, s, actions - 1);
}

AElement* CElementPointer::goToLast()
{
    clear();
    if (m_root == nullptr)
    {
        return nullptr;
    }
    m_combinationIndex = 0;
    const int patterns = m_root->getChildCount();
    // A combination without patterns is its own last element.
    return patterns == 0 ? m_root : goToLastBelow(patterns - 1, -1);
}

void CElementPointer::fillWithLast()
{
    if (m_root == nullptr)
    {
        return;
    }
    m_combinationIndex = 0;
    // Only levels still at -1 are filled; indices already set are kept. From (1, -1, -1), with 3
    // segments and 4 actions in the last, the result is (1, 2, 3). An empty level stays at -1 and
    // nothing below it is filled.
    if (m_patternIndex < 0)
    {
        m_patternIndex = m_root->getChildCount() - 1;
    }
    AElement* pattern = getPattern();
    if (pattern == nullptr)
    {
        return;
    }
    if (m_segmentIndex < 0)
    {
        m_segmentIndex = pattern->getChildCount() - 1;
    }
    AElement* segment = getSegment();
    if (segment != nullptr && m_actionIndex < 0)
    {
        m_actionIndex = segment->getChildCount() - 1;
    }
}

AElement* CElementPointer::goToLastDescendant()
{
    AElement* target = getTarget();
    // Each pass goes down one level, so there are at most three. The action test comes first
    // because goToLastChild answers null on an action.
    while (target != nullptr && m_actionIndex < 0 && target->getChildCount() > 0)
    {
        target = goToLastChild();
    }
    return target;
}

// Depth first, parent before children: into the first child, else to the next sibling of this
// element or of the nearest ancestor that has one. Every step moves forward, so a walk ends.
AElement* CElementPointer::goToNext()
{
    if (m_root == nullptr)
    {
        clear();
        return nullptr;
    }
    // A cleared pointer enters the tree at the combination, so repeated calls from there visit the
    // whole tree.
    if (m_combinationIndex < 0)
    {
        return goToCombination();
    }
    AElement* target = getTarget();
    if (target != nullptr)
    {
        // Kept because goToFirstChild changes the indices even when the child turns out to be
        // missing; they are put back before siblings are tried.
        const int p = m_patternIndex;
        const int s = m_segmentIndex;
        const int a = m_actionIndex;
        if (a < 0 && target->getChildCount() > 0)
        {
            if (AElement* child = goToFirstChild())
            {
                return child;
            }
            setIndices(p, s, a);
        }
        // Tries the nearest level first. After the last action (0, 1, 3) comes segment (0, 2, -1)
        // if it exists, otherwise pattern (1, -1, -1).
        if (a >= 0 && childOf(getSegment(), a + 1) != nullptr)
        {
            return setIndices(p, s, a + 1);
        }
        if (s >= 0 && childOf(getPattern(), s + 1) != nullptr)
        {
            return setIndices(p, s + 1, -1);
        }
        if (p >= 0 && childOf(m_root, p + 1) != nullptr)
        {
            return setIndices(p + 1, -1, -1);
        }
    }
    // Reached past the last element and also when the indices no longer resolve.
    if (m_wrap)
    {
        return goToCombination();
    }
    clear();
    return nullptr;
}

// The exact reverse of goToNext: to the previous sibling's last descendant, else the parent.
AElement* CElementPointer::goToPrevious()
{
    if (m_root == nullptr)
    {
        clear();
        return nullptr;
    }
    // A cleared pointer has no target and falls through to the end: it goes to the last element
    // when wrapping and otherwise stays cleared, unlike goToNext, which starts at the combination.
    AElement* target = getTarget();
    if (target != nullptr)
    {
        const int p = m_patternIndex;
        const int s = m_segmentIndex;
        const int a = m_actionIndex;
        if (a >= 0)
        {
            // The first action steps up to its segment, because a parent comes before its
            // children.
            return a < 1 ? setIndices(p, s, -1) : setIndices(p, s, a - 1);
        }
        if (s >= 0)
        {
            // From (1, 2, -1) this goes to the last action of segment 1, or to that segment if it
            // is empty; from segment 0 it goes to the pattern.
            return s > 0 ? goToLastBelow(p, s - 1) : setIndices(p, -1, -1);
        }
        if (p >= 0)
        {
            return p > 0 ? goToLastBelow(p - 1, -1) : setIndices(-1, -1, -1);
        }
    }
    if (m_wrap)
    {
        return goToLast();
    }
    clear();
    return nullptr;
}

bool CElementPointer::comparable(const CElementPointer& other) const
{
    return m_root != nullptr && m_root == other.m_root && getTarget() != nullptr &&
           other.getTarget() != nullptr;
}

// -1, 0 or 1: this before, at or after other; -1 sorts before 0 at each level.
int CElementPointer::compare(const CElementPointer& other) const
{
    // The first differing level decides. Pattern (1, -1, -1) against its action (1, 0, 0) differs
    // at the segment, where -1 is less than 0, so the parent comes first.
    const int32_t mine[3] = {m_patternIndex, m_segmentIndex, m_actionIndex};
    const int32_t theirs[3] = {other.m_patternIndex, other.m_segmentIndex, other.m_actionIndex};
    for (int level = 0; level < 3; ++level)
    {
        if (mine[level] != theirs[level])
        {
            return mine[level] < theirs[level] ? -1 : 1;
        }
    }
    return 0;
}

bool CElementPointer::isSameElement(const CElementPointer& other) const
{
    return comparable(other) && getTarget() == other.getTarget();
}

bool CElementPointer::isBefore(const CElementPointer& other) const
{
    return comparable(other) && compare(other) < 0;
}

bool CElementPointer::isAfter(const CElementPointer& other) const
{
    return comparable(other) && compare(other) > 0;
}

bool CElementPointer::isSameOrBefore(const CElementPointer& other) const
{
    // Pointers that cannot be compared give false in both parts, so this is not the opposite of
    // isAfter.
    return isSameElement(other) || isBefore(other);
}

bool CElementPointer::isSameOrAfter(const CElementPointer& other) const
{
    return isSameElement(other) || isAfter(other);
}

bool CElementPointer::contains(const CElementPointer& other) const
{
    if (!comparable(other))
    {
        return false;
    }
    const int32_t mine[3] = {m_patternIndex, m_segmentIndex, m_actionIndex};
    const int32_t theirs[3] = {other.m_patternIndex, other.m_segmentIndex, other.m_actionIndex};
    for (int level = 0; level < 3; ++level)
    {
        // A level at -1 matches anything: (1, -1, -1) contains (1, 4, 0) but not (2, 0, 0). A
        // pointer also contains its own position.
        if (mine[level] >= 0 && mine[level] != theirs[level])
        {
            return false;
        }
    }
    return true;
}

bool CElementPointer::isFirstChild() const
{
    AElement* target = getTarget();
    if (target == nullptr)
    {
        return false;
    }
    AElement* parent = target->getParent();
    // An element without a parent, such as a lone root, counts as a first child.
    return parent == nullptr || parent->getChild(0) == target;
}

bool CElementPointer::isLastChild() const
{
    if (getTarget() == nullptr)
    {
        // No target counts as last here, and so does the combination below.
        return true;
    }
    if (m_actionIndex >= 0)
    {
        return childOf(getSegment(), m_actionIndex + 1) == nullptr;
    }
    if (m_segmentIndex >= 0)
    {
        return childOf(getPattern(), m_segmentIndex + 1) == nullptr;
    }
    if (m_patternIndex >= 0)
    {
        return childOf(m_root, m_patternIndex + 1) == nullptr;
    }
    return true;
}

bool CElementPointer::isLastBranch() const
{
    AElement* target = getTarget();
    if (target == nullptr)
    {
        // A pointer with a root but no target, for instance one cleared after a walk, counts as a
        // last branch, so isLevelEnd is true for it too.
        return m_root != nullptr;
    }
    return isLastChild() && target->getChildCount() > 0;
}

bool CElementPointer::isLastLeaf() const
{
    AElement* target = getTarget();
    return target != nullptr && isLastChild() && target->getChildCount() == 0;
}

bool CElementPointer::isLevelEnd() const
{
    // For a pointer with a target the two cases differ only in whether there are children, so
    // together they equal isLastChild.
    return isLastBranch() || isLastLeaf();
}

AElement* CElementPointer::getCommonElement(const CElementPointer& other) const
{
    if (m_root != other.m_root || m_combinationIndex < 0 ||
        m_combinationIndex != other.m_combinationIndex)
    {
        return nullptr;
    }
    // Goes down while both pointers agree and stops at the first level that differs or is unset.
    // For (1, 2, 0) and (1, 3, 5) the answer is pattern 1.
    if (m_patternIndex < 0 || m_patternIndex != other.m_patternIndex)
    {
        return resolve(-1, -1, -1);
    }
    if (m_segmentIndex < 0 || m_segmentIndex != other.m_segmentIndex)
    {
        return resolve(m_patternIndex, -1, -1);
    }
    if (m_actionIndex < 0 || m_actionIndex != other.m_actionIndex)
    {
        return resolve(m_patternIndex, m_segmentIndex, -1);
    }
    return getTarget();
}

AElement* CElementPointer::reduceToCommon(const CElementPointer& other)
{
    if (m_root != other.m_root)
    {
        clear();
        return nullptr;
    }
    if (m_combinationIndex != other.m_combinationIndex)
    {
        return nullptr;
    }
    // Cutting a level also clears those below it, since resolve refuses an index under a missing
    // one. An unset index in other counts as different: (1, 2, 0) against (1, -1, -1) becomes (1,
    // -1, -1).
    if (m_patternIndex != other.m_patternIndex)
    {
        m_patternIndex = m_segmentIndex = m_actionIndex = -1;
    }
    else if (m_segmentIndex != other.m_segmentIndex)
    {
        m_segmentIndex = m_actionIndex = -1;
    }
    else if (m_actionIndex != other.m_actionIndex)
    {
        m_actionIndex = -1;
    }
    return getTarget();
}

void CElementPointer::collectPath(std::vector<AElement*>& path, const CElementPointer& other) const
{
    path.clear();
    // The walk follows parent links, target first. If other has no target, or its target is not
    // among the parents, the path runs up to and including the topmost element.
    AElement* stop = other.getTarget();
    for (AElement* element = getTarget(); element != nullptr && element != stop;
         element = element->getParent())
    {
        path.push_back(element);
    }
}

} // namespace USP
