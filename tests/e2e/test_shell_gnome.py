"""Holdara on a real GNOME Shell 43 (X11, software rendering) with Debian's
AppIndicator extension, started once for these tests on a display of its
own: the icon in the top bar and its menu, a notification shown by the
shell's own server, and the overview's search asking holdara-search and
getting the brokers' results."""

import re
import sys
import time
import unittest

from holdara_e2e import Session, key, type_text, wait_until
from holdara_shells import (BusMonitor, Gnome, click_node, owner_pid, send_test_notification,
                            start_with_public_holdings, wait_shell_node)

PROVIDER = "com.zelmor.Holdara.SearchProvider"


def overview_active(desktop):
    out = desktop.x("dbus-send", "--session", "--print-reply=literal", "--dest=org.gnome.Shell",
                    "/org/gnome/Shell", "org.freedesktop.DBus.Properties.Get",
                    "string:org.gnome.Shell", "string:OverviewActive")
    return out.split()[-1] == "true"


def show_overview(desktop, shown):
    desktop.x("dbus-send", "--session", "--type=method_call", "--dest=org.gnome.Shell",
              "/org/gnome/Shell", "org.freedesktop.DBus.Properties.Set",
              "string:org.gnome.Shell", "string:OverviewActive",
              f"variant:boolean:{'true' if shown else 'false'}")
    wait_until(lambda: overview_active(desktop) == shown,
               what="the overview " + ("shown" if shown else "closed"))



class GnomeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Gnome()
        cls.desktop.__enter__()
        cls.addClassCleanup(cls.desktop.stop)

    def setUp(self):
        # The shell opens in the overview; each test starts on the desktop.
        show_overview(self.desktop, False)

    def test_the_icon_in_the_top_bar_opens_holdaras_menu(self):
        with Session(tray=False) as s, BusMonitor(
                self.desktop, "interface='com.canonical.dbusmenu'") as bus:
            self.desktop.use_profile(s)
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app()
            icon = wait_shell_node("gnome-shell", "menu", "Holdara")
            self.assertEqual(icon[2], 0, "the icon is in the top bar")
            # The extension reads the menu once the item has registered.
            bus.wait_for(r'member=GetLayout', what="the extension reading Holdara's menu")
            time.sleep(1)
            asked = len(re.findall(r'string "opened"|member=AboutToShow', bus.text()))
            click_node(icon)
            # The extension tells the item its menu opened.
            wait_until(lambda: len(re.findall(r'string "opened"|member=AboutToShow',
                                              bus.text())) > asked,
                       timeout=30, what="the shell opening Holdara's menu")
            key("Escape")
            self.assertTrue(app.alive())

    def test_a_notification_is_shown_by_the_shell(self):
        # The shell's notification service, which hands them to the shell.
        with open(f"/proc/{owner_pid('org.freedesktop.Notifications')}/cmdline", "rb") as f:
            self.assertIn(b"/usr/share/gnome-shell/org.gnome.Shell.Notifications", f.read())
        with Session(tray=False) as s:
            self.assertTrue(send_test_notification(self.desktop, s).alive())

    def test_the_overviews_search_asks_holdara_search(self):
        with Session(tray=False) as s, BusMonitor(
                self.desktop, "interface='org.gnome.Shell.SearchProvider2'",
                "type='method_return'") as bus:
            self.desktop.use_profile(s)
            app = start_with_public_holdings(s, "gnome-shell", "menu")

            show_overview(self.desktop, True)
            time.sleep(1)
            # At a person's pace, while the bus may still be starting holdara-search.
            type_text("portfolio", delay_ms=150)
            bus.wait_for(r'destination=' + PROVIDER + r'[^\n]*member=Get\w+ResultSet\n.*?'
                         r'string "portfolio"', what="the shell's search for the whole word")
            bus.wait_for(r'member=GetResultMetas\n.*?method return[^\n]*\n\s+array \[\n'
                         r'\s+array \[.*?string "broker:', what="holdara-search's results")
            self.assertTrue(app.alive())


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
