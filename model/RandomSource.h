#pragma once
#include <cstdint>
#include <random>

namespace vorn {

// Uniform integer source for the random choices of node generation. Injectable
// so that tests can fix it.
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

}  // namespace vorn
