// A serialisable value that may be absent: "IsNull", and "Value" only when it is present.
// Configuration objects use it for optional numbers and texts (T = double, int32_t, uint32_t,
// float, bool, std::string).
#pragma once

#include "parameters/PARI/PARIAssert.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

#include <cstdint>

namespace PARI
{

// The null flag alone decides whether the value counts: a null object still holds a T, either a
// default one or the value from before setNull.
template <typename T> class CNullableValue : public SERI::IComplexType
{
public:
    CNullableValue() : m_isNull(true), m_value(), m_objectId(0) {}
    explicit CNullableValue(const T& value) : m_isNull(false), m_value(value), m_objectId(0) {}
    // A copy starts with object id 0 and does not take over the source's id.
    CNullableValue(const CNullableValue& other)
        : SERI::IComplexType(), m_isNull(other.m_isNull), m_value(other.m_value), m_objectId(0)
    {
    }

    // Copies the value and the null flag; the object id stays.
    CNullableValue& operator=(const CNullableValue& other)
    {
        m_isNull = other.m_isNull;
        m_value = other.m_value;
        return *this;
    }

    bool isNull() const { return m_isNull; }
    const T& getValue() const
    {
        PARI_ASSERT(!m_isNull);
        return m_value;
    }
    // Only the flag changes; the old m_value stays stored but getValue asserts on it. Returns the
    // object so that calls can be chained.
    CNullableValue& setNull()
    {
        m_isNull = true;
        return *this;
    }

    void read(SERI::IInputStreamer& streamer) override
    {
        SERI::ISerContext& context = streamer.getContext();
        SERI::CSimpleAttribute<bool> isNull("IsNull", &m_isNull, true);
        context.serialize(isNull);
        // The flag has just been filled from the stream and decides whether a value follows. For a
        // null object m_value keeps what it held before the read.
        if (!m_isNull)
        {
            SERI::CSimpleAttribute<T> value("Value", &m_value, true);
            context.serialize(value);
        }
        streamer.releaseContext();
    }

    // Must keep the order of read: the flag goes first, because read needs it to know whether to
    // ask for "Value".
    void write(SERI::IOutputStreamer& streamer) override
    {
        SERI::ISerContext& context = streamer.getContext();
        SERI::CSimpleAttribute<bool> isNull("IsNull", &m_isNull, true);
        context.serialize(isNull);
        if (!m_isNull)
        {
            SERI::CSimpleAttribute<T> value("Value", &m_value, true);
            context.serialize(value);
        }
        streamer.releaseContext();
    }

    const char* getName() const override { return "NullableValue"; }
    // Empty because read and write stream the attributes themselves, the second one depending on
    // the first.
    void serializeAttributes(SERI::ISerContext&) override {}
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

private:
    bool m_isNull;
    T m_value;
    uint16_t m_objectId;
};

} // namespace PARI
