// One stitch of a segment, the leaf of the element tree (level 4): its X and Y displacement
// and the X feed displacement (FFX), and its own properties. Stored as "Action" with "X", "Y",
// "Property" and an optional "FFX" (0 when left out). A non-finite coordinate in a stored
// action makes the stream bad data, so no later measure sees it.
//
// Actions come from a pool of blocks of their own size. Used like the whole tree, by one thread
// at a time.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "pattern_model/USP/AElement.h"

namespace USP
{

class CAction : public AElement
{
    CSMALLOBJECTPOOL_DECLARE(CAction)

public:
    CAction(float x, float y, bool inserted);

    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "Action"; }
    void serializeAttributes(SERI::ISerContext& context) override;

    void collectActions(CElementVector& actions) override;
    void getEndPoint(CFloatPoint& point) override { point = CFloatPoint(m_x, m_y); }
    int getRepeatCount() override { return 0; }
    int getRepeatRemainder() override { return 0; }
    void getStartPoint(CFloatPoint& point) override { point = CFloatPoint(m_x, m_y); }
    void getTitle(std::string& title) override { title = "action (const title)"; }
    int getType() const override { return TYPE_ACTION; }
    bool getVerticalMirror(bool inherit) override;
    bool hasReferenceX() override;
    bool isInserted() override { return m_inserted; }
    AElement* makeCopy() override;
    // An action has no title of its own: a programming error.
    void setTitle(const std::string& title) override;
    bool checkLevelSettings() override { return true; }
    bool traceIfInvalid() override;
    bool createControlLinks() override;
    bool removeControlLinks() override;
    bool initializeCounters() override { return true; }

    virtual bool createBalanceRequestControlLinks();
    virtual bool removeBalanceRequestKeys();

    float getFfx() const { return m_ffx; }
    void setFfx(float ffx) { m_ffx = ffx; }

private:
    bool m_inserted;
};

} // namespace USP
