"""A tray host that comes after Holdara, as at login when the panel starts
late: started by its login item (--autostart), Holdara waits for the host and
registers its item once a StatusNotifierWatcher appears, opening no window;
started by hand, it opens its main window at once and still moves into the
tray when the host comes."""

import os
import sys
import time
import unittest

from holdara_e2e import Session, Watcher, wait_until

MAIN = "Holdara"
LOGIN_TRAY_WAIT = 20


class LateTrayHostTest(unittest.TestCase):
    def test_login_launch_waits_for_a_late_watcher(self):
        with Session(tray=False) as s:
            launched = time.monotonic()
            app = s.start_app(["--autostart"])
            app.root()  # up and on the accessibility bus
            time.sleep(max(0.0, 5 - (time.monotonic() - launched)))
            self.assertFalse(app.has_window(MAIN))

            s.watcher = Watcher(s.env)
            s.watcher.wait_item()
            # Past the wait a host-less login launch would give up after: still no window.
            time.sleep(max(0.0, LOGIN_TRAY_WAIT + 2 - (time.monotonic() - launched)))
            self.assertTrue(app.alive())
            self.assertFalse(app.has_window(MAIN))

            # Its login item starts it with --autostart from now on.
            entry = os.path.join(s.env["XDG_CONFIG_HOME"], "autostart/com.zelmor.Holdara.desktop")
            with open(entry, encoding="utf-8") as text:
                self.assertIn("--autostart\n", text.read())

    def test_launch_by_hand_opens_main_then_moves_into_a_late_tray(self):
        with Session(tray=False) as s:
            app = s.start_app()
            app.wait_window(MAIN)
            s.watcher = Watcher(s.env)
            item = s.watcher.wait_item()
            s.tray_call(item, "Activate", 0, 0)
            app.wait_window("Holdara status")


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
