#!/usr/bin/env python3
"""The first program shown in README.md and docs/guide.md is first_program.cpp
(without its opening comment), and stays within 15 lines.

Usage: check_first_program.py SOURCE_ROOT
"""
import re
import sys

root = sys.argv[1]
with open(root + "/examples/first_program.cpp") as f:
    lines = f.read().splitlines()
program = "\n".join(line for line in lines if not line.startswith("// Teaches:"))
failed = False
if len(program.splitlines()) > 15:
    print("first_program.cpp has %d lines, more than 15" % len(program.splitlines()))
    failed = True
for page in ("README.md", "docs/guide.md"):
    with open(root + "/" + page) as f:
        blocks = re.findall(r"```cpp\n(.*?)```", f.read(), re.S)
    if not any(block.strip("\n") == program for block in blocks):
        print("%s does not show examples/first_program.cpp as it is" % page)
        failed = True
sys.exit(1 if failed else 0)
