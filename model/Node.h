#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/Item.h"

namespace vorn {

class Triangle;

// Node status codes.
enum NodeStatus : std::int32_t { kFloating = 0, kFixed = 1, kSliding = 2, kDeleted = 3 };

// A point of a TIN. (x, y) is the stored position that files and drawings use;
// (workX, workY) is the working position that geometric tests read. A
// triangulation resets the working position to the stored one, so the two
// differ only while an operation tries a position out (smoothing does).
class Node : public Item {
public:
    Node(std::int32_t number, double x, double y, double z);
    Node(const Node& other);  // deep-copies the comment
    Node& operator=(const Node&) = delete;
    virtual ~Node();
    // A copy of the node with all its values, of its own kind, in no list.
    virtual Node* clone() const { return new Node(*this); }

    double x = 0, y = 0;
    double workX = 0, workY = 0;
    double z = 0;
    std::int32_t onBoundary = 0;
    std::int32_t status = kFloating;
    Triangle* hintElement = nullptr;  // a pointer: as a 32-bit link it would leave padding

    virtual int parameterCount() const;
    virtual int variableCount() const;
    virtual double parameter(int i) const;  // 0 and 1 both mean the first parameter
    virtual double variable(int i) const;   // from 1
    // Weighted sum of count source nodes; null sources are skipped.
    virtual void interpolateFrom(int count, Node* const* nodes, const double* weights);
    // Display name of parameter(i); null when the index has no name.
    virtual const char* parameterName(int i) const;

    double distanceTo(const Node* other) const;  // working positions; -1 for null
    void setPosition(double nx, double ny, double nz);
    void setWorkingPosition(double nx, double ny, double nz);
    void commitPosition();
    void restorePosition();

    void setComment(const char* text);  // null clears
    const char* comment() const { return comment_ ? comment_->c_str() : nullptr; }

private:
    std::unique_ptr<std::string> comment_;
};

}  // namespace vorn
