"""The first click on the tray icon as a new user meets it: under openbox,
with its focusNew setting on and off, and with tint2's XEmbed tray as well as
the StatusNotifierWatcher stand-in, the drop-down that the first click opens
stays up while the desktop panels it opens come on screen."""

import sys
import time
import unittest

from holdara_e2e import Desktop, Session, click_xembed_icon

DROP_DOWN = "Holdara status"
PANELS = ("Public Positions", "Fidelity Positions")
STARTS = 5


class FirstClickTest(unittest.TestCase):
    def check_first_click(self, app, click):
        click()
        app.wait_window(DROP_DOWN)
        for panel in PANELS:
            app.wait_window(panel, timeout=30)
        time.sleep(2)
        self.assertTrue(app.has_window(DROP_DOWN), "the drop-down hid itself")
        for panel in PANELS:
            self.assertTrue(app.has_window(panel), panel)

    def test_status_notifier_host(self):
        for focus_new in (True, False):
            with self.subTest(focus_new=focus_new), Session() as s, \
                    Desktop(s.env, s.root, focus_new=focus_new):
                s.store_secret("public.secret", "demo-secret")
                for start in range(STARTS):
                    with self.subTest(start=start):
                        app = s.start_app()
                        item = s.watcher.wait_item(index=start)
                        self.check_first_click(app, lambda: s.tray_call(item, "Activate", 0, 0))
                        app.stop()

    def test_xembed_tray(self):
        for focus_new in (True, False):
            with self.subTest(focus_new=focus_new), Session(tray=False) as s, \
                    Desktop(s.env, s.root, focus_new=focus_new, tray=True):
                s.store_secret("public.secret", "demo-secret")
                for start in range(STARTS):
                    with self.subTest(start=start):
                        app = s.start_app()
                        self.check_first_click(app, lambda: click_xembed_icon(app.pid))
                        app.stop()


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
