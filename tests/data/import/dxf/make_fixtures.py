#!/usr/bin/python3
"""Writes the DXF fixtures of the import tests with ezdxf (Debian's
python3-ezdxf), as a user's CAD program would write them.

    /usr/bin/python3 tests/data/import/dxf/make_fixtures.py [FOLDER]

The cube files hold unit cubes as polyface meshes (POLYLINE with flag 64)
at drawing coordinates far from the origin; the others hold what the import
must report rather than pass over: a torus of four polyface quarters whole
and cut short in the vertex list of its third quarter (as an interrupted copy
leaves it), a cube from an exporter that wrote bad vertex numbers, and a row
of posts on one layer that the tests repeat into a drawing of many
polylines. The files are committed beside this script; run it again only to
change them.
"""

import io
import math
import os
import sys

import ezdxf
from ezdxf.addons import r12writer

# A unit cube whose corner lies at (X, Y, Z): eight corners, six faces
# turned outward.
X, Y, Z = 1234.1, 567.3, 0.7


def cube(x=X, y=Y, z=Z):
    v = [(x + i, y + j, z + k) for k in (0, 1) for j in (0, 1) for i in (0, 1)]
    faces = [
        (0, 2, 3, 1),  # bottom, z = Z
        (4, 5, 7, 6),  # top
        (0, 1, 5, 4),  # front, y = Y
        (2, 6, 7, 3),  # back
        (0, 4, 6, 2),  # left, x = X
        (1, 3, 7, 5),  # right
    ]
    return v, faces


def add_cube(msp, layer, x=X, y=Y, z=Z):
    vertices, faces = cube(x, y, z)
    polyface = msp.add_polyface(dxfattribs={"layer": layer, "color": 3})
    polyface.append_faces([[vertices[i] for i in face] for face in faces])
    # Each face was given its own four corners: the file shares them.
    polyface.optimize()


def save(doc, folder, name):
    doc.saveas(os.path.join(folder, name))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

    # R12 with handles, on a layer whose name has a blank.
    doc = ezdxf.new("R12")
    add_cube(doc.modelspace(), "Wall A")
    save(doc, folder, "cube_r12.dxf")

    # R12 as a small exporter writes it: no header, no tables, no handles;
    # the corners of each face written apart (24 vertices for the cube).
    vertices, faces = cube()
    corners = [vertices[i] for face in faces for i in face]
    split_faces = [tuple(range(4 * f, 4 * f + 4)) for f in range(len(faces))]
    with r12writer(os.path.join(folder, "cube_r12_plain.dxf")) as dxf:
        dxf.add_polyface(corners, split_faces, layer="Wall A")

    # R2000 with subclass markers, owners and handles; two layers with
    # blanks in their names and two cubes on the first.
    doc = ezdxf.new("R2000")
    doc.layers.add("Wall A")
    doc.layers.add("Roof B")
    msp = doc.modelspace()
    add_cube(msp, "Wall A")
    add_cube(msp, "Wall A", x=X + 2.5)
    add_cube(msp, "Roof B", z=Z + 3.25)
    save(doc, folder, "cubes_r2000.dxf")

    # The same R2000 drawing with CR-LF line ends, as written on Windows.
    stream = io.StringIO()
    doc.write(stream)
    with open(os.path.join(folder, "cubes_r2000_crlf.dxf"), "w", newline="\r\n") as out:
        out.write(stream.getvalue())

    torus(folder)
    bad_indices(folder)
    posts(folder)


# A torus about the z axis, centre C, radii R and r, in 16 steps around and
# 8 around the tube, as four polyface quarters on the layer "Torus".
C, R, RT = (250.4, -80.3, 12.6), 3.7, 1.15
AROUND, TUBE = 16, 8


def torus_point(i, j):
    u = 2 * math.pi * i / AROUND
    v = 2 * math.pi * j / TUBE
    w = R + RT * math.cos(v)
    return (C[0] + w * math.cos(u), C[1] + w * math.sin(u), C[2] + RT * math.sin(v))


def torus(folder):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    quarter = AROUND // 4
    for q in range(4):
        polyface = msp.add_polyface(dxfattribs={"layer": "Torus"})
        faces = []
        for i in range(q * quarter, (q + 1) * quarter):
            for j in range(TUBE):
                faces.append([torus_point(i, j), torus_point(i + 1, j), torus_point(i + 1, j + 1),
                              torus_point(i, j + 1)])
        polyface.append_faces(faces)
        polyface.optimize()
    save(doc, folder, "torus.dxf")

    # Cut after the tenth vertex record of the third quarter, at the end of
    # a line: every pair is whole, the SEQEND and the EOF are lost.
    with open(os.path.join(folder, "torus.dxf"), "rb") as whole:
        lines = whole.read().split(b"\n")
    polylines = [n for n, line in enumerate(lines) if line.strip() == b"POLYLINE"]
    vertices = [n for n, line in enumerate(lines) if line.strip() == b"VERTEX" and n > polylines[2]]
    cut = vertices[10] - 1  # the code line "  0" of the eleventh vertex
    with open(os.path.join(folder, "torus_cut.dxf"), "wb") as out:
        out.write(b"\n".join(lines[:cut]) + b"\n")


def bad_indices(folder):
    # A unit cube whose exporter wrote a vertex number 0 among the first three
    # of one face and the number 9 (the cube has 8 vertices) in another.
    doc = ezdxf.new("R12")
    add_cube(doc.modelspace(), "Crate")
    polyface = doc.modelspace().query("POLYLINE").first
    records = [face[-1] for face in polyface.faces()]
    records[1].dxf.vtx1 = 0
    records[4].dxf.vtx3 = 9
    save(doc, folder, "bad_indices.dxf")


def posts(folder):
    # Twelve square posts of a fence, each a closed polyface box, on one layer.
    doc = ezdxf.new("R2000")
    doc.layers.add("Fence posts")
    msp = doc.modelspace()
    for k in range(12):
        x, y = 1520.35 + 2.4 * k, -310.8
        box = [(x + dx, y + dy, z) for z in (0.0, 1.35) for dy in (0.0, 0.12) for dx in (0.0, 0.12)]
        faces = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
        polyface = msp.add_polyface(dxfattribs={"layer": "Fence posts"})
        polyface.append_faces([[box[i] for i in face] for face in faces])
        polyface.optimize()
    save(doc, folder, "fence_posts.dxf")


if __name__ == "__main__":
    main()
