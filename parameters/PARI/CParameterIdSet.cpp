#include "parameters/PARI/CParameterIdSet.h"

#include "parameters/PARI/IParameterSet.h"
#include "parameters/PARI/PARIAssert.h"

namespace PARI
{

void CParameterIdSet::checkId(int id)
{
    PARI_ASSERT(id >= 0 && id < ID_LIMIT);
}

void CParameterIdSet::clear()
{
    for (uint32_t& word : m_words)
    {
        word = 0;
    }
}

void CParameterIdSet::insert(int id)
{
    checkId(id);
    m_words[id / 32] |= uint32_t(1) << (id % 32);
}

void CParameterIdSet::remove(int id)
{
    checkId(id);
    m_words[id / 32] &= ~(uint32_t(1) << (id % 32));
}

bool CParameterIdSet::contains(int id) const
{
    checkId(id);
    return (m_words[id / 32] >> (id % 32)) & 1u;
}

bool CParameterIdSet::isEmpty() const
{
    for (uint32_t word : m_words)
    {
        if (word != 0)
        {
            return false;
        }
    }
    return true;
}

bool CParameterIdSet::operator==(const CParameterIdSet& other) const
{
    for (int i = 0; i < WORD_COUNT; ++i)
    {
        if (m_words[i] != other.m_words[i])
        {
            return false;
        }
    }
    return true;
}

void CParameterIdSet::assignFromIds(const std::vector<int32_t>& ids)
{
    clear();
    for (int32_t id : ids)
    {
        insert(id);
    }
}

void CParameterIdSet::assignFromParameterSet(const IParameterSet& set)
{
    clear();
    IParameterSet::Iterator it;
    set.begin(it);
    for (int16_t id = set.nextId(it); id != -1; id = set.nextId(it))
    {
        insert(id);
    }
}

void CParameterIdSet::toIds(std::vector<int32_t>& ids) const
{
    ids.clear();
    Iterator it;
    begin(it);
    while (findNext(it))
    {
        ids.push_back(next(it));
    }
}

CParameterIdSet& CParameterIdSet::unite(const CParameterIdSet& other)
{
    for (int i = 0; i < WORD_COUNT; ++i)
    {
        m_words[i] |= other.m_words[i];
    }
    return *this;
}

CParameterIdSet& CParameterIdSet::subtract(const CParameterIdSet& other)
{
    for (int i = 0; i < WORD_COUNT; ++i)
    {
        m_words[i] &= ~other.m_words[i];
    }
    return *this;
}

CParameterIdSet& CParameterIdSet::intersect(const CParameterIdSet& other)
{
    for (int i = 0; i < WORD_COUNT; ++i)
    {
        m_words[i] &= other.m_words[i];
    }
    return *this;
}

CParameterIdSet CParameterIdSet::unionCopy(const CParameterIdSet& other) const
{
    CParameterIdSet result(*this);
    return result.unite(other);
}

CParameterIdSet CParameterIdSet::differenceCopy(const CParameterIdSet& other) const
{
    CParameterIdSet result(*this);
    return result.subtract(other);
}

CParameterIdSet CParameterIdSet::intersectionCopy(const CParameterIdSet& other) const
{
    CParameterIdSet result(*this);
    return result.intersect(other);
}

void CParameterIdSet::begin(Iterator& it) const
{
    it.bit = 0;
    it.id = -1;
    it.word = 0;
}

bool CParameterIdSet::findNext(Iterator& it) const
{
    while (it.word < WORD_COUNT)
    {
        const uint32_t word = m_words[it.word];
        // next() may have stepped past the last bit of a word.
        if (word == 0 || it.bit >= 32)
        {
            ++it.word;
            it.bit = 0;
            continue;
        }
        while (it.bit < 32)
        {
            if (((word >> (it.bit & ~7)) & 0xFFu) == 0)
            {
                // Skip the rest of a zero byte at once.
                it.bit = static_cast<int16_t>((it.bit & ~7) + 8);
                continue;
            }
            if ((word >> it.bit) & 1u)
            {
                it.id = it.word * 32 + it.bit;
                return true;
            }
            ++it.bit;
        }
    }
    it.id = -1;
    return false;
}

int CParameterIdSet::next(Iterator& it) const
{
    ++it.bit;
    return it.id;
}

} // namespace PARI
