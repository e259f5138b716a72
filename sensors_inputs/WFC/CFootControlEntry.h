// What the foot-control data command keeps of each wireless foot control it hears: the last
// packet's values and two rings of 100 samples (wireless positions, and the wired foot
// control's values read at the same time). A pairing candidate adds the measurement of how well
// its pedal follows the wired one. Plain data of the wireless foot control's thread.
#pragma once

#include "sensors_inputs/WFC/WFCUniqueId.h"

#include <array>
#include <cstdint>
#include <optional>

namespace WFC
{

class CFootControlEntry
{
public:
    static constexpr uint32_t RING = 100;

    CFootControlEntry(uint8_t number, const CUniqueId& id) : myFCId(number), uniqueId(id) {}
    virtual ~CFootControlEntry() = default;

    uint16_t myFCBatteryState = 0;
    uint8_t myFCId;
    uint8_t myFCMode = 0;
    uint32_t sampleIndex = 0;
    std::array<uint32_t, RING> FC_POS{};
    CUniqueId uniqueId;
    std::array<std::optional<uint32_t>, RING> wiredFC{};
    // A packet of this foot control was refused as not paired and traced.
    bool refusedTraced = false;
};

class CPairingCandidate : public CFootControlEntry
{
public:
    using CFootControlEntry::CFootControlEntry;

    // Counts the newest sample (the wired values one sample older than the wireless ones) by
    // the first rule it matches and renews percent; only samples 3..97 with both wired samples
    // before them are counted.
    void updateStatistics();
    // The sum of the hits that show the pedals moving together or held part-way.
    uint32_t followingHits() const
    {
        return risingHitsFirstDegree + fallingHitsFirstDegree + constantHitsFirstDegree;
    }

    uint32_t constantHitsFirstDegree = 0;
    uint32_t fallingHitsFirstDegree = 0;
    uint32_t maxHitsFirstDegree = 0;
    uint32_t risingHitsFirstDegree = 0;
    uint32_t others = 0;
    uint32_t total = 0;
    uint32_t percent = 0;
    bool announced = false;
    uint32_t wirelessTolerance = 10;
    uint32_t wiredTolerance = 10;
};

} // namespace WFC
