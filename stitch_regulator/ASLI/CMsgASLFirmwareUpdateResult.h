// The stitch-regulator foot controller's answer to a CMsgASLFirmwareUpdate: the outcome in
// Result, and in Id the serial number of the request answered.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace ASLI
{

class CMsgASLFirmwareUpdateResult : public MSGI::TMessage<CMsgASLFirmwareUpdateResult>
{
    MSGI_MESSAGE(CMsgASLFirmwareUpdateResult, 4)

public:
    enum EResult : int32_t
    {
        // The image was written, read back equal and the new application started.
        eUpdated = 0,
        // No foot answers.
        eNoFoot = 1,
        // The update table names no image for the attached foot.
        eNoImage = 2,
        // The download failed: the image could not be read or refused, or the foot did not
        // take it.
        eFailed = 3,
        // The controller serves the foot otherwise (sewing, a sensor test, a box to answer).
        eBusy = 4,
    };

    CMsgASLFirmwareUpdateResult() = default;
    CMsgASLFirmwareUpdateResult(int32_t result, int32_t id) : m_result(result), m_id(id) {}

    int32_t getResult() const { return m_result; }
    int32_t getId() const { return m_id; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Result", m_result);
        SERI::declare(context, "Id", m_id);
    }

private:
    int32_t m_result = eUpdated;
    int32_t m_id = 0;
};

} // namespace ASLI
