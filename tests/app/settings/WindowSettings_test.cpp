#include "app/settings/WindowSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "search/Exception.h"

namespace zenkora {
namespace {

TEST(WindowSettingsTest, WhatIsSavedIsLoadedAgainAndAFirstLaunchFindsNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder the file goes in is made when first saved.
  const WindowSettings settings(dir.path() + "/zenkora/zenkora.conf");
  const WindowMemory none = settings.Load();
  EXPECT_EQ(none.rows, std::nullopt);
  EXPECT_EQ(none.columns, std::nullopt);
  EXPECT_EQ(none.print, std::nullopt);
  EXPECT_TRUE(none.geometry.isEmpty());
  EXPECT_TRUE(none.folder.isEmpty());
  EXPECT_EQ(none.zoom, std::nullopt);

  WindowMemory m;
  m.rows = 16;
  m.columns = 1;
  m.print = true;
  m.geometry = QByteArray("\x01\x02\x00\xff geometry", 14);
  m.folder = QString::fromUtf8("/tmp/経路 の/フォルダ");
  m.zoom = 0.25;
  settings.Save(m);
  const WindowMemory back = WindowSettings(settings.File()).Load();
  EXPECT_EQ(back.rows, 16);
  EXPECT_EQ(back.columns, 1);
  EXPECT_EQ(back.print, true);
  EXPECT_EQ(back.geometry, m.geometry);
  EXPECT_EQ(back.folder, m.folder);
  EXPECT_EQ(back.zoom, 0.25);

  // What is not given is left as it was.
  WindowMemory some;
  some.print = false;
  settings.Save(some);
  const WindowMemory after = settings.Load();
  EXPECT_EQ(after.print, false);
  EXPECT_EQ(after.rows, 16);
  EXPECT_EQ(after.folder, m.folder);
}

TEST(WindowSettingsTest, ValuesOutOfTheirRangeAreLeftOut) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/zenkora.conf";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[sizes]\nrows=17\ncolumns=abc\n[view]\nzoom=-1\n[General]\nprint=maybe\n");
  file.close();
  const WindowMemory m = WindowSettings(path).Load();
  EXPECT_EQ(m.rows, std::nullopt);
  EXPECT_EQ(m.columns, std::nullopt);
  EXPECT_EQ(m.zoom, std::nullopt);
  EXPECT_EQ(m.print, std::nullopt);
}

TEST(WindowSettingsTest, AFileThatCannotBeWrittenIsAnError) {
  QTemporaryDir dir;
  QFile blocker(dir.path() + "/file");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Its folder would have to be inside a plain file.
  const WindowSettings settings(dir.path() + "/file/zenkora.conf");
  WindowMemory m;
  m.rows = 3;
  EXPECT_THROW(settings.Save(m), Exception);
}

// A FIFO would hold the launch up until something wrote to it, and again
// at close; a huge file would take seconds and its size in memory. Each is
// left as it is, and standard error says so, once for the launch and once
// for the close.
TEST(WindowSettingsTest, AFileThatIsNotARegularOneOrIsHugeIsIgnored) {
  QTemporaryDir dir;
  const QString fifo = dir.path() + "/fifo.conf", folder = dir.path() + "/folder.conf",
                huge = dir.path() + "/huge.conf";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkdir(folder));
  QFile big(huge);
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write("[sizes]\nrows=5\n");
  ASSERT_TRUE(big.resize(WindowSettings::kMostBytes + 1));
  big.close();
  for (const QString& path : {fifo, folder, huge}) {
    SCOPED_TRACE(path.toStdString());
    const WindowSettings settings(path);
    WindowMemory m;
    m.rows = 3;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(settings.Load().rows, std::nullopt);
    settings.Save(m);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "zenkora: the settings file " + path.toStdString() + " is ";
    EXPECT_EQ(said.find(line), 0u) << said;
    EXPECT_NE(said.find(line, 1), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("; it is ignored\n"), std::string::npos) << said;
  }
  EXPECT_EQ(QFileInfo(fifo).isFile(), false);
  EXPECT_EQ(QFileInfo(huge).size(), WindowSettings::kMostBytes + 1);
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(WindowSettingsTest, TheUsersFileFollowsXdgConfigHome) {
  // The tests' environment points it at a folder of their own.
  const QByteArray home = qgetenv("XDG_CONFIG_HOME");
  ASSERT_FALSE(home.isEmpty());
  EXPECT_EQ(WindowSettings::UserFile(), QString::fromUtf8(home) + "/zenkora/zenkora.conf");
}

}  // namespace
}  // namespace zenkora
