/*
 * Checks the scoring of one quiz run: where the key answer of each of the 15 positions sits, the
 * right or wrong flag per position and the score they add up to, the fixed-width Czech texts for
 * score and time, reading a number from the front of the elapsed-seconds field, and the three
 * verdict bands with the lines each shows.
 */
#include "core/evaluation.h"

#include <gtest/gtest.h>

#include <climits>

namespace kvizomat {
namespace {

TEST(Evaluation, KeyButtonOfEveryPosition)
{
    const int keyButtons[QuestionCount] = {2, 4, 9, 11, 15, 17, 19, 23, 26, 28, 32, 36, 38, 40, 45};
    for (int position = 1; position <= QuestionCount; ++position) {
        EXPECT_EQ(KeyButtonNumber(position), keyButtons[position - 1]) << position;
        // KeyAnswerIndex is the position's letter in AnswerKey counted from 'a', so a key of b
        // gives 1.
        EXPECT_EQ(KeyAnswerIndex(position), AnswerKey[position - 1] - 'a') << position;
    }
    EXPECT_THROW(KeyButtonNumber(0), std::out_of_range);
    EXPECT_THROW(KeyButtonNumber(16), std::out_of_range);
}

// Turns a 15-letter string into chosen answers. '-' becomes 0, meaning unanswered, and any other
// character passes unchanged, so upper-case and foreign letters reach the evaluation as they are.
ChosenAnswers Chosen(const char (&letters)[QuestionCount + 1])
{
    ChosenAnswers chosen{};
    for (int i = 0; i < QuestionCount; ++i)
        chosen[i] = letters[i] == '-' ? 0 : letters[i];
    return chosen;
}

TEST(Evaluation, OnlyTheKeyLetterCounts)
{
    struct Case {
        const char* name;
        char letters[QuestionCount + 1];  // '-' leaves a position unanswered
        const char* results;
        int score;
    };
    // The key reads bacbcbabbabcbac, so "all a" scores only at positions 2, 7, 10 and 14. In the
    // last case B, d, A and x score nothing: only the exact lower-case key letter counts.
    const Case cases[] = {
        {"nothing answered", "---------------", "000000000000000", 0},
        {"all keys", "bacbcbabbabcbac", "111111111111111", 15},
        {"all a", "aaaaaaaaaaaaaaa", "010000100100010", 4},
        {"all c", "ccccccccccccccc", "001010000001001", 4},
        {"wrong letters and gaps", "b-ca-bc-babb-aa", "101001001110010", 7},
        {"not a letter of a, b, c", "BdAxcbabbabcbac", "000011111111111", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnswerResults results = ComputeAnswerResults(Chosen(c.letters));
        std::string flags;
        for (const int result : results)
            flags += static_cast<char>('0' + result);
        EXPECT_EQ(flags, c.results);
        EXPECT_EQ(Score(results), c.score);
    }
}

TEST(Evaluation, ScoreAndDurationTexts)
{
    // Score, minutes and seconds are each right-aligned in two places, so 75 s reads as 1 minute
    // and 15 seconds with a blank before the 1.
    const std::pair<int, const char*> scoreTexts[] = {{0, " 0"}, {9, " 9"}, {10, "10"}, {15, "15"}};
    for (const auto& [score, text] : scoreTexts)
        EXPECT_EQ(ScoreText(score), text) << score;

    const std::pair<int, const char*> durations[] = {
        {0, " 0 minut a  0 sekund"},
        {75, " 1 minut a 15 sekund"},
        {600, "10 minut a  0 sekund"},
        {899, "14 minut a 59 sekund"},
    };
    for (const auto& [elapsed, text] : durations)
        EXPECT_EQ(MeasuredDurationText(elapsed), text) << elapsed;
    EXPECT_EQ(FullTimeDurationText(), "15 min 0 s");

    EXPECT_EQ(LastScoreText(" 9"), "Počet naposledy dosažených bodů je  9");
    EXPECT_EQ(ReviewCaption(7), "Řešení otázky číslo 7");
    EXPECT_EQ(ReviewCaption(15), "Řešení otázky číslo 15");
}

TEST(Evaluation, LeadingNumberOfElapsedField)
{
    // The cases fix the parsing rule. Leading spaces are skipped but a tab is not, and a minus
    // must be followed at once by a digit. Digits stop at the first other character, text with no
    // number gives 0, and values past the int range clamp to INT_MAX or INT_MIN.
    const std::pair<const char*, int> cases[] = {
        {"   1", 1},
        {" 900", 900},
        {"899", 899},
        {"", 0},
        {"    ", 0},
        {"Test neběží", 0},
        {"12 s", 12},
        {"7x", 7},
        {"  -5", -5},
        {"-", 0},
        {"- 5", 0},
        {"\t5", 0},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(LeadingNumber(text), number) << '"' << text << '"';
}

TEST(Evaluation, VerdictBands)
{
    struct Case {
        int score;
        VerdictBand band;
    };
    // Band edges: 0 to 6 is Bottom, 7 to 12 is Middle, and 13 to 15 is Top.
    const Case cases[] = {
        {0, VerdictBand::Bottom}, {6, VerdictBand::Bottom}, {7, VerdictBand::Middle},
        {12, VerdictBand::Middle}, {13, VerdictBand::Top},  {15, VerdictBand::Top},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerdictBandFor(c.score), c.band) << c.score;

    // messagePrefix is joined with ScoreText, so its own spacing and the two-place score must read
    // correctly together. Only Middle has no second line, and only Bottom shows a third.
    const Verdict top = VerdictFor(VerdictBand::Top);
    EXPECT_EQ(top.messagePrefix + ScoreText(15), "Blahopřeji, váš bodový součet je 15");
    EXPECT_EQ(top.firstLine, "Základy problematiky počítačů jste zvládl a můžete se pustit do programování,");
    EXPECT_EQ(top.secondLine, "psaní webů či PC grafiky.");
    EXPECT_TRUE(top.secondLineVisible);
    EXPECT_FALSE(top.thirdLineVisible);

    const Verdict middle = VerdictFor(VerdictBand::Middle);
    EXPECT_EQ(middle.messagePrefix + ScoreText(9), "Váš bodový součet je  9");
    EXPECT_EQ(middle.firstLine, "Jako běžný uživatel počítačů určitě obstojíte dobře, ale máte se ještě co učit.");
    EXPECT_EQ(middle.secondLine, std::nullopt);
    EXPECT_FALSE(middle.secondLineVisible);
    EXPECT_FALSE(middle.thirdLineVisible);

    const Verdict bottom = VerdictFor(VerdictBand::Bottom);
    EXPECT_EQ(bottom.messagePrefix + ScoreText(0), "Váš bodový součet je  0");
    EXPECT_EQ(bottom.firstLine, "Buďte rád, že tento test není klasifikován.");
    EXPECT_EQ(bottom.secondLine, "Snažte se o počítačích dozvídat co nejvíce, dnes se bez nich neobejde nikdo.");
    EXPECT_TRUE(bottom.secondLineVisible);
    EXPECT_TRUE(bottom.thirdLineVisible);
}

}  // namespace
}  // namespace kvizomat
