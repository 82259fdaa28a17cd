#pragma once
// The two errors of velmora-cli that end a run with exit status 2.

#include <stdexcept>

namespace velmora {

// A malformed session or command line: velmora-cli exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace cli {

// A file or input that cannot be used; what() is one Japanese line without
// the program name. The caller exits with 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cli
}  // namespace velmora
