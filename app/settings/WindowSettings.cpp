/*
 * Keeps the window's values in an INI file through QSettings and proposes file names from them.
 * Load and Save both ask Usable before QSettings opens the file. Each value stands alone: Load
 * drops one it cannot accept without losing the rest, and Save writes just those that are set, so
 * an unset one leaves its old entry in the file.
 */
#include "app/settings/WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <cstdio>

#include <sys/stat.h>

#include "search/Config.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

constexpr const char* kRowsKey = "sizes/rows";
constexpr const char* kColumnsKey = "sizes/columns";
constexpr const char* kPrintKey = "print";
constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kFolderKey = "files/folder";

// A missing entry, text such as abc, and 0 all give nullopt.
std::optional<int> Side(const QSettings& s, const char* key) {
  bool ok = false;
  const int side = s.value(key).toInt(&ok);
  if (!ok || side < 1 || side > kMaxSide) return std::nullopt;
  return side;
}

// Whether file can be read and written as settings: it is not there yet,
// or it is a regular file of a sane size. If not, standard error says why
// it is ignored.
bool Usable(const QString& file) {
  struct stat st;
  // stat does not open the file, so a FIFO cannot block here. A failing stat counts as usable,
  // which lets Save create the file.
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return true;
  const char* why = nullptr;
  if (!S_ISREG(st.st_mode))
    why = "is not a regular file";
  else if (st.st_size > WindowSettings::kMostBytes)
    why = "is over 1 MB, far more than the window keeps in it";
  if (!why) return true;
  std::fprintf(stderr, "zenkora: the settings file %s %s; it is ignored\n",
               QFile::encodeName(file).constData(), why);
  return false;
}

}  // namespace

QString WindowSettings::UserFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/zenkora/zenkora.conf");
}

WindowMemory WindowSettings::Load() const {
  WindowMemory m;
  if (!Usable(file_)) return m;
  const QSettings s(file_, QSettings::IniFormat);
  m.rows = Side(s, kRowsKey);
  m.columns = Side(s, kColumnsKey);
  const QVariant print = s.value(kPrintKey);
  // The words are compared first because toBool takes nearly any other text, such as maybe, for
  // true.
  if (print.isValid() && (print.toString() == "true" || print.toString() == "false"))
    m.print = print.toBool();
  m.geometry = s.value(kGeometryKey).toByteArray();
  m.folder = s.value(kFolderKey).toString();
  bool ok = false;
  const double zoom = s.value(kZoomKey).toDouble(&ok);
  if (ok && zoom > 0) m.zoom = zoom;
  return m;
}

void WindowSettings::Save(const WindowMemory& m) const {
  if (!Usable(file_)) return;
  QSettings s(file_, QSettings::IniFormat);
  if (m.rows) s.setValue(kRowsKey, *m.rows);
  if (m.columns) s.setValue(kColumnsKey, *m.columns);
  if (m.print) s.setValue(kPrintKey, *m.print);
  if (!m.geometry.isEmpty()) s.setValue(kGeometryKey, m.geometry);
  if (!m.folder.isEmpty()) s.setValue(kFolderKey, m.folder);
  if (m.zoom) s.setValue(kZoomKey, *m.zoom);
  // QSettings writes late by itself; sync makes it write now, so that status below tells how the
  // write went.
  s.sync();
  if (s.status() != QSettings::NoError)
    throw Exception("cannot write %1: the settings could not be saved", file_.toStdString());
}

QString WindowMemory::ProposedPath(int rows, int columns, std::optional<std::uint64_t> seed,
                                  const char* suffix) const {
  QString name = QStringLiteral("zenkora-%1x%2").arg(rows).arg(columns);
  if (seed) name += QStringLiteral("-seed%1").arg(*seed);
  // Asked anew at each call, since the folder may have gone after it was remembered.
  const QString in = folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
  return QDir(in).filePath(name + "." + QString::fromLatin1(suffix));
}

QString WindowMemory::Saved(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  // Made absolute, so that the folder still holds when a later launch starts in another directory.
  folder = file.absolutePath();
  return file.absoluteFilePath();
}

}  // namespace zenkora
