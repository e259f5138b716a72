// Base of objects whose number of living instances the trace system can report. Each instance
// enters itself into a process-wide registry when constructed and marks itself dead when
// destroyed; getStatistics counts the living instances per run-time type and keeps the highest
// count seen. Any thread: construction, destruction and the count take one lock. The returned
// table is read without the lock, so a concurrent count may change it while it is read.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CMemObserver
{
public:
    struct CStatistics
    {
        uint16_t count = 0; // living instances found by the last update
        uint16_t peak = 0;  // highest count any update found
    };
    using StatisticsMap = std::map<std::string, CStatistics>;

    CMemObserver();
    CMemObserver(const CMemObserver&);
    CMemObserver& operator=(const CMemObserver&) { return *this; }
    virtual ~CMemObserver();

    // Updates the table (type name -> count, peak) and returns it.
    static StatisticsMap& getStatistics();
};
