#!/usr/bin/env python3
"""palette8.1 against the tool: it names the project's version, every option
of every command's --help appears in it, and groff reads it without a warning.

Usage: check_man_page.py PALETTE8 MAN_PAGE VERSION
"""
import os
import re
import shutil
import subprocess
import sys

program, page, version = sys.argv[1:4]
with open(page) as f:
    text = f.read()
# The page writes a dash as \- ; the options are compared as typed.
plain = text.replace("\\-", "-")
failed = []
if '"palette8 %s"' % version not in text:
    failed.append("the page does not name version %s in its .TH line" % version)
for command in ("info", "convert", "frames", "cut", "pack"):
    help_text = subprocess.run([program, command, "--help"], capture_output=True, text=True).stdout
    for option in sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_text))):
        if option not in plain:
            failed.append("%s %s is not in the page" % (command, option))
if shutil.which("groff"):
    check = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page], capture_output=True, text=True,
                           env=dict(os.environ, LC_ALL="C.UTF-8"))
    if check.stderr.strip():
        failed.append("groff: " + check.stderr.strip())
for line in failed:
    print(line)
sys.exit(1 if failed else 0)
