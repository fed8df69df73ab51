#!/usr/bin/env python3
"""Feeds a header to Doxygen with its plain comments read as documentation.

The headers are written with ordinary // comments: the file's opening comment
says what the file holds, a comment block above a declaration says what it does,
and a comment after a member says what that member is. This filter turns them
into Doxygen's forms on the way in (the files themselves stay as they are):

- the opening comment block becomes the file's description;
- a comment block becomes the documentation of the declaration below it; when
  several declarations follow it without a blank line, the block documents each
  of them (a member group);
- a comment after a declaration on the same line documents that declaration;
- a class with no comment of its own that the header is named after (or that
  the opening comment names) takes the opening comment.
"""
import os
import re
import sys

trailing = re.compile(r'^(\s*[^\s/}#][^"]*?[;,{])(\s*)//\s?(.*)$')
declaration_end = re.compile(r'[;{]\s*$')


def is_comment(line):
    return line.lstrip().startswith('//')


class_line = re.compile(r'^\s*(?:class|struct)\s+(\w+)\b[^;]*$')


def filtered(lines, path):
    out = []
    i = 0
    n = len(lines)
    opening = []
    # The opening comment: the file's description.
    if n and is_comment(lines[0]):
        out.append('/// @file\n')
        while i < n and is_comment(lines[i]):
            opening.append(re.sub(r'^(\s*)//', r'\1///', lines[i], count=1))
            i += 1
        out.extend(opening)
    stem = os.path.splitext(os.path.basename(path))[0]
    named = ''.join(part.capitalize() for part in stem.split('_'))
    opening_text = ' '.join(opening)
    while i < n:
        line = lines[i]
        match = class_line.match(line)
        if match and opening and not (out and out[-1].lstrip().startswith('///')):
            name = match.group(1)
            if name == named or re.search(rf'\b{name}\b', opening_text):
                out.extend(opening)
        if not is_comment(line):
            match = trailing.match(line)
            out.append(f'{match.group(1)}{match.group(2)}///< {match.group(3)}\n' if match else line)
            i += 1
            continue
        block = []
        while i < n and is_comment(lines[i]):
            block.append(re.sub(r'^(\s*)//', r'\1///', lines[i], count=1))
            i += 1
        # The declarations right below the block, up to a blank line, another
        # comment, a closing brace or an access label.
        run = []
        j = i
        depth = 0
        statements = 0
        while j < n:
            text = lines[j].strip()
            if depth == 0 and (not text or text.startswith('//') or text.startswith('}') or
                               re.match(r'^(public|private|protected):', text) or text.startswith('#')):
                break
            depth += text.count('{') - text.count('}')
            if depth == 0 and declaration_end.search(text) or (depth == 0 and text.endswith('}')):
                statements += 1
            run.append(lines[j])
            j += 1
        if statements > 1 and depth == 0:
            indent = re.match(r'^\s*', block[0]).group(0)
            out.append(f'{indent}///@{{\n')
            out.extend(block)
            for member in run:
                match = trailing.match(member)
                out.append(f'{match.group(1)}{match.group(2)}///< {match.group(3)}\n' if match else member)
            out.append(f'{indent}///@}}\n')
            i = j
        else:
            out.extend(block)
    return out


with open(sys.argv[1], encoding='utf-8') as source:
    sys.stdout.write(''.join(filtered(source.readlines(), sys.argv[1])))
