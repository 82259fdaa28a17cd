/*
 * Start-up of the workspace, and the lookup of the executable's folder.
 */
#include "core/workspace.h"

#include <filesystem>
#include <system_error>

#include "core/messages.h"

namespace velmora {

void Workspace::startUp(const std::string& programFolder, int capacity) {
    appPath = programFolder;
    // With the default capacity of 200, each store is 201 x 201 and the root table is 4 x 201.
    MatA.replace(capacity, capacity);
    MatB.replace(capacity, capacity);
    MatC.replace(capacity, capacity);
    rootTbl.replace(3, capacity);
    memATate = memAYoko = memBTate = memBYoko = memCTate = memCYoko = capacity;
    mainCaption = msg::kTitle;
}

std::string executableFolder() {
    std::error_code ec;
    // If the link cannot be read, the current directory is returned instead.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

}  // namespace velmora
