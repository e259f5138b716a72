// The user interface's font provider: the normal font from "ui_font_default.bin" and the bold
// font from "ui_font_bold.bin" (indices 3 to 5 bold, every other index normal), both followed by
// the Japanese pages of "ui_font_default_japanese.bin" when that file is there, so a character
// their own pages lack is drawn from those. The files are read at the first font request, each
// once per run; a font whose file does not load is the GUI kit's built-in font. The loaded pages
// are kept for the run and shared by every provider made later.
//
// Window thread: the GUI kit asks for fonts only there; the process-wide pages are read and
// written without a lock.
#pragma once

#include "ui_framework/UIF/UIFFonts.h"

struct PegFont;

namespace UICKR7
{

class CKR7Fonts : public UIF::IUIFFontProvider
{
public:
    static constexpr const char* NORMAL_FILE = "ui_font_default.bin";
    static constexpr const char* BOLD_FILE = "ui_font_bold.bin";
    static constexpr const char* JAPANESE_FILE = "ui_font_default_japanese.bin";

    // Registers itself as the process's font provider (a second one is a broken invariant);
    // reads nothing yet.
    CKR7Fonts() = default;
    // Unregisters itself; the pages stay.
    ~CKR7Fonts() override = default;

    // Never null.
    const PegFont* getFont(int index) override;

    // Frees the pages and forgets that the files were tried, as at the start of a run (tests).
    static void forgetFonts();
};

} // namespace UICKR7
