// The factory of the default property sets of the element levels: for each of combination,
// pattern, segment and action the properties a level carries with their DEFAULT value and
// limits, and the feature documentation of the properties.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterIdSet.h"
#include "pattern_model/USP/IPropertyDescriptionTable.h"

namespace PARI
{
class IParameterSet;
}

namespace USP
{

class IElementDefaultFactory : public IPropertyDescriptionTable
{
public:
    IElementDefaultFactory() = default;
    ~IElementDefaultFactory() override = default;

    // Each look-up hands out a fresh copy (empty when the level has no such property), so a
    // caller may change it without touching the set.
    virtual PARI::CParameterHandle getActionDefault(int id) const = 0;
    virtual PARI::CParameterHandle getCombinationDefault(int id) const = 0;
    virtual PARI::CParameterHandle getPatternDefault(int id) const = 0;
    virtual PARI::CParameterHandle getSegmentDefault(int id) const = 0;
    virtual PARI::CParameterIdSet getActionDefaultIds() const = 0;
    virtual PARI::CParameterIdSet getCombinationDefaultIds() const = 0;
    virtual PARI::CParameterIdSet getPatternDefaultIds() const = 0;
    virtual PARI::CParameterIdSet getSegmentDefaultIds() const = 0;
    // Note the order: combination, segment, pattern, action. The sets share the given
    // parameters; a null set leaves its level empty.
    virtual void setDefaultSets(const PARI::IParameterSet* combination,
                                const PARI::IParameterSet* segment,
                                const PARI::IParameterSet* pattern,
                                const PARI::IParameterSet* action) = 0;
    virtual void initializeDefaults() = 0;
};

} // namespace USP
