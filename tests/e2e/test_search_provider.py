"""The desktop's search end to end: the real holdara-search on the session bus
answers GNOME Shell's calls, and a picked result opens that broker's desktop
panel in the real holdara, seen by its window on the X display."""

import os
import sys
import unittest

import dbus

from holdara_e2e import Session, wait_until, window_titled

MAIN = "Holdara"
SEARCH = ("com.zelmor.Holdara.SearchProvider", "/com/zelmor/Holdara/SearchProvider")
GNOME = "org.gnome.Shell.SearchProvider2"


def provider():
    bus = dbus.SessionBus()
    wait_until(lambda: bus.name_has_owner(SEARCH[0]), what="holdara-search on the bus")
    return dbus.Interface(bus.get_object(*SEARCH), GNOME)


class SearchProviderTest(unittest.TestCase):
    def test_picked_results_open_their_brokers_panel(self):
        with Session(tray=False) as s:
            # Panels the user closed: a picked result opens its broker's again.
            settings = os.path.join(s.env["XDG_CONFIG_HOME"], "zelmor", "Holdara.conf")
            os.makedirs(os.path.dirname(settings), exist_ok=True)
            with open(settings, "w", encoding="utf-8") as f:
                f.write("[General]\nshowFidelityPanel=false\nshowPublicPanel=false\n")
            app = s.start_app()
            wait_until(lambda: window_titled(MAIN), what="the main window")
            s.start_app(program="src/search/holdara-search", name="holdara-search")
            search = provider()

            found = [str(i) for i in search.GetInitialResultSet(["portfolio"])]
            self.assertEqual(sorted(found), ["broker:fidelity", "broker:public"])
            names = [str(m["name"]) for m in search.GetResultMetas(found)]
            self.assertEqual(sorted(names), ["Fidelity", "Public"])

            for identifier, panel in (("broker:public", "Public Positions"),
                                      ("broker:fidelity", "Fidelity Positions")):
                self.assertFalse(window_titled(panel))
                search.ActivateResult(identifier, ["portfolio"], dbus.UInt32(0))
                wait_until(lambda: window_titled(panel), what=f'window "{panel}"')
            self.assertTrue(app.alive())


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
