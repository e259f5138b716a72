// The embroidery controller's progress: the current stitch's position and index, the stop layer,
// and the time left in the layer and in the design. The presser-foot recognition counts this
// class's senders to learn whether an embroidery controller exists.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMCI
{

class CMsgEMCEbyStitchingStatus : public MSGI::TMessage<CMsgEMCEbyStitchingStatus>
{
    MSGI_MESSAGE(CMsgEMCEbyStitchingStatus, 8)

public:
    CMsgEMCEbyStitchingStatus() = default;
    CMsgEMCEbyStitchingStatus(int32_t positionX, int32_t positionY, uint32_t stitchIndex,
                              uint32_t stopLayerIndex, int32_t remainingLayerTime,
                              int32_t remainingTotalTime)
        : m_positionX(positionX), m_positionY(positionY), m_stitchIndex(stitchIndex),
          m_stopLayerIndex(stopLayerIndex), m_remainingLayerTime(remainingLayerTime),
          m_remainingTotalTime(remainingTotalTime)
    {
    }

    int32_t getPositionX() const { return m_positionX; }
    int32_t getPositionY() const { return m_positionY; }
    uint32_t getStitchIndex() const { return m_stitchIndex; }
    uint32_t getStopLayerIndex() const { return m_stopLayerIndex; }
    int32_t getRemainingLayerTime() const { return m_remainingLayerTime; }
    int32_t getRemainingTotalTime() const { return m_remainingTotalTime; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionX", m_positionX);
        SERI::declare(context, "PositionY", m_positionY);
        SERI::declare(context, "StitchIndex", m_stitchIndex);
        SERI::declare(context, "StopLayerIndex", m_stopLayerIndex);
        SERI::declare(context, "RemainingLayerTime", m_remainingLayerTime);
        SERI::declare(context, "RemainingTotalTime", m_remainingTotalTime);
    }

private:
    int32_t m_positionX = 0;
    int32_t m_positionY = 0;
    uint32_t m_stitchIndex = 0;
    uint32_t m_stopLayerIndex = 0;
    int32_t m_remainingLayerTime = 0;
    int32_t m_remainingTotalTime = 0;
};

} // namespace EMCI
