// The whole main of a benchmark program that prints its figures as ratios: it registers the
// benchmarks, runs them with a RatioReporter and prints the reporter's table at the end.
#pragma once

#include "ratio_reporter.h"

int run_ratio_benchmarks(int argc, char** argv, void (*register_all)(), RatioReporter::Table table);
