/*
 * Turns the program's English messages into Japanese when they are shown. A text is looked up
 * whole; failing that, it is matched against the known shapes, split into shape and values, and
 * rebuilt from the shape's translation with each value treated the same way, so Translate and
 * TranslatePattern call each other. MessageShapes gathers the shapes, and Readers compiles them
 * once. The lookups rely on the translators that UseJapanese installs; without them the English
 * comes back.
 */
#include "app/Language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <optional>

#include "output/Ways.h"
#include "platform/widgets/Application.h"

namespace zenkora {
namespace {

// The translation context of every text below.
constexpr const char* kContext = "Messages";

// The English texts the window may show, as the layers below write them:
// an error's pattern, or the shape of a message they build whole, with %1
// to %9 for what varies. lupdate reads them from here into the .ts file.
const char* const kShapes[] = {
    // Errors that a command meets where it stands, from any layer.
    QT_TRANSLATE_NOOP("Messages", "Not enough memory."),
    QT_TRANSLATE_NOOP("Messages", "Not enough memory while %1."),
    QT_TRANSLATE_NOOP("Messages", "An unexpected error occurred."),
    QT_TRANSLATE_NOOP("Messages", "An unexpected error occurred while %1."),
    // The grid and the counts.
    QT_TRANSLATE_NOOP("Messages", "Grid size %1 x %2 is outside 1 x 1 to %3 x %3."),
    QT_TRANSLATE_NOOP("Messages", "The paths of the %1 x %2 grid could not be counted."),
    QT_TRANSLATE_NOOP("Messages", "No counter is available."),
    QT_TRANSLATE_NOOP("Messages",
                      "Counting %1 needs at least %2 of memory (two layers of %3 frontier states), "
                      "but only %4 is available."),
    QT_TRANSLATE_NOOP("Messages",
                      "Counting %1 ran out of memory: it needs about %2 or more (two layers of %3 "
                      "frontier states)."),
    QT_TRANSLATE_NOOP("Messages", "Counting %1 ran out of memory."),
    QT_TRANSLATE_NOOP("Messages",
                      "Drawing random paths of %1 needs at least %2 of memory for the weights of %3 "
                      "frontier states a cell, but only %4 is available."),
    QT_TRANSLATE_NOOP("Messages",
                      "Drawing random paths of %1 ran out of memory while weighing the frontier "
                      "states."),
    QT_TRANSLATE_NOOP("Messages", "Drawing a random path of %1 ran out of memory."),
    QT_TRANSLATE_NOOP("Messages",
                      "Grid size %1 x %2 cannot be counted: each side must be at least 1, the "
                      "narrower at most %3 and the longer at most %4."),
    QT_TRANSLATE_NOOP("Messages", "The number of paths of %1 exceeds 128 bits: %2."),
    // Paths by number.
    QT_TRANSLATE_NOOP("Messages", "Numbering the paths of %1 ran out of memory."),
    QT_TRANSLATE_NOOP("Messages", "There is no path %1 of %2: it has no paths."),
    QT_TRANSLATE_NOOP("Messages", "There is no path %1 of %2: its paths are numbered 1 to %3."),
    QT_TRANSLATE_NOOP("Messages", "The letters are no path: move %1 is '%2', not R, D, L or U."),
    QT_TRANSLATE_NOOP("Messages", "The letters are no path of %1: move %2 (%3) leaves the grid."),
    QT_TRANSLATE_NOOP("Messages",
                      "The letters are no path of %1: move %2 (%3) enters a cell the path has already "
                      "taken."),
    QT_TRANSLATE_NOOP("Messages", "The letters are no path of %1: they make %2 moves, and its paths make %3."),
    QT_TRANSLATE_NOOP("Messages",
                      "The letters are no path of %1: they end in cell (%2, %3), not in the "
                      "bottom-right corner."),
    QT_TRANSLATE_NOOP("Messages", "The listing cannot start there: it is no path of the %1 x %2 grid."),
    // Residues of split counts, joined by zenkora-cli --combine.
    QT_TRANSLATE_NOOP("Messages", "There are no residues to combine."),
    QT_TRANSLATE_NOOP("Messages", "Two residues modulo %1 disagree: %2 and %3."),
    QT_TRANSLATE_NOOP("Messages",
                      "The residues %1 modulo %2 and %3 modulo %4 disagree modulo %5, the factor their "
                      "moduli share."),
    QT_TRANSLATE_NOOP("Messages", "The residue %1 modulo %2 disagrees with the count the other residues fix."),
    QT_TRANSLATE_NOOP("Messages",
                      "The residues cannot fix the count of %1 yet: their moduli's product, %2, is below "
                      "2^%3, the bound 2^%4 on the count with %5 bits to check it; of the moduli "
                      "zenkora-cli %6 %7 --moduli proposes, these have no residue: %8."),
    QT_TRANSLATE_NOOP("Messages",
                      "The residues of %1 join into a number past the bound 2^%2 on its count: a residue "
                      "is wrong, or the count needs more moduli than zenkora-cli %3 %4 --moduli "
                      "proposes."),
    // A long count's checkpoints.
    QT_TRANSLATE_NOOP("Messages", "cannot write the checkpoint %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "cannot read the checkpoint %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "cannot remove the checkpoint %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "%1 is not a count checkpoint."),
    QT_TRANSLATE_NOOP("Messages", "%1 is the checkpoint of another count (%2), not of %3."),
    QT_TRANSLATE_NOOP("Messages", "%1 is damaged: its layer is cut short."),
    QT_TRANSLATE_NOOP("Messages", "%1 is damaged: its layer does not match its checksum."),
    // The sheet and its files.
    QT_TRANSLATE_NOOP("Messages", "cannot make a bitmap of %1 x %2 pixels"),
    QT_TRANSLATE_NOOP("Messages", "cannot make a bitmap band of %1 x %2 pixels"),
    QT_TRANSLATE_NOOP("Messages", "cannot make a scratch image for a line"),
    QT_TRANSLATE_NOOP("Messages", "cannot write %1: the image would be %2 x %3 pixels"),
    QT_TRANSLATE_NOOP("Messages", "cannot write %1: it exists and is not a regular file"),
    QT_TRANSLATE_NOOP("Messages", "cannot write %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "cannot write %1: the settings could not be saved"),
    QT_TRANSLATE_NOOP("Messages", "the file was already given up"),
    QT_TRANSLATE_NOOP("Messages", "There is no run whose tiles could be written to a PDF file."),
    QT_TRANSLATE_NOOP("Messages", "There is no run whose tiles could be printed."),
    // The printer and the print server.
    QT_TRANSLATE_NOOP("Messages",
                      "The last run found %1 paths, more than can be kept for printing (%2)."),
    QT_TRANSLATE_NOOP("Messages",
                      "Not even one tile fits the page: at %1 dpi a %2 x %3 tile needs %4 x %5 "
                      "printer pixels, and the page prints %6 x %7."),
    QT_TRANSLATE_NOOP("Messages",
                      "Not even one numbered tile fits the page: at %1 dpi a %2 x %3 tile with its "
                      "number needs %4 x %5 printer pixels inside the margins, and the page prints "
                      "%6 x %7."),
    QT_TRANSLATE_NOOP("Messages", "No printer was given."),
    QT_TRANSLATE_NOOP("Messages", "The printer has no document open to draw on."),
    QT_TRANSLATE_NOOP("Messages", "The printer has no document open."),
    QT_TRANSLATE_NOOP("Messages", "The printer could not start a new page."),
    QT_TRANSLATE_NOOP("Messages", "Cannot start the document \"%1\"."),
    QT_TRANSLATE_NOOP("Messages", "The document \"%1\" could not be finished."),
    QT_TRANSLATE_NOOP("Messages", "Cannot write %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "the print job's temporary file %1"),
    QT_TRANSLATE_NOOP("Messages", "Cannot create a temporary file for the print job: %1"),
    QT_TRANSLATE_NOOP("Messages", "Cannot read the print job's temporary file %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot read the print job's temporary file %1."),
    QT_TRANSLATE_NOOP("Messages", "Printing needs the application object, and none exists yet."),
    QT_TRANSLATE_NOOP("Messages", "Printing needs the CUPS library %1, which cannot be loaded: %2"),
    QT_TRANSLATE_NOOP("Messages", "The CUPS library %1 lacks %2, which printing needs."),
    QT_TRANSLATE_NOOP("Messages", "CUPS at %1"),
    QT_TRANSLATE_NOOP("Messages", "No print server can be reached (%1: %2)."),
    QT_TRANSLATE_NOOP("Messages", "The print server went away (%1: %2)."),
    QT_TRANSLATE_NOOP("Messages", "The print server did not answer within %1 seconds (%2)."),
    QT_TRANSLATE_NOOP("Messages", "The print server's answer could not be read (%1)."),
    QT_TRANSLATE_NOOP("Messages", "The print server closed the connection without answering (%1)."),
    QT_TRANSLATE_NOOP("Messages",
                      "Printing was stopped while waiting for the print server; nothing was sent."),
    QT_TRANSLATE_NOOP("Messages",
                      "Printing was stopped while waiting for the print server, but the job it had "
                      "begun (%1-%2) could not be cancelled: %3"),
    QT_TRANSLATE_NOOP("Messages", "No printer is available: CUPS has no default printer (%1)."),
    QT_TRANSLATE_NOOP("Messages", "CUPS could not name its default printer: %1"),
    QT_TRANSLATE_NOOP("Messages", "CUPS has no printer \"%1\" (%2)."),
    QT_TRANSLATE_NOOP("Messages", "CUPS could not find the printer \"%1\": %2"),
    QT_TRANSLATE_NOOP("Messages", "The printer \"%1\" refused the print job \"%2\": %3"),
    QT_TRANSLATE_NOOP("Messages",
                      "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)."),
    // What the window was doing, filled into the errors above (and the ways
    // of answering, output/Ways.h).
    QT_TRANSLATE_NOOP("Messages", "writing the sheet to %1"),
    QT_TRANSLATE_NOOP("Messages", "writing the tiles to %1"),
    QT_TRANSLATE_NOOP("Messages", "printing the tiles"),
    QT_TRANSLATE_NOOP("Messages", "printing the tiles to %1"),
    QT_TRANSLATE_NOOP("Messages", "drawing the print preview"),
    QT_TRANSLATE_NOOP("Messages", "starting the window"),
    // What a search that will take long says as it starts (the searches'
    // names are the ways'), the fast one as the window offers it, and
    // rough spans.
    QT_TRANSLATE_NOOP("Messages", "On %1 x %2, %3 takes about %4."),
    QT_TRANSLATE_NOOP("Messages", "On %1 x %2, %3 takes about %4; %5 lists the same paths in %6."),
    QT_TRANSLATE_NOOP("Messages", "the fast search (Ctrl+F)"),
    QT_TRANSLATE_NOOP("Messages", "%1 seconds"),
    QT_TRANSLATE_NOOP("Messages", "%1 minutes"),
    QT_TRANSLATE_NOOP("Messages", "%1 hours"),
    QT_TRANSLATE_NOOP("Messages", "%1 days"),
    QT_TRANSLATE_NOOP("Messages", "%1 years"),
    // The system's reasons, as the C library words them.
    QT_TRANSLATE_NOOP("Messages", "No such file or directory"),
    QT_TRANSLATE_NOOP("Messages", "Permission denied"),
    QT_TRANSLATE_NOOP("Messages", "No space left on device"),
    QT_TRANSLATE_NOOP("Messages", "File too large"),
    QT_TRANSLATE_NOOP("Messages", "Read-only file system"),
    QT_TRANSLATE_NOOP("Messages", "Is a directory"),
    QT_TRANSLATE_NOOP("Messages", "Not a directory"),
    QT_TRANSLATE_NOOP("Messages", "Disk quota exceeded"),
    QT_TRANSLATE_NOOP("Messages", "Input/output error"),
    QT_TRANSLATE_NOOP("Messages", "File name too long"),
    QT_TRANSLATE_NOOP("Messages", "Too many levels of symbolic links"),
    QT_TRANSLATE_NOOP("Messages", "Connection refused"),
    QT_TRANSLATE_NOOP("Messages", "Connection reset by peer"),
    QT_TRANSLATE_NOOP("Messages", "Connection timed out"),
    QT_TRANSLATE_NOOP("Messages", "Host is down"),
    QT_TRANSLATE_NOOP("Messages", "Broken pipe"),
    QT_TRANSLATE_NOOP("Messages", "Unknown error"),
};

// A shape that has variable parts, as an expression that takes a whole
// text of that shape apart.
struct Reader {
  // The pointer from MessageShapes, not a copy. It is also the key for Lookup, so it must stay
  // letter for letter the English source text, placeholders included.
  const char* shape;
  // Anchored at both ends, with a capture group for each placeholder: group k + 1 belongs to
  // order[k]. "Grid size %1 x %2 is outside 1 x 1 to %3 x %3." has four groups, and its order is
  // 1, 2, 3, 3.
  QRegularExpression pattern;
  // Numbers of its placeholders, in the order they appear.
  std::vector<int> order;
  // For "cannot write %1: %2" this is 13 + 2 = 15.
  qsizetype fixed;  // characters that are not placeholders
};

// The shapes with variable parts, those with the most fixed text first, so
// that "cannot write %1: it exists ..." is tried before "cannot write %1: %2".
const std::vector<Reader>& Readers() {
  // Built on first use and then kept. It holds only English, and translations are looked up anew
  // for every text, so it may be built before or after the translators are installed.
  static const std::vector<Reader> readers = [] {
    // Only one digit from 1 to 9 counts, which keeps the number less one inside the nine slots
    // that Translate fills.
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    std::vector<Reader> list;
    for (const char* shape : MessageShapes()) {
      const QString text = QString::fromUtf8(shape);
      Reader r{shape, {}, {}, 0};
      QString expression = QStringLiteral("^");
      // Where the last placeholder ended: the text from here to the next one is fixed and still to
      // be copied.
      qsizetype at = 0;
      for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) {
        // Shapes contain characters with a meaning in expressions, such as the parentheses and
        // full stop of "No print server can be reached (%1: %2).", so fixed text is escaped to
        // stand for itself.
        expression += QRegularExpression::escape(text.mid(at, m.capturedStart() - at));
        // Lazy, so a value ends at the first place where the rest of the shape still fits: "cannot
        // write a: b: c" gives %1 = "a" and %2 = "b: c". A value needs at least one character, so
        // a text with an empty one does not match.
        expression += QStringLiteral("(.+?)");
        r.order.push_back(m.captured(1).toInt());
        r.fixed += m.capturedStart() - at;
        at = m.capturedEnd();
      }
      // A text without placeholders is found whole by Lookup and needs no reader.
      if (r.order.empty()) continue;
      r.fixed += text.size() - at;
      // A shape of placeholders alone would match nearly any text and tell nothing about it.
      if (r.fixed == 0) continue;
      // The end anchor is what makes a lazy last value run to the end of the text; without it the
      // group would stop after one character.
      expression += QRegularExpression::escape(text.mid(at)) + QStringLiteral("$");
      // A dot does not match a line break by default; with this option a value of several lines
      // still fits.
      r.pattern = QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
      list.push_back(std::move(r));
    }
    // "cannot write %1: it exists and is not a regular file" has 50 fixed characters against the
    // 15 of "cannot write %1: %2". Tried the other way round, the general shape would swallow the
    // reason as its %2. Shapes with equal counts keep their order in MessageShapes, since the sort
    // is stable.
    std::stable_sort(list.begin(), list.end(),
                     [](const Reader& a, const Reader& b) { return a.fixed > b.fixed; });
    return list;
  }();
  return readers;
}

// The translation of an English text of the program's own, or nothing.
std::optional<QString> Lookup(const char* english) {
  // translate gives back its source text when no installed translator knows it, so an unchanged
  // result is read as no translation. A translation that equals the English counts as none too.
  const QString translated = QCoreApplication::translate(kContext, english);
  if (translated == QString::fromUtf8(english)) return std::nullopt;
  return translated;
}

// Declared ahead because it and TranslatePattern call each other.
QString Translate(const std::string& english, int depth);

// pattern, an English pattern of the program's, translated and filled with
// values, each translated in turn.
QString TranslatePattern(const std::string& pattern, const std::vector<std::string>& values,
                         int depth) {
  std::vector<std::string> filled;
  // Each value goes one level deeper than its pattern, which is what lets the depth limit in
  // Translate end the recursion.
  for (const std::string& v : values) filled.push_back(Translate(v, depth + 1).toStdString());
  const std::optional<QString> translated = Lookup(pattern.c_str());
  // Without a translation the English pattern is filled instead, still with the translated values.
  return QString::fromStdString(FillIn(translated ? translated->toStdString() : pattern, filled));
}

// For example, "Not enough memory while writing the sheet to a.png." has no translation as a
// whole. The shape "Not enough memory while %1." gives the value "writing the sheet to a.png"; at
// depth 1 that matches "writing the sheet to %1" and gives "a.png" for depth 2. The results are
// filled in from the inside out.
QString Translate(const std::string& english, int depth) {
  // The whole text must be tried first: fixed texts such as "Permission denied" have no reader and
  // are found only here.
  if (const std::optional<QString> exact = Lookup(english.c_str())) return *exact;
  // Values within values go only so deep: a text of the program's nests
  // two or three times.
  if (depth > 4) return QString::fromStdString(english);
  // Reached at depths 0 to 4; a deeper value gets just the lookup above.
  const QString text = QString::fromStdString(english);
  for (const Reader& r : Readers()) {
    const QRegularExpressionMatch m = r.pattern.match(text);
    if (!m.hasMatch()) continue;
    // A slot for each of %1 to %9, at its number less one. Those the shape does not use stay
    // empty.
    std::vector<std::string> values(9);
    // Group 0 is the whole match, hence k + 1. When a number appears twice the later group
    // overwrites the earlier: "Grid size 20 x 3 is outside 1 x 1 to 16 x 16." sets the slot of %3
    // to "16" twice.
    for (std::size_t k = 0; k < r.order.size(); ++k)
      values[static_cast<std::size_t>(r.order[k] - 1)] =
          m.captured(static_cast<int>(k + 1)).toStdString();
    // The first match settles it, even if that shape has no translation: the shapes after it have
    // no more fixed text and would split the text no better.
    return TranslatePattern(r.shape, values, depth);
  }
  // No shape fits, as with a bare number, so the text goes back unchanged.
  return text;
}

}  // namespace

// Built once and returned by reference. Readers keeps the pointers in it, so the texts behind them
// must live as long as the program. A way may leave either of its texts null; those are passed
// over, because the list is read as strings.
const std::vector<const char*>& MessageShapes() {
  static const std::vector<const char*> shapes = [] {
    std::vector<const char*> list(std::begin(kShapes), std::end(kShapes));
    // What each way of answering is doing, and what its steps are.
    for (const Way* way : kWays)
      for (const char* text : {way->Doing, way->StepName})
        if (text) list.push_back(text);
    return list;
  }();
  return shapes;
}

QString TranslatedText(const std::string& english) { return Translate(english, 0); }

QString ErrorText(const Exception& e) {
  // An error whose pattern is all its text was built whole: read its shape.
  if (e.Arguments().empty()) return TranslatedText(e.Pattern());
  // Pattern and values arrive apart here, so no shape has to be matched and no value can be split
  // in the wrong place. The pattern itself is the key, so it must equal the source text in the
  // translation file exactly.
  return TranslatePattern(e.Pattern(), e.Arguments(), 0);
}

void UseJapanese(TApplication& application) {
  // One flag for the whole process, so that a second call does not install the translators again.
  static bool installed = false;
  if (!installed) {
    installed = true;
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // From here on a default-constructed QLocale is the Japanese one.
    QLocale::setDefault(japanese);
    // Qt's own texts; without Qt's translations installed they stay English.
    auto* qt = new QTranslator(qApp);
    // Looks in Qt's translations folder for the locale's file, such as qtbase_ja.qm. Installing
    // does not pass ownership, so both translators are children of qApp, which must exist by now.
    if (qt->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qt);
    // The program's, built into it.
    auto* own = new QTranslator(qApp);
    // Qt asks the translator installed last first, so the program's own texts go before Qt's. If
    // the load fails nothing is installed, and the program's messages stay English.
    if (own->load(QStringLiteral(":/i18n/zenkora_ja.qm"))) QCoreApplication::installTranslator(own);
  }
  // Outside the guard, so each call sets the handler on the application it is given.
  application.ErrorText = ErrorText;
}

}  // namespace zenkora
