// Records a maintenance: the technician types a note that goes into the ring of the five
// maintenance notes (SRC_MAINTENANCE1 .. 5), and the stitch counter since the last maintenance
// (TAV_STITCHES_OVER_MAINTENANCE) starts again from 0.
//
// The ring always keeps one slot free, the one without a value: the note goes there and the
// next slot (after the fifth the first) is cleared to become the free one. With all five filled
// (left so by a parameter set) there is no free slot and nothing happens. The note is typed in a
// modal text box; a cancelled box or an empty note changes nothing. Parameters change only
// through change requests. Window thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "ui_utilities/UICI/IUIAction.h"

namespace UICSrc
{

class CUIActionResetServiceStitches
    : public UICI::IUIAction,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    static constexpr int kSlots = 5;

    // The argument is not looked at.
    void doExecute(int argument) override;

    // The first of the five keys whose last published parameter has no value, or -1.
    static int findFreeSlot();
    // The key after the slot in the ring.
    static int successorOf(int id);
};

} // namespace UICSrc
