// A layout is checked whole as it loads, so a row is measured against the track it stands on:
// a bad piece, a row past the end or a row of no kind is an error with its file, line and field.
// Obstacles and pickups likewise, against the track and the rows they stand by.
#include "game/levels/TrackTypes.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "engine/content/JsonDocument.h"

#include "engine/content/FieldCodec.h"
#include "game/levels/GateRow.h"
#include "game/levels/LevelTrack.h"
#include "game/levels/TrackKit.h"
#include "game/levels/TrackLayout.h"
#include "game/levels/TrackMeshes.h"
#include "game/levels/TrackShape.h"
#include "game/levels/TrackSpot.h"

namespace {

// Rounds to two decimals for messages and trims the padding: 12.5 prints as "12.5" and 100 as
// "100". The decimal point stops the trimming, so the zeros of 100 itself survive.
std::string Number(double v) {
    std::string text = std::to_string(std::round(v * 100) / 100);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Half the road's width without the kerbs, so lanes run from -4 to 4 with both ends allowed.
constexpr float kLaneMax = game::TrackMeshes::kRoadWidth / 2;

// Rows and spots alike stand within the road.
void CheckLane(float lane, engine::DecodeContext& ctx) {
    if (std::fabs(lane) > kLaneMax) {
        engine::DecodeScope scope(ctx, ".lane", "lane");
        ctx.Error("lane " + Number(lane) + " is off the road (from " + Number(-kLaneMax) + " to " +
                  Number(kLaneMax) + ")");
    }
}

// What every spot says about where it stands: a distance or a row, not both, and on the road.
void CheckSpot(const engine::Json& v, const game::TrackSpot& spot, engine::DecodeContext& ctx) {
    using engine::DecodeScope;
    // The JSON keys are asked, not the decoded spot, because a row left out and a row written as 0
    // both read as 0.
    const bool byRow = v.contains("row");
    // Equal answers mean both keys are there or neither is, and byRow then tells which message
    // fits.
    if (byRow == v.contains("at")) {
        ctx.Error(byRow
                      ? "stands either \"at\" a distance or by a \"row\", not both"
                      : "needs its place: \"at\" a distance, or the \"row\" it stands in front of");
    } else if (byRow && spot.row < 1) {
        DecodeScope scope(ctx, ".row", "row");
        ctx.Error("rows count from 1, got " + std::to_string(spot.row));
    }
    // Asks for the key because before has a default of 5, so its value cannot show whether content
    // wrote it.
    if (!byRow && v.contains("before")) {
        DecodeScope scope(ctx, ".before", "before");
        ctx.Error("only a spot by a \"row\" stands \"before\" it");
    }
    // Stands apart from the checks above, so one spot can report several faults in a single load.
    if (spot.before < 0) {
        DecodeScope scope(ctx, ".before", "before");
        ctx.Error("before is 0 or more (the distance in front of the row), got " +
                  Number(spot.before));
    }
    CheckLane(spot.lane, ctx);
}

// Each spot measured against the track and the rows: the row it names, and where it ends up.
template <class Spot>
void CheckSpots(const std::vector<Spot>& spots, const char* list, const std::vector<double>& rows,
                double length, engine::DecodeContext& ctx) {
    using engine::DecodeScope;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& spot = spots[i];
        // This range test comes first because Distance returns NaN for such a row, and the message
        // further down indexes rows with it.
        if (!spot.placed() && (spot.row < 1 || static_cast<size_t>(spot.row) > rows.size())) {
            if (spot.row < 1) continue;  // reported with the spot
            // The scopes nest from list to entry to field, and must stay alive until the Error
            // call for it to name that place.
            DecodeScope field(ctx, std::string(".") + list, list);
            DecodeScope item(ctx, engine::codec::IndexLabel(i), std::to_string(i));
            DecodeScope row(ctx, ".row", "row");
            ctx.Error("row " + std::to_string(spot.row) + " is not one of the layout's " +
                      std::to_string(rows.size()) + " rows");
            continue;
        }
        // A spot 5 before a row at 60 stands at 55. Both the start and the end of the track count
        // as on it.
        const double at = spot.Distance(rows);
        if (std::isnan(at) || (at >= 0 && at <= length)) continue;
        DecodeScope field(ctx, std::string(".") + list, list);
        DecodeScope item(ctx, engine::codec::IndexLabel(i), std::to_string(i));
        const std::string where = " of the track (" + Number(length) + " long)";
        const std::string side = at < 0 ? "before the start" : "past the end";
        // The blame goes to the field content wrote: "at" for a placed spot, "before" for one
        // measured back from its row.
        if (spot.placed()) {
            DecodeScope place(ctx, ".at", "at");
            ctx.Error(Number(at) + " is " + side + where);
        } else {
            DecodeScope place(ctx, ".before", "before");
            ctx.Error(Number(spot.before) + " before row " + std::to_string(spot.row) + " (at " +
                      Number(rows[static_cast<size_t>(spot.row) - 1]) + ") is " + side + where);
        }
    }
}

}  // namespace

// [length, turn]: a length above 0 and a turn the road can take.
template <>
struct engine::Codec<game::TrackPiece> {
    // Writes out only after the checks here have passed, so a rejected piece leaves it as it was.
    static void Decode(const Json& v, game::TrackPiece& out, DecodeContext& ctx) {
        float f[2];
        if (!v.is_array() || v.size() != 2) {
            ctx.Error("expected a piece [length, turn in degrees], as [40, 35], got " + v.dump());
            return;
        }
        if (!codec::ReadFloats(v, f, 2, ctx)) return;
        // Written as negated comparisons so that NaN, for which every comparison is false, is
        // rejected too.
        if (!(f[0] > 0) || !(f[0] <= game::TrackShape::kMaxLength)) {
            ctx.Error("a piece's length is above 0 and at most " +
                      Number(game::TrackShape::kMaxLength) + ", got " + Number(f[0]));
            return;
        }
        // Radius is arc length over angle in radians: 10 units through 90 degrees is 6.37 and
        // passes, while 7 units through 90 degrees is 4.46 and fails. A straight piece has no
        // angle to divide by and counts as infinitely wide.
        const double radius = f[1] == 0 ? std::numeric_limits<double>::infinity()
                                        : f[0] / (std::fabs(f[1]) * 3.14159265358979323846 / 180.0);
        if (radius < game::TrackShape::kMinTurnRadius) {
            ctx.Error("turns too tightly: " + Number(f[1]) + " degrees over " + Number(f[0]) +
                      " is a radius of " + Number(radius) + ", the road needs " +
                      Number(game::TrackShape::kMinTurnRadius) +
                      " (make the piece longer or its turn smaller)");
            return;
        }
        out = {f[0], f[1]};
    }
};

// [action, amount]: ["ADD", 30].
template <>
struct engine::Codec<game::RowGate> {
    static void Decode(const Json& v, game::RowGate& out, DecodeContext& ctx) {
        if (!v.is_array() || v.size() != 2) {
            ctx.Error("expected a gate [action, amount], as [\"ADD\", 30], got " + v.dump());
            return;
        }
        // Decoded into a local so that a negative amount returns without touching out.
        game::RowGate gate;
        {
            // The inner block ends the first element's scope before the second one opens;
            // otherwise the amount's errors would be labelled as lying inside the action.
            DecodeScope scope(ctx, "[0]", "0");
            Codec<decltype(gate.action)>::Decode(v[0], gate.action, ctx);
        }
        DecodeScope scope(ctx, "[1]", "1");
        Codec<int>::Decode(v[1], gate.amount, ctx);
        if (gate.amount < 0) {
            ctx.Error("a gate's amount is 0 or more (REMOVE takes it away), got " +
                      std::to_string(gate.amount));
            return;
        }
        out = gate;
    }
};

// A row names exactly one kind: {"pair": [left, right]}, {"single": gate, "side": "LEFT"} or
// {"sweep": gate}; "at" and "lane" place it.
template <>
struct engine::Codec<game::GateRow> {
    static void Decode(const Json& v, game::GateRow& out, DecodeContext& ctx) {
        game::GateRow row;
        // Fills the plain fields by the names registered for GateRow in RegisterTrackTypes. What
        // follows covers rules between fields, which the record cannot express.
        codec::ReadRecord(v, typeid(game::GateRow), &row, ctx);
        // The rest asks about keys, so a value that is not an object stops here with out
        // unchanged.
        if (!v.is_object()) return;
        std::vector<std::string> kinds;
        for (const char* kind : {"pair", "single", "sweep"})
            if (v.contains(kind)) kinds.emplace_back(kind);
        // With all three kinds present the message names the first two in the order of the list,
        // pair and single.
        if (kinds.size() != 1) {
            ctx.Error(kinds.empty() ? "a row names its kind: \"pair\", \"single\" or \"sweep\""
                                    : "a row is of one kind, not both \"" + kinds[0] + "\" and \"" +
                                          kinds[1] + "\"");
            return;
        }
        using Kind = game::GateRow::Kind;
        // Exactly one kind is left at this point, so kinds[0] decides. The kind is not a
        // registered field; it follows from which key content used.
        row.kind = kinds[0] == "pair"     ? Kind::Pair
                   : kinds[0] == "single" ? Kind::Single
                                          : Kind::Sweep;
        // From here on an error does not return. Pair size, side and lane are all reported
        // together, and the row is still handed over so that the layout can measure its distance.
        if (row.kind == Kind::Pair && row.pair.size() != 2) {
            DecodeScope scope(ctx, ".pair", "pair");
            ctx.Error(
                "a pair is a left and a right gate, [[action, amount], [action, amount]]; "
                "got " +
                std::to_string(row.pair.size()) + " gates");
        }
        // The key is tested because the decoded side holds some value either way and cannot show
        // that content left it out.
        if (row.kind == Kind::Single && !v.contains("side"))
            ctx.Error("a single gate needs its \"side\": LEFT or RIGHT");
        if (row.kind != Kind::Single && v.contains("side")) {
            DecodeScope scope(ctx, ".side", "side");
            ctx.Error("only a single gate has a side");
        }
        CheckLane(row.lane, ctx);
        out = std::move(row);
    }
};

// {"at": 80, "side": "LEFT"} or {"row": 3, "before": 6, "side": "RIGHT", "malus": 5}.
template <>
struct engine::Codec<game::ObstacleSpot> {
    static void Decode(const Json& v, game::ObstacleSpot& out, DecodeContext& ctx) {
        game::ObstacleSpot spot;
        codec::ReadRecord(v, typeid(game::ObstacleSpot), &spot, ctx);
        if (!v.is_object()) return;
        CheckSpot(v, spot, ctx);
        // Neither flag is a registered field; both record whether a key was written. They are
        // needed because side defaults to LEFT and malus to 0: a written "malus": 0 overrides the
        // template's malus, while leaving it out keeps the template's.
        spot.sided = v.contains("side");
        spot.ownMalus = v.contains("malus");
        if (spot.malus < 0) {
            DecodeScope scope(ctx, ".malus", "malus");
            ctx.Error("a malus is taken away, so it is 0 or more; got " +
                      std::to_string(spot.malus));
        }
        out = spot;
    }
};

// {"at": 50, "lane": -2, "type": "DATA"} or {"row": 2, "before": 10}.
template <>
struct engine::Codec<game::PickupSpot> {
    static void Decode(const Json& v, game::PickupSpot& out, DecodeContext& ctx) {
        game::PickupSpot spot;
        codec::ReadRecord(v, typeid(game::PickupSpot), &spot, ctx);
        if (!v.is_object()) return;
        // Needs the raw JSON as well as the decoded spot, since the rule about "at" and "row"
        // depends on which keys are present.
        CheckSpot(v, spot, ctx);
        out = spot;
    }
};

// The pieces and rows together, so every row is measured against the track.
template <>
struct engine::Codec<game::TrackLayout> {
    static void Decode(const Json& v, game::TrackLayout& out, DecodeContext& ctx) {
        // Starts from the values already in out, unlike the rows and spots, which start from fresh
        // objects. Working on a copy also means the early returns below leave out unchanged.
        game::TrackLayout layout = out;
        codec::ReadRecord(v, typeid(game::TrackLayout), &layout, ctx);
        if (!v.is_object()) return;
        // Stops here because without a piece there is no track to measure the rows and spots
        // against.
        if (layout.pieces.empty()) {
            DecodeScope scope(ctx, ".pieces", "pieces");
            ctx.Error("a track needs at least one piece [length, turn]");
            return;
        }
        // Reported without stopping: RowDistances treats a spacing that is not above 0 as an even
        // spread, so the rows can still be checked.
        if (layout.rowSpacing < 0) {
            DecodeScope scope(ctx, ".rowSpacing", "rowSpacing");
            ctx.Error("rowSpacing is 0 (spread the rows evenly) or more, got " +
                      Number(layout.rowSpacing));
        }
        // Summed before the shape is built, since tracing stores a sample for each quarter unit:
        // the limit of 10000 already means about 40000 of them.
        double total = 0;
        for (const game::TrackPiece& piece : layout.pieces) total += piece.length;
        if (total > game::TrackShape::kMaxLength) {
            DecodeScope scope(ctx, ".pieces", "pieces");
            ctx.Error("the pieces add up to " + Number(total) + ", longer than a track can be (" +
                      Number(game::TrackShape::kMaxLength) + ")");
            return;
        }
        // Taken from the traced shape rather than from total, because pieces are rounded to whole
        // steps: one piece of 10.1 becomes 40 steps and a track of 10. Rows near the end are
        // judged by the length that is really built.
        const double length = game::TrackShape(layout.pieces).length();
        const std::vector<double> at = layout.RowDistances(length);
        for (size_t i = 0; i < at.size(); ++i) {
            std::string problem;
            // Being off the track is tested first, so a row gets one problem at most. Otherwise it
            // must lie strictly beyond the row before it; an equal distance is refused.
            if (at[i] < 0 || at[i] > length)
                problem = std::string(at[i] < 0 ? "before the start" : "past the end") +
                          " of the track (" + Number(length) + " long)";
            else if (i > 0 && at[i] <= at[i - 1])
                problem = "not after row " + std::to_string(i) + " at " + Number(at[i - 1]);
            if (problem.empty()) continue;
            const bool placed = layout.rows[i].placed();
            DecodeScope rows(ctx, ".rows", "rows");
            DecodeScope row(ctx, codec::IndexLabel(i), std::to_string(i));
            const std::string where =
                "row " + std::to_string(i + 1) + " at " + Number(at[i]) + " is " + problem;
            // A computed distance has no "at" in the content to point to, so its error stays on
            // the row and names the two fields that produced it.
            if (placed) {
                DecodeScope field(ctx, ".at", "at");
                ctx.Error(where);
            } else {
                ctx.Error(where + ", where firstRow and rowSpacing put it");
            }
        }
        // Runs after the rows because spots by a row are measured from these same distances.
        CheckSpots(layout.obstacles, "obstacles", at, length, ctx);
        CheckSpots(layout.pickups, "pickups", at, length, ctx);
        // Reached even when rows or spots were reported, so out then holds the layout together
        // with its faults.
        out = std::move(layout);
    }
};

namespace game {

void RegisterTrackTypes(engine::TypeRegistry& r) {
    // These field names are also the keys the codecs above look up with contains, so renaming one
    // means changing both. TrackPiece and RowGate have no record because they are written as
    // arrays and decoded by their own codecs.
    r.AddRecord<GateRow>("GateRow")
        .Field("pair", &GateRow::pair)
        .Field("single", &GateRow::single)
        .Field("side", &GateRow::side)
        .Field("sweep", &GateRow::sweep)
        .Field("at", &GateRow::at)
        .Field("lane", &GateRow::lane);
    // The place fields are members of the TrackSpot base, which has no record of its own here, so
    // each kind of spot lists them again.
    r.AddRecord<ObstacleSpot>("ObstacleSpot")
        .Field("at", &TrackSpot::at)
        .Field("row", &TrackSpot::row)
        .Field("before", &TrackSpot::before)
        .Field("lane", &TrackSpot::lane)
        .Field("side", &ObstacleSpot::side)
        .Field("malus", &ObstacleSpot::malus);
    r.AddRecord<PickupSpot>("PickupSpot")
        .Field("at", &TrackSpot::at)
        .Field("row", &TrackSpot::row)
        .Field("before", &TrackSpot::before)
        .Field("lane", &TrackSpot::lane)
        .Field("type", &PickupSpot::type);
    r.AddRecord<TrackLayout>("TrackLayout")
        .Field("pieces", &TrackLayout::pieces)
        .Field("rows", &TrackLayout::rows)
        .Field("firstRow", &TrackLayout::firstRow)
        .Field("rowSpacing", &TrackLayout::rowSpacing)
        .Field("obstacles", &TrackLayout::obstacles)
        .Field("pickups", &TrackLayout::pickups);
    r.AddAsset<TrackKit>("TrackKit")
        .Field("road", &TrackKit::road)
        .Field("kerbRed", &TrackKit::kerbRed)
        .Field("kerbWhite", &TrackKit::kerbWhite)
        .Field("finishDark", &TrackKit::finishDark)
        .Field("meadow", &TrackKit::meadow)
        .Field("gatePair", &TrackKit::gatePair)
        .Field("gateSingle", &TrackKit::gateSingle)
        .Field("gateSweep", &TrackKit::gateSweep)
        .Field("obstacle", &TrackKit::obstacle)
        .Field("pickup", &TrackKit::pickup);
    // Required applies to the field named just before it: a track must give its path and kit,
    // while layout is not marked.
    r.AddComponent<LevelTrack>("LevelTrack")
        .Field("path", &LevelTrack::path)
        .Required()
        .Field("kit", &LevelTrack::kit)
        .Required()
        .Field("layout", &LevelTrack::layout);
}

}  // namespace game
