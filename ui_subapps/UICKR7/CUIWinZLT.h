// The stitch-regulator window: the 320 x 234 screen of the StitchRegulator run mode. Its page deck
// holds the sewing page (the stitch selection, width, length, needle position, tension, pressure,
// bobbin, presser foot, needle stop, clock and the switch between free-hand and stitch-regulator
// sewing) and the four setting pages it opens: stitch settings, needle and stitch plate, thread
// tension, presser-foot pressure; a help deck over it shows the help page while the tutorial is
// on, and a busy deck the hourglass while the sub-application is busy.
//
// The tree is built from the table in CUIWinZLTLayout.cpp. Every model and action comes from the
// sewing window logic's getters or is a parameter adapter of the sub-application (getParameter);
// the window keeps only its root. What a table row cannot say is attached after the build: the
// favourite-function registration of the two securing keys, the help page's history keys, its
// first page and the knobs that scroll it, and the clock's popup.
//
// build and close run on the window thread; their redraw goes through the GUI message queue.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_subapps/UICSew/CUICSewWin.h"

class PegThing;

namespace UIF
{
class CUIFPanel;
class CUIFWidget;
} // namespace UIF

namespace UICKR7
{

class CUIWinZLT : public UICSew::CUICSewWin
{
public:
    // The page deck's cards.
    enum EPage
    {
        ePageSewing,
        ePageStitchSettings,
        ePageNeedle,
        ePageTension,
        ePagePressure,
    };
    // The page the help text opens when built.
    static constexpr const char* HELP_PAGE = "sewing.htm";
    // The favourite-function number the securing keys serve while shown.
    static constexpr int FAVORITE_FUNCTION = 10;
    // The knobs' turn over the whole help page.
    static constexpr float HELP_KNOB_ANGLE = 720.0F;

    // The rows of the table that the build or a test refers to by number.
    struct SRows
    {
        int busyDeck = 0;
        int helpDeck = 0;
        int pageDeck = 0;
        int selectionDeck = 0;
        int snapshotBox = 0;
        int securityButton = 0;
        int subModeDeck = 0;
        int zltOnButton = 0;
        int zltOffButton = 0;
        int shotDeck = 0;
        int securingZLT = 0;
        int securingFreeHand = 0;
        int clockButton = 0;
        int tensionButton = 0;
        int pressureButton = 0;
        int zlt1Button = 0;
        int zlt2Button = 0;
        int footDeck = 0;
        int blinkDeck = 0;
        int stitchDisplay = 0;
        int bobbinDeck = 0;
        int bobbinBlinkDeck = 0;
        int widthButton = 0;
        int widthScaleDeck = 0;
        int lengthButton = 0;
        int saveButton = 0;
        int resetButton = 0;
        int settingsEsc = 0;
        int needleEsc = 0;
        int needleOk = 0;
        int firstNeedle = 0;
        int tensionPictures = 0;
        int tensionReset = 0;
        int tensionOk = 0;
        int tensionEsc = 0;
        int pressureDeck = 0;
        int pressureEsc = 0;
        int pressureOk = 0;
        int pressureReset = 0;
        int helpEsc = 0;
        int previousButton = 0;
        int nextButton = 0;
        int helpText = 0;
    };

    // A null sub-application is a broken invariant.
    explicit CUIWinZLT(UICSew::CUICSewApp* subApp);
    // Leaves the tree to the GUI library.
    ~CUIWinZLT() override = default;

    // Builds the tree once and adds it to the parent; a build while built only posts a redraw.
    // Without a parent there is no screen to build into and nothing happens.
    void build(PegThing* parent);
    // When built: destroys the tree through the GUI library, posts a redraw, forgets the root.
    void close() override;

    UIF::CUIFPanel* getRoot() const { return m_root; }
    UICSew::CUICSewApp* getSubApp() const { return m_subApp; }
    // The widget of a row of the built tree (null when not built).
    UIF::CUIFWidget* getWidget(int row) const;

    static const CWindowLayout& layout();
    static const SRows& rows();

private:
    // What the table cannot say, on the fresh tree.
    void attachAfterBuild(const std::vector<UIF::CUIFWidget*>& widgets);

    UICSew::CUICSewApp* m_subApp;
    UIF::CUIFPanel* m_root = nullptr;
};

} // namespace UICKR7
