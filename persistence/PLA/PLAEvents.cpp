/*
 * Gives each pooled persistence event of the header its one pool definition, the figure beside a
 * class being the macro's argument for that pool; an event that declares a pool needs a matching
 * line here to link.
 */
#include "persistence/PLA/PLAEvents.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

CMEMORYPOOL_DEFINE(evPALSelectObject, 8)
CMEMORYPOOL_DEFINE(evPALDeleteObject, 8)
CMEMORYPOOL_DEFINE(evPALStoreObject, 32)
CMEMORYPOOL_DEFINE(evPALEndStoreGroup, 8)
CMEMORYPOOL_DEFINE(evPALRegisterCreator, 8)
CMEMORYPOOL_DEFINE(evPALShutDown, 4)
CMEMORYPOOL_DEFINE(evPALLoadObject, 32)
CMEMORYPOOL_DEFINE(evPALassignNewObjectId, 4)
CMEMORYPOOL_DEFINE(evPALstoreSerializable, 4)
CMEMORYPOOL_DEFINE(evPALloadSerializable, 4)
CMEMORYPOOL_DEFINE(evPALStoreCatalog, 4)
CMEMORYPOOL_DEFINE(evPALUpdateAllOfClass, 4)
CMEMORYPOOL_DEFINE(evPALdeleteAllOfClass, 4)
CMEMORYPOOL_DEFINE(evPALxchangeObject, 4)

} // namespace PLA
