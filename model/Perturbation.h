#pragma once
#include <cstdint>
#include <random>

namespace vorn {

// Uniform integer source for the triangulation's perturbation. Injectable so
// that tests and `--seed` can fix it.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t draw() = 0;  // uniform over [0, 2^31 - 1)
    virtual void seed(std::uint32_t s) = 0;
};

class MinstdRandom : public RandomSource {
public:
    explicit MinstdRandom(std::uint32_t s = 1) : engine_(s) {}
    std::uint32_t draw() override { return static_cast<std::uint32_t>(engine_()); }
    void seed(std::uint32_t s) override { engine_.seed(s); }

private:
    std::minstd_rand engine_;
};

// The process-wide source the programs share; it starts from a fixed state, so
// a program that never reseeds (the bed editor) continues one sequence.
RandomSource& processRandom();

// How a triangulation offsets working positions before it triangulates, so that
// in practice no four nodes are cocircular and no three collinear. Each offset
// is (draw mod modulus - modulus/2) / divisor.
struct Perturbation {
    std::uint32_t modulus = 30000;
    double divisor = 1.5e8;
    bool reseedFromClock = true;  // reseed before every triangulation
    RandomSource* random = nullptr;  // null: processRandom()

    // Mesh generator and ice editor: offsets in [-0.0001, 0.0001), reseeded each run.
    static Perturbation meshGenerator() { return {30000, 1.5e8, true, nullptr}; }
    static Perturbation iceEditor() { return meshGenerator(); }
    // Bed editor: offsets in [-0.0000025, 0.0000025), one continuing sequence.
    static Perturbation bedEditor() { return {500, 1e8, false, nullptr}; }

    double offset(RandomSource& source) const {
        const auto r = static_cast<std::int64_t>(source.draw() % modulus);
        return static_cast<double>(r - static_cast<std::int64_t>(modulus / 2)) / divisor;
    }
};

}  // namespace vorn
