// The memory cards of the machine as folders of its data folder: "PC_CARD" (whose "AppData"
// folder holds what a card brings in for the machine) and "EBY_PC_CARD", the embroidery card.
// A card is outside input: the file access layer reads only regular files from it and follows
// no link on it, and scripts are never taken from it. Pure functions, any thread.
#pragma once

#include <string>

namespace FSAI
{

class CMemoryCard
{
public:
    // The card folders, as machine paths relative to the data folder.
    static constexpr const char* FOLDERS[] = {"PC_CARD", "EBY_PC_CARD"};
    // Where a card's files for the machine are, with the closing backslash.
    static constexpr const char* IMPORT_FOLDER = "PC_CARD\\AppData\\";

    // The name under which a file of that base name is brought in by a card.
    static std::string importName(const std::string& baseName);

    // The card folder ("PC_CARD" or "EBY_PC_CARD") a machine path lies below; empty when it lies
    // on none.
    static std::string cardOf(const std::string& path);
    static bool isOnCard(const std::string& path) { return !cardOf(path).empty(); }
};

} // namespace FSAI
