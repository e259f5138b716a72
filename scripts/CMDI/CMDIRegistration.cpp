#include "scripts/CMDI/CMDIRegistration.h"

#include "scripts/CMDI/CCmdComposite.h"
#include "scripts/CMDI/CCmdConditional.h"
#include "scripts/CMDI/CCmdParallel.h"
#include "scripts/CMDI/CCmdRepeat.h"
#include "scripts/CMDI/CCmdTryCatch.h"
#include "scripts/CMDI/CCmdWait.h"

namespace CMDI
{

void registerCommandCreators()
{
    CCmdComposite::registerClass();
    CCmdRepeat::registerClass();
    CCmdConditional::registerClass();
    CCmdTryCatch::registerClass();
    CCmdParallel::registerClass();
    CCmdWait::registerClass();
}

} // namespace CMDI
