// What a stitch-data recalculation is asked to do beside resizing: a value (sent when enabled)
// and a factor. A design marks its own copy settled when it is made and after a recalculation
// was applied. A plain value; any thread.
#pragma once

namespace UEPI
{

class CRecalculationParameters
{
public:
    bool needsRecalculation() const { return !settled && (valueEnabled || factor != 1.0f); }

    float value = 8.0f;
    bool valueEnabled = false;
    float factor = 1.0f;
    bool settled = false;
};

} // namespace UEPI
