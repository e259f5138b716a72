// Helpers of the bus messages' descriptions: names of enumerated values.
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "serialisation/BTI/ITypedWriter.h"

#include <cstdint>

namespace MSBI
{

// Writes the sub-mode's name; a value outside the sub-modes is a broken invariant.
BTI::ITypedWriter& writeSubMode(BTI::ITypedWriter& out, SYMI::ESYMISubModes subMode);

// Writes names[value] when value is below count, otherwise fallback (which may be empty).
BTI::ITypedWriter& writeName(BTI::ITypedWriter& out, int32_t value, const char* const* names,
                             int32_t count, const char* fallback);

} // namespace MSBI
