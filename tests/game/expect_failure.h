// The check that a call raises the game's failure with a given message.
#pragma once

#include "debug.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Checks that the call raises the game's failure with exactly this message.
inline void ExpectFailure(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "nothing raised, expected: " << message;
    } catch (const crush_exception& e) {
        EXPECT_NE(std::string(e.what()).find("):" + message + "\n"), std::string::npos) << e.what();
    }
}
