#pragma once

#include <string>
#include <string_view>

// Replaces a file's whole content so that a crash or power cut at any moment leaves either the
// old content or the new, never a mix or nothing: a temporary file "<name>.tmp-<pid>-<n>" made
// anew beside the target, flushed to disk, renamed over the target, then the folder flushed.
// Temporaries of that target left by runs that died are removed first. The target keeps its
// permission bits (a new file gets 0644 less the umask); a target that is a symbolic link is
// written through to the file it names, so the link stays. Creates the folder when missing.
// False when the content may not be on disk; the old file is then untouched.
[[nodiscard]] bool write_file_atomically(const std::string& path, std::string_view content);
