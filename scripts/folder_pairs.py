#!/usr/bin/env python3
"""Lists the pairs of top folders of the source tree that include each other.

Folder A includes folder B when a .h or .cpp anywhere under A (its ui/ and
other subfolders too) includes a header under B ("B/..."). A pair is two
folders each of which includes the other. Prints each pair and their count;
always exits 0 (the count is for reading, not a gate).
Usage: scripts/folder_pairs.py [source root, default: the repository]
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
skip = {".git"}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

tops = {d for d in os.listdir(root)
        if os.path.isdir(os.path.join(root, d)) and d not in skip and not d.startswith(("build", "."))}

reaches = {top: set() for top in tops}
for top in sorted(tops):
    for folder, dirs, names in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if d not in skip and not d.startswith("build")]
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as text:
                for target in include.findall(text.read()):
                    first = target.split("/")[0]
                    if "/" in target and first in tops and first != top:
                        reaches[top].add(first)

pairs = sorted({tuple(sorted((a, b))) for a in reaches for b in reaches[a] if a in reaches[b]})
for a, b in pairs:
    print(f"pair: {a} {b}")
print(f"{len(tops)} folders, {len(pairs)} pair(s)")
sys.exit(0)
