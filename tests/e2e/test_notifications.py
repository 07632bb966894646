"""Desktop notifications end to end: the real holdara against holdara-sim and
a notification server stand-in on the session bus. A lapsed Fidelity session
is told once, and the notice's action opens the sign-in window; the Alerts
settings are usable through the accessibility tree and send a sample."""

import configparser
import os
import time
import unittest

from holdara_e2e import Session, focus, focus_window, key, wait_named, wait_until, window_titled

REFRESH_TIMEOUT = 90
EXPIRED = "Fidelity session expired"


def app_setting(session, name):
    """A key of the application's own settings file, or None."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(os.path.join(session.env["XDG_CONFIG_HOME"], "zelmor", "Holdara.conf"))
    return parser.get("General", name, fallback=None)


class NotificationsTest(unittest.TestCase):
    def test_an_expired_session_is_told_once_and_its_action_opens_the_sign_in(self):
        with Session(scenarios=["manifest-current"], notifications=True) as s:
            s.sign_in_fidelity()
            app = s.start_app()
            _, frame, refresh = s.open_drop_down_after_refresh(app)
            self.assertEqual(s.notifications.notifies(EXPIRED), [])

            s.lapse_fidelity_sessions()
            app.press(refresh)
            notice = s.notifications.wait_notify(EXPIRED, timeout=REFRESH_TIMEOUT)
            self.assertEqual(notice["app_name"], "Holdara")
            self.assertEqual(notice["app_icon"], "com.zelmor.Holdara")
            self.assertEqual(notice["hints"].get("desktop-entry"), "com.zelmor.Holdara")
            self.assertEqual(notice["body"],
                             "Sign in again to keep your Fidelity holdings up to date.")
            self.assertIn("Sign in…", notice["actions"])

            # Another refresh while it stays expired tells nothing new.
            refresh = app.wait_node(frame, "push button", "Refresh", timeout=REFRESH_TIMEOUT)
            app.press(refresh)
            wait_until(lambda: app.find_nodes(frame, "push button", "Refresh"),
                       timeout=REFRESH_TIMEOUT, what="the second refresh to end")
            time.sleep(2)
            self.assertEqual(len(s.notifications.notifies(EXPIRED)), 1)

            self.assertFalse(window_titled("Fidelity Sign In"))
            s.notifications.invoke(notice["id"], "open")
            wait_until(lambda: window_titled("Fidelity Sign In"), timeout=30,
                       what="the sign-in window")

    def test_the_alerts_section_turns_alerts_on_and_sends_a_sample(self):
        with Session(tray=False, notifications=True) as s:
            app = s.start_app(["--settings"])
            frame = app.wait_window("Holdara", timeout=30)
            alerts = wait_named(app, frame, "Alerts")
            for name in ("A broker's day change of at least, in percent",
                         "A position's day change of at least, in percent"):
                wait_named(app, alerts, name)

            self.assertIsNone(app_setting(s, "alertsEnabled"))
            app.press(wait_named(app, alerts, "Notify me of large moves"))
            wait_until(lambda: app_setting(s, "alertsEnabled") == "true", what="alerts on")

            # The arrow keys step a threshold by half a percent.
            focus_window("Holdara")
            focus(wait_named(app, alerts, "A position's day change of at least, in percent"))
            key("Up")
            wait_until(lambda: app_setting(s, "alertPositionPercent") == "2.5",
                       what="2.5 % stored")

            app.press(wait_named(app, alerts, "Send a test notification", "push button"))
            sample = s.notifications.wait_notify("Holdara test notification")
            self.assertEqual(sample["actions"], [])


if __name__ == "__main__":
    unittest.main()
