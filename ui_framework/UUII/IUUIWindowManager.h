// Decides how the host window looks: its title, its size and the kit things under which the
// user interface adds its windows. The default (IUUIMGR::CDefaultWindowManager) is the bare
// machine screen; the simulator installs one that embeds the machine screen in its panel.
// Window thread only.
#pragma once

class PegThing;

namespace UUII
{

class IUUIWindowManager
{
public:
    virtual ~IUUIWindowManager() = default;
    // The window title, or null for the system's version text.
    virtual const char* getTitle() = 0;
    virtual void getSize(int& width, int& height)
    {
        width = 320;
        height = 240;
    }
    virtual PegThing* getRootWidget() = 0;
    virtual PegThing* getScreenWidget() = 0;
    // Called once the window and the kit objects exist.
    virtual void onWindowCreated() {}
};

} // namespace UUII
