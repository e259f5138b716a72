// The service window's tree built from its table, drawn whole for the first time with its main
// menu shown, and closed, beside a full repaint of the machine's screen (bench/WindowBuildBench.h).
// Goal: build and first draw within 100 repaints.
#include "bench/WindowBuildBench.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

int main()
{
    return windowbuildbench::run("service", UICKR7::CUIWinServiceLayout::layout());
}
