// The sewing window built over its logic half in the booted machine and drawn for the first time
// with its main page shown, its pictures decoded from the data folder, beside a full repaint of
// the machine's screen (bench/WindowBuildBench.h). Goal: build and first draw within 100 repaints.
#include "bench/WindowBuildBench.h"

int main()
{
    return windowbuildbench::run("sewing", [](UICKR7::CUIMainApp& app) {
        UICKR7::CUIWinSewing* window = app.getSewing()->getWindow();
        return windowbuildbench::SWindow{[window](PegThing* parent) { window->build(parent); },
                                         [window] { window->close(); },
                                         [window] { return window->getRoot(); }};
    });
}
