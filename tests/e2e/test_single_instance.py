"""One holdara per session, and the desktop without a tray host: the real
program under Xvfb, seen through the accessibility tree."""

import json
import sys
import time
import unittest
import urllib.request

from holdara_e2e import Session, wait_until

MAIN = "Holdara"


def main_windows(app):
    return [w for w in app.windows() if w is not None and w.name == MAIN]


def public_account_requests(session):
    with urllib.request.urlopen(session.sim.url + "/sim/public/stats", timeout=5) as answer:
        return json.load(answer)["accountRequests"]


class SingleInstanceTest(unittest.TestCase):
    def test_without_a_tray_main_opens_and_later_launches_go_to_the_first(self):
        with Session(tray=False) as s:
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app()
            # No tray host: the main window instead of a tray entry.
            app.wait_window(MAIN)

            # Launching again activates the first instance and ends at once.
            self.assertEqual(s.run_app(), 0)
            self.assertEqual(s.run_app(["--settings"]), 0)
            time.sleep(1)
            self.assertEqual(len(main_windows(app)), 1)

            before = public_account_requests(s)
            self.assertEqual(s.run_app(["--refresh"]), 0)
            wait_until(lambda: public_account_requests(s) > before, timeout=30,
                       what="the refresh the second launch asked for")
            self.assertTrue(app.alive())


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
