// The emulator's trace zone "PFE" (initial level 3). The graph writes nothing through it; the
// serial devices report there what they had to cut.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace PFE
{

extern TCSI::CTraceZone pfeTraceZone;

void tracePFE(int level, const std::string& text);

} // namespace PFE
