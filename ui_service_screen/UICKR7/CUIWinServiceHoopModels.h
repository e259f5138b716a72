// What the embroidery service pages bind of the embroidery user interface's hoop model: the
// selected hoop (the decks of the hoop cards and of the jog pad), whether the module reports a
// recognised hoop (the hoop row's deck) and the two axis sensors (the lamps). Each takes the hoop
// model the window hands out, which is null in a build without one: the pages then bind a
// stand-in that reports no hoop (value -1 in the range 0 to 4, so no card of a deck on it shows,
// never highlighted), and a later build takes the hoop model once it exists. Each call makes what
// it answers anew or hands out the hoop model's own; the widget takes its reference. Window
// thread.
#pragma once

namespace UICEby
{
class CUICEbyModelHoop;
}

namespace UIF
{
class CUIFPresentationModel;
class CUIFValueModel;
} // namespace UIF

namespace UICKR7
{

class CUIWinServiceHoopModels
{
public:
    static UIF::CUIFValueModel* selectedHoop(UICEby::CUICEbyModelHoop* hoop);
    // 1 while the module reports a recognised hoop, else 0.
    static UIF::CUIFValueModel* hoopRecognised(UICEby::CUICEbyModelHoop* hoop);
    // Highlighted while the module last reported the axis' sensor as OK.
    static UIF::CUIFPresentationModel* xSensor(UICEby::CUICEbyModelHoop* hoop);
    static UIF::CUIFPresentationModel* ySensor(UICEby::CUICEbyModelHoop* hoop);
};

} // namespace UICKR7
