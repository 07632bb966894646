"""Holdara on a real KDE Plasma 5.27 desktop (kwin_x11, kded5, plasmashell,
krunner), started once for these tests on a display of its own: the icon in
Plasma's system tray and the drop-down its first click opens, a notification
shown by Plasma's own server, and KRunner asking holdara-search and opening
the broker's panel that the user picks."""

import sys
import time
import unittest

from holdara_e2e import Session, key, type_text, wait_until, window_titled
from holdara_shells import (BusMonitor, PANELS, Plasma, SAMPLE_NOTICE, click_node, owner_pid,
                            send_test_notification, start_with_public_holdings, wait_shell_node)

DROP_DOWN = "Holdara status"


class PlasmaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Plasma()
        cls.desktop.__enter__()
        cls.addClassCleanup(cls.desktop.stop)

    def shell_pid(self, program):
        return next(p.pid for what, p, _ in self.desktop.processes if what == program)

    def test_the_icon_in_the_system_tray_opens_the_drop_down(self):
        with Session(tray=False) as s:
            self.desktop.use_profile(s)
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app()
            icon = wait_shell_node("plasmashell", "push button", "Holdara")
            self.assertFalse(window_titled(DROP_DOWN))
            click_node(icon)
            wait_until(lambda: window_titled(DROP_DOWN), what="the drop-down")
            time.sleep(2)
            self.assertTrue(window_titled(DROP_DOWN), "the drop-down stays open")
            self.assertTrue(app.alive())

    def test_a_notification_is_shown_by_plasma(self):
        self.assertEqual(owner_pid("org.freedesktop.Notifications"),
                         self.shell_pid("plasmashell"))
        with Session(tray=False) as s:
            send_test_notification(self.desktop, s)
            wait_shell_node("plasmashell", None, SAMPLE_NOTICE)

    def test_krunner_asks_holdara_search_and_opens_the_picked_brokers_panel(self):
        with Session(tray=False) as s, BusMonitor(
                self.desktop, "interface='org.kde.krunner1'", "type='method_return'") as bus:
            self.desktop.use_profile(s)
            app = start_with_public_holdings(s, "plasmashell", "push button")

            self.desktop.x("dbus-send", "--session", "--type=method_call",
                           "--dest=org.kde.krunner", "/App", "org.kde.krunner.App.display")
            wait_until(lambda: window_titled("KRunner"), what="KRunner")
            type_text("portfolio")
            bus.wait_for(r'member=Match\n\s+string "portfolio"\n.*?method return[^\n]*\n'
                         r'\s+array \[\n\s+struct \{\n\s+string "broker:',
                         what="holdara-search's answer to KRunner")
            text = bus.text()
            self.assertIn('string "Public · $40,114.10"', text)
            self.assertIn('string "Fidelity"', text)

            # Return runs the highlighted line, whichever broker it is.
            time.sleep(1)
            key("Return")
            run = bus.wait_for(r'member=Run\n\s+string "broker:(\w+)"', what="KRunner's Run")
            panel = PANELS[run.group(1)]
            wait_until(lambda: window_titled(panel), timeout=30, what=f'window "{panel}"')
            self.assertTrue(app.alive())



if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
