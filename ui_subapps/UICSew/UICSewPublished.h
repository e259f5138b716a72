// Readings of the last published parameters that the sewing previews and models share: a value
// counts only when the parameter was published with an effective value of the expected type.
// Any thread (the cache is safe to read); the previews read it on the window thread.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"

#include <cstdint>
#include <vector>

namespace UICSew::Published
{

// The effective value of the id's last publication, kept alive by holder; null without one.
inline const PARI::CVariant* value(int id, PARI::CParameterPtr& holder)
{
    holder = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (!PARI::CParameter::hasValue(holder, PARI::TEMP, true))
        return nullptr;
    const PARI::CVariant* v = holder->getValue(PARI::TEMP, true);
    return v && !v->isEmpty() ? v : nullptr;
}

inline bool getBool(int id, bool& out)
{
    PARI::CParameterPtr holder;
    const PARI::CVariant* v = value(id, holder);
    if (!v || !(v->isBool() || v->isNumeric()))
        return false;
    out = v->getBool();
    return true;
}

// Published and true.
inline bool isTrue(int id)
{
    bool v = false;
    return getBool(id, v) && v;
}

inline bool getLong(int id, int32_t& out)
{
    PARI::CParameterPtr holder;
    const PARI::CVariant* v = value(id, holder);
    if (!v || !(v->isBool() || v->isNumeric()))
        return false;
    out = v->getLong();
    return true;
}

inline bool getFloat(int id, float& out)
{
    PARI::CParameterPtr holder;
    const PARI::CVariant* v = value(id, holder);
    if (!v || !(v->isBool() || v->isNumeric()))
        return false;
    out = v->getFloat();
    return true;
}

inline bool getDoubles(int id, std::vector<double>& out)
{
    PARI::CParameterPtr holder;
    const PARI::CVariant* v = value(id, holder);
    if (!v || !v->isDoubleList())
        return false;
    out = v->getDoubleList();
    return true;
}

} // namespace UICSew::Published
