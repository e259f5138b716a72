// What the combined design tells its observers (the embroidery control, the design
// transformation model, the thread list, the hoop view drawer, endless embroidery). Every
// operation does nothing here, so an observer overrides only what it follows. Observers register
// with the combined design's addDesignCB, once each, and are called in the order they
// registered. Window thread.
#pragma once

namespace UICEby
{

class IUIEbyDesignCB
{
public:
    virtual ~IUIEbyDesignCB() = default;

    // The designs changed; geometryChanged when stitches moved (a transformation), false for a
    // change of selection or mode.
    virtual void onDesignChanged(bool /*geometryChanged*/) {}
    // Selecting the nearest stitch moved the current stitch by delta.
    virtual void onCurrentStitchChanged(int /*previousStitch*/, int /*newStitch*/,
                                        int /*stitchDelta*/)
    {
    }
    // Another stop layer became the current one.
    virtual void onCurrentStopLayerChanged(int /*previousStopLayer*/, int /*newStopLayer*/) {}
};

} // namespace UICEby
