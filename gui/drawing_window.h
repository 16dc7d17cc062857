#pragma once
// The host's drawing in a window, shown when the command has ended. The paper lies as a
// white sheet on the desk, at 1:1 in paper millimetres as the SVG sheet has it, and every
// entity is drawn by the sheet's rules (host/drawing/sheet.h) as the SVG sheet and the
// print draw it: its colour, line type and pen width (no thinner than a pixel), texts in
// their height, angle, width and reference point. The layers that hold entities are
// listed with check boxes that show or hide them on screen (a layer the host hides starts
// hidden; the drawing itself is never changed). Drag to pan, turn the wheel to zoom about
// the mouse, "全体表示" fits the sheet and everything drawn into the window. The window opens
// within the screen's available area, whatever its size and scale factor. The drawing is
// saved as an SVG sheet or as DXF through the host's own writers.
//
// The picture is made once per view (pan, zoom, size, layers) and kept, so a drawing of
// many entities costs one pass over them per change, not per repaint; that pass goes a
// slice at a time while the event loop runs (gui/progressive.h), the picture growing on
// screen under a busy cursor, so a drawing of millions of entities never holds up the
// windows. Marks identical to one painted before on the same pixel are left out
// (gui/overdraw.h); texts never are: a text too small for its letters to be told apart is
// drawn as a stroke of its length, so none goes missing at any zoom. The picture has the
// screen's device pixel ratio.
#include <QWidget>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "host/drawing/drawing.h"

class QLabel;
class QListWidget;
class QPainter;

namespace gui {

class ProgressivePicture;

class DrawingWindow : public QWidget {
  public:
    explicit DrawingWindow(const host::Drawing& drawing, QWidget* parent = nullptr);
    ~DrawingWindow() override;

    // Reads the drawing again (it has changed): its paper, extent and layers, and paints it.
    void reload();
    // Fits the sheet and everything drawn into the view.
    void fit();
    // Zooms by a factor about a point of the view (pixels).
    void zoom(double factor, QPointF about);
    // Moves the view by pixels.
    void pan(QPointF by);
    // Shows or hides a layer's entities on screen.
    void show_layer(int32_t layer, bool shown);
    bool layer_shown(int32_t layer) const { return !hidden_.count(layer); }
    // Pixels per paper millimetre.
    double scale() const { return zoom_; }

    enum class Format { kSvg, kDxf };
    // The name a file of the format is saved under: `path` as it is when it ends with the
    // format's extension (in any case), else with the extension added.
    static std::string with_extension(const std::string& path, Format format);
    // Saves the drawing in the format; false with the reason in `error` when it cannot be
    // written.
    bool save(const std::string& path, Format format, std::string* error = nullptr) const;
    // Asks for a file name and saves in the format of the button pressed.
    void save_as(Format format);

    // The picture of the view, painted whole (tests, screenshots).
    QImage picture();
    // Whether the picture of the view is still being painted.
    bool painting() const;
    QWidget* canvas() const { return canvas_; }
    // Heard when the window is closed.
    std::function<void()> closed;
    QListWidget* layer_list() const { return layers_; }

    // Sheet millimetres of a drawing point, and pixels of the view of a sheet point.
    QPointF to_sheet(double x, double y) const;
    QPointF to_view(QPointF sheet) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class Canvas;
    struct RenderState;
    // Paints the sheet on `image` and starts painting the entities over it.
    void start_picture(ProgressivePicture& picture, QImage image) const;
    void paint_entity(QPainter& p, const host::EntityView& v, RenderState& state) const;
    void changed();
    void describe();

    const host::Drawing& drawing_;
    double scale_ = 1;  // the plot scale: drawing units to paper millimetres
    double org_x_ = 0, org_y_ = 0;
    host::PaperSize paper_;
    QRectF extent_;    // the sheet and everything drawn, sheet millimetres
    double zoom_ = 1;  // pixels per sheet millimetre
    QPointF origin_;   // the view's top-left corner, sheet millimetres
    std::set<int32_t> hidden_;
    size_t count_ = 0;  // the entities drawn
    QWidget* canvas_ = nullptr;
    QListWidget* layers_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace gui
