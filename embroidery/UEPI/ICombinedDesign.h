// Everything placed in the hoop: an ordered list of designs that is itself a design. Designs
// are loaded from streams and catalog entries, added from stitch lists, duplicated, removed and
// saved as one stitch stream. A position of -1 or less puts designs in front, 0 at the end and
// a design id behind that design. Used on the user interface's thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "embroidery/UEPI/IDesign.h"
#include "embroidery/UEPI/IDesignIterator.h"
#include "parameters/PARI/CParameter.h"

#include <cstdint>

namespace SERI
{
class IInputStreamer;
class IOutputStreamer;
} // namespace SERI
namespace PARI
{
class IParameterSet;
} // namespace PARI
namespace SDDI
{
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
} // namespace SDDI
namespace PCC
{
class CCatalogEntry;
} // namespace PCC

namespace UEPI
{

class IStopLayer;

class ICombinedDesign : public IDesign
{
public:
    virtual IDesign* addDesignFromIterator(CIteratorAccess<IStitchIterator> stitches,
                                           int position) = 0;
    virtual IDesign* duplicateDesign(int id, int position) = 0;
    virtual void removeDesign(int id) = 0;
    // The thread data of every colour block as thread-file bytes in a colour-information
    // parameter.
    virtual PARI::CParameterPtr getThreadList() = 0;
    // Prepares the stitch data for the machine: every move longer than 127 units on an axis is
    // split by jumps and blocks are connected, so that every node gives exactly one byte step.
    virtual void normalizeStitchData() = 0;
    // The first design with that id, null when none has it.
    virtual IDesign* findDesign(int id);
    virtual CIteratorAccess<IDesignIterator> createDesignIterator() = 0;
    // The design at that 0-based place, null past the end.
    virtual IDesign* getDesign(unsigned short index);
    // The colour block at that 0-based place counted over all designs, null past the end.
    virtual IStopLayer* getStopLayer(unsigned short index);
    virtual IDesign* loadAndAddDesign(SERI::IInputStreamer* stream, PARI::IParameterSet* properties,
                                      int position) = 0;
    virtual IDesign* loadAndAddDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                      const RcHandle<PCC::CCatalogEntry>& entry, int position) = 0;
    virtual IDesign* loadAndAddLetteringDesign(SERI::IInputStreamer* stream,
                                               PARI::IParameterSet* properties, int position) = 0;
    virtual IDesign* loadAndAddLetteringDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                               const RcHandle<PCC::CCatalogEntry>& entry,
                                               int position) = 0;
    virtual void writeTo(SERI::IOutputStreamer& stream) = 0;
    virtual bool writeTo(const RcHandle<SDDI::CDeviceCatalogWriter>& writer) = 0;
    // A stamp that changes whenever the designs' blocks or a block's nodes change (not their
    // positions): what was counted over them holds while it stays. 0 when the design keeps
    // none, and every count is then made again.
    virtual uint64_t getStructureStamp() { return 0; }
};

} // namespace UEPI
