// A started engine for tests: headless unless a test asks otherwise, logging
// to a temporary folder that also serves for written files.
#pragma once

#include "engine/core/engine.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

class StartedEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        hge_ = hgeCreate(HGE_VERSION);
        ASSERT_NE(hge_, nullptr);
        eng_ = static_cast<engine::Engine*>(hge_);
        hge_->System_SetState(HGE_LOGFILE, (tmp_ / "engine.log").c_str());
        hge_->System_SetState(HGE_WINDOWED, true);
        hge_->System_SetState(HGE_SCREENWIDTH, 1024);
        hge_->System_SetState(HGE_SCREENHEIGHT, 768);
        hge_->System_SetState(HGE_USESOUND, false);
        Configure();
        ASSERT_TRUE(hge_->System_Initiate()) << hge_->System_GetErrorMessage();
    }

    void TearDown() override {
        if (!hge_) return;
        hge_->System_Shutdown();
        hge_->Release();
        hge_ = nullptr;
        eng_ = nullptr;
    }

    // States to set before System_Initiate.
    virtual void Configure() {}

    std::string Log() const { return testing_support::ReadFile(tmp_ / "engine.log"); }

    testing_support::TempDir tmp_;
    HGE* hge_ = nullptr;               // the interface, with its default arguments
    engine::Engine* eng_ = nullptr;    // the same object, for its test access
};
