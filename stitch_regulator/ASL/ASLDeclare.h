// The attribute of a stored setting whose default is the value the constructor gave the member:
// a stored object may leave it out (the member keeps its value), and a written object always
// shows it, so that a configuration written out lists every setting in its order.
#pragma once

#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/ISerContext.h"

namespace ASL
{

template <typename T> void declareKept(SERI::ISerContext& context, const char* name, T& member)
{
    SERI::CSimpleAttribute<T> attribute(name, &member, false);
    context.serialize(attribute);
}

} // namespace ASL
