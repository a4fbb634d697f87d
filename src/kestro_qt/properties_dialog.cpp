#include "kestro_qt/properties_dialog.h"

#include <filesystem>

#include "kestro/seams.h"
#include "kestro/shell_utils.h"

void OpenPropertiesDialog(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(file, ec);
  if (ec || file.empty()) return;
  seams::Shell().StartProgram(
      "dbus-send", {"--session", "--type=method_call", "--dest=org.freedesktop.FileManager1",
                    "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItemProperties",
                    "array:string:" + FileUrl(abs.lexically_normal().string()), "string:"});
}
