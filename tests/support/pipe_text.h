#pragma once
// What a child process writes into a pipe, read until every writer has closed it; the read end
// is closed afterwards.
#include <string>

#include <unistd.h>

namespace molva::testing {

inline std::string readPipeToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

}  // namespace molva::testing
