// A request to the embroidery module: move the hoop to a position, or by an offset when
// "MoveIsRelative"; "Index" is the stitch the move belongs to (-1: none).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMMI
{

// Carries one hoop move, absolute or relative, from sender to module. CCmdEMMMoveEbyModule and
// CCmdEMMMoveEbyModuleRelative both send it and differ in the flags they pass. XData and YData can
// be a target or an offset, so a receiver must read them together with MoveIsRelative and
// MoveIsInHoopCoords.
class CMsgEMMMoveEbyModule : public MSGI::TMessage<CMsgEMMMoveEbyModule>
{
    MSGI_MESSAGE(CMsgEMMMoveEbyModule, 8)

public:
    CMsgEMMMoveEbyModule() = default;
    // The order of the flags matters, since swapped bools still compile. For example (true, 50,
    // -20, -1, false, false, true, true) is a relative move by 50 and -20 in hoop coordinates that
    // belongs to no stitch.
    CMsgEMMMoveEbyModule(bool dataIsValid, int32_t xData, int32_t yData, int32_t index,
                         bool moveIsTriggered, bool stitchIsStop, bool moveIsRelative,
                         bool moveIsInHoopCoords)
        : m_dataIsValid(dataIsValid), m_xData(xData), m_yData(yData), m_index(index),
          m_moveIsTriggered(moveIsTriggered), m_stitchIsStop(stitchIsStop),
          m_moveIsRelative(moveIsRelative), m_moveIsInHoopCoords(moveIsInHoopCoords)
    {
    }

    bool getDataIsValid() const { return m_dataIsValid; }
    int32_t getXData() const { return m_xData; }
    int32_t getYData() const { return m_yData; }
    int32_t getIndex() const { return m_index; }
    bool getMoveIsTriggered() const { return m_moveIsTriggered; }
    bool getStitchIsStop() const { return m_stitchIsStop; }
    bool getMoveIsRelative() const { return m_moveIsRelative; }
    bool getMoveIsInHoopCoords() const { return m_moveIsInHoopCoords; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "DataIsValid", m_dataIsValid);
        SERI::declare(context, "XData", m_xData);
        SERI::declare(context, "YData", m_yData);
        SERI::declare(context, "Index", m_index);
        SERI::declare(context, "MoveIsTriggered", m_moveIsTriggered);
        SERI::declare(context, "StitchIsStop", m_stitchIsStop);
        SERI::declare(context, "MoveIsRelative", m_moveIsRelative);
        SERI::declare(context, "MoveIsInHoopCoords", m_moveIsInHoopCoords);
    }

private:
    // False until set, so the zero coordinates of a default-built request are not marked as valid
    // data.
    bool m_dataIsValid = false;
    int32_t m_xData = 0;
    int32_t m_yData = 0;
    // The default 0 differs from the -1 that means no stitch; the script commands pass -1
    // explicitly.
    int32_t m_index = 0;
    bool m_moveIsTriggered = false;
    bool m_stitchIsStop = false;
    bool m_moveIsRelative = false;
    bool m_moveIsInHoopCoords = false;
};

} // namespace EMMI
