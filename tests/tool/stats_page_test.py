#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""stats_page_test.py RYXLATE: ryxlate stats --html, opened in headless
Chromium. The page is checked as written (self-contained, no script), as
laid out at 1280 px (a copy with a measuring script, its DOM dumped: one row
per locale, bars filled to their percent, details closed, no horizontal
overflow) and as drawn (a screenshot with the bars' colours in it). Exits 77
(skipped) when Chromium is not installed."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIP = 77
WIDTH, HEIGHT = 1280, 900
LONG_KEY = "Settings.Network.Proxy." + "VeryLongSegment" * 12


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run_chromium(browser, profile, *args):
    command = [browser, "--headless", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile,
               "--window-size=%d,%d" % (WIDTH, HEIGHT)]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    result = subprocess.run(command + list(args), capture_output=True,
                            timeout=120, check=False)
    if result.returncode != 0:
        sys.exit("chromium failed: " + result.stderr.decode(errors="replace"))
    return result.stdout.decode()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text if isinstance(text, bytes) else text.encode())


def make_tree(root):
    res = os.path.join(root, "res")
    write(os.path.join(res, "Shop.properties"),
          "Greeting=Hello %0\nBye=Goodbye\nTitle=Inbox\nSave=Save\nOpen=Open\n"
          + LONG_KEY + "=x\n")
    write(os.path.join(res, "Shop_de.properties"),
          "Greeting=Hallo %0\nBye=Tschüss\nTitle=Posteingang\nSave=Sichern\n"
          "Open=Öffnen\n" + LONG_KEY + "=y\n")
    write(os.path.join(res, "Shop_fr.properties"),
          b"Greeting=Bonjour\nTitle=Bo\xc3\xaete\nTITLE=x\nSave=Save\n"
          b"<script>alert(1)</script>=x\nbroken\n")
    write(os.path.join(res, "Shop_es.properties"),
          "Greeting=Hola %0\nBye=Adiós\nTitle=Entrada\nSave=Guardar\n"
          "Open=Abrir\n")
    write(os.path.join(res, "EN", "App.lang"),
          "Name English\n\nKey A\nValue a\nKey B\nValue b\n")
    write(os.path.join(res, "FR", "App.lang"), "Name French\n\nKey A\nValue un\n")
    return res


# Reads the layout back into the page: appended to a copy only.
MEASURE = """<script>
const out = {scrollWidth: document.documentElement.scrollWidth,
  innerWidth: window.innerWidth, open: document.querySelectorAll(
  'details[open]').length, apps: {}};
for (const s of document.querySelectorAll('section.application')) {
  out.apps[s.dataset.application] = [...s.querySelectorAll('tr.locale')].map(
    r => ({locale: r.dataset.locale, percent: parseFloat(r.dataset.percent),
           bar: r.querySelector('.bar').getBoundingClientRect().width,
           fill: r.querySelector('.fill').getBoundingClientRect().width,
           right: r.getBoundingClientRect().right}));
}
for (const d of document.querySelectorAll('details')) d.open = true;
out.openScrollWidth = document.documentElement.scrollWidth;
out.opened = document.querySelectorAll('details[open]').length;
const pre = document.createElement('pre');
pre.id = 'layout';
pre.textContent = JSON.stringify(out);
document.body.appendChild(pre);
</script>"""


def png_pixels(path):
    """The rows of an 8-bit RGB or RGBA PNG, as bytes, and its size."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    assert depth == 8 and colour in (2, 6), header
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, step, rows


def main():
    tool = sys.argv[1]
    browser = chromium()
    if browser is None:
        print("chromium is not installed: skipped")
        return SKIP
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as root:
        res = make_tree(root)
        page = os.path.join(root, "status.html")
        env = dict(os.environ, SOURCE_DATE_EPOCH="1800000000")
        made = subprocess.run([tool, "stats", "--resources", res, "--html",
                               page], env=env, capture_output=True, check=False)
        check(made.returncode == 0, "stats --html failed: %r" % (made,))
        check(made.stdout == b"", "stats --html printed %r" % made.stdout)
        with open(page, encoding="utf-8") as f:
            html = f.read()
        # Self-contained: no script, nothing to fetch.
        check("<script" not in html.lower(), "the page has a script")
        check(re.search(r"(src|href)\s*=|url\(|@import|https?:", html) is None,
              "the page refers to something outside")
        check("&lt;script&gt;alert(1)&lt;/script&gt;" in html,
              "a key is not escaped")
        check('datetime="2027-01-15T08:00:00Z"' in html,
              "the time it was made is not SOURCE_DATE_EPOCH")

        probe = os.path.join(root, "probe.html")
        write(probe, html.replace("</body>", MEASURE + "</body>"))
        profile = tempfile.mkdtemp(dir=root)
        dom = run_chromium(browser, profile, "--dump-dom", "file://" + probe)
        found = re.search(r'<pre id="layout">(.*?)</pre>', dom, re.S)
        check(found is not None, "the measuring script did not run")
        if found:
            layout = json.loads(found.group(1).replace("&amp;", "&")
                                .replace("&lt;", "<").replace("&gt;", ">"))
            check(layout["innerWidth"] == WIDTH, "viewport %r" % layout)
            check(layout["scrollWidth"] <= WIDTH,
                  "wider than %d px: %d" % (WIDTH, layout["scrollWidth"]))
            check(layout["open"] == 0, "details are open")
            check(layout["opened"] >= 5 and layout["openScrollWidth"] <= WIDTH,
                  "wider than %d px with the details open: %r" %
                  (WIDTH, layout))
            apps = layout["apps"]
            check([r["locale"] for r in apps.get("Shop", [])] ==
                  ["de", "es", "fr"], "Shop's rows: %r" % apps.get("Shop"))
            check([r["locale"] for r in apps.get("App", [])] == ["fr"],
                  "App's rows: %r" % apps.get("App"))
            expected = {("Shop", "de"): 100.0, ("Shop", "es"): 83.3,
                        ("Shop", "fr"): 50.0, ("App", "fr"): 50.0}
            for app, rows in apps.items():
                for r in rows:
                    want = expected.get((app, r["locale"]))
                    check(r["percent"] == want, "%s %s at %r, not %r" %
                          (app, r["locale"], r["percent"], want))
                    check(r["bar"] > 100, "%s %s: bar %r px" %
                          (app, r["locale"], r["bar"]))
                    check(abs(r["fill"] - r["bar"] * r["percent"] / 100) < 1.5,
                          "%s %s: fill %r of %r" %
                          (app, r["locale"], r["fill"], r["bar"]))
                    check(r["right"] <= WIDTH, "a row ends past the window")
        for text in ("Translation status", "2027-01-15 08:00 UTC", "Shop",
                     "Shop_fr.properties", "properties-no-separator",
                     "duplicate-key", "missing key", "stale key"):
            check(text in dom, "the page does not show %r" % text)

        shot = os.path.join(root, "status.png")
        run_chromium(browser, tempfile.mkdtemp(dir=root),
                     "--screenshot=" + shot, "file://" + page)
        keep = os.environ.get("RYX_KEEP_SCREENSHOT")
        if keep:
            shutil.copyfile(shot, keep)
        width, height, step, rows = png_pixels(shot)
        check((width, height) == (WIDTH, HEIGHT), "screenshot %dx%d" %
              (width, height))
        colours = {"complete": (0x2E, 0x7D, 0x32), "partial": (0xC6, 0x28, 0x28),
                   "empty": (0xE4, 0xE4, 0xE7)}
        for name, rgb in colours.items():
            count = sum(1 for row in rows for x in range(0, len(row), step)
                        if tuple(row[x:x + 3]) == rgb)
            check(count > 500, "the screenshot has %d pixels of the %s bars"
                  % (count, name))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
