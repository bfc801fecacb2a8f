// The one clock game code may read: real time, or a virtual time that headless runs set with
// --now and that the frame loop advances by each frame's dt. Beside the Unix time it keeps a
// monotonic time for measuring: input time stamps, audio readings, the game clock of a song.
#pragma once

namespace engine {

class Clock {
public:
    static Clock& getInstance();

    // Unix time in seconds, with a fractional part.
    double now() const;
    // Seconds that never run backwards, from an arbitrary start: the real steady clock, or, on a
    // virtual clock, the time the frames have run (the Director adds each frame's dt).
    double monotonic() const;
    // The real steady clock, whatever the mode; safe from any thread (the audio device stamps
    // its buffers with it).
    static double steadySeconds();

    // From here on the Unix time only moves when advance() is called. A virtual monotonic time
    // goes with it unless the frames follow real time (a window started with a fixed date).
    void useVirtual(double unixSeconds, bool virtualMonotonic = true);
    void useReal();
    bool isVirtual() const { return m_virtual; }
    bool isMonotonicVirtual() const { return m_virtualMonotonic; }
    void advance(double seconds);
    // Moves the virtual clock to a given time, forwards or back.
    void set(double unixSeconds);
    // The Director's step at the start of every frame: moves a virtual monotonic time.
    void advanceFrame(double seconds);

private:
    Clock() = default;
    bool m_virtual = false;
    bool m_virtualMonotonic = false;
    double m_virtualNow = 0.0;
    double m_virtualMonotonicNow = 0.0;
};

} // namespace engine
