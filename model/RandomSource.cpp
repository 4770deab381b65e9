/*
 * Hands out one shared MinstdRandom, seeded with 1 and created on first call.
 */
#include "model/RandomSource.h"

namespace vorn {

RandomSource& processRandom() {
    static MinstdRandom source(1);
    return source;
}

}  // namespace vorn
