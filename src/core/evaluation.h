#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/question_file.h"

namespace kvizomat {

// The correct answer letter of each question position 1..15 (index q-1).
inline constexpr std::array<char, QuestionCount> AnswerKey = {
    'b', 'a', 'c', 'b', 'c', 'b', 'a', 'b', 'b', 'a', 'b', 'c', 'b', 'a', 'c'};

// 0 for a, 1 for b, 2 for c: which of a position's three answers is the key.
int KeyAnswerIndex(int position);

// The number of the radio button that holds the key answer of position q
// (answer a of q is 3q-2): RadioButton2 for q=1, RadioButton45 for q=15.
int KeyButtonNumber(int position);

// For each position, the chosen answer letter: 'a', 'b', 'c', or 0 for none.
using ChosenAnswers = std::array<char, QuestionCount>;
using AnswerResults = std::array<int, QuestionCount>;

// 1 where the chosen letter is the key's, 0 otherwise (unanswered included).
AnswerResults ComputeAnswerResults(const ChosenAnswers& chosen);
int Score(const AnswerResults& results);

// The score right-aligned in 2 characters: " 0" .. "15".
std::string ScoreText(int score);

// "NN minut a SS sekund" with minutes and seconds right-aligned in 2.
std::string MeasuredDurationText(int elapsedSeconds);
// "15 min 0 s": the test ended at the time limit.
std::string FullTimeDurationText();

// The number at the start of a text after leading blanks; 0 if none.
int LeadingNumber(std::string_view text);

enum class VerdictBand { Top, Middle, Bottom };
VerdictBand VerdictBandFor(int score);

struct Verdict {
    std::string messagePrefix;              // followed by the score text
    std::string firstLine;                  // Label10
    std::optional<std::string> secondLine;  // Label11's new text, if the band sets one
    bool secondLineVisible = false;         // Label11
    bool thirdLineVisible = false;          // Label12
};
Verdict VerdictFor(VerdictBand band);

// "Počet naposledy dosažených bodů je " followed by the score text.
std::string LastScoreText(std::string_view scoreText);

// "Řešení otázky číslo N".
std::string ReviewCaption(int position);

}  // namespace kvizomat
