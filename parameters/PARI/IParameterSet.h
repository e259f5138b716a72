// A set of parameters, at most one per key id, ordered by id. Sets are what parameters are
// published, stored, loaded, combined and compared in. The base owns the content, iteration,
// the set algebra, the relay of parameter changes to the set's observers and the serialised
// form "ParameterSet"; CRwParamSet keeps clones of what it is given, CReadParamSet the given
// objects themselves.
//
// Every entry holds one reference on its parameter. While the set has observers it is
// registered as observer with each of its parameters and passes their change reports on.
// A set has no lock: one thread uses it at a time.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PARI
{

class IParameterSet : public SERI::IComplexType, public CParameter::CParameterCB
{
public:
    using ContentMap = std::map<int16_t, CParameter*>;

    // A walk position: the lowest id not yet visited. It stays valid whatever is added to or
    // removed from any set meanwhile.
    struct Iterator
    {
        int32_t nextId = INT16_MIN;
    };

    // The content as one collection of "Element" items of type "Parameter", in ascending id.
    // Given the owning set, reading deregisters the set from the parameters it drops.
    class CMapStreamer : public SERI::ICollectionAttribute
    {
    public:
        CMapStreamer(const char* name, ContentMap* map, CParameter::CParameterCB* owner = nullptr);
        void read(SERI::IInputStreamer& streamer) override;
        void write(SERI::IOutputStreamer& streamer) override;

    private:
        ContentMap* m_map;
        CParameter::CParameterCB* m_owner;
    };

    ~IParameterSet() override;

    const char* getName() const override { return "ParameterSet"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Stores a clone (CRwParamSet) or the object itself (CReadParamSet); empty is an error.
    virtual void addParameter(const CParameterHandle& parameter) = 0;
    // out receives, through its own addParameter: this set's parameters whose id other lacks,
    // then other's whose id this set lacks. out must be neither this set nor other.
    virtual void symmetricDifference(const IParameterSet& other, IParameterSet& out) const;
    // out receives this set's parameters whose id other holds too.
    virtual void intersection(const IParameterSet& other, IParameterSet& out) const;
    // out receives all of this set's parameters, then other's for the remaining ids.
    virtual void unite(const IParameterSet& other, IParameterSet& out) const;
    virtual void getUserLayerParameters(IParameterSet& out) const;
    // out receives this set's parameters about to be replaced; then this set holds other's
    // parameters for other's ids and its own for the rest.
    virtual void merge(const IParameterSet& other, IParameterSet& out) = 0;

    void begin(Iterator& it) const;
    bool iteratorValid(const Iterator& it) const;
    void getIterated(CParameterPtr& out, Iterator& it) const;
    int16_t nextId(Iterator& it) const;
    bool contains(int16_t id) const { return m_content.count(id) != 0; }
    int size() const { return static_cast<int>(m_content.size()); }
    CParameter* findParameter(int16_t id) const;
    void getParameter(CParameterPtr& out, int16_t id) const;

    // Store the object itself, replacing an entry with the same id; null is an error.
    void addParameter(CParameter* parameter);
    void addParameter(const CParameterPtr& parameter);
    void addAll(const IParameterSet& other);
    void removeParameter(int16_t id);
    void clear();
    // Clears the target and fills it with clones of this set's parameters.
    void copyTo(IParameterSet& target) const;
    // Shares the other set's parameter objects.
    IParameterSet& operator=(const IParameterSet& other);

    int countWithValue(int layer) const;
    void getTempLayerParameters(IParameterSet& out) const;
    // For each parameter of other whose id this set holds: this set's own is replaced through
    // addParameter, and the parameter goes to out.
    void replaceShared(const IParameterSet& other, IParameterSet& out);

    void addObserver(CParameter::CParameterCB* observer);
    void removeObserver(CParameter::CParameterCB* observer);
    bool hasObservers() const { return !m_observers.empty(); }

    // The set as one XML object, appended to the text.
    void writeAsXml(std::string& text);

    // The parameters as handles in ascending id: a stable list to walk while sets change.
    std::vector<CParameterHandle> snapshot() const;

    // Relay of a change of one of the set's parameters to the set's observers.
    void parameterChanged(CParameter* parameter) override;

protected:
    IParameterSet();
    IParameterSet(const IParameterSet&);

    // The common step behind every add.
    void store(CParameter* parameter);
    void registerWithAll();
    void getLayerParameters(int layer, IParameterSet& out) const;
    void checkOperands(const IParameterSet& other, const IParameterSet& out) const;

    ContentMap m_content;

private:
    uint16_t m_objectId;
    std::vector<CParameter::CParameterCB*> m_observers;
};

} // namespace PARI
