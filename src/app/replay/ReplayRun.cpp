/*
 * Loads a replay file and plays it on a session. LoadReplay goes through reading, parsing,
 * digesting the content folder and comparing digests, and stops at the first step that fails.
 * PlayReplay then sets the session up in a fixed order, save, kit, boot, so that the game finds
 * the recorded starting state when it boots. Failures are printed to stderr and come back as
 * nullopt or false.
 */
#include "app/replay/ReplayRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include "app/replay/ContentDigest.h"
#include "app/replay/ReplayPlayer.h"
#include "game/framework/SaveData.h"

namespace app {

namespace {

// The save the replay started from, into the session's memory store.
void RestoreSave(const std::vector<engine::StoreEntry>& entries) {
    // Writes into whatever store SaveData holds at this moment, so PlayReplay has to call OpenSave
    // first.
    engine::KeyValueStore& store = game::SaveData::Store();
    for (const engine::StoreEntry& e : entries) {
        switch (e.type) {
            case engine::StoreEntry::Type::Int:
                store.SetInt(e.key, e.intValue);
                break;
            case engine::StoreEntry::Type::Float:
                store.SetFloat(e.key, e.floatValue);
                break;
            case engine::StoreEntry::Type::String:
                store.SetString(e.key, e.stringValue);
                break;
        }
    }
}

}  // namespace

std::optional<Replay> LoadReplay(const std::string& path, const std::string& contentDir,
                                 const char* command) {
    // Binary mode hands ReadReplay the bytes as they are on disk, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pupline %s: cannot read the replay %s: %s\n", command, path.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "pupline %s: cannot read the replay %s: read error\n", command,
                     path.c_str());
        return std::nullopt;
    }
    ReplayReadResult read = ReadReplay(text);
    if (!read.replay) {
        std::fprintf(stderr, "pupline %s: %s is not a whole replay: %s\n", command, path.c_str(),
                     read.error.c_str());
        return std::nullopt;
    }
    const Replay& replay = *read.replay;
    std::string error;
    const std::optional<uint64_t> digest = ContentDigest(contentDir, &error);
    if (!digest) {
        std::fprintf(stderr, "pupline %s: %s\n", command, error.c_str());
        return std::nullopt;
    }
    // The recorded input and frame steps fit the content they were made on, so a different digest
    // ends the load here rather than letting the run drift.
    if (*digest != replay.header.content) {
        std::fprintf(stderr,
                     "pupline %s: %s was recorded on other content: its content digest is "
                     "%s, the content in %s has %s (line 2)\n",
                     command, path.c_str(), HexDigest(replay.header.content).c_str(),
                     contentDir.c_str(), HexDigest(*digest).c_str());
        return std::nullopt;
    }
    // `replay` above refers to this same object, so it must not be used once the move has
    // happened.
    return std::move(*read.replay);
}

bool PlayReplay(GameSession& session, const Replay& replay, const std::string& path,
                const std::string& contentDir, AutoplayEvents& events,
                const std::function<void(GameEventLines&)>& afterFrame, const char* command) {
    // The empty path gives a store in memory, so playing a replay leaves the user's save file
    // alone.
    if (!session.OpenSave("", command)) return false;
    RestoreSave(replay.header.save);
    KitSettings kit;
    kit.ads = replay.header.ads;
    kit.availability = replay.header.available;
    kit.advertSeconds = replay.header.advertSeconds;
    if (!session.StartKit(kit, command)) return false;
    events.Report("replay", {{"file", path},
                             {"content", contentDir},
                             {"frames", replay.frames},
                             {"seed", static_cast<int64_t>(replay.header.seed)}});
    // Made before the player that is given it, and so destroyed after it.
    GameEventLines lines(events);
    lines.WatchKit(session.kit());
    ReplayPlayer player(session.engine(), replay, lines);
    // An exception from booting or from a frame ends the run here. The "replay" line is already
    // out by then, but the state line is skipped.
    try {
        player.Boot();
        player.Play([&] { afterFrame(lines); });
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "pupline %s: %s: %s\n", command, path.c_str(), ex.what());
        return false;
    }
    lines.ReportState();
    return true;
}

}  // namespace app
