#include "app/bot/AutoplayEvents.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace app {

namespace {
// A text value: numbers as they are, words bare, anything with spaces or quotes quoted.
std::string TextValue(const AutoplayEvents::Value& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.6g", *d);
        return buffer;
    }
    const std::string& s = std::get<std::string>(v);
    const bool bare = !s.empty() && s.find_first_of(" \t\"=\n") == std::string::npos;
    return bare ? s : nlohmann::json(s).dump();
}

nlohmann::json JsonValue(const AutoplayEvents::Value& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}
}  // namespace

std::string AutoplayEvents::FormatRange(std::string_view kind, const Field* begin,
                                        const Field* end) const {
    if (format_ == Format::Json) {
        nlohmann::ordered_json j;
        j["t"] = std::round(seconds_ * 1000.0) / 1000.0;
        j["frame"] = frame_;
        j["event"] = kind;
        for (const Field* f = begin; f != end; ++f) j[std::string(f->name)] = JsonValue(f->value);
        return j.dump();
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.2fs  ", seconds_);
    std::string line = stamp;
    line += kind;
    for (const Field* f = begin; f != end; ++f) {
        line += ' ';
        line += f->name;
        line += '=';
        line += TextValue(f->value);
    }
    return line;
}

void AutoplayEvents::Emit(std::string_view kind, const Field* begin, const Field* end,
                          bool worthAScreenshot) {
    auto it = counts_.find(kind);
    if (it == counts_.end()) it = counts_.emplace(std::string(kind), 0).first;
    ++it->second;
    ++total_;
    if (worthAScreenshot) screenshotRequests_.emplace_back(kind);
    if (!out_) return;
    const std::string line = FormatRange(kind, begin, end);
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

void AutoplayEvents::Report(std::string_view kind, std::initializer_list<Field> fields,
                            bool worthAScreenshot) {
    Emit(kind, fields.begin(), fields.end(), worthAScreenshot);
}

void AutoplayEvents::EndLevel(std::string_view reason, std::initializer_list<Field> fields) {
    std::vector<Field> all{Field("reason", reason)};
    all.insert(all.end(), fields.begin(), fields.end());
    levelEnded_ = true;
    Emit("level_end", all.data(), all.data() + all.size(), true);
}

std::vector<std::string> AutoplayEvents::TakeScreenshotRequests() {
    std::vector<std::string> out;
    out.swap(screenshotRequests_);
    return out;
}

int AutoplayEvents::Count(std::string_view kind) const {
    auto it = counts_.find(kind);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace app
