/*
 * Plays one of several named animation sequences and lets Lua handlers choose what comes next.
 * Load fills the object from a Lua table and subscribes it to the player's events; it has to run
 * before Play, which refuses an object without sequences. Update calls one handler when the
 * current sequence has run out, and OnEvent calls another when a subscribed event arrives. Both go
 * through RunHandler, whose text answer stops or pauses the animation or names the sequence to
 * start. The destructor takes the subscriptions back.
 */
#include "managers/entity_manager/animation_ex.h"

#include "crush.h"
#include "event_system.h"
#include "helpers/gfx/hgeanimation.h"
#include "iscreen.h"
#include "lua_support/fields.h"
#include "lua_support/global_function.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "managers/resource_fields.h"
#include "player.h"
#include "screen_registry.h"

namespace {

// The keys Load reads, for its warnings about fields; a key newly read there belongs here too.
// "on_event" is of any kind because Load tests its type itself and refuses a wrong one.
const FieldSpecs kKeys = {
    {"name", FieldKind::kText},
    {"on_finish_sequence", FieldKind::kText},
    {"on_event", FieldKind::kAny},
    {"sequences", FieldKind::kTable},
};

const FieldSpecs kEventKeys = {
    {"event_names", FieldKind::kAny},
    {"handler", FieldKind::kText},
    {"check_location", FieldKind::kFlag},
};

const FieldSpecs kSequenceKeys = {
    {"name", FieldKind::kText},
    {"hge_anim", FieldKind::kText},
};

}  // namespace

AnimationEx::AnimationEx() : Object("no id") {}

// The player was given a plain pointer to this object, so every subscription has to be withdrawn
// before the object goes. Without a player there is nothing to withdraw from.
AnimationEx::~AnimationEx() {
    if (g_player == nullptr) return;
    for (const std::string& name : m_eventNames) g_player->RemoveListener(name, this);
}

// Expects the animation's table on top of the Lua stack and leaves the stack as it found it: each
// field pushed below is popped again before the next is read.
void AnimationEx::Load(lua_State* L, const std::string& screenName) {
    m_screenName = screenName;
    const std::string name = lua_get_field_string(L, "name", "");
    if (name.empty()) CRUSH("anim_ex don't have 'name' tag" + lua_owner_context());
    SetName(name);
    // What the animation belongs to: the entity (or item) being loaded, or
    // else the screen.
    const std::string outer = lua_field_owner();
    // Used in the messages below: "door" loaded for screen "hall" with no outer owner reads
    // "anim_ex 'door' of screen 'hall'".
    const std::string owner = "anim_ex '" + name + "' of " + (outer.empty() ? "screen '" + screenName + "'" : outer);
    lua_warn_about_fields(L, {&kKeys}, owner);
    lua_warn_about_subtable_fields(L, "on_event", kEventKeys, owner);
    m_finishHandler = lua_get_field_string(L, "on_finish_sequence", "");

    // A missing "on_event" is fine and means no subscriptions; anything else that is not a table
    // is refused.
    lua_getfield(L, -1, "on_event");
    if (lua_istable(L, -1)) {
        Subscribe(L);
    } else if (!lua_isnil(L, -1)) {
        CRUSH("'on_event' of anim_ex name: '" + name + "' is not a table. (" + owner + ")");
    }
    lua_pop(L, 1);

    lua_getfield(L, -1, "sequences");
    if (lua_istable(L, -1)) {
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            // Entries are read by number from 1, so a hole in the list arrives as nil and is
            // refused, not skipped.
            lua_rawgeti(L, -1, i);
            if (!lua_istable(L, -1)) CRUSH("error in sequence in anim_ex name: '" + name + "'. (" + owner + ")");
            Sequence sequence;
            sequence.name = lua_get_field_string(L, "name", "");
            if (sequence.name.empty()) {
                CRUSH("no 'name' tag in anim_ex sequence. (sequence " + std::to_string(i) + " of " + owner + ")");
            }
            const std::string sequenceOwner = "sequence '" + sequence.name + "' of " + owner;
            lua_warn_about_fields(L, {&kSequenceKeys}, sequenceOwner);
            hgeAnimation* animation = lua_get_field_animation(L, "hge_anim");
            // Two different mistakes end here: no "hge_anim" at all, or a name that no animation
            // has. The text is read again to tell them apart.
            if (animation == nullptr) {
                const std::string animationName = lua_get_field_string(L, "hge_anim", "");
                if (animationName.empty()) {
                    CRUSH("anim_ex with name: '" + name + "' don't have 'hge_anim' (" + sequenceOwner + ")");
                }
                CRUSH("'hge_anim' of " + sequenceOwner + " names no animation: '" + animationName + "'.");
            }
            // A copy of its own, so that playing or halting this sequence does not move the frame
            // of others using the same resource.
            sequence.animation = std::make_shared<hgeAnimation>(*animation);
            m_sequences.push_back(sequence);
            // Drops the entry, which puts the "sequences" table back on top for the next
            // lua_rawgeti.
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    // Nothing could ever be played or drawn without a sequence.
    if (m_sequences.empty()) CRUSH("anim_ex with name: '" + name + "' has no sequences. (" + owner + ")");
    Stop();
}

// With the "on_event" table on the stack top.
void AnimationEx::Subscribe(lua_State* L) {
    lua_getfield(L, -1, "event_names");
    if (!lua_istable(L, -1)) CRUSH("can't find 'event_names' element.");
    // Only animations with "on_event" need the player, and for them it must exist before Load.
    CRUSH_ASSERT(g_player != nullptr, "no player to subscribe to events.");
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, i);
        std::string eventName;
        if (!lua_value_text(L, -1, eventName)) CRUSH("event name " + std::to_string(i) + " of anim_ex name: '" + GetName() + "' is not a text.");
        lua_pop(L, 1);
        g_player->AddListener(eventName, this);
        // Remembered for two uses: the destructor unsubscribes by these names, and OnEvent accepts
        // no others.
        m_eventNames.push_back(eventName);
    }
    // The list of names must go first, because the two reads below expect the "on_event" table on
    // top.
    lua_pop(L, 1);
    m_eventHandler = lua_get_field_string(L, "handler", "");
    m_checkLocation = lua_get_field_bool(L, "check_location", false);
}

// Starts over from frame 0 every time, also after Pause; a halted sequence is not resumed from
// where it stood.
void AnimationEx::Play() {
    hgeAnimation* animation = CurrentAnimation();
    CRUSH_ASSERT(animation != nullptr, "anim_ex without sequences can't play.");
    animation->ShowFrame(0);
    animation->Start();
    m_state = kPlaying;
}

// Acts only on a playing animation. The halted state is still drawn by Render, so the frame
// reached stays on screen.
void AnimationEx::Pause() {
    if (m_state != kPlaying) return;
    m_state = kHalted;
    if (hgeAnimation* animation = CurrentAnimation()) animation->Halt();
}

// The same as Pause: a stopped animation remains visible.
void AnimationEx::Stop() { Pause(); }

void AnimationEx::FindSequence(const std::string& name) {
    // A name that no sequence has leaves the current one as it was.
    for (std::size_t i = 0; i < m_sequences.size(); ++i) {
        // With duplicate names the first one wins. This only selects; the caller has to call Play
        // to start the sequence.
        if (m_sequences[i].name == name) {
            m_current = static_cast<int>(i);
            return;
        }
    }
    CRUSH("can't find sequence with name '" + name + "'.");
}

void AnimationEx::Update(float dt) {
    if (m_state != kPlaying) return;
    hgeAnimation* animation = CurrentAnimation();
    if (animation == nullptr) return;
    animation->Advance(dt);
    // Without a finish handler the state stays kPlaying and the animation goes on being drawn
    // after its end. With one, "stop" and "pause" leave that state and a sequence name restarts
    // play, so the handler is not called again for the same run.
    if (animation->IsRunning() || m_finishHandler.empty()) return;
    RunHandler(m_finishHandler, GetName(), CurrentSequenceName());
}

void AnimationEx::Render(float x, float y, float rotation, float scale) {
    if (m_state != kPlaying && m_state != kHalted) return;
    if (hgeAnimation* animation = CurrentAnimation()) animation->DrawTransformed(x, y, rotation, scale, scale);
}

hgeAnimation* AnimationEx::CurrentAnimation() const {
    // Also covers an empty list, as before Load, so callers get a null pointer and not an access
    // past the end.
    if (m_current < 0 || static_cast<std::size_t>(m_current) >= m_sequences.size()) return nullptr;
    return m_sequences[static_cast<std::size_t>(m_current)].animation.get();
}

const std::string& AnimationEx::CurrentSequenceName() const {
    // The function returns a reference, so the empty name must outlive the call.
    static const std::string none;
    if (m_current < 0 || static_cast<std::size_t>(m_current) >= m_sequences.size()) return none;
    return m_sequences[static_cast<std::size_t>(m_current)].name;
}

void AnimationEx::OnEvent(Event* event) {
    bool subscribed = false;
    for (const std::string& name : m_eventNames) subscribed = subscribed || name == event->GetName();
    // An event outside the subscribed names means a mistake in the wiring, and is refused even
    // when there is no handler to call.
    if (!subscribed) CRUSH("OnEvent call with error event type: " + event->GetName());
    if (m_eventHandler.empty()) return;
    if (m_checkLocation) {
        const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
        // Having no current screen counts as being elsewhere, so the event is dropped without
        // calling the handler.
        if (!screen || screen->GetId() != m_screenName) return;
    }
    RunHandler(m_eventHandler, event->GetName(), event->GetText());
}

void AnimationEx::RunHandler(const std::string& handler, const std::string& first, const std::string& second) {
    // The handler may drop the entity's hold on this animation (switching its
    // drawing, say); it lives on until the handler's answer has been acted on.
    const std::shared_ptr<AnimationEx> keepAlive = weak_from_this().lock();
    lua_State* L = g_luaState;
    CRUSH_ASSERT(L != nullptr, "no Lua state for anim_ex handler.");
    LUA_PUSH_GLOBAL_FUNCTION(L, handler, "can't find global function by name:" + handler);
    PushText(L, first);
    PushText(L, second);
    // Two arguments, one result: for a finished sequence the animation's and the sequence's names,
    // for an event its name and its text.
    lua_call_direct(L, 2, 1);
    std::string answer;
    // The answer is copied into a string before the pop, after which Lua may free its own text.
    const bool isText = lua_value_text(L, -1, answer);
    lua_pop(L, 1);
    if (!isText) CRUSH("handler '" + handler + "' of anim_ex name: '" + GetName() + "' answered no text.");

    // These two words are taken before sequence names, so a sequence called "stop" or "pause"
    // can't be reached by an answer. An answer of "idle" selects the sequence "idle" and plays it
    // from frame 0.
    if (answer == "stop") {
        Stop();
    } else if (answer == "pause") {
        Pause();
    } else {
        FindSequence(answer);
        Play();
    }
}
