// A named simple attribute bound to a member of a basic type; always written.
#pragma once

#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SimpleValueTypes.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

template <typename T> class CSimpleAttribute : public ISimpleAttribute
{
    static_assert(isSimpleValue<T>, "a simple attribute holds a basic value type");

public:
    CSimpleAttribute(const char* name, T* value, bool mandatory = true)
        : ISimpleAttribute(name), m_value(value), m_mandatory(mandatory)
    {
    }

    void read(IInputStreamer& streamer) override
    {
        TCSI_ASSERT(m_value != nullptr);
        streamer.read(*m_value);
    }

    void write(IOutputStreamer& streamer) override
    {
        TCSI_ASSERT(m_value != nullptr);
        streamer.write(*m_value);
    }

    // The copy shares the value storage: reading into it changes the bound member.
    ISimpleAttribute* clone() const override
    {
        auto* copy = new CSimpleAttribute(getName(), m_value, m_mandatory);
        copy->setAlias(getAlias());
        return copy;
    }

    bool isMandatory() const override { return m_mandatory; }
    T* getValue() const { return m_value; }

private:
    T* m_value;
    bool m_mandatory;
};

} // namespace SERI
