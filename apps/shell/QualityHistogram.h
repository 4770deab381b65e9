#pragma once
// The quality index histogram of a mesh as bars, one per bin of 0.1 from 0 to
// 1, each with its count above it and its lower bound below.
#include <QWidget>
#include <array>
#include <cstdint>

namespace vorn::shell {

class QualityHistogram : public QWidget {
    Q_OBJECT

public:
    explicit QualityHistogram(QWidget* parent = nullptr);

    void setCounts(const std::array<std::int32_t, 10>& counts);
    const std::array<std::int32_t, 10>& counts() const { return counts_; }

    QSize sizeHint() const override { return {420, 180}; }
    QSize minimumSizeHint() const override { return {260, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::int32_t, 10> counts_{};
};

}  // namespace vorn::shell
