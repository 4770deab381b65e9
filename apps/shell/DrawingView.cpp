/*
 * Draws an editing view and turns Qt's mouse and key events into the edit modes' pointer and key
 * events. A scene pass set by the window draws the picture, either straight to the window or into
 * an off-screen buffer. The buffer is redrawn only when marked stale or resized and is otherwise
 * copied, and mode feedback is painted over it at each paint. Pointer events go to the current
 * mode first, and what it leaves unhandled is emitted as editing signals. Unhandled key releases
 * go to navigation, which pans or, with Shift, nudges the background and records the move as an
 * undo step.
 */
#include "apps/shell/DrawingView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "editing/BackgroundMove.h"
#include "editing/NavigationModes.h"
#include "platform/Rounding.h"
#include "platform/qt/QtCanvas.h"
#include "render/BackgroundImage.h"

namespace vorn::shell {

namespace {

// Logical units are twips, 1440 per inch: at 96 dpi one pixel is 15 twips.
constexpr double kTwipsPerInch = 1440.0;
constexpr Rgb kBackground{255, 255, 255};

MouseButton modeButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::None;
    }
}

KeyModifiers modeModifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

}  // namespace

DrawingView::DrawingView(ViewMapping& mapping, QWidget* parent)
    : QWidget(parent), navigation_(mapping) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted by paintEvent; Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor starts as the initial mode's.
    setCursor(cursorShape(modes_.mode().cursor()));
}

DrawingView::~DrawingView() = default;

void DrawingView::setScenePass(ScenePass pass) {
    pass_ = std::move(pass);
    redraw();
}

void DrawingView::setFittedBox(FittedBox fitted) { fitted_ = std::move(fitted); }

void DrawingView::setStatusReadout(StatusReadout readout) { readout_ = std::move(readout); }

void DrawingView::setBackground(BackgroundImage* background) { background_ = background; }

void DrawingView::setStepRecorder(StepRecorder record) { recordStep_ = std::move(record); }

void DrawingView::setDrawDirect(bool direct) {
    direct_ = direct;
    // Drawing direct needs no buffer, so it is released; the next buffered paint prepares it
    // again.
    if (direct_) buffer_.release();
    redraw();
}

void DrawingView::setMouseMode(std::unique_ptr<EditMode> mode) {
    modes_.set(std::move(mode));
    modeChanged();
    update();
}

LogicalPoint DrawingView::toLogical(QPoint device) const {
    // Device y grows downward and logical y upward, hence the minus: at 96 dpi pixel (10, 20)
    // becomes (150, -300) twips.
    return {roundHalfAwayFromZero(device.x() * kTwipsPerInch / logicalDpiX()),
            roundHalfAwayFromZero(-device.y() * kTwipsPerInch / logicalDpiY())};
}

WorldPoint DrawingView::toWorld(QPoint device) const {
    return navigation_.mapping().transform.logicalToWorld(toLogical(device));
}

Qt::CursorShape DrawingView::cursorShape(ViewCursor cursor) {
    switch (cursor) {
        case ViewCursor::CrossHair:
        case ViewCursor::Zoom:
            return Qt::CrossCursor;
        case ViewCursor::Centre:
            return Qt::SizeAllCursor;
        case ViewCursor::Arrow:
            break;
    }
    return Qt::ArrowCursor;
}

void DrawingView::redraw() {
    // Marks the buffer stale so the next paint runs the scene pass again; update alone would only
    // copy the old buffer.
    stale_ = true;
    update();
}

void DrawingView::scaleToFit() {
    // Without a box callback the fit gets an empty WorldBox.
    navigation_.scaleToFit(fitted_ ? fitted_() : WorldBox{});
    redraw();
}

void DrawingView::interrupt(std::unique_ptr<EditMode> mode) {
    modes_.interrupt(std::move(mode));
    modeChanged();
    // A gesture under way in the interrupted mode may have feedback showing.
    update();
}

void DrawingView::zoomInOnRectangle() {
    interrupt(std::make_unique<ZoomOnRectangleMode>(navigation_.mapping()));
}

void DrawingView::zoomInOnPoint() {
    interrupt(std::make_unique<ZoomOnPointMode>(navigation_.mapping()));
}

void DrawingView::zoomOut() {
    navigation_.zoomOut();
    redraw();
}

void DrawingView::moveCentre() {
    interrupt(std::make_unique<MoveCentreMode>(navigation_.mapping()));
}

// Runs whenever the current mode may have changed: the cursor follows the mode and
// mouseModeChanged carries its id.
void DrawingView::modeChanged() {
    setCursor(cursorShape(modes_.mode().cursor()));
    emit mouseModeChanged(modes_.id());
}

void DrawingView::follow(const ModeResult& result) {
    // A mode that ended hands over to another, so both the cursor and the signal follow; while it
    // goes on only the cursor is reset, and only when its shape differs.
    if (result.ended)
        modeChanged();
    else if (const Qt::CursorShape shape = cursorShape(modes_.mode().cursor());
             cursor().shape() != shape)
        setCursor(shape);
    // A redraw reruns the scene pass; changed feedback needs only a repaint, which copies the
    // buffer and draws the feedback over it.
    if (result.redraw)
        redraw();
    else if (result.feedbackChanged || result.ended)
        update();
}

PointerEvent DrawingView::pointerEvent(const QMouseEvent& event, MouseButton button) const {
    const QPoint at = event.position().toPoint();
    PointerEvent pointer;
    pointer.logical = toLogical(at);
    // The world position derives from the rounded logical point, as toWorld does, so both agree
    // for the same pixel.
    pointer.world = navigation_.mapping().transform.logicalToWorld(pointer.logical);
    pointer.device = {at.x(), at.y()};
    pointer.button = button;
    const Qt::MouseButtons held = event.buttons();
    pointer.buttons = {held.testFlag(Qt::LeftButton), held.testFlag(Qt::RightButton),
                       held.testFlag(Qt::MiddleButton)};
    pointer.modifiers = modeModifiers(event.modifiers());
    // Twips per pixel along each axis, 15 at 96 dpi.
    pointer.twipsPerPixelX = kTwipsPerInch / logicalDpiX();
    pointer.twipsPerPixelY = kTwipsPerInch / logicalDpiY();
    return pointer;
}

void DrawingView::drawScene(QPainter& painter) {
    // Cleared first, so a view without a pass keeps no result from an earlier one.
    lastPass_ = {};
    if (!pass_) return;
    QtCanvas canvas(painter);
    lastPass_ =
        pass_(canvas, PassSurface::wholeCanvas(canvas, DrawTarget::Window), navigation_.mapping());
}

// Drawn over the finished picture at every paint, so the picture under it is
// never changed and the feedback goes with the next paint.
void DrawingView::drawFeedback(QPainter& painter) const {
    QtCanvas canvas(painter);
    modes_.drawFeedback(canvas, navigation_.mapping().transform);
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter window(this);
    if (direct_) {
        window.fillRect(rect(), QColor(kBackground.red, kBackground.green, kBackground.blue));
        drawScene(window);
    } else {
        // The buffer is redrawn when marked stale or when its size no longer matches the window,
        // as after a resize.
        if (stale_ || buffer_.image().size() != size()) {
            QImage& picture = buffer_.prepare(*this, kBackground);
            QPainter memory(&picture);
            drawScene(memory);
        }
        buffer_.copyTo(window);
    }
    // Either branch has drawn the current scene, so the mark is cleared before the feedback goes
    // on top.
    stale_ = false;
    drawFeedback(window);
}

// The pass refits the document's box to the new window at the next paint: to
// the data while the fit flag is on, otherwise only widening it to the new
// aspect ratio.
void DrawingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

// Qt grabs the pointer for the widget between a press and its release, so
// the capture a mode asks for needs nothing more here.
void DrawingView::mousePressEvent(QMouseEvent* event) {
    const ModeResult result = modes_.press(pointerEvent(*event, modeButton(event->button())));
    follow(result);
    // Only a press the mode leaves unhandled reaches the window as editingPressed.
    if (!result.handled) emit editingPressed(event->position().toPoint(), event->button());
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    std::optional<QString> readout;
    // The readout callback may return no text, and then the pixel position is shown instead.
    if (readout_) readout = readout_(toWorld(at));
    emit statusText(readout ? *readout : QStringLiteral("x = %1, y = %2").arg(at.x()).arg(at.y()));

    const ModeResult result = modes_.move(pointerEvent(*event, MouseButton::None));
    follow(result);
    if (!result.handled) emit editingMoved(at, event->buttons());
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    const ModeResult result = modes_.release(pointerEvent(*event, modeButton(event->button())));
    follow(result);
    if (!result.handled) emit editingReleased(event->position().toPoint(), event->button());
}

NavigationKey DrawingView::navigationKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return NavigationKey::Left;
        case Qt::Key_Up:
            return NavigationKey::Up;
        case Qt::Key_Right:
            return NavigationKey::Right;
        case Qt::Key_Down:
            return NavigationKey::Down;
        case Qt::Key_A:
            return NavigationKey::A;
        case Qt::Key_W:
            return NavigationKey::W;
        case Qt::Key_D:
            return NavigationKey::D;
        case Qt::Key_S:
            return NavigationKey::S;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return NavigationKey::Enter;
        case Qt::Key_Escape:
            return NavigationKey::Escape;
        default:
            return NavigationKey::Other;
    }
}

// The mode first, so that a gesture can take Escape; what it leaves pans or
// nudges the background.
void DrawingView::keyReleaseEvent(QKeyEvent* event) {
    const NavigationKey key = navigationKey(event->key());
    const ModeResult taken = modes_.keyReleased({key, modeModifiers(event->modifiers())});
    follow(taken);
    if (taken.handled) {
        event->accept();
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    std::optional<BackgroundPosition> before;
    // The position is taken before navigation only with Shift and a background, so no undo step
    // can arise otherwise.
    if (shift && background_ != nullptr) before = BackgroundPosition::of(*background_);
    const KeyOutcome outcome = navigation_.keyReleased(key, shift, background_);
    if (before && recordStep_) {
        // The step lives on the document's stack, which may outlast this view.
        auto shown = [view = QPointer<DrawingView>(this)] {
            // The QPointer turns null once the view is destroyed, so a later undo skips the
            // redraw.
            if (view) view->redraw();
        };
        // Only a non-null step goes to the recorder, and its redraw callback holds the view
        // weakly.
        if (std::unique_ptr<UndoCommand> step = backgroundMove(*background_, *before, shown))
            recordStep_(std::move(step));
    }
    if (!outcome.status.empty()) emit statusText(QString::fromStdString(outcome.status));
    if (outcome.redraw) redraw();
    // Keys navigation does not take go to QWidget, which passes them on to the parent.
    if (outcome.handled)
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

}  // namespace vorn::shell
