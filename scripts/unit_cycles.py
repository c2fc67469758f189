#!/usr/bin/env python3
"""Lists the include circles between units of the source tree.

A unit is a .cpp with its .h (app/prompts.h and app/prompts.cpp are the unit
app/prompts). Unit A reaches unit B when a file of A includes a header of B;
a circle is a set of units that reach each other, directly or through other
units. Prints each circle and exits 1 when there is one, 0 otherwise.
Usage: scripts/unit_cycles.py [source root, default: the repository]
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
skip = {"build", ".git"}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

files = []
for top, dirs, names in os.walk(root):
    dirs[:] = [d for d in dirs if d not in skip and not d.startswith("build")]
    for name in names:
        if name.endswith((".h", ".cpp")):
            files.append(os.path.relpath(os.path.join(top, name), root))
units = {os.path.splitext(f)[0] for f in files}

edges = {u: set() for u in units}
for f in files:
    with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
        for target in include.findall(text.read()):
            unit = os.path.splitext(target)[0]
            if target.endswith(".h") and unit in units and unit != os.path.splitext(f)[0]:
                edges[os.path.splitext(f)[0]].add(unit)

# Tarjan's strongly connected components, without recursion.
index, low, on, stack, circles, counter = {}, {}, set(), [], [], [0]
for start in sorted(units):
    if start in index:
        continue
    work = [(start, iter(sorted(edges[start])))]
    index[start] = low[start] = counter[0]
    counter[0] += 1
    stack.append(start)
    on.add(start)
    while work:
        node, it = work[-1]
        advanced = False
        for nxt in it:
            if nxt not in index:
                index[nxt] = low[nxt] = counter[0]
                counter[0] += 1
                stack.append(nxt)
                on.add(nxt)
                work.append((nxt, iter(sorted(edges[nxt]))))
                advanced = True
                break
            if nxt in on:
                low[node] = min(low[node], index[nxt])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                circles.append(sorted(component))

for circle in circles:
    print("circle: " + " ".join(circle))
print(f"{len(units)} units, {len(circles)} circle(s)")
sys.exit(1 if circles else 0)
