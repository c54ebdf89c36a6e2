// Checks that a regression could cut short through a broken invariant, which ends the process
// with exit code 0 and would thus pass for success with a test runner.
#pragma once

#include "ce/device/device_root.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

// Runs `checks` in a child process that ends with code 3 only when they all held; their
// failures come back as the child's error output. The child runs the test afresh up to this
// point, so the windows it uses belong to its own thread; the child's own scratch device is
// removed before it ends.
template <class Checks>
void expect_runs_through(const ScratchDevice& device, Checks checks) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            checks();
            const testing::TestResult* result =
                testing::UnitTest::GetInstance()->current_test_info()->result();
            for (int i = 0; i < result->total_part_count(); ++i) {
                const testing::TestPartResult& part = result->GetTestPartResult(i);
                if (part.failed()) {
                    std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "",
                                 part.line_number(), part.message());
                }
            }
            std::error_code error;
            if (auto runtime = ce::runtime_dir()) {
                std::filesystem::remove_all(*runtime, error);
            }
            std::filesystem::remove_all(device.root(), error);
            std::_Exit(result->Failed() ? 4 : 3);
        },
        testing::ExitedWithCode(3), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace test
