// velmora-cli: runs Velmora's commands without a window.
//   velmora-cli session [FILE]      JSON events in, JSON state out
//   velmora-cli COMMAND [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T] [options]

#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/command_mode.h"
#include "cli/headless_desk.h"
#include "cli/session.h"
#include "commands/register_all.h"

using namespace velmora;

namespace {

std::string readAll(const std::string& file) {
    if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError("cannot read " + file);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
            std::string text = readAll(argc == 3 ? argv[2] : "-");
            nlohmann::json state = runSession(text, executableFolder());
            std::cout << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n" << std::flush;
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
