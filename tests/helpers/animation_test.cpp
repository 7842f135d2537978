#include "tests/support/fake_hge.h"
#include "helpers/gfx/hgeanimation.h"

#include <vector>

namespace {

class AnimationTest : public FakeEngineTest {};

// Frames shown by a started animation over `updates` updates of one frame time.
std::vector<int> Play(hgeAnimation& a, int updates) {
    a.Start();
    a.Advance(1.0f);  // the first update after a start never steps
    std::vector<int> shown{a.CurrentFrame()};
    for (int i = 0; i < updates && a.IsRunning(); ++i) {
        a.Advance(0.1f);
        shown.push_back(a.CurrentFrame());
    }
    return shown;
}

TEST_F(AnimationTest, PlayModesFrameByFrame) {
    const struct {
        int mode;
        std::vector<int> frames;
        bool running;
    } cases[] = {
        {HGEANIM_FWD | HGEANIM_LOOP, {0, 1, 2, 3, 0, 1, 2, 3, 0}, true},
        {HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP, {0, 1, 2, 3, 2, 1, 0, 1, 2}, true},
        {HGEANIM_FWD | HGEANIM_PINGPONG, {0, 1, 2, 3, 2, 1, 0, 0}, false},
        {HGEANIM_REV, {3, 2, 1, 0, 0}, false},
        {HGEANIM_FWD, {0, 1, 2, 3, 3}, false},
        {HGEANIM_REV | HGEANIM_LOOP, {3, 2, 1, 0, 3, 2, 1, 0, 3}, true},
        {HGEANIM_REV | HGEANIM_PINGPONG, {3, 2, 1, 0, 1, 2, 3, 3}, false},
        {HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP, {3, 2, 1, 0, 1, 2, 3, 2, 1}, true},
    };
    const HTEXTURE tex = engine().AddTexture(256, 64);
    for (const auto& c : cases) {
        hgeAnimation a(tex, 4, 10.0f, 0, 0, 64, 64);
        a.SetPlayMode(c.mode);
        EXPECT_EQ(Play(a, static_cast<int>(c.frames.size()) - 1), c.frames) << "mode " << c.mode;
        EXPECT_EQ(a.IsRunning(), c.running) << "mode " << c.mode;
    }
}

TEST_F(AnimationTest, LargeStepsAdvanceSeveralFramesAndBadRatesNone) {
    hgeAnimation a(engine().AddTexture(256, 64), 4, 10.0f, 0, 0, 64, 64);
    a.Start();
    a.Advance(0.0f);
    a.Advance(0.25f);
    EXPECT_EQ(a.CurrentFrame(), 2);
    a.Advance(1.0e6f);  // many whole rounds: same frame as one round further, at once
    EXPECT_EQ(a.CurrentFrame(), 2);

    hgeAnimation stalled(0, 4, -5.0f, 0, 0, 64, 64);  // a negative rate never advances
    stalled.Start();
    stalled.Advance(0.0f);
    stalled.Advance(10.0f);
    EXPECT_EQ(stalled.CurrentFrame(), 0);
}

// One large step ends where as many single frame steps end, in every mode.
TEST_F(AnimationTest, OneLargeStepEndsAsManySmallOnes) {
    const HTEXTURE tex = engine().AddTexture(256, 64);
    for (int mode = 0; mode < 8; ++mode) {
        for (int steps : {5, 18, 25, 1000}) {
            hgeAnimation small(tex, 4, 8.0f, 0, 0, 64, 64), large(tex, 4, 8.0f, 0, 0, 64, 64);
            for (hgeAnimation* a : {&small, &large}) {
                a->SetPlayMode(mode);
                a->Start();
                a->Advance(0.0f);
            }
            for (int i = 0; i < steps; ++i) small.Advance(0.125f);
            large.Advance(0.125f * static_cast<float>(steps));
            EXPECT_EQ(large.CurrentFrame(), small.CurrentFrame()) << "mode " << mode << ", " << steps << " steps";
            EXPECT_EQ(large.IsRunning(), small.IsRunning()) << "mode " << mode << ", " << steps << " steps";
        }
    }
}

TEST_F(AnimationTest, FramesWrapToNextRowAtImageLeftEdge) {
    hgeAnimation a(engine().AddTexture(256, 256), 8, 10.0f, 64, 0, 64, 32);
    a.ShowFrame(3);  // x 256 runs past the right edge: second row, first column
    a.Draw(0, 0);
    hgeQuad q = engine().TakeQuads().at(0);
    EXPECT_FLOAT_EQ(q.v[0].tx, 0.0f);
    EXPECT_FLOAT_EQ(q.v[0].ty, 32.0f / 256);
    a.ShowFrame(-1);  // negative frames count from the end
    EXPECT_EQ(a.CurrentFrame(), 7);
}

TEST_F(AnimationTest, ImageNarrowerThanFrameOrMissingKeepsOneColumn) {
    hgeAnimation narrow(engine().AddTexture(16, 16), 4, 10.0f, 0, 0, 64, 64);
    narrow.ShowFrame(2);
    hgeAnimation missing(0, 4, 10.0f, 0, 0, 0.5f, 0.5f);
    missing.ShowFrame(3);
    EXPECT_EQ(missing.CurrentFrame(), 3);
    // A strip starting far right of the image: frames counted back from it
    // stay defined.
    hgeAnimation far(engine().AddTexture(16, 16), 4, 10.0f, 3e9f, 0, 1, 1);
    far.ShowFrame(1);
    EXPECT_EQ(far.CurrentFrame(), 1);
}

TEST_F(AnimationTest, ShowFrameKeepsMirror) {
    hgeAnimation a(engine().AddTexture(256, 64), 4, 10.0f, 0, 0, 64, 64);
    a.SetMirror(true, false);
    a.ShowFrame(1);
    a.Draw(0, 0);
    const hgeQuad q = engine().TakeQuads().at(0);
    EXPECT_FLOAT_EQ(q.v[0].tx, 0.5f);
    EXPECT_FLOAT_EQ(q.v[1].tx, 0.25f);
}

}  // namespace
