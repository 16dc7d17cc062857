// Replacing a file, by what stands at its path: devices and pipes are written in place and
// stay what they are, links are followed but a dangling link or a loop is refused, a file
// the user may not write is refused while one in a folder they may not write is written in
// place, and a writer that is stopped or killed leaves no temporary file for good.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/runtime/error.h"
#include "platform/text/file.h"
#include "test_support.h"

using namespace platform::text;
using platform::runtime::RuntimeError;
using test_support::error_of;
using test_support::read_bytes;
using test_support::TempDir;
using test_support::TestUser;

namespace {

namespace fs = std::filesystem;

// The message of the RuntimeError the call raises, empty when it raises none.
std::string message_of(auto&& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return "";
}

// The kind of what stands at the path itself (a link is not followed).
mode_t kind_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & S_IFMT;
}

std::string read_available(int fd) {
    std::string out;
    char buf[256];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    return out;
}

TEST(ReplaceFile, DevicesAndPipesAreWrittenInPlaceAndStayWhatTheyAre) {
    TempDir dir;
    size_t made = 0;

    // Device nodes of the test's own: the null device swallows the bytes, the full one
    // refuses them as a full disk would. Neither becomes a regular file.
    struct Device {
        const char* name;
        unsigned minor;
        int error;
    };
    for (const Device& d : {Device{"null", 3, 0}, Device{"full", 7, 61}}) {
        SCOPED_TRACE(d.name);
        const fs::path path = dir / d.name;
        if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, d.minor)) != 0) {
            std::cout << "no device node " << d.name << " (" << std::strerror(errno)
                      << "): that case needs root\n";
            continue;
        }
        ++made;
        EXPECT_EQ(error_of([&] { replace_file(path, "drawing"); }), d.error);
        EXPECT_EQ(kind_of(path), S_IFCHR);
    }

    // A named pipe: its reader gets the bytes and the pipe stays.
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ++made;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(error_of([&] { replace_file(fifo, "drawing\n"); }), 0);
    EXPECT_EQ(read_available(reader), "drawing\n");
    ::close(reader);
    EXPECT_EQ(kind_of(fifo), S_IFIFO);
    // With nobody reading it, it is refused at once, named, rather than waited on.
    const std::string unread = message_of([&] { replace_file(fifo, "drawing\n"); });
    EXPECT_EQ(unread.substr(0, 3), "75:");
    EXPECT_NE(unread.find(fifo.string()), std::string::npos) << unread;
    EXPECT_EQ(kind_of(fifo), S_IFIFO);

    // A pipe reached through a link of /proc, as "/dev/stdout" is for a program whose output
    // goes down a pipe; once its reader has gone the write fails, and nothing is killed.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const fs::path to_pipe = "/proc/self/fd/" + std::to_string(ends[1]);
    EXPECT_EQ(error_of([&] { replace_file(to_pipe, "down the pipe"); }), 0);
    const int flags = ::fcntl(ends[0], F_GETFL);
    ::fcntl(ends[0], F_SETFL, flags | O_NONBLOCK);
    EXPECT_EQ(read_available(ends[0]), "down the pipe");
    ::close(ends[0]);
    EXPECT_EQ(error_of([&] { replace_file(to_pipe, "nobody reads this"); }), 57);
    ::close(ends[1]);

    // A socket cannot be written: refused with its path, and left as it was.
    const fs::path socket_path = dir / "socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ++made;
    const std::string refused = message_of([&] { replace_file(socket_path, "x"); });
    EXPECT_EQ(refused.substr(0, 3), "75:");
    EXPECT_NE(refused.find(socket_path.string()), std::string::npos) << refused;
    EXPECT_EQ(kind_of(socket_path), S_IFSOCK);
    ::close(sock);

    EXPECT_EQ(dir.file_count(), made) << "no temporary file left";
}

TEST(ReplaceFile, LinksAreFollowedButADanglingLinkOrALoopIsRefused) {
    TempDir dir;
    const fs::path real = dir.write("real.svg", "old");
    fs::create_symlink("real.svg", dir / "one");
    fs::create_symlink("one", dir / "two");
    replace_file(dir / "two", "new");
    EXPECT_EQ(read_bytes(real), "new");
    EXPECT_EQ(kind_of(dir / "one"), S_IFLNK);
    EXPECT_EQ(kind_of(dir / "two"), S_IFLNK);

    fs::create_symlink("gone.svg", dir / "dangling");
    fs::create_symlink("no-folder/gone.svg", dir / "dangling-folder");
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    fs::create_symlink("self", dir / "self");
    struct Case {
        const char* link;
        const char* number;
    };
    const Case cases[] = {
        {"dangling", "53:"}, {"dangling-folder", "53:"}, {"loop-a", "75:"}, {"self", "75:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string message = message_of([&] { replace_file(dir / c.link, "x"); });
        EXPECT_EQ(message.substr(0, 3), c.number);
        EXPECT_NE(message.find((dir / c.link).string()), std::string::npos) << message;
        EXPECT_EQ(kind_of(dir / c.link), S_IFLNK) << "the link stays a link";
    }
    EXPECT_FALSE(fs::exists(dir / "gone.svg")) << "nothing is made where a dangling link points";
    EXPECT_EQ(dir.file_count(), 8u) << "no temporary file left";
}

// The user's own right to write the file decides, not the folder's: a read-only file in a
// folder the user may write is not renamed over; a file the user may write in a folder they
// may not (the install beside the library), or in a shared folder where only owners may
// replace files, is written in place.
TEST(ReplaceFile, TheFilesOwnPermissionDecidesNotItsFolders) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const TestUser user = TestUser::get();
    struct Place {
        const char* folder;
        mode_t folder_mode;
        bool users_folder;
        mode_t file_mode;
        bool users_file;
        int error;      // of replacing the file as the test user
        bool replaced;  // the file then holds the new content
        int new_file;   // the error of making a new file beside it
    };
    const Place places[] = {
        {"users", 0755, true, 0444, true, 70, false, 0},
        {"install", 0555, false, 0644, true, 0, true, 70},
        {"shared", 01777, false, 0666, false, 0, true, 0},
    };
    struct stat before[std::size(places)] = {};
    for (size_t i = 0; i < std::size(places); ++i) {
        const Place& p = places[i];
        const fs::path folder = dir / p.folder;
        fs::create_directory(folder);
        const fs::path file =
            dir.write(std::string(p.folder) + "/Vantrel.ini", "old content, longer");
        ASSERT_EQ(::chmod(file.c_str(), p.file_mode), 0);
        if (p.users_file) user.own(file);
        if (p.users_folder) user.own(folder);
        ASSERT_EQ(::chmod(folder.c_str(), p.folder_mode), 0);
        ASSERT_EQ(::stat(file.c_str(), &before[i]), 0);
    }
    // Only a test run as root can give a file to another user: run by one, "shared" holds
    // the user's own file, which is simply replaced.
    const std::string problems = test_support::run_as_user(user, [&] {
        std::string out;
        for (const Place& p : places) {
            const fs::path folder = dir / p.folder;
            const int error = error_of([&] { replace_file(folder / "Vantrel.ini", "new"); });
            if (error != p.error)
                out += std::string(p.folder) + ": error " + std::to_string(error) + "\n";
            const int made = error_of([&] { replace_file(folder / "other.ini", "x"); });
            if (made != p.new_file)
                out += std::string(p.folder) + " new file: error " + std::to_string(made) + "\n";
        }
        return out;
    });
    EXPECT_EQ(problems, "");
    for (size_t i = 0; i < std::size(places); ++i) {
        const Place& p = places[i];
        SCOPED_TRACE(p.folder);
        const fs::path folder = dir / p.folder;
        const fs::path file = folder / "Vantrel.ini";
        EXPECT_EQ(read_bytes(file), p.replaced ? "new" : "old content, longer");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before[i].st_mode);
        EXPECT_EQ(after.st_uid, before[i].st_uid);
        if (p.error == 0 && ::geteuid() == 0) {
            EXPECT_EQ(after.st_ino, before[i].st_ino) << "written in place";
        }
        ::chmod(folder.c_str(), 0755);  // so that the folder can be cleared
        fs::remove(folder / "other.ini");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "no temporary file left";
    }
}

// Waits for the child to end, at most a few seconds (then it is killed): its wait status.
int wait_for(pid_t pid) {
    int status = 0;
    for (int tries = 0; tries < 500; ++tries) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return status;
}

// A writer stopped by SIGINT or SIGTERM while it writes takes its temporary file with it; one
// killed outright cannot, and the next write of the same target removes what it left. A
// temporary file of a process that still runs is left alone.
TEST(ReplaceFile, AStoppedWriterLeavesNoTemporaryFileForGood) {
    TempDir dir;
    const fs::path target = dir.write("site.svg", "old");
    // A child that has written part of a new file and waits, stopped then by the signal.
    const auto stop_while_writing = [&](int signal_number) {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            FileReplacement out(target);
            out.write(std::string(size_t{1} << 20, 'x'));
            (void)!::write(ready[1], "r", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::kill(pid, signal_number);
        return wait_for(pid);
    };
    for (const int s : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(s));
        const int status = stop_while_writing(s);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == s) << status;
        EXPECT_EQ(read_bytes(target), "old");
        EXPECT_EQ(dir.file_count(), s == SIGKILL ? 2u : 1u);
    }
    // This test's parent process runs: its temporary file is being written.
    const fs::path live = dir.write(".site.svg.tmp" + std::to_string(::getppid()) + "-0", "");
    replace_file(target, "new");
    EXPECT_EQ(read_bytes(target), "new");
    EXPECT_TRUE(fs::exists(live));
    EXPECT_EQ(dir.file_count(), 2u) << "what the killed writer left is gone";
}

}  // namespace
