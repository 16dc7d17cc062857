// The registry store: keys, values, names without case, persistence in its one file, and
// its refusal to work on (and overwrite) a file it cannot read.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/store_file.h"
#include "tests/platform/test_support.h"

namespace fs = std::filesystem;
using namespace platform::registry;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file as an editor or another process would: a new file under the old name,
// so the change is seen even within the file system's time resolution.
void write_file(const fs::path& p, const std::string& bytes) {
    fs::path tmp = p;
    tmp += ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    fs::rename(tmp, p);
}

class RegistryTest : public ::testing::Test {
  protected:
    // TESSARK_REGISTRY names the store's file, and is put back afterwards.
    static void point_at(const fs::path& p) { ::setenv("TESSARK_REGISTRY", p.c_str(), 1); }

    std::string sub_key_name(HKey key, uint32_t index) {
        char name[300];
        uint32_t size = sizeof name;
        if (enum_key(key, index, name, &size) != kSuccess) return "<none>";
        return std::string(name, size);
    }

    test_support::RegistryStore store_;
    fs::path dir_ = store_.path();
    fs::path file_ = store_.file();
};

TEST_F(RegistryTest, CreatesWholePathsAndEnumeratesInNameOrder) {
    HKey k{};
    bool created = false;
    ASSERT_EQ(create_key(kCurrentUser, "Software\\Tessark\\Plot", &k, &created), kSuccess);
    EXPECT_TRUE(created);
    EXPECT_EQ(close_key(k), kSuccess);
    ASSERT_EQ(create_key(kCurrentUser, "Software\\Tessark\\alpha", &k, nullptr), kSuccess);
    ASSERT_EQ(set_string(k, "", "default"), kSuccess);
    ASSERT_EQ(set_dword(k, "Count", 7), kSuccess);
    close_key(k);
    ASSERT_EQ(create_key(kCurrentUser, "Software\\Tessark\\Plot", &k, &created), kSuccess);
    EXPECT_FALSE(created);
    close_key(k);

    HKey t{};
    ASSERT_EQ(open_key(kCurrentUser, "Software\\Tessark", kKeyRead, &t), kSuccess);
    KeyInfo info;
    ASSERT_EQ(query_info(t, &info), kSuccess);
    EXPECT_EQ(info.sub_keys, 2u);
    EXPECT_EQ(info.values, 0u);
    EXPECT_EQ(info.max_sub_key_length, 5u);
    EXPECT_EQ(sub_key_name(t, 0), "alpha");
    EXPECT_EQ(sub_key_name(t, 1), "Plot");
    char name[8];
    uint32_t size = sizeof name;
    EXPECT_EQ(enum_key(t, 2, name, &size), kNoMoreItems);
    size = 5;  // no room for the terminator
    EXPECT_EQ(enum_key(t, 0, name, &size), kMoreData);
    EXPECT_EQ(size, 5u);

    HKey a{};
    ASSERT_EQ(open_key(t, "alpha", kKeyRead, &a), kSuccess);
    ASSERT_EQ(query_info(a, &info), kSuccess);
    EXPECT_EQ(info.sub_keys, 0u);
    EXPECT_EQ(info.values, 2u);
    EXPECT_EQ(info.max_value_name_length, 5u);
    close_key(a);
    close_key(t);

    EXPECT_EQ(open_key(kCurrentUser, "Software\\Missing", kKeyRead, &t), kNotFound);
    EXPECT_EQ(open_key(kCurrentUser, "Software\\\\Tessark", kKeyRead, &t), kInvalidParameter);
    EXPECT_EQ(open_key(kCurrentUser, "Software\\Tessark\\", kKeyRead, &t), kSuccess);
    close_key(t);
    EXPECT_EQ(create_key(kCurrentUser, std::string(256, 'x'), &t), kInvalidParameter);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirCase) {
    HKey k{};
    ASSERT_EQ(create_key(kClassesRoot, "Vantrel_Plot.ZolOptCmd120\\CLSID", &k), kSuccess);
    ASSERT_EQ(set_string(k, "InprocServer", "libtessark.so"), kSuccess);
    ASSERT_EQ(set_string(k, "INPROCSERVER", "other.so"), kSuccess);
    close_key(k);

    ASSERT_EQ(open_key(kClassesRoot, "vantrel_plot.zoloptcmd120\\clsid", kKeyAllAccess, &k),
              kSuccess);
    Value v;
    ASSERT_EQ(query_value(k, "inprocserver", &v), kSuccess);
    EXPECT_EQ(v, Value::string("other.so"));
    close_key(k);
    EXPECT_EQ(sub_key_name(kClassesRoot, 0), "Vantrel_Plot.ZolOptCmd120");
    // The value keeps the name it was created with.
    EXPECT_NE(read_file(file_).find("value \"InprocServer\" sz \"other.so\""), std::string::npos);
}

TEST_F(RegistryTest, DeleteIsRefusedWhileTheKeyHasSubKeys) {
    HKey k{};
    ASSERT_EQ(create_key(kCurrentUser, "A\\B\\C", &k), kSuccess);
    EXPECT_EQ(delete_key(kCurrentUser, "A"), kAccessDenied);
    EXPECT_EQ(delete_key(kCurrentUser, "a\\b"), kAccessDenied);
    EXPECT_EQ(delete_key(kCurrentUser, "A\\B\\C"), kSuccess);
    // The open handle now names a deleted key.
    EXPECT_EQ(set_dword(k, "x", 1), kKeyDeleted);
    EXPECT_EQ(close_key(k), kSuccess);
    EXPECT_EQ(close_key(k), kInvalidHandle);
    EXPECT_EQ(delete_key(kCurrentUser, "A\\B\\C"), kNotFound);
    EXPECT_EQ(delete_key(kCurrentUser, "A\\B"), kSuccess);
    // An empty sub-key deletes the handle's own key; a root is never deleted.
    ASSERT_EQ(open_key(kCurrentUser, "A", kKeyAllAccess, &k), kSuccess);
    EXPECT_EQ(delete_key(k, ""), kSuccess);
    close_key(k);
    EXPECT_EQ(open_key(kCurrentUser, "A", kKeyRead, &k), kNotFound);
    EXPECT_EQ(delete_key(kCurrentUser, ""), kAccessDenied);
}

TEST_F(RegistryTest, ValuesAndAccessRights) {
    HKey k{};
    ASSERT_EQ(create_key(kLocalMachine, "Software\\Test", &k), kSuccess);
    ASSERT_EQ(set_string(k, "", "the default"), kSuccess);
    ASSERT_EQ(set_dword(k, "Number", 0xFFFFFFFFu), kSuccess);
    Value v;
    ASSERT_EQ(query_value(k, "", &v), kSuccess);
    EXPECT_EQ(v, Value::string("the default"));
    ASSERT_EQ(query_value(k, "number", &v), kSuccess);
    EXPECT_EQ(v, Value::dword(0xFFFFFFFFu));
    EXPECT_EQ(delete_value(k, "Number"), kSuccess);
    EXPECT_EQ(query_value(k, "Number", &v), kNotFound);
    EXPECT_EQ(delete_value(k, "Number"), kNotFound);
    close_key(k);

    HKey r{};
    ASSERT_EQ(open_key(kLocalMachine, "Software\\Test", kKeyRead, &r), kSuccess);
    EXPECT_EQ(set_dword(r, "x", 1), kAccessDenied);
    EXPECT_EQ(delete_value(r, ""), kAccessDenied);
    HKey c{};
    EXPECT_EQ(create_key(r, "Sub", &c), kAccessDenied);
    close_key(r);
    EXPECT_EQ(query_value(HKey{12345}, "", &v), kInvalidHandle);
    EXPECT_EQ(query_info(r, nullptr), kInvalidParameter);
}

TEST_F(RegistryTest, HelpersWriteAndDeleteWholeTrees) {
    ASSERT_EQ(write_key(kClassesRoot, "CLSID\\{1}\\InprocServer32",
                        {{"", Value::string("/lib/libtessark.so")},
                         {"ThreadingModel", Value::string("Apartment")}}),
              kSuccess);
    ASSERT_EQ(write_key(kClassesRoot, "CLSID\\{1}\\Control", {}), kSuccess);
    HKey k{};
    ASSERT_EQ(open_key(kClassesRoot, "CLSID\\{1}\\InprocServer32", kKeyRead, &k), kSuccess);
    Value v;
    ASSERT_EQ(query_value(k, "threadingmodel", &v), kSuccess);
    EXPECT_EQ(v.text, "Apartment");
    close_key(k);
    EXPECT_EQ(delete_tree(kClassesRoot, "CLSID\\{1}"), kSuccess);
    EXPECT_EQ(open_key(kClassesRoot, "CLSID\\{1}", kKeyRead, &k), kNotFound);
    EXPECT_EQ(open_key(kClassesRoot, "CLSID", kKeyRead, &k), kSuccess);
    close_key(k);
    EXPECT_EQ(delete_tree(kClassesRoot, "CLSID\\{1}"), kNotFound);
    EXPECT_EQ(delete_tree(kClassesRoot, ""), kInvalidParameter);
}

// A call that leaves the store as it was writes nothing: the file stays the same file. A
// call that changes it replaces the file.
TEST_F(RegistryTest, ACallThatChangesNothingLeavesTheFileAlone) {
    ASSERT_EQ(write_key(kClassesRoot, "CLSID\\{1}\\InprocServer32",
                        {{"", Value::string("/lib/libtessark.so")},
                         {"ThreadingModel", Value::string("Apartment")}}),
              kSuccess);
    HKey k{};
    ASSERT_EQ(open_key(kClassesRoot, "CLSID\\{1}\\InprocServer32", kKeyAllAccess, &k), kSuccess);
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file_.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    HKey made{};
    const struct {
        const char* what;
        std::function<int32_t()> call;
        bool writes;
    } cases[] = {
        {"the same text", [&] { return set_string(k, "threadingmodel", "Apartment"); }, false},
        {"the same key with the same values",
         [&] {
             return write_key(kClassesRoot, "clsid\\{1}\\InprocServer32",
                              {{"", Value::string("/lib/libtessark.so")}});
         },
         false},
        {"a key that is there", [&] { return create_key(kClassesRoot, "CLSID\\{1}", &made); },
         false},
        {"another text", [&] { return set_string(k, "ThreadingModel", "Both"); }, true},
        {"a number where the text was", [&] { return set_dword(k, "ThreadingModel", 0); }, true},
        {"the same number", [&] { return set_dword(k, "ThreadingModel", 0); }, false},
        {"a new key without values",
         [&] { return write_key(kClassesRoot, "CLSID\\{1}\\Control", {}); }, true},
        {"that key again", [&] { return write_key(kClassesRoot, "CLSID\\{1}\\Control", {}); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ino_t before = inode();
        ASSERT_NE(before, 0u);
        EXPECT_EQ(c.call(), kSuccess);
        EXPECT_EQ(inode() != before, c.writes);
        close_key(made);
    }
    close_key(k);
}

TEST_F(RegistryTest, ChangesPersistAndChangesOnDiskAreSeen) {
    // Names and texts that need escapes, and Japanese text, survive the file.
    const std::string odd = "quote\" back\\slash\nline \x82\xA0 tab\t 日本語";
    HKey k{};
    ASSERT_EQ(create_key(kCurrentUser, "Software\\日本\\" + std::string("x\"y"), &k), kSuccess);
    ASSERT_EQ(set_string(k, odd, odd), kSuccess);
    close_key(k);
    const std::string text = read_file(file_);
    EXPECT_EQ(text.rfind("tessark-registry 1\n", 0), 0u);
    EXPECT_NE(text.find("\\x82\\xA0"), std::string::npos);
    EXPECT_NE(text.find("日本語"), std::string::npos);

    // Another process changes the file; this one reads it again.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        HKey c{};
        int rc = create_key(kCurrentUser, "Software\\FromChild", &c);
        rc |= set_dword(c, "n", 42);
        ::_exit(rc == kSuccess ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Value v;
    ASSERT_EQ(open_key(kCurrentUser, "software\\fromchild", kKeyRead, &k), kSuccess);
    ASSERT_EQ(query_value(k, "N", &v), kSuccess);
    EXPECT_EQ(v.number, 42u);
    close_key(k);
    ASSERT_EQ(open_key(kCurrentUser, "Software\\日本\\X\"Y", kKeyRead, &k), kSuccess);
    ASSERT_EQ(query_value(k, odd, &v), kSuccess);
    EXPECT_EQ(v.text, odd);
    close_key(k);

    // A hand-written store file with CRLF line ends and comments reads too.
    write_file(file_,
               "tessark-registry 1\r\n# comment\r\n\r\nkey \"HKEY_USERS\" \"S-1\"\r\n"
               "value \"Name\" sz \"v\"\r\n");
    ASSERT_EQ(open_key(kUsers, "s-1", kKeyRead, &k), kSuccess);
    ASSERT_EQ(query_value(k, "name", &v), kSuccess);
    EXPECT_EQ(v.text, "v");
    close_key(k);
    EXPECT_EQ(open_key(kCurrentUser, "Software", kKeyRead, &k), kNotFound);
}

TEST_F(RegistryTest, FailedWriteIsReportedAndLeavesTheOldFileWhole) {
    HKey k{};
    ASSERT_EQ(create_key(kCurrentUser, "Software\\Kept", &k), kSuccess);
    ASSERT_EQ(set_string(k, "v", "old"), kSuccess);
    close_key(k);
    const std::string before = read_file(file_);

    // A child process whose file size limit lets no larger file be written.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {
            static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())
        };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        HKey c{};
        if (open_key(kCurrentUser, "Software\\Kept", kKeyAllAccess, &c) != kSuccess) ::_exit(2);
        if (set_string(c, "v", std::string(4096, 'n')) != kCantWrite) ::_exit(3);
        if (last_error().empty()) ::_exit(4);
        // The change is undone in memory too.
        Value v;
        if (query_value(c, "v", &v) != kSuccess || v.text != "old") ::_exit(5);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(file_), before);
    // No temporary file is left behind: the store and its lock file are all there is.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"registry", "registry.lock"}));
}

// Processes writing one store at once: every change that reports success is in the store.
TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNoChange) {
    constexpr int kProcesses = 4, kKeys = 50;
    HKey k{};
    ASSERT_EQ(create_key(kCurrentUser, "Software", &k), kSuccess);  // read before the fork
    close_key(k);
    const std::vector<int> statuses = test_support::run_processes(kProcesses, [](int p) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string path = "Software\\P" + std::to_string(p) + "\\K" + std::to_string(i);
            const Value v = Value::dword(static_cast<uint32_t>(p * 1000 + i));
            if (write_key(kCurrentUser, path, {{"n", v}}) != kSuccess) return 1;
        }
        return 0;
    });
    EXPECT_EQ(statuses, std::vector<int>(kProcesses, 0));
    int found = 0;
    for (int p = 0; p < kProcesses; ++p) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string path = "Software\\P" + std::to_string(p) + "\\K" + std::to_string(i);
            Value v;
            if (open_key(kCurrentUser, path, kKeyRead, &k) != kSuccess) continue;
            if (query_value(k, "n", &v) == kSuccess && v.number == uint32_t(p * 1000 + i)) ++found;
            close_key(k);
        }
    }
    EXPECT_EQ(found, kProcesses * kKeys);
    // Each writer's temporary files were its own and are gone.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A writer stopped while it writes: by SIGTERM its temporary file goes with it; killed
// outright it leaves it, and the next write removes it.
TEST_F(RegistryTest, AStoppedWriterLeavesNoTemporaryFileForGood) {
    HKey k{};
    ASSERT_EQ(create_key(kCurrentUser, "Software\\Big", &k), kSuccess);
    close_key(k);
    const auto temporaries = [&] {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            n += e.path().filename().string().find(".tmp") != std::string::npos;
        return n;
    };
    // A child that rewrites a large store without end, stopped by the signal while one of
    // its temporary files is there; the number of temporary files then.
    const auto stop_while_writing = [&](int signal_number) -> size_t {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGTERM, SIG_DFL);
            HKey c{};
            if (open_key(kCurrentUser, "Software\\Big", kKeyAllAccess, &c) != kSuccess) ::_exit(2);
            for (char fill = 'a';; fill = fill == 'a' ? 'b' : 'a')
                set_string(c, "v", std::string(size_t{8} << 20, fill));
        }
        for (int polls = 0; polls < 20000 && temporaries() == 0; ++polls)
            ::usleep(500);
        ::kill(pid, signal_number);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        return temporaries();
    };
    EXPECT_EQ(stop_while_writing(SIGTERM), 0u);
    // Killed between writes, it leaves nothing to show: tried again until it is caught
    // with a temporary file.
    size_t left = 0;
    for (int attempt = 0; attempt < 20 && left == 0; ++attempt)
        left = stop_while_writing(SIGKILL);
    ASSERT_GT(left, 0u);
    ASSERT_EQ(open_key(kCurrentUser, "Software\\Big", kKeyAllAccess, &k), kSuccess);
    EXPECT_EQ(set_string(k, "v", "small"), kSuccess);
    close_key(k);
    EXPECT_EQ(temporaries(), 0u);
}

// A batch is one change: other processes wait for it, and what they write after it
// survives it; a batch that is not committed changes nothing.
TEST_F(RegistryTest, BatchHoldsOtherProcessesOffUntilItsOneWrite) {
    HKey k{};
    ASSERT_EQ(create_key(kCurrentUser, "Software\\A", &k), kSuccess);
    close_key(k);
    // The other process is started first (a process forked while a batch runs would
    // inherit its held lock); it writes when told to.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char c = 0;
        ::close(go[1]);
        if (::read(go[0], &c, 1) != 1) ::_exit(2);
        HKey c_key{};
        ::_exit(create_key(kCurrentUser, "Software\\C", &c_key) == kSuccess ? 0 : 1);
    }
    ::close(go[0]);
    std::optional<Batch> batch(std::in_place);
    ASSERT_EQ(batch->status(), kSuccess);
    ASSERT_EQ(create_key(kCurrentUser, "Software\\B", &k), kSuccess);
    close_key(k);
    ASSERT_EQ(delete_key(kCurrentUser, "Software\\A"), kSuccess);
    // Not yet on disk; the other process, told to write now, waits for the batch.
    EXPECT_EQ(read_file(file_).find("\"B\""), std::string::npos);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    ::usleep(200 * 1000);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the other process did not wait";
    EXPECT_EQ(batch->commit(), kSuccess);
    batch.reset();  // the batch ends, and the other process goes on
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(sub_key_name(kCurrentUser, 0), "Software");
    ASSERT_EQ(open_key(kCurrentUser, "Software", kKeyRead, &k), kSuccess);
    EXPECT_EQ(sub_key_name(k, 0), "B");
    EXPECT_EQ(sub_key_name(k, 1), "C");
    EXPECT_EQ(sub_key_name(k, 2), "<none>");
    close_key(k);
    {
        Batch batch;
        ASSERT_EQ(delete_key(kCurrentUser, "Software\\B"), kSuccess);
    }
    EXPECT_EQ(open_key(kCurrentUser, "Software\\B", kKeyRead, &k), kSuccess);
    close_key(k);
}

// A store reached through a symbolic link is written at the link's target; the link stays.
TEST_F(RegistryTest, StoreBehindASymbolicLinkIsWrittenAtItsTarget) {
    fs::create_directories(dir_ / "real");
    fs::create_symlink("real/store", dir_ / "link");    // relative, and the target is not there
    fs::create_symlink(dir_ / "link", dir_ / "link2");  // a link to a link
    point_at(dir_ / "link2");
    HKey k{};
    ASSERT_EQ(create_key(kCurrentUser, "Software\\One", &k), kSuccess);
    close_key(k);
    ASSERT_EQ(create_key(kCurrentUser, "Software\\Two", &k), kSuccess);
    close_key(k);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link2"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
    const std::string text = read_file(dir_ / "real" / "store");
    EXPECT_NE(text.find("\"One\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Two\""), std::string::npos) << text;
    ::chmod((dir_ / "real" / "store").c_str(), 0600);
    ASSERT_EQ(create_key(kCurrentUser, "Software\\Three", &k), kSuccess);
    close_key(k);
    EXPECT_EQ(fs::status(dir_ / "real" / "store").permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "the store keeps its mode";

    // A loop of links is refused, and nothing is written.
    fs::create_symlink(dir_ / "loop2", dir_ / "loop1");
    fs::create_symlink(dir_ / "loop1", dir_ / "loop2");
    point_at(dir_ / "loop1");
    EXPECT_EQ(create_key(kCurrentUser, "Software", &k), kCantRead);
    EXPECT_NE(last_error().find("symbolic links"), std::string::npos) << last_error();
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop1"));
}

TEST_F(RegistryTest, UnwritableFolderIsReported) {
    write_file(dir_ / "plain", "a file, not a folder");
    point_at(dir_ / "plain" / "registry");
    HKey k{};
    EXPECT_EQ(create_key(kCurrentUser, "Software", &k), kCantWrite);
    EXPECT_NE(last_error().find("plain"), std::string::npos);
    // Reading an absent store still works: it is empty.
    EXPECT_EQ(open_key(kCurrentUser, "Software", kKeyRead, &k), kNotFound);
}

TEST_F(RegistryTest, MalformedStoreIsRefusedAndNeverOverwritten) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"binary", std::string("tessark-registry 1\n\0\x01\x02", 21)},
        {"other file", "[settings]\nkey=value\n"},
        {"wrong version", "tessark-registry 2\n"},
        {"bad escape", "tessark-registry 1\nkey \"HKEY_USERS\" \"a\\q\"\n"},
        {"unterminated", "tessark-registry 1\nkey \"HKEY_USERS\" \"a\n"},
        {"unknown record", "tessark-registry 1\nfoo \"x\"\n"},
        {"value first", "tessark-registry 1\nvalue \"a\" dword 1\n"},
        {"unknown root", "tessark-registry 1\nkey \"HKEY_NOWHERE\" \"a\"\n"},
        {"bad number", "tessark-registry 1\nkey \"HKEY_USERS\"\nvalue \"a\" dword 12x\n"},
        {"number too big",
         "tessark-registry 1\nkey \"HKEY_USERS\"\nvalue \"a\" dword 4294967296\n"},
        {"duplicate value",
         "tessark-registry 1\nkey \"HKEY_USERS\"\nvalue \"a\" dword 1\nvalue \"A\" dword 2\n"},
        {"raw invalid UTF-8", "tessark-registry 1\nkey \"HKEY_USERS\" \"\x82\xA0\"\n"},
        {"backslash in a name", "tessark-registry 1\nkey \"HKEY_USERS\" \"a\\\\b\"\n"},
        {"trailing text", "tessark-registry 1\nkey \"HKEY_USERS\" \"a\" x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file_, c.bytes);
        HKey k{};
        EXPECT_EQ(open_key(kUsers, "", kKeyRead, &k), kBadStore);
        EXPECT_EQ(create_key(kUsers, "new", &k), kBadStore);
        EXPECT_EQ(set_dword(kUsers, "x", 1), kBadStore);
        EXPECT_NE(last_error().find(file_.string()), std::string::npos) << last_error();
        EXPECT_EQ(read_file(file_), c.bytes);
    }
    // Once the file is mended the store works again.
    write_file(file_, "tessark-registry 1\n");
    HKey k{};
    EXPECT_EQ(create_key(kUsers, "new", &k), kSuccess);
    close_key(k);
}

TEST_F(RegistryTest, ANamedPipeAsTheStoreIsRefusedWithoutWaiting) {
    // Opening a pipe that no one writes to would block for ever.
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    HKey k{};
    EXPECT_EQ(open_key(kUsers, "", kKeyRead, &k), kCantRead);
    EXPECT_NE(last_error().find("not a regular file"), std::string::npos) << last_error();
}

TEST_F(RegistryTest, DefaultFileIsInTheUserConfigFolder) {
    test_support::ScopedEnv no_store("TESSARK_REGISTRY", std::nullopt);
    test_support::ScopedEnv config("XDG_CONFIG_HOME", (dir_ / "config").string());
    EXPECT_EQ(store_path(), dir_ / "config" / "tessark" / "registry");
    HKey k{};
    EXPECT_EQ(create_key(kCurrentUser, "Software", &k), kSuccess);
    close_key(k);
    EXPECT_TRUE(fs::exists(dir_ / "config" / "tessark" / "registry"));
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_EQ(store_path(), fs::path(home) / ".config/tessark/registry");
    }
}

TEST(RegistryStoreFile, SerializedTreesReadBackEqual) {
    const std::string sample = read_file(fs::path(TESSARK_TEST_DATA) / "registry" / "store.txt");
    store::Tree tree;
    std::string error;
    ASSERT_TRUE(store::parse(sample, tree, error)) << error;
    const std::string text = store::serialize(tree);
    store::Tree again;
    ASSERT_TRUE(store::parse(text, again, error)) << error;
    EXPECT_TRUE(store::equal(tree, again));
    EXPECT_EQ(store::serialize(again), text);
    ASSERT_NE(tree.roots[0].child("clsid"), nullptr);
}

}  // namespace
