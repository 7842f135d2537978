// The video control: frames shown over a whole run, the colour conversion,
// the frame sprite's flips and picture, the finish function and the files
// it cannot play; and the script functions that play and stop it.
#include "gui_common_controls/control_factory.h"
#include "gui_common_controls/video.h"
#include "script_api/lua_support/hge_table.h"
#include "video/yuv_to_rgb.h"
#include "helpers/gfx/hgesprite.h"
#include "screen_fixture.h"
#include "tests/support/sound_files.h"
#include "tests/support/video_files.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using test_videos::Planes;
using test_videos::VideoDesc;

// Fills the picture with one colour per quadrant (Y, U, V), each quadrant a
// whole number of chroma samples.
test_videos::Painter Quadrants(const int (&colours)[4][3]) {
    return [colours](int, const Planes& p) {
        for (int row = 0; row < p.height; ++row) {
            for (int col = 0; col < p.width; ++col) {
                const int q = (row >= p.height / 2 ? 2 : 0) + (col >= p.width / 2 ? 1 : 0);
                p.y[row * p.yStride + col] = static_cast<unsigned char>(colours[q][0]);
            }
        }
        for (int row = 0; row < p.uvHeight; ++row) {
            for (int col = 0; col < p.uvWidth; ++col) {
                const int q = (row >= p.uvHeight / 2 ? 2 : 0) + (col >= p.uvWidth / 2 ? 1 : 0);
                p.u[row * p.uvStride + col] = static_cast<unsigned char>(colours[q][1]);
                p.v[row * p.uvStride + col] = static_cast<unsigned char>(colours[q][2]);
            }
        }
    };
}

// The data packets of the Theora stream and how many of them are empty.
std::pair<int, int> CountPackets(const std::vector<unsigned char>& file) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7EAD);
    ogg_page page;
    ogg_packet packet;
    int packets = 0, empty = 0;
    while (ogg_sync_pageout(&sync, &page) > 0) {
        if (ogg_stream_pagein(&stream, &page) != 0) continue;
        while (ogg_stream_packetout(&stream, &packet) > 0) {
            ++packets;
            if (packet.bytes == 0) ++empty;
        }
    }
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return {packets - 3, empty};  // less the three headers
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

class VideoControl : public ScreenFixture {
protected:
    std::string UserDataScript() const override {
        return "g_user_data = {}\n"
               "finished = ''\n"
               "function OnFinish(name, what) finished = finished .. name .. ':' .. what .. ' ' end\n";
    }
    void TearDown() override {
        gui_.reset();
        ScreenFixture::TearDown();
    }
    // A video control built by the factory from this table.
    Video* Build(const std::string& table = "{ kind = 'video', id = 'clip', on_finish = 'OnFinish' }") {
        gui_ = std::make_unique<hgeGUIContainer>();
        Run("controls = { " + table + " }");
        lua_getglobal(g_luaState, "controls");
        CreateControls(g_luaState, gui_.get(), nullptr, "g_none", nullptr);
        lua_pop(g_luaState, 1);
        for (int id = 1024; id < 1 << 20; ++id) {
            if (auto* video = dynamic_cast<Video*>(gui_->FindControl(id))) return video;
        }
        return nullptr;
    }
    std::vector<unsigned char> Write(const std::string& name, const VideoDesc& desc) {
        const std::vector<unsigned char> bytes = test_videos::Theora(desc);
        testing_support::WriteFile(dir_ / name, std::string(bytes.begin(), bytes.end()));
        return bytes;
    }
    // Ticks until the video has stopped and its finish function has run;
    // gives the time and the ticks taken. Bounded, so a video that never
    // ends fails instead of hanging.
    std::pair<float, int> RunToEnd(Video* video, float dt) {
        float time = 0.0f;
        int ticks = 0;
        do {
            video->Tick(dt);
            time += dt;
            ++ticks;
        } while (video->IsPlaying() && ticks < 100000);
        return {time, ticks};
    }

    std::unique_ptr<hgeGUIContainer> gui_;
};

TEST_F(VideoControl, ShowsEveryFrameOfTheFileOverItsDuration) {
    // 34 x 22, padded to 48 x 32, smaller than one read and yet over several
    // pages: an unchanging picture is coded as empty packets.
    VideoDesc shortClip;
    shortClip.frames = 300;
    shortClip.paint = [](int, const Planes& p) {
        std::fill_n(p.y, p.yStride * p.height, 100);
        std::fill_n(p.u, p.uvStride * p.uvHeight, 128);
        std::fill_n(p.v, p.uvStride * p.uvHeight, 128);
    };
    VideoDesc longClip;
    longClip.width = 150;
    longClip.height = 90;
    longClip.frames = 250;
    longClip.sound = true;
    VideoDesc stillClip;  // frames 4 to 15 repeat frame 3
    stillClip.frames = 24;
    stillClip.stillFrom = 3;
    stillClip.stillCount = 12;
    stillClip.sound = true;
    VideoDesc gapClip = stillClip;  // the same with no packets at all for the repeats
    gapClip.stillAsGaps = true;
    gapClip.paint = [](int frame, const Planes& p) {   // every other frame differs all over
        std::fill_n(p.y, p.yStride * p.height, 20 + (frame * 37) % 200);
        std::fill_n(p.u, p.uvStride * p.uvHeight, 128);
        std::fill_n(p.v, p.uvStride * p.uvHeight, 128);
    };
    const struct {
        const char* name;
        VideoDesc desc;
        int packets;
    } cases[] = {{"short.ogv", shortClip, 300},
                 {"long.ogv", longClip, 250},
                 {"still.ogv", stillClip, 24},
                 {"gaps.ogv", gapClip, 12}};

    Video* video = Build();
    ASSERT_NE(video, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = Write(c.name, c.desc);
        const std::pair<int, int> packets = CountPackets(bytes);
        ASSERT_EQ(packets.first, c.packets);
        if (c.desc.stillCount > 0 && !c.desc.stillAsGaps) {
            ASSERT_GE(packets.second, c.desc.stillCount) << "the repeated frames are empty packets";
        }
        if (&c == &cases[0]) {
            ASSERT_LT(bytes.size(), 8192u);
        }
        if (&c == &cases[1]) {
            ASSERT_GT(bytes.size(), 3 * 8192u);
        }

        // At 60 ticks a second a 25 fps video ends when its last frame's time is over.
        Run("finished = ''");
        video->Play(c.name);
        ASSERT_TRUE(video->IsPlaying());
        const auto [time, ticks] = RunToEnd(video, 1.0f / 60.0f);
        EXPECT_EQ(video->GetFrameCount(), c.packets);
        EXPECT_NEAR(time, c.desc.frames / 25.0f, 1.5f / 60.0f);
        EXPECT_EQ(Global("finished"), "clip:finish ");
        EXPECT_EQ(video->GetTexture(), 0u);

        // A game slower than the video shows one packet a tick, and ends no
        // earlier than the video's time.
        video->Play(c.name);
        const int slowTicks = RunToEnd(video, 0.1f).second;
        EXPECT_EQ(video->GetFrameCount(), c.packets);
        if (c.desc.stillAsGaps) {
            EXPECT_EQ(slowTicks, 15) << "frames 0-3 a tick each, 16 at 0.7 s, 23 at 1.4 s, the end at 1.5 s";
        } else {
            EXPECT_EQ(slowTicks, c.packets + 1);
        }
        EXPECT_EQ(video->GetFrameCount(), c.packets);
        for (int i = 0; i < 5; ++i) video->Tick(0.1f);
        EXPECT_EQ(Global("finished"), "clip:finish clip:finish ") << "once per run";
    }
    EXPECT_TRUE(engine().log.empty());

    // With gaps, each packet shows when its frame's time has come: the
    // packet after the still frames (frame 16) at 0.64 s, not at 0.16 s.
    video->Play("gaps.ogv");
    std::vector<float> shownAt;
    float clock = 0.0f;
    while (video->IsPlaying() && clock < 5.0f) {
        const int before = video->GetFrameCount();
        video->Tick(0.01f);
        clock += 0.01f;
        if (video->GetFrameCount() != before) shownAt.push_back(clock);
    }
    ASSERT_EQ(shownAt.size(), 12u);
    const int frames[] = {0, 1, 2, 3, 16, 17, 18, 19, 20, 21, 22, 23};
    for (std::size_t i = 0; i < shownAt.size(); ++i) {
        EXPECT_NEAR(shownAt[i], frames[i] * 0.04f, 0.0101f) << "packet " << i << " (frame " << frames[i] << ")";
    }
    EXPECT_NEAR(clock, 0.96f, 0.0201f);
}

TEST_F(VideoControl, ConvertsVideoRangeColoursWithItsTables) {
    // One 2 x 2 block per case: (Y, U, V) to 0xAARRGGBB.
    const struct {
        int y, u, v;
        std::uint32_t pixel;
    } cases[] = {
        {235, 128, 128, 0xFFFEFEFE},  // white tops out at 254
        {255, 128, 128, 0xFFFEFEFE},  // luma held to 235
        {16, 128, 128, 0xFF000000},   {0, 128, 128, 0xFF000000},    {126, 128, 128, 0xFF808080},
        {81, 90, 240, 0xFFF60300},    // red: chroma held to 235 as well
        {145, 54, 34, 0xFF00FF00},    // green
        {41, 240, 110, 0xFF0001F5},   // blue
        {0, 0, 0, 0xFF008600},        {255, 255, 255, 0xFFFF7EFF},  // channels held to 0..255
    };
    for (const auto& c : cases) {
        const unsigned char luma[4] = {static_cast<unsigned char>(c.y), static_cast<unsigned char>(c.y),
                                       static_cast<unsigned char>(c.y), static_cast<unsigned char>(c.y)};
        const unsigned char u = static_cast<unsigned char>(c.u), v = static_cast<unsigned char>(c.v);
        std::uint32_t out[4] = {};
        convert_yuv_to_rgb(luma, &u, &v, 2, 1, 2, 2, out);
        for (std::uint32_t pixel : out) EXPECT_EQ(pixel, c.pixel) << c.y << "," << c.u << "," << c.v;
    }

    // A grey ramp over a 256 x 2 frame stays grey and never darkens; a
    // plane stored bottom row first (negative strides) gives the same picture.
    const int width = 256, height = 4;
    std::vector<unsigned char> luma(width * height), chroma(width / 2 * height / 2, 128);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) luma[row * width + col] = static_cast<unsigned char>(col ^ (row & 1));
    }
    std::vector<std::uint32_t> down(width * height), up(width * height);
    convert_yuv_to_rgb(luma.data(), chroma.data(), chroma.data(), width, width / 2, width, height, down.data());
    std::vector<unsigned char> flipped(luma.size());
    for (int row = 0; row < height; ++row) {
        std::copy_n(&luma[row * width], width, &flipped[(height - 1 - row) * width]);
    }
    const unsigned char* lastChromaRow = &chroma[(height / 2 - 1) * (width / 2)];
    convert_yuv_to_rgb(&flipped[(height - 1) * width], lastChromaRow, lastChromaRow, -width, -(width / 2), width,
                       height, up.data());
    EXPECT_EQ(up, down);
    for (int col = 0; col < width; col += 2) {
        const std::uint32_t pixel = down[col];
        EXPECT_EQ(Channel(pixel, 0), Channel(pixel, 8));
        EXPECT_EQ(Channel(pixel, 8), Channel(pixel, 16));
        if (col > 0) {
            EXPECT_GE(Channel(pixel, 0), Channel(down[col - 2], 0));
        }
    }
    EXPECT_EQ(down[0], 0xFF000000u);
    EXPECT_EQ(down[254], 0xFFFEFEFEu);
}

TEST_F(VideoControl, DrawsThePictureUprightAndFlipped) {
    // Red, green / blue, white quadrants, at the best quality, placed inside
    // the coded frame; in each chroma layout that Theora has.
    const int colours[4][3] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}};
    const struct {
        const char* file;
        th_pixel_fmt format;
    } formats[] = {{"quads420.ogv", TH_PF_420}, {"quads422.ogv", TH_PF_422}, {"quads444.ogv", TH_PF_444}};
    for (const auto& f : formats) {
        VideoDesc desc;
        desc.width = 32;
        desc.height = 24;
        desc.offsetX = 8;
        desc.offsetY = 4;
        desc.frames = 2;
        desc.quality = 63;
        desc.format = f.format;
        desc.paint = Quadrants(colours);
        Write(f.file, desc);
    }

    const struct {
        const char* flips;
        bool x, y;
    } flips[] = {{"", false, false}, {"flip_x = true,", true, false}, {"flip_y = true,", false, true}};
    for (const auto& f : formats) for (const auto& c : flips) {
        SCOPED_TRACE(std::string(f.file) + " " + c.flips);
        Video* video = Build(std::string("{ kind = 'video', id = 'clip', rect = {10, 20, 320, 240}, ") + c.flips + " }");
        ASSERT_NE(video, nullptr);
        video->Play(f.file);
        video->Draw();
        EXPECT_TRUE(engine().TakeQuads().empty()) << "nothing before the first frame";
        video->Tick(0.0f);
        ASSERT_NE(video->GetTexture(), 0u);
        const HTEXTURE texture = video->GetTexture();
        EXPECT_EQ(engine().Texture_GetWidth(texture, true), 48);
        EXPECT_EQ(engine().Texture_GetHeight(texture, true), 32);

        // The texture holds the frame upright: sample the middle of each quadrant.
        const std::uint32_t expected[4] = {0xFFF60300, 0xFF00FF00, 0xFF0001F5, 0xFFFEFEFE};
        const int at[4][2] = {{16, 10}, {32, 10}, {16, 22}, {32, 22}};
        for (int q = 0; q < 4; ++q) {
            const std::uint32_t pixel = engine().Pixel(texture, at[q][0], at[q][1]);
            for (int shift : {0, 8, 16}) {
                EXPECT_NEAR(Channel(pixel, shift), Channel(expected[q], shift), 12) << "quadrant " << q;
            }
            EXPECT_EQ(pixel >> 24, 0xFFu);
        }

        // The picture, not the padding, is stretched over the control, mirrored by the flips.
        video->Draw();
        const std::vector<hgeQuad> quads = engine().TakeQuads();
        ASSERT_EQ(quads.size(), 1u);
        const hgeVertex& topLeft = quads[0].v[0];
        EXPECT_FLOAT_EQ(topLeft.x, 10);
        EXPECT_FLOAT_EQ(topLeft.y, 20);
        EXPECT_FLOAT_EQ(quads[0].v[2].x, 330);
        EXPECT_FLOAT_EQ(quads[0].v[2].y, 260);
        EXPECT_FLOAT_EQ(topLeft.tx, (c.x ? 40.0f : 8.0f) / 48.0f);
        EXPECT_FLOAT_EQ(topLeft.ty, (c.y ? 28.0f : 4.0f) / 32.0f);

        // A flip changed while playing waits for the next Play.
        video->SetFlipX(!c.x);
        video->Tick(1.0f);
        video->Draw();
        EXPECT_FLOAT_EQ(engine().TakeQuads().at(0).v[0].tx, (c.x ? 40.0f : 8.0f) / 48.0f);
        video->Stop();
        EXPECT_EQ(engine().textures.count(texture), 0u) << "the texture is freed";
        EXPECT_EQ(Global("finished"), "") << "a stop is no finish";
    }
}

TEST_F(VideoControl, FilesItCannotPlayFailAndLeaveNothingPending) {
    VideoDesc desc;
    desc.width = 150;
    desc.height = 90;
    desc.frames = 600;  // the picture over several pages
    desc.sound = true;
    const std::vector<unsigned char> good = Write("good.ogv", desc);
    const auto part = [&](const char* name, std::size_t size) {
        testing_support::WriteFile(dir_ / name, std::string(good.begin(), good.begin() + static_cast<long>(size)));
    };
    part("headers_cut.ogv", 200);
    part("half.ogv", good.size() / 2);
    const std::vector<unsigned char> sound = test_sounds::Ogg(22050, 1, 22050, test_sounds::Sine);
    testing_support::WriteFile(dir_ / "sound.ogg", std::string(sound.begin(), sound.end()));
    testing_support::WriteFile(dir_ / "text.ogv", std::string(20000, 'x'));
    testing_support::WriteFile(dir_ / "empty.ogv", "");

    const struct {
        const char* file;
        const char* failure;
    } cases[] = {
        {"missing.ogv", "cannot open ogg-file"},
        {"empty.ogv", "eof searched, terminate..."},
        {"text.ogv", "eof searched, terminate..."},
        {"headers_cut.ogv", "eof searched, terminate..."},
        {"sound.ogg", "error during ogg_stream_packetout"},   // no video stream
    };
    Video* video = Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine().log.clear();
        Run("finished = ''");
        video->Play("good.ogv");   // a video that plays is stopped first
        video->Tick(0.04f);
        ExpectFailure([&] { video->Play(c.file); }, c.failure, "gui_common_controls");
        EXPECT_FALSE(video->IsPlaying());
        EXPECT_EQ(video->GetTexture(), 0u);
        ASSERT_EQ(engine().log.size(), 1u);
        EXPECT_EQ(engine().log[0], std::string("Video '") + c.file + "' cannot play: " + c.failure);
        // Nothing is left to finish, and a stop does nothing.
        for (int i = 0; i < 3; ++i) video->Tick(0.04f);
        video->Stop();
        EXPECT_EQ(Global("finished"), "");
        EXPECT_EQ(video->GetFrameCount(), 0);
    }

    // A file cut short plays up to where it ends, then finishes.
    Run("finished = ''");
    video->Play("half.ogv");
    EXPECT_LT(RunToEnd(video, 1.0f / 25.0f).second, desc.frames + 2);
    EXPECT_EQ(Global("finished"), "clip:finish ");
    EXPECT_GT(video->GetFrameCount(), 100);
    EXPECT_LT(video->GetFrameCount(), desc.frames);
}

TEST_F(VideoControl, ScriptsPlayAndStopIt) {
    Write("clip.ogv", VideoDesc());
    g_currentScreen = Load("g_room", R"(
        g_room = { controls = {
            { kind = 'video', id = 'intro', rect = {0, 0, 64, 48}, on_finish = 'OnFinish' },
            { kind = 'image', id = 'pic', rect = {0, 0, 8, 8} },
        } }
    )");
    Call("hge.video_play('intro', 'clip.ogv')");
    auto* video = get_control_by_id<Video>("intro");
    EXPECT_TRUE(video->IsPlaying());
    video->Tick(0.0f);
    Call("hge.video_stop('intro')");
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(video->GetTexture(), 0u);
    video->Tick(1.0f);
    EXPECT_EQ(Global("finished"), "");

    ExpectFailure([&] { Call("hge.video_play('pic', 'clip.ogv')"); }, "can't find control with id:'pic'. on screen: 'g_room'.",
                  "script_api/lua_support");

    // A script tells a file that cannot play from one that played to its end.
    ExpectFailure([&] { Call("hge.video_play('intro', 'missing.ogv')"); }, "cannot open ogg-file", "gui_common_controls");
    Run("ok, why = pcall(hge.video_play, 'intro', 'missing.ogv') why = tostring(ok) .. ' ' .. why");
    EXPECT_EQ(Global("why").rfind("false ", 0), 0u) << Global("why");
    EXPECT_NE(Global("why").find("):cannot open ogg-file"), std::string::npos) << Global("why");
    Call("hge.video_stop('intro')");
    video->Tick(1.0f);
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(Global("finished"), "");
}

TEST_F(VideoControl, AFinishFunctionThatIsNoFunctionFailsNamingTheControl) {
    Write("clip.ogv", VideoDesc());
    Video* video = Build("{ kind = 'video', id = 'clip', on_finish = 'Nope' }");
    ASSERT_NE(video, nullptr);
    video->Play("clip.ogv");
    ExpectFailure([&] { RunToEnd(video, 0.1f); }, "Can't find Lua function:'Nope'. (control 'clip' on screen 'g_none')",
                  "gui_common_controls");
}

}  // namespace
