"""Every window as a keyboard and screen-reader user meets it, under openbox
against holdara-sim: the sign-in window starts in its page, closes with
Escape and stays open, saying why, when Save is pressed before anyone signed
in; and a walk of the accessibility tree of the drop-down, the settings, both
panels, the widget gallery and the sign-in window finds nothing that is not
so (see holdara_e2e.tree_faults)."""

import subprocess
import time
import unittest

import pyatspi

from holdara_e2e import (Desktop, Session, focus, focus_window, key, named, tree_faults,
                         type_text, wait_named, wait_until, web_helpers_of, x_window)

SIGN_IN = "Fidelity Sign In"
SAVE = "Save session & load positions"
SIGN_IN_FIRST = "Sign in on the page first, then save."
WEB_SESSION = "Holdara web session"
WIDGETS = "src/widgets/holdara-widgets"
# Long enough for a pressed button's work to show if it were going to.
SETTLE = 3.0


def application_of(pid):
    """The accessible application of the process `pid`, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        node = desktop.getChildAtIndex(i)
        try:
            if node is not None and node.get_process_id() == pid:
                return node
        except Exception:  # an application that went away while we looked
            continue
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def focused_under(node):
    """The node with the keyboard focus under `node`, or None."""
    stack = [node]
    while stack:
        current = stack.pop()
        try:
            if current.getState().contains(pyatspi.STATE_FOCUSED):
                return current
            stack.extend(current.getChildAtIndex(i) for i in range(current.childCount))
        except Exception:
            continue
    return None


def is_web_view(node):
    """The page's own view (GTK's generic node): its content is the site's, not ours."""
    try:
        return node.getRoleName() == "filler"
    except Exception:
        return False


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.session = Session(tray=True).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.desktop = Desktop(self.session.env, self.session.root)
        self.addCleanup(self.desktop.stop)

    def open_sign_in(self, app, button="Sign in to Fidelity…"):
        """Opens the sign-in window from the settings; the web helper's
        accessible application and the window's frame."""
        settings = app.wait_window("Holdara", timeout=30)
        app.press(app.wait_node(settings, "push button", button, timeout=30))
        wait_until(lambda: x_window(SIGN_IN), timeout=30, what="the sign-in window")
        helper = wait_until(lambda: next(iter(web_helpers_of(app.pid)), None),
                            what="the web helper")
        web = wait_until(lambda: application_of(helper), what="the helper on the bus")
        frame = wait_until(lambda: next((w for w in _children(web)
                                         if w.name == SIGN_IN and showing(w)), None),
                           what="the sign-in frame")
        return web, frame

    def test_sign_in_window_by_keyboard(self):
        app = self.session.start_app(["--settings"])
        web, frame = self.open_sign_in(app)
        # The helper has a name of its own, and its off-screen host window
        # does not show to a screen reader: the sign-in window alone does.
        self.assertEqual(web.name, WEB_SESSION)
        self.assertEqual([w.name for w in _children(web) if showing(w)], [SIGN_IN])

        # Save before anyone signed in: the window stays and says why, and
        # no session is taken as saved. (Its answer also says the sign-in
        # page is in.)
        settings = app.wait_window("Holdara")
        # Time for the site's page to load: a page still loading cannot say
        # whether it asks for a sign-in, and the save then goes ahead.
        time.sleep(SETTLE)
        app.press(wait_named(web, frame, SAVE, "push button"))
        wait_named(web, frame, SIGN_IN_FIRST, "label", timeout=30)
        time.sleep(SETTLE)
        self.assertTrue(x_window(SIGN_IN), "the window closed")
        self.assertTrue(named(app, settings, "Sign in to Fidelity…", "push button"))

        # The keyboard starts in the page: typed with no Tab before it, the
        # user name and password sign in on the site's own form.
        type_text("e2e")
        key("Tab")
        type_text("e2e")
        key("Return")
        # Signed in, Save stores the session and closes the window.
        time.sleep(SETTLE)
        app.press(wait_named(web, frame, SAVE, "push button"))
        wait_until(lambda: not x_window(SIGN_IN), timeout=30, what="the window to close")
        wait_named(app, settings, "Open Fidelity session…", "push button", timeout=30)

        # Escape closes it, as its Close button does.
        _, frame = self.open_sign_in(app, "Open Fidelity session…")
        subprocess.run(["xdotool", "windowactivate", "--sync", str(x_window(SIGN_IN))],
                       check=True, timeout=20)
        key("Escape")
        wait_until(lambda: not x_window(SIGN_IN), what="Escape to close the sign-in window")

    def test_every_window_tells_the_truth(self):
        s = self.session
        s.store_secret("public.secret", "demo-secret")
        app = s.start_app()
        faults = []
        # Each window is read while it shows: the drop-down hides once
        # another window takes the focus.
        _, drop_down, _ = s.open_drop_down_after_refresh(app)
        faults += tree_faults(drop_down)
        for title in ("Public Positions", "Fidelity Positions"):
            faults += tree_faults(app.wait_window(title, timeout=30))
        app.press(app.wait_node(drop_down, "push button", "Settings"))
        settings = app.wait_window("Holdara")
        faults += tree_faults(settings)
        host = s.start_app(program=WIDGETS, args=["--gallery"], name="holdara-widgets")
        faults += tree_faults(host.wait_window("Holdara Widgets", timeout=30))
        _, frame = self.open_sign_in(app)
        faults += tree_faults(frame, skip=is_web_view)
        self.assertEqual(faults, [], "\n".join(faults))


class FocusAfterActionsTest(unittest.TestCase):
    """Where the keyboard focus goes when the control it was on goes away or
    turns disabled, and the Tab order of the "Clear all secrets" dialog."""

    def test_focus_after_actions(self):
        with Session(scenarios=["manifest-slow"], tray=False) as s, Desktop(s.env, s.root):
            s.store_secret("public.secret", "demo-secret")
            app = s.start_app(["--settings"])
            frame = app.wait_window("Holdara", timeout=30)
            focus_window("Holdara")

            def press_by_keyboard(name):
                button = wait_named(app, frame, name, "push button")
                focus(button)
                wait_until(lambda: _focused(button), what=f'"{name}" to take the focus')
                key("space")

            def focus_lands_on(name):
                wait_until(lambda: (node := focused_under(frame)) is not None and
                           node.name == name, what=f'the focus on "{name}"')

            # Back to the default interval: the button turns disabled, the
            # focus moves to the interval it reset.
            picker = wait_named(app, frame, "Update widgets", "combo box")
            focus(picker)
            key("Up")
            press_by_keyboard("Reset to default")
            focus_lands_on("Update widgets")

            # A button off while its work runs has the focus again after.
            press_by_keyboard("Check for updates")
            wait_named(app, frame, "Checking…", "push button")
            focus_lands_on("Check for updates")

            # The removed secret's button goes; its field takes the focus.
            press_by_keyboard("Remove Public secret")
            focus_lands_on("Paste Individual API secret")

            # The dialog starts on Cancel; Tab goes on to the right.
            press_by_keyboard("Clear all secrets")
            dialog = wait_until(lambda: next((d for d in app.find_nodes(frame, "dialog")
                                              if showing(d)), None), what="the dialog")
            cancel = wait_named(app, dialog, "Cancel", "push button")
            clear = wait_named(app, dialog, "Clear all secrets", "push button")
            wait_until(lambda: _focused(cancel), what="the focus on Cancel")
            key("Tab")
            wait_until(lambda: _focused(clear), what="Tab to reach Clear all secrets")
            self.assertGreater(_left(clear), _left(cancel), "Tab went against the screen's order")
            key("Escape")


def _focused(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def _left(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[0]


def _children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


if __name__ == "__main__":
    unittest.main()
