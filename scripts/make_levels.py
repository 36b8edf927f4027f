#!/usr/bin/env python3
"""Writes the level templates of content/game/levels/prefabs from the layouts below.

A track is a run of pieces, each a length and the degrees it turns by over that length (at a
steady rate; positive turns right). From it come the spline's control points, the road tiles
and kerbs laid along it, and the gate rows placed across it at their distance from the start,
facing along the track. Edit a layout and run this again; the JSON is not meant to be edited by
hand.
"""

import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "game", "levels", "prefabs")

STEP = 0.25           # integration step along the track
POINT_SPACING = 6.0   # distance between control points
TILE = 3.0            # road tile length
ROAD_WIDTH = 8.0
KERB_WIDTH = 0.5
RUN_UP = 12.0         # road laid behind the start
GROUND_TILE = 40.0    # the meadow comes in tiles: the renderer's haze is worked out per vertex


def trace(pieces):
    """Samples (distance, x, z, heading in degrees) every STEP along the pieces."""
    x = z = 0.0
    heading = 0.0
    s = 0.0
    samples = [(0.0, 0.0, 0.0, 0.0)]
    for length, turn in pieces:
        n = max(1, int(round(length / STEP)))
        rate = turn / n
        for _ in range(n):
            mid = math.radians(heading + rate / 2)
            x += math.sin(mid) * STEP
            z += math.cos(mid) * STEP
            heading += rate
            s += STEP
            samples.append((s, x, z, heading))
    return samples


def at(samples, s):
    if s < 0:
        # Behind the start the road runs straight back (the run-up the camera looks over).
        return (s, 0.0, s, 0.0)
    i = min(len(samples) - 1, int(round(s / STEP)))
    return samples[i]


def r(v):
    return round(v, 3)


def tile(name, s, samples, lateral, width, length, height, material):
    _, x, z, h = at(samples, s)
    right = (math.cos(math.radians(h)), -math.sin(math.radians(h)))
    return {
        "name": name,
        "transform": {
            "position": [r(x + right[0] * lateral), r(-height / 2), r(z + right[1] * lateral)],
            "rotation": [0, r(h), 0],
            "scale": [width, height, length],
        },
        "components": [{"type": "MeshRenderer", "fields": {
            "primitive": "Cube", "sharedMaterials": [{"asset": material}]}}],
    }


def gate_row(index, s, samples, row):
    _, x, z, h = at(samples, s)
    kind = row[0]
    obj = {"name": "Row%d" % (index + 1),
           "transform": {"position": [r(x), 0, r(z)], "rotation": [0, r(h), 0]}}
    if kind == "pair":
        _, left, right = row
        obj["prefab"] = "GatePair"
        obj["overrides"] = {"area": {
            "leftGateParameters": params(left), "rightGateParameters": params(right)}}
    elif kind == "single":
        _, side, gate = row
        obj["prefab"] = "GateSingle"
        obj["overrides"] = {"static": {"myGateSide": side, "isRandomSide": False,
                                       "gateParameters": params(gate)}}
    elif kind == "sweep":
        _, gate = row
        obj["prefab"] = "GateSweep"
        obj["overrides"] = {"bounce": {"gateParameters": params(gate)}}
    else:
        raise ValueError(kind)
    return obj


def params(gate):
    action, amount = gate
    return {"_gateUnitType": "UNIT1", "_gateAction": action, "_evolutionUnitValue": amount,
            "useRange": False}


def level(name, pieces, rows, first_row=30.0, spacing=None, starting="StartingYear"):
    samples = trace(pieces)
    total = samples[-1][0]
    # Control points every POINT_SPACING, and the very end.
    points = []
    s = 0.0
    while s < total - 0.5:
        _, x, z, _ = at(samples, s)
        points.append([r(x), 0, r(z)])
        s += POINT_SPACING
    _, x, z, _ = samples[-1]
    points.append([r(x), 0, r(z)])

    road = []
    s = TILE / 2 - RUN_UP
    k = 0
    while s < total + TILE / 2:
        road.append(tile("Road%d" % k, s, samples, 0, ROAD_WIDTH, TILE + 0.05, 0.3, "RoadMaterial"))
        kerb = "KerbRedMaterial" if k % 2 == 0 else "KerbWhiteMaterial"
        for side, sign in (("L", -1), ("R", 1)):
            road.append(tile("Kerb%s%d" % (side, k), s, samples,
                             sign * (ROAD_WIDTH + KERB_WIDTH) / 2, KERB_WIDTH, TILE, 0.45, kerb))
        s += TILE
        k += 1
    # The finish: a chequered band across the road a little before the end of the track.
    finish = []
    for i in range(8):
        for j in range(2):
            material = "KerbWhiteMaterial" if (i + j) % 2 == 0 else "FinishDarkMaterial"
            lateral = -ROAD_WIDTH / 2 + (i + 0.5) * ROAD_WIDTH / 8
            finish.append(tile("Finish%d_%d" % (i, j), total - 2.0 + j * 1.0, samples, lateral,
                               ROAD_WIDTH / 8, 1.0, 0.32, material))

    # The meadow: tiles over the track's extent and a margin around it.
    xs = [p[1] for p in samples]
    zs = [p[2] for p in samples]
    margin = 40.0
    ground = []
    x0 = math.floor((min(xs) - margin) / GROUND_TILE) * GROUND_TILE
    z0 = math.floor((min(zs) - RUN_UP - margin) / GROUND_TILE) * GROUND_TILE
    gx = x0
    while gx < max(xs) + margin:
        gz = z0
        while gz < max(zs) + margin + 40:
            ground.append({"name": "Meadow", "transform": {
                "position": [r(gx + GROUND_TILE / 2), -0.8, r(gz + GROUND_TILE / 2)],
                "scale": [GROUND_TILE, 1, GROUND_TILE]},
                "components": [{"type": "MeshRenderer", "fields": {
                    "primitive": "Cube", "sharedMaterials": [{"asset": "MeadowMaterial"}]}}]})
            gz += GROUND_TILE
        gx += GROUND_TILE

    if spacing is None:
        spacing = (total - first_row - 20.0) / max(1, len(rows) - 1)
    gates = [gate_row(i, first_row + i * spacing, samples, row) for i, row in enumerate(rows)]

    template = {
        "name": name,
        "components": [{"type": "Level", "fields": {
            "levelSpline": {"ref": "track"}, "startingYear": {"asset": starting}}}],
        "children": [
            {"name": "Track", "components": [
                {"type": "SplinePath", "id": "track", "fields": {"points": points}}]},
            {"name": "Road", "children": road + finish},
            {"name": "Meadow", "children": ground},
            {"name": "Gates", "children": gates},
        ],
    }
    return name, template, total


ADD, REMOVE = "ADD", "REMOVE"

# Stage thresholds are 0, 25, 75, 200, 500, 1200 and 3000: a run that picks well climbs through
# every dog of the table; a greedy or careless one falls back. Each row tempts: the big number
# sits on the side the track is bending away from, a sweep crosses the lane the next pair wants,
# a small loss guards a large gain.
LEVELS = [
    ("Level_1_1",
     [(20, 0), (40, 35), (30, 0), (45, -55), (30, 0), (30, 20), (15, 0)],
     [("pair", (ADD, 30), (REMOVE, 10)),
      ("pair", (REMOVE, 20), (ADD, 60)),
      ("single", "LEFT", (ADD, 120)),
      ("pair", (ADD, 150), (ADD, 300)),
      ("sweep", (ADD, 400)),
      ("pair", (REMOVE, 600), (ADD, 700)),
      ("pair", (ADD, 2000), (REMOVE, 800))]),
    ("Level_1_2",
     [(15, 0), (35, -40), (25, 10), (40, 60), (35, -30), (30, 0), (15, 0)],
     [("pair", (REMOVE, 5), (ADD, 40)),
      ("sweep", (ADD, 50)),
      ("pair", (ADD, 150), (REMOVE, 50)),
      ("single", "RIGHT", (ADD, 300)),
      ("pair", (REMOVE, 400), (ADD, 500)),
      ("pair", (ADD, 1800), (REMOVE, 1000)),
      ("sweep", (ADD, 1000))]),
    ("Level_1_3",
     [(20, 0), (30, 45), (30, -45), (30, 45), (30, -45), (30, 0), (20, 0)],
     [("pair", (ADD, 25), (ADD, 50)),
      ("pair", (REMOVE, 40), (ADD, 80)),
      ("sweep", (ADD, 150)),
      ("pair", (ADD, 350), (REMOVE, 100)),
      ("single", "LEFT", (REMOVE, 200)),
      ("pair", (ADD, 900), (ADD, 400)),
      ("pair", (REMOVE, 1500), (ADD, 1600)),
      ("sweep", (ADD, 800))]),
    ("Level_2_1",
     [(20, 0), (45, 70), (25, 0), (50, -90), (30, 0), (40, 40), (20, 0)],
     [("pair", (ADD, 40), (REMOVE, 20)),
      ("single", "RIGHT", (ADD, 60)),
      ("pair", (REMOVE, 80), (ADD, 120)),
      ("sweep", (ADD, 250)),
      ("pair", (ADD, 600), (REMOVE, 300)),
      ("single", "LEFT", (REMOVE, 400)),
      ("pair", (REMOVE, 1000), (ADD, 1500)),
      ("pair", (ADD, 2500), (REMOVE, 2000))]),
    ("Level_2_2",
     [(15, 0), (40, -60), (20, 0), (40, 80), (20, 0), (40, -60), (25, 20), (20, 0)],
     [("pair", (REMOVE, 10), (ADD, 35)),
      ("pair", (ADD, 90), (REMOVE, 30)),
      ("sweep", (ADD, 200)),
      ("pair", (REMOVE, 150), (ADD, 350)),
      ("single", "RIGHT", (ADD, 500)),
      ("pair", (ADD, 1200), (REMOVE, 700)),
      ("sweep", (ADD, 1500)),
      ("pair", (REMOVE, 2500), (ADD, 2000))]),
    ("Level_2_3",
     [(20, 0), (35, 50), (35, -100), (35, 100), (35, -50), (30, 0), (20, 0)],
     [("pair", (ADD, 50), (ADD, 20)),
      ("sweep", (ADD, 80)),
      ("pair", (REMOVE, 100), (ADD, 200)),
      ("pair", (ADD, 450), (REMOVE, 250)),
      ("single", "LEFT", (ADD, 700)),
      ("pair", (REMOVE, 900), (ADD, 1100)),
      ("pair", (ADD, 3000), (REMOVE, 1500)),
      ("sweep", (ADD, 2000))]),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pieces, rows in LEVELS:
        starting = "StartingYearChapter2" if name.startswith("Level_2") else "StartingYear"
        name, template, total = level(name, pieces, rows, starting=starting)
        path = os.path.join(OUT, name.lower() + ".json")
        with open(path, "w") as f:
            json.dump({"template": template}, f, indent=1)
            f.write("\n")
        print("%s: %.0f units, %d rows" % (path, total, len(rows)))


if __name__ == "__main__":
    main()
