#!/usr/bin/python3
"""Writes the DXF fixtures of the import tests with ezdxf (Debian's
python3-ezdxf), as a user's CAD program would write them.

    /usr/bin/python3 tests/data/import/dxf/make_fixtures.py [FOLDER]

Every file holds unit cubes as polyface meshes (POLYLINE with flag 64) at
drawing coordinates far from the origin. The files are committed beside this
script; run it again only to change them.
"""

import io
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


if __name__ == "__main__":
    main()
