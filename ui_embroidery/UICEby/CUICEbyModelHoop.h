// The hoop model of the embroidery user interface, one for the process: which hoop the user
// selected (the model's value, 0 "Small" to 4 "Giant", -1 none), which one the embroidery module
// reports as attached, whether the free arm is fitted, the module's X and Y sensors, the needle
// position in the hoop and the geometry of the selected hoop (HGD). Every embroidery window, the
// setup and the service screens show it; it draws the hoop into the hoop view, builds the
// basting stitches along the inside of the hoop and sends the hoop requests to the module.
//
// Hoop index to geometry (the hoop data id is the table's plus 100 when the module reported a
// hoop type of 100 or more, the variant):
//
//     index  hoop data id (free arm off / on)   size without hoop data (1/10 mm)
//       0    13 / 14                             720 x 500
//       1    5                                   1000 x 1300
//       2    15                                  1450 x 2550
//       3    6 (the large hoop of three parts)   1500 x 4000
//       4    10                                  2600 x 4000
//      -1    none                                1 x 1
//
// The module's hoop status (EMMI::CMsgEMMEbyHoopStatus) is evaluated in a fixed order: the
// callbacks hear onHoopStatus first, then the hoop type gives the attached index, free arm and
// variant; the selected hoop follows the attached one unless the user chose another by hand
// (manual selection), and the needle position follows the status. A hoop chosen that is not the
// attached one sends the module to its exchange position so the user can change the hoop. An
// index from outside (a widget's value, a number read back from a snapshot) that is not -1 to 4
// is refused with a warning in the trace zone "UICEby" and changes nothing.
//
// Lengths and coordinates are in 1/10 mm, x to the right, y upwards. Lifecycle: made by the
// embroidery sub-application in its createThings, without a thread of its own (the window thread
// the sub-application gives it), as one of its children; createThings takes a reference on the
// model, terminate lets it go, and the last reference ends the statechart part (the framework
// deletes it on its thread). Activation and deactivation confirm at once. The bus handler part
// subscribes to nothing: the model only sends on the bus. Window thread only.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "embroidery/HGD/CHoopPtr.h"
#include "embroidery/UEPI/CIteratorAccess.h"
#include "embroidery/UEPI/IStitchIterator.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <vector>

class PegThing;

namespace UICEby
{

class CHoopViewTransform;
class IUIEbyHoopCB;

class CUICEbyModelHoop : public UIF::CUIFValueModel,
                         public UICI::IUIReactiveAndMsgHandler,
                         public EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusReceiver
{
public:
    static constexpr int kHoopCount = 5;
    static constexpr int kNoHoop = -1;

    // One of the model's flags as a presentation model, highlighted while the flag is set; the
    // hoop model notifies it when the flag changes. It keeps no reference on the hoop model: the
    // hoop model detaches it when it ends, and a detached flag answers false.
    class CModelFlag : public UIF::CUIFPresentationModel
    {
    public:
        bool isHighlighted() override;
        void detach() { m_hoop = nullptr; }

    protected:
        using Flag = bool (CUICEbyModelHoop::*)() const;
        // A null hoop model is a broken invariant.
        CModelFlag(CUICEbyModelHoop* hoop, Flag flag);

    private:
        CUICEbyModelHoop* m_hoop;
        Flag m_flag;
    };
    class CModelFreeArmAttached : public CModelFlag
    {
    public:
        explicit CModelFreeArmAttached(CUICEbyModelHoop* hoop);
    };
    class CModelXSensorDetected : public CModelFlag
    {
    public:
        explicit CModelXSensorDetected(CUICEbyModelHoop* hoop);
    };
    class CModelYSensorDetected : public CModelFlag
    {
    public:
        explicit CModelYSensorDetected(CUICEbyModelHoop* hoop);
    };

    // Made on a framework thread (its receiver belongs to it). A second hoop model while one
    // exists is a broken invariant.
    explicit CUICEbyModelHoop(OMThread* thread = nullptr);
    ~CUICEbyModelHoop() override;

    // The hoop model of the process, or null while there is none.
    static CUICEbyModelHoop* getInstance();

    const char* getName() const override { return "CUICEbyModelHoop"; }

    // The value is the selected hoop (-1 none), 0 to 4; setValue selects int(value), truncated
    // toward zero, without force.
    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return static_cast<float>(kHoopCount - 1); }
    float getValue() override { return static_cast<float>(m_selectedHoop); }
    void setValue(float value) override;
    // Selected: a hoop is attached. Highlighted: the selected hoop is the attached one.
    bool isSelected() override { return isHoopAttached(); }
    bool isHighlighted() override { return isSelectedHoopAttached(); }

    // Observers, called in the order they were added; one is added once, and removing takes out
    // every entry of it.
    virtual void addHoopCB(IUIEbyHoopCB* callback);
    virtual void removeHoopCB(IUIEbyHoopCB* callback);

    CModelFreeArmAttached* getModelFreeArmAttached() const { return m_freeArmModel.get(); }
    CModelXSensorDetected* getModelXSensorDetected() const { return m_xSensorModel.get(); }
    CModelYSensorDetected* getModelYSensorDetected() const { return m_ySensorModel.get(); }

    int getAttachedHoop() const { return m_attachedHoop; }
    int getSelectedHoop() const { return m_selectedHoop; }
    bool isHoopAttached() const { return m_attachedHoop != kNoHoop; }
    bool isHoopSelected() const { return m_selectedHoop != kNoHoop; }
    bool isSelectedHoopAttached() const
    {
        return m_attachedHoop != kNoHoop && m_attachedHoop == m_selectedHoop;
    }
    bool isManualSelection() const { return m_manualSelection; }
    bool isFreeArmAttached() const { return m_freeArm; }
    bool isVariant() const { return m_variant; }
    bool isXSensorOk() const { return m_xSensorOk; }
    bool isYSensorOk() const { return m_ySensorOk; }
    // The geometry of the selected hoop; empty while none is selected or its data is missing.
    const HGD::CHoopPtr& getHoopData() const { return m_hoopData; }

    // The size of a hoop index: its data's Size (free arm applied, the variant not), else the
    // table's; -1 gives 1 x 1. An index outside -1 to 4 is a broken invariant.
    void getHoopSizeOfIndex(int index, int& width, int& height) const;
    void getAttachedHoopSize(int& width, int& height) const;
    // The selected hoop's: its loaded data's Size, else as getHoopSizeOfIndex.
    void getHoopSize(int& width, int& height) const;
    // The loaded data's HoopCentre, else half the size of the selected index.
    void getHoopCentre(int& x, int& y) const;
    // The data's own inside test, else the rectangle (0, 0)-(width, height) of getHoopSize.
    bool isInHoop(int x, int y) const;

    void getPosition(int& x, int& y) const;
    // Takes a new needle position inside the hoop and tells the callbacks; false (nothing
    // changed) for the current position or a point outside.
    bool setPosition(int x, int y);
    void storePosition();
    // To the stored position: with sendToModule as moveHoopTo, else as setPosition.
    void moveToStoredPosition(bool sendToModule);
    // setPosition, and only when it took the point and the selected hoop is the attached one,
    // the move request "MsgEbyMoveHoopTo" to the module.
    void moveHoopTo(int x, int y);
    // "MsgEbyMoveHoopToExchangePos".
    void moveHoopToExchangePosition();
    // Clears the manual selection and asks the module which hoop is attached ("MsgEbyDetectHoop").
    void detectHoop();

    // Selects a hoop index and loads its geometry; -1, or the selected index without force,
    // does nothing; any other index outside 0 to 4 is refused with a warning.
    void setSelectedHoop(int index, bool force);

    // Drawing into the widget (a null widget is a broken invariant) through the transform, in
    // the screen operations' clip of that widget. The cross hair and grid need hoop data; the
    // outline and needle position need a selected hoop. Outline modes: 0 the hoop area white,
    // 1 the outline in its colour, 2 red and 3 pixels wide, 3 as 1 over a white area, 4 as 2
    // over a white area; above 4 nothing. Without hoop data the outline is the hoop rectangle,
    // white with a black frame, whatever the mode.
    void drawCrossHair(PegThing* widget, const CHoopViewTransform& transform) const;
    void drawOutline(PegThing* widget, const CHoopViewTransform& transform, int mode) const;
    void drawPosition(PegThing* widget, const CHoopViewTransform& transform) const;
    void drawGrid(PegThing* widget, const CHoopViewTransform& transform) const;

    // A new stitch list along the inside of the hoop outline, 2 mm in from it, its stitches at
    // least minimumDistance apart after a few short securing stitches and closed on its first
    // stitch; no stitches without a selected hoop or hoop data.
    void createBastingStitches(UEPI::CIteratorAccess<UEPI::IStitchIterator>& stitches,
                               int minimumDistance) const;

    // Takes a reference on the model itself, then makes the three flag models.
    bool createThings() override;
    // The statechart's thread and the receiver's move together.
    bool setThread(OMThread* thread) override;
    // Lets the reference taken in createThings go.
    void terminate() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    void terminateThings() override {}
    // The last reference: the flag models go and the statechart part ends (deleted by the
    // framework on its thread, at once without a thread).
    void destroy() override;

    void receive(const EMMI::CMsgEMMEbyHoopStatus& message) override;

private:
    void updateSensors(const EMMI::CMsgEMMEbyHoopStatus& message);
    // Every observer, in order, over a copy of the list (an observer may leave while told).
    void callBack(void (IUIEbyHoopCB::*operation)());
    // The data of a hoop id from the store, or none.
    static HGD::CHoopPtr fetchHoopData(int hoopId);
    // The data id of an index, free arm applied, the variant when asked.
    int hoopDataId(int index, bool withVariant) const;

    HGD::CHoopPtr m_hoopData;
    bool m_freeArm = false;
    bool m_variant = false;
    int m_attachedHoop = kNoHoop;
    int m_selectedHoop = kNoHoop;
    bool m_manualSelection = false;
    int m_positionX = 0;
    int m_storedPositionX = 0;
    bool m_xSensorOk = false;
    int m_positionY = 0;
    int m_storedPositionY = 0;
    bool m_ySensorOk = false;
    UIF::TUIFRef<CModelFreeArmAttached> m_freeArmModel;
    UIF::TUIFRef<CModelXSensorDetected> m_xSensorModel;
    UIF::TUIFRef<CModelYSensorDetected> m_ySensorModel;
    std::vector<IUIEbyHoopCB*> m_hoopCallbacks;
};

} // namespace UICEby
