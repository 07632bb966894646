"""Holdara on a real Xfce 4.18 desktop (xfwm4, xfce4-panel's system tray,
xfce4-notifyd), started once for these tests on a display of its own: the
icon in the panel's tray, the drop-down its first click opens, and a
notification shown by Xfce's own server."""

import sys
import time
import unittest

from holdara_e2e import Session, wait_until, window_titled
from holdara_shells import (SAMPLE_NOTICE, Xfce, changed_box, click_at, owner_pid,
                            send_test_notification, wait_shell_node)

DROP_DOWN = "Holdara status"


def applications_of(pid):
    """How many applications of the process the accessibility bus lists."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    found = 0
    for i in range(desktop.childCount):
        try:
            node = desktop.getChildAtIndex(i)
            found += node is not None and node.get_process_id() == pid
        except Exception:  # an application that went away while we looked
            continue
    return found


class XfceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Xfce()
        cls.desktop.__enter__()
        cls.addClassCleanup(cls.desktop.stop)

    def test_the_icon_in_the_panels_tray_opens_the_drop_down(self):
        desktop = self.desktop
        width = int(desktop.size.split("x")[0])
        strip = (0, 0, width, Xfce.PANEL_HEIGHT)
        with Session(tray=False) as s:
            desktop.use_profile(s)
            s.store_secret("public.secret", "demo-secret")
            empty = desktop.grab(*strip)
            app = s.start_app()
            # The icon is what comes on the panel: a square at its right end.
            wait_until(lambda: changed_box(empty, desktop.grab(*strip)), timeout=30,
                       what="an icon in the panel's tray")
            time.sleep(1)
            x, y, w, h = changed_box(empty, desktop.grab(*strip))
            self.assertLessEqual(max(w, h), Xfce.PANEL_HEIGHT, (x, y, w, h))
            self.assertGreater(x, width * 3 // 4, "the tray is at the panel's right end")

            self.assertFalse(window_titled(DROP_DOWN))
            click_at(x + w // 2, y + h // 2)
            wait_until(lambda: window_titled(DROP_DOWN), what="the drop-down")
            time.sleep(2)
            self.assertTrue(window_titled(DROP_DOWN), "the drop-down stays open")
            self.assertTrue(app.alive())

    def test_a_notification_is_shown_by_xfce4_notifyd(self):
        desktop = self.desktop
        server = next(p for what, p, _ in desktop.processes if what == "xfce4-notifyd")
        self.assertEqual(owner_pid("org.freedesktop.Notifications"), server.pid)
        with Session(tray=False) as s:
            app = send_test_notification(desktop, s)
            wait_shell_node("xfce4-notifyd", "label", SAMPLE_NOTICE)
            # Qt's GTK theme starts GTK here: still one application for screen readers.
            self.assertEqual(applications_of(app.pid), 1)


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
