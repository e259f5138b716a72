// The position of an element in a combination's tree: a root (the combination) and the
// indices of a pattern, a segment and an action, -1 meaning none at that level. Referencing
// operands store their target this way, and the processor, editor and packer use it as a
// cursor. Stored as "ElementPointer" with its four indices; the root is never stored. The root
// is not owned and holds no reference. One user at a time.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>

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

private:
    int32_t m_actionIndex = -1;
    int32_t m_combinationIndex = -1;
    uint16_t m_objectId = 0;
    int32_t m_patternIndex = -1;
    int32_t m_segmentIndex = -1;
    bool m_wrap = false;
    AElement* m_root = nullptr;
};

} // namespace USP
