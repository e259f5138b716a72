// The production-test home sub-mode and the ordered list of test steps, read from the
// production-test configuration file, and the walk through the steps that the service mode
// master makes. The main mode is the factory of its steps while the list is read. Used on the
// service subsystem's thread.
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "service_mode/SRC/CSubMode.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace SRC
{

class CMainMode : public SERI::AComplexType, public SERI::IComplexTypeFactory
{
public:
    using CSteps = std::vector<std::unique_ptr<CSubMode>>;

    explicit CMainMode(const std::string& modeName) : m_modeName(modeName) {}

    // The type name is the home sub-mode's name.
    const char* getName() const override { return m_modeName.c_str(); }
    void serializeAttributes(SERI::ISerContext& context) override;
    // After a read the current step is past the end, as after construction.
    void read(SERI::IInputStreamer& streamer) override;
    // A new step named className.
    SERI::IComplexType* create(const std::string& className) override;

    const std::string& getModeName() const { return m_modeName; }
    const CSteps& getSteps() const { return m_steps; }

    // The home sub-mode: the sub-mode named by the mode name, Default when none is.
    SYMI::ESYMISubModes getSubMode() const;
    // The first step of that name becomes the current step; without one the current step stays.
    void selectStep(const char* name);
    // The current step becomes the first; false when there are no steps.
    bool rewind();
    // The current step moves on by one; false once it has moved past the last.
    bool next();
    // The current step's sub-mode, whether it is enabled and its result; past the end Default,
    // not enabled, and result left as it was.
    SYMI::ESYMISubModes getCurrentStep(bool& enabled, int32_t& result) const;
    // The current step's name, or null past the end.
    const char* getCurrentStepName() const;
    // The current step's result becomes passed or failed; nothing past the end.
    void setCurrentResult(bool passed);

private:
    std::string m_modeName;
    CSteps m_steps;
    size_t m_current = 0;
};

} // namespace SRC
