#include "ui_subapps/UICSrc/CUIActionFillDealerDataFromFile.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <cstdio>
#include <memory>

namespace UICSrc
{

std::string CUIActionFillDealerDataFromFile::notFoundText(const std::string& path)
{
    const std::size_t slash = path.find_last_of('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name too long for the text is cut, so that the text still says what it is about.
    static constexpr std::size_t kFrame = sizeof("File  not found!") - 1;
    if (name.size() > kTextSize - 1 - kFrame)
        name.resize(kTextSize - 1 - kFrame);
    char text[kTextSize];
    std::snprintf(text, sizeof(text), "File %s not found!", name.c_str());
    return text;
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
    std::string line;
    std::size_t length = 0;
    int number = 1;
    bool anyByte = false;
    for (;;)
    {
        char c = 0;
        if (reader->read(&c, 1) != 1)
        {
            // The end closes the last line, even an empty one after a final line break.
            if (anyByte)
                lineEnded(number, line);
            break;
        }
        anyByte = true;
        if (c == '\n' || c == '\r')
        {
            if (length > 0)
            {
                lineEnded(number, line);
                ++number;
                line.clear();
            }
            length = 0;
            continue;
        }
        ++length;
        if (line.size() < kMaxLineLength)
            line.push_back(c);
    }
}

void CUIActionFillDealerDataFromFile::lineEnded(int number, const std::string& text)
{
    if (number < 1 || number > kLines)
        return;
    (void)send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_DEALER_DATA_1 + number - 1, new PARI::CVariant(text))));
}

} // namespace UICSrc
