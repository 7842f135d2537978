// A scripted animation of several named frame animations ("sequences"), one
// of them current. Script handlers decide what follows when the current
// sequence ends and when a subscribed event is fired: stop, pause, or play
// another sequence by name.
#pragma once

#include "event_system.h"
#include "object.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

class hgeAnimation;

class AnimationEx : public Object, public IEventListener, public std::enable_shared_from_this<AnimationEx> {
public:
    enum State { kNotStarted = 0, kPlaying = 1, kHalted = 2 };

    struct Sequence {
        std::string name;
        std::shared_ptr<hgeAnimation> animation;  // the animation's own copy
    };

    AnimationEx();
    // Drops every event subscription it made.
    ~AnimationEx() override;

    // Reads the "animation_ex" table on the stack top, which stays there.
    void Load(lua_State* L, const std::string& screenName);
    // Starts the current sequence from its first frame.
    void Play();
    // Pause and Stop both halt a playing animation on its current frame.
    void Pause();
    void Stop();
    // Makes the first sequence of that name current.
    void FindSequence(const std::string& name);
    void Update(float dt);
    // Draws the current frame unless the animation has not been started.
    void Render(float x, float y, float rotation, float scale);
    // The current sequence's animation; null when there are no sequences.
    hgeAnimation* CurrentAnimation() const;
    void OnEvent(Event* event) override;

    int GetState() const { return m_state; }
    const std::string& CurrentSequenceName() const;

private:
    void Subscribe(lua_State* L);
    // Calls the global script function with two texts and acts on its answer.
    void RunHandler(const std::string& handler, const std::string& first, const std::string& second);

    int m_state = kNotStarted;
    std::vector<Sequence> m_sequences;
    int m_current = 0;
    std::string m_finishHandler;
    std::string m_eventHandler;
    std::vector<std::string> m_eventNames;
    bool m_checkLocation = false;
    std::string m_screenName;
};
