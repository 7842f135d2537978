#include "helpers/gfx/hgeanimation.h"

#include "helpers/values/trunc_int.h"

#include <cmath>

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h),
      imageWidth(tex ? hge->Texture_GetWidth(tex, true) : 0),
      playing(false),
      secondsPerFrame(1.0f / fps),
      sinceLastFrame(-1.0f),
      mode(HGEANIM_FWD | HGEANIM_LOOP),
      step(1),
      frameCount(nframes < 1 ? 1 : nframes),
      currentFrame(0) {
    ShowFrame(0);
}

void hgeAnimation::SetPlayMode(int newMode) {
    mode = newMode;
    if (mode & HGEANIM_REV) {
        step = -1;
        ShowFrame(frameCount - 1);
    } else {
        step = 1;
        ShowFrame(0);
    }
}

void hgeAnimation::Start() {
    playing = true;
    sinceLastFrame = -1.0f;
    SetPlayMode(mode);
}

void hgeAnimation::Advance(float dt) {
    if (!playing) return;
    if (sinceLastFrame == -1.0f) {
        sinceLastFrame = 0.0f;
    } else {
        sinceLastFrame += dt;
    }
    // A rate of zero, a negative one or no number at all never advances.
    if (!(secondsPerFrame > 0.0f) || !(sinceLastFrame >= secondsPerFrame)) return;

    // Count the steps up front: subtracting a tiny frame time from a large
    // sum one step at a time may never finish. A looping animation repeats
    // itself, so whole rounds beyond the first are dropped; any other stops
    // within two rounds, so steps beyond those change nothing.
    double steps = std::floor(static_cast<double>(sinceLastFrame) / secondsPerFrame);
    sinceLastFrame = static_cast<float>(sinceLastFrame - steps * secondsPerFrame);
    if (sinceLastFrame < 0.0f) sinceLastFrame = 0.0f;
    const double round = (mode & HGEANIM_PINGPONG) ? 2.0 * (frameCount > 1 ? frameCount - 1 : 1) : frameCount;
    if (steps > 2.0 * round) steps = (mode & HGEANIM_LOOP) ? round + std::fmod(steps, round) : 2.0 * round;

    for (long long i = 0; i < static_cast<long long>(steps) && playing; ++i) {
        const int next = currentFrame + step;
        if (next == frameCount) {
            if (mode == 0 || mode == 3) playing = false;
            if (mode == 2 || mode == 6 || mode == 7) step = -step;
        } else if (next < 0) {
            if (mode == 1 || mode == 2) playing = false;
            if (mode == 3 || mode == 6 || mode == 7) step = -step;
        }
        if (playing) ShowFrame(currentFrame + step);
    }
}

void AnimationFrameOrigin(int imageWidth, float x, float y, float w, float h, int n, float* left, float* top) {
    *left = x + static_cast<float>(n) * w;
    *top = y;
    if (*left <= static_cast<float>(imageWidth) - w) return;
    // An image narrower than a frame (or no image at all) still has one
    // column; the sums are wide enough for any values a script can give.
    const long long frameW = TruncToInt(w) > 0 ? TruncToInt(w) : 1;
    const long long columns = imageWidth / frameW > 0 ? imageWidth / frameW : 1;
    const long long m = n - TruncToInt(static_cast<float>(imageWidth) - x) / frameW;
    *left = w * static_cast<float>(m % columns);
    *top = y + h * static_cast<float>(m / columns + 1);
}

void hgeAnimation::ShowFrame(int n) {
    n %= frameCount;
    if (n < 0) n += frameCount;
    currentFrame = n;
    float left, top;
    AnimationFrameOrigin(imageWidth, tx, ty, width, height, n, &left, &top);
    MapSourceRect(left, top, width, height);
}
