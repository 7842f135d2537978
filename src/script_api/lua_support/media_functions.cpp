// The table "hge": audio, the cursor, resources and particles.
#include "common/common.h"
#include "crush.h"
#include "engine/hge.h"
#include "gui_common_controls/acontrol.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgesprite.h"
#include "lua_support/args.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/text.h"
#include "managers/audio_manager/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/entity_manager/entity_manager.h"
#include "managers/resourse_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "script_api/lua_support/control_lookup.h"
#include "script_api/lua_support/hge_table.h"

#include <iterator>
#include <memory>
#include <string>

namespace hge_api {

namespace {

// The process-wide objects; a script that runs before one exists (while the
// first scripts load) gets a failure instead of a null dereference.
template <class T>
T& Need(T* object, const char* what) {
    // The dereference below relies on CRUSH not returning. The message is built around `what`, so
    // a caller passes a bare noun: "audio manager" gives "there is no audio manager yet."
    if (object == nullptr) CRUSH(std::string("there is no ") + what + " yet.");
    return *object;
}
// The global is read anew at each call, so a script that failed because the manager was missing
// can succeed later, once the manager exists.
AudioManager& Audio() { return Need(g_audioManager, "audio manager"); }
CursorManager& Cursors() { return Need(g_cursorManager, "cursor manager"); }
ResourseManager& Resources() { return Need(g_resourceManager, "resource manager"); }

// Shared body of the integer volume setters; the state picks which volume is written. The script's
// number becomes an integer and goes to the engine as it is.
int SetVolume(lua_State* L, hgeIntState state) {
    g_hge->System_SetState(state, ArgTruncated(L, 1));
    return 0;
}

int GetVolume(lua_State* L, hgeIntState state) {
    lua_pushinteger(L, g_hge->System_GetState(state));
    return 1;
}


// A voice line's length from the script table of lengths, for a line the
// engine gave no length for.
float ScriptReplicLength(const std::string& name) {
    // Stays 0 if the call stores nothing. The format "s>d" stands for one string in and one double
    // out.
    double length = 0.0;
    lua_call_function("GetReplicLength", "s>d", name.c_str(), &length);
    // Takes the call's one result off the stack. This helper gets no lua_State of its own, so it
    // works on g_luaState, the global one.
    lua_pop(g_luaState, 1);
    return static_cast<float>(length);
}

}  // namespace

// These wrappers exist because HgeFunction::Of takes a plain lua_CFunction as its template
// argument, which leaves no room for the extra state parameter.
int set_music_volume(lua_State* L) { return SetVolume(L, HGE_MUSVOLUME); }
int get_music_volume(lua_State* L) { return GetVolume(L, HGE_MUSVOLUME); }
int set_sound_volume(lua_State* L) { return SetVolume(L, HGE_FXVOLUME); }
int get_sound_volume(lua_State* L) { return GetVolume(L, HGE_FXVOLUME); }
int set_stream_volume(lua_State* L) { return SetVolume(L, HGE_STREAMVOLUME); }
int get_stream_volume(lua_State* L) { return GetVolume(L, HGE_STREAMVOLUME); }

int set_charecters_volume(lua_State* L) {
    // This volume is a float held by the audio manager, unlike the integer engine states set
    // above.
    Audio().SetCharactersVolume(ArgFloat(L, 1));
    return 0;
}

int cursor_hide(lua_State* L) {
    Cursors().Hide(ArgBool(L, 1));
    return 0;
}

int cursor_add(lua_State* L) {
    const std::string name = ArgText(L, 1), animationName = ArgText(L, 2);
    hgeAnimation* animation = Resources().GetAnimation(animationName);
    // No time, 0 and anything that is not a number: never replay.
    float replay = HasArg(L, 3) ? ArgFloat(L, 3) : 0.0f;
    // So cursor_add("a", "b") reads 0.0 and passes -1.0, while a third argument of 2.5 is passed
    // on as 2.5.
    if (replay == 0.0f) replay = -1.0f;
    // The manager gets a shared pointer to the new cursor, which carries both the animation
    // pointer and the name it was looked up by.
    Cursors().Add(std::make_shared<Helpers::Cursor>(name, animation, replay, animationName));
    return 0;
}

int cursor_select(lua_State* L) {
    Cursors().Select(ArgText(L, 1));
    return 0;
}

int cursor_show_system(lua_State* L) {
    Cursors().ShowSystem(ArgBool(L, 1));
    return 0;
}

int cursor_disable_buttons(lua_State* L) {
    Cursors().DisableButtons(ArgBool(L, 1));
    return 0;
}

int load_res_group(lua_State* L) {
    Resources().LoadResGroup(ArgTruncated(L, 1));
    return 0;
}

int free_res_group(lua_State* L) {
    Resources().FreeResGroup(ArgTruncated(L, 1));
    return 0;
}

int music_play(lua_State* L) {
    const std::string name = ArgText(L, 1);
    // The volume counts only together with the delay.
    const bool full = ArgCount(L) >= 3;
    // With two arguments the second is ignored: music_play("a", 50) passes -1 and 5.0, as
    // music_play("a") does, while music_play("a", 50, 2) passes 50 and 2.0.
    const int volume = full ? ArgTruncated(L, 2) : -1;
    const float delay = full ? ArgFloat(L, 3) : 5.0f;
    Audio().MusicPlay(name, volume, delay);
    return 0;
}

int music_get_name(lua_State* L) {
    PushText(L, Audio().MusicGetName());
    return 1;
}

int music_stop(lua_State*) {
    Audio().MusicStop();
    return 0;
}

int music_fade_out(lua_State*) {
    Audio().MusicFadeOut();
    return 0;
}

int ambient_load(lua_State* L) {
    Audio().AmbientLoad(ArgText(L, 1));
    return 0;
}

int ambient_play(lua_State*) {
    Audio().AmbientPlay();
    return 0;
}

int ambient_unload(lua_State*) {
    Audio().AmbientUnload();
    return 0;
}

int effect_play(lua_State* L) {
    Audio().PlayEffect(ArgText(L, 1));
    return 0;
}

int effect_play_get_length(lua_State* L) {
    // One call both starts the effect and gives its length, so a script that wants the length must
    // not call effect_play as well, or it asks for the sound twice.
    lua_pushnumber(L, Audio().PlayEffectGetLength(ArgText(L, 1)));
    return 1;
}

int effect_play_replic(lua_State* L) {
    const std::string name = ArgText(L, 1);
    float length = Audio().PlayReplic(name);
    // The exact comparison works because -1 is a marker and not a computed length. Other values, 0
    // included, go to the script unchanged. The fallback runs script code, after the line has been
    // handed to the audio manager.
    if (length == -1.0f) length = ScriptReplicLength(name);
    lua_pushnumber(L, length);
    return 1;
}

int effect_fadeout_replic(lua_State* L) {
    // Without an argument the fade-out gets 0.4. An explicit 0 counts as given and is passed on.
    Audio().FadeOutReplic(HasArg(L, 1) ? ArgFloat(L, 1) : 0.4f);
    return 0;
}

int effect_stop_replic(lua_State*) {
    Audio().StopReplic();
    return 0;
}

int sprite_get_rect(lua_State* L) {
    const std::string name = ArgText(L, 1);
    const hgeSprite* sprite = Resources().GetSprite(name);
    // An unknown name is a failure here, since there is no rectangle to return; fire_particles
    // below ignores an unknown name instead.
    if (sprite == nullptr) CRUSH("Can't get sprite rect by name: " + name);
    float x = 0, y = 0, width = 0, height = 0;
    sprite->SourceRect(&x, &y, &width, &height);
    // The push order is the order of the script's results: x, y, width, height. The returned 4
    // must match the number of values pushed.
    for (float value : {x, y, width, height}) lua_pushnumber(L, value);
    return 4;
}

int fire_particles(lua_State* L) {
    const hgeParticleSystem* system = Resources().GetParticleSystem(ArgText(L, 1));
    // An unknown system or a missing particle manager makes the call do nothing. The position
    // arguments are read only once both exist.
    if (system != nullptr && g_particleManager != nullptr) {
        g_particleManager->Spawn(system->info, ArgFloat(L, 2), ArgFloat(L, 3));
    }
    return 0;
}

int fire_particles_magic(lua_State* L) {
    // Unlike fire_particles, this fails when its manager is missing. The manager is asked for at
    // each call and not kept.
    Need(MagicParticlesManagerNow(), "magic particles manager").Fire(ArgText(L, 1), ArgFloat(L, 2), ArgFloat(L, 3));
    return 0;
}

int fire_particles_for_control(lua_State* L) {
    AControl* control = get_control_by_id<AControl>(ArgText(L, 1));
    // The shared pointer keeps the entity alive while its particles are started. A control without
    // such an entity is left alone, with no failure.
    const std::shared_ptr<Entity> entity = control->FindGraphicsEntity(ArgText(L, 2));
    if (!entity) return 0;
    if (hgeParticleSystem* particles = entity->GetParticles()) {
        particles->Start();
    } else {
        // An entity without an ordinary particle system is taken to hold magic particles, and the
        // third argument is read on this path alone.
        entity->GetMagicParticles().Start(ArgBool(L, 3));
    }
    return 0;
}

int switch_resources(lua_State* L) {
    Resources().SwitchResources(ArgText(L, 1));
    return 0;
}

// This area's functions of the table "hge", each with its index in the table's order.
constexpr HgeFunction kEntries[] = {
    HGE_FUNCTION(13, set_music_volume),
    HGE_FUNCTION(14, get_music_volume),
    HGE_FUNCTION(15, set_sound_volume),
    HGE_FUNCTION(16, get_sound_volume),
    HGE_FUNCTION(17, set_stream_volume),
    HGE_FUNCTION(18, get_stream_volume),
    HGE_FUNCTION(19, set_charecters_volume),
    HGE_FUNCTION(20, cursor_hide),
    HGE_FUNCTION(21, cursor_add),
    HGE_FUNCTION(22, cursor_select),
    HGE_FUNCTION(23, cursor_show_system),
    HGE_FUNCTION(24, cursor_disable_buttons),
    HGE_FUNCTION(44, load_res_group),
    HGE_FUNCTION(45, free_res_group),
    HGE_FUNCTION(46, music_play),
    HGE_FUNCTION(47, music_get_name),
    HGE_FUNCTION(48, music_stop),
    HGE_FUNCTION(49, music_fade_out),
    HGE_FUNCTION(50, ambient_load),
    HGE_FUNCTION(51, ambient_play),
    HGE_FUNCTION(52, ambient_unload),
    HGE_FUNCTION(53, effect_play),
    HGE_FUNCTION(54, effect_play_get_length),
    HGE_FUNCTION(55, effect_play_replic),
    HGE_FUNCTION(56, effect_fadeout_replic),
    HGE_FUNCTION(57, effect_stop_replic),
    HGE_FUNCTION(61, sprite_get_rect),
    HGE_FUNCTION(108, fire_particles),
    HGE_FUNCTION(109, fire_particles_magic),
    HGE_FUNCTION(110, fire_particles_for_control),
    HGE_FUNCTION(112, switch_resources),
};

}  // namespace hge_api

// Defined outside hge_api because the header declares it at global scope. The returned pointer
// stays valid for the whole run, as the array has static storage; being constexpr, kEntries is
// local to its source file, so other area files can use the same name.
HgeArea hge_media_area() { return {hge_api::kEntries, std::size(hge_api::kEntries)}; }
