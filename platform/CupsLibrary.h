// The CUPS client library, opened when a job first talks to a print server.
// Linked in, it and what it pulls in (GnuTLS, Kerberos, Avahi) would be
// loaded at every start of the window and the runner, though only printing
// uses it; a missing or older library now fails the print job with a
// message instead of the program's start.
//
// The table's entries are typed from CUPS's own declarations, and its one
// list of names is what is looked up, so a call through it is checked as a
// direct call would be. The program links no libcups: a call that bypasses
// the table fails to link.
#pragma once

#include <cups/cups.h>

#include <string>

namespace zenkora {

// Every function of CUPS that printing calls, as X(name).
#define ZENKORA_CUPS_FUNCTIONS(X)                                                         \
  X(cupsAddOption) X(cupsCancelJob2) X(cupsCopyDestInfo) X(cupsCreateJob)                 \
  X(cupsEncryption) X(cupsFindDestDefault) X(cupsFinishDocument) X(cupsFreeDestInfo)      \
  X(cupsFreeDests) X(cupsFreeOptions) X(cupsGetDestMediaByName)                           \
  X(cupsGetDestMediaDefault) X(cupsGetNamedDest) X(cupsLastError) X(cupsLastErrorString)  \
  X(cupsServer) X(cupsSetPasswordCB2) X(cupsStartDocument) X(cupsWriteRequestData)        \
  X(httpAddrFamily) X(httpAddrFreeList) X(httpAddrGetList) X(httpAddrLength) X(httpClose) \
  X(httpConnect2) X(httpError) X(httpGetFd) X(httpGetStatus) X(httpSetTimeout)            \
  X(ippGetResolution) X(ippGetString) X(ippPort)

struct CupsLibrary {
#define ZENKORA_CUPS_ENTRY(name) decltype(&::name) name = nullptr;
  ZENKORA_CUPS_FUNCTIONS(ZENKORA_CUPS_ENTRY)
#undef ZENKORA_CUPS_ENTRY
};

// The library's functions, opened and looked up on the first call. Throws
// Exception when the library cannot be opened or lacks one of them; the
// next call tries again. Safe to call from any thread.
const CupsLibrary& Cups();

// Makes later calls of Cups() open file (a name as dlopen() takes it) in
// place of "libcups.so.2", until called with an empty name. For tests.
void UseCupsLibraryFile(const std::string& file);

}  // namespace zenkora
