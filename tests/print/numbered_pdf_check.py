#!/usr/bin/env python3
"""Checks a PDF of numbered pages: its text, read by pdftotext, holds the
path numbers FIRST to LAST once each, in order, each under its tile, and
nothing else but one header line a page, which names the page as
"N / PAGES ページ".

A number is under its tile when the drawing's lowest cells lie just above
it: ink within a cell's pitch either side of the number's centre, in the
band just above its top. Usage: numbered_pdf_check.py PDF FIRST LAST
"""
import html
import re
import subprocess
import sys
import tempfile


def words_by_page(pdf):
    text = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True,
                          capture_output=True, text=True).stdout
    pages = []
    for page in re.split(r"<page ", text)[1:]:
        words = []
        for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                             r'yMax="([\d.]+)">([^<]*)</word>', page):
            x0, y0, x1, y1 = (float(v) for v in m.groups()[:4])
            words.append((x0, y0, x1, y1, html.unescape(m.group(5))))
        pages.append(words)
    return pages


def ink(pdf, page):
    """The page as rows of grey values at 72 pixels per inch (one a point)."""
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["pdftoppm", "-gray", "-r", "72", "-f", str(page), "-l", str(page),
                        "-singlefile", pdf, tmp + "/p"], check=True)
        data = open(tmp + "/p.pgm", "rb").read()
    _, size, _, pixels = data.split(b"\n", 3)
    w, h = map(int, size.split())
    return [pixels[y * w:(y + 1) * w] for y in range(h)]


def main():
    pdf, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    pages = words_by_page(pdf)
    numbers = []
    for index, words in enumerate(pages, 1):
        marks = [w for w in words if w[4] == "ページ"]
        if len(marks) != 1:
            sys.exit(f"page {index}: {len(marks)} headers")
        top = marks[0][1]
        header = [w[4] for w in words if abs(w[1] - top) < 1]
        if f"{index} / {len(pages):,} ページ" not in " ".join(header):
            sys.exit(f"page {index}: header {' '.join(header)!r} does not name the page")
        rows = ink(pdf, index)
        for x0, y0, x1, y1, text in words:
            if abs(y0 - top) < 1:
                continue
            if not re.fullmatch(r"\d{1,3}(,\d{3})*", text):
                sys.exit(f"page {index}: unexpected text {text!r}")
            numbers.append((index, round(y0), x0, text))
            # A cell's pitch is 20 sheet units, at most 14 points on paper;
            # the number lies 6 units (4 points) below the drawing.
            centre = (x0 + x1) / 2
            band = rows[max(0, int(y0) - 10):int(y0)]
            if not any(v < 128 for row in band for v in row[int(centre - 10):int(centre + 10)]):
                sys.exit(f"page {index}: no tile just above {text} at ({x0:.0f}, {y0:.0f})")
    numbers.sort()
    got = [n[3] for n in numbers]
    expected = [f"{n:,}" for n in range(first, last + 1)]
    if got != expected:
        sys.exit(f"numbers {got[:5]}...{got[-5:]} ({len(got)}), "
                 f"not {expected[:5]}...{expected[-5:]} ({len(expected)})")
    print(f"{len(got)} numbers from {got[0]} to {got[-1]} on {len(pages)} page(s), each under its tile")


main()
