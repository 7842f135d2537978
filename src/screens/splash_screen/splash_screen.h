// The first screen of the game: the items of a script table shown one after
// the other (pictures that fade in, stay and fade out, videos with their
// sound, and a loading item that precaches the static resources under a
// progress bar), then the menu screens are made and the game fades to the
// first of them.
#pragma once

#include "common/fade_timer.h"
#include "common/global_owner.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"
#include "managers/entity_manager/entity_manager.h"
#include "screens/common/ascreen.h"

#include <memory>
#include <string>
#include <vector>

class hgeFont;
class hgeSprite;
class ResourseManager;
class Video;

struct SplashItemDesc;

class ISplashItem {
public:
    // True when the item has finished.
    virtual bool Update(float dt) = 0;
    virtual void Render() = 0;
    virtual ~ISplashItem() = default;
};

class SplashScreen : public AScreen {
public:
    SplashScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName,
                 const std::string& firstScreenId);
    ~SplashScreen() override;

    bool Update(float dt) override;
    void Render() override;
    bool FreeResources(float dt) override;
    bool HandleCommand(int) override { return false; }

    std::size_t ItemCount() const { return m_items.size(); }

private:
    static SplashItemDesc ReadItem(lua_State* L, const std::string& kind);
    std::shared_ptr<ISplashItem> MakeItem(const SplashItemDesc& desc);
    void MakeWaitingItems();

    HGE* m_hge;
    bool m_frontFinished = false;
    // The resource manager that a splash screen run without the game makes;
    // the game makes its own first, and this stays empty.
    GlobalOwner<ResourseManager> m_resources;
    // The items in their order; the first is made with the screen, the others
    // (empty until then) on the update after the first frame, which the first
    // item alone draws.
    std::vector<std::shared_ptr<ISplashItem>> m_items;
    // What each item's table holds, read with the screen, so that a faulty
    // table fails at the start.
    std::vector<SplashItemDesc> m_descs;
    int m_updates = 0;   // counted up to the second, the update after the first frame
    // The last item, still drawn after it has finished, so that the fade to
    // the first screen darkens it instead of a black screen.
    std::shared_ptr<ISplashItem> m_lastItem;
    std::string m_firstScreenId;
    // The menu screens are made and the fade started once, after the last item.
    bool m_done = false;
    bool m_frontStarted = false;
    // Each item runs whole from its first shown frame, from black for a
    // picture: its updates take a step of 0 until it has been drawn, and
    // again on the update whose step spans work of a single turn (the item's
    // first drawing, or the turn after the first frame, which makes the
    // later items).
    bool m_frontShown = false;
    bool m_stepSpansWork = false;
};

// A picture stretched over the screen: fades in from transparent, stays,
// fades out. A negative time skips its phase.
class SplashItemPicture : public ISplashItem {
public:
    SplashItemPicture(const std::string& file, float wait, float fadeIn, float fadeOut);
    // Fails on a zero time (a negative one skips its phase).
    static void CheckTimes(float wait, float fadeIn, float fadeOut);
    ~SplashItemPicture() override;
    bool Update(float dt) override;
    void Render() override;
    DWORD GetColor() const { return m_entity.GetColor(); }

private:
    float m_wait;
    FadeTimer m_fadeIn;
    FadeTimer m_fadeOut;
    Entity m_entity;
    HTEXTURE m_texture = 0;
};

// A video over the whole screen with its sound from an Ogg file beside it
// (the same file may carry both).
class SplashItemVideo : public ISplashItem {
public:
    SplashItemVideo(const std::string& videoPath, const std::string& audioPath, bool flipX, bool flipY);
    ~SplashItemVideo() override;
    bool Update(float dt) override;
    void Render() override;
    const Video& GetVideo() const { return *m_video; }

private:
    std::string m_videoPath;
    std::string m_audioPath;
    std::shared_ptr<Video> m_video;
    HSTREAM m_audioStream = 0;
    // A sound that cannot be loaded is tried once; the video plays without it.
    bool m_audioTried = false;
    bool m_audioPlaying = false;
};

// A picture, a text and a bar that fills in sixteen steps while the static
// resource groups are precached, with music that goes on into the menus.
class SplashItemLoading : public ISplashItem {
public:
    struct Text {
        std::string label;
        hgeVector position;
        int align = 2;
        DWORD color = 0xFFFFFFFF;
    };
    // Keeps the font and the progress sprite; copies the picture sprite and
    // deletes it. A resource manager it has to make goes to `resources`.
    SplashItemLoading(std::unique_ptr<hgeSprite> picture, const hgeVector& picturePosition,
                      std::unique_ptr<hgeFont> font, const Text& text, std::unique_ptr<hgeSprite> progress,
                      const hgeBoundingRect& progressRect, const std::string& music,
                      GlobalOwner<ResourseManager>& resources);
    ~SplashItemLoading() override;
    bool Update(float dt) override;
    void Render() override;
    int GetStep() const { return m_step; }

private:
    Entity m_entity;
    Text m_text;
    std::unique_ptr<hgeFont> m_font;
    std::unique_ptr<hgeSprite> m_progress;
    hgeBoundingRect m_progressRect;
    std::string m_music;
    int m_step = 0;
    // The music is tried on the first update only.
    bool m_musicTried = false;
    HSTREAM m_musicStream = 0;
    HCHANNEL m_musicChannel = 0;
    HTEXTURE m_pictureTexture = 0;
    GlobalOwner<ResourseManager>& m_resources;
};

// What a splash item's table holds: its kind and the fields of that kind.
struct SplashItemDesc {
    std::string kind;
    // A picture.
    std::string back;
    float wait = 1.0f;
    float fadeIn = 1.0f;
    float fadeOut = 1.0f;
    // A video.
    std::string videoPath;
    std::string audioPath;
    bool flipX = false;
    bool flipY = false;
    // The loading item.
    std::string imagePath;
    hgeBoundingRect imageRect;
    hgeVector imagePosition;
    std::string fontPath;
    SplashItemLoading::Text text;
    float fontScale = 1.0f;
    hgeBoundingRect progressRect;
    std::string progressImage;
    std::string music;
};
