// The setup window built over its logic half in the booted machine and drawn for the first time
// with its main menu shown, its pictures decoded from the data folder, beside a full repaint of
// the machine's screen (bench/WindowBuildBench.h). Goal: build and first draw within 100 repaints.
#include "bench/WindowBuildBench.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"

int main()
{
    return windowbuildbench::run("setup", [](UICKR7::CUIMainApp& app) {
        UICKR7::CUIWinSetup* window = app.getSetup()->getWindow();
        return windowbuildbench::SWindow{[window](PegThing* parent) { window->build(parent); },
                                         [window] { window->close(); },
                                         [window] { return window->getRoot(); }};
    });
}
