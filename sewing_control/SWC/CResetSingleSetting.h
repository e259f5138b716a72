// The storage handler's update operator that removes one parameter from every stored
// "PropertyStream": each stored stream is read into the operator's own stream, the parameter
// is removed from every element's set in it, and the stream is stored back. The stitch
// manager's reset to factory of the thread tension reaches the stored settings of every stitch
// this way. Made on the caller's thread, used on the storage handler's ("PLA"), deleted with
// the last reference to it.
#pragma once

#include "persistence/PLAI/IInstanceUpdateOperator.h"
#include "sewing_control/SWC/CPropertyStream.h"

#include <cstdint>

namespace SWC
{

class CResetSingleSetting : public PLAI::IInstanceUpdateOperator
{
public:
    explicit CResetSingleSetting(int32_t parameterId) : m_parameterId(parameterId) {}

    SERI::IComplexType* getReadTarget() override { return &m_stream; }
    SERI::IComplexType* getWriteSource() override { return &m_stream; }
    // False, which stops the run, when a stored stream cannot be decoded.
    bool update() override { return m_stream.removeParameter(m_parameterId); }

    int32_t getParameterId() const { return m_parameterId; }

    // Removes the parameter from every stored stream through the persistence manager's storage
    // handler and waits for the answer; whether every stream was updated. False without a
    // persistence manager. Never on the storage handler's thread.
    static bool removeFromAllStored(int32_t parameterId);

private:
    int32_t m_parameterId;
    CPropertyStream m_stream;
};

} // namespace SWC
