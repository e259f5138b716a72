// An EEPROM in memory for the embroidery tests: header words that were never written, or that a
// test marks unreadable, fail to read.
#pragma once

#include "persistence/FSAI/IEepromDevice.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ebytest
{

class CMemoryEeprom : public FSAI::IEepromDevice
{
public:
    bool readHeaderWord(int index, int& value) override
    {
        auto found = words.find(index);
        if (found == words.end() || unreadable.count(index) != 0)
            return false;
        value = found->second;
        return true;
    }
    bool writeHeaderWord(int index, int value) override
    {
        writes.emplace_back(index, value);
        words[index] = value;
        return true;
    }
    bool readParamData(std::string&) override { return false; }
    bool readServiceData(int, std::string&, int) override { return false; }
    bool readCounters(FSAI::CMachineCounters&) override { return false; }
    bool writeParamData(const std::string&) override { return false; }
    bool writeServiceData(int, const std::string&) override { return false; }
    bool writeCounters(const FSAI::CMachineCounters&) override { return false; }

    std::map<int, int> words;
    std::set<int> unreadable;
    std::vector<std::pair<int, int>> writes;
};

} // namespace ebytest
