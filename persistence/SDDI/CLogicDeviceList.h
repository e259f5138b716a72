// A snapshot of the available logic devices, in the storage device manager's device order. Made
// on the "SDD" thread and handed to a notification callback, which owns it from then on. The
// devices themselves are not owned: they live as long as the manager.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace SDDI
{

class ILogicDevice;

class CLogicDeviceList
{
public:
    using Sequence = std::vector<ILogicDevice*>;
    using Position = std::size_t;

    // Takes the sequence; a null sequence is a broken invariant.
    explicit CLogicDeviceList(Sequence* devices);
    CLogicDeviceList(const CLogicDeviceList&) = delete;
    CLogicDeviceList& operator=(const CLogicDeviceList&) = delete;

    Position getFirstPosition() const { return 0; }
    // Moves to the next device; a position at the end stays there.
    void advance(Position& position) const;
    // The device at the position, null at the end.
    ILogicDevice* getDevice(Position position) const;
    std::size_t size() const { return m_devices->size(); }

private:
    std::unique_ptr<Sequence> m_devices;
};

} // namespace SDDI
