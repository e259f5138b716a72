// The setup window's tree built from its table, drawn whole for the first time with its main menu
// shown, and closed, beside a full repaint of the machine's screen (bench/WindowBuildBench.h).
// Goal: build and first draw within 100 repaints.
#include "bench/WindowBuildBench.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

int main()
{
    return windowbuildbench::run("setup", UICKR7::CUIWinSetupLayout::layout());
}
