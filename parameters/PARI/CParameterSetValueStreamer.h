// The values of one layer of a parameter set as a collection of "Id" and "Value" pairs. A set's
// own serialised form carries only DEFAULT values and limits; what the user or the machine set
// travels apart in such collections ("Temp" and "User" of a public set, lists of their own in
// other configuration objects).
//
// The USER layer is also where the EEPROM parameter archive joins in: writing hands the value
// of every key with the EEPROM flag to the archive and synchronises it; reading lets the
// archive's value win over the one read. Used on the thread that streams its set.
#pragma once

#include "parameters/PARI/IParameterSet.h"
#include "serialisation/SERI/ICollectionAttribute.h"

#include <cstdint>

namespace PARI
{

class CVariant;

class CParameterSetValueStreamer : public SERI::ICollectionAttribute
{
public:
    // The element count is the number of the set's parameters with a value in the layer.
    CParameterSetValueStreamer(const char* name, IParameterSet& set, int layer);

    // Binds another set (null is a programming error) and recounts.
    void setSet(IParameterSet* set);

    // Exactly the announced number of elements: one per parameter with a value in the layer
    // whose key is saved (flag 0x01 or 0x40), then fillers (Id -1, empty value).
    void write(SERI::IOutputStreamer& streamer) override;
    // USER and TEMP values go to the set's parameters of those ids (others are passed over);
    // DEFAULT values become new parameters without limits. A value whose type is not its key's,
    // or a DEFAULT value for an id that is no key, is bad format: the streamer's state becomes 3
    // and the value is not taken.
    void read(SERI::IInputStreamer& streamer) override;

private:
    void streamElement(SERI::IStreamer& streamer);
    void takeValue(SERI::IInputStreamer& streamer, CVariant* value);
    void takeArchiveValues();

    int32_t m_layer;
    int16_t m_currentId = -1;
    IParameterSet* m_set;
    CVariant* m_currentValue = nullptr;
};

} // namespace PARI
