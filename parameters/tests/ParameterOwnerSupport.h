// A test's stand-in for the owner of parameters that the machine under test does not publish:
// a row of a parameter's type, value and limits, and an owner that answers every change request
// of its ids by publishing the requested value and records the requests.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace PARITest
{

// One parameter a test plays: its value and limits.
struct SParameterRow
{
    enum EType
    {
        eBool,
        eInt,
        eFloat,
    };
    int id;
    EType type;
    float value;
    float minimum;
    float maximum;
};

// A value of the row's type (a boolean is any value but 0, an integer is cut).
inline PARI::CVariant* newVariant(SParameterRow::EType type, float value)
{
    switch (type)
    {
    case SParameterRow::eBool:
        return new PARI::CVariant(value != 0.0F);
    case SParameterRow::eInt:
        return new PARI::CVariant(static_cast<int32_t>(value));
    case SParameterRow::eFloat:
        break;
    }
    return new PARI::CVariant(value);
}

// The row's parameter: its value as default and as current value, with its limits.
inline PARI::CParameterPtr newParameter(const SParameterRow& row)
{
    PARI::CParameterPtr parameter(new PARI::CParameter(row.id, newVariant(row.type, row.value),
                                                       newVariant(row.type, row.minimum),
                                                       newVariant(row.type, row.maximum)));
    parameter->setTempValue(newVariant(row.type, row.value));
    return parameter;
}

// Answers each change request of the ids it subscribes to with the parameter last published,
// the requested value as its temporary value, and records the request first (id and value as a
// number, unless a subclass records otherwise).
class CAnsweringParameterOwner
    : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    // Publishes the parameter as given (its own default, limits and value) and answers the
    // requests of its id from now on.
    void publishWhole(PARI::CParameterPtr parameter)
    {
        subscribe(parameter->getId(), true);
        send(parameter);
    }

    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr request = message.getParameter();
        const PARI::CVariant* value = request->getValue(PARI::TEMP, true);
        if (value == nullptr)
            return;
        record(request->getId(), *value);
        PARI::CParameterPtr next(PARI::CParameter::clone(
            PARI::CMsgPARParameterChanged::getLastParameter(request->getId()).get()));
        next->setTempValue(new PARI::CVariant(*value));
        send(next);
    }

    // The requests since the last call: parameter id and value.
    std::vector<std::pair<int, float>> takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

protected:
    virtual void record(int id, const PARI::CVariant& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.emplace_back(id, value.getFloat());
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, float>> m_requests;
};

} // namespace PARITest
