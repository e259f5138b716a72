/*
 * Builds two maps from parameter id to machine control link, one for control inputs and one for
 * state outputs, and answers key and link look-ups from them. The contents come either from the
 * constant tables through initialize, which create runs once for a new instance, or from
 * caller-supplied sets through setMachineDefaults. Both ways clear the maps first and then fill
 * them, so the two sources never mix.
 */
#include "pattern_model/USP/CMachineDefaultFactory.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EVariantType.h"
#include "parameters/PARI/IParameterSet.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "pattern_model/USP/CUspManager.h"

#include <cstdint>

namespace USP
{

namespace
{

// One machine parameter: its key, DEFAULT value and limits, made as variants of the key's type.
struct SMachineDefaultRow
{
    int id;
    // A double holds every 32-bit integer exactly, so 2147483647 reaches an int32 cast unchanged;
    // a float would round it to 2147483648, which no longer fits.
    double value;
    double min;
    double max;
};

constexpr SMachineDefaultRow kControlInputs[] = {
    {PARI::SEW_MAX_SPEED, 2147483647.0, 100.0, 2147483647.0},
    {PARI::SEW_X_AXIS_RESOLUTION, 0.1, 0.001, 1.0},
    {PARI::SEW_Y_AXIS_RESOLUTION, 0.05, 0.001, 1.0},
    {PARI::SEW_MODE_IS_COMBINATION, 0, 0, 1},
    {PARI::TAV_FADE_DISTANCE_TO_STOP, 3, 0, 10},
    {PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, 0, 0, 3},
    {PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, 0, 0, 3},
    {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0, 0, 3},
    {PARI::SEW_RESTRICTED_RANGE_X, 0.0, -4.5, 4.5},
    {PARI::SEW_MAX_STEP_X, 0.0, -5.5, 5.5},
    {PARI::SEW_MAX_STEP_Y, 0.0, -5.0, 5.0},
    {PARI::SEW_MACHINE_RANGE_X, 0.0, -4.5, 4.5},
    {PARI::SEW_MIN_STEP_X, 0.0, 0.0, 0.0},
    {PARI::SEW_MIN_STEP_Y, 0.0, 0.0, 0.0},
    {PARI::SEW_PERMANENT_REVERSE_Y, 0, 0, 1},
    {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, 10.0, 0.0, 100.0},
    {PARI::SEW_TEMPORARY_REVERSE_Y, 0, 0, 1},
    {PARI::SEW_MACHINE_RANGE_Y, 0.0, -5.0, 5.0},
    {PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5, 0.0, 1.0},
    {PARI::SEW_BACK_STEPPING, 0, 0, 1},
    {PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, 0, 0, 1},
    {PARI::SEW_MACHINE_RANGE_FFX, 0.0, -1.08, 1.08},
    {PARI::SEW_TIE_UP_STITCHES, 0, 0, 999},
    {PARI::SEW_MULTI_PATTERN_MOVE, 0, 0, 1},
};

constexpr SMachineDefaultRow kStateOutputs[] = {
    {PARI::SEW_ELEMENT_COMBINATION_INDEX, -1, -1, 9999},
    {PARI::SEW_ELEMENT_PATTERN_INDEX, -1, -1, 9999},
    {PARI::SEW_ELEMENT_SEGMENT_INDEX, -1, -1, 9999},
    {PARI::SEW_ELEMENT_ACTION_INDEX, -1, -1, 9999},
    {PARI::SEW_ELONGATION_STYLE, 2, 1, 2},
};

// Returns a newly allocated variant. A row value of 3 becomes true for VT_BOOL, the integer 3 for
// VT_LONG and 3.0F for any other type.
PARI::CVariant* makeVariant(int type, double value)
{
    switch (type)
    {
    case PARI::VT_BOOL:
        return new PARI::CVariant(value != 0.0);
    case PARI::VT_LONG:
        return new PARI::CVariant(static_cast<int32_t>(value));
    default:
        return new PARI::CVariant(static_cast<float>(value));
    }
}

// The array length is deduced, so a table can gain or lose rows without a count to keep in step.
template <std::size_t N>
void build(std::map<int, IOperandPtr>& links, const SMachineDefaultRow (&rows)[N])
{
    for (const SMachineDefaultRow& row : rows)
    {
        // The type comes from the key table, not from the row, so value and limits of one
        // parameter share one type. The id is narrowed to 16 bits for this look-up and must fit.
        const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(row.id));
        PARI::CParameterHandle parameter(new PARI::CParameter(row.id, makeVariant(type, row.value),
                                                              makeVariant(type, row.min),
                                                              makeVariant(type, row.max)));
        // emplace keeps an existing entry, so if an id occurred twice the first row would win.
        links.emplace(row.id, IOperandPtr(new CMachineControlLink(parameter)));
    }
}

// Each link gets a clone, so it works on a parameter object of its own and not on the one in the
// caller's set. Null parameters are passed over.
void wrapClones(std::map<int, IOperandPtr>& links, const PARI::IParameterSet& parameters)
{
    PARI::IParameterSet::Iterator it;
    parameters.begin(it);
    while (parameters.iteratorValid(it))
    {
        PARI::CParameterPtr parameter;
        parameters.getIterated(parameter, it);
        if (parameter.isNull())
        {
            continue;
        }
        PARI::CParameterHandle clone(PARI::CParameter::clone(parameter.get()));
        links.emplace(clone->getId(), IOperandPtr(new CMachineControlLink(clone)));
    }
}

void keysOf(const std::map<int, IOperandPtr>& links, PARI::CParameterIdSet& keys)
{
    // Whatever the caller's set held before is dropped; the result is exactly the ids of this map.
    keys.clear();
    for (const auto& [id, link] : links)
    {
        keys.insert(id);
    }
}

IOperandPtr lookUp(const std::map<int, IOperandPtr>& links, int id)
{
    // find is used so that asking for an unknown id adds no entry; the caller gets an empty handle
    // instead.
    auto found = links.find(id);
    return found != links.end() ? found->second : IOperandPtr();
}

} // namespace

CMachineDefaultFactory* CMachineDefaultFactory::s_instance = nullptr;

void CMachineDefaultFactory::create()
{
    // A repeated call leaves the instance alone, including defaults installed through
    // setMachineDefaults.
    if (s_instance == nullptr)
    {
        s_instance = new CMachineDefaultFactory();
        s_instance->initialize();
    }
}

IMachineDefaultFactory* CMachineDefaultFactory::getInstance()
{
    if (s_instance == nullptr)
    {
        // Wiring may already create the factory, in which case the create below does nothing.
        CUspManager::wirePackage();
    }
    create();
    return s_instance;
}

void CMachineDefaultFactory::destroy()
{
    if (s_instance != nullptr)
    {
        s_instance->clear();
        delete s_instance;
        s_instance = nullptr;
    }
}

void CMachineDefaultFactory::clear()
{
    m_controlInputs.clear();
    m_stateOutputs.clear();
}

void CMachineDefaultFactory::getMachineControlInputKeys(PARI::CParameterIdSet& keys)
{
    keysOf(m_controlInputs, keys);
}

void CMachineDefaultFactory::getMachineStateOutputKeys(PARI::CParameterIdSet& keys)
{
    keysOf(m_stateOutputs, keys);
}

IOperandPtr CMachineDefaultFactory::getMachineControlInput(int id)
{
    return lookUp(m_controlInputs, id);
}

IOperandPtr CMachineDefaultFactory::getMachineStateOutput(int id)
{
    return lookUp(m_stateOutputs, id);
}

// Replaces both groups completely: an id absent from the given sets is no longer found, even if
// the built-in tables have it. Links handed out earlier are not updated, so they must be looked up
// again.
void CMachineDefaultFactory::setMachineDefaults(const PARI::IParameterSet& controlInputs,
                                                const PARI::IParameterSet& stateOutputs)
{
    clear();
    wrapClones(m_controlInputs, controlInputs);
    wrapClones(m_stateOutputs, stateOutputs);
}

void CMachineDefaultFactory::initialize()
{
    // Needed when called again: emplace would otherwise keep the old links and the table defaults
    // would not come back.
    clear();
    build(m_controlInputs, kControlInputs);
    build(m_stateOutputs, kStateOutputs);
}

} // namespace USP
