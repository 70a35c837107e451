#!/usr/bin/env python3
"""Keeps the program's folders layered and its libraries free of cycles.

    check_layering.py includes ROOT     every #include goes down or sideways
    check_layering.py sources ROOT      no CMakeLists.txt builds another folder's sources
    check_layering.py graph BUILD_DIR   the library graph of a configured build has no cycle

Each prints what it found wrong and exits 1, or exits 0 when all is well.
"""
import os
import re
import subprocess
import sys
import tempfile

# ui/ (with the resources) at the bottom, the four subsystems above it, the
# application on top of them; the tools (the whole-program harness among
# them) use the program, and tests and benchmarks use everything, the tools
# and each other's test pictures included.
LAYER = {
    "ui": 0, "resources": 0,
    "imaging": 1, "settings": 1, "device": 1, "recording": 1,
    "app": 2,
    "tools": 3, "packaging": 3,
    "tests": 4, "benchmarks": 4,
}
PRODUCT = {"ui", "imaging", "settings", "device", "recording", "app"}
# The shared state record is the one header of app/ that every subsystem uses.
SHARED_RECORD = "app/viewer_app.h"
# The composition root: only the entry and the tests that run the program
# in-process may include it.
ROOT_HEADER = "app/process_objects.h"
ROOT_USERS = {"app/main.cpp", "app/process_objects.cpp"}

SOURCE_EXTENSIONS = (".c", ".cc", ".cpp", ".h", ".hpp", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def code_files(root):
    for top in sorted(LAYER):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
            for name in sorted(files):
                if name.endswith(SOURCE_EXTENSIONS):
                    path = os.path.join(folder, name)
                    yield top, os.path.relpath(path, root).replace(os.sep, "/"), path


def include_faults(root):
    faults = []
    for top, relative, path in code_files(root):
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        for included in INCLUDE.findall(text):
            folder = included.split("/", 1)[0]
            if folder not in LAYER or folder == top or included == SHARED_RECORD:
                continue
            where = f"{relative}: includes {included}"
            if top in PRODUCT and folder == "app":
                faults.append(f"{where} (outside app/ only {SHARED_RECORD} may be)")
            elif LAYER[folder] > LAYER[top]:
                faults.append(f"{where} ({folder}/ is above {top}/)")
        if ROOT_HEADER in INCLUDE.findall(text) and top != "tests" and relative not in ROOT_USERS:
            faults.append(f"{relative}: includes {ROOT_HEADER} (only the entry reaches the root)")
    return faults


SOURCE_TOKEN = re.compile(r'[^\s()"]+\.(?:c|cc|cpp|rc)\b')
# Test and benchmark folders each own their files: one that needs another's
# code links that folder's library instead of compiling its sources again.
FOLDERS_OF_AREAS = {"tests", "benchmarks"}


def area_of(relative):
    parts = relative.replace(os.sep, "/").split("/")
    if parts[0] in FOLDERS_OF_AREAS and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def source_faults(root):
    faults = []
    for top in sorted(LAYER):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
            if "CMakeLists.txt" not in files:
                continue
            lists = os.path.join(folder, "CMakeLists.txt")
            with open(lists, encoding="utf-8") as text:
                body = "\n".join(line.split("#", 1)[0] for line in text)
            for token in SOURCE_TOKEN.findall(body):
                path = token.replace("${PROJECT_SOURCE_DIR}", root).replace("${CMAKE_SOURCE_DIR}", root)
                path = path.replace("${CMAKE_CURRENT_SOURCE_DIR}", folder)
                if "${" in path:
                    continue
                if not os.path.isabs(path):
                    path = os.path.join(folder, path)
                owner = area_of(os.path.relpath(os.path.normpath(path), root))
                name = os.path.relpath(lists, root)
                if owner != area_of(name):
                    faults.append(f"{name}: builds {token} of {owner}/")
    return faults


NODE = re.compile(r'"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
EDGE = re.compile(r'"(node\d+)"\s*->\s*"(node\d+)"')


def read_graph(dot_text):
    names = dict(NODE.findall(dot_text))
    edges = {name: set() for name in names.values()}
    for source, target in EDGE.findall(dot_text):
        edges[names[source]].add(names[target])
    return edges


def cycles(edges):
    """The groups of libraries that reach each other (Tarjan's components)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(start):
        # Iterative, so that a long chain of libraries does not hit the
        # interpreter's recursion limit.
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(edges.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1 or node in edges.get(node, ()):
                    groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def graph_faults(build_dir):
    with tempfile.TemporaryDirectory() as out:
        dot = os.path.join(out, "libraries.dot")
        subprocess.run(["cmake", f"--graphviz={dot}", "."], cwd=build_dir, check=True,
                       stdout=subprocess.DEVNULL)
        with open(dot, encoding="utf-8") as text:
            edges = read_graph(text.read())
    faults = []
    for group in cycles(edges):
        inner = [f"{a} -> {b}" for a in group for b in sorted(edges[a]) if b in group]
        faults.append("libraries in a cycle: " + ", ".join(inner))
    print(f"{len(edges)} targets, {sum(len(t) for t in edges.values())} links")
    return faults


def main(argv):
    if len(argv) != 3 or argv[1] not in ("includes", "sources", "graph"):
        print(__doc__, file=sys.stderr)
        return 2
    check = {"includes": include_faults, "sources": source_faults, "graph": graph_faults}[argv[1]]
    faults = check(os.path.abspath(argv[2]))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
