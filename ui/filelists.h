#pragma once
// The drive, folder and file lists a file-choosing dialog is built from, over the Linux
// file system: the drive list holds the one root "/", paths are absolute and join with
// "/", and the file list shows the regular files of its folder that match its pattern.
// A folder that does not exist is run-time error 76 (path not found), one that cannot be
// read error 75 (path/file access error), both naming the folder; the lists keep what they
// showed before.
//
// Lists open on the process's current folder.
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

namespace ui {

// Whether a file name matches a pattern list such as "*.csv;*.txt;*.sim": patterns are
// separated by ";" (blanks around them ignored), "*" matches any run of characters, "?"
// any one character, ASCII letters compare without regard to case, and "*.*" matches
// every name. An empty pattern list matches every name. Linear in the name for each
// pattern.
bool match_file_pattern(std::string_view patterns, std::string_view name);

// Joins a folder and a name with a single "/" ("/" + "a.csv" is "/a.csv").
std::string join_path(std::string_view folder, std::string_view name);

class DriveListBox : public Control {
  public:
    DriveListBox(Form& form, std::string name) : Control(&form, std::move(name)) {}
    explicit DriveListBox(std::string name = "Drv") : Control(nullptr, std::move(name)) {}
    const char* kind_name() const override { return "drive list"; }
    bool focusable() const override { return true; }
    // The drive: always the root "/" here. Setting another one is error 68.
    const std::string& Drive() const { return drive_; }
    void SetDrive(std::string_view drive);
    int ListCount() const { return 1; }
    std::string describe() const override { return quote(drive_); }

    Event<> Change;

  private:
    std::string drive_ = "/";
};

class DirListBox : public Control {
  public:
    DirListBox(Form& form, std::string name) : DirListBox(&form, std::move(name)) {}
    explicit DirListBox(std::string name = "Dir") : DirListBox(nullptr, std::move(name)) {}
    DirListBox(Form* form, std::string name);
    const char* kind_name() const override { return "folder list"; }
    bool focusable() const override { return true; }
    // The folder shown: an absolute path without a trailing "/" (except the root). Setting
    // a relative path goes from the current one ("..", "sub/dir"). Change fires when the
    // folder changes.
    const std::string& Path() const { return path_; }
    void SetPath(std::string_view path);
    // Its subfolders, by name, sorted.
    const std::vector<std::string>& folders() const { return folders_; }
    int ListCount() const { return static_cast<int>(folders_.size()); }
    // The highlighted line, which the keyboard moves: -1 the open folder, -2 the folder
    // holding it and so on up to the root; 0 .. ListCount() - 1 its subfolders. Opening a
    // folder highlights it. List(i) is the path of line i.
    int ListIndex() const { return list_index_; }
    void SetListIndex(int index);
    int TopIndex() const;  // the root's line
    std::string List(int index) const;
    std::string describe() const override;

    Event<> Change;

  protected:
    // Up and Down, Home and End (and the page keys) move the highlight; Enter opens the
    // highlighted folder.
    void on_key(const KeyStroke& k) override;
    void on_char(int key_ascii) override;

  private:
    std::string path_;
    std::vector<std::string> folders_;
    int list_index_ = -1;
};

class FileListBox : public ListControl {
  public:
    FileListBox(Form& form, std::string name) : FileListBox(&form, std::move(name)) {}
    explicit FileListBox(std::string name = "File") : FileListBox(nullptr, std::move(name)) {}
    FileListBox(Form* form, std::string name);
    const char* kind_name() const override { return "file list"; }
    // The folder listed (as DirListBox::Path); setting it reads the folder anew and
    // clears the choice.
    const std::string& Path() const { return path_; }
    void SetPath(std::string_view path);
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(std::string pattern);
    // Whether names starting with "." are listed.
    bool Hidden() const { return hidden_; }
    void SetHidden(bool v);
    // The chosen file's name, empty when none is chosen.
    std::string FileName() const;
    // Reads the folder again.
    void Refresh();
    std::string describe() const override;

  private:
    std::string path_;
    std::string pattern_ = "*.*";
    bool hidden_ = false;
};

}  // namespace ui
