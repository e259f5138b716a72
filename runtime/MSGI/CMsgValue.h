// A named value: script commands send it to set named values in device handlers.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace MSGI
{

class CMsgValue : public TMessage<CMsgValue>
{
    MSGI_MESSAGE(CMsgValue, 8)

public:
    CMsgValue() = default;
    CMsgValue(const std::string& name, double value) : m_value(value), m_name(name) {}

    const std::string& getValueName() const { return m_name; }
    double getValue() const { return m_value; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Name", m_name);
        SERI::declare(context, "Value", m_value);
    }

private:
    double m_value = 0.0;
    std::string m_name;
};

} // namespace MSGI
