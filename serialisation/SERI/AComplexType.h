// The usual base of a serialisable class: keeps the object id, reports version 0. A class then
// only names itself and declares its attributes:
//
//     class CConfigurationItem : public SERI::AComplexType
//     {
//     public:
//         SERI_TYPE_NAME("THM::ConfigurationItem")
//         void serializeAttributes(SERI::ISerContext& context) override
//         {
//             SERI::declare(context, "Priority", m_priority);
//             SERI::declare(context, "Shareable", m_shareable);
//         }
//     private:
//         int32_t m_priority = 0;
//         bool m_shareable = false;
//     };
#pragma once

#include "serialisation/SERI/IComplexType.h"

namespace SERI
{

class AComplexType : public IComplexType
{
public:
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

private:
    uint16_t m_objectId = 0;
};

} // namespace SERI

// The serialisation type name of a class, as found in every stream and registered with the
// factories.
#define SERI_TYPE_NAME(typeName)                                                                   \
    const char* getName() const override                                                           \
    {                                                                                              \
        return typeName;                                                                           \
    }
