/*
 * Checks the resource library from script text to finished objects, against a fake engine whose
 * files and images are held in memory. A test fills engine().files and engine().images first,
 * because a library parses its script while it is constructed. It then reads the parsed
 * descriptions through Desc, or calls getters such as Sprite and Font, which create objects on
 * demand. What happened is judged from the records the fake engine keeps: log, loads, calls and
 * freed. These grow through a test, so log and calls are cleared where only later entries matter.
 */
#include "tests/support/fake_hge.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/gfx/hgedistort.h"
#include "helpers/text/hgefont.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/resources/hgeresource.h"
#include "helpers/text/hgestrings.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ResourceLibraryTest : public FakeEngineTest {
protected:
    // The cast is unchecked, so T has to be the structure that belongs to kind, such as RSprite
    // with RES_SPRITE. FindDesc gives null for a name it doesn't know, and that null is passed on
    // as it is.
    template <class T>
    T* Desc(hgeResourceLibrary& rm, int kind, const char* name) {
        return static_cast<T*>(rm.FindDesc(kind, name));
    }
    // Log lines written while the script is loaded into a new library.
    std::vector<std::string> Reports(const std::string& script) {
        // The script goes in before the library is built, and the log is emptied so that only this
        // load counts. The library is gone once the function returns, so a test that wants its
        // descriptions too must load the script again.
        engine().files["a.res"] = script;
        engine().log.clear();
        hgeResourceLibrary rm("a.res");
        return engine().log;
    }
    std::size_t Count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
    }
};

// A particle-system record that emits ten particles a second for ever, each
// living one second.
std::string ParticleRecord() {
    // Bytes not written below stay zero. The record is assembled by offset, and putF copies each
    // float with memcpy, which works at any alignment.
    unsigned char b[128] = {};
    auto putF = [&](std::size_t at, float f) { std::memcpy(b + at, &f, 4); };
    // Sets the lowest byte of a little-endian count; the bytes above it are already zero, so it
    // reads as 10.
    b[4] = 10;
    putF(8, -1.0f);
    putF(12, 1.0f);
    putF(16, 1.0f);
    putF(64, 1.0f);
    putF(68, 1.0f);
    for (std::size_t at = 88; at < 120; at += 4) putF(at, 1.0f);
    // The length is given because the record starts with a zero byte, and a string built from the
    // pointer alone would come out empty.
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

TEST_F(ResourceLibraryTest, EveryKindReadsItsParametersAndDefaults) {
    // Definitions appear with their parameters set, and several kinds again with an empty block to
    // show the defaults. A colon names a base of the same kind, whose parameters the new block
    // starts from. Names may be bare or quoted, and a block may run over lines.
    engine().files["a.res"] = R"(
Resource raw { filename = data.bin resgroup = 3 }
Texture tex { filename = "pics/a.png" mipmap = true resgroup = 1 }
Texture bare { }
Sound click { filename = click.wav }
Music song { filename = song.xm amplify = 80 }
Music quiet { }
Stream theme { filename = theme.ogg }
Target rt { size = 320, 200 zbuffer = true }
Target rt0 { }
Sprite empty { }
Sprite a { texture = tex rect = 1, 2, 30, 40 hotspot = 15, 20 blendmode = COLORADD, NOZWRITE
           color = C0FF0000 zorder = 0.25 flip = true, false resgroup = 2 }
Sprite b : a { rect = 5, 6, 7, 8 }
Sprite c { blendmode = ALPHAADD }
Animation walk { texture = tex frames = 8 fps = 24.5 mode = REVERSE, PINGPONG rect = 0, 0, 16, 16 }
Animation still { mode = NOLOOP }
Font f { filename = f.fnt color = 80FFFFFF scale = 2 proportion = 0.5 tracking = 1.5 spacing = 1.25
         rotation = 0.1 zorder = 0.3 mipmap = true blendmode = COLORADD }
Font f0 { }
Particle fire { filename = fire.psi sprite = a resgroup = 2 }
Distortion water { texture = tex rect = 0, 0, 64, 32 mesh = 9, 5 color = FF00FF00 zorder = 0.1 blendmode = ZWRITE }
Distortion water0 { }
StringTable text { filename = "text.txt" }
Resource raw2 : raw { }
Texture tex2 : tex { }
Music song2 : song { }
Target rt2 : rt { }
Animation walk2 : walk { fps = 6 }
Font f2 : f { }
Particle fire2 : fire { }
Distortion water2 : water { }
StringTable text2 : text { }
)";
    hgeResourceLibrary rm("a.res");
    EXPECT_TRUE(engine().log.empty()) << engine().log.front();

    EXPECT_STREQ("data.bin", Desc<RResource>(rm, RES_RESOURCE, "raw")->filename);
    EXPECT_EQ(3, Desc<RResource>(rm, RES_RESOURCE, "raw")->resgroup);
    RTexture* tex = Desc<RTexture>(rm, RES_TEXTURE, "tex");
    EXPECT_STREQ("pics/a.png", tex->filename);
    EXPECT_TRUE(tex->mipmap);
    EXPECT_EQ(1, tex->resgroup);
    EXPECT_STREQ("", Desc<RTexture>(rm, RES_TEXTURE, "bare")->filename);
    EXPECT_FALSE(Desc<RTexture>(rm, RES_TEXTURE, "bare")->mipmap);
    EXPECT_STREQ("click.wav", Desc<REffect>(rm, RES_EFFECT, "click")->filename);
    EXPECT_EQ(80, Desc<RMusic>(rm, RES_MUSIC, "song")->amplify);
    EXPECT_EQ(50, Desc<RMusic>(rm, RES_MUSIC, "quiet")->amplify);
    EXPECT_STREQ("theme.ogg", Desc<RStream>(rm, RES_STREAM, "theme")->filename);
    RTarget* rt = Desc<RTarget>(rm, RES_TARGET, "rt");
    EXPECT_EQ(320, rt->width);
    EXPECT_EQ(200, rt->height);
    EXPECT_TRUE(rt->zbuffer);
    RTarget* rt0 = Desc<RTarget>(rm, RES_TARGET, "rt0");
    EXPECT_EQ(256, rt0->width);
    EXPECT_EQ(256, rt0->height);
    EXPECT_FALSE(rt0->zbuffer);

    RSprite* empty = Desc<RSprite>(rm, RES_SPRITE, "empty");
    EXPECT_STREQ("", empty->texname);
    EXPECT_EQ(0.0f, empty->w);
    // The default blend value is 2. The checks below show how flags alter it: COLORADD adds 1,
    // ZWRITE adds 4, ALPHAADD takes the 2 away, and NOZWRITE leaves the 4 out.
    EXPECT_EQ(2, empty->blend);
    EXPECT_EQ(0xFFFFFFFFu, empty->color);
    EXPECT_EQ(0.5f, empty->z);
    RSprite* a = Desc<RSprite>(rm, RES_SPRITE, "a");
    EXPECT_EQ(3, a->blend);
    EXPECT_EQ(0xC0FF0000u, a->color);
    EXPECT_TRUE(a->bXFlip);
    EXPECT_FALSE(a->bYFlip);
    RSprite* b = Desc<RSprite>(rm, RES_SPRITE, "b");
    // b copies a's parameters but keeps its own name and rect. Texture, group, colour, blend,
    // depth, hot spot and flip all come from a.
    EXPECT_STREQ("b", b->name);
    EXPECT_STREQ("tex", b->texname);
    EXPECT_EQ(2, b->resgroup);
    EXPECT_EQ(0xC0FF0000u, b->color);
    EXPECT_EQ(3, b->blend);
    EXPECT_EQ(0.25f, b->z);
    EXPECT_EQ(15.0f, b->hotx);
    EXPECT_EQ(20.0f, b->hoty);
    EXPECT_TRUE(b->bXFlip);
    EXPECT_EQ((std::vector<float>{5, 6, 7, 8}), (std::vector<float>{b->tx, b->ty, b->w, b->h}));
    EXPECT_EQ(0, Desc<RSprite>(rm, RES_SPRITE, "c")->blend);

    RAnimation* walk = Desc<RAnimation>(rm, RES_ANIMATION, "walk");
    EXPECT_EQ(8, walk->frames);
    EXPECT_EQ(24.5f, walk->fps);
    // Looping is on by default and counts 4, REVERSE adds 1 and PINGPONG adds 2, which makes 7.
    // NOLOOP below takes the 4 away and leaves 0.
    EXPECT_EQ(7, walk->mode);
    RAnimation* still = Desc<RAnimation>(rm, RES_ANIMATION, "still");
    EXPECT_EQ(1, still->frames);
    EXPECT_EQ(12.0f, still->fps);
    EXPECT_EQ(0, still->mode);

    RFont* f = Desc<RFont>(rm, RES_FONT, "f");
    EXPECT_EQ(0x80FFFFFFu, f->color);
    EXPECT_EQ(2.0f, f->scale);
    EXPECT_EQ(0.5f, f->proportion);
    EXPECT_EQ(1.5f, f->tracking);
    EXPECT_EQ(1.25f, f->spacing);
    // 0.1 has no exact binary form, so a small rounding difference from the parser is allowed.
    // Values such as 0.5 and 1.25 are exact and compare with EXPECT_EQ.
    EXPECT_FLOAT_EQ(0.1f, f->rotation);
    EXPECT_EQ(3, f->blend);
    EXPECT_TRUE(f->mipmap);
    RFont* f0 = Desc<RFont>(rm, RES_FONT, "f0");
    EXPECT_EQ(1.0f, f0->scale);
    EXPECT_EQ(1.0f, f0->spacing);
    EXPECT_EQ(0.0f, f0->tracking);
    EXPECT_EQ(2, f0->blend);

    RParticle* fire = Desc<RParticle>(rm, RES_PARTICLE, "fire");
    EXPECT_STREQ("fire.psi", fire->filename);
    EXPECT_STREQ("a", fire->spritename);
    EXPECT_EQ(2, fire->resgroup);
    RDistort* water = Desc<RDistort>(rm, RES_DISTORT, "water");
    EXPECT_EQ(9, water->cols);
    EXPECT_EQ(5, water->rows);
    EXPECT_EQ(6, water->blend);
    EXPECT_EQ(0xFF00FF00u, water->color);
    RDistort* water0 = Desc<RDistort>(rm, RES_DISTORT, "water0");
    // The default mesh is 2 x 2, the smallest that encloses a cell; a mesh of one column is
    // refused when the grid is created.
    EXPECT_EQ(2, water0->cols);
    EXPECT_EQ(2, water0->rows);
    EXPECT_STREQ("text.txt", Desc<RStringTable>(rm, RES_STRTABLE, "text")->filename);

    // A base gives every parameter of its kind, the group included.
    EXPECT_EQ(3, Desc<RResource>(rm, RES_RESOURCE, "raw2")->resgroup);
    RTexture* tex2 = Desc<RTexture>(rm, RES_TEXTURE, "tex2");
    EXPECT_STREQ("pics/a.png", tex2->filename);
    EXPECT_TRUE(tex2->mipmap);
    EXPECT_EQ(1, tex2->resgroup);
    EXPECT_EQ(80, Desc<RMusic>(rm, RES_MUSIC, "song2")->amplify);
    EXPECT_EQ(200, Desc<RTarget>(rm, RES_TARGET, "rt2")->height);
    EXPECT_TRUE(Desc<RTarget>(rm, RES_TARGET, "rt2")->zbuffer);
    RAnimation* walk2 = Desc<RAnimation>(rm, RES_ANIMATION, "walk2");
    EXPECT_STREQ("tex", walk2->texname);
    EXPECT_EQ(16.0f, walk2->w);
    EXPECT_EQ(8, walk2->frames);
    EXPECT_EQ(7, walk2->mode);
    EXPECT_EQ(6.0f, walk2->fps);
    RFont* f2 = Desc<RFont>(rm, RES_FONT, "f2");
    EXPECT_STREQ("f.fnt", f2->filename);
    EXPECT_EQ(0x80FFFFFFu, f2->color);
    EXPECT_FLOAT_EQ(0.3f, f2->z);
    EXPECT_EQ(1.25f, f2->spacing);
    RParticle* fire2 = Desc<RParticle>(rm, RES_PARTICLE, "fire2");
    EXPECT_STREQ("a", fire2->spritename);
    EXPECT_EQ(2, fire2->resgroup);
    RDistort* water2 = Desc<RDistort>(rm, RES_DISTORT, "water2");
    EXPECT_STREQ("tex", water2->texname);
    EXPECT_EQ(9, water2->cols);
    EXPECT_EQ(0xFF00FF00u, water2->color);
    EXPECT_EQ(32.0f, water2->h);
    EXPECT_STREQ("text.txt", Desc<RStringTable>(rm, RES_STRTABLE, "text2")->filename);

    // Kinds have separate name spaces; script entries are gone after loading.
    EXPECT_EQ(nullptr, rm.FindDesc(RES_SPRITE, "tex"));
    EXPECT_EQ(nullptr, rm.FindDesc(RES_SCRIPT, "a.res"));
}

TEST_F(ResourceLibraryTest, ScriptErrorsAreReportedAndParsingGoesOn) {
    const std::vector<std::string> log = Reports(
        "Sprite a { rect = 1, 2, 3, 4 frames = 3 fps = 2 zorder = 0.75 }\n"  // 1
        "Sprite a { rect = 9, 9, 9, 9 }\n"                                     // 2
        "Sprite b : nobase { blendmode = COLORADD, LOOP, ZWRITE }\n"           // 3
        "garbage more garbage\n"                                               // 4
        "Sprite c \"{\" } garbage\n"                                           // 5
        "Sprite d { color = FF00FF00\n"                                        // 6
        "Texture d { filename = d.png }\n"                                     // 7
        "Sprite e { 12 junk } Sprite f { }\n"                                  // 8
        "Sprite g {");                                                         // 9
    EXPECT_EQ((std::vector<std::string>{
                  "a.res, line 1: Unsupported resource parameter 'frames'.",
                  "a.res, line 1: Unsupported resource parameter 'fps'.",
                  "a.res, line 2: Resource 'a' of the same type already has been defined.",
                  "a.res, line 3: Base resource 'nobase' is not defined.",
                  "a.res, line 3: Unsupported value 'LOOP'.",
                  "a.res, line 4: Unrecognized resource specificator 'garbage'.",
                  "a.res, line 5: Illegal resource syntax, '{' found; '{' expected.",
                  "a.res, line 7: '}' missed, 'Texture' encountered.",
                  "a.res, line 8: Unsupported resource parameter '12'.",
                  "a.res, line 9: '}' missed, '<EOF>' encountered.",
              }),
              log);

    // Reports has destroyed its library, so much the same script is loaded again to look at what
    // survived the errors.
    engine().files["a.res"] =
        "Sprite a { rect = 1, 2, 3, 4 frames = 3 fps = 2 zorder = 0.75 }\n"
        "Sprite a { rect = 9, 9, 9, 9 }\n"
        "Sprite b : nobase { blendmode = COLORADD, LOOP, ZWRITE }\n"
        "Sprite d { color = FF00FF00\nTexture d { filename = d.png }\n"
        "Sprite e { 12 junk } Sprite f { }";
    hgeResourceLibrary rm("a.res");
    RSprite* a = Desc<RSprite>(rm, RES_SPRITE, "a");
    EXPECT_EQ(3.0f, a->w);      // the first definition stays
    EXPECT_EQ(0.75f, a->z);     // parameters after the skipped ones are read
    // The unknown base and the LOOP flag are passed over: 2 by default, 1 for COLORADD and 4 for
    // ZWRITE make 7.
    EXPECT_EQ(7, Desc<RSprite>(rm, RES_SPRITE, "b")->blend);
    EXPECT_EQ(0xFF00FF00u, Desc<RSprite>(rm, RES_SPRITE, "d")->color);
    EXPECT_STREQ("d.png", Desc<RTexture>(rm, RES_TEXTURE, "d")->filename);
    EXPECT_NE(nullptr, rm.FindDesc(RES_SPRITE, "e"));
    EXPECT_NE(nullptr, rm.FindDesc(RES_SPRITE, "f"));
}

// A value that is missing or not written as its kind is reported on the
// line of its parameter, naming the block; the block reads on, so nothing
// else is reported.
TEST_F(ResourceLibraryTest, ValueErrorsNameTheBlockAndTheLineOfTheParameter) {
    // For missing numbers a report gives the count wanted, the count found and the word that
    // stopped the reading. For bad values it gives what was used instead: the nine digits
    // FF0000001 lose their first one and become F0000001, and ZZZZZZZZ falls back to the default
    // FFFFFFFF.
    struct Case {
        const char* script;
        const char* report;
    } cases[] = {
        {"Sprite sun { texture = t\n  rect = 0, 0\n  resgroup = 3 }\nSprite next { }",
         "a.res, line 2: Sprite 'sun': rect needs 4 numbers but has 2 ('resgroup' follows); the missing ones keep "
         "their defaults."},
        {"Sprite s {\n hotspot = 5\n}",
         "a.res, line 2: Sprite 's': hotspot needs 2 numbers but has 1 ('}' follows); the missing ones keep their "
         "defaults."},
        {"Target t { size = 64 zbuffer = true }",
         "a.res, line 1: Target 't': size needs 2 whole numbers but has 1 ('zbuffer' follows); the missing ones keep "
         "their defaults."},
        {"Sprite s { zorder =\n}",
         "a.res, line 1: Sprite 's': zorder needs 1 number but has 0 ('}' follows); the missing ones keep their "
         "defaults."},
        {"Sprite s { texture = }", "a.res, line 1: Sprite 's': texture needs a name, '}' found."},
        {"Sprite s { rect = a, 0, 1, 1 }", "a.res, line 1: Sprite 's': rect value 'a' is not a number; read as 0."},
        {"Texture t { mipmap = 1 }",
         "a.res, line 1: Texture 't': mipmap value '1' is not true or false; read as false."},
        {"Font ink {\n color = ZZZZZZZZ }",
         "a.res, line 2: Font 'ink': color value 'ZZZZZZZZ' is not a colour of 1 to 8 hexadecimal digits; read as "
         "FFFFFFFF."},
        {"Sprite s { color = FF0000001 }",
         "a.res, line 1: Sprite 's': color value 'FF0000001' is not a colour of 1 to 8 hexadecimal digits; read as "
         "F0000001."},
        {"Animation bird { frames = 0 }",
         "a.res, line 1: Animation 'bird': frames = 0 is fewer than 1; it plays 1 frame."},
    };
    for (const Case& c : cases) {
        // The whole log is compared, so a second report fails the case too; the script is printed
        // to tell which case it was.
        EXPECT_EQ(Reports(c.script), std::vector<std::string>{c.report}) << c.script;
    }

    engine().files["a.res"] = cases[0].script;
    hgeResourceLibrary rm("a.res");
    const RSprite* sun = Desc<RSprite>(rm, RES_SPRITE, "sun");
    // The word that cut the rect short is not lost: it is still read as a parameter. The rect is
    // all zeros, two given and two by default.
    EXPECT_EQ(3, sun->resgroup);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), (std::vector<float>{sun->tx, sun->ty, sun->w, sun->h}));
    EXPECT_NE(nullptr, rm.FindDesc(RES_SPRITE, "next"));

    // A flag list that meets the end of its block ends there.
    EXPECT_TRUE(Reports("Sprite s { blendmode = }\nSprite t { }").empty());
}

// What a definition makes but cannot make well is reported with the
// definition's name, script and line; the object is made all the same.
TEST_F(ResourceLibraryTest, ObjectsMadeBadlyNameTheirDefinition) {
    // The strip is 96 x 32 and holds three 32 x 32 frames, which the reports count from 1. So box
    // with 30 frames goes wrong from frame 4, fits ends exactly at the edge, and many, whose rect
    // starts at 32, has room for two and goes wrong from frame 3.
    engine().images["strip.png"] = {96, 32};
    engine().files["a.res"] =
        "Texture broken { filename = lost.png }\n"                                               // 1
        "Sprite back { texture = no_such_texture }\n"                                            // 2
        "Sprite torn { texture = broken }\n"                                                     // 3
        "Animation box { texture = strip.png rect = 0, 0, 32, 32 frames = 30 }\n"                // 4
        "Animation fits { texture = strip.png rect = 0, 0, 32, 32 frames = 3 }\n"                // 5
        "Animation many { texture = strip.png rect = 32, 0, 32, 32 frames = 1000000000 }\n"      // 6
        "Distortion pond { texture = no_pond mesh = 4, 4 }\n"                                    // 7
        "Target huge { size = 100000, 100000 }\n"                                                // 8
        "Font ink { filename = uix.fnt }\n";                                                      // 9
    hgeResourceLibrary rm("a.res");
    // Parsing only stores descriptions, so none of these faults shows yet. Each is found when a
    // getter below creates its object, and the expected log follows the order of those calls.
    ASSERT_TRUE(engine().log.empty()) << engine().log.front();

    EXPECT_NE(nullptr, rm.Sprite("back"));
    EXPECT_NE(nullptr, rm.Sprite("torn"));
    EXPECT_NE(nullptr, rm.Animation("box"));
    EXPECT_NE(nullptr, rm.Animation("fits"));
    EXPECT_NE(nullptr, rm.Animation("many"));
    EXPECT_NE(nullptr, rm.DistortionGrid("pond"));
    // A target that can't be created gives handle 0, while the other definitions here still give
    // an object.
    EXPECT_EQ(0u, rm.RenderTarget("huge"));
    EXPECT_NE(nullptr, rm.Font("ink"));
    // The wording separates two causes: 'no_such_texture' is tried as a resource and then as a
    // file, while 'broken' is a defined texture whose file does not load.
    EXPECT_EQ((std::vector<std::string>{
                  "Sprite 'back' of a.res, line 2: its texture 'no_such_texture' is neither a texture resource nor "
                  "a file that loads; it is drawn without one.",
                  "Sprite 'torn' of a.res, line 3: its texture 'broken' can't be loaded; it is drawn without one.",
                  "Animation 'box' of a.res, line 4: frames 4 to 30 of its 30 lie outside its texture 'strip.png' "
                  "(96 x 32).",
                  "Animation 'many' of a.res, line 6: frames 3 to 1000000000 of its 1000000000 lie outside its "
                  "texture 'strip.png' (96 x 32).",
                  "Distortion 'pond' of a.res, line 7: its texture 'no_pond' is neither a texture resource nor a "
                  "file that loads; it is drawn without one.",
                  "Target 'huge' of a.res, line 8: no render target of 100000 x 100000 could be created.",
                  "Font uix.fnt can't be read; nothing is drawn with it (used by Font 'ink' of a.res, line 9).",
              }),
              engine().log);
}

TEST_F(ResourceLibraryTest, IncludesAreParsedOncePerLoad) {
    engine().files["main.res"] = "Include \"part.res\"\nInclude missing.res\nSprite after { }";
    engine().files["part.res"] = "Include main.res\nTexture t { filename = t.png }";
    hgeResourceLibrary rm("main.res");
    EXPECT_EQ((std::vector<std::string>{"part.res, line 1: Script 'main.res' already has been parsed.",
                                        "main.res, line 2: Script 'missing.res' not found."}),
              engine().log);
    EXPECT_NE(nullptr, rm.FindDesc(RES_TEXTURE, "t"));
    EXPECT_NE(nullptr, rm.FindDesc(RES_SPRITE, "after"));

    // Loading again after a switch parses the scripts anew.
    engine().log.clear();
    rm.SwitchScript("main.res");
    // The same two reports and no more: had the switch kept the old definitions, t and after would
    // have been reported as defined twice.
    EXPECT_EQ(2u, engine().log.size());
    EXPECT_NE(nullptr, rm.FindDesc(RES_TEXTURE, "t"));
    // A second load into the same library meets names it already has.
    rm.LoadScript("part.res");
    EXPECT_EQ("part.res, line 2: Resource 't' of the same type already has been defined.", engine().log.back());

    engine().log.clear();
    // A missing top-level script has no including line to name, so its report lacks the file and
    // line prefix.
    hgeResourceLibrary none("nothing.res");
    EXPECT_EQ((std::vector<std::string>{"Script 'nothing.res' not found."}), engine().log);
}

TEST_F(ResourceLibraryTest, GettersRegisterFilesInTheirGroup) {
    engine().images["pics/t.png"] = {32, 16};
    engine().files["data.bin"] = "bytes";
    engine().files["a.wav"] = "RIFF";
    // This library has no script: getters such as Texture and RawData treat a name they don't know
    // as a file name and load it.
    hgeResourceLibrary rm;

    const HTEXTURE t = rm.Texture("pics/t.png", 4);
    ASSERT_NE(0u, t);
    // The second call finds the registered entry, so the file is loaded once and the group stays
    // 4.
    EXPECT_EQ(t, rm.Texture("pics/t.png"));
    EXPECT_EQ(1u, engine().loads.size());
    RTexture* desc = Desc<RTexture>(rm, RES_TEXTURE, "pics/t.png");
    EXPECT_STREQ("pics/t.png", desc->filename);
    EXPECT_EQ(4, desc->resgroup);

    EXPECT_EQ(0u, rm.Texture("none.png"));
    EXPECT_EQ(nullptr, rm.FindDesc(RES_TEXTURE, "none.png"));
    // The comparison reads up to a zero byte, so it relies on one following the five bytes of
    // data.
    EXPECT_STREQ("bytes", static_cast<const char*>(rm.RawData("data.bin")));
    EXPECT_NE(0u, rm.Effect("a.wav"));
    EXPECT_EQ(0u, rm.Music("none.xm"));
    EXPECT_EQ(0u, rm.Stream("none.ogg"));
    // Targets and sprites are not made from files, so a name that only a file or a texture has
    // gives 0 or null.
    EXPECT_EQ(0u, rm.RenderTarget("a.wav"));
    EXPECT_EQ(nullptr, rm.Sprite("pics/t.png"));

    // A text table differs from the getters above: a missing file gives an empty table, which is
    // registered, so the second call returns the same one.
    hgeTextTable* table = rm.TextTable("none.txt", 2);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(0u, table->Count());
    EXPECT_EQ(table, rm.TextTable("none.txt"));

    // Names past 127 characters are cut, for the lookup and for the file.
    const std::string longName(200, 'x');
    // Only the first 127 of the 200 characters count. The image is stored under the cut name, the
    // load record shows that name, and a 201-character name with the same beginning finds the same
    // entry.
    engine().images[longName.substr(0, 127)] = {8, 8};
    const HTEXTURE cut = rm.Texture(longName.c_str());
    ASSERT_NE(0u, cut);
    EXPECT_EQ(longName.substr(0, 127), engine().loads.back());
    EXPECT_EQ(cut, rm.Texture((longName + "y").c_str()));
    EXPECT_TRUE(engine().log.empty());
}

TEST_F(ResourceLibraryTest, PreloadAndUnloadByGroup) {
    engine().images["a.png"] = {64, 64};
    engine().files["song.xm"] = "xm";
    engine().files["a.res"] = R"(
Texture ta { filename = a.png resgroup = 1 }
Sprite sa { texture = ta rect = 0, 0, 8, 8 resgroup = 1 }
Music song { filename = song.xm resgroup = 2 amplify = 70 }
Target rt { resgroup = 2 size = 64, 32 }
Texture tb { filename = missing.png resgroup = 3 }
Sprite sb { texture = ta resgroup = 3 }
)";
    hgeResourceLibrary rm("a.res");
    EXPECT_TRUE(rm.PreloadGroup(1));
    // ta and sa both need a.png, yet it is loaded once, since the sprite uses the texture
    // resource. Texture loads appear in loads, while calls records music and target work.
    EXPECT_EQ((std::vector<std::string>{"a.png"}), engine().loads);
    EXPECT_TRUE(engine().calls.empty());
    hgeSprite* sa = rm.Sprite("sa");
    ASSERT_NE(nullptr, sa);
    EXPECT_EQ(rm.Texture("ta"), sa->TextureHandle());

    EXPECT_TRUE(rm.PreloadGroup(2));
    EXPECT_EQ((std::vector<std::string>{"Music_Load song.xm", "Music_SetAmplification 70", "Target_Create 64 32"}),
              engine().calls);

    // Group 3's texture fails: the preload stops there, before its sprite.
    EXPECT_FALSE(rm.PreloadGroup(3));
    // A handle of 0 means the sprite has not been created; the getter on the next line still makes
    // it on demand.
    EXPECT_EQ(0u, Desc<RSprite>(rm, RES_SPRITE, "sb")->handle);
    EXPECT_NE(nullptr, rm.Sprite("sb"));

    engine().calls.clear();
    rm.UnloadGroup(2);
    EXPECT_EQ((std::vector<std::string>{"Music_Free song.xm", "Target_Free target"}), engine().calls);
    EXPECT_NE(0u, Desc<RTexture>(rm, RES_TEXTURE, "ta")->handle);

    rm.UnloadGroup(1);
    EXPECT_EQ(1u, engine().freed.size());
    EXPECT_EQ(0u, Desc<RSprite>(rm, RES_SPRITE, "sa")->handle);
    // Unloading keeps the descriptions, so the getter rebuilds the sprite and loads its texture
    // again. That is the second load of a.png counted below; the first was the preload.
    hgeSprite* again = rm.Sprite("sa");
    ASSERT_NE(nullptr, again);
    EXPECT_NE(0u, again->TextureHandle());
    EXPECT_EQ(2u, std::count(engine().loads.begin(), engine().loads.end(), "a.png"));

    // A failed music load still gets its amplification.
    engine().calls.clear();
    // Group 2 was unloaded above, so song has no handle and the getter must load it again, now
    // without a file.
    engine().files.erase("song.xm");
    EXPECT_EQ(0u, rm.Music("song"));
    EXPECT_EQ((std::vector<std::string>{"Music_Load song.xm", "Music_SetAmplification 70"}), engine().calls);
}

TEST_F(ResourceLibraryTest, CreatedObjectsCarryTheirParameters) {
    engine().images["a.png"] = {64, 64};
    engine().files["a.res"] = R"(
Texture ta { filename = a.png }
Sprite s { texture = ta rect = 16, 0, 16, 32 hotspot = 8, 16 color = C0FF0000 zorder = 0.25 blendmode = COLORADD
           flip = true, false }
Animation walk { texture = ta rect = 0, 0, 16, 16 frames = 4 fps = 8 mode = REVERSE }
Distortion water { texture = ta rect = 0, 0, 64, 64 mesh = 3, 3 color = FF00FF00 zorder = 0.1 }
Distortion flat { mesh = 1, 4 }
Distortion huge { mesh = 8, 88888888 resgroup = 2 }
Sprite plain { }
)";
    hgeResourceLibrary rm("a.res");
    hgeSprite* s = rm.Sprite("s");
    ASSERT_NE(nullptr, s);
    // Colour and depth belong to the corners of the quad, so one corner of each stands for the
    // four.
    EXPECT_EQ(0xC0FF0000u, s->VertexColor(2));
    EXPECT_EQ(0.25f, s->VertexZ(3));
    EXPECT_EQ(3, s->Blend());
    float x, y, w, h;
    s->HotSpot(&x, &y);
    EXPECT_EQ(8.0f, x);
    EXPECT_EQ(16.0f, y);
    bool fx, fy;
    s->Mirror(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    s->SourceRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<float>{16, 0, 16, 32}), (std::vector<float>{x, y, w, h}));

    hgeAnimation* walk = rm.Animation("walk");
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ(4, walk->FrameCount());
    EXPECT_EQ(5, walk->PlayMode());
    EXPECT_EQ(nullptr, rm.Animation("s"));

    hgeDistortionGrid* water = rm.DistortionGrid("water");
    ASSERT_NE(nullptr, water);
    EXPECT_EQ(rm.Texture("ta"), water->TextureHandle());
    // A 3 x 3 mesh has indices 0 to 2, so 1, 1 is the middle vertex and 2, 2 the last.
    EXPECT_EQ(0xFF00FF00u, water->GetVertexColor(1, 1));
    EXPECT_EQ(0.1f, water->GetVertexZ(2, 2));

    // One column of vertices encloses no cell, so no grid is made and the log names the
    // definition.
    EXPECT_EQ(nullptr, rm.DistortionGrid("flat"));
    ASSERT_FALSE(engine().log.empty());
    EXPECT_NE(std::string::npos, engine().log.back().find("'flat'"));
    // A grid far too large is refused before any memory is asked for it.
    EXPECT_FALSE(rm.PreloadGroup(2));
    // huge is alone in group 2, so its failure fails the preload. The getter then tries again and
    // fails again: 8 x 88888888 would be 711111104 vertices.
    EXPECT_EQ(nullptr, rm.DistortionGrid("huge"));
    EXPECT_NE(std::string::npos, engine().log.back().find("'huge' not created: distortion grid of 8 x 88888888 is too large"))
        << engine().log.back();

    hgeSprite* plain = rm.Sprite("plain");
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(0u, plain->TextureHandle());
    EXPECT_EQ(0xFFFFFFFFu, plain->VertexColor(0));
    EXPECT_EQ(2, plain->Blend());
}

TEST_F(ResourceLibraryTest, ParticleSystemsOutliveTheGroupOfTheirSprite) {
    engine().images["spark.png"] = {16, 16};
    engine().files["fire.psi"] = ParticleRecord();
    engine().files["a.res"] = R"(
Sprite spark { texture = spark.png rect = 0, 0, 16, 16 resgroup = 1 }
Particle fire { filename = fire.psi sprite = spark resgroup = 1 }
Particle lost { filename = fire.psi sprite = nosuchsprite }
)";
    hgeResourceLibrary rm("a.res");
    ASSERT_TRUE(rm.PreloadGroup(1));
    // The copy shares the sprite of the library's system, so it can still draw after the library
    // drops both. It has to be made before the unload.
    hgeParticleSystem copy(*rm.ParticleSystem("fire"));
    rm.UnloadGroup(1);
    EXPECT_EQ(nullptr, Desc<RSprite>(rm, RES_SPRITE, "spark")->object);
    EXPECT_EQ(1u, engine().freed.size());  // the texture the sprite registered in its group

    copy.Start();
    copy.Tick(0.5f);
    // Empties the quad record, so that only what copy draws is counted.
    engine().TakeQuads();
    copy.Draw();
    // Ten particles a second for half a second make five, and none has reached the end of its
    // one-second life.
    EXPECT_EQ(5u, engine().TakeQuads().size());

    // A system whose sprite no resource defines draws nothing.
    hgeParticleSystem* lost = rm.ParticleSystem("lost");
    ASSERT_NE(nullptr, lost);
    // The system is still created, only without a sprite, so the calls below run with a null one.
    EXPECT_EQ(nullptr, lost->info.sprite);
    lost->Start();
    lost->Tick(0.5f);
    lost->Draw();
    EXPECT_TRUE(engine().TakeQuads().empty());
}

TEST_F(ResourceLibraryTest, FontsGetColourAlphaFactorAndLayout) {
    engine().images["font.png"] = {64, 64};
    engine().files["f.fnt"] = "[HGEFONT]\nBitmap=font.png\nChar=\"A\",0,0,8,8,0,0\n";
    engine().files["a.res"] = R"(
Font f { filename = f.fnt color = 80FFFFFF zorder = 0.25 scale = 2 proportion = 0.5 tracking = 1.5 spacing = 1.25
         rotation = 0.5 blendmode = COLORADD }
)";
    hgeResourceLibrary rm("a.res");
    hgeFont* f = rm.Font("f");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0x80FFFFFFu, f->Tint());
    // The alpha byte 80 of the colour is 128 of 255, about 0.5. It stays in the tint and is also
    // given as a factor.
    EXPECT_FLOAT_EQ(128.0f / 255.0f, f->AlphaFactor());
    EXPECT_EQ(0.25f, f->Depth());
    EXPECT_EQ(3, f->Blend());
    EXPECT_EQ(2.0f, f->GlyphScale());
    EXPECT_EQ(0.5f, f->Proportion());
    EXPECT_EQ(1.5f, f->Tracking());
    EXPECT_EQ(1.25f, f->Spacing());
    EXPECT_EQ(0.5f, f->Rotation());
}

}  // namespace
