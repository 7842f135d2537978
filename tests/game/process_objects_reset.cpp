// Every test suite of the game starts from the process-wide objects' start
// values, also when the whole program runs in one process. (A suite may keep
// objects for all its tests, as the game window's suite keeps its game.)
#include "process_objects.h"

#include <gtest/gtest.h>

namespace {

class ResetBeforeEachSuite : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { ResetProcessObjects(); }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachSuite);
    return true;
}();

}  // namespace
