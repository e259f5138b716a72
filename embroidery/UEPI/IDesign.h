// One embroidery design as the user interface sees it: its colour blocks, stitches, name and
// identity, and the operations that transform, recalculate and reorder it. Used on the user
// interface's thread.
#pragma once

#include "embroidery/UEPI/CRecalculationParameters.h"
#include "embroidery/UEPI/CTransformation.h"
#include "embroidery/UEPI/IDesignElement.h"
#include "embroidery/UEPI/IStopLayerIterator.h"

namespace UEPI
{

class ILetteringData;
class IUepProgressCB;
class IUepStopWorkCB;

class IDesign : public IDesignElement
{
public:
    virtual void setRecalculationParameters(const CRecalculationParameters& parameters) = 0;
    // The design's number, from a counter every constructed design advances (the first is 1).
    virtual int getId() = 0;
    // Null when the design has no name.
    virtual const char* getName() = 0;
    virtual int getStitchCount() = 0;
    // Null except for lettering designs.
    virtual ILetteringData* getLetteringData() = 0;
    virtual CIteratorAccess<IStopLayerIterator> createStopLayerIterator() = 0;
    virtual bool needsRecalculation() = 0;
    // Starts a recalculation and returns its stop handle, or finishes at once and returns null.
    virtual IUepStopWorkCB* recalculateStitchData(IUepProgressCB* callback) = 0;
    virtual bool combineEqualColours() = 0;
    virtual void setName(const char* name) = 0;
    virtual void applyTransformation(const CTransformation& transformation) = 0;
};

} // namespace UEPI
