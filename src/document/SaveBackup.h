#pragma once
// The copy of a file that the first save of an opened document keeps beside it.

#include <string>

// Where the backup of path goes: beside the file its links lead to, NAME~.
// Empty when path names no existing file (nothing to keep); else sets error on a link that cannot be followed.
std::string BackupTargetOf(const std::string& path, std::string& error);

// Copies the file path names (following links) to NAME~ beside it, atomically:
// the backup is the old backup or the complete copy. Returns "" on success or
// when there is no file to keep, else one line naming the file and the reason.
std::string KeepBackup(const std::string& path);
