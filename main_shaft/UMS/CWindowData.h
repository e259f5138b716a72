// The window table as other packages may ask it (UMSI::IWindowData): a window's limits and
// length by name. Start, Stop and length are fixed once the configuration is read, so any thread
// may ask. Made by the window encoder manager when it reads its configuration; the manager owns
// it, so no caller ever reaches a manager that is gone.
#pragma once

#include "main_shaft/UMSI/IWindowData.h"

namespace UMS
{

class CWindowEncoderManager;

class CWindowData : public UMSI::IWindowData
{
public:
    explicit CWindowData(CWindowEncoderManager* manager) : m_manager(manager) {}

    // False without a manager or for a name the table lacks (traced).
    bool getWindowLimits(const std::string& name, short& start, short& stop) override;
    // -1 without a manager or for a name the table lacks (traced).
    short getWindowLength(const std::string& name) override;

private:
    CWindowEncoderManager* m_manager;
};

} // namespace UMS
