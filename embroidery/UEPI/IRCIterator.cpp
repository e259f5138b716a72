/*
 * Gives back one reference; the last one destroys the iterator, so a caller must not touch it
 * after its own release.
 */
#include "embroidery/UEPI/IRCIterator.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UEPI
{

void IRCIterator::release()
{
    TCSI_ASSERT_TEXT(m_refCount > 0, "iterator released more often than held");
    if (--m_refCount == 0)
        destroy();
}

} // namespace UEPI
