#include "app/Language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>

#include "output/Ways.h"
#include "platform/OutputFile.h"

namespace zenkora {
namespace {

// The tests' application speaks Japanese as the program's does
// (Zenkora2Unit_test.cpp).

TEST(LanguageTest, ErrorsFromEveryLayerReadInJapaneseWithTheirValues) {
  const struct {
    Exception error;
    const char* text;
  } cases[] = {
      {Exception("Grid size %1 x %2 is outside 1 x 1 to %3 x %3.", 0, 5, 16),
       "グリッドの大きさ 0 × 5 は 1 × 1 から 16 × 16 の範囲にありません。"},
      // What the window was doing, nested twice, is translated too.
      {Exception("Not enough memory while %1.",
                 "running the counter search on the 15 x 15 grid"),
       "15 × 15 のグリッドでの４進数の探索の途中でメモリが足りなくなりました。"},
      {Exception("An unexpected error occurred while %1.", "counting the paths of the 16 x 16 grid"),
       "16 × 16 のグリッドの経路の数え上げの途中で予期しないエラーが起きました。"},
      // A message built whole, its system reason in the C library's words.
      {Exception("cannot write /tmp/x/経路.png: No such file or directory"),
       "/tmp/x/経路.png に書き込めません: そのようなファイルやフォルダはありません"},
      {Exception("cannot write /dev/null: it exists and is not a regular file"),
       "/dev/null に書き込めません: 通常のファイルではないものがすでにあります"},
      {Exception("No print server can be reached (CUPS at /run/cups/cups.sock: Connection refused)."),
       "印刷サーバーに接続できません (CUPS (/run/cups/cups.sock): 接続を拒否されました)。"},
      {Exception("The printer \"pdf\" refused the print job \"Vuduz Printing\": Forbidden"),
       "プリンター「pdf」が印刷ジョブ「Vuduz Printing」を受け付けませんでした: Forbidden"},
      // A value that looks like a placeholder stays as it is.
      {Exception("cannot write %1: %2", "/tmp/%2.png", "File too large"),
       "/tmp/%2.png に書き込めません: ファイルが大きすぎます"},
      // Not the program's own: a library's message keeps its words.
      {Exception("%1", "basic_string::_M_create"), "basic_string::_M_create"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorText(c.error).toStdString(), c.text) << c.error.what();
}

TEST(LanguageTest, AFailingFileReadsInJapanese) {
  QTemporaryDir dir;
  const std::string path = (dir.path() + "/missing/sheet.png").toStdString();
  try {
    OutputFile file(path);
    FAIL() << "made a file in a missing folder";
  } catch (const Exception& e) {
    EXPECT_EQ(ErrorText(e).toStdString(),
              path + " に書き込めません: そのようなファイルやフォルダはありません");
  }
}

// The caption names a run's steps in the window's words.
TEST(LanguageTest, TheStepsOfEveryWayOfAnsweringAreNamedInJapanese) {
  const struct {
    const Way* way;
    const char* steps;
  } cases[] = {
      {&kCounterSearchWay, "試行"},
      {&kRecursiveSearchWay, "呼び出し"},
      {&kFastSearchWay, "延長"},
      {&kRandomPathsWay, "抽選"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslatedText(c.way->StepName).toStdString(), c.steps) << c.way->Name;
}

TEST(LanguageTest, QtsOwnTextsAreInJapanese) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "キャンセル");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").toStdString(),
            "ファイル名(&N):");
}

// text without its comments, its string literals kept.
QString WithoutComments(const QString& text) {
  QString code;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'"') {
      // A literal whole, escapes and all.
      const qsizetype start = i;
      for (++i; i < text.size() && text[i] != u'"'; ++i)
        if (text[i] == u'\\') ++i;
      code += text.mid(start, i - start + 1);
    } else if (text[i] == u'\'') {
      // A character literal, which may be a quote.
      const qsizetype start = i;
      for (++i; i < text.size() && text[i] != u'\''; ++i)
        if (text[i] == u'\\') ++i;
      code += text.mid(start, i - start + 1);
    } else if (text.mid(i, 2) == "//") {
      while (i < text.size() && text[i] != u'\n') ++i;
      code += u'\n';
    } else if (text.mid(i, 2) == "/*") {
      i = text.indexOf("*/", i + 2);
      if (i < 0) break;
      ++i;
    } else {
      code += text[i];
    }
  }
  return code;
}

// The C++ string literals of text from where at to the closing parenthesis
// of the call it opens.
std::vector<std::string> LiteralsOfCall(const QString& text, qsizetype at) {
  std::vector<std::string> literals;
  int depth = 0;
  for (qsizetype i = at; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'"') {
      std::string literal;
      for (++i; i < text.size() && text[i] != u'"'; ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) ++i;
        literal += QString(text[i]).toStdString();
      }
      literals.push_back(literal);
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && --depth == 0) {
      break;
    }
  }
  return literals;
}

// Every error the layers below the window can raise reads in Japanese: each
// piece of English in an Exception(...) of the sources lies in a message
// the window translates, and every such message has its translation.
TEST(LanguageTest, EveryMessageOfTheSourcesHasItsTranslation) {
  std::vector<std::string> untranslated;
  for (const char* shape : MessageShapes())
    if (QCoreApplication::translate("Messages", shape) == QString::fromUtf8(shape))
      untranslated.push_back(shape);
  EXPECT_TRUE(untranslated.empty()) << untranslated.front();

  const QRegularExpression call(QStringLiteral("\\b(?:Exception|CurrentError|Fail)\\("));
  std::vector<std::string> unknown;
  std::size_t calls = 0;
  for (const char* folder : {"search", "count", "output", "platform", "app"}) {
    QDirIterator files(QStringLiteral(ZENKORA_SOURCE_DIR "/") + folder,
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
      const QString text = WithoutComments(QString::fromUtf8(file.readAll()));
      for (const QRegularExpressionMatch& m : call.globalMatch(text)) {
        for (const std::string& piece : LiteralsOfCall(text, m.capturedEnd() - 1)) {
          ++calls;
          // A piece with no word in it (": ") says nothing.
          if (piece.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) continue;
          const bool known = std::any_of(
              MessageShapes().begin(), MessageShapes().end(),
              [&](const char* shape) { return std::string(shape).find(piece) != std::string::npos; });
          if (!known) unknown.push_back(file.fileName().toStdString() + ": " + piece);
        }
      }
    }
  }
  EXPECT_GT(calls, 20u) << "the sources were not found";
  for (const std::string& u : unknown) ADD_FAILURE() << "no Japanese for " << u;
}

}  // namespace
}  // namespace zenkora
