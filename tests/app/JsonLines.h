// Reading back what a run wrote a line at a time: the autoplay log, the kit's analytics file.
// A blank line is skipped; any other line that is not JSON fails the test (nlohmann throws).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// Every line of `file` from its start, each with its newline as written. The file is left at its
// end, so whatever is written next goes after what was read.
inline std::vector<std::string> TextLines(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::vector<std::string> lines;
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        line += static_cast<char>(c);
        if (c != '\n') continue;
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty()) lines.push_back(std::move(line));
    std::fseek(file, 0, SEEK_END);
    return lines;
}

inline std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::vector<nlohmann::json> JsonLines(std::FILE* file) {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : TextLines(file))
        if (line != "\n") lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The lines of the file at `path` (none when it can't be read).
inline std::vector<nlohmann::json> JsonLinesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return JsonLines(text.str());
}

}  // namespace testing_support
