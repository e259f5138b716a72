// The base of designs and colour blocks: their content, extent and stitches.
#pragma once

#include "embroidery/UEPI/CIteratorAccess.h"
#include "embroidery/UEPI/CRect.h"
#include "embroidery/UEPI/IStitchIterator.h"

namespace UEPI
{

class IDesignElement
{
public:
    virtual ~IDesignElement() = default;
    // Removes all content.
    virtual void clear() = 0;
    // The smallest rectangle holding the nodes; with stitchesOnly only flagged design stitches.
    virtual CRect& getBoundingRect(CRect& out, bool stitchesOnly) = 0;
    virtual CIteratorAccess<IStitchIterator> createStitchIterator() = 0;
};

} // namespace UEPI
