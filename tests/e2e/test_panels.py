"""The desktop panels end to end: the real `holdara` under openbox on the test
display, with the simulated Public broker, read through the accessibility tree
and the window manager's own properties."""

import configparser
import os
import re
import subprocess
import sys
import unittest

from holdara_e2e import Session, wait_until

PUBLIC = "Public Positions"
FIDELITY = "Fidelity Positions"


def xprop(*args):
    return subprocess.run(["xprop", *args], capture_output=True, text=True, check=True).stdout


def window_id(title):
    """The X window of the top-level with exactly this title, or None."""
    found = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"],
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def window_geometry(window):
    """(x, y, width, height) of a top-level window on the screen."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                         capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def root_windows(atom):
    """The window ids of a root window list (_NET_CLIENT_LIST[_STACKING])."""
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", xprop("-root", atom))]


def money(text):
    return float(text.replace("$", "").replace(",", ""))


def row_cells(name):
    """A position row's cells from the name that reads the whole line
    ("AAPL, 25 shares, $4,737.50, up 0.66%"): the quantity as a number."""
    cells = name.split(", ")
    if len(cells) == 4:
        cells[1] = cells[1].split(" ")[0]
    return cells


class PanelReader:
    """The lines a panel shows, read from its accessible labels and rows by position."""

    def __init__(self, app, window):
        self.app = app
        self.window = window

    def lines(self):
        import pyatspi
        labels = []
        nodes = self.app.find_nodes(self.window, "label")
        nodes += self.app.find_nodes(self.window, "push button")  # the column titles
        nodes += self.app.find_nodes(self.window, "list item")  # the position rows
        for node in nodes:
            try:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except Exception:
                continue
            if node.name and box.width > 0 and node.getState().contains(pyatspi.STATE_SHOWING):
                labels.append((box.y + box.height // 2, box.x, node.name))
        labels.sort()
        lines = []
        for middle, x, name in labels:
            if lines and abs(lines[-1][0] - middle) <= 3:
                lines[-1][1].append((x, name))
            else:
                lines.append((middle, [(x, name)]))
        return [[cell for _, name in sorted(cells) for cell in row_cells(name)]
                for _, cells in lines]

    def groups(self):
        """[(heading, [(label, quantity, value, change), ...]), ...] below the column titles."""
        lines = self.lines()
        start = next((i for i, line in enumerate(lines) if "Symbol" in line and "Qty" in line), None)
        if start is None:
            return []
        groups = []
        for line in lines[start + 1:]:
            if len(line) == 4 and line[2].startswith("$"):
                if not groups:
                    return []
                groups[-1][1].append(tuple(line))
            elif line and line[0] == line[0].upper():
                groups.append((line[0], []))
        return groups


class DesktopPanelsTest(unittest.TestCase):
    def test_panels(self):
        with Session(tray=True) as s:
            openbox = subprocess.Popen(["openbox"], env=s.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                self.run_panels(s)
            finally:
                openbox.terminate()
                openbox.wait(10)

    def run_panels(self, s):
        s.store_secret("public.secret", "demo-secret")
        app = s.start_app()
        item = s.watcher.wait_item()
        s.tray_call(item, "Activate", 0, 0)

        # Both flags are on in a new profile: the drop-down opens Public, then Fidelity.
        public = app.wait_window(PUBLIC, timeout=30)
        app.wait_window(FIDELITY)
        ids = wait_until(lambda: (window_id(PUBLIC), window_id(FIDELITY))
                         if window_id(PUBLIC) and window_id(FIDELITY) else None,
                         what="both panel windows")
        mapped = root_windows("_NET_CLIENT_LIST")
        self.assertLess(mapped.index(ids[0]), mapped.index(ids[1]))

        # The sim's holdings, grouped by account, largest account first.
        reader = PanelReader(app, public)
        groups = wait_until(lambda: (lambda g: g if len(g) >= 2 else None)(reader.groups()),
                            timeout=30, what="the Public holdings in the panel")
        totals = [sum(money(row[2]) for row in rows) for _, rows in groups]
        self.assertTrue(all(rows for _, rows in groups), groups)
        self.assertEqual(totals, sorted(totals, reverse=True), groups)
        for heading, rows in groups:
            values = [money(row[2]) for row in rows]
            self.assertEqual(values, sorted(values, reverse=True), heading)

        # "Qty" sorts each account's rows by quantity, largest first.
        before = [[row[0] for row in rows] for _, rows in groups]
        app.press(app.wait_node(public, "push button", "Qty"))

        def sorted_by_quantity():
            now = reader.groups()
            quantities = [[float(row[1].replace(",", "")) for row in rows] for _, rows in now]
            ordered = now and all(q == sorted(q, reverse=True) for q in quantities)
            return now if ordered else None

        after = wait_until(sorted_by_quantity, what="rows sorted by quantity")
        self.assertNotEqual([[row[0] for row in rows] for _, rows in after], before)
        self.assertEqual([heading for heading, _ in after], [heading for heading, _ in groups])

        # No decoration from the window manager.
        hints = xprop("-id", str(ids[0]), "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WM_STATE")
        motif = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", hints.splitlines()[0])]
        self.assertTrue(motif[0] & 2 and motif[2] == 0, hints)
        self.assertIn("_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0", hints)
        self.assertNotIn("_NET_WM_STATE_ABOVE", hints)

        # Another program's window raised over it covers it.
        cover = subprocess.Popen(["xmessage", "-geometry", "500x400+700+0", "cover"], env=s.env)
        try:
            cover_id = wait_until(lambda: window_id("xmessage"), what="the covering window")
            subprocess.run(["xdotool", "windowactivate", "--sync", str(cover_id)], check=False)
            subprocess.run(["xdotool", "windowraise", str(cover_id)], check=True)
            stacking = wait_until(
                lambda: (lambda st: st if cover_id in st and
                         st.index(cover_id) > st.index(ids[0]) else None)(
                    root_windows("_NET_CLIENT_LIST_STACKING")),
                what="the other window above the panel")
            self.assertGreater(stacking.index(cover_id), stacking.index(ids[0]))
        finally:
            cover.terminate()
            cover.wait(10)

        # Its close control stores the Public flag off and closes only that panel.
        app.press(app.wait_node(public, "push button", "Close"))
        wait_until(lambda: not app.has_window(PUBLIC), what="the Public panel to close")
        self.assertTrue(app.has_window(FIDELITY))
        self.assertIsNotNone(window_id(FIDELITY))

        conf = os.path.join(s.env["XDG_CONFIG_HOME"], "zelmor", "Holdara.conf")

        def stored():
            parser = configparser.ConfigParser()
            parser.read(conf)
            general = parser["General"] if parser.has_section("General") else {}
            flags = (general.get("showPublicPanel"), general.get("showDesktopPanels"))
            return flags if flags == ("false", "true") else None

        wait_until(stored, what="the panel flags in the settings")

        # Where the user leaves a panel is where it opens at the next start;
        # the closed panel stays closed.
        subprocess.run(["xdotool", "windowmove", str(ids[1]), "400", "300"], check=True)
        subprocess.run(["xdotool", "windowsize", str(ids[1]), "420", "500"], check=True)
        wait_until(lambda: "geometry" in open(conf, encoding="utf-8").read(),
                   what="the panel's place in the settings")
        app.stop()
        known = len(s.watcher.items)
        app = s.start_app()
        item = wait_until(lambda: (s.watcher.wait_item(), s.watcher.items[known:])[1],
                          what="the new tray item")[0]
        name, _, path = item.partition("/")
        s.tray_call((name, "/" + path), "Activate", 0, 0)
        app.wait_window(FIDELITY, timeout=30)
        fidelity = wait_until(lambda: window_id(FIDELITY), what="the Fidelity panel again")
        geometry = wait_until(lambda: (lambda g: g if g == (400, 300, 420, 500) else None)(
            window_geometry(fidelity)), what="the panel at its old place")
        self.assertEqual(geometry, (400, 300, 420, 500))
        self.assertFalse(app.has_window(PUBLIC))


if __name__ == "__main__":
    sys.exit(unittest.main())
