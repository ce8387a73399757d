#pragma once

// Reading a whole file into memory, the one way the window and the renderer
// do it.

#include <string>

namespace cherepakha {

// Reads the open file `fd` from where it stands to its end into `bytes`,
// replacing what they held. A regular file is sized first and read straight
// into a string of that size, so a command file of hundreds of megabytes is
// held once and never copied; a file that grows meanwhile is read on, one
// that shrinks is cut where it ended. Returns 0, or the errno of the read that
// failed (EISDIR for a directory); `bytes` then holds what was read before.
// Throws std::bad_alloc (or std::length_error) when the bytes do not fit in
// memory.
int ReadWholeFile(int fd, std::string& bytes);

// Opens the file at `path`, reads it as ReadWholeFile does and closes it: the
// one reader of whole files that the window and the renderer share. Returns
// 0, or the errno of the open or the read that failed.
int ReadWholeFileAt(const std::string& path, std::string& bytes);

}  // namespace cherepakha
