// The events of the UI utilities' statecharts (ids 13001 and up), each from a pool of its own
// named after it.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>

namespace UICI
{
class CMsgUICMessageBoxShow;
}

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

// The audio output device's test sound on and off.
class evUICUtilTestSoundOn : public OMEventOf<13028>
{
    CMEMORYPOOL_DECLARE(evUICUtilTestSoundOn)

public:
    static constexpr uint16_t kPoolSize = 4;
};

class evUICUtilTestSoundOff : public OMEventOf<13029>
{
    CMEMORYPOOL_DECLARE(evUICUtilTestSoundOff)

public:
    static constexpr uint16_t kPoolSize = 4;
};

// A box request that waits until the closed boxes before it are gone; the event holds one
// reference on the request, which its handler takes over.
class evUICUtilMessageBoxShow : public OMEventOf<13030>
{
    CMEMORYPOOL_DECLARE(evUICUtilMessageBoxShow)

public:
    static constexpr uint16_t kPoolSize = 16;

    explicit evUICUtilMessageBoxShow(UICI::CMsgUICMessageBoxShow* message) : m_message(message) {}
    UICI::CMsgUICMessageBoxShow* getMessage() const { return m_message; }

private:
    UICI::CMsgUICMessageBoxShow* m_message;
};

} // namespace UICUtil
