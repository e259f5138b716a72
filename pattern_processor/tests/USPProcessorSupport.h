// Stand-ins a processor test hands the processor: the machine's links, made fresh at every
// start from the parameters the test puts in, and an error handler that keeps the errors as
// text.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"

#include <map>
#include <string>
#include <vector>

namespace USPTest
{

class CFakeMachine : public USP::IMachineDefaultFactory
{
public:
    void getMachineControlInputKeys(PARI::CParameterIdSet& keys) override { fill(inputs, keys); }
    void getMachineStateOutputKeys(PARI::CParameterIdSet& keys) override { fill(outputs, keys); }
    USP::IOperandPtr getMachineControlInput(int id) override { return link(inputs[id]); }
    USP::IOperandPtr getMachineStateOutput(int id) override { return link(outputs[id]); }
    void setMachineDefaults(const PARI::IParameterSet&, const PARI::IParameterSet&) override {}
    void initialize() override {}

    std::map<int, PARI::CParameterHandle> inputs;
    std::map<int, PARI::CParameterHandle> outputs;

private:
    static USP::IOperandPtr link(const PARI::CParameterHandle& p)
    {
        return USP::IOperandPtr(
            new USP::CControlLink(PARI::CParameterHandle(PARI::CParameter::clone(p.get()))));
    }
    static void fill(const std::map<int, PARI::CParameterHandle>& map, PARI::CParameterIdSet& keys)
    {
        keys.clear();
        for (const auto& entry : map)
            keys.insert(entry.first);
    }
};

// Errors as "error <id> [<info>]"; warnings are let go.
class CErrorLog : public USP::IErrorHandler
{
public:
    void error(int id, const char* info) override
    {
        log.push_back("error " + std::to_string(id) + " [" + info + "]");
    }
    void error(int id, int, const char* info) override { error(id, info); }
    void error(int id, int) override { error(id, ""); }
    void error(int id, const PARI::CParameterPtr&) override { error(id, ""); }
    void error(int id) override { error(id, ""); }
    void warning(int, const char*) override {}
    void warning(int, int, const char*) override {}
    void warning(int, int) override {}
    void warning(int, const PARI::CParameterPtr&) override {}
    void warning(int) override {}

    std::vector<std::string> log;
};

} // namespace USPTest
