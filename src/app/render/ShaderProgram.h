// The renderer's GL programs, built from their GLSL source, or loaded from the driver's own
// program binary (glGetProgramBinary) that an earlier run kept in a cache folder.
//
// A cache entry is one file per program, named by a hash of both sources and of the GL vendor,
// renderer and version strings, so another driver or changed shaders never read it. The file
// starts with a header (a magic word, that hash, the binary's format, length and checksum): a
// file that is short, damaged or from elsewhere, or a binary the driver refuses, means the
// program is compiled from source and the file written again. The cache is only ever a shortcut:
// a folder that can't be read or written builds from source every time.
#pragma once

#include <string>

#include "app/render/Gl.h"

namespace app {

struct ProgramBuild {
    // 0 when the sources don't compile or link; the reason is in the build's log.
    GLuint program = 0;
    // Whether the program came from the cache instead of the source.
    bool fromCache = false;
};

// Builds the program of a vertex and a fragment shader; with a `cacheFolder` ("" for none),
// through its cache entry (read, or written after compiling). Compile and link errors are
// appended to `log`.
[[nodiscard]] ProgramBuild BuildProgram(const char* vertex, const char* fragment,
                                        const std::string& cacheFolder, std::string& log);

// The cache entry's file for these sources on the current context.
[[nodiscard]] std::string ProgramCacheFile(const char* vertex, const char* fragment,
                                           const std::string& cacheFolder);

}  // namespace app
