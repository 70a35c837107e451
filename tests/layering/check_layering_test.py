#!/usr/bin/env python3
"""The layering check against small trees and graphs that break each rule."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402


def make_tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
    return root


class Includes(unittest.TestCase):
    CASES = [
        # (file, its text, faults expected)
        ("device/panel.h", '#include "ui/dialog.h"\n#include "device/x.h"\n', 0),
        ("device/panel.h", '#include "app/viewer_app.h"\n', 0),
        ("device/panel.h", '#include "app/camera_link.h"\n', 1),
        ("settings/options.h", '#include "app/process_objects.h"\n', 2),
        ("ui/dialog.cpp", '#include "device/camera.h"\n', 1),
        ("ui/dialog.cpp", '#include "app/viewer_app.h"\n', 0),
        ("recording/panel.cpp", '#include "device/label.h"\n', 0),
        ("app/main_window.cpp", '#include "app/process_objects.h"\n', 1),
        ("app/main.cpp", '#include "app/process_objects.h"\n', 0),
        ("app/main_window.cpp", '#include "tests/support/wait.h"\n', 1),
        ("tests/app/viewer_test.cpp", '#include "app/process_objects.h"\n', 0),
        ("tools/demo/demo.cpp", '#include "app/main_window.h"\n', 0),
        ("benchmarks/x/b.cpp", '#include "tests/imaging/document.h"\n', 0),
        ("tools/demo/demo.cpp", '#include "tests/harness/program.h"\n', 1),
        ("tests/program/scenario.cpp", '#include "tools/harness/program.h"\n', 0),
        ("device/panel.cpp", '#include <windows.h>\n#include "resources/ids.h"\n', 0),
    ]

    def test_each_rule(self):
        for path, text, expected in self.CASES:
            with self.subTest(path=path, text=text):
                faults = check_layering.include_faults(make_tree({path: text}))
                self.assertEqual(len(faults), expected, faults)


class Sources(unittest.TestCase):
    CASES = [
        ("app/CMakeLists.txt", "zvp_library(a SOURCES main.cpp sub/b.cpp)\n", 0),
        ("app/CMakeLists.txt", "zvp_library(a SOURCES ../imaging/dip_dialog.cpp)\n", 1),
        ("device/CMakeLists.txt",
         "zvp_library(a SOURCES\n    ${PROJECT_SOURCE_DIR}/app/camera_link.cpp)\n", 1),
        ("tests/ui/CMakeLists.txt",
         "zvp_test(t SOURCES t.cpp ${PROJECT_SOURCE_DIR}/tests/settings/printer.cpp)\n", 1),
        ("tests/program/CMakeLists.txt", "zvp_test(t SOURCES t.cpp ../imaging/page.cpp)\n", 1),
        ("tests/tools/harness/CMakeLists.txt", "zvp_test(t SOURCES t.cpp subject.cpp)\n", 0),
        ("tests/CMakeLists.txt", "zvp_test(t SOURCES layering/t.cpp)\n", 1),
        ("tests/device/CMakeLists.txt",
         "zvp_test(t SOURCES t.cpp ${PROJECT_SOURCE_DIR}/device/still_workers.cpp)\n", 1),
        ("benchmarks/r/CMakeLists.txt",
         "zvp_benchmark(b SOURCES b.cpp ${CMAKE_SOURCE_DIR}/tests/r/picture.cpp)\n", 1),
        ("tools/CMakeLists.txt", "# once built ../app/main.cpp here\nadd_test(x)\n", 0),
    ]

    def test_each_listing(self):
        for path, text, expected in self.CASES:
            with self.subTest(path=path, text=text):
                faults = check_layering.source_faults(make_tree({path: text}))
                self.assertEqual(len(faults), expected, faults)


def dot(*edges):
    names = sorted({name for edge in edges for name in edge})
    node = {name: f"node{i}" for i, name in enumerate(names)}
    lines = [f'    "{node[n]}" [ label = "{n}", shape = octagon ];' for n in names]
    lines += [f'    "{node[a]}" -> "{node[b]}" // {a} -> {b}' for a, b in edges]
    return "digraph \"Zvp\" {\n" + "\n".join(lines) + "\n}\n"


class Graph(unittest.TestCase):
    def test_a_chain_has_no_cycle(self):
        edges = check_layering.read_graph(dot(("app", "panels"), ("panels", "ui"), ("app", "ui")))
        self.assertEqual(check_layering.cycles(edges), [])

    def test_the_cycles_of_a_graph_are_found_as_groups(self):
        edges = check_layering.read_graph(dot(
            ("app", "panels_program"), ("panels_program", "app"),
            ("app", "recording"), ("recording", "dialogs"), ("dialogs", "panels_program"),
            ("recording", "ui"), ("other", "other")))
        self.assertEqual(check_layering.cycles(edges),
                         [["app", "dialogs", "panels_program", "recording"], ["other"]])

    def test_a_long_chain_needs_no_deep_recursion(self):
        chain = [(f"lib{i:05}", f"lib{i + 1:05}") for i in range(5000)]
        self.assertEqual(check_layering.cycles(check_layering.read_graph(dot(*chain))), [])
        edges = check_layering.read_graph(dot(*chain, ("lib05000", "lib00000")))
        self.assertEqual(len(check_layering.cycles(edges)[0]), 5001)


if __name__ == "__main__":
    unittest.main()
