#include "commands/standard_streams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool OccupyClosedStandardStreams()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is this one. Read-only either way: reading gives the end of input at once,
        // and a write fails as it would have.
        const int taken = open("/dev/null", O_RDONLY);
        if (taken != descriptor) {
            if (taken != -1)
                close(taken);
            return false;
        }
    }
    return true;
}
