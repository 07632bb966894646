"""The tray entry and its drop-down, end to end: the real holdara against
holdara-sim, a StatusNotifierWatcher stand-in as the tray host, driven
through the accessibility tree."""

import subprocess
import sys
import time
import unittest

from holdara_e2e import (Session, card_texts, key, process_alive, public_account_requests,
                         wait_until, web_helpers_of, x_window)

DROP_DOWN = "Holdara status"
REFRESH_TIMEOUT = 90


def net_wm_state(title):
    """The _NET_WM_STATE of the top-level window with exactly this title."""
    found = subprocess.run(["xdotool", "search", "--name", f"^{title}$"],
                           capture_output=True, text=True).stdout.split()
    if not found:
        return ""
    return subprocess.run(["xprop", "-id", found[0], "_NET_WM_STATE"],
                          capture_output=True, text=True).stdout


def shows_figures(texts):
    return any(t.startswith("$") for t in texts) and any(t.endswith(" positions") for t in texts)


def tooltip_text(session, item):
    """The tray item's tooltip: its title, then its text where it has one."""
    _icon, _pixmaps, title, text = session.tray_property(item, "ToolTip")
    return "\n".join(str(part) for part in (title, text) if str(part))


def reopen(session, app, item):
    """Clicks the tray item again; the drop-down, once it has the focus."""
    session.tray_call(item, "Activate", 0, 0)
    frame = app.wait_window(DROP_DOWN)
    wait_until(lambda: _focused(app, DROP_DOWN), what="the drop-down to take the focus")
    return frame


class TrayDropDownTest(unittest.TestCase):
    def test_tray_item_drop_down_and_quit(self):
        # The download site offers the running version: no update to warn of.
        with Session(scenarios=["manifest-current"]) as s:
            s.store_secret("public.secret", "demo-secret")
            s.sign_in_fidelity()
            app = s.start_app()
            item = s.watcher.wait_item()

            # Nothing stored yet: the Fidelity placeholder asks for a sign-in.
            warning = s.tray_icon_signature(item)
            self.assertTrue(warning[1], "the item offers the icon's pixels")

            s.tray_call(item, "Activate", 0, 0)
            frame = app.wait_window(DROP_DOWN)
            # A drop-down, not a window of its own: the task bar and pager leave it out.
            state = wait_until(lambda: net_wm_state(DROP_DOWN), what="the drop-down's X window")
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
            self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)
            # Showing it started the state: the panels open and a refresh runs.
            app.wait_window("Public Positions")
            app.wait_window("Fidelity Positions")
            busy = app.wait_node(frame, "push button", "Refreshing…")
            app.press(busy)  # disabled while refreshing: nothing happens

            refresh = app.wait_node(frame, "push button", "Refresh", timeout=REFRESH_TIMEOUT)
            time.sleep(2)  # time for a second cycle, were one started, to ask
            self.assertEqual(public_account_requests(s), 1)
            fidelity = wait_until(lambda: card_texts(app, frame, "Fidelity"), what="Fidelity card")
            public = card_texts(app, frame, "Public")
            self.assertTrue(shows_figures(fidelity), fidelity)
            self.assertTrue(shows_figures(public), public)
            # Both keep figures: their sum above the cards, and first in the tooltip.
            total = wait_until(lambda: card_texts(app, frame, "All brokers"), what="the sum")
            self.assertTrue(any(t.startswith("$") for t in total), total)
            # The tooltip would cover the drop-down's header: none while it is open.
            self.assertEqual(tooltip_text(s, item), "")
            # Both brokers answered: the application's own icon.
            app_icon = wait_until(lambda: (sig := s.tray_icon_signature(item)) != warning and sig,
                                  what="the application icon")

            # Without its secret the Public broker needs one again: the warning.
            subprocess.run(["secret-tool", "clear", "server", "com.zelmor.Holdara",
                            "user", "public.secret"], check=True)
            app.press(refresh)
            app.wait_node(frame, "push button", "Refreshing…")
            app.wait_node(frame, "push button", "Refresh", timeout=REFRESH_TIMEOUT)
            public = wait_until(lambda: card_texts(app, frame, "Public"), what="Public card")
            self.assertFalse(shows_figures(public), public)
            self.assertTrue(any(t.startswith("Add your ") for t in public), public)
            # One broker without figures: no sum anywhere.
            wait_until(lambda: not card_texts(app, frame, "All brokers"), what="the sum to go")
            wait_until(lambda: s.tray_icon_signature(item) == warning, what="the warning icon")
            self.assertTrue(app_icon[1], "the item offers the icon's pixels")

            app.press(app.wait_node(frame, "push button", "Settings"))
            app.wait_window("Holdara")
            # The settings window took the focus: the drop-down went away.
            wait_until(lambda: not app.has_window(DROP_DOWN), what="the drop-down to hide")
            # The tooltip is back, without a sum while one broker has no figures.
            tooltip = wait_until(lambda: tooltip_text(s, item), what="the tooltip")
            self.assertTrue(tooltip.startswith("Holdara\n"), tooltip)
            self.assertIn("Public needs its API secret", tooltip)

            # Escape closes it too.
            s.tray_call(item, "Activate", 0, 0)
            app.wait_window(DROP_DOWN)
            wait_until(lambda: _focused(app, DROP_DOWN), what="the drop-down to take the focus")
            key("Escape")
            wait_until(lambda: not app.has_window(DROP_DOWN), what="Escape to hide the drop-down")

            helpers = web_helpers_of(app.pid)
            self.assertTrue(helpers, "the web helper runs after a Fidelity refresh")
            s.tray_call(item, "Activate", 0, 0)
            frame = app.wait_window(DROP_DOWN)
            app.press(app.wait_node(frame, "push button", "Quit"))
            self.assertEqual(app.process.wait(15), 0)
            wait_until(lambda: not any(process_alive(pid) for pid in helpers),
                       what="the web helper to end")

    def test_buttons_stay_put_while_a_refresh_ends(self):
        with Session(scenarios=["manifest-current"]) as s:
            s.store_secret("public.secret", "demo-secret")
            s.sign_in_fidelity()
            app = s.start_app()
            _, frame, refresh = s.open_drop_down_after_refresh(app, REFRESH_TIMEOUT)
            app.press(refresh)
            app.wait_node(frame, "push button", "Refreshing…")
            during = _extents(app.wait_node(frame, "push button", "Settings"))
            app.wait_node(frame, "push button", "Refresh", timeout=REFRESH_TIMEOUT)
            self.assertEqual(_extents(app.wait_node(frame, "push button", "Settings")), during)

    def test_what_a_broker_needs_is_said_and_offered_where_it_shows(self):
        with Session(scenarios=["manifest-current"]) as s:
            app = s.start_app()
            item, frame, _ = s.open_drop_down_after_refresh(app, REFRESH_TIMEOUT)
            # The warning icon's reasons, in words, once the drop-down is closed.
            s.tray_call(item, "Activate", 0, 0)
            wait_until(lambda: not app.has_window(DROP_DOWN), what="a click to hide the drop-down")
            tooltip = wait_until(lambda: tooltip_text(s, item), what="the tooltip")
            self.assertIn("Fidelity needs a sign-in", tooltip)
            self.assertIn("Public needs its API secret", tooltip)
            frame = reopen(s, app, item)

            # Public's set-up card leads to the settings (the drop-down goes).
            app.press(app.wait_node(frame, "push button", "Open settings"))
            app.wait_window("Holdara")
            # The Fidelity panel has no rows: its message and the sign-in.
            panel = app.wait_window("Fidelity Positions")
            app.press(app.wait_node(panel, "push button", "Sign in to Fidelity"))
            wait_until(lambda: x_window("Fidelity Sign In"), timeout=30, what="the sign-in window")

    def test_failed_refresh_shows_its_text(self):
        with Session(scenarios=["public-server-error"]) as s:
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app()
            _, frame, _ = s.open_drop_down_after_refresh(app, REFRESH_TIMEOUT)

            public = wait_until(lambda: card_texts(app, frame, "Public"), what="Public card")
            self.assertFalse(shows_figures(public), public)
            # The card carries the failure; the error line under the cards says the same.
            message = public[-1]
            self.assertNotIn(message, ("error", "Public"))
            self.assertGreaterEqual(app.texts(frame).count(message), 2, (message, public))


def _extents(node):
    """Where a node is on the screen: (x, y, width, height)."""
    import pyatspi
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def _focused(app, name):
    import pyatspi
    return any(w is not None and w.name == name and w.getState().contains(pyatspi.STATE_ACTIVE)
               for w in app.windows())


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2, exit=False).result.wasSuccessful() is False)
