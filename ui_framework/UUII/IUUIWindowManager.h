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
    // The host window's size: 320 x 240 until set (the user interface sets its screen's size
    // before the window is made).
    virtual void getSize(int& width, int& height)
    {
        width = m_width;
        height = m_height;
    }
    void setSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    virtual PegThing* getRootWidget() = 0;
    virtual PegThing* getScreenWidget() = 0;
    // Called once the window and the kit objects exist.
    virtual void onWindowCreated() {}

private:
    int m_width = 320;
    int m_height = 240;
};

} // namespace UUII
