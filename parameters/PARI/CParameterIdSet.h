// A fixed-size set of parameter ids, one bit per id 0..511, with set algebra and a walk in
// ascending id order. Pattern elements use it for the ids they take and give. A plain value
// type: no lock, one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace PARI
{

class IParameterSet;

class CParameterIdSet
{
public:
    static constexpr int WORD_COUNT = 16;
    static constexpr int ID_LIMIT = WORD_COUNT * 32;

    // Position of a walk: begin(it); while (findNext(it)) { id = next(it); ... }
    struct Iterator
    {
        int16_t bit = 0;
        int id = -1;
        int word = 0;
    };

    CParameterIdSet() { clear(); }

    void clear();
    void insert(int id);
    void remove(int id);
    bool contains(int id) const;
    bool isEmpty() const;
    bool operator==(const CParameterIdSet& other) const;

    void assignFromIds(const std::vector<int32_t>& ids);
    void assignFromParameterSet(const IParameterSet& set);
    void toIds(std::vector<int32_t>& ids) const;

    CParameterIdSet& unite(const CParameterIdSet& other);
    CParameterIdSet& subtract(const CParameterIdSet& other);
    CParameterIdSet& intersect(const CParameterIdSet& other);
    CParameterIdSet unionCopy(const CParameterIdSet& other) const;
    CParameterIdSet differenceCopy(const CParameterIdSet& other) const;
    CParameterIdSet intersectionCopy(const CParameterIdSet& other) const;

    void begin(Iterator& it) const;
    bool findNext(Iterator& it) const;
    int next(Iterator& it) const;

private:
    static void checkId(int id);

    uint32_t m_words[WORD_COUNT];
};

} // namespace PARI
