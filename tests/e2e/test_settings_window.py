#!/usr/bin/env python3
"""The settings window end to end: `holdara --settings` against holdara-sim and
the real keyring, driven through the accessibility tree as a screen reader
would. Disabled buttons are judged by pressing them and seeing nothing happen
(Qt 6.4 reports every control as enabled)."""

import configparser
import json
import os
import subprocess
import sys
import time
import unittest

from holdara_e2e import (SERVICE, Session, focus, focus_window, key, named, type_text, wait_named,
                         wait_until)

PLACEHOLDER = "Paste Individual API secret"
SAVE = "Save secret to keyring"
STORED = "API secret stored in keyring"
REMOVE = "Remove Public secret"
PUBLIC_PANEL = "Public Positions"
CLEAR_TITLE = "Remove the Public API secret and Fidelity cookies from the keyring?"
# Long enough for a pressed button's work to show if it were going to.
SETTLE = 2.0


def keyring_has(account):
    """Whether the keyring holds the item; its value never leaves secret-tool."""
    return subprocess.run(["secret-tool", "lookup", "user", account, "server", SERVICE],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def ini_value(path, key_name):
    """A key of a QSettings INI file's general section, or None."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path)
    return parser.get("General", key_name, fallback=None)


class Clipboard:
    """Owns the X clipboard with `text` (this file run with --clipboard) until stopped."""

    def __init__(self, text, env):
        self.process = subprocess.Popen([sys.executable, __file__, "--clipboard"], env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.process.stdin.write(text)
        self.process.stdin.close()
        if self.process.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError("the clipboard owner did not start")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.process.stdout.close()


def _own_clipboard():
    import gi
    gi.require_version("Gdk", "4.0")
    gi.require_version("Gtk", "4.0")
    from gi.repository import Gdk, GLib, Gtk

    Gtk.init()
    Gdk.Display.get_default().get_clipboard().set(sys.stdin.read())
    loop = GLib.MainLoop()
    GLib.timeout_add_seconds(60, loop.quit)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()


def field_text(field):
    text = field.queryText()
    return text.getText(0, text.characterCount)


class SettingsWindowTest(unittest.TestCase):
    def setUp(self):
        self.session = Session(tray=False).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.app = self.session.start_app(["--settings"])
        self.frame = self.app.wait_window("Holdara", timeout=30)
        focus_window("Holdara")

    def section(self, title):
        return wait_named(self.app, self.frame, title)

    def press_named(self, parent, name):
        self.app.press(wait_named(self.app, parent, name, "push button"))

    def dialogs(self):
        return [d for d in named(self.app, self.frame, role="dialog") if _has_state(d, "showing")]

    def wait_dialog(self):
        """The clear-all confirmation, which shows its title."""
        dialog = wait_until(lambda: next(iter(self.dialogs()), None), what="the confirmation")
        self.assertIn(CLEAR_TITLE, self.app.texts(dialog))
        return dialog

    def public_section(self):
        return self.section("Public.com")

    def type_into_secret_field(self, text):
        field = wait_named(self.app, self.public_section(), PLACEHOLDER)
        focus(field)
        wait_until(lambda: _has_state(field, "focused"), what="field focus")
        key("ctrl+a")
        key("BackSpace")
        if text:
            type_text(text)
        return field

    def test_public_secret_status_refresh_panel_and_clearing(self):
        app, frame = self.app, self.frame
        config = os.path.join(self.session.env["XDG_CONFIG_HOME"], "zelmor", "Holdara.conf")
        shared = os.path.join(self.session.group_dir, "shared-defaults.ini")
        public_file = os.path.join(self.session.group_dir, "positions-public.json")

        # Nothing stored: never updated, and saving a blank draft does nothing.
        wait_until(lambda: "Last updated: never" in app.texts(frame), what="never updated")
        # The first refresh has stored the Public placeholder; an enabled save
        # would refresh again and write it anew.
        wait_until(lambda: os.path.exists(public_file), what="the first Public refresh")
        time.sleep(SETTLE)
        written = os.stat(public_file).st_mtime_ns
        self.type_into_secret_field("   ")
        self.press_named(self.public_section(), SAVE)
        time.sleep(SETTLE)
        self.assertFalse(named(app, frame, STORED, "label"))
        self.assertFalse(keyring_has("public.secret"))
        self.assertEqual(os.stat(public_file).st_mtime_ns, written, "a blank draft saved")

        # One character is enough to save.
        self.type_into_secret_field("x")
        self.press_named(self.public_section(), SAVE)
        wait_named(app, self.public_section(), STORED, "label")
        self.assertTrue(keyring_has("public.secret"))
        self.press_named(self.public_section(), REMOVE)
        wait_named(app, self.public_section(), PLACEHOLDER)
        wait_until(lambda: not keyring_has("public.secret"), what="secret removed")

        # A pasted secret shows only its mask to the accessibility tree.
        field = self.type_into_secret_field("")
        clipboard = Clipboard("demo-secret", self.session.env)
        self.addCleanup(clipboard.stop)
        key("ctrl+v")
        wait_until(lambda: len(field_text(field)) == len("demo-secret"), what="typed mask")
        masked = field_text(field)
        self.assertNotIn("demo", masked)
        self.assertEqual(len(set(masked)), 1, "one mask character")
        self.assertFalse(masked.isalnum())
        self.assertNotIn("demo", field.name + field.description)

        # Saving shows the stored label and the sim's holdings.
        self.press_named(self.public_section(), SAVE)
        wait_named(app, self.public_section(), STORED, "label")
        self.assertFalse(named(app, self.public_section(), PLACEHOLDER))

        def stored_public():
            try:
                with open(public_file, encoding="utf-8") as f:
                    snapshot = json.load(f)
            except (OSError, ValueError):
                return None
            return snapshot if snapshot.get("status") == "ok" else None

        snapshot = wait_until(stored_public, timeout=30, what="the Public snapshot")
        total = f"${snapshot['totalValue']:,.2f}"
        wait_until(lambda: any(t.startswith(total + "  ")
                               for t in app.texts(self.public_section())),
                   what=f"the total {total} in the summary")
        rows = named(app, self.public_section(), role="list item")
        self.assertEqual(len(rows), min(8, len(snapshot["positions"])))
        self.assertLessEqual(len(rows), 8)
        self.assertTrue(rows)

        # Removing the secret brings the field back.
        self.press_named(self.public_section(), REMOVE)
        wait_named(app, self.public_section(), PLACEHOLDER)
        self.assertFalse(keyring_has("public.secret"))

        # "Reset to default": nothing to do at 1 hour, back to 1 hour from 15 minutes.
        refresh = self.section("Refresh")
        self.press_named(refresh, "Reset to default")
        time.sleep(SETTLE)
        self.assertIsNone(ini_value(shared, "refreshIntervalSeconds"))
        focus(wait_named(app, refresh, "Update widgets"))
        key("Up")
        key("Up")
        wait_until(lambda: ini_value(shared, "refreshIntervalSeconds") == "900",
                   what="15 minutes stored")
        self.press_named(refresh, "Reset to default")
        wait_until(lambda: ini_value(shared, "refreshIntervalSeconds") == "3600",
                   what="reset to 1 hour")

        # "Show widget" opens and closes the Public panel and stores the flag.
        toggle = wait_named(app, self.public_section(), "Show Public.com widget")
        if _has_state(toggle, "checked"):
            app.press(toggle)
            wait_until(lambda: ini_value(config, "showPublicPanel") == "false", what="flag off")
        app.press(toggle)
        wait_until(lambda: ini_value(config, "showPublicPanel") == "true", what="flag on")
        app.wait_window(PUBLIC_PANEL)
        app.press(toggle)
        wait_until(lambda: ini_value(config, "showPublicPanel") == "false", what="flag off")
        wait_until(lambda: not app.has_window(PUBLIC_PANEL), what="the panel window closed")

        # "Clear all secrets": dismissing the dialog keeps them, confirming removes them.
        self.session.store_secret("public.secret", "demo-secret")
        self.session.store_secret("fidelity.cookies", "[]")
        status = self.section("Status")
        self.press_named(status, "Clear all secrets")
        self.wait_dialog()
        focus_window("Holdara")
        key("Escape")
        wait_until(lambda: not self.dialogs(), what="dialog dismissed")
        time.sleep(SETTLE)
        self.assertTrue(keyring_has("public.secret"))
        self.assertTrue(keyring_has("fidelity.cookies"))
        self.press_named(status, "Clear all secrets")
        self.press_named(self.wait_dialog(), "Clear all secrets")
        wait_until(lambda: not keyring_has("public.secret") and
                   not keyring_has("fidelity.cookies"), timeout=30, what="secrets cleared")
        self.assertTrue(app.alive())


def _state(name):
    import pyatspi
    return getattr(pyatspi, "STATE_" + name.upper())


def _has_state(node, name):
    try:
        return node.getState().contains(_state(name))
    except Exception:  # a node that went away
        return False


if __name__ == "__main__":
    if sys.argv[1:] == ["--clipboard"]:
        _own_clipboard()
    else:
        unittest.main()
