/*
 * Scores a finished test against the fixed answer key and produces the texts shown for the result.
 * ComputeAnswerResults compares each chosen letter with AnswerKey and Score sums the resulting
 * ones. VerdictBandFor and VerdictFor then map the score to the message lines. Key lookups by
 * position go through KeyLetter, which rejects positions outside 1..QuestionCount. LeadingNumber
 * parses the integer that begins a text and saturates at the int limits.
 */
#include "core/evaluation.h"

#include <climits>
#include <stdexcept>
#include <string>

#include "core/number_format.h"

namespace kvizomat {
namespace {

char KeyLetter(int position)
{
    // KeyAnswerIndex and KeyButtonNumber therefore throw std::out_of_range for a bad position too.
    if (position < 1 || position > QuestionCount)
        throw std::out_of_range("question position " + std::to_string(position));
    return AnswerKey[static_cast<std::size_t>(position - 1)];
}

}  // namespace

int KeyAnswerIndex(int position)
{
    return KeyLetter(position) - 'a';
}

int KeyButtonNumber(int position)
{
    // Position 1 with key b gives 3-2+1 = 2. Position 15 with key c gives 45-2+2 = 45.
    return 3 * position - 2 + KeyAnswerIndex(position);
}

AnswerResults ComputeAnswerResults(const ChosenAnswers& chosen)
{
    AnswerResults results{};
    for (std::size_t i = 0; i < results.size(); ++i)
        results[i] = chosen[i] == AnswerKey[i] ? 1 : 0;
    return results;
}

int Score(const AnswerResults& results)
{
    int score = 0;
    for (const int result : results)
        score += result;
    return score;
}

std::string ScoreText(int score)
{
    return RightAligned(score, 2);
}

std::string MeasuredDurationText(int elapsedSeconds)
{
    // 125 seconds gives " 2 minut a  5 sekund".
    return RightAligned(elapsedSeconds / 60, 2) + " minut a " + RightAligned(elapsedSeconds % 60, 2) + " sekund";
}

std::string FullTimeDurationText()
{
    return "15 min 0 s";
}

int LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    // Gathered as a negative number, whose range reaches INT_MIN; a number
    // too long for int stops at the limit.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Digits are subtracted so that the value can reach INT_MIN. The text "-2147483648" ends
        // exactly at INT_MIN, while "2147483648" without a sign also reaches it and is turned into
        // INT_MAX below.
        value = value * 10 - (text[i] - '0');
        if (value < INT_MIN) {
            value = INT_MIN;
            break;
        }
    }
    if (negative)
        return static_cast<int>(value);
    // Parsing stops at the first non-digit. Text with no digits yields 0.
    return value < -INT_MAX ? INT_MAX : static_cast<int>(-value);
}

VerdictBand VerdictBandFor(int score)
{
    // 13 and above is Top and 7..12 is Middle. Everything lower, negatives included, is Bottom.
    if (score >= 13)
        return VerdictBand::Top;
    if (score >= 7)
        return VerdictBand::Middle;
    return VerdictBand::Bottom;
}

Verdict VerdictFor(VerdictBand band)
{
    switch (band) {
    case VerdictBand::Top:
        return {"Blahopřeji, váš bodový součet je ",
                "Základy problematiky počítačů jste zvládl a můžete se pustit do programování,",
                "psaní webů či PC grafiky.", true, false};
    case VerdictBand::Middle:
        return {"Váš bodový součet je ",
                "Jako běžný uživatel počítačů určitě obstojíte dobře, ale máte se ještě co učit.",
                std::nullopt, false, false};
    case VerdictBand::Bottom:
        // Bottom falls through to the return below, which also catches any value outside the enum.
        break;
    }
    return {"Váš bodový součet je ", "Buďte rád, že tento test není klasifikován.",
            "Snažte se o počítačích dozvídat co nejvíce, dnes se bez nich neobejde nikdo.", true, true};
}

std::string LastScoreText(std::string_view scoreText)
{
    return "Počet naposledy dosažených bodů je " + std::string(scoreText);
}

std::string ReviewCaption(int position)
{
    return "Řešení otázky číslo " + std::to_string(position);
}

}  // namespace kvizomat
