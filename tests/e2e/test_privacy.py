"""The privacy levels end to end: the real `holdara` with its drop-down, both
desktop panels and the settings window, and the real widget host, under
openbox on the test display against holdara-sim, read through the
accessibility tree. A second launch with --privacy switches every surface
without a restart; the drop-down's eye switches back."""

import os
import re
import subprocess
import unittest

from holdara_e2e import BINARY_DIR, Desktop, Session, place_widget, wait_until

WIDGETS = "src/widgets/holdara-widgets"
PANEL = "Public Positions"
# A screen reader hears that a figure is hidden, never its mask.
HIDDEN = "hidden"
# A digit next to a dollar sign, either side: an amount.
AMOUNT = re.compile(r"\$\s*[\d]|\d\s*\$")
PERCENT = re.compile(r"\d\s*%")


def joined(texts):
    return "\n".join(texts)


class PrivacyTest(unittest.TestCase):
    def test_every_surface_follows_the_level(self):
        with Session(tray=True) as s, Desktop(s.env, s.root):
            self.run_levels(s)

    def start_widget_host(self, s):
        place_widget(s, "PublicPositionsWidget", "large", 700, 60)
        host = s.start_app(program=WIDGETS, name="holdara-widgets")
        return host, host.wait_window(PANEL)

    def wait_surfaces(self, surfaces, check, what):
        """Waits until `check` holds for the texts of every (app, node) in
        `surfaces`; each must show the Public figures or their masks."""
        last = []

        def all_hold():
            last[:] = [joined(app.texts(node)) for app, node in surfaces]
            return last if all("Public" in t and check(t) for t in last) else None
        try:
            return wait_until(all_hold, timeout=20, what=what)
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}; the surfaces show {last}") from None

    def run_levels(self, s):
        s.store_secret("public.secret", "demo-secret")
        app = s.start_app()
        item, frame, _ = s.open_drop_down_after_refresh(app)
        panel = app.wait_window(PANEL, timeout=30)
        host, widget = self.start_widget_host(s)
        shown = [(app, frame), (app, panel), (host, widget)]
        self.wait_surfaces(shown, lambda t: AMOUNT.search(t) and PERCENT.search(t),
                           "figures on every surface")
        app.wait_node(frame, "push button", "Hide amounts")

        # Hide amounts: masks and percentages, no amount, no quantity.
        self.assertEqual(s.run_app(["--privacy", "amounts"]), 0)
        texts = self.wait_surfaces(
            shown, lambda t: not AMOUNT.search(t) and PERCENT.search(t) and HIDDEN in t,
            "amounts hidden on every surface")
        self.assertIn("Total, hidden", texts[1])
        self.assertIn("shares hidden, value hidden", texts[1])
        self.assertIn("shares hidden, value hidden", texts[2])
        app.wait_node(frame, "push button", "Show figures")

        # The settings window's summary follows too.
        self.assertEqual(s.run_app(["--settings"]), 0)
        settings = app.wait_window("Holdara")
        summary = wait_until(lambda: (t := joined(app.texts(settings))) and HIDDEN in t and t,
                             what="the settings summary")
        self.assertIsNone(AMOUNT.search(summary), summary)

        # Hide all figures: percentages go too, everywhere.
        self.assertEqual(s.run_app(["--privacy", "all"]), 0)
        self.wait_surfaces([(app, panel), (host, widget), (app, settings)],
                           lambda t: not AMOUNT.search(t) and not PERCENT.search(t) and HIDDEN in t,
                           "every figure hidden")

        # Off brings every figure back without a restart.
        self.assertEqual(s.run_app(["--privacy", "off"]), 0)
        self.wait_surfaces([(app, panel), (host, widget), (app, settings)],
                           lambda t: AMOUNT.search(t) and PERCENT.search(t) and HIDDEN not in t,
                           "figures back")

        # The drop-down's eye goes back to the last level used.
        s.tray_call(item, "Activate", 0, 0)
        frame = app.wait_window("Holdara status")
        app.press(app.wait_node(frame, "push button", "Hide all figures"))
        self.wait_surfaces([(app, frame), (app, panel)],
                           lambda t: not AMOUNT.search(t) and not PERCENT.search(t) and HIDDEN in t,
                           "the eye's level")
        self.assertTrue(app.alive() and host.alive())

        # A level the program does not know is refused, with nothing changed.
        refused = subprocess.run([os.path.join(BINARY_DIR, "src/app/holdara"), "--privacy", "on"],
                                 env=s.env, capture_output=True, text=True, timeout=20)
        self.assertEqual(refused.returncode, 2, refused.stderr)
        self.assertIn("--privacy", refused.stderr)


if __name__ == "__main__":
    unittest.main()
