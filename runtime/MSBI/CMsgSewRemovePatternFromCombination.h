// Asks the sewing controller to remove one pattern from the combination.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgSewRemovePatternFromCombination : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewRemovePatternFromCombination, 37)

public:
    explicit CMsgSewRemovePatternFromCombination(int32_t patternIndex)
        : m_patternIndex(patternIndex)
    {
    }

    int32_t getPatternIndex() const { return m_patternIndex; }

    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return out.write("PatternIndex: ").write(m_patternIndex);
    }

private:
    int32_t m_patternIndex;
};

} // namespace MSBI
