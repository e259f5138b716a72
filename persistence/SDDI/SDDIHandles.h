// The counted handles that logic-device requests carry and answer with. Catalog nodes, property
// sets, readers and writers keep their own reference counts; a handle holds one reference, so an
// object handed from a client thread to the "SDD" thread and back stays alive as long as anybody
// holds it. Modifiable handles throughout: a device changes the nodes it hands out.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"

namespace PCC
{
class CCatalogNode;
class CCatalogEntry;
class CCatalogFolder;
} // namespace PCC

namespace SDDI
{

class CNodePropertySet;
class CDeviceCatalogReader;
class CDeviceCatalogWriter;

using CEntryHandle = RcHandle<PCC::CCatalogEntry>;
using CFolderHandle = RcHandle<PCC::CCatalogFolder>;
using CNodePropertySetHandle = RcHandle<CNodePropertySet>;
using CReaderHandle = RcHandle<CDeviceCatalogReader>;
using CWriterHandle = RcHandle<CDeviceCatalogWriter>;

} // namespace SDDI
