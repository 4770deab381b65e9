#pragma once
#include "render/NavigationKey.h"
#include "render/ViewTransform.h"

namespace vorn {

// A position in the view's device pixels, y down, (0, 0) at the top-left.
struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

enum class MouseButton { None, Left, Right, Middle };

// Buttons held down.
struct MouseButtons {
    bool left = false;
    bool right = false;
    bool middle = false;
    bool operator==(const MouseButtons&) const = default;
};

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool operator==(const KeyModifiers&) const = default;
};

// A pointer event in the three forms a gesture needs: the world position it
// hands to the document, the logical position (twips, y up) that closing
// distances in twips are measured on, and the device pixel that pixel
// distances are measured on. The world position comes from the logical one
// through the transform of the last draw, so it is what the picture on screen
// shows under the pointer.
struct PointerEvent {
    WorldPoint world;
    LogicalPoint logical;
    DevicePoint device;
    // The button pressed or released; None for a move.
    MouseButton button = MouseButton::None;
    // The buttons held once the event is done (a release no longer holds its own).
    MouseButtons buttons;
    KeyModifiers modifiers;
    // Logical units per device pixel (1440 over the screen's dots per inch),
    // so that a mode can tell a point it knows in the world in pixels.
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// A key released (the programs act on key releases, never on presses).
struct KeyEvent {
    NavigationKey key = NavigationKey::Other;
    KeyModifiers modifiers;
};

}  // namespace vorn
