#include "embroidery/UEPI/IRCIterator.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UEPI
{

void IRCIterator::release()
{
    if (m_refCount <= 0)
        TCSI::assertionFailed("?", 0);
    if (--m_refCount == 0)
        destroy();
}

} // namespace UEPI
