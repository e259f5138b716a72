#include "ui_subapps/UICSrc/CUIActionFillDealerDataFromFile.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace UICSrc
{

namespace
{

// The format's one %s is the path's file name, cut so that the text keeps its frame.
std::string boxText(const std::string& path, const char* format, std::size_t frame)
{
    const std::size_t slash = path.find_last_of('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > CUIActionFillDealerDataFromFile::kTextSize - 1 - frame)
        name.resize(CUIActionFillDealerDataFromFile::kTextSize - 1 - frame);
    char text[CUIActionFillDealerDataFromFile::kTextSize];
    std::snprintf(text, sizeof(text), format, name.c_str());
    return text;
}

} // namespace

std::string CUIActionFillDealerDataFromFile::notFoundText(const std::string& path)
{
    return boxText(path, "File %s not found!", sizeof("File  not found!") - 1);
}

std::string CUIActionFillDealerDataFromFile::tooLargeText(const std::string& path)
{
    return boxText(path, "File %s is too large!", sizeof("File  is too large!") - 1);
}

void CUIActionFillDealerDataFromFile::doExecute(int)
{
    std::unique_ptr<FSAI::IReader> reader;
    if (FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance())
        reader.reset(factory->createReader(true, m_path));
    if (reader == nullptr || !reader->isOk())
    {
        const std::string text = notFoundText(m_path);
        (void)UICUtil::IUIWinMsgBox::showMessageBox(0, text.c_str(), PARI::CParameterHandle());
        return;
    }
    // The lines are gathered first and sent only when the file was read to its fourth line or
    // its end within the bound: a file that is too large changes nothing.
    std::vector<std::string> lines;
    std::string line;
    std::size_t length = 0;
    std::size_t total = 0;
    bool anyByte = false;
    bool ended = false;
    char block[4096];
    while (!ended && static_cast<int>(lines.size()) < kLines)
    {
        const int got = reader->read(block, sizeof(block));
        if (got <= 0)
        {
            // The end closes the last line, even an empty one after a final line break.
            if (anyByte)
                lines.push_back(line);
            ended = true;
            break;
        }
        anyByte = true;
        for (int i = 0; i < got && static_cast<int>(lines.size()) < kLines; ++i)
        {
            const char c = block[i];
            if (c == '\n' || c == '\r')
            {
                if (length > 0)
                {
                    lines.push_back(line);
                    line.clear();
                }
                length = 0;
                continue;
            }
            ++length;
            if (line.size() < kMaxLineLength)
                line.push_back(c);
        }
        total += static_cast<std::size_t>(got);
        if (static_cast<int>(lines.size()) < kLines && total > kMaxFileBytes)
        {
            const std::string text = tooLargeText(m_path);
            (void)UICUtil::IUIWinMsgBox::showMessageBox(0, text.c_str(), PARI::CParameterHandle());
            return;
        }
    }
    for (std::size_t n = 0; n < lines.size(); ++n)
        lineEnded(static_cast<int>(n) + 1, lines[n]);
}

void CUIActionFillDealerDataFromFile::lineEnded(int number, const std::string& text)
{
    if (number < 1 || number > kLines)
        return;
    (void)send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_DEALER_DATA_1 + number - 1, new PARI::CVariant(text))));
}

} // namespace UICSrc
