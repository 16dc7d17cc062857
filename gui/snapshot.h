#pragma once
// Pictures of the windows as a person sees them, for reviewers: a window's client area
// under a title bar with its caption and close box, in a thin frame, written as numbered
// PNG files ("004-frmPict.png") — a window only when it looks different from the last
// picture of the same window.
#include <QImage>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace gui {

// The window's picture with a title bar and frame (the windows themselves have none under
// an off-screen platform).
QImage window_image(QWidget& window);

class Snapshots {
  public:
    // Pictures go into `folder` (created when missing); an empty path writes nothing.
    explicit Snapshots(std::filesystem::path folder);

    bool enabled() const { return !folder_.empty(); }
    // Writes the window's picture as the next numbered file named after `what`, unless it
    // equals the last picture written under that name. Returns the file written. A picture
    // that cannot be written is kept as the failure, and no picture is written after it.
    std::optional<std::filesystem::path> shoot(QWidget& window, const std::string& what);
    std::optional<std::filesystem::path> write(const QImage& image, const std::string& what);
    const std::vector<std::filesystem::path>& written() const { return written_; }
    // What went wrong with the first picture that could not be written (the file named).
    const std::optional<std::string>& failure() const { return failure_; }

  private:
    std::filesystem::path folder_;
    std::map<std::string, QImage> last_;
    std::vector<std::filesystem::path> written_;
    std::optional<std::string> failure_;
};

}  // namespace gui
