// System services: the counting beep, colours, registry clean-up against a store built in
// the test, and version texts of libraries and program files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "murvel/include/murvel.h"
#include "platform/beep/beep.h"
#include "platform/heap/heap.h"
#include "platform/registry/registry.h"
#include "platform/version/version.h"
#include "tests/platform/pe_builder.h"
#include "tests/platform/test_support.h"

namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

// Counts the calls of the beep hook installed below that pass kind 0.
std::atomic<int> g_beeps{0};

// ZolBeep(0) returns 1 to 5 and then starts again at 1. Each call beeps once, so 6 calls give 6
// beeps.
TEST(ZolBeep, CountsOneToFiveAndBeeps) {
    platform::beep::install([](uint32_t kind) {
        if (kind == 0) ++g_beeps;
    });
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(ZolBeep(0));
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(g_beeps.load(), 6);
    platform::beep::install(nullptr);
    // Calls until the count reaches 5, so that the next call starts a new cycle at 1. Only then do
    // 5000 calls give exactly 1000 of each count.
    while (ZolBeep(0) != 5) {
    }
    // From several threads at once every count still comes equally often.
    std::vector<std::thread> threads;
    // Each thread has its own map, so no container is shared while the threads run. The maps are
    // merged after the joins.
    std::vector<std::map<int, int>> seen(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&seen, t] {
            // 4 threads x 1250 calls = 5000 calls, which is 1000 full cycles of 1 to 5.
            for (int i = 0; i < 1250; ++i)
                ++seen[t][ZolBeep(0)];
        });
    for (auto& th : threads)
        th.join();
    std::map<int, int> total;
    for (const auto& s : seen)
        for (auto [k, v] : s)
            total[k] += v;
    EXPECT_EQ(total, (std::map<int, int>{{1, 1000}, {2, 1000}, {3, 1000}, {4, 1000}, {5, 1000}}));
}

// MakePALETTERGB keeps the low 24 bits and sets the top byte to 0x02. For XorPALETTERGB,
// 0x00FF0000 ^ 0x770F0F0F = 0x77F00F0F, whose top byte becomes 0x02. A plain mean of 100, 150 and
// 200 would be 150, not 140, so the grey weights the channels; it also drops the top byte.
TEST(Colours, PaletteAndGrey) {
    EXPECT_EQ(MakePALETTERGB(0xFF563412u), 0x02563412u);
    EXPECT_EQ(XorPALETTERGB(0x00FF0000u, 0x770F0F0Fu), 0x02F00F0Fu);
    EXPECT_EQ(GrayScaleRGB(0x00FFFFFFu), 0x00FFFFFFu);
    EXPECT_EQ(GrayScaleRGB(0xAAC89664u), 0x008C8C8Cu);  // red 100, green 150, blue 200: 140
    EXPECT_EQ(GrayScaleRGB(0), 0u);
}

// ---- Registry clean-up ----------------------------------------------------------------

class RegistryCleanUp : public ::testing::Test {
  protected:
    // Creates the key, and every key above it, with no values; a failure stops the test.
    static void make(const char* path) {
        ASSERT_EQ(reg::write_key(reg::kCurrentUser, path, {}), 0);
    }
    // Opens the key for reading and closes it again; only success matters.
    static bool exists(const char* path) {
        reg::HKey k{};
        if (reg::open_key(reg::kCurrentUser, path, reg::kKeyRead, &k) != reg::kSuccess)
            return false;
        reg::close_key(k);
        return true;
    }
    // The whole store file as raw bytes, for byte-for-byte comparisons.
    std::string file_text() {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Each test gets a registry store of its own. file_ is initialised from store_, so file_ must
    // stay declared below store_.
    test_support::RegistryStore store_;
    fs::path file_ = store_.file();
};

// The sub key matches regardless of case, and the whole subtree goes, values included.
// DeleteRegistry returns 1 when it deleted the key and 0 once the key is gone.
TEST_F(RegistryCleanUp, DeletesAKeyWithEverythingBelowIt) {
    make("Software\\Vantrel\\A\\A1");
    make("Software\\Vantrel\\B");
    ASSERT_EQ(
        reg::write_key(reg::kCurrentUser, "Software\\Vantrel\\B", {{"v", reg::Value::string("x")}}),
        0);
    make("Software\\Other");
    EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "software\\VANTREL"), 1);
    EXPECT_FALSE(exists("Software\\Vantrel"));
    EXPECT_TRUE(exists("Software\\Other"));
    EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "Software\\Vantrel"), 0);
}

// The tree is K\A\A1 and K\B, and the passes delete A1, A, B and then K. Only the last pass
// returns 1. A1 is gone after the first pass, and the limit of 10 passes ends the loop if that
// never happens.
TEST_F(RegistryCleanUp, EachPassDeletesTheDeepestKeyOfTheFirstChain) {
    make("K\\A\\A1");
    make("K\\B");
    int passes = 0, result = 0;
    std::vector<bool> a1_after;
    while (result == 0 && passes < 10) {
        result = DeleteRegistrySub(MURVEL_HKEY_CURRENT_USER, "K");
        ++passes;
        a1_after.push_back(exists("K\\A\\A1"));
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(a1_after, (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(exists("K"));
}

// A null sub key, an empty one and one of backslashes alone name the root itself, and both calls
// refuse those with 0. So does a missing key, and so does the HKEY_USERS root.
TEST_F(RegistryCleanUp, SubKeysThatNameNothingBelowTheRootDeleteNothing) {
    make("Software\\Keep");
    for (const char* sub : {static_cast<const char*>(nullptr), "", "\\", "\\\\"}) {
        EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, sub), 0);
        EXPECT_EQ(DeleteRegistrySub(MURVEL_HKEY_CURRENT_USER, sub), 0);
    }
    reg::HKey k{};
    ASSERT_EQ(reg::open_key(reg::kCurrentUser, "Software\\Keep", reg::kKeyAllAccess, &k), 0);
    // The opened key's handle is passed as a MURVEL_HKEY through its integer value. An empty sub
    // key under it must still leave it in place.
    EXPECT_EQ(DeleteRegistrySub(reinterpret_cast<MURVEL_HKEY>(static_cast<uintptr_t>(k)), ""), 0);
    reg::close_key(k);
    EXPECT_TRUE(exists("Software\\Keep"));
    EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "Missing"), 0);
    EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_USERS, "Software"), 0);
}

// A chain of 121 keys is deleted as a whole in one call.
TEST_F(RegistryCleanUp, DeepChainsNeedNoDeepStack) {
    std::string path = "Deep";
    for (int i = 0; i < 120; ++i)
        path += "\\k" + std::to_string(i);
    make(path.c_str());
    EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "Deep"), 1);
    EXPECT_FALSE(exists("Deep"));
}

// Writes the store file at once: the keys given by their paths below HKEY_CURRENT_USER.
void write_store(const fs::path& file, const std::vector<std::string>& paths) {
    // The store's header line. Each key line follows it: the root, then each part of the path,
    // each one quoted.
    std::string text = "tessark-registry 1\n";
    for (const std::string& path : paths) {
        text += "key \"HKEY_CURRENT_USER\"";
        // Splits the path at backslashes. When no backslash is left, substr takes the rest. For
        // example, "Software\\Keep" gives "Software" then "Keep".
        for (size_t start = 0;;) {
            const size_t end = path.find('\\', start);
            text += " \"" + path.substr(start, end - start) + "\"";
            if (end == std::string::npos) break;
            start = end + 1;
        }
        text += "\n";
    }
    std::ofstream(file, std::ios::binary) << text;
}

// Counts the times a file of a folder is replaced (a new file renamed over it).
class ReplaceCounter {
  public:
    ReplaceCounter(const fs::path& folder, std::string name) : name_(std::move(name)) {
        // Watches the folder for files moved into it. The descriptor is non-blocking so count()
        // can drain the queue and return.
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~ReplaceCounter() { ::close(fd_); }
    // Reads until read finds no more events, and adds each event whose name matches. count_ is
    // kept across calls, so the result is a running total.
    int count() {
        alignas(inotify_event) char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) return count_;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0 && name_ == e->name) ++count_;
                // Each record is the fixed header followed by len bytes of name, so this steps to
                // the next record.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

  private:
    std::string name_;
    int fd_ = -1;
    int count_ = 0;
};

// A clean-up is one change of the store, written once, however many keys it removes; and
// it goes on for as long as its passes remove keys (more than 10000 of them too).
TEST_F(RegistryCleanUp, OneCleanUpWritesTheStoreOnceWhateverItsSize) {
    // 10001 child keys, plus a deeper chain under one of them, lie below Software\Wide.
    std::vector<std::string> paths{"Software\\Keep"};
    for (int i = 0; i < 10001; ++i)
        paths.push_back("Software\\Wide\\k" + std::to_string(i));
    paths.push_back("Software\\Wide\\k7\\deeper\\still");
    write_store(file_, paths);
    // Counts renames onto "registry" in the store's folder, each being one write of the store.
    ReplaceCounter writes(store_.path(), "registry");
    EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "Software\\Wide"), 1);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_FALSE(exists("Software\\Wide"));
    EXPECT_TRUE(exists("Software\\Keep"));
    // One pass of the clean-up is one write too.
    make("K\\A\\A1");
    // count() is a running total, so the single pass is measured against the total taken before
    // it.
    const int before = writes.count();
    // This pass removes only A1, so K remains and the call returns 0.
    EXPECT_EQ(DeleteRegistrySub(MURVEL_HKEY_CURRENT_USER, "K"), 0);
    EXPECT_EQ(writes.count(), before + 1);
    EXPECT_FALSE(exists("K\\A\\A1"));
}

// Processes cleaning up at once, each its own subtree of 31 keys: every call succeeds and
// no key of any subtree is left (none brought back by another process's write).
TEST_F(RegistryCleanUp, ProcessesCleaningUpAtOnceLeaveNothingBehind) {
    constexpr int kProcesses = 6;
    std::vector<std::string> paths{"Software\\Keep"};
    for (int p = 0; p < kProcesses; ++p) {
        // A full binary tree of depth 5: 1 + 2 + 4 + 8 + 16 keys.
        for (int depth = 0; depth < 5; ++depth) {
            // The bits of n, from the high one down, choose b0 or b1 at each level. For example,
            // depth 2 and n = 2 give "\\b1\\b0". Each process's subtree gets 1 + 2 + 4 + 8 + 16 =
            // 31 keys.
            for (int n = 0; n < (1 << depth); ++n) {
                std::string path = "Software\\T" + std::to_string(p);
                for (int level = depth - 1; level >= 0; --level)
                    path += "\\b" + std::to_string((n >> level) & 1);
                paths.push_back(path);
            }
        }
    }
    write_store(file_, paths);
    // Process p deletes only its own subtree, T<p>, and every process must return 1.
    const std::vector<int> results = test_support::run_processes(kProcesses, [](int p) {
        return DeleteRegistry(MURVEL_HKEY_CURRENT_USER,
                              ("Software\\T" + std::to_string(p)).c_str());
    });
    EXPECT_EQ(results, std::vector<int>(kProcesses, 1));
    const std::string text = file_text();
    // write_store quotes every path part, so any quote followed by T marks a surviving key of some
    // subtree.
    EXPECT_EQ(text.find("\"T"), std::string::npos) << text;
    EXPECT_TRUE(exists("Software\\Keep"));
}

// The child's file size limit of 0, with SIGXFSZ ignored, makes every write of the store fail with
// an error instead of killing the child. The exit code 0 means DeleteRegistry returned 0.
TEST_F(RegistryCleanUp, AStoreThatCannotBeChangedEndsTheLoopAtOnce) {
    make("K\\A\\A1");
    const std::string before = file_text();
    // A child whose file size limit refuses every write of the store.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {
            0, 0
        };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        ::_exit(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "K") == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Rules out a child ended by a signal, whose exit code would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(file_text(), before);
    // A failed allocation of the name buffer deletes nothing either.
    platform::heap::install_failure_hook([](size_t) { return true; });
    EXPECT_EQ(DeleteRegistrySub(MURVEL_HKEY_CURRENT_USER, "K"), 0);
    platform::heap::install_failure_hook(nullptr);
    EXPECT_TRUE(exists("K\\A\\A1"));
    // A broken store file is left alone.
    std::ofstream(file_, std::ios::trunc) << "not a store\n";
    EXPECT_EQ(DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "K"), 0);
    EXPECT_EQ(file_text(), "not a store\n");
}

// ---- Version texts --------------------------------------------------------------------

class ProductVersion : public ::testing::Test {
  protected:
    // mkdtemp replaces the trailing X characters in place, so the string's own buffer is passed.
    // dir_ is unique to each test.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "murvel-version-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes a program file with one string table, "041104b0", holding the given name and value
    // pairs. Each call writes over the same prog.exe.
    std::string pe(const std::vector<std::pair<std::u16string, std::u16string>>& s) {
        const fs::path p = dir_ / "prog.exe";
        std::ofstream(p, std::ios::binary)
            << test_pe::pe_file(test_pe::version_data(u"041104b0", s));
        return p.string();
    }
    // The text written (canary bytes after 260 checked), or "<0>" for result 0.
    static std::string version_of(const std::string& file) {
        // 300 bytes filled with '#'. Bytes 260 and beyond must stay '#', so GetProductVersion
        // writes at most 260 bytes.
        char out[300];
        std::memset(out, '#', sizeof out);
        const int r = GetProductVersion(file.c_str(), out);
        for (size_t i = 260; i < sizeof out; ++i)
            EXPECT_EQ(out[i], '#');
        if (r == 0) {
            EXPECT_EQ(out[0], '#');  // left unchanged
            return "<0>";
        }
        return out;
    }
    fs::path dir_;
};

TEST_F(ProductVersion, OfTheLibraryItself) {
    // The library's own version resource. It is also read through the platform version calls: the
    // size first, then the data, then one string value.
    const std::string lib = std::string(TESSARK_BUILD_DIR) + "/libmurvel.so";
    EXPECT_EQ(version_of(lib), "3, 1, 0, 3");
    const uint32_t size = platform::version::file_version_info_size(lib.c_str());
    std::vector<char> info(size);
    ASSERT_TRUE(platform::version::file_version_info(lib.c_str(), size, info.data()));
    const char* v = nullptr;
    uint32_t n = 0;
    ASSERT_TRUE(platform::version::query_version_value(
        info.data(), "\\StringFileInfo\\041104b0\\FileDescription", &v, &n));
    EXPECT_EQ(std::string(v, n), "ZOL-CAD for Windows Service DLL for Option Command");
}

// FileVersion is taken over ProductVersion, and an empty FileVersion falls back to ProductVersion.
// With neither value, a missing file or an empty name, the result is 0.
TEST_F(ProductVersion, OfProgramFiles) {
    EXPECT_EQ(version_of(pe({{u"FileVersion", u"2, 0, 2, 6"}, {u"ProductVersion", u"2, 0"}})),
              "2, 0, 2, 6");
    EXPECT_EQ(version_of(pe({{u"ProductVersion", u"2, 0"}})), "2, 0");
    EXPECT_EQ(version_of(pe({{u"FileVersion", u""}, {u"ProductVersion", u"5"}})), "5");
    EXPECT_EQ(version_of(pe({{u"Comments", u"none"}})), "<0>");
    EXPECT_EQ(version_of((dir_ / "missing.dll").string()), "<0>");
    EXPECT_EQ(version_of(""), "<0>");
}

TEST_F(ProductVersion, ANamedPipeIsNotWaitedFor) {
    // Opening a FIFO for reading waits for a writer. The test allows 5 seconds and then opens the
    // write end, so a waiting call can finish and the future can be collected.
    const fs::path pipe = dir_ / "pipe.dll";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto result = std::async(std::launch::async, [&] { return version_of(pipe.string()); });
    const bool in_time = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!in_time) ::close(::open(pipe.c_str(), O_WRONLY));  // lets a waiting reader go on
    EXPECT_TRUE(in_time);
    EXPECT_EQ(result.get(), "<0>");
}

TEST_F(ProductVersion, LongValuesAreCutToTheBuffer) {
    const std::u16string long_ascii(400, u'9');
    // 400 digits are cut to 259 bytes, which leaves room for the terminating byte within 260.
    EXPECT_EQ(version_of(pe({{u"FileVersion", long_ascii}})), std::string(259, '9'));
    // A double-byte character is not split: 129 of them fill 258 bytes.
    const std::u16string kana(200, u'ア');
    const std::string got = version_of(pe({{u"FileVersion", kana}}));
    // A 130th character would need bytes 258 and 259, leaving no room for the terminating byte, so
    // the text stops at 258.
    EXPECT_EQ(got.size(), 258u);
    EXPECT_EQ(got.substr(0, 2), "\x83\x41");
}

// With every allocation failing the result is 0. Once the hook is gone, the same file gives "1",
// so the failure left nothing behind.
TEST_F(ProductVersion, FailedAllocationGivesTheFailureResult) {
    const std::string file = pe({{u"FileVersion", u"1"}});
    platform::heap::install_failure_hook([](size_t) { return true; });
    EXPECT_EQ(version_of(file), "<0>");
    platform::heap::install_failure_hook(nullptr);
    EXPECT_EQ(version_of(file), "1");
}

}  // namespace
