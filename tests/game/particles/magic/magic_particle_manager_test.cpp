// The particle kit and the game's magic particles manager on the in-memory
// engine: effect files, firing by name, loops, moves, handles and the
// entities that show an effect.
#include "expect_failure.h"
#include "managers/entity_manager/strategies.h"
#include "particles/magic/magic_particle_manager.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Two effects: a half-second burst of still particles that live a second,
// and a looping glow; the second file adds a ring, the third is broken.
const char* const kEffects =
    "# test effects\n"
    "image spark spark.png\r\n"
    "image dot pics/dot.png ; in a subfolder\n"
    "emitter burst\n"
    "sprite spark\n"
    "duration 0.5\n"
    "rate 100\n"
    "life 1 1\n"
    "speed 0 0\n"
    "size 8 8\n"
    "emitter glow_loop\n"
    "sprite dot\n"
    "duration 0.2\n"
    "rate 50\n"
    "life 0.1 0.1\n";

// The manager is built anew for each test over the in-memory files, and the tests reach it through
// g_magicParticlesManager. The particles' sizes, rates and lives are fixed ranges (both bounds
// equal), so counts and corners can be worked out exactly.
class MagicParticlesTest : public SceneFixture {
protected:
    // The files and image sizes must be in the engine before the manager is made, because its
    // constructor does the loading: no test calls a load step of its own.
    void SetUp() override {
        SceneFixture::SetUp();
        engine().files["fx/a.ptc"] = kEffects;
        engine().files["fx/b.ptc"] = "emitter ring\nrate 10\n";
        engine().files["fx/broken.ptc"] = "emitter x\nrate fast\n";
        // The length is given because the text holds a zero byte, at which a plain C string would
        // end. The ten bytes are the four odd ones, the space, "junk" and the newline.
        engine().files["fx/garbage.ptc"] = std::string("\x01\xFF\x7F\x00 junk\n", 10);
        // This text would be a valid effect, so only the file's extension keeps it out.
        engine().files["fx/other.txt"] = "emitter not_an_effect\n";
        engine().images["fx/spark.png"] = {16, 16};
        engine().images["fx/pics/dot.png"] = {8, 4};
        particles_.magic.Reset(std::make_unique<MagicParticlesManager>(&engine(), "fx/"));
    }
    // The particle managers go first, while the engine they were built on is still there for them
    // to free their textures.
    void TearDown() override {
        DestroyParticleManagers(particles_);
        SceneFixture::TearDown();
    }
    static MagicParticlesManager& manager() { return *g_magicParticlesManager; }
    // Dereferences the lookup at once, so use it only for names that are loaded. Where a name
    // should be missing, call GetEmitterByName and compare with nullptr.
    static MP_Emitter& Emitter(const char* name) { return *manager().GetEmitterByName(name); }
    // Quads the manager and the given handles draw now.
    static std::vector<hgeQuad> Drawn() {
        // Drops quads left from earlier drawing, so that the result holds just what this one
        // Render adds.
        engine().quads.clear();
        manager().Render();
        return engine().TakeQuads();
    }
    ParticleManagers particles_;
};

// At 100 a second, 0.016 s makes 1.6, so one whole particle is out. After 0.1 s more the total is
// 11.6, so eleven are out.
TEST_F(MagicParticlesTest, FiringByNameRestartsTheOneEmitterAtTheNewPlace) {
    manager().Fire("burst", 10, 20);
    manager().Update(0.016f);  // 16 ms at 100 a second: one particle
    EXPECT_EQ(Emitter("burst").ParticleCount(), 1u);
    manager().Update(0.1f);
    EXPECT_EQ(Emitter("burst").ParticleCount(), 11u);
    std::vector<hgeQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 11u);
    // A particle of size 8 is centred on the place of firing, so its corners lie 4 away: the left
    // edge at 10 - 4 = 6 and the lower edge at 20 + 4 = 24.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 6);
    EXPECT_FLOAT_EQ(quads[0].v[2].y, 24);
    EXPECT_EQ(quads[0].tex, Emitter("burst").GetFrame().texture);

    // Fired again while still playing, the same emitter drops its eleven particles and starts from
    // nothing. The next 0.05 s gives five, the first with its left edge at 300 - 4 = 296.
    manager().Fire("burst", 300, 400);
    EXPECT_EQ(Emitter("burst").ParticleCount(), 0u);
    manager().Update(0.05f);
    quads = Drawn();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 296);

    // An unknown name is only logged here and the call returns. CreateHandle, by contrast, fails
    // on one.
    manager().Fire("smoke", 1, 1);
    EXPECT_EQ(engine().log.back(), "can't find emitter by name: smoke");
}

// The three emitters are burst and glow_loop from a.ptc and ring from b.ptc. The broken file adds
// nothing, not even its emitter x, whose own line was good.
TEST_F(MagicParticlesTest, LoadsEveryEffectFileStoppedAndPacksItsPictures) {
    EXPECT_EQ(manager().GetLoadedCount(), 3);
    EXPECT_EQ(manager().GetEmitterCount(), 3);
    for (const char* name : {"burst", "glow_loop", "ring"}) EXPECT_EQ(Emitter(name).GetState(), MAGIC_STATE_STOP) << name;
    EXPECT_EQ(manager().GetEmitterByName("x"), nullptr);
    EXPECT_EQ(manager().GetEmitterByName("not_an_effect"), nullptr);
    // The whole log is searched, as other messages may follow this one. The match is on the full
    // message, so the file, the line number and the key must all be right.
    EXPECT_NE(std::find(engine().log.begin(), engine().log.end(),
                        "Effect file fx/broken.ptc: line 2: bad value for 'rate'"),
              engine().log.end());
    // A file of other bytes is named with its bytes escaped.
    EXPECT_NE(std::find(engine().log.begin(), engine().log.end(),
                        "Effect file fx/garbage.ptc: line 1: unknown key '\\x01\\xFF\\x7F\\x00'"),
              engine().log.end())
        << ::testing::PrintToString(engine().log);

    // One atlas, 1024 wide, holds both pictures a pixel apart, and keeps only
    // the rows they use: 32, the power of two above their 16, so a blank row
    // stays below them. The loaded pictures and the full-size texture are freed.
    ASSERT_EQ(manager().GetAtlasCount(), 1);
    // A frame's u and v are fractions of the atlas, so multiplying by its width 1024 or height 32
    // gives pixels back. The spark ends at column 16, and the dot starts at 17, after the
    // one-pixel gap, and is 4 rows high.
    const AtlasFrame spark = Emitter("burst").GetFrame();
    const AtlasFrame dot = Emitter("glow_loop").GetFrame();
    EXPECT_EQ(engine().Texture_GetWidth(spark.texture, false), 1024);
    EXPECT_EQ(engine().Texture_GetHeight(spark.texture, false), 32);
    EXPECT_EQ(engine().textures.size(), 1u);
    EXPECT_EQ(dot.texture, spark.texture);
    EXPECT_FLOAT_EQ(spark.u1 * 1024, 16);
    EXPECT_FLOAT_EQ(spark.v1 * 32, 16);
    EXPECT_FLOAT_EQ(dot.u0 * 1024, 17);
    EXPECT_FLOAT_EQ(dot.v1 * 32, 4);
    // The ring names no sprite, so its frame has no texture. That is valid and not a loading
    // error.
    EXPECT_EQ(Emitter("ring").GetFrame().texture, 0u);
    for (const auto& texture : engine().textures) EXPECT_EQ(texture.second.name.find("fx/"), std::string::npos);
}

TEST_F(MagicParticlesTest, LoopNamesLoopAndOthersPlayTheirLengthThenStopAll) {
    manager().Fire("glow_loop", 0, 0);
    manager().Fire("burst", 0, 0);
    // Five seconds is many times both durations, 0.2 s and 0.5 s, so an effect that does not loop
    // has had time to stop.
    for (int frame = 0; frame < 100; ++frame) manager().Update(0.05f);  // 5 seconds
    EXPECT_EQ(Emitter("glow_loop").GetState(), MAGIC_STATE_UPDATE);
    EXPECT_GT(Emitter("glow_loop").ParticleCount(), 0u);
    EXPECT_EQ(Emitter("burst").GetState(), MAGIC_STATE_STOP);

    // Winding down: the source is spent at 0.5 s, the last particle dies at 1.5 s.
    manager().Fire("burst", 0, 0);
    manager().Update(0.6f);
    EXPECT_EQ(Emitter("burst").GetState(), MAGIC_STATE_INTERRUPT);
    manager().Update(1.0f);
    EXPECT_EQ(Emitter("burst").GetState(), MAGIC_STATE_STOP);

    // The further second outlasts the 0.1 s life of the glow's particles, so none can be left to
    // draw, and it shows that the stopped loop does not start itself again.
    manager().StopAll();
    manager().Update(1.0f);
    EXPECT_EQ(Emitter("glow_loop").GetState(), MAGIC_STATE_STOP);
    EXPECT_TRUE(Drawn().empty());
}

// The loaded emitters take indices 0 to 2, so the first two copies get 3 and 4. GetEmitterCount
// includes the copies while GetLoadedCount does not, and the loaded burst stays stopped although
// its copies play.
TEST_F(MagicParticlesTest, HandlesOwnCopiesThatTheManagerLeavesAlone) {
    const MagicParticles first = manager().CreateHandle("burst", 50, 60, false);
    MagicParticles looped = manager().CreateHandle("burst", 0, 0, true);
    // The copies count: each handle passes its own index check.
    EXPECT_EQ(first.GetIndex(), 3);
    EXPECT_EQ(looped.GetIndex(), 4);
    EXPECT_EQ(manager().GetEmitterCount(), 5);
    EXPECT_EQ(manager().GetLoadedCount(), 3);
    EXPECT_EQ(first.GetName(), "MagicParticles:3");
    EXPECT_EQ(Emitter("burst").GetState(), MAGIC_STATE_STOP);

    // The manager's own Update passes the copies by: the emitter at 3 still has no particles after
    // a full second. Whoever holds the handle must update and draw it.
    manager().Update(1.0f);
    EXPECT_EQ(manager().GetEmitter(3)->ParticleCount(), 0u);
    // Copying a handle does not copy the emitter. Both hold index 3, so the ten particles made
    // through the copy (0.1 s at 100 a second) are drawn through the first.
    MagicParticles copy = first;
    copy.Update(0.1f);
    EXPECT_EQ(manager().GetEmitter(3)->ParticleCount(), 10u);
    engine().quads.clear();
    first.Render();
    EXPECT_EQ(engine().TakeQuads().size(), 10u);

    looped.Update(3.0f);
    EXPECT_EQ(manager().GetEmitter(4)->GetState(), MAGIC_STATE_UPDATE);
    looped.Stop();
    EXPECT_EQ(manager().GetEmitter(4)->GetState(), MAGIC_STATE_STOP);
    // Played once, the source is spent within the 3 s step, yet that step ends in the interrupted
    // state although 3 s is past the last particle's death at 1.5 s. The stop is reached on the
    // following update.
    looped.Start(false);
    looped.Update(3.0f);
    EXPECT_EQ(manager().GetEmitter(4)->GetState(), MAGIC_STATE_INTERRUPT);
    looped.Update(3.0f);
    EXPECT_EQ(manager().GetEmitter(4)->GetState(), MAGIC_STATE_STOP);

    ExpectFailure([] { manager().CreateHandle("smoke", 0, 0, false); }, "smoke", "particles/magic");
    EXPECT_EQ(engine().log.back(), "can't find emitter by name: smoke");
}

TEST_F(MagicParticlesTest, InvalidHandlesFailTheirChecks) {
    // The count itself is the first index out of range: with three emitters the last valid one is
    // 2. A default handle holds 0, which has a check of its own.
    const MagicParticles beyond(manager().GetEmitterCount());
    ExpectFailure([] { MagicParticles().Render(); }, "Assert error: error 0 != m_emitterIndex");
    ExpectFailure([&] { MagicParticles(beyond).Stop(); },
                  "Assert error: error m_emitterIndex < g_magicParticlesManager->GetEmitterCount()");
    // Index 1 would be valid with the manager present, so the failure can only come from the
    // missing manager. The pointer must be put back, since the later teardown and tests rely on
    // it.
    MagicParticlesManager* saved = g_magicParticlesManager;
    g_magicParticlesManager = nullptr;
    ExpectFailure([] { MagicParticles(1).Start(true); }, "Assert error: error NULL != g_magicParticlesManager");
    g_magicParticlesManager = saved;
}

TEST_F(MagicParticlesTest, SettingThePositionMovesTheEffectAndMovingMovesTheSource) {
    MagicParticles handle = manager().CreateHandle("burst", 0, 0, false);
    handle.Update(0.02f);  // two particles at (0, 0)
    // With false the particles already out move along with the source, so the first two end up at
    // (100, 0). With true, below, they stay and only new particles start at the new place.
    handle.SetPosition(100, 0, false);
    handle.Update(0.01f);  // a third at the new place
    handle.SetPosition(100, 50, true);
    handle.Update(0.01f);  // a fourth where the source went alone
    engine().quads.clear();
    handle.Render();
    const std::vector<hgeQuad> quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 4u);
    const float centres[4][2] = {{100, 0}, {100, 0}, {100, 0}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        // The first corner lies half the size 8 from the centre, so adding 4 gives the centre
        // back.
        EXPECT_FLOAT_EQ(quads[i].v[0].x + 4, centres[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].v[0].y + 4, centres[i][1]) << i;
    }
}

TEST_F(MagicParticlesTest, TheTemporaryFolderComesFromTempThenTmpdirThenTmp) {
    const char* saved[2] = {std::getenv("TEMP"), std::getenv("TMPDIR")};
    // The values are copied because setenv and unsetenv may invalidate the pointers from getenv.
    // Afterwards saved serves only to tell whether a variable was set, so that one that was unset
    // is unset again and not left empty.
    const std::string keep[2] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};
    const struct {
        const char* temp;
        const char* tmpdir;
        // The third case shows that an empty TEMP counts as unset: the search goes on to TMPDIR
        // and ends at /tmp.
        const char* folder;
    } cases[] = {{"/t1", "/t2", "/t1"}, {nullptr, "/t2", "/t2"}, {"", nullptr, "/tmp"}, {nullptr, nullptr, "/tmp"}};
    for (const auto& c : cases) {
        c.temp ? setenv("TEMP", c.temp, 1) : unsetenv("TEMP");
        c.tmpdir ? setenv("TMPDIR", c.tmpdir, 1) : unsetenv("TMPDIR");
        // A new manager is made for each case, as the folder is looked up at construction. No
        // files lie under "none/", so nothing is loaded.
        EXPECT_EQ(MagicParticlesManager(&engine(), "none/").GetTempFolder(), c.folder);
    }
    saved[0] ? setenv("TEMP", keep[0].c_str(), 1) : unsetenv("TEMP");
    saved[1] ? setenv("TMPDIR", keep[1].c_str(), 1) : unsetenv("TMPDIR");
    ExpectFailure([] { MagicParticlesManager(nullptr, "fx/"); }, "can't get TEMP path...");
}

// The table's effect becomes a copy in the first slot after the loaded ones, 3, placed at the
// table's position and already looping. The font and text in the same table are ignored, so the
// entity draws as many quads as there are particles.
TEST_F(MagicParticlesTest, AnEntityTableShowsALoopingCopyOfTheEffect) {
    Push("t = { id = 'fx', magic_particles = 'burst', position = {30, 40}, font = 'f', text = 'ab',"
         " properties = { kind = 'glow' } }");
    Entity entity;
    entity.LoadFromLua(g_luaState, "main");
    lua_pop(g_luaState, 1);
    const MagicParticles handle = entity.GetMagicParticles();
    ASSERT_EQ(handle.GetIndex(), 3);
    MP_Emitter& copy = *manager().GetEmitter(3);
    EXPECT_EQ(copy.GetState(), MAGIC_STATE_UPDATE);
    float x = 0, y = 0;
    copy.GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 30);
    EXPECT_FLOAT_EQ(y, 40);
    EXPECT_EQ(entity.GetProperties().at("kind"), "glow");
    entity.Update(5.0f);
    EXPECT_EQ(copy.GetState(), MAGIC_STATE_UPDATE);  // loops
    engine().quads.clear();
    entity.Render();
    EXPECT_EQ(engine().TakeQuads().size(), copy.ParticleCount());  // no text
    EXPECT_EQ(entity.GetSprite(), nullptr);
    ExpectFailure([&] { entity.GetHotSpot(); }, "not applicable", "managers/entity_manager");

    // The first entity still holds slot 3, so this copy lands in 4. With stop_on_load it exists
    // but does not play.
    Push("t = { id = 'still', magic_particles = 'burst', stop_on_load = true }");
    Entity stopped;
    stopped.LoadFromLua(g_luaState, "main");
    lua_pop(g_luaState, 1);
    EXPECT_EQ(manager().GetEmitter(4)->GetState(), MAGIC_STATE_STOP);

    Entity plain;
    ExpectFailure([&] { plain.GetMagicParticles(); }, "not applicable.", "managers/entity_manager");
    Push("t = { id = 'gone', magic_particles = 'smoke' }");
    ExpectFailure([&] { plain.LoadFromLua(g_luaState, "main"); }, "smoke");
    lua_pop(g_luaState, 1);
}

// Slots keep their index while in use. With copies at 3 and 4, dropping 3 leaves an empty slot and
// the count at 5, since closing the gap would turn the handle to 4 into a wrong one. Once 4 is
// free too, the empty slots at the end go and the count is 3 again.
TEST_F(MagicParticlesTest, AnEntitysCopyGoesWithItAndItsSlotIsTakenAgain) {
    // Screens loaded again and again make and drop their effects' entities:
    // the copies do not pile up.
    for (int round = 0; round < 5; ++round) {
        Push("t = { id = 'fx', magic_particles = 'burst' }");
        auto first = std::make_unique<Entity>();
        first->LoadFromLua(g_luaState, "main");
        lua_pop(g_luaState, 1);
        Push("t = { id = 'fx2', magic_particles = 'glow_loop' }");
        auto second = std::make_unique<Entity>();
        second->LoadFromLua(g_luaState, "main");
        lua_pop(g_luaState, 1);
        EXPECT_EQ(first->GetMagicParticles().GetIndex(), 3);
        EXPECT_EQ(second->GetMagicParticles().GetIndex(), 4);
        EXPECT_EQ(manager().GetEmitterCount(), 5);

        // The first one goes: the second keeps its copy, the next copy takes the free slot.
        first.reset();
        // An empty slot reads as nullptr while still being counted, so code that walks the indices
        // up to GetEmitterCount must check each emitter.
        EXPECT_EQ(manager().GetEmitter(3), nullptr);
        EXPECT_EQ(manager().GetEmitterCount(), 5);
        second->Update(0.1f);
        const MagicParticles third = manager().CreateHandle("ring", 0, 0, false);
        EXPECT_EQ(third.GetIndex(), 3);
        EXPECT_EQ(manager().GetEmitter(3)->GetEmitterName(), "ring");
        manager().ReleaseHandle(third);
        second.reset();
        EXPECT_EQ(manager().GetEmitterCount(), 3);
    }
    // A loaded emitter is never released; a released handle fails its check.
    const MagicParticles loaded(1);
    manager().ReleaseHandle(loaded);
    EXPECT_EQ(manager().GetEmitterCount(), 3);
    EXPECT_NE(manager().GetEmitterByName("burst"), nullptr);
    const MagicParticles gone = manager().CreateHandle("burst", 0, 0, false);
    // This second copy keeps the count at 5 once slot 3 is released. Index 3 is then still in
    // range, and the failure comes from the check for a released emitter and not from the range
    // check.
    const MagicParticles kept = manager().CreateHandle("burst", 0, 0, false);
    manager().ReleaseHandle(gone);
    ExpectFailure([&] { gone.Render(); }, "Assert error: error the handle's emitter was released");
    kept.Render();
}

TEST(PtcFile, RefusesFaultsByLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"rate 5\n", "line 1: 'rate' before the first emitter"},
        {"emitter a\n\nfog 1\n", "line 3: unknown key 'fog'"},
        {"emitter a\nlife 2 1\n", "line 2: bad value for 'life'"},
        {"emitter a\nrate 1e9\n", "line 2: bad value for 'rate'"},
        {"emitter a\nrate nan\n", "line 2: bad value for 'rate'"},
        {"emitter a\nmax 2.5\n", "line 2: bad value for 'max'"},
        {"emitter a\ncolor FFFFFFFFF 0\n", "line 2: bad value for 'color'"},
        {"emitter a\nsize 1\n", "line 2: bad value for 'size'"},
        {"emitter a\nblend multiply\n", "line 2: bad value for 'blend'"},
        {"emitter a\nemitter a\n", "line 2: emitter 'a' named twice"},
        {"image i a.png\nimage i b.png\n", "line 2: image 'i' named twice"},
        {"emitter\n", "line 1: 'emitter' takes a name"},
        {"emitter a\nsprite nothing\n", "emitter 'a' uses the unknown image 'nothing'"},
    };
    for (const auto& c : cases) {
        PtcFile file;
        std::string error;
        EXPECT_FALSE(ParsePtc(c.text, &file, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    PtcFile file;
    std::string error;
    // A key that is left out keeps its default, here the rate of 50. A color may have fewer than
    // eight digits: 0 is fully clear black.
    ASSERT_TRUE(ParsePtc("emitter a\ncolor 80FF0000 0\nblend add\ngravity -5 10\n", &file, &error)) << error;
    const EmitterParams& p = file.emitters.at(0).params;
    EXPECT_EQ(p.colorStart, 0x80FF0000u);
    EXPECT_EQ(p.colorEnd, 0u);
    EXPECT_TRUE(p.additive);
    EXPECT_EQ(p.gravityX, -5.0f);
    EXPECT_EQ(p.rate, 50.0f);  // the default
}

}  // namespace
