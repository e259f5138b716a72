// The looks of the service window: its eighteen look families, and the reader of the look column
// its page tables write, which is either a family with the widget's text and pictures or an own
// look in the compact notation.
//
// Family form: the family's name, then the widget's text in double quotes and its picture in
// backticks, as the family uses them; "model bitmap key" adds its disabled picture in brackets,
// "bitmap toggle" a pressed picture of its own when it has one:
//
//     look("main menu, title", R"(title bar "Service - Program")")
//     look("page 4f, OK", R"(bitmap toggle `OK` (pressed `ESC`))")
//
// Compact form: the states in the order N (normal), D (disabled), P (pressed or highlighted), S
// (selected), separated by semicolons; each is its letter, a colon and its items separated by
// commas:
//
//     k4                                  the kind
//     fill yellow, frame 228,228,228      a colour by its name or as 8-bit red, green, blue
//     bitmap `AS0-2` C/M                  the fixed picture and its placement; bitmap none: the
//                                         slot without a picture
//     model bitmap `SCROLLUP` C/T12       the model picture slot with a picture of its own;
//                                         model bitmap none: the slot left to the model's picture
//     text "2" L5/M+ text-blue f3         a fixed text, its placement, colour and font (f2, f3)
//     model text C/M+ black f2            the model's text
//     ... greyed                          after a picture of D: drawn greyed
//
// A placement is h/v: L or R and an offset (left or right edge, none for 0) or C (centred); T or
// B and an offset, or M; a trailing + when the item takes its place out of the area left for the
// items after it. So N: k4, fill yellow, bitmap `AS0-2` C/M, text "2" L5/M+ text-blue f3; P: k6,
// frame mid-grey, text "2" C/M+ black f2.
//
// D is written as it results: the framework derives it from N the moment the look first asks
// for it, and the look then sets D's own items. A look asks right after N's kind and colours, so
// D copies none of N's items; a look whose D shows a greyed picture asks after N's texts and
// fixed picture, so D copies them (the picture greyed) and its own picture takes the greyed slot.
// Such a D therefore restates N's texts, and its greyed picture stands where N has one.
//
// Every picture named must be one of the window's bitmaps. A column the reader cannot take is a
// broken invariant that names the widget, the place in the column and why; texts and names read
// are kept for the life of the process, as the text providers point at them.
//
// Read while the window's layout is first made; any thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <string>
#include <vector>

namespace UICKR7
{

class CUIWinServiceLooks
{
public:
    struct SFamily
    {
        const char* name;
        // How many of the window's looks are of the family.
        int looks;
        // In the compact form, with T for the widget's text, B for its picture and B2 for the
        // second picture.
        const char* notation;
        // The word that brings the second picture in brackets: "disabled" (always given) or
        // "pressed" (B2 is B unless given); null for the families without one.
        const char* second;
    };

    // The eighteen families, most used first.
    static const std::vector<SFamily>& getFamilies();

    // The look of a widget's look column; widget names the widget in the failure.
    static SLook look(const char* widget, const char* column);
    // As look, without the broken invariant: false with the failure in error when the column
    // cannot be read.
    static bool read(const char* widget, const char* column, SLook& look, std::string& error);
};

} // namespace UICKR7
