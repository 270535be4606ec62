/*
 * Ignores SIGXFSZ for the whole process, its threads and exec'd programs included.
 */
#include "platform/text/file_size_limit.h"

#include <signal.h>

namespace molva::text {

void treatFileSizeLimitAsWriteError() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace molva::text
