// The design provider: the entry point through which the embroidery user interface reaches
// designs. One instance per process, registered at start-up and deleted at the end; it holds
// the shared combined design and makes temporary ones.
#pragma once

#include <cstdint>
#include <string>

class OMThread;

namespace UEPI
{

class ICombinedDesign;

class IUepMGR
{
public:
    virtual ~IUepMGR() = default;
    virtual bool isSupported(int32_t feature)
    {
        (void)feature;
        return false;
    }
    virtual ICombinedDesign* getCombinedDesign() = 0;
    virtual bool setOption(std::string option, int32_t value)
    {
        (void)option;
        (void)value;
        return false;
    }
    // A new, empty combined design that the caller owns.
    virtual ICombinedDesign* createCombinedDesign() = 0;
    // The thread on which recalculations run.
    virtual void setWorkerThread(OMThread* thread) { (void)thread; }

    // The registered manager, null when none is.
    static IUepMGR* getInstance();
    // A null manager or a second registration is a broken invariant.
    static void setInstance(IUepMGR* manager);
    // Deletes the registered manager, if any, and forgets it.
    static void deleteInstance();
};

} // namespace UEPI
