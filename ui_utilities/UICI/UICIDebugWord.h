// The debug word: a welcome text equal to it opens the technician's pages (the welcome window's
// debug page, the machine-state key binding, the screens' debug facilities). Every user asks
// isDebugWord; nothing else compares with the word.
//
// The word is a setting of the machine: the text value "DebugWord" of the registry key
// "Software\Quallex\Tav\UICI". The machine ships without the value, and then the word is
// "ZEMRA"; a value that is not text is reported and the word stays "ZEMRA"; an empty value
// turns the word off (no text is the debug word). The setting is read on first use and kept
// for the process's life. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace UICI
{

// The word without a setting.
inline constexpr const char* DEFAULT_DEBUG_WORD = "ZEMRA";
// Where the setting lives.
inline constexpr const char* DEBUG_WORD_KEY = "Software\\Quallex\\Tav\\UICI";
inline constexpr const char* DEBUG_WORD_VALUE = "DebugWord";

// The word in use (empty when turned off).
std::string getDebugWord();
// True when the text is exactly the word: case-sensitive, the whole text. Never for an empty
// word.
bool isDebugWord(std::string_view text);
// Reads the setting again (the registry store named by the environment at the time).
void reloadDebugWord();

} // namespace UICI
