// t52logdecode: prints the machine's binary log ("logData.log", "logData.bak") for people, one
// entry per line: level, channel, then zone "/" thread ">" text. It reads the files with the
// same decoder as the machine's own read-back. Zone ids are named from the zones of the
// machine's packages (and any given with --zone NAME); thread ids are printed as numbers,
// since the threads of a finished run have no names any more.
//
//     t52logdecode [--zone NAME]... FILE...
#include "serialisation/TCS/CLogDecoder.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/ETraceChannel.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

// Turns binary trace logs into text lines on standard output. The names below are hashed into a
// map from zone id to name, and names from the command line join it before a decoder is built on
// that map. Each file is then read whole, decoded into a list of entries and printed in argument
// order, while messages about skipped files go to standard error. An entry carries its zone as a
// number, so a zone missing from the map cannot be named. Names are hashed exactly as spelled
// here, including the leading space of " StepperPos".
const char* const kMachineZones[] = {"ASLANS",
                                     "ATMELKR7",
                                     "CCV",
                                     "CMDI",
                                     "CNSKR7",
                                     "EXM",
                                     "EXMI",
                                     "FFYQD5",
                                     "FSAWin32",
                                     "HSCKR7",
                                     "IOP",
                                     "LMS",
                                     "LTOKR7",
                                     "MAC",
                                     "MMU",
                                     "MSB",
                                     "MSBI",
                                     "MSGI",
                                     "MSSQD5",
                                     "NBCQD6",
                                     "NPXQD5",
                                     "PARI",
                                     "PCS",
                                     "PFE",
                                     "PFPKR7",
                                     "PFRKR7",
                                     "PLA",
                                     "SDD",
                                     "SDDI",
                                     "SDDWin32",
                                     "SERI",
                                     "SRC",
                                     "SWC",
                                     "SYM",
                                     "TCS",
                                     "TTAKR7",
                                     "TWD",
                                     "UCSWin32",
                                     "UEPExp",
                                     "UHD",
                                     "UICD5",
                                     "UICEby",
                                     "UICI",
                                     "UICSew",
                                     "UICSrc",
                                     "UICUtil",
                                     "UIF",
                                     "UMS",
                                     "UMSI",
                                     "USC",
                                     "USP",
                                     "USS",
                                     "USSI",
                                     "VFM",
                                     "WFC",
                                     " StepperPos",
                                     "UMS_CMinTimeManager",
                                     "UMS_CTempStopControl",
                                     "UMS_CDrive",
                                     "UMS_CBrakeObserver",
                                     "UMS_CPositionControl",
                                     "UMS_CDisableStart",
                                     "UMS_CImmBeforeStart",
                                     "UMS_CExceptionConsumer",
                                     "UMS_CBlockingControl",
                                     "UMS_CSpeedDistanceManager"};

// Returns the exit status as well as printing, so main can end with "return usage()"; 2 keeps a
// wrong command line apart from the 1 of a skipped file.
int usage()
{
    std::fprintf(stderr, "usage: t52logdecode [--zone NAME]... FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<uint32_t, std::string> zones;
    // emplace keeps the first name stored under an id, so a later name with the same hash, from
    // this table or from --zone, does not replace it.
    for (const char* name : kMachineZones)
        zones.emplace(TCSI::CTraceZone::hashName(name), name);

    // Files are only collected here and decoded after the loop, so a --zone placed after a file
    // name still applies to that file.
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--zone")
        {
            // Steps onto the option's value, which the loop's own ++i then passes: with "--zone
            // ABC x.log", i goes from 1 to 2 here and the next round reads x.log at 3. A --zone in
            // last place has no value and ends in the usage text.
            if (++i >= argc)
                return usage();
            zones.emplace(TCSI::CTraceZone::hashName(argv[i]), argv[i]);
        }
        else
            files.push_back(argument);
    }
    if (files.empty())
        return usage();

    // The first callback holds a reference to zones, so the map must outlive the decoder.
    const TCS::CLogDecoder decoder(
        [&zones](std::string& out, uint32_t id) {
            const auto found = zones.find(id);
            out = found != zones.end() ? found->second : "???";
        },
        [](std::string& out, uint32_t id) { out = std::to_string(id); });

    // Once set to 1 this stays 1, even when later files decode well.
    int status = 0;
    for (const std::string& file : files)
    {
        // Binary mode keeps the bytes as stored, with no line-end translation on platforms that do
        // one.
        std::ifstream in(file, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "t52logdecode: cannot read '%s'\n", file.c_str());
            status = 1;
            continue;
        }
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // decode takes its length as an int, so the size is checked before the cast: 2147483647
        // bytes still pass, one more skips the file.
        if (bytes.size() > 0x7fffffffu)
        {
            std::fprintf(stderr, "t52logdecode: '%s' is larger than a log can be\n", file.c_str());
            status = 1;
            continue;
        }
        // A fresh list for each file keeps the entries of the previous one from being printed
        // again.
        std::vector<TCS::CLogEntry> entries;
        decoder.decode(bytes.data(), static_cast<int>(bytes.size()), entries);
        for (const TCS::CLogEntry& entry : entries)
        {
            const std::string line = std::string(TCSI::getTraceLevelName(entry.getLevel())) + " " +
                                     TCSI::getTraceChannelName(entry.getChannel()) + " " +
                                     entry.getDisplayText() + "\n";
            // Writing by length puts out the text as it is, even with a percent sign or a zero
            // byte in it.
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    }
    return status;
}
