// The one clock game code may read: real time, or a virtual time that headless runs set with
// --now and that the frame loop advances by each frame's dt.
#pragma once


namespace engine {

class Clock {
public:
    static Clock& getInstance();

    // Unix time in seconds, with a fractional part.
    double now() const;

    // From here on time only moves when advance() is called.
    void useVirtual(double unixSeconds);
    void useReal();
    bool isVirtual() const { return m_virtual; }
    void advance(double seconds);
    // Moves the virtual clock to a given time, forwards or back.
    void set(double unixSeconds);

private:
    Clock() = default;
    bool m_virtual = false;
    double m_virtualNow = 0.0;
};

} // namespace engine
