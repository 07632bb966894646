"""A desktop panel by keyboard and at every font size: the real `holdara`
under openbox on the test display against holdara-sim, read through the
accessibility tree and the window manager's own geometry."""

import subprocess
import unittest

from holdara_e2e import Desktop, Session, focus, key, wait_until, window_titled, x_window

PUBLIC = "Public Positions"
FIDELITY = "Fidelity Positions"
# Controls Tab reaches in this order: close, then the column titles.
STOPS = ["Close", "Symbol", "Qty", "Value", "Chg"]


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                         capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def screen_size():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                         check=True).stdout.split()
    return int(out[0]), int(out[1])


class PanelKeyboardTest(unittest.TestCase):
    def test_keyboard_and_font_sizes(self):
        with Session(tray=True) as s, Desktop(s.env, s.root):
            s.store_secret("public.secret", "demo-secret")
            self.app = s.start_app()
            s.open_drop_down_after_refresh(self.app)
            self.panel = self.app.wait_window(PUBLIC, timeout=30)
            self.app.wait_window(FIDELITY)
            self.window = wait_until(lambda: x_window(PUBLIC), what="the Public panel's window")
            wait_until(lambda: any(row.name.startswith("VTI, ") for row in
                                   self.app.find_nodes(self.panel, "list item")),
                       timeout=30, what="the Public rows in the panel")
            self.walk_by_keyboard()
            self.follow_font_size(s)
            self.close_by_shortcut()

    def focused(self):
        """The accessible name of the panel's control that has the focus."""
        import pyatspi
        for node in self.app.find_nodes(self.panel):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node.name
        return None

    def activate_panel(self):
        subprocess.run(["xdotool", "windowactivate", "--sync", str(self.window)], check=True,
                       timeout=10)

    def walk_by_keyboard(self):
        self.activate_panel()
        walked = []
        while "Chg" not in walked and len(walked) < 20:
            key("Tab")
            walked.append(wait_until(lambda: (lambda f: f if f and f not in walked else None)(
                self.focused()), what=f"the next stop after {walked}"))
        # The chart's controls sit between the close control and the column titles.
        self.assertEqual([name for name in walked if name in STOPS], STOPS, walked)
        self.assertEqual(walked[0], "Close", walked)

        # Return on a column title sorts by it; Escape leaves the panel open.
        qty = self.app.wait_node(self.panel, "push button", "Qty")
        key("shift+Tab")
        key("shift+Tab")
        wait_until(lambda: self.focused() == "Qty", what="the focus back on Qty")
        self.assertEqual(qty.description, "")
        key("Return")
        wait_until(lambda: qty.description == "Sorted descending", what="Return to sort by Qty")
        key("space")
        wait_until(lambda: qty.description == "Sorted ascending", what="Space to turn the sort")
        key("Escape")
        self.assertIsNotNone(x_window(PUBLIC))
        self.assertTrue(self.app.has_window(PUBLIC))

    def set_font_size(self, s, steps):
        """Moves the settings' "Panel font size" by `steps` options (Down is larger)."""
        self.assertEqual(s.run_app(["--settings"]), 0)
        settings = self.app.wait_window("Holdara")
        window = wait_until(lambda: next(iter(window_titled("Holdara")), None),
                            what="the settings window on the display")
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=10)

        # The sections further down are made as the window scrolls to them.
        def scrolled_to_picker():
            subprocess.run(["xdotool", "mousemove", "--window", window, "200", "300",
                            "click", "5"], check=True, timeout=10)
            return next(iter(self.app.find_nodes(settings, "combo box", "Panel font size")), None)

        picker = wait_until(scrolled_to_picker, what="the font size picker")
        focus(picker)
        for _ in range(abs(steps)):
            key("Down" if steps > 0 else "Up")
    def follow_font_size(self, s):
        # The user narrows the panel to its least width at the right edge, so
        # larger text needs more room than it has.
        screen_width, _ = screen_size()
        subprocess.run(["xdotool", "windowsize", str(self.window), "280", "400"], check=True)
        subprocess.run(["xdotool", "windowmove", str(self.window), str(screen_width - 280), "0"],
                       check=True)
        before = (screen_width - 280, 0, 280, 400)
        wait_until(lambda: geometry(self.window) == before, what="the narrowed panel")

        # "Extra large" (two steps past "Default") widens the panel; it stays on screen.
        self.set_font_size(s, 2)
        grown = wait_until(lambda: (lambda g: g if g[2] > before[2] else None)(
            geometry(self.window)), what="the panel wider for the larger text")
        wait_until(lambda: geometry(self.window)[0] + geometry(self.window)[2] <= screen_width,
                   what="the wider panel inside the screen")
        self.assertGreaterEqual(geometry(self.window)[0], 0, grown)

        # Back to "Default": the width it had and its place at the edge.
        self.set_font_size(s, -2)
        wait_until(lambda: geometry(self.window) == before,
                   what=f"the panel back to {before} (it is {geometry(self.window)})")

    def close_by_shortcut(self):
        self.activate_panel()
        key("ctrl+w")
        wait_until(lambda: not self.app.has_window(PUBLIC), what="Ctrl+W to close the panel")
        self.assertTrue(self.app.has_window(FIDELITY))


if __name__ == "__main__":
    unittest.main()
