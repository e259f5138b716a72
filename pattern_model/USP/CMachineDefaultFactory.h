// The machine default factory (a singleton): the 24 machine control inputs and 5 machine
// state outputs with their defaults and limits, each wrapped once in a machine control link
// that every look-up of its id shares, so a value the processor writes into a link's TEMP
// layer is seen through the factory too. Built and destroyed on the package manager's thread,
// afterwards only read; no locks.
#pragma once

#include "pattern_model/USP/IMachineDefaultFactory.h"

#include <map>

namespace USP
{

class CMachineDefaultFactory : public IMachineDefaultFactory
{
public:
    static void create();
    static IMachineDefaultFactory* getInstance();
    static void destroy();

    CMachineDefaultFactory() = default;
    CMachineDefaultFactory(const CMachineDefaultFactory&) = delete;
    CMachineDefaultFactory& operator=(const CMachineDefaultFactory&) = delete;

    void getMachineControlInputKeys(PARI::CParameterIdSet& keys) override;
    void getMachineStateOutputKeys(PARI::CParameterIdSet& keys) override;
    IOperandPtr getMachineControlInput(int id) override;
    IOperandPtr getMachineStateOutput(int id) override;
    void setMachineDefaults(const PARI::IParameterSet& controlInputs,
                            const PARI::IParameterSet& stateOutputs) override;
    void initialize() override;

private:
    using LinkMap = std::map<int, IOperandPtr>;

    void clear();

    LinkMap m_controlInputs;
    LinkMap m_stateOutputs;

    static CMachineDefaultFactory* s_instance;
};

} // namespace USP
