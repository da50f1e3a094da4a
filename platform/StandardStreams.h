// Standard input, output and error that a program was started without.
#pragma once

namespace zenkora {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, the
// way that fails its use: standard input for writing only, output and
// error for reading only. Then no file opened later takes one of those
// numbers, so that what is meant for standard output never lands in it, and
// a write to a closed standard output fails as a write, with the reason
// "Bad file descriptor". Called first thing at start, before any file or
// thread is opened.
void OpenClosedStandardStreams();

}  // namespace zenkora
