/*
 * Shows the properties of a file or folder, either by asking the desktop's file manager over D-Bus
 * or in an information box built here. OpenPropertiesDialog() chooses the way with
 * FileManagerPresent(), which prefers an installed check function to the bus query. The box's text
 * comes from lstat() and the user and group databases, so a symbolic link is described itself and
 * not its target.
 */
#include "kestro_qt/properties_dialog.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>

#include <filesystem>

#include "kestro/message_boxes.h"
#include "kestro/seams.h"
#include "kestro/shell_utils.h"

namespace {
constexpr const char* kFileManager = "org.freedesktop.FileManager1";

// The function-local static is created on first use, so the check can be set during the start-up
// of other files too.
std::function<bool()>& Check() {
  static std::function<bool()> check;
  return check;
}

// Nine flags in the order user, group, others: mode 0644 gives "rw-r--r--". Special bits such as
// set-user-ID are not shown.
std::string Permissions(mode_t m) {
  std::string s = "---------";
  const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  for (int i = 0; i < 9; ++i)
    if (m & bits[i]) s[static_cast<size_t>(i)] = "rwx"[i % 3];
  return s;
}

std::string Kind(mode_t m) {
  if (S_ISDIR(m)) return "folder";
  if (S_ISREG(m)) return "file";
  if (S_ISLNK(m)) return "symbolic link";
  if (S_ISFIFO(m)) return "named pipe";
  return "special file";
}
}  // namespace

bool FileManagerPresent() {
  if (Check()) return Check()();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  if (bus.interface()->isServiceRegistered(kFileManager)) return true;
  // A file manager that is not running still counts if the bus can start it on demand.
  const QDBusReply<QStringList> startable = bus.interface()->activatableServiceNames();
  return startable.isValid() && startable.value().contains(kFileManager);
}

void SetFileManagerCheck(std::function<bool()> check) { Check() = std::move(check); }

std::string PropertiesText(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(file, ec).lexically_normal();
  struct stat st {};
  // A failed lstat() for any reason, such as a folder that may not be searched, ends here as well.
  if (ec || ::lstat(p.c_str(), &st) != 0) return "Name: " + p.filename().string() + "CRLFThe item does not exist.";
  std::string text = "Name: " + p.filename().string() + "CRLFFolder: " + p.parent_path().string() +
                     "CRLFKind: " + Kind(st.st_mode);
  if (!S_ISDIR(st.st_mode))
    text += "CRLFSize: " + std::to_string(static_cast<long long>(st.st_size)) + " bytes";
  const QDateTime changed = QDateTime::fromSecsSinceEpoch(st.st_mtime);
  text += "CRLFModified: " + changed.toString("yyyy-MM-dd hh:mm:ss").toStdString();
  text += "CRLFPermissions: " + Permissions(st.st_mode);
  // Both lookups return null for an id without an entry, as happens with files from another
  // system; the number is shown instead.
  const passwd* owner = ::getpwuid(st.st_uid);
  const group* grp = ::getgrgid(st.st_gid);
  text += "CRLFOwner: " + (owner ? std::string(owner->pw_name) : std::to_string(st.st_uid)) + " (group " +
          (grp ? std::string(grp->gr_name) : std::to_string(st.st_gid)) + ")";
  return text;
}

void OpenPropertiesDialog(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(file, ec);
  if (ec || file.empty()) return;
  if (!FileManagerPresent()) return ShowInfoTitled(PropertiesText(file), "File properties");
  // The call takes URIs, not paths, and the file manager does not share our working directory, so
  // the path is made absolute before FileUrl() converts it.
  seams::Shell().StartProgram(
      "dbus-send", {"--session", "--type=method_call", "--dest=org.freedesktop.FileManager1",
                    "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItemProperties",
                    "array:string:" + FileUrl(abs.lexically_normal().string()), "string:"});
}
