#include "apps/shell/DrawingView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Rounding.h"
#include "platform/qt/QtCanvas.h"
#include "render/BackgroundImage.h"

namespace vorn::shell {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr Rgb kBackground{255, 255, 255};
// The rubber band: grey, so that XOR shows it on white and on black alike.
constexpr Pen kBandPen{PenStyle::Solid, 1, Rgb{127, 127, 127}};

}  // namespace

DrawingView::DrawingView(ViewMapping& mapping, NavigationModeNumbers numbers, QWidget* parent)
    : QWidget(parent), navigation_(mapping, numbers) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted by paintEvent; Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(cursorShape(navigation_.cursor()));
}

DrawingView::~DrawingView() = default;

void DrawingView::setScenePass(ScenePass pass) {
    pass_ = std::move(pass);
    redraw();
}

void DrawingView::setFittedBox(FittedBox fitted) { fitted_ = std::move(fitted); }

void DrawingView::setStatusReadout(StatusReadout readout) { readout_ = std::move(readout); }

void DrawingView::setBackground(BackgroundImage* background) { background_ = background; }

void DrawingView::setDrawDirect(bool direct) {
    direct_ = direct;
    if (direct_) buffer_.release();
    redraw();
}

void DrawingView::setMouseMode(int mode, ViewCursor cursor) {
    navigation_.setMode(mode, cursor);
    modeChanged();
    update();
}

LogicalPoint DrawingView::toLogical(QPoint device) const {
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
    stale_ = true;
    update();
}

void DrawingView::scaleToFit() {
    navigation_.scaleToFit(fitted_ ? fitted_() : WorldBox{});
    redraw();
}

void DrawingView::zoomInOnRectangle() {
    navigation_.enterZoomOnRectangle();
    modeChanged();
}

void DrawingView::zoomInOnPoint() {
    navigation_.enterZoomOnPoint();
    modeChanged();
}

void DrawingView::zoomOut() {
    navigation_.zoomOut();
    redraw();
}

void DrawingView::moveCentre() {
    navigation_.enterMoveCentre();
    modeChanged();
}

void DrawingView::modeChanged() {
    setCursor(cursorShape(navigation_.cursor()));
    emit mouseModeChanged(navigation_.mode());
}

void DrawingView::drawScene(QPainter& painter) {
    lastPass_ = {};
    if (!pass_) return;
    QtCanvas canvas(painter);
    lastPass_ =
        pass_(canvas, PassSurface::wholeCanvas(canvas, DrawTarget::Window), navigation_.mapping());
}

// Drawn in XOR over the finished picture at every paint, so the picture
// under it is never changed and the band goes with the next paint.
void DrawingView::drawBand(QPainter& painter) const {
    if (!navigation_.bandActive()) return;
    QtCanvas canvas(painter);
    canvas.setXorMode(true);
    canvas.setPen(kBandPen);
    canvas.setBrush(Brush::none());
    const LogicalPoint a = navigation_.bandStart(), b = navigation_.bandEnd();
    canvas.drawRectangle({a.x, a.y, b.x, b.y});
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter window(this);
    if (direct_) {
        window.fillRect(rect(), QColor(kBackground.red, kBackground.green, kBackground.blue));
        drawScene(window);
    } else {
        if (stale_ || buffer_.image().size() != size()) {
            QImage& picture = buffer_.prepare(*this, kBackground);
            QPainter memory(&picture);
            drawScene(memory);
        }
        buffer_.copyTo(window);
    }
    stale_ = false;
    drawBand(window);
}

// The pass refits the document's box to the new window at the next paint: to
// the data while the fit flag is on, otherwise only widening it to the new
// aspect ratio.
void DrawingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

// Qt grabs the pointer for the widget between a press and its release, so
// the capture the navigation asks for needs nothing more here.
void DrawingView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && navigation_.press(toLogical(at)).handled) return;
    emit editingPressed(at, event->button());
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    std::optional<QString> readout;
    if (readout_) readout = readout_(toWorld(at));
    emit statusText(readout ? *readout : QStringLiteral("x = %1, y = %2").arg(at.x()).arg(at.y()));

    const MouseOutcome outcome = navigation_.move(toLogical(at));
    if (outcome.eraseBand || outcome.drawBand) update();
    if (!outcome.handled) emit editingMoved(at, event->buttons());
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const MouseOutcome outcome = navigation_.release(toLogical(at));
        if (outcome.eraseBand) update();
        if (outcome.modeChanged) modeChanged();
        if (outcome.redraw) redraw();
        if (outcome.handled) return;
    }
    emit editingReleased(at, event->button());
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
        default:
            return NavigationKey::Other;
    }
}

void DrawingView::keyReleaseEvent(QKeyEvent* event) {
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const KeyOutcome outcome =
        navigation_.keyReleased(navigationKey(event->key()), shift, background_);
    if (!outcome.status.empty()) emit statusText(QString::fromStdString(outcome.status));
    if (outcome.redraw) redraw();
    if (outcome.handled)
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

}  // namespace vorn::shell
