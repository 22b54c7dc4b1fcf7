"""The tree's rooms and the arrows between them: every header a room includes from another room comes from a
library its own target links, and the rooms' links run one way, with no circle.

Run as `/usr/bin/python3 test_rooms.py <source dir> <graphviz file>`; the graphviz file is what
`cmake --graphviz` writes for the project.
"""

import os
import re
import sys
import unittest

SOURCE = GRAPH = None  # set by main()

# Each room and the library it builds; a room's sources may include the headers of the rooms its library reaches.
ROOMS = {
    "look": ["zh_look"],
    "imaging": ["zh_imaging"],
    "pager": ["zh_pager"],
    "resources": ["zh_resources"],
    "components": ["zh_components"],
    "a11y": ["zh_a11y"],
    "pages": ["zh_pages"],
    "ui": ["zh_ui"],
    "app": ["zorvane-help", "zh_font_isolation"],
}
SOURCE_ENDINGS = (".h", ".cpp", ".h.in")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_graph(path):
    """{target: [(dependency, public?)]} from a graphviz file of cmake's."""
    names, edges = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            node = re.match(r'\s*"(\w+)" \[ label = "([^"]+)"', line)
            if node:
                names[node.group(1)] = node.group(2)
                continue
            edge = re.match(r'\s*"(\w+)" -> "(\w+)"( \[ style = (\w+) \])?', line)
            if edge:
                edges.setdefault(edge.group(1), []).append((edge.group(2), edge.group(4) != "dotted"))
    return {names[a]: [(names[b], public) for b, public in deps] for a, deps in edges.items()}


def reach(graph, target, public_only):
    seen, todo = set(), [target]
    while todo:
        for dep, public in graph.get(todo.pop(), []):
            if dep not in seen and (public or not public_only):
                seen.add(dep)
                todo.append(dep)
    return seen


def visible(graph, target):
    """Libraries whose headers the target's sources may include: what it links, and what those export."""
    seen = set()
    for dep, _ in graph.get(target, []):
        seen |= {dep} | reach(graph, dep, public_only=True)
    return seen


def headers_by_room():
    rooms = {}
    for room in ROOMS:
        for name in os.listdir(os.path.join(SOURCE, room)):
            if name.endswith(".h") or name.endswith(".h.in"):
                rooms[name.removesuffix(".in")] = room
    return rooms


def includes_by_room():
    """{room: {included header: [including file]}} for the headers of the project's own rooms."""
    owner = headers_by_room()
    found = {}
    for room in ROOMS:
        for folder, _, files in os.walk(os.path.join(SOURCE, room)):
            for name in files:
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for header in INCLUDE.findall(f.read()):
                        found.setdefault(room, {}).setdefault(header, []).append(os.path.relpath(path, SOURCE))
    return found, owner


class Rooms(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.graph = read_graph(GRAPH)

    def test_every_included_header_comes_from_a_linked_room(self):
        includes, owner = includes_by_room()
        for room, headers in includes.items():
            allowed = set(ROOMS[room]).union(*(visible(self.graph, t) for t in ROOMS[room]))
            for header, files in headers.items():
                self.assertNotIn("..", header, "%s climbs out of its room" % files)
                home = owner.get(header)
                if home is None or home == room:
                    continue
                with self.subTest(room=room, header=header):
                    self.assertTrue(set(ROOMS[home]) & allowed,
                                    "%s include %s from %s/, which %s does not link" % (files, header, home, room))

    def test_links_between_rooms_run_one_way(self):
        library_room = {lib: room for room, libs in ROOMS.items() for lib in libs}
        arrows = {room: set() for room in ROOMS}
        for target, deps in self.graph.items():
            if target in library_room:
                for dep, _ in deps:
                    if dep in library_room and library_room[dep] != library_room[target]:
                        arrows[library_room[target]].add(library_room[dep])
        # Peel off rooms that nothing left depends on; a circle is what cannot be peeled.
        left = dict(arrows)
        while left:
            leaves = [r for r, deps in left.items() if not deps & left.keys()]
            self.assertTrue(leaves, "the rooms %s link one another in a circle" % sorted(left))
            for r in leaves:
                del left[r]

    def test_pages_and_the_pager_stay_off_the_widgets(self):
        for lib in ("zh_pages", "zh_look", "zh_pager", "zh_imaging"):
            with self.subTest(library=lib):
                reached = reach(self.graph, lib, public_only=False)
                self.assertNotIn("Qt6::Widgets", reached)
                self.assertNotIn("zh_components", reached)


def main():
    global SOURCE, GRAPH
    if len(sys.argv) < 3:
        sys.exit("usage: test_rooms.py <source dir> <graphviz file> [unittest args]")
    SOURCE, GRAPH = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()


if __name__ == "__main__":
    main()
