// Plots of the machine's stitch patterns, for a person to look at.
//
//   t52stitchplot <data folder> <plot folder>
//       sews every pattern of every entry that the internal stitch folders' catalogs list
//       (<data folder>/V/SEW_DATA/INTERN_SEW_STITCHES/<folder>/<entry>) through the processor in
//       single mode and writes <plot folder>/<folder>-<entry stem>[-<pattern>].png with the
//       needle path beside as .txt
//   t52stitchplot --points <way points> <picture>
//       draws a hand-written list of way points the same way
//
// Exit status 0 when every plot was written, 1 otherwise (each failure named on stderr).
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IErrorManager.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "tools/stitches/StitchPlot.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The package's errors on stderr, the warnings left out.
class CErrorsToStderr : public USP::IErrorHandler
{
public:
    void error(int id, const char* info) override { report(id, info); }
    void error(int id, int, const char* info) override { report(id, info); }
    void error(int id, int) override { report(id, ""); }
    void error(int id, const PARI::CParameterPtr&) override { report(id, ""); }
    void error(int id) override { report(id, ""); }
    void warning(int, const char*) override {}
    void warning(int, int, const char*) override {}
    void warning(int, int) override {}
    void warning(int, const PARI::CParameterPtr&) override {}
    void warning(int) override {}

    int count = 0;

private:
    void report(int id, const char* info)
    {
        ++count;
        std::cerr << "  error " << id << " " << info << "\n";
    }
};

int drawPoints(const std::string& points, const std::string& picture)
{
    std::ifstream in(points);
    stitchplot::SPath path;
    std::string error;
    if (!in || !stitchplot::readPoints(in, path, error) ||
        !stitchplot::writePlot(picture, path, error))
    {
        std::cerr << points << ": " << (error.empty() ? "cannot be read" : error) << "\n";
        return 1;
    }
    return 0;
}

int plotAll(const fs::path& data, const fs::path& plots)
{
    std::vector<stitchplot::SEntry> entries;
    std::string error;
    if (!stitchplot::shippedEntries(data.string(), entries, error) || entries.empty())
    {
        std::cerr << (error.empty() ? data.string() + ": no stitch patterns" : error) << "\n";
        return 1;
    }
    // Plots of patterns that are gone go too.
    std::error_code failed;
    fs::create_directories(plots, failed);
    for (const fs::directory_entry& entry : fs::directory_iterator(plots, failed))
    {
        const fs::path extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".png" || extension == ".txt"))
        {
            fs::remove(entry.path(), failed);
        }
    }

    OSSWin32::COSServiceMGR::installDefault();
    USP::CUspManager* package = USP::CUspManager::getInstance();
    CErrorsToStderr errors;
    package->getErrorManager()->setErrorHandler(&errors);
    int failures = 0;
    for (const stitchplot::SEntry& entry : entries)
    {
        const std::string stem = entry.folder + "-" + fs::path(entry.name).stem().string();
        USP::AElementPtr combination;
        if (!stitchplot::readImportFile(entry.file, combination, error))
        {
            std::cerr << error << "\n";
            ++failures;
            continue;
        }
        const int patterns = combination->getChildCount();
        for (int p = 0; p < patterns; ++p)
        {
            const std::string name = patterns > 1 ? stem + "-" + std::to_string(p + 1) : stem;
            stitchplot::SPath path;
            const int before = errors.count;
            if (!stitchplot::sewPattern(combination, p, stitchplot::SSewOptions(), path, error) ||
                !stitchplot::writePlot((plots / (name + ".png")).string(), path, error))
            {
                std::cerr << name << ": " << error << "\n";
                ++failures;
                continue;
            }
            if (errors.count != before)
            {
                std::cerr << name << ": the processor reported errors\n";
                ++failures;
            }
            std::ofstream text(plots / (name + ".txt"));
            stitchplot::writePoints(text, path);
        }
    }
    package->getErrorManager()->setErrorHandler(nullptr);
    USP::CUspManager::destroy();
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--points")
    {
        return drawPoints(argv[2], argv[3]);
    }
    if (argc == 3)
    {
        return plotAll(argv[1], argv[2]);
    }
    std::cerr << "usage: t52stitchplot <data folder> <plot folder>\n"
                 "       t52stitchplot --points <way points> <picture>\n";
    return 2;
}
