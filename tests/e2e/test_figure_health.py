"""The health of the figures end to end: the real holdara against
holdara-sim, read through the accessibility tree. Figures that are not
current stay on the card under a line that says why; a lapsed Fidelity
session offers the sign-in there."""

import json
import os
import time
import unittest

from holdara_e2e import (Session, card_texts, fidelity_page_loads, public_account_requests,
                         wait_until, web_helpers_of, window_titled)

REFRESH_TIMEOUT = 90

PREVIOUS_PUBLIC = {
    "broker": "public", "updatedAt": "2026-12-16T15:50:00Z", "totalValue": 1234.5,
    "dayChangeValue": 12.5, "dayChangePercent": 1.02, "status": "ok",
    "positions": [{"symbol": "AAPL", "name": "Apple Inc.", "quantity": 5, "lastPrice": 246.9,
                   "marketValue": 1234.5, "dayChangeValue": 12.5, "dayChangePercent": 1.02,
                   "accountId": "A1", "accountName": "Brokerage"}],
}


class FigureHealthTest(unittest.TestCase):
    def test_a_throttled_broker_keeps_its_figures_and_is_left_alone(self):
        with Session(scenarios=["manifest-current", "public-rate-limited"]) as s:
            os.makedirs(s.group_dir, exist_ok=True)
            with open(os.path.join(s.group_dir, "positions-public.json"), "w") as f:
                json.dump(PREVIOUS_PUBLIC, f)
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app()
            item, frame, _ = s.open_drop_down_after_refresh(app)

            public = wait_until(
                lambda: (t := card_texts(app, frame, "Public")) and
                any(x.startswith("Rate-limited by Public") for x in t) and t,
                what="the Public card's health line")
            self.assertIn("$1,234.50", public)
            line = next(x for x in public if x.startswith("Rate-limited by Public"))
            self.assertIn("retrying at", line)
            # The tray's tooltip names the state too, once the drop-down is closed.
            s.tray_call(item, "Activate", 0, 0)
            wait_until(lambda: not app.has_window("Holdara status"), what="the drop-down to hide")
            tooltip = wait_until(lambda: (t := " ".join(str(p) for p in
                                                        s.tray_property(item, "ToolTip")))
                                 and "Rate-limited by Public" in t and t,
                                 what="the tooltip's health")
            self.assertIn("Rate-limited by Public", tooltip)
            # The start-up refresh asked once; the broker's two minutes are not up.
            time.sleep(3)
            self.assertEqual(public_account_requests(s), 1)

    def test_a_lapsed_fidelity_session_offers_the_sign_in(self):
        with Session(scenarios=["manifest-current"]) as s:
            s.sign_in_fidelity()
            app = s.start_app()
            _, frame, refresh = s.open_drop_down_after_refresh(app)
            good = wait_until(lambda: card_texts(app, frame, "Fidelity"), what="Fidelity card")
            total = next(x for x in good if x.startswith("$"))

            helpers = web_helpers_of(app.pid)
            self.assertTrue(helpers, "the helper holds the page it read")
            s.lapse_fidelity_sessions()
            # Each refresh on the page the helper still holds asks the site
            # again: none passes the old page off as current figures.
            for _ in range(3):
                loads = fidelity_page_loads(s)
                app.press(refresh)
                wait_until(lambda: fidelity_page_loads(s) > loads,
                           timeout=REFRESH_TIMEOUT, what="the refresh to load the page anew")
                refresh = app.wait_node(frame, "push button", "Refresh", timeout=REFRESH_TIMEOUT)
                expired = card_texts(app, frame, "Fidelity")
                self.assertIn("Fidelity session expired", expired)
                self.assertIn(total, expired)  # the figures stay
            self.assertEqual(web_helpers_of(app.pid), helpers)

            sign_in = app.wait_node(frame, "push button", "Sign in to Fidelity")
            app.press(sign_in)
            wait_until(lambda: window_titled("Fidelity Sign In"), timeout=30,
                       what="the sign-in window")


if __name__ == "__main__":
    unittest.main()
