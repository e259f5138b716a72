#include "runtime/MSBI/CMsgSewStitchSnapShot.h"

namespace MSBI
{

CMsgSewStitchSnapShot::CMsgSewStitchSnapShot(CSewCombinationStitches& source, bool complete)
    : m_stitches(new CSewCombinationStitches()), m_complete(complete)
{
    source.moveTo(*m_stitches);
}

} // namespace MSBI
