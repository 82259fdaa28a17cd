// velmora-cli: runs Velmora's commands without a window.
//   velmora-cli session [FILE]      JSON events in, JSON state out
//   velmora-cli COMMAND [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T] [options]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <string>

#include "cli/command_mode.h"
#include "cli/headless_desk.h"
#include "cli/session.h"
#include "commands/register_all.h"

using namespace velmora;

namespace {

// Reads a whole file ("-": standard input). A regular file is read into one
// allocation of its size; a pipe grows by doubling. A read error ends the text
// where it stopped, as an end of file would.
std::string readAll(const std::string& file) {
    const bool stdIn = file == "-";
    const int fd = stdIn ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw UsageError("cannot read " + file);
    std::string text;
    struct stat st {};
    std::size_t size = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= 0 && st.st_size > at) size = static_cast<std::size_t>(st.st_size - at);
    }
    // One byte beyond the size shows the end without a second allocation.
    text.resize(size + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) text.resize(text.size() < 65536 ? 65536 : 2 * text.size());
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (!stdIn) ::close(fd);
    text.resize(used);
    return text;
}

// Writes the state as dump(2) would, straight to the stream: the text of a
// large state is never held whole a second time.
void writeState(const nlohmann::json& state, std::ostream& out) {
    nlohmann::detail::serializer<nlohmann::json> s(nlohmann::detail::output_adapter<char>(out), ' ',
                                                   nlohmann::json::error_handler_t::replace);
    s.dump(state, true, false, 2);
    out << "\n" << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the file size limit fails and is reported
    Registry registry;
    registerAll(registry);
    try {
        if (argc >= 2 && std::string(argv[1]) == "session") {
            if (argc > 3) throw UsageError("usage: velmora-cli session [FILE]");
            nlohmann::json state = runSession(readAll(argc == 3 ? argv[2] : "-"), executableFolder());
            writeState(state, std::cout);
            if (!std::cout) throw UsageError("cannot write the state to standard output");
            return 0;
        }
        return cli::runCommandMode(registry, argc, argv, std::cout, std::cerr);
    } catch (const UsageError& e) {
        std::cerr << "velmora-cli: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "velmora-cli: " << e.what() << "\n";
        return 2;
    }
}
