#pragma once
// A file-size limit (ulimit -f, as quotas and batch set-ups impose) ends a process that writes
// past it with SIGXFSZ, unsaved work and all. Every program ignores the signal at its start, so
// such a write fails with EFBIG and takes the path of every failed write: its message, and a
// file the user keeps left as it was.
namespace molva::text {

// Idempotent; call first thing in main.
void treatFileSizeLimitAsWriteError();

}  // namespace molva::text
