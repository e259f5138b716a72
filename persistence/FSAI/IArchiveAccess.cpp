/*
 * Keeps one creator function per archive kind in a table that registration fills and createArchive
 * looks up by index.
 */
#include "persistence/FSAI/IArchiveAccess.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace FSAI
{

namespace
{
// Constant-initialised, so registrations from other files' static initialisation find it.
IArchiveAccess::Creator g_archiveCreators[IArchiveAccess::eKindCount] = {};
} // namespace

void IArchiveAccess::registerArchiveCreator(int kind, Creator creator)
{
    TCSI_ASSERT(kind >= 0 && kind < eKindCount);
    g_archiveCreators[kind] = creator;
}

std::unique_ptr<IArchiveAccess> IArchiveAccess::createArchive(int kind, const std::string& name)
{
    TCSI_ASSERT(kind >= 0 && kind < eKindCount);
    // A kind that was never registered still holds null from the zeroed table, so the caller gets
    // an empty pointer.
    Creator creator = g_archiveCreators[kind];
    return std::unique_ptr<IArchiveAccess>(creator != nullptr ? creator(name) : nullptr);
}

} // namespace FSAI
