#pragma once
// Errors that stop a command. The dispatch boundary shows the message in one
// message box and puts every text back as it was before the command began.

#include <stdexcept>
#include <string>

#include "core/messages.h"

namespace velmora {

enum class Icon { None, Exclamation };

class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message, std::string title = msg::kTitle,
                          Icon icon = Icon::None)
        : std::runtime_error(message), title_(std::move(title)), icon_(icon) {}
    const std::string& title() const { return title_; }
    Icon icon() const { return icon_; }

private:
    std::string title_;
    Icon icon_;
};

// A value that is infinite or not a number was about to be written into a text.
class NonFiniteError : public CommandError {
public:
    NonFiniteError();
};

// Throws NonFiniteError unless x is finite. Commands call it before they write.
void requireFinite(double x);

}  // namespace velmora
