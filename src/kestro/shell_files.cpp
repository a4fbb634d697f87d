/*
 * Carries out one delete, copy, move or rename per call and reports the result as a bool.
 * ShellDelete turns its switches into flags and enters through ShellFileOperation, which filters
 * the source path and picks Delete or Transfer. Those two ask through the notifier seam, return
 * false on a No and throw on failure. ShellFileOperation catches the exceptions, so an error ends
 * as a ShowError message or, with kFofNoErrorUi, as a plain false.
 */
#include "kestro/shell_files.h"

#include <filesystem>

#include "kestro/app_name.h"
#include "kestro/message_boxes.h"
#include "kestro/seams.h"

namespace fs = std::filesystem;

namespace {
bool Exists(const fs::path& p) {
  std::error_code ec;
  // Looks at a link itself and not at its target, so a dangling link still counts as existing.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

bool Confirmed(std::uint16_t flags, const std::string& question) {
  if (flags & kFofNoConfirmation) return true;
  return seams::Notifier().Ask(ExeNameNoExt(), question);
}

bool Delete(const fs::path& source, std::uint16_t flags) {
  if (!Exists(source)) throw fs::filesystem_error("Nothing to delete", source, std::make_error_code(std::errc::no_such_file_or_directory));
  const bool toTrash = flags & kFofAllowUndo;
  const std::string q = toTrash ? "Move \"" + source.string() + "\" to the trash?"
                                : "Delete \"" + source.string() + "\" permanently?";
  if (!Confirmed(flags, q)) return false;
  if (toTrash) return seams::Shell().MoveToTrash(source.string());
  fs::remove_all(source);
  return true;
}

bool Transfer(const fs::path& source, const fs::path& target, int operation, std::uint16_t flags) {
  if (!Exists(source)) throw fs::filesystem_error("Source missing", source, std::make_error_code(std::errc::no_such_file_or_directory));
  fs::path dest = target;
  // Copying /a/x.txt to the folder /b gives /b/x.txt. A rename takes target as the complete new
  // path.
  if (operation != kFoRename && fs::is_directory(target)) dest = target / source.filename();
  if (Exists(dest)) {
    // Source and destination are the same item, so replacing one would touch the other; leave
    // before asking.
    if (fs::equivalent(source, dest)) return false;
    if (!Confirmed(flags, "Replace \"" + dest.string() + "\"?")) return false;
  }
  if (operation == kFoCopy) {
    fs::copy(source, dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                               fs::copy_options::copy_symlinks);
    return true;
  }
  std::error_code ec;
  fs::rename(source, dest, ec);
  if (!ec) return true;
  // A move goes on to copy and delete just when the target lies on another file system; a rename
  // throws there too.
  if (ec != std::errc::cross_device_link || operation == kFoRename)
    throw fs::filesystem_error("Cannot move", source, dest, ec);
  fs::copy(source, dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                             fs::copy_options::copy_symlinks);
  // Must stay after the copy: fs::copy throws on failure, which leaves the source in place.
  fs::remove_all(source);
  return true;
}
}  // namespace

bool ShellPathAllowed(const std::string& path) {
  return !path.empty() && path != "Control Panel" && path != "Recycle Bin" &&
         path.find("nethood") == std::string::npos;
}

bool ShellFileOperation(const std::string& source, const std::string& target, int operation,
                        std::uint16_t flags) {
  if (!ShellPathAllowed(source)) return false;
  try {
    switch (operation) {
      case kFoDelete: return Delete(source, flags);
      case kFoMove:
      case kFoCopy:
      case kFoRename:
        if (target.empty()) return false;
        return Transfer(source, target, operation, flags);
      default: return false;
    }
  } catch (const std::exception& e) {
    if (!(flags & kFofNoErrorUi)) ShowError(e.what());
    return false;
  }
}

bool ShellDelete(const std::string& path, bool toTrash, bool askConfirmation, bool silent) {
  std::uint16_t flags = toTrash ? kFofAllowUndo : 0;
  // silent outranks askConfirmation: with toTrash and silent set the flags come to 0x0654 and no
  // question is asked.
  if (silent)
    flags |= kFofSilent | kFofNoConfirmation | kFofNoConfirmMkdir | kFofNoErrorUi;
  else if (!askConfirmation)
    flags |= kFofNoConfirmation;
  return ShellFileOperation(path, "", kFoDelete, flags);
}
