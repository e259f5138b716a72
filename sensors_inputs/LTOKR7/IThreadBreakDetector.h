// A thread-break detector: decides, one stitch at a time, whether the bobbin has stopped giving
// thread although the fabric moved. The thread break detection hands every detector of its
// configured chain the bobbin counter increments of the stitch and the fabric's movement in
// it; the first that answers true ends the chain for that stitch. Each detector is a
// configuration object of its own, chosen in the configuration by its type name.
//
// Everything runs on the lower-thread subsystem's thread.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace LTOKR7
{

class IThreadBreakDetector : public SERI::IComplexType
{
public:
    const char* getName() const override { return "IThreadBreakDetector"; }
    void serializeAttributes(SERI::ISerContext& /*context*/) override {}
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Forgets the history of the stitches seen (a new bobbin, a new start).
    virtual void reset() = 0;
    // Called after each reported break.
    virtual void dumpHistory() {}
    // increments: the signed counter steps of the stitch; deltaXMm, deltaYMm: the fabric's
    // cross and lengthwise movement since the last call; needleBarDeclutched: no thread is
    // drawn by this stitch; ignore: the stitch lies in the ignore count (passed on only).
    virtual bool detect(int32_t increments, float deltaXMm, float deltaYMm,
                        bool needleBarDeclutched, bool ignore) = 0;
    // The refused attribute of the configuration, with its value and limit; empty when the
    // configuration can be used.
    virtual std::string checkConfiguration() const { return {}; }

private:
    uint16_t m_objectId = 0;
};

} // namespace LTOKR7
