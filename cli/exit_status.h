#pragma once
// velmora-cli's exit status for a command that Ctrl+C stopped.

namespace velmora::cli {

inline constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as shells report it

}  // namespace velmora::cli
