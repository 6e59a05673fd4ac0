#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Renders the Windows guide, a text for Notepad, from its template and the
# passages it shares with the README, so that what both say is written once.
#
# The template is the guide as it is printed, but for three kinds of line: a
# line that opens with @# is a comment, left out; @PROJECT_VERSION@ anywhere
# is the version; and a line holding only
# @shared NAME@ is the README's passage NAME, which the README marks with the
# comment lines <!-- guide: NAME --> and <!-- /guide -->. A passage is plain
# Markdown: paragraphs, lists (nested by two blanks), indented or fenced code
# and tables; here its paragraphs and list items are filled to the guide's
# width, its code is indented by four, its code spans and links lose their
# marks, and a table is laid out in columns, or, when those would be too wide,
# as one block a row, the other cells under the first, each after its title.
# The guide must come out in printable ASCII; it is written with CR LF.
#   usage: render_guide.py TEMPLATE README VERSION GUIDE
import re
import sys
import textwrap

WIDTH = 76


def fail(message):
    sys.exit(f"render_guide.py: {message}")


def passages(readme):
    found, name, lines = {}, None, []
    for number, line in enumerate(readme.splitlines(), 1):
        opening = re.fullmatch(r"<!-- guide: ([\w-]+) -->", line)
        if opening:
            if name is not None:
                fail(f"README line {number}: passage {opening[1]} opens inside {name}")
            name, lines = opening[1], []
        elif line == "<!-- /guide -->":
            if name is None:
                fail(f"README line {number}: a passage closes that never opened")
            if name in found:
                fail(f"README: two passages named {name}")
            found[name], name = lines, None
        elif name is not None:
            lines.append(line)
    if name is not None:
        fail(f"README: passage {name} never closes")
    return found


def inline(text):
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)  # [text](target)
    text = text.replace("\\|", "|")
    return text.replace("`", "")


def fill(text, indent, hanging):
    return textwrap.wrap(inline(text), WIDTH, initial_indent=indent, subsequent_indent=hanging,
                         break_long_words=False, break_on_hyphens=False)


def cells(row):
    row = row.strip()
    return [cell.strip() for cell in re.split(r"(?<!\\)\|", row[1:-1] if row.endswith("|") else row[1:])]


def table(rows):
    titles = [inline(cell) for cell in cells(rows[0])]
    body = [[inline(cell) for cell in cells(row)] for row in rows[2:]]
    widths = [max(len(row[column]) for row in [titles] + body) for column in range(len(titles))]
    if 2 + sum(widths) + 3 * (len(widths) - 1) <= WIDTH:
        def line(row):
            return ("  " + "   ".join(cell.ljust(width) for cell, width in zip(row, widths))).rstrip()
        return [line(titles), line(["-" * width for width in widths])] + [line(row) for row in body]
    out = []
    for row in body:
        out += textwrap.wrap(row[0], WIDTH, initial_indent="  ", subsequent_indent="  ",
                             break_long_words=False, break_on_hyphens=False)
        for title, cell in zip(titles[1:], row[1:]):
            out += textwrap.wrap(f"{title}: {cell}", WIDTH, initial_indent="      ",
                                 subsequent_indent="        ", break_long_words=False, break_on_hyphens=False)
        out.append("")
    return out[:-1]


def render(lines):
    out, paragraph, item = [], [], None  # item: (indent, text)

    def flush():
        nonlocal paragraph, item
        if paragraph:
            out.extend(fill(" ".join(paragraph), "", ""))
            paragraph = []
        if item:
            depth, text = item
            out.extend(fill(text, " " * depth + "- ", " " * (depth + 2)))
            item = None

    index = 0
    while index < len(lines):
        line = lines[index].expandtabs(8)
        bullet = re.match(r"( *)- (.*)", line)
        if line.strip() == "":
            flush()
            if out and out[-1] != "":
                out.append("")
        elif line.startswith("```"):
            flush()
            index += 1
            while not lines[index].startswith("```"):
                out.append(("    " + lines[index].expandtabs(8)).rstrip())
                index += 1
        elif line.startswith("    ") and not paragraph and item is None:
            out.append(line.rstrip())
        elif line.startswith("|"):
            flush()
            rows = []
            while index < len(lines) and lines[index].startswith("|"):
                rows.append(lines[index])
                index += 1
            out.extend(table(rows))
            continue
        elif bullet:
            flush()
            item = (len(bullet[1]), bullet[2])
        elif item is not None:
            item = (item[0], item[1] + " " + line.strip())
        else:
            paragraph.append(line.strip())
        index += 1
    flush()
    while out and out[-1] == "":
        out.pop()
    return out


def main():
    template_name, readme_name, version, guide_name = sys.argv[1:]
    with open(readme_name, encoding="utf-8") as readme:
        shared = passages(readme.read())
    with open(template_name, encoding="utf-8") as template:
        lines = template.read().splitlines()
    out, used = [], set()
    for number, line in enumerate(lines, 1):
        include = re.fullmatch(r"@shared ([\w-]+)@", line)
        if line.startswith("@#"):
            continue
        if include:
            if include[1] not in shared:
                fail(f"{template_name} line {number}: the README has no passage {include[1]}")
            used.add(include[1])
            out.extend(render(shared[include[1]]))
        else:
            out.append(line.replace("@PROJECT_VERSION@", version))
    if set(shared) - used:
        fail(f"the README's passages {sorted(set(shared) - used)} are in no line of {template_name}")
    for number, line in enumerate(out, 1):
        if not re.fullmatch(r"[ -~]*", line) or line.endswith(" "):
            fail(f"line {number} of the guide is not printable ASCII without trailing blanks: {line!r}")
    with open(guide_name, "w", encoding="ascii", newline="\r\n") as guide:
        guide.write("\n".join(out) + "\n")


main()
