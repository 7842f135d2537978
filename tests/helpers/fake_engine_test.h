// The test fixture that puts the in-memory engine behind every helper object.
#pragma once

#include "fake_hge.h"

#include <gtest/gtest.h>

// Routes every helper object's engine reference to the fake engine and
// checks that each reference taken was given back.
class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine().ResetState();
        helpers::SetEngineFactory(&FakeHge::Create);
    }
    void TearDown() override {
        EXPECT_EQ(engine().refs, 0) << "engine references taken and not given back";
        helpers::SetEngineFactory(nullptr);
    }
    static FakeHge& engine() { return FakeHge::Instance(); }
};
