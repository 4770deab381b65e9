/*
 * Holds the process-wide random source: a minstd generator seeded with 1 at first use.
 */
#include "model/Perturbation.h"

namespace vorn {

RandomSource& processRandom() {
    static MinstdRandom source(1);
    return source;
}

}  // namespace vorn
