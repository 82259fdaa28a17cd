#pragma once
// Descriptors of velmora-cli: the standard ones closed when it started, paths
// that name a descriptor of this program, and whole writes.

#include <string>
#include <string_view>

namespace velmora::cli {

// Holds each standard descriptor (0, 1, 2) that was closed at start open on
// /dev/null, so that no file this program opens takes its number; it is
// remembered as closed, and reading or writing it is refused all the same.
void holdClosedStandardDescriptors();

// Whether the standard descriptor `fd` was closed when the program started.
bool standardClosed(int fd);

// The number N of a path "/dev/fd/N" or "/proc/self/fd/N"; -1 for any other path.
int numberedDescriptor(std::string_view path);

// Writes all bytes to a descriptor; false with errno set when a write fails.
bool writeAll(int fd, std::string_view bytes);

}  // namespace velmora::cli
