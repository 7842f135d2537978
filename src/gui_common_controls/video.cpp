#include "gui_common_controls/video.h"

#include "common/common.h"
#include "crush.h"
#include "video/yuv_to_rgb.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"

#include <cstdio>

Video::Video(const std::string& name, int controlId, const hgeBoundingRect& area)
    : AControl(controlId, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1) {
    (void)name;
}

Video::~Video() { Stop(); }

const FieldSpecs& Video::KindKeys() const {
    static const FieldSpecs keys = {
        {"flip_x", FieldKind::kFlag},
        {"flip_y", FieldKind::kFlag},
        {"on_finish", FieldKind::kText},
        {"controls", FieldKind::kTable},
    };
    return keys;
}

void Video::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    SetFlipX(lua_get_field_bool(L, "flip_x", false));
    SetFlipY(lua_get_field_bool(L, "flip_y", false));
    m_finishCallback = lua_get_field_string(L, "on_finish", "");
    LoadChildren(L, screen);
}

void Video::Play(const std::string& fileName) {
    Stop();
    m_fileName = fileName;
    m_frameCount = 0;
    std::string error;
    if (!m_reader.Open(std::fopen(fileName.c_str(), "rb"), error)) {
        g_hge->System_Log("Video '%s' cannot play: %s", fileName.c_str(), error.c_str());
        CRUSH(error);
    }
    m_frameDuration = static_cast<double>(m_reader.FrameDuration());
    m_clock = 0.0;
    m_state = 1;
}

void Video::Stop() {
    if (m_state != 1) return;
    m_reader.Close();
    m_sprite.reset();
    if (m_texture != 0) g_hge->Texture_Free(m_texture);
    m_texture = 0;
    m_state = 0;
}

void Video::Fail(const std::string& reason) {
    g_hge->System_Log("Video '%s' stopped: %s", m_fileName.c_str(), reason.c_str());
    Stop();
    CRUSH(reason);
}

void Video::CallFinish() {
    if (m_finishCallback.empty()) return;
    CheckSignatureCallback(m_finishCallback);
    lua_call_function(m_finishCallback.c_str(), "ss", GetName().c_str(), "finish");
}

// The video's clock runs with the ticks; a packet is shown when the time of
// its frame (its number by the granule position, times the frame duration)
// has come, at most one a tick, so a slow game shows every packet and
// catches up later. After the last packet the video ends when the time of
// the frame after it has come.
void Video::Tick(float dt) {
    if (m_state != 1) return;
    m_clock += static_cast<double>(dt);
    m_reader.Peek();
    if (m_clock < static_cast<double>(m_reader.NextFrameNumber()) * m_frameDuration) return;
    std::string error;
    switch (m_reader.Next(error)) {
        case VideoReader::Result::End:
            Stop();
            CallFinish();
            return;
        case VideoReader::Result::Error: Fail(error); return;
        case VideoReader::Result::Frame: ShowFrame(); return;
    }
}

void Video::ShowFrame() {
    const VideoFrame frame = m_reader.Frame();
    if (m_texture == 0) {
        m_texture = g_hge->Texture_Create(frame.y_width, frame.y_height);
        if (m_texture == 0) Fail("cannot create the frame texture");
        // The picture inside the coded frame, which is padded to whole blocks.
        const VideoPicture info = m_reader.Info();
        m_sprite = std::make_unique<hgeSprite>(m_texture, static_cast<float>(info.offset_x),
                                               static_cast<float>(info.offset_y), static_cast<float>(info.frame_width),
                                               static_cast<float>(info.frame_height));
        m_sprite->SetMirror(m_flipX, m_flipY, false);
    }
    ++m_frameCount;
    DWORD* pixels = g_hge->Texture_Lock(m_texture, false, 0, 0, frame.y_width, frame.y_height);
    if (pixels == nullptr) return;
    // 4:2:0, 4:2:2 and 4:4:4 frames: the chroma planes have their own size.
    convert_yuv_planes_to_rgb(frame.y, frame.u, frame.v, frame.y_stride, frame.uv_stride, frame.y_width,
                              frame.y_height, frame.uv_width, frame.uv_height, pixels);
    g_hge->Texture_Unlock(m_texture);
}

void Video::Draw() {
    if (m_state == 1 && m_sprite != nullptr) m_sprite->DrawStretched(rect.x1, rect.y1, rect.x2, rect.y2);
}
