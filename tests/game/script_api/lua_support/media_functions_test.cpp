// The audio, cursor, resource and particle functions of the table "hge",
// run from scripts against the headless engine, the sample effects of the
// particle kit and sounds made in code; the control's particles on the
// in-memory engine.
#include "audio_fixture.h"
#include "common/common.h"
#include "engine/hge.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/particles/hgeparticle.h"
#include "lua_fixture.h"
#include "managers/audio_manager/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resourse_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "screen_fixture.h"
#include "gui_common_controls/acontrol.h"
#include "managers/entity_manager/entity_manager.h"
#include "script_api/lua_support/hge_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testing_support::WriteFile;

// Runs the functions against real managers: each is built over small files written to the test's
// folder and put into the global that the tests read it back from.
class MediaFunctions : public LuaFixture {
protected:
    // Helpers for the chunks. GetReplicLength appends each name it is asked for to `asked`, so a
    // test sees whether the scripts' length table was consulted, and returns nil for a name other
    // than replic_script. show joins its arguments as text; it counts them with select('#'), so a
    // nil among them is kept as "nil".
    std::string UserDataScript() const override {
        return "g_user_data = {}\n"
               "asked = ''\n"
               "local lengths = { replic_script = 2.25 }\n"
               "function GetReplicLength(name) asked = asked .. name return lengths[name] end\n"
               "function show(...) local r = {} for i = 1, select('#', ...) do"
               " r[#r + 1] = tostring((select(i, ...))) end return table.concat(r, ' ') end\n";
    }
    // The order matters: the engine first, then the files, then the managers that are given their
    // paths.
    void SetUp() override {
        LuaFixture::SetUp();
        hge_ = test_audio::StartHeadlessEngine(dir_ / "engine.log");
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_NE(hge_, nullptr);
        // The lengths come back as results in the tests: 0.5 for 'click' and 1.5 for 'replic_one'.
        Sound("click", 0.5);
        Sound("tune", 3.0);
        Sound("replic_one", 1.5);
        // The folders have to exist before the files below are written into them.
        testing_support::MakeDirs(dir_ / "ambient");
        testing_support::MakeDirs(dir_ / "env");
        Sound("ambient/rain", 1.0);
        // The set 'storm' has one section, named after the sound ambient/rain, so playing it must
        // give exactly one ambient sound.
        WriteFile(dir_ / "env/storm.ini", "[rain]\nloop=1\nvolume=0.5\n");
        WriteFile(dir_ / "effects.ini", "click v80 t0.6 m30\n");
        const std::string picture = std::string(LARKSPUR_SOURCE_DIR) + "/assets/particles/magic/spark.png";
        // blink has two frames at one frame per second and doesn't loop, which the replay test
        // counts on. No sound is called replic_script, so that line must get its length from the
        // Lua table.
        WriteFile(dir_ / "static.res",
                  "Texture pic { filename = \"" + picture + "\" }\n"
                  "Sprite dot { texture = pic rect = 1, 2, 3, 4 }\n"
                  "Animation blink { texture = pic rect = 0, 0, 4, 4 frames = 2 fps = 1 mode = FORWARD, NOLOOP }\n"
                  "Sound click { filename = \"" + (dir_ / "click.wav") + "\" }\n"
                  "Stream tune { filename = \"" + (dir_ / "tune.wav") + "\" }\n"
                  "Sound replic_one { filename = \"" + (dir_ / "replic_one.wav") + "\" }\n"
                  "Particle puff { filename = \"" + (dir_ / "puff.psi") + "\" sprite = dot }\n");
        // Kept apart from static.res so that 'other' can be found only after switch_resources and
        // the loading of group 4; its texture pic is declared in static.res.
        WriteFile(dir_ / "dynamic.res", "Sprite other { texture = pic rect = 5, 6, 7, 8 resgroup = 4 }\n");
        hgeParticleSettings puff;
        puff.nEmission = 10;
        puff.fLifetime = 1.0f;
        // The particle file is the settings struct byte for byte, so it has the layout of this
        // build.
        WriteFile(dir_ / "puff.psi", std::string(reinterpret_cast<const char*>(&puff), sizeof(puff)));
        // Resources come before the other managers, whose sounds, cursor animations and particle
        // systems are declared in them.
        resources_.Reset(std::make_unique<ResourseManager>(dir_ / "static.res", ""));
        audio_.Reset(std::make_unique<AudioManager>(dir_ / "ambient/", dir_ / "env/", dir_ / "effects.ini"));
        cursors_.Reset(std::make_unique<CursorManager>());
        const std::string effects = std::string(LARKSPUR_SOURCE_DIR) + "/assets/particles/magic/";
        particles_.magic.Reset(std::make_unique<MagicParticlesManager>(hge_, effects));
        particles_.pool.Reset(std::make_unique<hgeParticlePool>());
        // Lets a chunk build the path of a file in the test's folder, as the switch_resources case
        // does.
        Run("dir = '" + dir_.Path() + "'");
    }
    // Takes things down in reverse: particles, cursors, audio, resources, the Lua state and last
    // the engine, on which the managers were built.
    void TearDown() override {
        // Checked while the Lua state still exists: a function that leaves a value on the stack
        // fails its test here.
        EXPECT_EQ(lua_get_stack(), "");
        DestroyParticleManagers(particles_);
        cursors_.Reset();
        audio_.Reset();
        resources_.Reset();
        LuaFixture::TearDown();
        test_audio::StopHeadlessEngine(hge_);
    }
    // The name may hold a subfolder, as in "ambient/rain", which must already exist.
    void Sound(const std::string& name, double seconds) { test_audio::WriteSound(dir_ / (name + ".wav"), seconds); }

    HGE* hge_ = nullptr;
    // Each owner is tied to one global pointer, so filling or clearing the owner changes what the
    // tests see through that global.
    GlobalOwner<ResourseManager> resources_{g_resourceManager};
    GlobalOwner<AudioManager> audio_{g_audioManager};
    GlobalOwner<CursorManager> cursors_{g_cursorManager};
    ParticleManagers particles_;
};

// One chunk and what is expected of it: either a result and perhaps a state, or a failure.
struct Case {
    const char* chunk;
    const char* result;                      // what the chunk returns, as text
    // An empty function, written {} in the rows, means that there is no state to check.
    std::function<std::string()> state;      // what it left behind, when asked
    const char* stateResult = "";
    // When set, the chunk must fail with this message, and result and state are not looked at.
    const char* failure = nullptr;           // the failure's message instead
    // Handed to ExpectFailure with the message; the row whose failure comes from the cursor
    // manager overrides it with "managers".
    const char* folder = "script_api/lua_support";
};

// The rows share one Lua state and one set of managers and run in order, so some depend on earlier
// ones: the stream volume of 75 is read back a row later, ambient_unload needs the set loaded
// before it, and selecting an unknown cursor keeps the 'hand' chosen above it. Moving a row can
// break others.
TEST_F(MediaFunctions, EachFunctionFromAScript) {
    AudioManager& audio = *g_audioManager;
    CursorManager& cursors = *g_cursorManager;
    // These lambdas are called after the chunk has run, so they report the state that it left.
    const auto musicChannel = [&] { return std::string(audio.GetMusicChannel() ? "music" : "none"); };
    const auto current = [&] { return std::string(cursors.GetCurrent() ? "cursor" : "none"); };
    // Fractions are cut towards zero: 80.9 gives 80 and -3.7 gives -3, not -4. The characters'
    // volume is also capped, 250 becoming 100. Flags follow Lua's truth, where only nil and false
    // are false: cursor_hide(0) hides, while cursor_hide() without an argument shows. After
    // replic_one `asked` adds nothing to "1.5", which proves that a line with a sound doesn't
    // consult the length table.
    const Case cases[] = {
        // volumes: truncated, and read back as integers
        {"hge.set_stream_volume(80.9) return show(hge.get_stream_volume())", "80", {}},
        {"hge.set_music_volume('74.9') hge.set_sound_volume(-3.7)"
         " return show(hge.get_music_volume(), hge.get_sound_volume())",
         "74 -3", {}},
        {"hge.set_charecters_volume(55.9)", "", [&] { return std::to_string(audio.GetCharactersVolume()); }, "55"},
        {"hge.set_charecters_volume(250)", "", [&] { return std::to_string(audio.GetCharactersVolume()); }, "100"},
        // music: the volume counts only with the delay
        {"hge.set_stream_volume(75) hge.music_play('tune', 50) return hge.music_get_name()", "tune",
         [&] { return std::to_string(audio.GetMusicVolume()) + " " + musicChannel(); }, "75 music"},
        {"hge.music_play('tune', 50, 2) return hge.get_stream_volume()", "75",
         [&] { return std::to_string(audio.GetMusicVolume()) + " " + musicChannel(); }, "50 music"},
        {"hge.music_stop()", "", musicChannel, "none"},
        {"hge.music_play('tune') hge.music_fade_out()", "", {}},
        // ambient sets
        {"hge.ambient_load('storm') hge.ambient_play()", "",
         [&] { return std::to_string(audio.GetAmbientSounds().size()); }, "1"},
        {"hge.ambient_unload()", "", [&] { return std::to_string(audio.GetAmbientSounds().size()); }, "0"},
        {"hge.ambient_load('none') hge.ambient_play()", "", [&] { return std::to_string(audio.GetAmbientSounds().size()); },
         "0"},
        // effects and voice lines
        {"hge.effect_play('click')", "", {}},
        {"return hge.effect_play_get_length('click')", "0.5", {}},
        {"return hge.effect_play_replic('replic_one') .. asked", "1.5",
         [&] { return std::string(audio.GetReplicChannel() ? "playing" : "none"); }, "playing"},
        {"hge.effect_fadeout_replic() hge.effect_fadeout_replic(1) hge.effect_stop_replic()", "",
         [&] { return std::string(audio.GetReplicChannel() ? "playing" : "none"); }, "none"},
        // a line the engine has no sound for: the length table of the scripts
        {"return hge.effect_play_replic('replic_script') .. ' ' .. asked", "2.25 replic_script", {}},
        // the cursor
        {"hge.cursor_add('hand', 'blink', 0) hge.cursor_select('hand')", "", current, "cursor"},
        {"hge.cursor_select('no such cursor')", "", current, "cursor"},
        {"hge.cursor_hide() hge.cursor_show_system(1)", "",
         [&] { return ToString(cursors.IsHidden()) + " " + ToString(cursors.IsSystemShown()); }, "false true"},
        {"hge.cursor_hide(0) hge.cursor_show_system(nil) hge.cursor_disable_buttons(true)", "",
         [&] { return ToString(cursors.IsHidden()) + " " + ToString(cursors.IsSystemShown()); }, "true false"},
        {"hge.cursor_add('hand', 'no_anim')", "", {}, "",
         "anim is NULL. (cursor 'hand': no animation 'no_anim' among the resources)", "managers"},
        // resources
        {"return show(hge.sprite_get_rect('dot'))", "1 2 3 4", {}},
        {"hge.sprite_get_rect(7)", "", {}, "", "Can't get sprite rect by name: 7"},
        {"hge.switch_resources(dir .. '/dynamic.res') hge.load_res_group(4.9) return show(hge.sprite_get_rect('other'))",
         "5 6 7 8", {}},
        {"hge.free_res_group(4)", "", {}},
        // particles
        {"hge.fire_particles('puff', 10, 20) hge.fire_particles('no such system', 1, 2)", "",
         [] { return std::to_string(g_particleManager->Count()); }, "1"},
        {"hge.fire_particles_magic('sparks', '30', 40)", "",
         [] { return std::to_string(g_magicParticlesManager->GetEmitterByName("sparks")->GetState()); }, "1"},
        {"hge.fire_particles_for_control('main_star', 'sparks', true)", "", {}, "",
         "can't find control with id:'main_star'. on screen: ''."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        if (c.failure) {
            ExpectFailure([&] { Eval(c.chunk); }, c.failure, c.folder);
            // A failed chunk can leave values on the stack; clearing them gives the next row an
            // empty stack and keeps the check in TearDown meaningful.
            lua_settop(g_luaState, 0);
            continue;
        }
        // A chunk that returns nothing compares equal to the empty text.
        EXPECT_EQ(Eval(c.chunk), c.result);
        if (c.state) {
            EXPECT_EQ(c.state(), c.stateResult);
        }
    }
}

TEST_F(MediaFunctions, ACursorWithoutReplayTimeNeverReplays) {
    // The frame is read from the resource's own animation, so the test relies on the cursor
    // playing that very object.
    hgeAnimation* animation = g_resourceManager->GetAnimation("blink");
    for (const char* chunk : {"hge.cursor_add('c', 'blink', 0)", "hge.cursor_add('c', 'blink')",
                              "hge.cursor_add('c', 'blink', 'soon')", "hge.cursor_add('c', 'blink', 1.5)"}) {
        SCOPED_TRACE(chunk);
        Eval(std::string(chunk) + " hge.cursor_select('c')");
        // Four seconds are enough for a replay to show: two frames at one per second and 1.5
        // seconds of waiting make 3.5.
        for (int second = 0; second < 4; ++second) g_cursorManager->Update(1.0f);
        // Told from the text of the chunk, so a new chunk with another idle time needs this line
        // changed too.
        const bool replays = std::string(chunk).find("1.5") != std::string::npos;
        // Two frames played once: the last stays, unless the idle replay began again.
        EXPECT_EQ(animation->CurrentFrame(), replays ? 0 : 1);
    }
}

// fire_particles_for_control on a screen of the in-memory engine: a control
// with a particle system, a kit effect and a sprite among its pictures.
class FireParticlesForControl : public ScreenFixture {
protected:
    // The files go into the engine's in-memory map before the managers that read them are made.
    void SetUp() override {
        ScreenFixture::SetUp();
        hgeParticleSettings puff;
        puff.fLifetime = 1.0f;
        engine().files["puff.psi"] = std::string(reinterpret_cast<const char*>(&puff), sizeof(puff));
        // Appended to the script that the base fixture provides, whose sprite 'up' it uses.
        engine().files["static.res"] += "Particle puff { filename = puff.psi sprite = up }\n";
        // The base fixture's manager is dropped and built anew, because the one made before the
        // line above was added doesn't know puff.
        resources_.Reset();
        ResourseManager::Init(resources_, "static.res", "");
        engine().files["fx/glow.ptc"] = "image dot dot.png\nemitter glow\nsprite dot\nrate 10\n";
        // The effect names its image as dot.png, relative to its own folder, so the engine must
        // know it as fx/dot.png; the picture is 4 by 4.
        engine().images["fx/dot.png"] = {4, 4};
        particles_.magic.Reset(std::make_unique<MagicParticlesManager>(&engine(), "fx/"));
        // Three pictures for three outcomes: smoke has a particle system, shine a kit effect, and
        // frame only a sprite, which can't be fired.
        g_currentScreen = Load("g_room", R"(
            g_room = { controls = {
                { kind = 'image', id = 'pic', rect = {0, 0, 8, 8}, graphics_entities = {
                    { id = 'smoke', particles = 'puff' },
                    { id = 'shine', magic_particles = 'glow', position = {4, 4} },
                    { id = 'frame', sprite = 'up' },
                } },
            } }
        )");
        // Looked up once the screen is current, since controls are searched for on the current
        // screen.
        control_ = get_control_by_id<AControl>("pic");
    }
    // The particle managers go first, while the base fixture's engine and resources still exist.
    void TearDown() override {
        DestroyParticleManagers(particles_);
        ScreenFixture::TearDown();
    }
    // The result is dereferenced unchecked, so the name must be one of the control's pictures.
    Entity& Picture(const char* name) { return *control_->FindGraphicsEntity(name); }

    AControl* control_ = nullptr;
    ParticleManagers particles_;
};

TEST_F(FireParticlesForControl, StartsTheSystemOrTheEffectOfTheNamedPicture) {
    hgeParticleSystem& smoke = *Picture("smoke").GetParticles();
    // Stops the system first, so that the age of 0 below can only come from the call; a negative
    // age means that it isn't running.
    smoke.Halt(true);
    ASSERT_LT(smoke.Age(), 0.0f);
    Call("hge.fire_particles_for_control('pic', 'smoke')");
    // Exactly 0, because the system has just been started and no update has run since.
    EXPECT_EQ(smoke.Age(), 0.0f);

    // The picture holds only a handle; the emitter itself lives in the manager and is found by the
    // handle's index.
    MP_Emitter& shine = *g_magicParticlesManager->GetEmitter(Picture("shine").GetMagicParticles().GetIndex());
    // Stopped beforehand for the same reason as the smoke: the state must change through the call.
    shine.SetState(MAGIC_STATE_STOP);
    Call("hge.fire_particles_for_control('pic', 'shine', 1)");
    EXPECT_EQ(shine.GetState(), MAGIC_STATE_UPDATE);

    // An unknown picture on a known control is passed over without a failure, unlike the two cases
    // below.
    Call("hge.fire_particles_for_control('pic', 'no such picture', true)");
    // This picture exists but is a sprite, so the failure comes from the entity when asked for its
    // particles.
    ExpectFailure([&] { Call("hge.fire_particles_for_control('pic', 'frame', true)"); },
                  "can't get GetParticles from Sprite Entity", "managers");
    // An unknown control does fail, and the message names the current screen; in the table of
    // cases above, where no screen is loaded, that name is empty.
    ExpectFailure([&] { Call("hge.fire_particles_for_control('none', 'smoke', true)"); },
                  "can't find control with id:'none'. on screen: 'g_room'.", "script_api/lua_support");
}

}  // namespace
