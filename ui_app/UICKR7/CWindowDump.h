// What a built window is, as text: one line per widget in build order (a deck's cards in card
// order, every other widget's children in the order they were added), indented by depth, then
// its looks state by state and its actions. Window tests compare it with golden text written from
// the window's description. Also the names of every picture a built tree asks for, for the check
// against the shipped archives. Window thread.
//
// A widget line:  #<n> <class> <x>,<y>,<w>,<h> [flags 0x8000] [class "<style>"] [name "<help id>"]
//                 [user <value>] id <id> [style <word>] [press <mode>] model <model>
// A state line:   state <s> kind <k> fill <colour> frame <colour>
// Its items:      fixed text "<text>" <placement> colour <colour> font <index>
//                 model text [<text>] <placement> colour <colour> font <index>
//                 fixed bitmap|model bitmap "<name>" key <colour>|unkeyed <placement> [greyed]
//                 (a slot with no provider: none)
// An action:      click|show|hide: <class> (a page selection: select <value> of #<deck>)
// A model: "own" for a plain presentation model of the widget's own, "parameter <id>" for a
// parameter adapter, else its class, with value, minimum and maximum for a value model.
// Colours are RGB565 in hexadecimal, "-" when not set, "off" when set to no colour; placements
// (horizontal, offset, vertical, offset, shrink); fonts by their index in UIF::getFont.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace UIF
{
class CUIFPlacement;
class CUIFWidget;
} // namespace UIF

namespace UICKR7
{

class CWindowDump
{
public:
    static std::string dump(UIF::CUIFWidget* root);
    // Sorted, each once: the names of the loadable pictures of every look of every widget.
    static std::vector<std::string> pictureNames(UIF::CUIFWidget* root);
    // The widgets in build order.
    static std::vector<UIF::CUIFWidget*> widgets(UIF::CUIFWidget* root);

    // The text forms of the lines, for other dumps of widget trees: RGB565 in hexadecimal, a
    // number as the stream writes it, a placement, and a widget's children in build order.
    static std::string hex(uint16_t value);
    static std::string number(float value);
    static std::string placement(const UIF::CUIFPlacement& placement);
    static std::vector<UIF::CUIFWidget*> children(UIF::CUIFWidget* widget);
    // The style word the widget was constructed with (without the bit a clickable adds itself).
    static uint16_t styleWord(UIF::CUIFWidget* widget);
};

} // namespace UICKR7
