# Runs the PNG maker script of tests/imagefiles/png_codec_test.cpp (the
# Python between R"PY( and )PY") into a folder, with its output in
# listing.txt, for the Windows build's tests under Wine, which cannot start
# this machine's Python themselves.
# Usage: make_png_cases.py png_codec_test.cpp FOLDER
import os
import re
import subprocess
import sys

source, folder = sys.argv[1], sys.argv[2]
script = re.search(r'R"PY\((.*?)\)PY"', open(source, encoding='utf-8').read(), re.S).group(1)
os.makedirs(folder, exist_ok=True)
with open(os.path.join(folder, 'make.py'), 'w', encoding='utf-8') as out:
    out.write(script)
listing = subprocess.run([sys.executable, os.path.join(folder, 'make.py'), folder], check=True,
                         capture_output=True, text=True).stdout
with open(os.path.join(folder, 'listing.txt'), 'w', encoding='utf-8') as out:
    out.write(listing)
print('%d PNG files made' % len(listing.split('\n')[:-1]))
