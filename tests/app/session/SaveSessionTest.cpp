// The save as the real `pupline` executable meets it: a save edited into values the game cannot
// read, a save it may not write, a second pupline on the same save, and a pupline killed at any
// moment of its run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreTestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScratchDir;

constexpr const char* kLevelKey = "CurrentLevelID";

// A running `pupline` with these arguments, headless: its stdout read line by line through a
// pipe, its stderr into a file.
class Pupline {
public:
    Pupline(const std::vector<std::string>& args, const std::string& errorFile)
        : errorFile_(errorFile) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(in, STDIN_FILENO);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            std::vector<char*> argv{const_cast<char*>(PUPLINE_EXE)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(PUPLINE_EXE, argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        out_ = ::fdopen(pipeFds[0], "r");
    }
    ~Pupline() {
        if (pid_ > 0 && !exited_) Kill();
        if (out_) std::fclose(out_);
    }
    Pupline(const Pupline&) = delete;
    Pupline& operator=(const Pupline&) = delete;

    bool started() const { return pid_ > 0 && out_ != nullptr; }

    // The next line of stdout, without its newline; false at the end of the output.
    bool ReadLine(std::string& line) {
        char* text = nullptr;
        size_t size = 0;
        const ssize_t n = out_ ? ::getline(&text, &size, out_) : -1;
        if (n > 0) line.assign(text, static_cast<size_t>(text[n - 1] == '\n' ? n - 1 : n));
        std::free(text);
        return n > 0;
    }
    // Reads stdout to its end and waits for the exit: the exit code, or -1 when a signal ended it.
    int Finish(std::string* out = nullptr) {
        for (std::string line; ReadLine(line);)
            if (out) *out += line + "\n";
        return Wait();
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    std::string Errors() const { return ReadBytes(errorFile_); }

private:
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string errorFile_;
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    bool exited_ = false;
};

struct Result {
    int exitCode = -1;
    std::string out, err;
};

class SaveSessionTest : public ::testing::Test {
protected:
    Result Run(const std::vector<std::string>& args) {
        Pupline pupline(args, dir_.File("stderr.txt"));
        EXPECT_TRUE(pupline.started());
        Result r;
        r.exitCode = pupline.Finish(&r.out);
        r.err = pupline.Errors();
        return r;
    }
    // A short autoplay run on the save.
    Result Autoplay(const std::string& save, int levels = 1) {
        return Run({"autoplay", "--levels", std::to_string(levels), "--fps", "15", "--save", save});
    }
    // The level number the save holds, read as the game reads it (0 when absent).
    static int SavedLevel(const std::string& save) {
        return engine::OpenSqliteStore(save)->GetInt(kLevelKey, 0);
    }
    static void SaveLevel(const std::string& save, int level) {
        engine::OpenSqliteStore(save)->SetInt(kLevelKey, level);
    }
    static bool Played(const Result& r) { return r.out.find("level_start") != std::string::npos; }

    ScratchDir dir_{"pupline_save_session"};
};

TEST_F(SaveSessionTest, AnUnreadableLevelNumberIsReportedAndKeptInADamagedCopy) {
    struct Case {
        const char* value;  // SQL for the value the edited entry holds
        const char* holds;
    };
    int index = 0;
    for (const Case& c : {Case{"'seven'", "the text 'seven'"}, Case{"3.7", "the real number 3.7"},
                          Case{"x'0707'", "a blob of 2 bytes"},
                          Case{"2147483648", "the integer 2147483648 (beyond 32 bits)"}}) {
        SCOPED_TRACE(c.holds);
        const std::string save = dir_.File("save-" + std::to_string(index++) + ".db");
        SaveLevel(save, 4);
        engine::RunSql(save, (std::string("UPDATE entries SET value = ") + c.value +
                              " WHERE key = 'CurrentLevelID'")
                                 .c_str());
        const Result r = Autoplay(save);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("key 'CurrentLevelID' holds ") + c.holds +
                             ", not a 32-bit integer; 0 is used instead"),
                  std::string::npos)
            << r.err;
        const std::string copy = save + ".damaged-1";
        EXPECT_NE(r.err.find("'" + copy + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("level_number=0"), std::string::npos) << r.out;
        ASSERT_TRUE(fs::exists(copy));
        const std::string sameValue =
            std::string("SELECT value = ") + c.value + " FROM entries WHERE key = 'CurrentLevelID'";
        EXPECT_EQ(engine::QueryText(copy, sameValue.c_str()), "1") << "the copy holds the entry";
        engine::LogCapture log;
        EXPECT_EQ(SavedLevel(save), 1)
            << "the level won, 0, was saved over the unreadable one and the game moved on";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    }
}

TEST_F(SaveSessionTest, LevelNumbersWrapAtTheIntLimitWithoutUndefinedBehaviour) {
    const std::string save = dir_.File("save.db");
    SaveLevel(save, INT_MAX);
    const Result r = Autoplay(save, 2);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("level_number=2147483647"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level_number=-2147483648"), std::string::npos) << r.out;
    EXPECT_EQ(SavedLevel(save), INT_MIN + 1) << "each level won moves the game on";
}

TEST_F(SaveSessionTest, AReadOnlySaveIsRefusedBeforeAnythingIsPlayed) {
    struct Case {
        const char* name;
        bool folder;  // the folder is made immutable, else the save
        const char* problem;
    };
    for (const Case& c : {Case{"immutable save", false, "is read-only"},
                          Case{"immutable folder", true, "cannot write in folder"}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir_.File(c.folder ? "folder" : "file");
        fs::create_directories(folder);
        const std::string save = folder + "/save.db";
        SaveLevel(save, 3);
        const std::string before = ReadBytes(save);
        const std::string locked = c.folder ? folder : save;
        if (!engine::SetImmutable(locked, true)) {
            GTEST_SKIP() << "the file system or the capabilities refuse the immutable flag here";
        }
        const Result r = Autoplay(save);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        engine::SetImmutable(locked, false);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(save), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
        EXPECT_FALSE(Played(r)) << r.out;
        EXPECT_EQ(left, std::vector<std::string>{"save.db"}) << "journal files were left behind";
        EXPECT_EQ(ReadBytes(save), before);
    }
}

TEST_F(SaveSessionTest, ASecondPuplineOnTheSameSaveIsRefusedAndTheFirstPlaysOn) {
    const std::string save = dir_.File("save.db");
    SaveLevel(save, 5);
    // More levels than the output pipe holds: the first blocks on its output until it is read
    // below, so it is still running (and holding the save) however fast it plays.
    constexpr int kLevels = 100;
    Pupline first({"autoplay", "--levels", std::to_string(kLevels), "--fps", "15", "--save", save},
                  dir_.File("first-stderr.txt"));
    ASSERT_TRUE(first.started());
    std::string line;
    while (first.ReadLine(line) && line.find("level_start") == std::string::npos) {
    }
    ASSERT_NE(line.find("level_number=5"), std::string::npos) << line;

    const Result second = Autoplay(save);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("is in use by another pupline"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(save), std::string::npos) << second.err;
    EXPECT_FALSE(Played(second)) << second.out;

    std::string rest;
    EXPECT_EQ(first.Finish(&rest), 0) << first.Errors();
    size_t at = 0;
    for (int level = 6; level < 5 + kLevels; ++level) {
        at = rest.find("level_number=" + std::to_string(level) + "\n", at);
        ASSERT_NE(at, std::string::npos) << "level " << level << " missing or out of order";
    }
    EXPECT_EQ(SavedLevel(save), 5 + kLevels) << "the first pupline's levels, in order, untouched";
}

TEST_F(SaveSessionTest, AScreenshotThatCannotBeWrittenSaysWhy) {
    const Result r = Run({"screenshot", "--preview", "--frames", "1", "--size", "64x64", "--out",
                          "/proc/pupline-shot.png"});
    EXPECT_EQ(r.exitCode, 1);
    const std::string prefix = "cannot write /proc/pupline-shot.png: ";
    const size_t at = r.err.find(prefix);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_GT(r.err.find('\n', at), at + prefix.size()) << "no reason given: " << r.err;
}

// A pupline killed at any moment leaves an intact save whose level number never went back, and
// the next run starts on the number saved. The kills are spread over the child's own progress:
// after K lines of its output (K from none, in its first milliseconds, to late in its second
// level), some a fraction of a millisecond later still.
TEST_F(SaveSessionTest, KilledAtAnyMomentTheSaveStaysIntactAndNeverGoesBack) {
    constexpr int kKills = 60;
    constexpr int kLineSpread = 120;  // about two levels of output
    const std::string save = dir_.File("save.db");
    int saved = 0;
    int advanced = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int lines = (kill * 7) % kLineSpread;
        const int extraMicros = (kill % 4) * 250;
        SCOPED_TRACE("kill " + std::to_string(kill) + ": after " + std::to_string(lines) +
                     " lines and " + std::to_string(extraMicros) + " us");
        {
            Pupline run({"autoplay", "--levels", "3", "--fps", "15", "--save", save},
                        dir_.File("stderr.txt"));
            ASSERT_TRUE(run.started());
            std::string line;
            bool startChecked = false;
            for (int read = 0; read < lines && run.ReadLine(line); ++read) {
                if (startChecked || line.find("level_start") == std::string::npos) continue;
                EXPECT_NE(line.find("level_number=" + std::to_string(saved)), std::string::npos)
                    << "the run did not start on the saved level: " << line;
                startChecked = true;
            }
            if (extraMicros > 0) ::usleep(static_cast<useconds_t>(extraMicros));
            run.Kill();
            EXPECT_EQ(run.Errors().find("Save store"), std::string::npos) << run.Errors();
        }
        // Opening checks the file's integrity and refuses a damaged one.
        engine::LogCapture log;
        int level = -1;
        try {
            level = SavedLevel(save);
        } catch (const engine::StoreError& error) {
            FAIL() << "the save did not survive: " << error.what();
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        EXPECT_GE(level, saved) << "the saved level went back";
        advanced += level > saved;
        saved = level;
    }
    EXPECT_GT(advanced, 0) << "no kill came after a level was saved";
    const Result last = Autoplay(save);
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_NE(last.out.find("level_number=" + std::to_string(saved)), std::string::npos)
        << last.out;
}

}  // namespace
