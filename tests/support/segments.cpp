/*
 * Reads the kernel's table of System V shared memory and keeps the segments that this process id
 * created, that have a key, and that are not already marked for removal.
 */
#include "segments.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/shm.h>
#include <unistd.h>

std::vector<int> NamedSegmentsMadeHere()
{
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line); // the heading

    std::vector<int> found;
    while (std::getline(table, line)) {
        long long key = 0;
        int id = 0;
        unsigned mode = 0;
        unsigned long long size = 0;
        pid_t creator = 0;
        // The table prints the mode in octal and the other columns in decimal.
        std::istringstream(line) >> key >> id >> std::oct >> mode >> std::dec >> size >> creator;
        if (creator == getpid() && key != IPC_PRIVATE && !(mode & SHM_DEST))
            found.push_back(id);
    }
    // Sorted so that two results can be compared directly, whatever the table's order.
    std::ranges::sort(found);
    return found;
}
