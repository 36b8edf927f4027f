// A line chart as an SVG file, small enough for a designer's browser or image viewer: a title,
// two axes with ticks at round numbers and their labels, lines (each with a name in the legend)
// and, under a line, an optional shaded band (a spread, say the 10% to 90% of players).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

class SvgChart {
public:
    struct Series {
        std::string name;
        std::vector<double> x, y;
        // The band's bottom and top at each x (both empty: no band).
        std::vector<double> low, high;
    };

    SvgChart(std::string title, std::string xLabel, std::string yLabel)
        : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

    // Points with x, y, low or high not finite are left out (a gap in the line).
    void Add(Series series) { series_.push_back(std::move(series)); }
    [[nodiscard]] const std::vector<Series>& series() const { return series_; }

    // The whole document; a chart with no point still has its axes and title.
    [[nodiscard]] std::string Svg() const;

    // Ticks at round steps (1, 2 or 5 times a power of ten) covering [low, high], about `count`.
    [[nodiscard]] static std::vector<double> Ticks(double low, double high, int count);
    // A tick's label: whole numbers as they are, thousands as "12k", millions as "3.5M".
    [[nodiscard]] static std::string TickLabel(double value);

private:
    std::string title_, xLabel_, yLabel_;
    std::vector<Series> series_;
};

}  // namespace app
