/*
 * Sends each message to a single destination: the innermost live LogCapture if there is one,
 * otherwise the installed sink, otherwise stderr. The file-level globals hold this routing state
 * and no lock guards them.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink g_sink;
LogLevel g_minimum = LogLevel::Info;
LogCapture* g_capture = nullptr;
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Checked before the minimum level, so with the minimum at Error a capture still records an
    // Info message.
    if (g_capture) {
        g_capture->entries_.push_back({level, std::string(message)});
        return;
    }
    if (level < g_minimum) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                 message.data());
}

void Log::SetSink(Sink sink) {
    g_sink = std::move(sink);
}
void Log::SetMinimumLevel(LogLevel level) {
    g_minimum = level;
}

LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    // Captures form a chain through previous_, so they must be destroyed in the reverse order of
    // their construction.
    g_capture = previous_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
