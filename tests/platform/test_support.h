#pragma once
// Helpers shared by the tests: the error number a call raises, a temporary folder of the
// test's own, a registry store of the test's own, an environment variable set for a while,
// a file-size limit that makes writes fail the way a full disk does, processes run side by
// side, a user whom permission bits stop (also when the tests run as root), the built
// runner run as a user runs it, and a child process under an address-space limit.
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"

namespace test_support {

// The number of the RuntimeError the call raises, 0 when it raises none.
inline int error_of(auto&& f) {
    try {
        f();
    } catch (const platform::runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tessark-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes a file of the folder and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const {
        std::filesystem::path p = path_ / name;
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    // The files of the folder, counted.
    size_t file_count() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                 std::filesystem::directory_iterator()));
    }

  private:
    std::filesystem::path path_;
};

// Sets (or, with nullopt, removes) an environment variable while it lives.
class ScopedEnv {
  public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// A fresh folder whose "registry" file is the registry store (TESSARK_REGISTRY) while it
// lives.
class RegistryStore : public TempDir {
  public:
    RegistryStore() : env_("TESSARK_REGISTRY", file().string()) {}
    std::filesystem::path file() const { return path() / "registry"; }

  private:
    ScopedEnv env_;
};

inline std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// While it lives, no file of the process can grow beyond `bytes`: a write past it fails as
// on a full disk (even for root, whom permission bits do not stop).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    sighandler_t old_handler_;
};

// Runs body(0) .. body(n - 1) in n child processes that start together (each waits until
// all are forked) and returns each one's exit status: body's result, or -1 for a child
// that did not exit normally. The children leave by _exit, running no test teardown.
template <class Body>
std::vector<int> run_processes(int n, Body&& body) {
    int go[2];
    if (::pipe(go) != 0) throw std::runtime_error("pipe failed");
    std::vector<pid_t> children;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            ::close(go[1]);
            char c = 0;
            // Returns at the parent's close of the write end, when every child exists.
            while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(body(i));
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    std::vector<int> statuses;
    for (pid_t pid : children) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

// The user the permission tests act as: files they may or may not write are made for it.
// Root may write every file, so a test run as root (a container, CI) acts as "nobody" in a
// child process (run_as_user); anyone else acts as themselves.
struct TestUser {
    uid_t uid;
    gid_t gid;
    static TestUser get() {
        if (::geteuid() == 0) return {65534, 65534};
        return {::geteuid(), ::getegid()};
    }
    // Gives the path to this user (when the test runs as root: others cannot be given to).
    void own(const std::filesystem::path& p) const {
        if (::geteuid() == 0 && ::chown(p.c_str(), uid, gid) != 0)
            throw std::runtime_error("chown failed");
    }
};

// Runs body() in a child process (forked; it leaves by _exit, running no test teardown) once
// prepare() has returned the empty text (else what prepare() returned is the outcome), and
// returns what body() returned ("exception: " and what it threw, when it threw); nothing
// when the child did not end normally.
template <class Prepare, class Body>
std::optional<std::string> run_in_child(Prepare&& prepare, Body&& body) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(out[0]);
        std::string result = prepare();
        if (result.empty()) {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("exception: ") + e.what();
            }
        }
        for (size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(out[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        result.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return std::nullopt;
    return result;
}

// Runs body() as the test user and returns what it returned: the empty text for success, or
// what went wrong. As root the body runs in a child process that has given up root first
// (and leaves by _exit, running no test teardown), so permission bits hold for it.
template <class Body>
std::string run_as_user(const TestUser& user, Body&& body) {
    if (::geteuid() != 0) return body();
    const std::optional<std::string> result = run_in_child(
        [&]() -> std::string {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 ||
                ::setuid(user.uid) != 0) {
                return "cannot become the test user";
            }
            return {};
        },
        body);
    return result ? *result : "the child process did not end normally";
}

// What a program run by run_runner printed (stdout and stderr together) and its exit status
// (-1 when it did not exit normally).
struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the build's tessark-run in `folder` with `args`
// (already quoted for the shell) and `env` (arguments of env(1)) before it, with the support
// files and the registry store in `dir`, as a user starts it: no input, output caught in
// `dir`.
#ifdef TESSARK_BUILD_DIR
inline RunResult run_runner(const TempDir& dir, const std::string& args,
                            const std::filesystem::path& folder, const std::string& env = "") {
    const auto out = dir / "output.txt";
    const std::filesystem::path built = std::filesystem::path(TESSARK_BUILD_DIR) / "tessark-run";
    const std::string command =
        "cd '" + folder.string() + "' && env " + env + " TESSARK_SUPPORT_DIR='" +
        dir.path().string() + "' TESSARK_REGISTRY='" + (dir / "registry").string() + "' '" +
        built.string() + "' " + args + " >'" + out.string() + "' 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.output = read_bytes(out);
    return r;
}
#endif

// What body() did in a child process under an address-space limit: what it returned (or
// "exception: " and what it threw), and how far its resident memory grew above what the
// child held when it started (VmHWM over VmRSS, in MiB).
struct LimitedRun {
    std::string result;
    double peak_growth_mib = 0;
};

// One figure of /proc/self/status ("VmRSS:" and the like), in KiB; -1 when it is missing.
inline long process_status_kib(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) return std::stol(line.substr(key.size()));
    }
    return -1;
}

// Runs body() in a child process that may map `extra_bytes` more address space than it has
// mapped when it starts (RLIMIT_AS, as `ulimit -v` sets it; the address sanitizer's shadow,
// mapped at start, is no part of what the limit leaves); the child leaves by _exit, running
// no test teardown.
template <class Body>
LimitedRun run_under_address_limit(size_t extra_bytes, Body&& body) {
    long start_rss = 0;
    const std::optional<std::string> got = run_in_child(
        [&]() -> std::string {
            start_rss = process_status_kib("VmRSS:");
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max =
                static_cast<rlim_t>(process_status_kib("VmSize:")) * 1024 + extra_bytes;
            return ::setrlimit(RLIMIT_AS, &limit) == 0 ? "" : "cannot limit the address space";
        },
        [&] {
            // The body's outcome after the growth of the child's peak.
            std::string result;
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("exception: ") + e.what();
            }
            return std::to_string(process_status_kib("VmHWM:") - start_rss) + "\n" + result;
        });
    LimitedRun run;
    const size_t nl = got ? got->find('\n') : std::string::npos;
    if (nl == std::string::npos) {
        run.result = got ? *got : "the child did not finish";
        return run;
    }
    run.peak_growth_mib = std::stod(got->substr(0, nl)) / 1024;
    run.result = got->substr(nl + 1);
    return run;
}

}  // namespace test_support
