// FileUtils: search order with the resource root last, reads, atomic writes, the writable directory.
#include "engine/assets/file_utils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/blocked_writes.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the life of the guard; any other value replaces it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Kept as a pointer, so the name passed in must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    // An empty optional means the variable was not set, which differs from being set to an empty
    // text.
    std::optional<std::string> old_;
};

// FileUtils is one shared instance, so its state is reset both before and after a test; search
// paths or a writable folder set by one test would otherwise reach the next.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops when there is no scratch folder, because root_ would then be empty and the files
        // would be written outside it.
        ASSERT_FALSE(scratch_.path().empty());
        root_ = scratch_.path().string();
        files()->reset();
        files()->setResourceRoot(root_);
    }
    void TearDown() override { files()->reset(); }
    FileUtils* files() { return FileUtils::getInstance(); }
    // Creates the parent folders as needed. The stream is a temporary that closes at the end of
    // its statement, so the file is complete when this returns.
    void put(const std::string& relative, const std::string& text) {
        fs::path p = fs::path(root_) / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    test_support::ScratchDir scratch_;
    std::string root_;
};

TEST_F(FileUtilsTest, SearchPathsComeFirstThenTheResourceRoot) {
    put("images/a.png", "images");
    put("data/a.png", "data");
    put("a.png", "root");
    put("only_root.txt", "root");
    put("data/b.tmx", "data");
    const std::string elsewhere = root_ + "/outside/";
    put("outside/c.txt", "outside");
    // Relative entries are taken under the resource root, while the absolute one is used as it
    // stands. The folders particle, fonts and sounds are never created here, so the search must
    // step over missing ones.
    files()->setSearchPaths({"particle", "images", "data", "fonts", "sounds", elsewhere});

    struct Case { const char* name; std::string expected; };
    // The file a.png exists in three places and images wins because it is listed before data. The
    // name data/b.tmx matches under no search path and is found through the root. A name that is
    // not found gives an empty path.
    const Case cases[] = {
        {"a.png", root_ + "/images/a.png"},
        {"b.tmx", root_ + "/data/b.tmx"},
        {"only_root.txt", root_ + "/only_root.txt"},
        {"c.txt", elsewhere + "c.txt"},
        {"data/b.tmx", root_ + "/data/b.tmx"},
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(files()->fullPathForFilename(c.name), c.expected) << c.name;

    EXPECT_EQ(files()->fullPathForFilename(root_ + "/data/a.png"), root_ + "/data/a.png");  // absolute as given
    EXPECT_TRUE(files()->isFileExist("a.png"));
    EXPECT_FALSE(files()->isFileExist("images"));  // directories are not files

    // Earlier calls resolved a.png to the images folder, so changing the list must also discard
    // remembered answers.
    files()->setSearchPaths({"data"});
    EXPECT_EQ(files()->getStringFromFile("a.png"), "data");
}

// The first read may be remembered. Once that file is deleted, the next read has to search again
// and reach the copy in the root.
TEST_F(FileUtilsTest, CachedLookupsDoNotOutliveTheFile) {
    put("images/x.png", "first");
    put("x.png", "second");
    files()->setSearchPaths({"images"});
    EXPECT_EQ(files()->getStringFromFile("x.png"), "first");
    fs::remove(root_ + "/images/x.png");
    EXPECT_EQ(files()->getStringFromFile("x.png"), "second");
}

TEST_F(FileUtilsTest, ReadsTellMissingFromEmpty) {
    put("empty.bin", "");
    put("bytes.bin", std::string("a\0b", 3));
    // The output starts as junk so that reading an empty file is seen to clear it.
    std::string out = "junk", error;
    EXPECT_TRUE(files()->getContents("empty.bin", out, &error));
    EXPECT_EQ(out, "");
    // The return value separates a missing file from an empty one; the text alone could not.
    EXPECT_FALSE(files()->getContents("nope.bin", out, &error));
    EXPECT_NE(error.find("nope.bin"), std::string::npos);
    EXPECT_EQ(files()->getDataFromFile("bytes.bin"), (std::vector<unsigned char>{'a', 0, 'b'}));
    EXPECT_TRUE(files()->getDataFromFile("nope.bin").empty());
}

TEST_F(FileUtilsTest, WritesReplaceTheWholeFileAndLeaveNoTemporary) {
    const std::string path = root_ + "/save.bin";
    ASSERT_TRUE(files()->writeStringToFile("a long first version", path));
    // The second text is shorter than the first, so overwriting in place without truncation would
    // leave a tail of the old one.
    ASSERT_TRUE(files()->writeStringToFile("short", path));
    EXPECT_EQ(files()->getStringFromFile(path), "short");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Writing does not create missing parent folders; it fails.
    EXPECT_FALSE(files()->writeStringToFile("x", root_ + "/no/such/dir/file"));
    EXPECT_TRUE(files()->removeFile(path));
    EXPECT_TRUE(files()->removeFile(path));  // already gone
    EXPECT_FALSE(fs::exists(path));
}

// The mask keeps the nine permission bits and drops the file type that st_mode also holds.
unsigned permissions(const std::string& path) {
    struct stat info{};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST_F(FileUtilsTest, WrittenFilesArePrivateAndARunOfFailuresIsLoggedOnce) {
    const std::string path = root_ + "/data.bin";
    ASSERT_TRUE(files()->writeDataToFile({'a', 0, 'b'}, path));
    EXPECT_EQ(files()->getDataFromFile(path), (std::vector<unsigned char>{'a', 0, 'b'}));
    EXPECT_EQ(permissions(path), 0600u);

    std::vector<std::string> errors;
    // The sink holds a reference to the local errors list, so it must be removed before the test
    // ends. Only EXPECTs stand in between, so no early return can skip that.
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    {
        test_support::BlockedWrites full;  // as a full disk
        EXPECT_FALSE(files()->writeStringToFile("x", path));
        // A second failure on the same file adds no line, which is why the count stays at 1.
        EXPECT_FALSE(files()->writeStringToFile("x", path));
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(files()->writeStringToFile("x", root_ + "/no/such/dir/file"));  // another file
        EXPECT_EQ(errors.size(), 2u);
    }
    engine::setLogSink({});
    // The failed writes left the earlier content whole.
    EXPECT_EQ(files()->getDataFromFile(path), (std::vector<unsigned char>{'a', 0, 'b'}));
}

TEST_F(FileUtilsTest, WritableDirectoryFollowsXdgThenHomeAndIsPrivate) {
    {
        // The guard lives until the end of this block, so the next block starts with the variable
        // restored.
        ScopedEnv xdg("XDG_DATA_HOME", (root_ + "/xdg").c_str());
        std::string path = files()->getWritablePath();
        EXPECT_EQ(path, root_ + "/xdg/pelmora/");
        // Nothing in the test makes this folder, so asking for the path is what creates it.
        EXPECT_TRUE(FileUtils::isDirectoryExist(path));
        EXPECT_EQ(permissions(path), 0700u);
    }
    {
        ScopedEnv home("HOME", (root_ + "/home").c_str());
        ScopedEnv unset("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(files()->getWritablePath(), root_ + "/home/.local/share/pelmora/");
        // Declared last, so destroyed first: it puts back the unset state, and then the guard
        // before it restores the original value.
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
        EXPECT_EQ(files()->getWritablePath(), root_ + "/home/.local/share/pelmora/");
    }
    // An explicit path takes precedence over the environment, and the missing trailing slash is
    // added.
    files()->setWritablePath(root_ + "/custom");
    EXPECT_EQ(files()->getWritablePath(), root_ + "/custom/");
    EXPECT_EQ(permissions(root_ + "/custom"), 0700u);
}

}  // namespace
