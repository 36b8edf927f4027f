/*
 * Builds the chart as one SVG string in two passes over the series. The first finds the range of
 * the finite values and widens it to the ticks, which fixes the mapping from data to pixels; the
 * second draws with that mapping. SVG paints in document order, so the background and grid come
 * first, then each series with its band under its line, and later series cover earlier ones. The
 * size and margins are constants, whatever the data.
 */
#include "app/balance/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace app {

namespace {

constexpr double kWidth = 820, kHeight = 420;
// The right margin holds the legend: names of some 25 characters.
constexpr double kLeft = 70, kRight = 220, kTop = 40, kBottom = 50;
// Series beyond the eighth start again from the first colour.
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                    "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

// Titles, labels and series names go through this, as a bare < or & in them would make the SVG
// malformed.
void AppendEscaped(std::string& out, const std::string& text) {
    for (const char ch : text) {
        switch (ch) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
}

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// Starts inside out, so the first finite value sets both ends, and a low that is still infinite
// tells Settle that there was no value.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Take(double v) {
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A range to draw: at least one unit wide, and from 0 when it is all above 0.
    void Settle(bool fromZero) {
        // No value gives 0 to 1. A lone x of 3 gives 3 to 4, so that the mapping to pixels does
        // not divide by zero, while 3 to 3.5 stays as it is.
        if (!std::isfinite(low)) low = 0, high = 1;
        if (fromZero && low > 0) low = 0;
        if (high - low < 1e-9) high = low + 1;
    }
};

}  // namespace

// Takes the first round step no smaller than an even split. For 0 to 47 and a count of 6 the split
// is 7.83 and its power of ten 1, so 1, 2 and 5 are too small and the step is 10: ticks at 0, 10,
// 20, 30 and 40.
std::vector<double> SvgChart::Ticks(double low, double high, int count) {
    std::vector<double> ticks;
    // Written as a negation so that a NaN end also stops here.
    if (!(high > low) || count < 1) return {low};
    const double rough = (high - low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough) break;
    }
    // The small tolerances keep a tick that rounding puts just outside an end, and a tick that
    // should be zero is set to exactly 0, or its label could read like 1e-17.
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return ticks;
}

// Thousands are shortened only from 10000 on: 9500 stays "9500", 12000 becomes "12k" and 3500000
// "3.5M".
std::string SvgChart::TickLabel(double value) {
    char buffer[32];
    const double magnitude = std::abs(value);
    if (magnitude >= 1e6)
        std::snprintf(buffer, sizeof buffer, "%gM", value / 1e6);
    else if (magnitude >= 1e4)
        std::snprintf(buffer, sizeof buffer, "%gk", value / 1e3);
    else
        std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string SvgChart::Svg() const {
    Range xs, ys;
    for (const Series& s : series_) {
        for (const double x : s.x) xs.Take(x);
        for (const double y : s.y) ys.Take(y);
        for (const double y : s.low) ys.Take(y);
        for (const double y : s.high) ys.Take(y);
    }
    xs.Settle(false);
    ys.Settle(true);
    const std::vector<double> xTicks = Ticks(xs.low, xs.high, 8);
    // Not const, as a tick may be added: with values up to 47 the ticks stop at 40, and 50 joins
    // them.
    std::vector<double> yTicks = Ticks(ys.low, ys.high, 6);
    // The value axis ends on a round tick above the highest point.
    if (yTicks.size() >= 2 && yTicks.back() < ys.high - 1e-9)
        yTicks.push_back(yTicks.back() + (yTicks[1] - yTicks[0]));
    // The axes reach the round ticks around the data.
    xs.low = std::min(xs.low, xTicks.front());
    xs.high = std::max(xs.high, xTicks.back());
    ys.low = std::min(ys.low, yTicks.front());
    ys.high = std::max(ys.high, yTicks.back());
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const auto px = [&](double x) { return kLeft + (x - xs.low) / (xs.high - xs.low) * plotW; };
    // SVG's y grows downwards, so the value is subtracted from the bottom edge. The plot is 420 -
    // 40 - 50 = 330 high: on an axis from 0 to 50, the value 25 lands at 370 - 165 = 205.
    const auto py = [&](double y) {
        return kTop + plotH - (y - ys.low) / (ys.high - ys.low) * plotH;
    };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) +
                      "\" height=\"" + Number(kHeight) + "\" viewBox=\"0 0 " + Number(kWidth) +
                      " " + Number(kHeight) +
                      "\" font-family=\"sans-serif\" font-size=\"12\">\n"
                      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + Number(kWidth / 2) +
           "\" y=\"22\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\">";
    AppendEscaped(svg, title_);
    svg += "</text>\n";
    // Grid, ticks and their labels.
    for (const double t : yTicks) {
        const std::string y = Number(py(t));
        svg += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + y + "\" x2=\"" + Number(kLeft + plotW) +
               "\" y2=\"" + y + "\" stroke=\"#e0e0e0\"/>\n";
        svg += "<text x=\"" + Number(kLeft - 6) + "\" y=\"" + y +
               "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + TickLabel(t) + "</text>\n";
    }
    for (const double t : xTicks) {
        const std::string x = Number(px(t));
        const std::string bottom = Number(kTop + plotH);
        svg += "<line x1=\"" + x + "\" y1=\"" + bottom + "\" x2=\"" + x + "\" y2=\"" +
               Number(kTop + plotH + 5) + "\" stroke=\"black\"/>\n";
        svg += "<text x=\"" + x + "\" y=\"" + Number(kTop + plotH + 18) +
               "\" text-anchor=\"middle\">" + TickLabel(t) + "</text>\n";
    }
    svg += "<path d=\"M" + Number(kLeft) + " " + Number(kTop) + " V" + Number(kTop + plotH) + " H" +
           Number(kLeft + plotW) + "\" fill=\"none\" stroke=\"black\"/>\n";
    svg += "<text x=\"" + Number(kLeft + plotW / 2) + "\" y=\"" + Number(kHeight - 10) +
           "\" text-anchor=\"middle\">";
    AppendEscaped(svg, xLabel_);
    // The origin moves to the label's place before the turn, so the text rotates about its own
    // anchor and not about the picture's corner.
    svg += "</text>\n<text transform=\"translate(16 " + Number(kTop + plotH / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">";
    AppendEscaped(svg, yLabel_);
    svg += "</text>\n";

    for (size_t i = 0; i < series_.size(); ++i) {
        const Series& s = series_[i];
        const char* colour = kColours[i % std::size(kColours)];
        // With lists of unequal length the extra values are not drawn, though they have already
        // counted towards the axes.
        const size_t n = std::min(s.x.size(), s.y.size());
        // A band whose low and high differ in length is left out, and the line is still drawn.
        if (!s.low.empty() && s.low.size() == s.high.size()) {
            // The band: along the tops, back along the bottoms.
            std::string top, bottom;
            for (size_t k = 0; k < s.x.size() && k < s.low.size(); ++k) {
                // A skipped point does not split the band: its neighbours are joined straight
                // across, unlike the line, which breaks.
                if (!std::isfinite(s.x[k]) || !std::isfinite(s.low[k]) || !std::isfinite(s.high[k]))
                    continue;
                top +=
                    (top.empty() ? "M" : " L") + Number(px(s.x[k])) + " " + Number(py(s.high[k]));
                // Each bottom point goes in front of the earlier ones, so the outline returns from
                // right to left and closes without crossing itself.
                bottom = " L" + Number(px(s.x[k])) + " " + Number(py(s.low[k])) + bottom;
            }
            if (!top.empty())
                svg += "<path d=\"" + top + bottom + " Z\" fill=\"" + colour +
                       "\" fill-opacity=\"0.2\" stroke=\"none\"/>\n";
        }
        std::string points;
        int count = 0;
        // Ends the current stretch of line. For y values 1, 2, NaN, 4 the first two share a
        // polyline and the 4 starts another.
        const auto flush = [&] {
            if (count > 0)
                svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                       "\" stroke-width=\"2\"/>\n";
            points.clear();
            count = 0;
        };
        for (size_t k = 0; k < n; ++k) {
            if (!std::isfinite(s.x[k]) || !std::isfinite(s.y[k])) {
                flush();
                continue;
            }
            // Puts a space before every point of a stretch but its first.
            if (count++) points += ' ';
            points += Number(px(s.x[k])) + "," + Number(py(s.y[k]));
            // A lone point still shows.
            svg += "<circle cx=\"" + Number(px(s.x[k])) + "\" cy=\"" + Number(py(s.y[k])) +
                   "\" r=\"2\" fill=\"" + colour + "\"/>\n";
        }
        // The last stretch has no gap after it to end it.
        flush();
        // Legend rows are 20 apart from y = 50, so the third series sits at 90. A series without
        // points still gets its row.
        const double legendY = kTop + 10 + 20 * static_cast<double>(i);
        const double legendX = kLeft + plotW + 12;
        svg += "<line x1=\"" + Number(legendX) + "\" y1=\"" + Number(legendY) + "\" x2=\"" +
               Number(legendX + 20) + "\" y2=\"" + Number(legendY) + "\" stroke=\"" + colour +
               "\" stroke-width=\"2\"/>\n<text x=\"" + Number(legendX + 26) + "\" y=\"" +
               Number(legendY) + "\" dominant-baseline=\"middle\">";
        AppendEscaped(svg, s.name);
        svg += "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace app
