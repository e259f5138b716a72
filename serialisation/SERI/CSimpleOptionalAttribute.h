// A simple attribute with a default: never mandatory; a reader stores the default before it
// reads, so an absent element leaves the member at its default; formats may leave out a value
// that equals its default.
#pragma once

#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SimpleValueTypes.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

template <typename T> class CSimpleOptionalAttribute : public ISimpleAttribute
{
    static_assert(isSimpleValue<T>, "an optional attribute holds a basic value type");

public:
    CSimpleOptionalAttribute(const char* name, T* value, T defaultValue)
        : ISimpleAttribute(name), m_value(value), m_default(defaultValue)
    {
    }

    void read(IInputStreamer& streamer) override
    {
        TCSI_ASSERT(m_value != nullptr);
        *m_value = m_default;
        streamer.read(*m_value);
    }

    void write(IOutputStreamer& streamer) override
    {
        TCSI_ASSERT(m_value != nullptr);
        streamer.write(*m_value);
    }

    ISimpleAttribute* clone() const override
    {
        auto* copy = new CSimpleOptionalAttribute(getName(), m_value, m_default);
        copy->setAlias(getAlias());
        return copy;
    }

    bool isDefault() const override { return m_value != nullptr && *m_value == m_default; }
    bool isMandatory() const override { return false; }
    T* getValue() const { return m_value; }

private:
    T* m_value;
    T m_default;
};

} // namespace SERI
