#!/usr/bin/env python3
"""Checks the include structure of src/: every file includes only headers of its own layer or a
layer below it, and no two modules (a header with its source) include each other, directly or
through others. Prints each fault; the exit status is 1 when there is any."""
import os
import re
import sys

# The layers from the bottom up; a folder's first path element names its layer.
LAYERS = ["base", "layout", "platform", "draw", "model", "ui", "print", "formats", "app",
          "backends", "main"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def module_of(path):
    """src/ui/menu.cpp and src/ui/menu.h are one module, ui/menu."""
    return os.path.splitext(path)[0]


def check(src):
    """The faults of the tree under src, one text each."""
    faults = []
    edges = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), src)
            layer = path.split(os.sep)[0]
            if layer not in RANK:
                faults.append(f"{path}: folder {layer} is no layer")
                continue
            node = module_of(path)
            edges.setdefault(node, set())
            with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = m.group(1)
                    if not os.path.exists(os.path.join(src, header)):
                        faults.append(f"{path}:{number}: {header} is not a path under src/")
                        continue
                    target = header.split("/")[0]
                    if RANK.get(target, -1) > RANK[layer]:
                        faults.append(f"{path}:{number}: includes {header} of the higher layer "
                                      f"{target}")
                    if module_of(header) != node:
                        edges[node].add(module_of(header))

    # Cycles between modules: the strongly connected components of more than one module.
    index, low, stack, on_stack, counter = {}, {}, [], set(), [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                faults.append("include cycle: " + " <-> ".join(sorted(component)))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)

    return faults


def self_test():
    """The check itself: a small tree with one upward include and one cycle of two modules
    must give exactly those faults, and the same tree mended must give none."""
    import tempfile
    with tempfile.TemporaryDirectory() as root:
        def write(path, *includes):
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.writelines(f'#include "{h}"\n' for h in includes)
        write("base/a.h", "ui/b.h")
        write("ui/b.h")
        write("ui/c.cpp", "ui/c.h", "ui/d.h")
        write("ui/c.h")
        write("ui/d.h", "base/a.h")
        write("ui/d.cpp", "ui/d.h", "ui/c.h")
        found = check(root)
        expected = ["base/a.h:1: includes ui/b.h of the higher layer ui",
                    "include cycle: ui/c <-> ui/d"]
        if sorted(found) != sorted(expected):
            return [f"self-test: found {found}, expected {expected}"]
        write("base/a.h")
        write("ui/d.cpp", "ui/d.h")
        found = check(root)
        return [f"self-test: the mended tree gives {found}"] if found else []


if __name__ == "__main__":
    faults = self_test() + check(sys.argv[1] if len(sys.argv) > 1 else "src")
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)
