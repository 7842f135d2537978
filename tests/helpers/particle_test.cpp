/*
 * Drives particle systems and their pool in fixed time steps and checks births, deaths, colours,
 * drawing and the reading of the 128-byte file record. Settings enter through the constructor,
 * Start lets births begin, Tick creates and ages particles, and Draw sends quads to the recording
 * engine, from which the tests take them back. That engine answers a random draw with the middle
 * of its range unless a test has queued a fraction, so births are predictable. The seed test works
 * on an engine from hgeCreate instead and holds its own reference to it.
 */
#include "tests/support/fake_hge.h"
#include "helpers/particles/hgeparticle.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Equal minimum and maximum make each particle live exactly one second, so the counts below can be
// worked out by hand. A lifetime of -1 means the system emits without end. No sprite is set; tests
// that draw add one.
hgeParticleSettings Steady(int emission, float lifetime) {
    hgeParticleSettings s;
    s.nEmission = emission;
    s.fLifetime = lifetime;
    s.fParticleLifeMin = s.fParticleLifeMax = 1.0f;
    s.fSizeStart = s.fSizeEnd = 1.0f;
    s.colColorStart = s.colColorEnd = hgeFloatColor(1, 1, 1, 1);
    return s;
}

class ParticleTest : public FakeEngineTest {
protected:
    // Shared ownership, because the settings hold the sprite by shared pointer. Texture handle 0
    // suffices, as the tests look at quads and colours, not pixels.
    std::shared_ptr<hgeSprite> sprite() { return std::make_shared<hgeSprite>(0, 0, 0, 4, 4); }
};

TEST_F(ParticleTest, BirthsFollowEmissionResidue) {
    hgeParticleSystem ps(Steady(10, -1.0f));
    ps.Start();
    EXPECT_FLOAT_EQ(ps.Age(), -1.0f);
    // A tick adds 10 * 0.016 = 0.16 of a birth, and the fraction is carried over: six ticks make
    // 0.96, still no particle, and the seventh makes 1.12, which gives one.
    for (int update = 1; update <= 6; ++update) {
        ps.Tick(0.016f);
        EXPECT_EQ(ps.AliveCount(), 0) << "update " << update;
    }
    ps.Tick(0.016f);
    EXPECT_EQ(ps.AliveCount(), 1);
}

TEST_F(ParticleTest, FifteenDrawsPerBirthInOrder) {
    hgeParticleSettings s = Steady(1, -1.0f);
    s.fSpeedMin = 10;
    s.fSpeedMax = 20;
    s.fSpread = 0.5f;
    hgeParticleSystem ps(s);
    ps.Start();
    ps.Tick(1.0f);
    ASSERT_EQ(ps.AliveCount(), 1);
    // The order and number of draws per birth fix which random value lands in which field, so
    // adding, dropping or moving a draw changes every seeded effect.
    const auto& calls = engine().randomCalls;
    ASSERT_EQ(calls.size(), 15u);
    EXPECT_EQ(calls[1], std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(calls[2], std::make_pair(-2.0f, 2.0f));
    EXPECT_EQ(calls[4], std::make_pair(0.0f, 0.5f));
    EXPECT_EQ(calls[5], std::make_pair(10.0f, 20.0f));
    // Midpoint draws: spread centred on the direction, which points up the screen.
    const hgeParticleState& p = ps.Particle(0);
    // The spread draw gives 0.25 of 0 to 0.5, which is no deviation once centred, and the speed
    // draw gives 15 of 10 to 20. Up is negative y, hence -15.
    EXPECT_NEAR(p.vecVelocity.x, 0.0f, 1e-4);
    EXPECT_NEAR(p.vecVelocity.y, -15.0f, 1e-4);
}

TEST_F(ParticleTest, LimitedLifetimeStopsAndPoolReapsAfterLastParticle) {
    hgeParticleSettings s = Steady(10, 2.0f);
    hgeParticlePool pool;
    hgeParticleSystem* ps = pool.Spawn(s, 0, 0);
    pool.Tick(1.0f);
    EXPECT_EQ(ps->AliveCount(), 10);
    pool.Tick(0.5f);
    EXPECT_EQ(ps->AliveCount(), 15);
    pool.Tick(0.5f);  // age reaches 2.0: no more births, the first ten die
    EXPECT_FLOAT_EQ(ps->Age(), -2.0f);
    EXPECT_EQ(ps->AliveCount(), 5);
    EXPECT_TRUE(pool.Contains(ps));
    // The last five particles reach one second here and the pool drops the stopped system, so ps
    // must not be followed after this tick.
    pool.Tick(1.0f);
    EXPECT_EQ(pool.Count(), 0);

    pool.Spawn(Steady(10, -1.0f), 0, 0);  // endless: never reaped
    for (int i = 0; i < 10; ++i) pool.Tick(1.0f);
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(ParticleTest, PoolIsBoundedAndShiftsOffsets) {
    hgeParticlePool pool;
    // Shifting an empty pool still counts: the pool remembers the offset and gives it to systems
    // spawned later, apart from their own location. So first reads offset x 5 but location y 2.
    pool.ShiftAll(5, 6);
    hgeParticleSystem* first = pool.Spawn(Steady(1, -1.0f), 1, 2);
    // Starts at 1 because first already takes a place; the next Spawn finds the pool full and
    // returns null.
    for (int i = 1; i < MAX_PSYSTEMS; ++i) ASSERT_NE(pool.Spawn(Steady(1, -1.0f), 0, 0), nullptr);
    EXPECT_EQ(pool.Spawn(Steady(1, -1.0f), 0, 0), nullptr);
    EXPECT_EQ(pool.Count(), MAX_PSYSTEMS);
    float x, y;
    first->ReadOffset(&x, &y);
    EXPECT_FLOAT_EQ(x, 5);
    first->ReadLocation(&x, &y);
    EXPECT_FLOAT_EQ(y, 2);
    pool.Remove(first);
    EXPECT_FALSE(pool.Contains(first));
    EXPECT_EQ(pool.Count(), MAX_PSYSTEMS - 1);
}

TEST_F(ParticleTest, MovingRunningEmitterSpreadsBirthsAlongPath) {
    hgeParticleSystem ps(Steady(4, -1.0f));
    ps.Start();
    ps.MoveOrigin(100, 0);
    for (float f : {0.0f, 1.0f}) {
        // Queues 15 fractions for one birth, four here and eleven below. The second is the place
        // on the path from the old origin to the new: 0 gives x 0, 1 gives x 100. A wrong count
        // would shift the second birth's values.
        engine().randomValues.insert(engine().randomValues.end(), {0.5f, f, 0.5f, 0.5f});
        engine().randomValues.resize(engine().randomValues.size() + 11, 0.5f);
    }
    ps.Tick(0.5f);
    ASSERT_EQ(ps.AliveCount(), 2);
    EXPECT_FLOAT_EQ(ps.Particle(0).vecLocation.x, 0.0f);
    EXPECT_FLOAT_EQ(ps.Particle(1).vecLocation.x, 100.0f);

    hgeParticleSystem stopped(Steady(4, -1.0f));
    stopped.MoveOrigin(100, 0);  // stopped: no path to spread along
    stopped.Start();
    // Fraction 0 would put the birth at the start of a path, x 0; landing on 100 shows that there
    // was none.
    engine().randomValues = {0.5f, 0.0f};
    stopped.Tick(0.25f);
    ASSERT_EQ(stopped.AliveCount(), 1);
    EXPECT_FLOAT_EQ(stopped.Particle(0).vecLocation.x, 100.0f);
}

TEST_F(ParticleTest, NegativeBirthRedKeepsSpriteColour) {
    hgeParticleSettings s = Steady(1, -1.0f);
    // A negative red at birth means the particle takes the sprite's own colour and animates alpha
    // alone.
    s.colColorStart = hgeFloatColor(-1, 0, 0, 1);
    s.colColorEnd = hgeFloatColor(0, 0, 0, 0);
    s.sprite = sprite();
    s.sprite->SetTint(0xFF123456);
    hgeParticleSystem ps(s);
    ps.Start();
    ps.Tick(1.0f);
    ps.Tick(0.5f);  // halfway through its life: alpha 0.5
    ps.Draw();
    const auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Alpha 0.5 * 255 = 127.5 is cut to 0x7F, while the lower three bytes remain those of the
    // tint.
    EXPECT_EQ(quads[0].v[2].col, 0x7F123456u);
    EXPECT_EQ(s.sprite->VertexColor(3), 0xFF123456u);  // given back after drawing
}

TEST_F(ParticleTest, NullSpriteDrawsNothing) {
    hgeParticleSystem ps(Steady(10, -1.0f));
    ps.Start();
    ps.Tick(1.0f);
    ASSERT_GT(ps.AliveCount(), 0);
    ps.Draw();
    EXPECT_TRUE(engine().TakeQuads().empty());
}

TEST_F(ParticleTest, SystemsKeepTheirSpriteAfterTheOwnerDropsIt) {
    auto shared = sprite();
    hgeParticleSettings s = Steady(10, -1.0f);
    s.sprite = shared;
    hgeParticlePool pool;
    {
        // This system ends with the block, leaving the pooled one with its own share of the
        // sprite. Ten births in one second then give ten quads.
        hgeParticleSystem resource(s);
        pool.Spawn(resource.info, 0, 0);
    }
    s.sprite.reset();
    shared.reset();  // the resource group that made the sprite is gone
    pool.Tick(1.0f);
    pool.Draw();
    EXPECT_EQ(engine().TakeQuads().size(), 10u);
}

// The file record with recognisable values in every field.
std::string Record() {
    // The floats below hold their own byte offset as value, so a field read from the wrong place
    // shows at once: fSpread sits at byte 24 and must read 24.
    unsigned char b[128] = {};
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    auto putF = [&](std::size_t at, float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        put32(at, v);
    };
    put32(0, 0xDEADBEEF);
    put32(4, 25);
    for (std::size_t at = 8; at < 128; at += 4) {
        if (at != 28) putF(at, static_cast<float>(at));
    }
    // The flag is a single byte. The byte after it is filled with junk to show that it does not
    // affect the result.
    b[28] = 1;
    b[29] = 0xAA;
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

TEST_F(ParticleTest, FileRecordIsReadFieldByField) {
    engine().files["fire.psi"] = Record();
    auto spr = sprite();
    hgeParticleSystem ps("fire.psi", spr);
    const hgeParticleSettings& s = ps.info;
    EXPECT_EQ(s.sprite, spr);
    EXPECT_EQ(s.nEmission, 25);
    EXPECT_FLOAT_EQ(s.fLifetime, 8);
    EXPECT_FLOAT_EQ(s.fSpread, 24);
    EXPECT_TRUE(s.bRelative);
    EXPECT_FLOAT_EQ(s.fSpeedMin, 32);
    EXPECT_FLOAT_EQ(s.fTangentialAccelMax, 60);
    EXPECT_FLOAT_EQ(s.fSpinVar, 84);
    EXPECT_FLOAT_EQ(s.colColorStart.r, 88);
    EXPECT_FLOAT_EQ(s.colColorStart.a, 100);
    EXPECT_FLOAT_EQ(s.colColorEnd.g, 108);
    EXPECT_FLOAT_EQ(s.fColorVar, 120);
    EXPECT_FLOAT_EQ(s.fAlphaVar, 124);
    EXPECT_FLOAT_EQ(ps.Age(), -2.0f);
    EXPECT_TRUE(engine().log.empty());
}

TEST_F(ParticleTest, UnusableFileEmitsNothingAndLogsName) {
    // One byte less than a full record, the longest file that must still be refused.
    engine().files["short.psi"] = Record().substr(0, 127);
    std::string nan = Record();
    nan.replace(12, 4, "\xFF\xFF\xFF\xFF");  // particle life minimum: NaN
    engine().files["nan.psi"] = nan;
    std::string infinite = Record();
    // The explicit length is needed: the bytes begin with zeros, and a plain C string would end
    // before the first.
    infinite.replace(124, 4, std::string("\0\0\x80\x7F", 4));  // alpha variation: infinity
    engine().files["inf.psi"] = infinite;
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {{"short.psi", "is shorter than 128 bytes"},
                 {"missing.psi", "can't be read"},
                 {"nan.psi", "holds no finite number at byte 12"},
                 {"inf.psi", "holds no finite number at byte 124"}};
    for (const Case& c : cases) {
        hgeParticleSystem ps(c.name, sprite());
        ps.Start();
        ps.Tick(1.0f);
        ps.Tick(1.0f);
        EXPECT_EQ(ps.AliveCount(), 0) << c.name;
        ASSERT_FALSE(engine().log.empty());
        EXPECT_EQ(engine().log.back(),
                  std::string("Particle system file ") + c.name + " " + c.why + "; it emits nothing.");
    }
}

TEST(ParticleSeedTest, SameSeedOnTheEngineGivesSameBirths) {
    HGE* hge = hgeCreate(HGE_VERSION);
    hgeParticleSettings s = Steady(50, -1.0f);
    s.fSpread = 6.0f;
    s.fSpeedMin = 10;
    s.fSpeedMax = 100;
    auto run = [&] {
        hge->Random_Seed(1234);
        hgeParticleSystem ps(s);
        ps.StartAt(10, 10);
        // The first tick gives 25 births, so particle 7 exists; the second moves them, which
        // brings the drawn speeds and directions into the compared location.
        ps.Tick(0.5f);
        ps.Tick(0.5f);
        return ps.Particle(7).vecLocation;
    };
    const hgeVector a = run(), b = run();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    hge->Release();
}

}  // namespace

namespace {

TEST_F(ParticleTest, SampleSparkleFileRuns) {
    hgeParticleSystem ps(LARKSPUR_SOURCE_DIR "/assets/particles/sparkle.psi", sprite());
    EXPECT_EQ(ps.info.nEmission, 120);
    EXPECT_FLOAT_EQ(ps.info.fLifetime, -1.0f);
    ps.StartAt(100, 100);
    // One second at 120 births per second. Some particles may have died by then, so the check is a
    // lower bound.
    for (int i = 0; i < 60; ++i) ps.Tick(1.0f / 60);
    EXPECT_GT(ps.AliveCount(), 50);
    ps.Draw();
    EXPECT_EQ(engine().TakeQuads().size(), static_cast<std::size_t>(ps.AliveCount()));
}

}  // namespace
