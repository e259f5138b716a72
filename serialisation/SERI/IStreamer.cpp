#include "serialisation/SERI/IStreamer.h"

namespace SERI
{

void IStreamer::addReference(IReference* reference)
{
    if (std::vector<IReference*>* list = getReferenceList())
        list->push_back(reference);
}

} // namespace SERI
