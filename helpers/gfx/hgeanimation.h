// A sprite whose source rectangle steps through equally sized frames laid
// out left to right (continuing on the next row) in one texture.
#pragma once

#include "helpers/gfx/hgesprite.h"

// Play mode bits.
enum {
    HGEANIM_FWD = 0,
    HGEANIM_REV = 1,
    HGEANIM_PINGPONG = 2,
    HGEANIM_NOPINGPONG = 0,
    HGEANIM_LOOP = 4,
    HGEANIM_NOLOOP = 0,
};

// The top-left corner of frame n (0 .. frame count - 1) of a strip whose
// first frame is the rectangle (x, y, w, h): frames run to the right and,
// past the right edge of an image imageWidth pixels wide, continue on the
// next rows from the image's left edge.
void AnimationFrameOrigin(int imageWidth, float x, float y, float w, float h, int n, float* left, float* top);

class hgeAnimation : public hgeSprite {
public:
    // A frame count below 1 is taken as 1.
    hgeAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h);
    hgeAnimation(const hgeAnimation& anim) = default;
    hgeAnimation& operator=(const hgeAnimation& anim) = default;
    ~hgeAnimation() override = default;

    void Start();
    void Halt() { playing = false; }
    void Advance(float dt);
    void ShowFrame(int n);
    void SetPlayMode(int mode);

    bool IsRunning() const { return playing; }
    int CurrentFrame() const { return currentFrame; }
    int FrameCount() const { return frameCount; }
    int PlayMode() const { return mode; }

private:
    int imageWidth;
    bool playing;
    float secondsPerFrame;
    float sinceLastFrame;
    int mode;
    int step;
    int frameCount;
    int currentFrame;
};
