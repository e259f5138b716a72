// The sewing window's tree built from its table, drawn whole for the first time with its main page
// shown, and closed, beside a full repaint of the machine's screen (bench/WindowBuildBench.h).
// Goal: build and first draw within 100 repaints.
#include "bench/WindowBuildBench.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

int main()
{
    return windowbuildbench::run("sewing", UICKR7::CUIWinSewingLayout::layout());
}
