/*
 * Finds the PNG helper program and runs it as a child process, feeding it one drawing pass as JSON
 * through a pipe on its standard input. savePng takes a helper path such as the one pngRenderer
 * returns, writes the whole JSON text, closes the pipe so the helper sees the end of input, and
 * then waits for it. Only the helper's exit status decides success; its output and error streams
 * go to /dev/null.
 */
#include "cli/png_helper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "cli/cli_text.h"
#include "cli/descriptors.h"
#include "core/messages.h"
#include "core/workspace.h"

extern char** environ;

namespace velmora::cli {

std::string pngRenderer() {
    // The program's own folder is tried before the libexec folder relative to it, so a helper in a
    // build folder is found before an installed one.
    for (const std::string& folder : {executableFolder(), executableFolder() + "/" VELMORA_LIBEXEC_FROM_BIN}) {
        const std::string path = folder + "/velmora-graph-png";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

void savePng(const std::string& renderer, const std::string& file, const std::vector<GraphOp>& ops) {
    const std::string json = graphOpsJson(ops);
    int fds[2];
    // Both ends are close-on-exec, but the dup2 action gives the child a copy on standard input
    // without that flag. The child's copy of the write end closes at exec; if it stayed open, the
    // helper would never see the end of its input.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw InputError(fill(msg::kCliPngFailed, file));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = renderer, target = file;
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    bool ok = spawned == 0;
    if (ok) {
        // A helper that stops early must not end this program with SIGPIPE.
        auto previous = std::signal(SIGPIPE, SIG_IGN);
        writeAll(fds[1], json);  // the helper's exit status tells whether the image was written
        std::signal(SIGPIPE, previous);
    }
    ::close(fds[1]);
    int status = 0;
    if (ok) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) throw InputError(fill(msg::kCliPngFailed, file));
}

}  // namespace velmora::cli
