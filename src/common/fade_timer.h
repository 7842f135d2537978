// The timing of a fade in or out: its length and the time it has left. The
// alpha rises from 0 to 1 as a fade in runs and falls from 1 to 0 as a fade
// out runs. The dialogs, the hints, the splash pictures and the screens'
// fade share it; each drives it from its own frame and states.
#pragma once

class FadeTimer {
public:
    // A fade of that many seconds with no time left: not running.
    explicit FadeTimer(float length = 0.0f) : m_length(length) {}

    // A fade of that many seconds at its beginning.
    static FadeTimer Started(float length) {
        FadeTimer timer(length);
        timer.Start();
        return timer;
    }

    // From its beginning: the whole length left.
    void Start() { m_left = m_length; }
    // The same with a new length.
    void Start(float length) {
        m_length = length;
        m_left = length;
    }
    // From its beginning unless time is left: a fade turned round before its
    // end runs for the time the other one had left.
    void Resume() {
        if (Ended()) m_left = m_length;
    }
    // No time left.
    void Stop() { m_left = 0.0f; }
    // Another timing that borrows the timer (a dialog's shake) sets its
    // own time left.
    void SetLeft(float seconds) { m_left = seconds; }
    // Takes the frame's time off the time left, which may go below 0.
    void Advance(float dt) { m_left -= dt; }

    float Length() const { return m_length; }
    float Left() const { return m_left; }
    // No time left (or less than none, or no number).
    bool Ended() const { return !(m_left > 0.0f); }
    // Run past its end: less than no time left.
    bool Overrun() const { return m_left < 0.0f; }

    // The alpha for the time left, between 0 and 1: 1 - left / length
    // fading in, left / length fading out.
    float Alpha(bool in) const {
        const float part = m_left / m_length;
        const float alpha = in ? 1.0f - part : part;
        if (!(alpha > 0.0f)) return 0.0f;
        if (alpha > 1.0f) return 1.0f;
        return alpha;
    }

private:
    float m_length;
    float m_left = 0.0f;
};
