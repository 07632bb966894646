"""Holdara starts its work when it shows in the tray, not at the first click:
the first refresh runs and the panels the user keeps open appear, with the
drop-down never opened. Without a tray the main window opens and the same
happens. The panels stay out of the task bar and the pager."""

import subprocess
import sys
import unittest

from holdara_e2e import Session, public_account_requests, wait_until, window_titled

REFRESH_TIMEOUT = 60


def window_state(title):
    """The _NET_WM_STATE atoms of the window with this title."""
    windows = window_titled(title)
    if not windows:
        return ""
    return subprocess.run(["xprop", "-id", windows[0], "_NET_WM_STATE"], capture_output=True,
                          text=True, check=False).stdout


class StartAtLaunchTest(unittest.TestCase):
    def check_started(self, s, app):
        wait_until(lambda: public_account_requests(s) > 0, timeout=REFRESH_TIMEOUT,
                   what="the first refresh at launch")
        panel = app.wait_window("Public Positions", timeout=REFRESH_TIMEOUT)
        self.assertTrue(panel)
        state = wait_until(lambda: "SKIP_TASKBAR" in window_state("Public Positions")
                           and window_state("Public Positions"), what="the panel's window state")
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)
        self.assertNotIn("_NET_WM_STATE_DEMANDS_ATTENTION", state)
        self.assertFalse(app.has_window("Holdara status"))

    def test_with_a_tray_the_state_starts_when_the_item_shows(self):
        with Session(tray=True) as s:
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app()
            s.watcher.wait_item()
            self.check_started(s, app)

    def test_without_a_tray_the_main_window_opens_and_the_state_starts(self):
        with Session(tray=False) as s:
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app()
            app.wait_window("Holdara")
            self.check_started(s, app)


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
