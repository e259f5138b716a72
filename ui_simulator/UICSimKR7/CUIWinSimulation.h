// The simulator window: the one host window of the machine, a drawn machine front of 930 by 575
// pixels with the machine's touch screen in a panel of 320 by 234 at (284, 41). It installs
// itself as the window host's window manager, so the host opens its window with the title
// "QUALLEX T52 Simulator V1.1" and this size and, once the window exists, lets it build the
// machine panel: transparent hot spots over the keys, knobs, pedal and bobbin winder, three
// presser-foot buttons, the lit LEDs, the presser foot and needle bar, the fabric under the
// needle, the help area and the exit button. The user interface builds its windows into the
// screen panel (getRootWidget).
//
// The panel is fixed data: a control table (one row per widget, in build order) and a look
// table (the visual states of each kind of widget), turned into widgets by one loop. Pictures
// are compiled in (UICSimKR7PanelPictures.h); every image slot gets a streamed provider of its
// own with white as transparent colour.
//
// Made by the simulator's manager on the window thread; everything here runs there.
#pragma once

#include "ui_simulator/UICSim/CUISimWin.h"

class PegThing;

namespace UIF
{
class CUIFPanel;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICSimKR7
{

class CUIWinSimulation : public UICSim::CUISimWin
{
public:
    static constexpr const char* kTitle = "QUALLEX T52 Simulator V1.1";
    static constexpr int kWidth = 930;
    static constexpr int kHeight = 575;

    // A streamed picture of the panel that remembers its name.
    class CPicture;

    explicit CUIWinSimulation(UICSim::CUISimulation* simulation);
    ~CUIWinSimulation() override;

    void close() override {}
    // Sets this window as the host's window manager; false without a window host.
    bool installWindowManager();

    const char* getTitle() override { return kTitle; }
    void getSize(int& width, int& height) override;
    // The screen panel; the presentation manager before the panel is built.
    PegThing* getRootWidget() override;
    // None: the panel build sets no screen widget.
    PegThing* getScreenWidget() override { return nullptr; }
    // Builds the machine panel and adds it to the presentation manager.
    void onWindowCreated() override;

    // Builds the machine panel without adding it anywhere (the caller owns it); also done by
    // onWindowCreated. The screen panel becomes the root widget.
    UIF::CUIFPanel* buildPanel();
    UIF::CUIFPanel* getMachinePanel() const { return m_machinePanel; }
    UIF::CUIFPanel* getScreenPanel() const { return m_screenPanel; }

    // The picture's name when the provider is one of the panel's, else null.
    static const char* pictureName(const UIF::CUIFStreamedBitmapProvider* provider);

private:
    UIF::CUIFPanel* m_screenPanel = nullptr;
    UIF::CUIFPanel* m_machinePanel = nullptr;
};

} // namespace UICSimKR7
