#pragma once
// The drawing area of the three programs' main windows: paints the program's
// scene through a callback, owns the active mouse mode (idle, a zoom or centre
// mode, or a program's editing mode) and forwards the mouse and keys to it,
// draws the mode's feedback over the picture, and pans and nudges with the
// keys the mode leaves. What the mode leaves of the mouse comes out as signals.
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "editing/ActiveMode.h"
#include "editing/UndoCommand.h"
#include "platform/qt/OffscreenBuffer.h"
#include "render/DrawPass.h"
#include "render/ViewNavigation.h"

namespace vorn {
struct BackgroundImage;
}

namespace vorn::shell {

class DrawingView : public QWidget {
    Q_OBJECT

public:
    // Draws the document's picture; the program binds its pass, its document
    // and its view's switches.
    using ScenePass = std::function<PassResult(Canvas&, const PassSurface&, ViewMapping&)>;
    // The box "Scale to Fit" shows, from the program's data.
    using FittedBox = std::function<WorldBox()>;
    // The status-bar readout at a world position; nothing while the document
    // has no data, when the pointer's device position is shown instead.
    using StatusReadout = std::function<std::optional<QString>(WorldPoint)>;

    // `mapping` is the document's, so that every view of it and a print run
    // (which saves and restores it) agree on what is shown; it must outlive
    // the view.
    explicit DrawingView(ViewMapping& mapping, QWidget* parent = nullptr);
    ~DrawingView() override;

    void setScenePass(ScenePass pass);
    void setFittedBox(FittedBox fitted);
    void setStatusReadout(StatusReadout readout);
    // The program's background image, which Shift+arrows nudge; may be null.
    void setBackground(BackgroundImage* background);
    // Where the keys' moves of the background go as undo steps: the active
    // document's stack. Unset, the moves keep no step.
    using StepRecorder = std::function<void(std::unique_ptr<UndoCommand>)>;
    void setStepRecorder(StepRecorder record);
    // Draws straight onto the window instead of through the memory picture
    // (the ice editor's way).
    void setDrawDirect(bool direct);

    ViewNavigation& navigation() { return navigation_; }
    const ViewNavigation& navigation() const { return navigation_; }
    // The active mouse mode.
    const EditMode& mouseMode() const { return modes_.mode(); }
    // The program's own mode (an editing mode; null for idle), which replaces
    // the active one and anything it interrupted.
    void setMouseMode(std::unique_ptr<EditMode> mode);
    // A mode that comes before the active one, which comes back when its
    // gesture ends (a rectangle drawn in the middle of an edit).
    void interruptMouseMode(std::unique_ptr<EditMode> mode) { interrupt(std::move(mode)); }

    // A position in this widget's pixels as logical units (twips, y up) and
    // as a world position through the mapping of the last draw.
    LogicalPoint toLogical(QPoint device) const;
    WorldPoint toWorld(QPoint device) const;
    // What the last draw reported.
    const PassResult& lastPass() const { return lastPass_; }

    static Qt::CursorShape cursorShape(ViewCursor cursor);

public slots:
    // Repaints the whole picture from the document's current data.
    void redraw();
    void scaleToFit();
    void zoomInOnRectangle();
    void zoomInOnPoint();
    void zoomOut();
    void moveCentre();

signals:
    void statusText(const QString& text);
    // The active mouse mode changed (for the menus' check marks).
    void mouseModeChanged(vorn::ModeId mode);
    // Mouse events the active mode leaves to the program, in widget pixels.
    void editingPressed(QPoint device, Qt::MouseButton button);
    void editingMoved(QPoint device, Qt::MouseButtons buttons);
    void editingReleased(QPoint device, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void drawScene(QPainter& painter);
    void drawFeedback(QPainter& painter) const;
    // A navigation mode over the active one, which comes back after its click.
    void interrupt(std::unique_ptr<EditMode> mode);
    void modeChanged();
    // Repaints, redraws and follows mode and cursor as the mode's result asks.
    void follow(const ModeResult& result);
    PointerEvent pointerEvent(const QMouseEvent& event, MouseButton button) const;
    static NavigationKey navigationKey(int qtKey);

    ViewNavigation navigation_;
    ActiveMode modes_;
    ScenePass pass_;
    FittedBox fitted_;
    StatusReadout readout_;
    BackgroundImage* background_ = nullptr;
    StepRecorder recordStep_;
    bool direct_ = false;
    // The memory picture is drawn again only when something asked for a redraw;
    // a mode's moving feedback repaints over the kept picture.
    OffscreenBuffer buffer_;
    bool stale_ = true;
    PassResult lastPass_{};
};

}  // namespace vorn::shell
