// What the hoop model tells its observers (the embroidery control, the hoop view drawer, endless
// embroidery), in the order the operations are declared. Every operation does nothing here, so
// an observer overrides only what it follows. Observers register with
// CUICEbyModelHoop::addHoopCB and are called in the order they registered. Window thread.
#pragma once

namespace UICEby
{

class IUIEbyHoopCB
{
public:
    virtual ~IUIEbyHoopCB() = default;

    // A hoop status names a hoop of the machine.
    virtual void onHoopAttached() {}
    // The module reports another hoop than before (or one after none).
    virtual void onAttachedHoopChanged() {}
    // The hoop is moving.
    virtual void onHoopMoving() {}
    // The module refused to move the hoop.
    virtual void onHoopMovingNotAllowed() {}
    // A hoop status names no hoop of the machine.
    virtual void onNoHoopAttached() {}
    // The needle position in the hoop changed.
    virtual void onHoopPositionChanged() {}
    // A hoop status arrived; told before the status is evaluated.
    virtual void onHoopStatus() {}
    // The selected hoop, or the geometry that goes with it, changed.
    virtual void onSelectedHoopChanged() {}
};

} // namespace UICEby
