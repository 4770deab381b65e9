#include "model/Node.h"

#include <cmath>

namespace vorn {

Node::Node(std::int32_t id, double nx, double ny, double nz)
    : Item(id), x(nx), y(ny), workX(nx), workY(ny), z(nz) {}

// A copy is not a member of the original's list: it starts unlinked. The
// comment is copied, not shared, so that each node frees only its own.
Node::Node(const Node& other)
    : Item(other.number),
      x(other.x),
      y(other.y),
      workX(other.workX),
      workY(other.workY),
      z(other.z),
      onBoundary(other.onBoundary),
      status(other.status),
      hintElement(other.hintElement),
      comment_(other.comment_ ? std::make_unique<std::string>(*other.comment_) : nullptr) {
    index = other.index;
}

Node::~Node() = default;

int Node::parameterCount() const { return 0; }

int Node::variableCount() const { return 0; }

double Node::parameter(int i) const { return i == 1 ? z : 0.0; }

double Node::variable(int) const { return 0.0; }

void Node::interpolateFrom(int count, Node* const* nodes, const double* weights) {
    // Sum first, assign last: this node may be one of its own sources.
    double sx = 0, sy = 0, sz = 0;
    for (int k = 0; k < count; ++k) {
        const Node* s = nodes[k];
        if (s == nullptr) {
            continue;
        }
        sx += weights[k] * s->x;
        sy += weights[k] * s->y;
        sz += weights[k] * s->z;
    }
    setPosition(sx, sy, sz);
}

const char* Node::parameterName(int) const { return nullptr; }

double Node::distanceTo(const Node* other) const {
    if (other == nullptr) {
        return -1.0;
    }
    const double dx = other->workX - workX;
    const double dy = other->workY - workY;
    return std::sqrt(dx * dx + dy * dy);
}

void Node::setPosition(double nx, double ny, double nz) {
    setWorkingPosition(nx, ny, nz);
    commitPosition();
}

void Node::setWorkingPosition(double nx, double ny, double nz) {
    workX = nx;
    workY = ny;
    z = nz;
}

void Node::commitPosition() {
    x = workX;
    y = workY;
}

void Node::restorePosition() {
    workX = x;
    workY = y;
}

void Node::setComment(const char* text) {
    if (text == nullptr) {
        comment_.reset();
    } else {
        comment_ = std::make_unique<std::string>(text);
    }
}

}  // namespace vorn
