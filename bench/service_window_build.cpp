// The service window built over its logic half in the booted machine and drawn for the first time
// with its main menu shown, its pictures decoded from the data folder, beside a full repaint of
// the machine's screen (bench/WindowBuildBench.h). Goal: build and first draw within 100 repaints.
#include "bench/WindowBuildBench.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"

int main()
{
    return windowbuildbench::run("service", [](UICKR7::CUIMainApp& app) {
        UICKR7::CUIWinService* window = app.getService()->getServiceWindow();
        return windowbuildbench::SWindow{[window](PegThing* parent) { window->build(parent); },
                                         [window] { window->close(); },
                                         [window] { return window->getRoot(); }};
    });
}
