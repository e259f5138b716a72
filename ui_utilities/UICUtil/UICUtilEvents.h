// The events of the UI utilities' statecharts (ids 13001 and up), each from a pool of its own
// named after it.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>

namespace UICUtil
{

// A knob moved by delta ticks; queued by the encoder's receiver to its own statechart.
class evUICUtilMIEValueChanged : public OMEventOf<13012>
{
    CMEMORYPOOL_DECLARE(evUICUtilMIEValueChanged)

public:
    static constexpr uint16_t kPoolSize = 30;

    explicit evUICUtilMIEValueChanged(int32_t delta) : m_delta(delta) {}
    int32_t getDelta() const { return m_delta; }

private:
    int32_t m_delta;
};

} // namespace UICUtil
