#include "model/Element.h"

namespace vorn {

int Element::indexOfNeighbour(const Element* e) const {
    // From the top down: when one element is a neighbour twice, the last slot wins.
    for (int i = neighbourCount() - 1; i >= 0; --i) {
        if (neighbour(i) == e) {
            return i;
        }
    }
    return -1;
}

}  // namespace vorn
