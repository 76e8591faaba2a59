#pragma once

// Crash-safe replacement of the player's data files (stored settings, device id). The new
// content goes to a temporary file beside the target, is flushed to disk and renamed over
// the target, and the directory is flushed too: whenever the process dies, the target holds
// either the old or the new bytes, never a mix.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qel::platform {

// An error text naming what failed; nothing on success.
using FileError = std::optional<std::string>;

// The moments a replace passes, in order.
enum class ReplaceStep { TempWritten, Renamed };

// Returns true to end the replace at that step as if the process had died there, leaving
// everything as it is. Tests use it to show what a crash leaves behind.
using CrashHook = std::function<bool(ReplaceStep step)>;

// Creates the directory (and missing parents) with mode 0700; an existing one is tightened
// to 0700, since it holds the player's tokens.
FileError EnsurePrivateDirectory(const std::filesystem::path& directory);

// Replaces `file` with `bytes`, mode 0600. On failure the old file is untouched.
FileError ReplaceFile(const std::filesystem::path& file, std::string_view bytes, const CrashHook& crashHook = {});

// Removes the temporary files that a replace of `file` left when the process died mid-way; a
// replace still running in another process keeps its file.
void RemoveStaleTempFiles(const std::filesystem::path& file);

// Renames an unusable file to "<name>.corrupt-<UTC time>" beside it, so that it can be looked
// at later instead of being overwritten. Returns the new path, or an empty path with `error` set.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error);

enum class ReadStatus { Read, Missing, Failed };
// Reads a whole file into `bytes`; on Failed, `error` says why.
ReadStatus ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace qel::platform
