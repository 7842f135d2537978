// The timing shared by the fades of dialogs, hints, splash pictures and
// screens.
#include "common/fade_timer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FadeTimer, AlphaFollowsTheTimeLeftAndStaysBetween0And1) {
    struct Case {
        float advanced;
        float in, out;
        bool ended, overrun;
    };
    // Each case runs on a fade of 2 s, so 0.5 s gives 0.5 / 2 = 0.25 fading in and 0.75 fading
    // out. At exactly 2 s the fade has ended but not overrun; that takes more time than its
    // length. A negative step leaves the alpha at its starting value.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, false, false},  {0.5f, 0.25f, 0.75f, false, false}, {1.5f, 0.75f, 0.25f, false, false},
        {2.0f, 1.0f, 0.0f, true, false},   {2.5f, 1.0f, 0.0f, true, true},      {-1.0f, 0.0f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        FadeTimer fade(2.0f);
        fade.Start();
        fade.Advance(c.advanced);
        EXPECT_EQ(fade.Alpha(true), c.in) << c.advanced;
        EXPECT_EQ(fade.Alpha(false), c.out) << c.advanced;
        EXPECT_EQ(fade.Ended(), c.ended) << c.advanced;
        EXPECT_EQ(fade.Overrun(), c.overrun) << c.advanced;
    }
    // No time left that is a number is no time left; its alpha is 0.
    FadeTimer broken = FadeTimer::Started(std::nanf(""));
    EXPECT_TRUE(broken.Ended());
    EXPECT_EQ(broken.Alpha(true), 0.0f);
}

TEST(FadeTimer, AFadeTurnedRoundRunsForTheTimeLeftAndAFreshOneForItsLength) {
    FadeTimer fade(0.5f);
    EXPECT_TRUE(fade.Ended());
    // With no time left, Resume starts the full length; otherwise it keeps what remains, as below
    // with 0.5 - 0.125 = 0.375.
    fade.Resume();
    EXPECT_EQ(fade.Left(), 0.5f);
    fade.Advance(0.125f);
    fade.Resume();
    EXPECT_EQ(fade.Left(), 0.375f);
    EXPECT_EQ(fade.Alpha(false), 0.75f);
    fade.SetLeft(0.25f);
    fade.Resume();
    EXPECT_EQ(fade.Left(), 0.25f);
    fade.Stop();
    fade.Resume();
    EXPECT_EQ(fade.Left(), 0.5f);
    // A length given to Start replaces the earlier one.
    fade.Start(4.0f);
    EXPECT_EQ(fade.Length(), 4.0f);
    EXPECT_EQ(fade.Left(), 4.0f);
}

}  // namespace
