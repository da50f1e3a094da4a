#include "platform/CupsLibrary.h"

#include <dlfcn.h>

#include <forward_list>
#include <mutex>

#include "search/Exception.h"

namespace zenkora {
namespace {

// The name of CUPS 2's client library, as its package installs it.
constexpr const char* kCupsLibraryFile = "libcups.so.2";

struct Loader {
  std::mutex mutex;
  std::string file = kCupsLibraryFile;  // guarded by mutex
  const CupsLibrary* loaded = nullptr;  // guarded by mutex
  // Every table loaded, never freed, and no library closed once it served:
  // a session's thread left to end by itself may still be calling into it.
  std::forward_list<CupsLibrary> tables;  // guarded by mutex
};

Loader& TheLoader() {
  static Loader* const loader = new Loader;
  return *loader;
}

// dlerror()'s account of the last failure, without the file's name that
// it starts with.
std::string LoadError(const std::string& file) {
  const char* said = dlerror();
  std::string why = said ? said : "Unknown error";
  const std::string prefix = file + ": ";
  if (why.compare(0, prefix.size(), prefix) == 0) why.erase(0, prefix.size());
  return why;
}

CupsLibrary Load(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    throw Exception("Printing needs the CUPS library %1, which cannot be loaded: %2", file,
                    LoadError(file));
  CupsLibrary cups;
  const char* missing = nullptr;
#define ZENKORA_CUPS_LOOKUP(name)                                           \
  cups.name = reinterpret_cast<decltype(cups.name)>(dlsym(handle, #name)); \
  if (!cups.name && !missing) missing = #name;
  ZENKORA_CUPS_FUNCTIONS(ZENKORA_CUPS_LOOKUP)
#undef ZENKORA_CUPS_LOOKUP
  if (missing) {
    dlclose(handle);
    throw Exception("The CUPS library %1 lacks %2, which printing needs.", file, missing);
  }
  return cups;
}

}  // namespace

const CupsLibrary& Cups() {
  Loader& loader = TheLoader();
  std::lock_guard<std::mutex> lock(loader.mutex);
  if (!loader.loaded) {
    loader.tables.push_front(Load(loader.file));
    loader.loaded = &loader.tables.front();
  }
  return *loader.loaded;
}

void UseCupsLibraryFile(const std::string& file) {
  Loader& loader = TheLoader();
  std::lock_guard<std::mutex> lock(loader.mutex);
  loader.file = file.empty() ? kCupsLibraryFile : file;
  loader.loaded = nullptr;
}

}  // namespace zenkora
