#pragma once
// What a window of the program needs from the desk that made it. The desk
// passes itself when it creates a window; the window knows nothing else of it.

namespace velmora {

class Program;

class FormHost {
public:
    // The program whose handlers the window's controls run; nullptr when none is attached.
    virtual Program* program() const = 0;
    // Whether a running command is letting the windows handle their events
    // (its progress is being watched): widget events must not start another command then.
    virtual bool commandRunning() const = 0;
    // While on, a message box with the same text as the last one shown is not shown again.
    virtual void holdRepeatedMessage(bool on) = 0;

protected:
    ~FormHost() = default;
};

}  // namespace velmora
