#include "app/settings/WindowSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include "search/Config.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

constexpr const char* kRowsKey = "sizes/rows";
constexpr const char* kColumnsKey = "sizes/columns";
constexpr const char* kPrintKey = "print";
constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kFolderKey = "files/folder";

std::optional<int> Side(const QSettings& s, const char* key) {
  bool ok = false;
  const int side = s.value(key).toInt(&ok);
  if (!ok || side < 1 || side > kMaxSide) return std::nullopt;
  return side;
}

}  // namespace

QString WindowSettings::UserFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/zenkora/zenkora.conf");
}

WindowMemory WindowSettings::Load() const {
  const QSettings s(file_, QSettings::IniFormat);
  WindowMemory m;
  m.rows = Side(s, kRowsKey);
  m.columns = Side(s, kColumnsKey);
  const QVariant print = s.value(kPrintKey);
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
  QSettings s(file_, QSettings::IniFormat);
  if (m.rows) s.setValue(kRowsKey, *m.rows);
  if (m.columns) s.setValue(kColumnsKey, *m.columns);
  if (m.print) s.setValue(kPrintKey, *m.print);
  if (!m.geometry.isEmpty()) s.setValue(kGeometryKey, m.geometry);
  if (!m.folder.isEmpty()) s.setValue(kFolderKey, m.folder);
  if (m.zoom) s.setValue(kZoomKey, *m.zoom);
  s.sync();
  if (s.status() != QSettings::NoError)
    throw Exception("cannot write %1: the settings could not be saved", file_.toStdString());
}

QString WindowMemory::ProposedPath(int rows, int columns, std::optional<std::uint64_t> seed,
                                  const char* suffix) const {
  QString name = QStringLiteral("zenkora-%1x%2").arg(rows).arg(columns);
  if (seed) name += QStringLiteral("-seed%1").arg(*seed);
  const QString in = folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
  return QDir(in).filePath(name + "." + QString::fromLatin1(suffix));
}

QString WindowMemory::Saved(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  folder = file.absolutePath();
  return file.absoluteFilePath();
}

}  // namespace zenkora
