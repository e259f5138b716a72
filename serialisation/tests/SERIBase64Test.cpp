/*
 * Compares the Base64 encoder and decoder with Python's base64 module and with short texts worked
 * out by hand. Random inputs are passed to a python3 process as hex, and its MIME output serves
 * both as the expected encoding and as the input for decoding. The remaining cases cover line
 * breaks, foreign characters, missing padding and the size limit of a byte array.
 */
#include "serialisation/SERI/CBase64.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{

// Runs python3 and returns its standard output.
std::string base64TestRunPython(const std::string& script)
{
    std::string output;
    // The shell receives the script in single quotes, so the script must not contain one itself;
    // the callers use double quotes for Python strings.
    FILE* pipe = popen(("python3 -c '" + script + "'").c_str(), "r");
    if (pipe == nullptr)
        return output;
    char chunk[4096];
    std::size_t got = 0;
    // Appends by count, not as a C string, so zero bytes in the output are kept.
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    pclose(pipe);
    return output;
}

std::string base64TestHex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    for (const char c : bytes)
    {
        // Without the cast a negative char would be widened to an int: 0xff would print as
        // ffffffff and be cut to fit pair.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        hex += pair;
    }
    return hex;
}

TEST(SERIBase64, EncodingMatchesPythonsMimeBase64)
{
    // The fixed seed yields the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(4711);
    // A full line holds 76 characters, which is 57 bytes. The sizes lie on and around 57, 114 and
    // 171, and 0 to 5 cover each padding length.
    const std::size_t sizes[] = {0, 1, 2, 3, 4, 5, 56, 57, 58, 59, 60, 113, 114, 115, 171, 1000};
    std::vector<std::string> inputs;
    std::string hexList;
    for (const std::size_t size : sizes)
    {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xff);
        inputs.push_back(bytes);
        hexList += "\"" + base64TestHex(bytes) + "\",";
    }
    // MIME lines of 76 joined by CR LF, without a line end after the last one; one text per
    // input, separated by "|".
    const std::string output = base64TestRunPython(
        "import base64,sys; "
        "sys.stdout.write(\"|\".join(base64.encodebytes(bytes.fromhex(h)).decode()"
        ".rstrip(\"\\n\").replace(\"\\n\",\"\\r\\n\") for h in [" +
        hexList + "]))");
    std::vector<std::string> expected;
    std::string::size_type begin = 0;
    for (auto bar = output.find('|'); bar != std::string::npos; bar = output.find('|', begin))
    {
        expected.push_back(output.substr(begin, bar - begin));
        begin = bar + 1;
    }
    // The last text has no bar after it. If python3 did not run, output is empty and expected
    // holds a single entry, so the size check below stops the test.
    expected.push_back(output.substr(begin));
    ASSERT_EQ(expected.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        EXPECT_EQ(SERI::CBase64::encode(inputs[i].data(), inputs[i].size()), expected[i])
            << inputs[i].size() << " bytes";
        EXPECT_EQ(SERI::CBase64::decode(expected[i]), inputs[i]) << inputs[i].size() << " bytes";
    }
}

TEST(SERIBase64, LineEndComesOnlyAfterTheSeventySixthCharacter)
{
    const std::string bytes57(57, 'x');
    const std::string text57 = SERI::CBase64::encode(bytes57.data(), bytes57.size());
    EXPECT_EQ(text57.size(), 76u);
    EXPECT_EQ(text57.find('\r'), std::string::npos);

    const std::string bytes58(58, 'x');
    const std::string text58 = SERI::CBase64::encode(bytes58.data(), bytes58.size());
    // 58 bytes are one full line of 57 and one byte more: 76 characters, CR LF, then a padded
    // group of 4, together 82.
    ASSERT_EQ(text58.size(), 76u + 2 + 4);
    EXPECT_EQ(text58.substr(76, 2), "\r\n");
    EXPECT_EQ(text58.substr(78), "eA==");
}

TEST(SERIBase64, DecodingSkipsWhatIsNotBase64)
{
    // Padding is optional: TWE carries 18 bits, enough for two bytes. A single T carries only 6
    // bits and yields nothing.
    const struct
    {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"TWFu", "Man"}, {"TW\r\nFu", "Man"}, {" T W F u ", "Man"},
        {"TWE=", "Ma"},  {"TQ==", "M"},       {"TWE", "Ma"},
        {"TQ", "M"},     {"T", ""},           {"\xc3\xa4TWFu\xff", "Man"},
        {"", ""},        {"====", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SERI::CBase64::decode(c.text), c.bytes) << c.text;
}

TEST(SERIBase64, ByteArrayRefusesWhatItCannotHold)
{
    BTI::CByteArray array(BTI::CByteArray("ab", 2));
    // One byte more than the array accepts; 65534, tested below, is the largest size that fits.
    const std::string tooLong(65535, 'z');
    EXPECT_FALSE(
        SERI::CBase64::decode(SERI::CBase64::encode(tooLong.data(), tooLong.size()), array));
    EXPECT_EQ(array, BTI::CByteArray("ab", 2)) << "unchanged";

    const std::string longest(65534, 'z');
    ASSERT_TRUE(
        SERI::CBase64::decode(SERI::CBase64::encode(longest.data(), longest.size()), array));
    EXPECT_EQ(array.getSize(), 65534);
}

} // namespace
