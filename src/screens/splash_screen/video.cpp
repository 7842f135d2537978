#include "common/common.h"
#include "gui_common_controls/video.h"
#include "screens/splash_screen/splash_screen.h"

SplashItemVideo::SplashItemVideo(const std::string& videoPath, const std::string& audioPath, bool flipX, bool flipY)
    : m_videoPath(videoPath), m_audioPath(audioPath) {
    const float width = static_cast<float>(g_hge->System_GetState(HGE_SCREENWIDTH));
    const float height = static_cast<float>(g_hge->System_GetState(HGE_SCREENHEIGHT));
    m_video = std::make_shared<Video>(videoPath, -1, hgeBoundingRect(0, 0, width, height));
    m_video->SetFlipX(flipX);
    m_video->SetFlipY(flipY);
    m_video->Play(videoPath);
}

SplashItemVideo::~SplashItemVideo() {
    if (m_audioStream != 0) g_hge->Stream_Free(m_audioStream);
}

bool SplashItemVideo::Update(float dt) {
    if (m_audioStream == 0 && !m_audioPath.empty() && !m_audioTried) {
        m_audioTried = true;
        m_audioStream = g_hge->Stream_Load(m_audioPath.c_str());
        if (m_audioStream == 0) {
            g_hge->System_Log("Splash video '%s' plays without its sound: '%s' cannot be loaded.",
                              m_videoPath.c_str(), m_audioPath.c_str());
        }
    }
    // The splash screen gives steps of 0 until the first frame is on screen.
    // The sound starts with the first step that would move the video on, and
    // the video's clock starts with it, so the two keep together however
    // long that first frame took to draw.
    if (m_audioStream != 0 && !m_audioPlaying && dt > 0.0f) {
        g_hge->Stream_Play(m_audioStream, false, g_hge->System_GetState(HGE_STREAMVOLUME));
        m_audioPlaying = true;
        dt = 0.0f;
    }
    m_video->Tick(dt);
    if (m_video->IsPlaying()) return false;
    if (m_audioStream != 0) g_hge->Stream_Free(m_audioStream);
    m_audioStream = 0;
    return true;
}

void SplashItemVideo::Render() { m_video->Draw(); }
