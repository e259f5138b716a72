// The position of an element in a combination's tree: a root (the combination) and the
// indices of a pattern, a segment and an action, -1 meaning none at that level. Referencing
// operands store their target this way, and the processor, editor and packer use it as a
// cursor: resolve it, move it through the tree in sewing order (depth first, parent before
// children), compare two positions. Stored as "ElementPointer" with its four indices; the root
// is never stored. The root is not owned and holds no reference. One user at a time.
//
// A pointer may hold indices that do not resolve (after setIndices, or after the tree
// changed): it then has no target, and every move and comparison treats it so. Moving in
// sewing order always ends: past the last element it is cleared, or starts over at the
// combination when it wraps.
#pragma once

#include "pattern_model/USP/LinkGeneration.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <vector>

namespace USP
{

class AElement;

class CElementPointer : public SERI::IComplexType
{
public:
    CElementPointer() = default;
    CElementPointer(AElement* root, bool wrap);
    // Root, wrap and the indices; never the object id.
    CElementPointer(const CElementPointer& other);
    CElementPointer& operator=(const CElementPointer& other);

    const char* getName() const override { return "ElementPointer"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    void assign(const CElementPointer& other);

    AElement* getRoot() const { return m_root; }
    // Sets the root; null clears it.
    void update(AElement* root) { m_root = root; }
    int32_t getCombinationIndex() const { return m_combinationIndex; }
    int32_t getPatternIndex() const { return m_patternIndex; }
    int32_t getSegmentIndex() const { return m_segmentIndex; }
    int32_t getActionIndex() const { return m_actionIndex; }
    void setActionIndex(int32_t index) { m_actionIndex = index; }
    bool getWrap() const { return m_wrap; }
    void setWrap(bool wrap) { m_wrap = wrap; }

    // All four indices -1; root and wrap stay.
    void clear();

    // The element at (p, s, a) below the root; null when a level is missing or an index is
    // set below a missing one.
    AElement* resolve(int p, int s, int a) const;
    AElement* getTarget() const { return resolve(m_patternIndex, m_segmentIndex, m_actionIndex); }
    AElement* getPattern() const;
    // Inline: the walk asks for it several times a step.
    AElement* getSegment() const
    {
        if (m_root == nullptr || m_combinationIndex < 0 || m_patternIndex < 0 || m_segmentIndex < 0)
        {
            return nullptr;
        }
        return segmentAt(m_patternIndex, m_segmentIndex);
    }
    AElement* getAction() const;

    // The indices are set whether or not they resolve; answers the element they address.
    AElement* setIndices(int p, int s, int a);
    // The element's position in its combination, when it has one; otherwise nothing changes.
    void setFromElement(AElement* root, AElement* element);
    AElement* goToCombination();

    // Each answers the element reached, null when the move is not possible (the indices then
    // stay, unless said otherwise).
    // Sets the child's indices even when the child does not exist (the answer is then null).
    AElement* goToFirstChild();
    // On an element without children the pointer stays on it.
    AElement* goToLastChild();
    AElement* goToNextSibling();
    AElement* goToPreviousSibling();
    AElement* goToParent();
    AElement* goUpToLevel(int level);
    AElement* goToLast();
    void fillWithLast();
    AElement* goToLastDescendant();
    // Sewing order; past either end: the other end when wrapping, else cleared (null).
    AElement* goToNext();
    AElement* goToPrevious();

    // All false when a root is missing, the roots differ, or a target does not resolve.
    bool isSameElement(const CElementPointer& other) const;
    // Other lies after this in sewing order.
    bool isBefore(const CElementPointer& other) const;
    bool isAfter(const CElementPointer& other) const;
    bool isSameOrBefore(const CElementPointer& other) const;
    bool isSameOrAfter(const CElementPointer& other) const;
    // Other's element is this one or lies below it.
    bool contains(const CElementPointer& other) const;
    bool isFirstChild() const;
    bool isLastChild() const;
    bool isLastBranch() const;
    bool isLastLeaf() const;
    bool isLevelEnd() const;

    // The deepest element both pointers lie in.
    AElement* getCommonElement(const CElementPointer& other) const;
    // Cuts this pointer back to the deepest element both lie in and answers it.
    AElement* reduceToCommon(const CElementPointer& other);
    // The target and its parents upwards, up to (not including) other's target.
    void collectPath(std::vector<AElement*>& path, const CElementPointer& other) const;

private:
    bool comparable(const CElementPointer& other) const;
    int compare(const CElementPointer& other) const;
    AElement* nextSibling(bool forward);
    // Moves to the deepest last element below (p, s), from the element at (p, s, -1) down.
    AElement* goToLastBelow(int p, int s);
    // The segment at (p, s) (both set) below the root, kept from the last time it was found
    // while the link generation stands still: every change of a child list moves it, so the
    // same indices name the same segment meanwhile. The walk asks for it several times a step.
    AElement* segmentAt(int p, int s) const
    {
        if (m_keptRoot == m_root && m_keptGeneration == linkGeneration() &&
            m_keptPatternIndex == p && m_keptSegmentIndex == s)
        {
            return m_keptSegment;
        }
        return findSegment(p, s);
    }
    // segmentAt's way when the segment is not kept: finds and keeps it.
    AElement* findSegment(int p, int s) const;

    int32_t m_actionIndex = -1;
    int32_t m_combinationIndex = -1;
    uint16_t m_objectId = 0;
    int32_t m_patternIndex = -1;
    int32_t m_segmentIndex = -1;
    bool m_wrap = false;
    AElement* m_root = nullptr;
    // What segmentAt found last; not copied, not stored.
    mutable const AElement* m_keptRoot = nullptr;
    mutable AElement* m_keptSegment = nullptr;
    mutable int32_t m_keptPatternIndex = -1;
    mutable int32_t m_keptSegmentIndex = -1;
    mutable uint32_t m_keptGeneration = 0;
};

} // namespace USP
