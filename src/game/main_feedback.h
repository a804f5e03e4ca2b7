// The root's companion that turns the yard's reports into the run's changes: the collapse orbit at the fall
// and, at the clear, the score, the sign-off, the next job and the result card's words.
#pragma once

#include "game/result_words.h"
#include "sim/building.h"
#include "sim/score_record.h"

#include <cstdint>

namespace razebrook
{

class Main;

class MainFeedback
{
  public:
    explicit MainFeedback(Main& root) : m(root) {}

    void on_fell(const FallRecord& f);
    void on_cleared();
    // The result card's words for a scored job.
    [[nodiscard]] static ResultWords result_words(std::int64_t played, const ScoreRecord& score);

    Main& m;
};

} // namespace razebrook
