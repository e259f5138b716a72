// What the census tests of the generated windows share: counts by what was counted and by page
// (the page of a table row is the window's own question), the totals that differ, and the
// comparison of two looks' colours, texts and pictures.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace t52census
{

using Totals = std::vector<std::pair<std::string, int>>;

// Counts by what was counted, and by page within each, printed as "what: total (page: n, ...)".
template <std::string (*PageOfRow)(int)> class TCensus
{
public:
    void add(const std::string& what, int row, int n = 1)
    {
        m_totals[what] += n;
        m_byPage[what][PageOfRow(row)] += n;
    }
    int total(const std::string& what) const
    {
        const auto found = m_totals.find(what);
        return found == m_totals.end() ? 0 : found->second;
    }
    std::string report() const
    {
        std::string text;
        for (const auto& [what, total] : m_totals)
        {
            text += what + ": " + std::to_string(total) + " (";
            std::string sep;
            for (const auto& [page, n] : m_byPage.at(what))
            {
                text += sep + page + ": " + std::to_string(n);
                sep = ", ";
            }
            text += ")\n";
        }
        return text;
    }

private:
    std::map<std::string, int> m_totals;
    std::map<std::string, std::map<std::string, int>> m_byPage;
};

// The totals that differ, a line each ("what: counted n, expected m"); empty when all agree.
template <class Census> std::string differences(const Census& census, const Totals& totals)
{
    std::string text;
    for (const auto& [what, total] : totals)
        if (census.total(what) != total)
            text += what + ": counted " + std::to_string(census.total(what)) + ", expected " +
                    std::to_string(total) + "\n";
    return text;
}

inline bool sameColour(const UICKR7::SColour& a, const UICKR7::SColour& b)
{
    return a.form == b.form && a.value == b.value && a.r == b.r && a.g == b.g && a.b == b.b;
}

inline bool sameText(const UICKR7::SText& a, const UICKR7::SText& b)
{
    return a.set == b.set && (a.literal == nullptr) == (b.literal == nullptr) &&
           a.placement == b.placement && sameColour(a.colour, b.colour) && a.font == b.font;
}

inline bool sameBitmap(const UICKR7::SBitmap& a, const UICKR7::SBitmap& b)
{
    return a.set == b.set && (a.name == nullptr) == (b.name == nullptr) &&
           a.placement == b.placement;
}

} // namespace t52census
