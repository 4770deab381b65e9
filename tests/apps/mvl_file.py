"""The parts of a model input file (.mvl) the 2DM tests compare with, read
by the tests' own parser: it shares no code with vorn."""
import re


def read_mvl(path):
    """Nodes {number: (x, y, z)} in the file's order, triangles as node
    numbers, boundary elements (a, b, condition) and boundary segment
    records (condition, first node, last node)."""
    text = open(path).read().replace("\r", "")
    count = lambda name: int(re.search(name + r" = (\d+)", text).group(1))
    n, e, b, s = (count(k) for k in ("Number of Nodes", "Number of Elements",
                                     "Number of  Boundary Elements",
                                     "Number of  Boundary Segments"))
    lines = text.split("\n")
    def section(title, rows):
        start = next(i for i, l in enumerate(lines) if l.startswith(title)) + 1
        body = [l for l in lines[start:] if l.strip()]
        return [l.split() for l in body[:rows]]
    nodes = {}
    for f in section(" Node #, Coordinates", n):
        values = [v for v in f[1:] if v not in ("x", "s")]
        nodes[int(f[0])] = (float(values[0]), float(values[1]), float(values[2]))
    triangles = [tuple(map(int, f[3:6])) for f in section(" Element #, vtype", e)]
    boundary = [(int(f[3]), int(f[4]), int(f[12])) for f in section(" Boundary Element #", b)]
    records = [(int(f[1]), int(f[4]), int(f[5])) for f in section(" Boundary Seg #", s)]
    return nodes, triangles, boundary, records
