/*
 * Turns mode names from script text into table indexes and tests whether a mode is in a comma
 * list. modeListMatches cuts the list with splitModeList and looks the pieces up with findRunMode
 * or findSubMode. The functions keep no state; unknown names show as -1 or land in the caller's
 * vector.
 */
#include "machine_control/MACI/MACIModeNames.h"

#include "runtime/SYMI/ERunModes.h"

#include <algorithm>

namespace MACI
{

int32_t findRunMode(const std::string& name, int32_t last)
{
    for (int32_t i = 0; i <= last && i < SYMI::RUN_MODE_NAME_COUNT; ++i)
    {
        if (name == SYMI::s_runModeNames[i])
            return i;
    }
    return -1;
}

int32_t findSubMode(const std::string& name, int32_t last)
{
    for (int32_t i = 0; i <= last && i < SYMI::SUB_MODE_NAME_COUNT; ++i)
    {
        // Sub-mode names follow the run-mode names in one table, so sub-mode 0 sits at index
        // RUN_MODE_NAME_COUNT.
        if (name == SYMI::s_runModeNames[SYMI::RUN_MODE_NAME_COUNT + i])
            return i;
    }
    return -1;
}

std::vector<std::string> splitModeList(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        pieces.push_back(text.substr(start, comma - start));
    // start is still 0 only when no comma was found, so an empty text gives one empty piece, while
    // "a," gives just "a".
    if (start == 0 || start < text.size())
        pieces.push_back(text.substr(start));
    for (std::string& piece : pieces)
    {
        const size_t blank = piece.find(' ');
        if (blank == std::string::npos)
            continue;
        piece.erase(0, blank + 1);
        piece.erase(std::remove(piece.begin(), piece.end(), ' '), piece.end());
    }
    return pieces;
}

bool modeListMatches(const std::string& text, int32_t value, bool runModes,
                     std::vector<std::string>& invalid)
{
    if (text.empty() || text == "*")
        return true;
    for (const std::string& piece : splitModeList(text))
    {
        const int32_t found = runModes ? findRunMode(piece, SYMI::LAST_RUNMODE)
                                       : findSubMode(piece, SYMI::LAST_SUBMODE);
        if (found < 0)
            invalid.push_back(piece);
        else if (found == value)
            return true;
    }
    return false;
}

} // namespace MACI
