// The base of every configuration object of the pressure-control strategies: a serialisable
// record whose object id is 1 until another is set. The attribute declaration is the derived
// class's.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>

namespace PCS
{

class CBasePCSConfig : public SERI::IComplexType
{
public:
    const char* getName() const override { return "CBasePCSConfig"; }
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

private:
    uint16_t m_objectId = 1;
};

} // namespace PCS
