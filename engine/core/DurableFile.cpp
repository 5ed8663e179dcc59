/*
 * Pushes a file's bytes or a folder's entries to the disk by opening each read-only and calling
 * fsync on it; outside Unix and Apple systems neither does anything and SyncFile returns true.
 */
#include "engine/core/DurableFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sr {

bool SyncFile(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
#else
    (void)path;
    return true;
#endif
}

void SyncFolder(const std::string& folder) {
#if defined(__unix__) || defined(__APPLE__)
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#else
    (void)folder;
#endif
}

}  // namespace sr
