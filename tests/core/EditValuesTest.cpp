// The parsers of the edits' values, which the command line's options and the
// window's fields share: what each takes, where its limits lie, and the words
// of each refusal. Nothing is trimmed or folded to another case for the user.

#include "procedures/EditValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// In the namespace of the values, where the comparisons of their optionals
// look.
static bool operator==(const EdidModeEdit::Mode& a, const EdidModeEdit::Mode& b)
{
    // Equal when width, height and rate match, which is all that the expected modes below state.
    return a.width == b.width && a.height == b.height && a.refreshHz == b.refreshHz;
}

static bool operator==(const EdidRangeLimitsEdit::Limits& a, const EdidRangeLimitsEdit::Limits& b)
{
    return a.minVerticalHz == b.minVerticalHz && a.maxVerticalHz == b.maxVerticalHz
        && a.minHorizontalKHz == b.minHorizontalKHz && a.maxHorizontalKHz == b.maxHorizontalKHz
        && a.maxPixelClockMHz == b.maxPixelClockMHz;
}

namespace {

template <class Value>
struct ValueCase {
    // Expected parsed value for this text.
    std::wstring text;
    // Nothing: refused.
    std::optional<Value> value;
};

// Each text gives its value, or the parser's one refusal.
template <class Value, class Parse>
void expectParsed(Parse parse, const std::vector<ValueCase<Value>>& cases, const std::wstring& refusal)
{
    // An accepted text must give exactly its value with an empty refusal. Any refused text must
    // give nullopt and the parser's single refusal, whatever the reason for refusing it.
    for (const ValueCase<Value>& c : cases) {
        SCOPED_TRACE(testing::Message() << "text: \"" << std::string(c.text.begin(), c.text.end()) << "\"");
        const Parsed<Value> parsed = parse(c.text);
        EXPECT_EQ(parsed.value, c.value);
        EXPECT_EQ(parsed.refusal, c.value ? L"" : refusal);
    }
}

} // namespace

TEST(EditValuesTest, SerialIsADecimalNumberUpToThirtyTwoBits)
{
    // Decimal digits only. Leading zeros are allowed, and the top is 4294967295 (2^32 - 1). One
    // past it, a value far past 64 bits, a sign, spaces, hex or an exponent are all refused.
    expectParsed<std::uint32_t>(EditValues::serial,
                                {
                                    {L"0", 0u},
                                    {L"12345", 12345u},
                                    {L"007", 7u},
                                    {L"4294967295", 4294967295u},
                                    {L"4294967296", {}},
                                    {L"99999999999999999999999", {}},
                                    {L"", {}},
                                    {L"-1", {}},
                                    {L"+1", {}},
                                    {L" 1", {}},
                                    {L"1 ", {}},
                                    {L"0x10", {}},
                                    {L"1e3", {}},
                                },
                                L"--serial takes a number from 0 to 4294967295.");
}

TEST(EditValuesTest, ExtensionIsABlockNumberFromOneOrAll)
{
    // "all" parses to 0, a value that no block number takes; a literal 0 is refused. The word is
    // matched in lower case only, and block numbers go from 1 to 255.
    expectParsed<std::int32_t>(EditValues::extension,
                               {
                                   {L"all", 0},
                                   {L"1", 1},
                                   {L"01", 1},
                                   {L"255", 255},
                                   {L"0", {}},
                                   {L"256", {}},
                                   {L"", {}},
                                   {L"All", {}},
                                   {L"ALL", {}},
                                   {L" 1", {}},
                                   {L"-1", {}},
                               },
                               L"--drop-extension takes a block number from 1, or all.");
}

TEST(EditValuesTest, RangeIsTwoRatePairsAndAnOptionalClock)
{
    using Limits = EdidRangeLimitsEdit::Limits;
    // Only the syntax is checked here, with each number up to 9999: 10000 is refused, while
    // reversed pairs and a clock of 0 pass. There are exactly two or three colon-separated parts,
    // each pair uses a single dash, and no spaces, decimals or units are allowed.
    expectParsed<Limits>(EditValues::range,
                         {
                             {L"48-144:30-160", Limits{48, 144, 30, 160, {}}},
                             {L"48-144:30-160:600", Limits{48, 144, 30, 160, 600}},
                             {L"0-9999:0-9999:9999", Limits{0, 9999, 0, 9999, 9999}},
                             // The order and the rates' limits are the edit's to check, with the EDID's version.
                             {L"144-48:160-30:0", Limits{144, 48, 160, 30, 0}},
                             {L"48-10000:30-160", {}},
                             {L"48-144:30-160:10000", {}},
                             {L"48-144", {}},
                             {L"48-144:30", {}},
                             {L"48:30-160", {}},
                             {L"48-144-200:30-160", {}},
                             {L"48-144:30-160:", {}},
                             {L"48-144:30-160:600:1", {}},
                             {L"-144:30-160", {}},
                             {L"48-144:30-160:600MHz", {}},
                             {L"48 - 144:30-160", {}},
                             {L"48.5-144:30-160", {}},
                             {L"", {}},
                         },
                         L"--range takes V1-V2:H1-H2 or V1-V2:H1-H2:MHZ, e.g. 48-144:30-160:600.");
}

TEST(EditValuesTest, ModeIsWidthTimesHeightAtRate)
{
    using Mode = EdidModeEdit::Mode;
    // Each number may be at most 99999 (100000 is refused), the separator must be a lower-case x,
    // and one @ must give a whole rate. An interlace suffix, spaces or extra parts are refused.
    expectParsed<Mode>(EditValues::mode,
                       {
                           {L"1920x1080@60", Mode{1920, 1080, 60}},
                           {L"0x0@0", Mode{0, 0, 0}},
                           {L"99999x99999@99999", Mode{99999, 99999, 99999}},
                           {L"100000x1080@60", {}},
                           {L"1920x100000@60", {}},
                           {L"1920x1080@100000", {}},
                           {L"1920X1080@60", {}},
                           {L"1920x1080", {}},
                           {L"1920x1080@", {}},
                           {L"1920x@60", {}},
                           {L"x1080@60", {}},
                           {L"1920@60x1080", {}},
                           {L"1920x1080@59.94", {}},
                           {L"1920x1080@60@60", {}},
                           {L"1920x1080x1@60", {}},
                           {L"1920 x 1080@60", {}},
                           {L"1920x1080@60 ", {}},
                           {L"1920x1080i@60", {}},
                           {L"", {}},
                       },
                       L"A mode is WIDTHxHEIGHT@HZ in whole numbers, e.g. 1920x1080@60.");
}

TEST(EditValuesTest, ProductIdIsThreeLettersAndFourHexDigitsInEitherCase)
{
    // Exactly seven characters: three ASCII letters in either case, returned upper-cased, then
    // four hexadecimal digits. Accented letters, non-ASCII digits, spaces around the text and
    // other lengths are refused.
    expectParsed<std::string>(EditValues::productId,
                              {
                                  {L"ABC1234", "ABC1234"},
                                  {L"abc12ef", "ABC12EF"},
                                  {L"Zzz0000", "ZZZ0000"},
                                  {L"OSKFFFF", "OSKFFFF"},
                                  {L"AB12345", {}},
                                  {L"ABC123", {}},
                                  {L"ABC12345", {}},
                                  {L"ABC123G", {}},
                                  {L"A1C1234", {}},
                                  {L"ABC 123", {}},
                                  {L" ABC1234", {}},
                                  {L"ABC1234 ", {}},
                                  {L"\u00c4BC1234", {}},
                                  {L"ABC\u0661\u0662\u0663\u0664", {}},
                                  {L"", {}},
                              },
                              L"A product ID is three letters and four hexadecimal digits, e.g. ABC1234.");
}

struct CvtCase {
    std::wstring text;
    // The timing's clock; 0 when refused.
    std::int32_t pixelClockKHz;
    std::wstring refusal;
};

TEST(EditValuesTest, CvtModeComputesTheTimingOfItsFormula)
{
    const std::wstring syntax = L"--add-mode takes WIDTHxHEIGHT@HZ, optionally followed by :cvt, :rb or :rb2.";
    const std::wstring formula = L"The timing formula is cvt, rb or rb2.";
    const std::wstring size = L"A mode is 8 to 8192 pixels wide and high, at 1 to 1000 Hz.";
    // Without a suffix the parser uses rb, so the first two clocks are equal. The refusals are
    // tried in this order: the --add-mode form, the formula name, the plain mode syntax, the
    // 8-8192 pixel and 1-1000 Hz bounds, and finally the clock's fit. The clock field counts 10
    // kHz steps in 16 bits, so it holds at most 655.35 MHz.
    const std::vector<CvtCase> cases = {
        // Reduced blanking unless another formula is named.
        {L"1920x1080@60", 138500, {}},
        {L"1920x1080@60:rb", 138500, {}},
        {L"1920x1080@60:cvt", 173000, {}},
        {L"1920x1080@60:rb2", 133320, {}},
        // A clock that rounds to nothing is no detailed timing either.
        {L"8x8@1", 0, L"The pixel clock does not fit a detailed timing, which holds at most 655.35 MHz."},
        {L"1920x1080@60:RB", 0, formula},
        {L"1920x1080@60:gtf", 0, formula},
        {L"1920x1080@60:", 0, formula},
        {L"1920x1080@60:rb:cvt", 0, syntax},
        {L"1920x1080:rb", 0, L"A mode is WIDTHxHEIGHT@HZ in whole numbers, e.g. 1920x1080@60."},
        {L"7x1080@60", 0, size},
        {L"1920x8193@60", 0, size},
        {L"1920x1080@0", 0, size},
        {L"1920x1080@1001", 0, size},
        {L"8192x8192@200", 0, L"The pixel clock does not fit a detailed timing, which holds at most 655.35 MHz."},
    };
    for (const CvtCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const Parsed<DetailedTiming> parsed = EditValues::cvtMode(c.text);
        EXPECT_EQ(parsed.refusal, c.refusal);
        // A value must be present exactly when no refusal was given.
        ASSERT_EQ(parsed.value.has_value(), c.refusal.empty());
        // Clock and active size are compared only for accepted cases, and the accepted texts are
        // all 1920x1080.
        if (parsed.value && c.pixelClockKHz != 0) {
            EXPECT_EQ(parsed.value->pixelClockKHz, c.pixelClockKHz);
            EXPECT_EQ(parsed.value->horizontalActive, 1920);
            EXPECT_EQ(parsed.value->verticalActive, 1080);
        }
    }
}
