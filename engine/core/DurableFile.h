#pragma once
// Files that outlive a crash or a power cut: written beside their place, the file synced, renamed
// into place, then the folder synced so the rename itself reaches the disk.
#include <string>

namespace sr {

// The file's bytes on the disk; false when it cannot be opened or synced.
bool SyncFile(const std::string& path);
// The folder's entries (a rename into it) on the disk; "" is the current folder.
void SyncFolder(const std::string& folder);

}  // namespace sr
