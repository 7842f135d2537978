// The control of kind "video": plays the Theora stream of an Ogg file into a
// texture drawn stretched over the control, one frame when each frame's time
// has come by the stream's granule positions, and at the end stops and
// calls its script function. It plays no sound. A file that cannot be
// played, or that breaks while playing, is logged and fails.
#pragma once

#include <memory>

#include "engine/hge.h"
#include "gui_common_controls/acontrol.h"
#include "video/video_reader.h"

class hgeSprite;

class Video : public AControl {
public:
    Video(const std::string& name, int id, const hgeBoundingRect& rect);
    ~Video() override;

    void Draw() override;
    void Tick(float dt) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;

    // Stops a playing video, then opens the file (a path on disk); a file
    // that does not open fails, and the control stays stopped.
    void Play(const std::string& fileName);
    void Stop();
    bool IsPlaying() const { return m_state == 1; }
    // The flips take effect at the first frame after the next Play.
    void SetFlipX(bool flip) { m_flipX = flip; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    // The frames shown since the last Play.
    int GetFrameCount() const { return m_frameCount; }
    const hgeSprite* GetFrameSprite() const { return m_sprite.get(); }
    HTEXTURE GetTexture() const { return m_texture; }

private:
    const FieldSpecs& KindKeys() const override;
    void ShowFrame();
    // Logs why the video cannot go on, stops it and fails with the reason.
    [[noreturn]] void Fail(const std::string& reason);
    void CallFinish();

    std::string m_fileName;
    int m_state = 0;
    HTEXTURE m_texture = 0;
    double m_frameDuration = 0.0;
    double m_clock = 0.0;   // seconds of ticks since the Play
    bool m_flipX = false;
    bool m_flipY = false;
    std::unique_ptr<hgeSprite> m_sprite;
    std::string m_finishCallback;
    VideoReader m_reader;
    int m_frameCount = 0;
};
