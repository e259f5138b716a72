// Fills the four dealer address lines (TAV_DEALER_DATA_1 .. 4) from a plain text file on the
// memory card, "PC_CARD\dealerdata.txt" on the service screen: its first four non-empty lines,
// in order, each sent as a change request. Lines end with LF, CR or both; empty lines are
// skipped; more lines are read and ignored. The file's end closes the line being read even when
// it is empty, so a file of three lines that ends with a line break empties the fourth line (an
// empty file sends nothing).
//
// The card is outside input: a line longer than the machine's text entry takes (199
// characters) is cut there and the rest of it is read and dropped. A missing file shows the box
// "File <name> not found!" with the name after the last backslash, a name too long for the
// box's 200 characters (terminator included) cut to fit. The file is read in blocks and only as
// far as its fourth line: a file whose four lines are not done within 64 KB is no dealer data,
// shows "File <name> is too large!" and changes nothing. Read in the action's call on the window
// thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "ui_utilities/UICI/IUIAction.h"

#include <string>

namespace UICSrc
{

class CUIActionFillDealerDataFromFile
    : public UICI::IUIAction,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    static constexpr const char* kDealerFile = "PC_CARD\\dealerdata.txt";
    static constexpr int kLines = 4;
    // The longest line kept, and the size of the not-found text with its terminator.
    static constexpr std::size_t kMaxLineLength = 199;
    static constexpr std::size_t kTextSize = 200;
    // The most read before the four lines must be done.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // The path as the file access layer takes it (relative to the data folder).
    explicit CUIActionFillDealerDataFromFile(std::string path) : m_path(std::move(path)) {}

    // The argument is not looked at.
    void doExecute(int argument) override;

    // "File <name> not found!" for the path's file name, at most kTextSize - 1 characters: a
    // longer name keeps its first 183.
    static std::string notFoundText(const std::string& path);
    // "File <name> is too large!", bounded like the not-found text.
    static std::string tooLargeText(const std::string& path);
    const std::string& getPath() const { return m_path; }

private:
    // Sends the line of the number (1 to 4); later numbers are ignored.
    void lineEnded(int number, const std::string& text);

    std::string m_path;
};

} // namespace UICSrc
