#pragma once
// Errors of the window layer. A property that refuses a value throws and keeps its old value,
// so a handler that passes over failing steps wraps each step in its own try.
#include <stdexcept>
#include <string>

namespace molva::ui {

struct UiError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value a property cannot take (negative size, LargeChange outside 1..32767, a list index
// outside the list, a size change of a maximised window).
struct PropertyError : UiError {
    using UiError::UiError;
};

// A folder or drive that does not exist or cannot be read.
struct PathError : UiError {
    PathError(const std::string& what, std::string path_) : UiError(what), path(std::move(path_)) {}
    std::string path;
};

}  // namespace molva::ui
