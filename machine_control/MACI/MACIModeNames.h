// Mode names as the machine controller's script commands read them: exact names of the run-mode
// and sub-mode tables (case included), single names for a change request, comma lists for the
// mode checks. Pure functions; the callers trace what these report as invalid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MACI
{

// The index of name among the run-mode names 0..last (sub-mode names 0..last), or -1.
int32_t findRunMode(const std::string& name, int32_t last);
int32_t findSubMode(const std::string& name, int32_t last);

// The pieces of a mode list: split at each ","; every piece before a separator counts (empty
// ones too), the piece after the last one only when it is not empty. A piece with a blank keeps
// what follows its first blank, with every blank removed.
std::vector<std::string> splitModeList(const std::string& text);

// Whether a mode list names value: an empty list or "*" names every value. Pieces that are no
// name (of the 8 run modes or 153 sub-modes, the LAST_ names included) go to invalid, in order,
// up to the piece that names value.
bool modeListMatches(const std::string& text, int32_t value, bool runModes,
                     std::vector<std::string>& invalid);

} // namespace MACI
