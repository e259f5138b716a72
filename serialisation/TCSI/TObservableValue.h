// The shape of the value observables (CObservableFloat, CObservableLong, CObservableBool): the
// zone id of the owner's trace zone, a name and a value of one type, registered with the
// observable registry for the observable's lifetime. Setting the value costs one atomic store;
// readers take it when they poll (the old or the new value, without a lock).
#pragma once

#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/IObservable.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace TCSI
{

// Type codes of the written values, the value tags of trace records.
enum EObservableType : char
{
    eObservableBool = 0,
    eObservableText = 4,
    eObservableFloat = 6,
    eObservableLong = 7,
};

template <class T, char TypeCode> class TObservableValue : public IObservable
{
public:
    TObservableValue(const std::string& name, const CTraceZone& zone, T initialValue)
        : m_zoneId(zone.getId()), m_name(name), m_value(initialValue)
    {
        CObservableRegistry::getInstance()->addObservable(this);
    }
    ~TObservableValue() override
    {
        if (CObservableRegistry* registry = CObservableRegistry::findInstance())
            registry->removeObservable(this);
    }
    TObservableValue(const TObservableValue&) = delete;
    TObservableValue& operator=(const TObservableValue&) = delete;

    T setValue(T value)
    {
        m_value.store(value, std::memory_order_relaxed);
        return value;
    }
    T getValue() const { return m_value.load(std::memory_order_relaxed); }
    const std::string& getName() const { return m_name; }
    uint32_t getZoneId() const { return m_zoneId; }

    void writeValue(BTI::ITypedWriter& writer) override
    {
        writer.write(m_zoneId).write(m_name).write(TypeCode).write(getValue());
    }

private:
    uint32_t m_zoneId;
    std::string m_name;
    std::atomic<T> m_value;
};

} // namespace TCSI
