// What the window remembers between launches: the two sizes, the print
// box, its size and place, the folder last saved to and the sheet's zoom.
// They live in the user's settings file, $XDG_CONFIG_HOME/zenkora/
// zenkora.conf (~/.config/zenkora/zenkora.conf when it is not set); a
// launch with no such file keeps the stored layout.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace zenkora {

struct WindowMemory {
  std::optional<int> rows;     // sides 1..kMaxSide
  std::optional<int> columns;
  std::optional<bool> print;
  QByteArray geometry;         // as QWidget::saveGeometry gives it
  QString folder;
  std::optional<double> zoom;  // the sheet view's, above 0

  // The path that the file commands' dialogs propose for the tiles of a
  // rows x columns run (of random paths drawn from seed), in the folder
  // last saved to while it is one, else in the home folder:
  // zenkora-7x7.png, zenkora-9x9-seed6397047830883927739.pdf.
  QString ProposedPath(int rows, int columns, std::optional<std::uint64_t> seed,
                       const char* suffix) const;
  // A file was written at path: its folder is the one the next dialog
  // opens in. Gives the file's absolute path, for the notice that names it.
  QString Saved(const std::string& path);
};

class WindowSettings {
 public:
  // The sheet view's zoom, under this key.
  static constexpr const char* kZoomKey = "view/zoom";
  // A settings file larger than this (1 MB) is not the window's: what it
  // keeps takes a few hundred bytes.
  static constexpr qint64 kMostBytes = qint64{1} << 20;

  // The user's settings file.
  static QString UserFile();
  explicit WindowSettings(QString file = UserFile()) : file_(std::move(file)) {}

  // What the file holds; a value missing, of the wrong kind or out of its
  // range is left out. A file that is not a regular one (a FIFO would hold
  // the launch up), or one larger than kMostBytes, is ignored, with a line
  // on standard error that says so.
  WindowMemory Load() const;
  // Writes what memory holds, leaving the rest of the file as it is; a file
  // that Load ignores is left alone, with the same line. Throws Exception
  // when the file cannot be written.
  void Save(const WindowMemory& memory) const;

  const QString& File() const { return file_; }

 private:
  QString file_;
};

}  // namespace zenkora
