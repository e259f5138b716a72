// The design provider of the machine: made and registered as the instance of UEPI::IUepMGR by
// the start-up routine before the subsystem managers, deleted at teardown. It owns the shared
// combined design (everything placed in the hoop), made when first needed, and makes
// temporary combined designs that their callers own. The machine's recalculation service is
// wanted from the first worker thread handed over (it starts as soon as the bus is there) and
// stopped with the manager. Made and deleted
// on the main thread, used on the user interface's thread; no lock.
#pragma once

#include "embroidery/UEPI/IUepMGR.h"

namespace UEPExp
{

class CCombinedDesign;

class CUepExpMGR : public UEPI::IUepMGR
{
public:
    CUepExpMGR() = default;
    // Deletes the shared combined design and every design in it, and stops the service.
    ~CUepExpMGR() override;
    CUepExpMGR(const CUepExpMGR&) = delete;
    CUepExpMGR& operator=(const CUepExpMGR&) = delete;

    // Made at the first call; null when it cannot be made (the next call tries again).
    UEPI::ICombinedDesign* getCombinedDesign() override;
    // A new, empty combined design on every call; the caller deletes it.
    UEPI::ICombinedDesign* createCombinedDesign() override;
    // Makes the shared combined design when needed and passes the thread on to it; a thread
    // starts the recalculation service when it does not run yet.
    void setWorkerThread(OMThread* thread) override;

private:
    CCombinedDesign* m_sharedDesign = nullptr;
};

} // namespace UEPExp
