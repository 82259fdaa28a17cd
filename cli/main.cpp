// velmora-cli: runs Velmora's commands without a window.
//   velmora-cli session [FILE]      JSON events in, JSON state out
//   velmora-cli COMMAND [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T] [options]

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/cli_input.h"
#include "cli/command_mode.h"
#include "cli/headless_desk.h"
#include "cli/session.h"
#include "commands/register_all.h"
#include "core/messages.h"

using namespace velmora;

namespace {

// The session from a file ("-": standard input), read in pieces while it is
// parsed.
nlohmann::json runSessionFile(const std::string& file) {
    if (file == "-") return runSessionFrom(STDIN_FILENO, executableFolder());
    // A named pipe waits for its writer a bounded time, as in command mode.
    const int fd = cli::openForReading(file);
    if (fd < 0 && errno == ETIMEDOUT)
        throw UsageError("cannot read " + file + ": no program wrote into the named pipe within " +
                         std::to_string(cli::kPipeWaitSeconds) + " seconds");
    if (fd < 0) throw UsageError("cannot read " + file + ": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return runSessionFrom(fd, executableFolder(), file);
}

// Writes the state as dump(2) would, straight to the stream: the text of a
// large state is never held whole a second time.
void writeState(const nlohmann::json& state, std::ostream& out) {
    nlohmann::detail::serializer<nlohmann::json> s(nlohmann::detail::output_adapter<char>(out), ' ',
                                                   nlohmann::json::error_handler_t::replace);
    s.dump(state, true, false, 2);
    out << "\n" << std::flush;
}

// Out of memory: the message, then the end at once. The usual exit would wait
// for OpenBLAS to join worker threads that a small address space may never
// have let start.
[[noreturn]] void outOfMemory() {
    std::cerr << "velmora-cli: " << msg::localize(msg::kOutOfMemory, cli::messageLanguage()) << "\n" << std::flush;
    std::cout.flush();
    std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
#ifdef M_MMAP_THRESHOLD
    // Blocks of 1 MiB and more are mapped on their own and go back to the
    // system when freed. Without a fixed threshold glibc raises it after the
    // first large free, and the heap then keeps the pages of freed texts and
    // work arrays resident through the rest of the run.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the file size limit fails and is reported
    Registry registry;
    registerAll(registry);
    try {
        // A session is the same in every language: --lang before "session"
        // is taken (and must name a language) and changes nothing.
        int first = 1;
        std::optional<std::string> lang;
        while (first < argc) {
            const std::string_view a = argv[first];
            if (a == "--lang" && first + 1 < argc && std::string_view(argv[first + 1]) != "session") {
                lang = argv[first + 1];
                first += 2;
            } else if (a.starts_with("--lang=")) {
                lang = std::string(a.substr(7));
                first += 1;
            } else {
                break;
            }
        }
        if (first < argc && std::string(argv[first]) == "session") {
            if (lang && !parseLanguage(*lang)) return cli::runCommandMode(registry, argc, argv, std::cout, std::cerr);
            if (argc - first > 2) throw UsageError("usage: velmora-cli session [FILE]");
            nlohmann::json state = runSessionFile(argc - first == 2 ? argv[first + 1] : "-");
            writeState(state, std::cout);
            if (!std::cout) throw UsageError("cannot write the state to standard output");
            return 0;
        }
        return cli::runCommandMode(registry, argc, argv, std::cout, std::cerr);
    } catch (const UsageError& e) {
        std::cerr << "velmora-cli: " << e.what() << "\n";
        return 2;
    } catch (const std::bad_alloc&) {
        outOfMemory();
    } catch (const std::length_error&) {
        outOfMemory();
    } catch (const std::exception& e) {
        std::cerr << "velmora-cli: " << e.what() << "\n";
        return 2;
    }
}
