/*
 * Loads a strategy tree from a file into this root; a failed load leaves it empty, never with part
 * of a tree.
 */
#include "io/IOPI/CStepperRampStrategyRoot.h"

#include "serialisation/SERI/CTextFileInput.h"

namespace IOPI
{

bool CStepperRampStrategyRoot::loadFromFile(const std::string& path)
{
    clearChildren();
    SERI::CTextFileInput input(path, "V:", 0, false);
    if (input.isOk())
        input.readComplexType(*this);
    const bool ok = input.isOk();
    if (!ok)
        clearChildren();
    return ok;
}

} // namespace IOPI
