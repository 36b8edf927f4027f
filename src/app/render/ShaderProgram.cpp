/*
 * Turns a vertex and a fragment source into a linked OpenGL ES program, keeping the driver's
 * binaries on disk so that a later run can skip compiling. BuildProgram hashes the sources and the
 * driver's strings into a key, tries the cache file named after it, and otherwise links from
 * source and stores the result. A failed cache read or write goes unreported and costs only a
 * compile; compile and link messages are appended to the caller's log. A current context is needed
 * even to name a cache file.
 */
#include "app/render/ShaderProgram.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/Hash.h"

namespace app {

namespace {

// Eight characters with no terminating zero, so it is compared by size, not as a C string. Change
// it along with Header's layout, so that files in the old layout are turned down.
constexpr char kMagic[8] = {'p', 'u', 'p', 'p', 'r', 'o', 'g', '1'};

// Written and read as raw memory, in the machine's own byte order. The fields add up to 8 + 8 + 4
// + 4 + 8 = 32 bytes, and the program binary follows directly.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t format;
    uint32_t length;
    uint64_t checksum;
};

std::string_view GlString(GLenum name) {
    // glGetString gives null on an error, and a string_view can't be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// Both sources and the driver that compiles them; '\n' keeps the parts apart.
uint64_t CacheKey(const char* vertex, const char* fragment) {
    uint64_t h = engine::Fnv1a(vertex);
    // Each hash seeds the next, so order counts. A driver update that changes GL_VERSION gives a
    // new key, and with it a new file name.
    for (std::string_view part : {std::string_view(fragment), GlString(GL_VENDOR),
                                  GlString(GL_RENDERER), GlString(GL_VERSION)})
        h = engine::Fnv1a(part, engine::Fnv1a("\n", h));
    return h;
}

GLuint Compile(GLenum kind, const char* source, std::string& log) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log += text;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Linked(GLuint program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

GLuint Link(const char* vertex, const char* fragment, bool retrievable, std::string& log) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    // Both shaders are compiled before this test, so the log holds the errors of both.
    // glDeleteShader ignores 0.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    // The hint only takes effect at the next link, so it has to come before glLinkProgram.
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!Linked(p)) {
        char text[1024] = {};
        glGetProgramInfoLog(p, sizeof text, nullptr, text);
        log += text;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The program of a cache file whose header matches `key`; 0 for anything else.
GLuint Load(const std::string& path, uint64_t key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    Header h{};
    if (bytes.size() < sizeof h) return 0;
    std::memcpy(&h, bytes.data(), sizeof h);
    const std::string_view binary(bytes.data() + sizeof h, bytes.size() - sizeof h);
    // The checksum comes last, as it has to read the whole binary. The length test catches a file
    // cut short or with bytes added.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key ||
        h.length != binary.size() || h.checksum != engine::Fnv1a(binary))
        return 0;
    GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
    // A driver may refuse a binary even when the header matches; that shows as a failed link and
    // counts as a miss.
    if (!Linked(p)) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Writes the program's binary as the cache file at `path` (through a file of its own, renamed
// over the old one, so a run reading it meanwhile sees the old file or the new, never half).
void Store(GLuint program, const std::string& path, uint64_t key) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    // Clears errors left by earlier calls, so the check below sees only glGetProgramBinary's own.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGetProgramBinary(program, length, &length, &format, binary.data());
    if (glGetError() != GL_NO_ERROR || length <= 0) return;
    binary.resize(static_cast<size_t>(length));
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.format = format;
    h.length = static_cast<uint32_t>(binary.size());
    h.checksum = engine::Fnv1a(std::string_view(binary.data(), binary.size()));

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The process id keeps two runs from writing the same temporary file, and sharing the target's
    // folder keeps the rename within one file system.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
}

bool DriverHasBinaries() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

std::string ProgramCacheFile(const char* vertex, const char* fragment,
                             const std::string& cacheFolder) {
    // The name takes 8 + 16 + 4 = 28 characters and a terminator; key 0x2a gives
    // "program-000000000000002a.bin".
    char name[40];
    std::snprintf(name, sizeof name, "program-%016llx.bin",
                  static_cast<unsigned long long>(CacheKey(vertex, fragment)));
    return (std::filesystem::path(cacheFolder) / name).string();
}

ProgramBuild BuildProgram(const char* vertex, const char* fragment, const std::string& cacheFolder,
                          std::string& log) {
    const bool cached = !cacheFolder.empty() && DriverHasBinaries();
    if (!cached) return {Link(vertex, fragment, false, log), false};
    const uint64_t key = CacheKey(vertex, fragment);
    const std::string path = ProgramCacheFile(vertex, fragment, cacheFolder);
    if (GLuint p = Load(path, key)) return {p, true};
    GLuint p = Link(vertex, fragment, true, log);
    // A failed link stores nothing, so the next call compiles again and logs the errors anew.
    if (p) Store(p, path, key);
    return {p, false};
}

}  // namespace app
