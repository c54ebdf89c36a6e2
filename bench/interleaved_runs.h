// Benchmarks measured in turns: each round runs every benchmark once, in the order they were
// added, so that a change in the machine's load during the run reaches ours and the baselines
// alike. The reporter keeps each benchmark's best round.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class InterleavedRuns {
public:
    // A benchmark that times `draw` in real time.
    void add(std::string name, std::function<void()> draw);

    // Registers every benchmark once per round, round after round.
    void register_rounds() const;

    // Enough rounds for each benchmark to meet a quiet moment of the machine.
    static constexpr int rounds = 15;

private:
    std::vector<std::pair<std::string, std::function<void()>>> runs_;
};
