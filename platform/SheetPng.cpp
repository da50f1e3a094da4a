#include "platform/SheetPng.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "output/Sheet.h"
#include "search/Exception.h"

namespace zenkora {

namespace {

struct PngError {
  char message[256] = "";
  bool stopped = false;  // by the progress, not a failure
};

// How often the progress is told: a band of the sheet's rows.
constexpr int kRowsBetweenProgress = 256;

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  if (message != error->message)
    std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* device = static_cast<QFileDevice*>(png_get_io_ptr(png));
  const auto n = static_cast<qint64>(length);
  if (device->write(reinterpret_cast<const char*>(data), n) == n) return;
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  {
    // Gone before the longjmp below, which skips destructors.
    const std::string why = WriteErrorOf(*device);
    std::snprintf(error->message, sizeof error->message, "%s", why.c_str());
  }
  png_error(png, error->message);
}

// Buffered data is written out and checked once, at the end.
void OnPngFlush(png_structp) {}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so nothing that needs a destructor may
// live in this frame; the caller owns the file and the row buffer.
bool WriteRows(QFileDevice* file, const SheetBitmap* bitmap, int width, int height,
               png_bytep row, const PngProgress* progress, PngError* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(error->message, sizeof error->message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error->message, sizeof error->message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, OnPngWrite, OnPngFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A sheet is mostly white rows and straight lines: the Up filter makes
  // them runs of zeros, and trying every filter on every row costs time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    if (*progress && y % kRowsBetweenProgress == 0 && (*progress)(y, height)) {
      error->stopped = true;
      png_destroy_write_struct(&png, &info);
      return false;
    }
    if (bitmap)
      bitmap->ReadRgbRow(y, width, row);
    else
      std::memset(row, 0xFF, static_cast<std::size_t>(width) * 3);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteSheetPng(const SheetBitmap* bitmap, int width, int height, OutputFile& file,
                   const PngProgress& progress) {
  if (width < 1 || height < 1)
    throw Exception("cannot write " + file.Target() + ": the image would be " +
                    std::to_string(width) + " x " + std::to_string(height) + " pixels");
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  PngError error;
  if (!WriteRows(&file.Device(), bitmap, width, height, row.data(), &progress, &error)) {
    if (error.stopped) return false;
    throw Exception("cannot write " + file.Target() + ": " + error.message);
  }
  file.Check();
  if (progress) progress(height, height);
  return true;
}

bool WriteSheetPng(const SheetBitmap* bitmap, int width, int height, const std::string& path,
                   const PngProgress& progress) {
  OutputFile file(path);
  if (!WriteSheetPng(bitmap, width, height, file, progress)) return false;
  file.Commit();
  return true;
}

void WriteSheetPng(const HeadlessImage& image, OutputFile& file) {
  WriteSheetPng(image.Bitmap(), image.Width(), SheetRowsShown(image), file);
}

}  // namespace zenkora
