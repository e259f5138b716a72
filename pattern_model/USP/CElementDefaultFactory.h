// The element default factory (a singleton): the default property sets of the four element
// levels (combination 15, pattern 66, segment 31, action 12 properties, each with its DEFAULT
// value and limits in the key's type) and the feature documentation of 58 properties, kept in
// the description table it owns. The sets share the parameters put into them; look-ups hand
// out copies. Built and torn down on the thread that starts and stops the package, only read
// in between; no locks.
#pragma once

#include "parameters/PARI/CReadParamSet.h"
#include "pattern_model/USP/IElementDefaultFactory.h"

#include <memory>

namespace USP
{

class CDefaultPropertyDescriptionTable;

class CElementDefaultFactory : public IElementDefaultFactory
{
public:
    // create builds the instance with its defaults and texts; getInstance hands out the
    // package's instance (see CUspManager); destroy deletes it.
    static void create();
    static IElementDefaultFactory* getInstance();
    static void destroy();
    static bool exists() { return s_instance != nullptr; }

    CElementDefaultFactory();
    ~CElementDefaultFactory() override;
    CElementDefaultFactory(const CElementDefaultFactory&) = delete;
    CElementDefaultFactory& operator=(const CElementDefaultFactory&) = delete;

    const std::string& getDescription(int id) const override;
    PARI::CParameterHandle getActionDefault(int id) const override;
    PARI::CParameterHandle getCombinationDefault(int id) const override;
    PARI::CParameterHandle getPatternDefault(int id) const override;
    PARI::CParameterHandle getSegmentDefault(int id) const override;
    PARI::CParameterIdSet getActionDefaultIds() const override;
    PARI::CParameterIdSet getCombinationDefaultIds() const override;
    PARI::CParameterIdSet getPatternDefaultIds() const override;
    PARI::CParameterIdSet getSegmentDefaultIds() const override;
    void setDefaultSets(const PARI::IParameterSet* combination, const PARI::IParameterSet* segment,
                        const PARI::IParameterSet* pattern,
                        const PARI::IParameterSet* action) override;
    void initializeDefaults() override;

    // Enters the text under the id; a second text for an id replaces the first.
    void addDescription(int id, const char* text);
    // Enters the 58 feature documentation texts.
    void addFeatureDocumentation();

private:
    void clearSets();

    PARI::CReadParamSet m_actionDefaults;
    PARI::CReadParamSet m_combinationDefaults;
    PARI::CReadParamSet m_patternDefaults;
    PARI::CReadParamSet m_segmentDefaults;
    std::unique_ptr<CDefaultPropertyDescriptionTable> m_descriptions;

    static CElementDefaultFactory* s_instance;
};

} // namespace USP
