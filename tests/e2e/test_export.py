"""Export holdings… end to end: the real `holdara` after a refresh against
holdara-sim, the settings window's Status section opens the file dialog (Qt's
own on the test display: no platform theme, no portal), a path typed into it
and accepted gets the holdings as CSV, the same rows `holdara-cli export`
writes, readable by the user alone."""

import csv
import io
import os
import stat
import subprocess
import unittest

from holdara_e2e import BINARY_DIR, Desktop, Session, focus_window, key, type_text, wait_until

HEADER = ["broker", "account", "symbol", "name", "quantity", "price", "value", "dayChange",
          "dayChangePercent", "valuesAsOf"]


class ExportTest(unittest.TestCase):
    def test_the_dialog_writes_the_holdings(self):
        with Session(tray=True) as s, Desktop(s.env, s.root):
            self.run_export(s)

    def run_export(self, s):
        s.store_secret("public.secret", "demo-secret")
        app = s.start_app()
        s.open_drop_down_after_refresh(app)
        key("Escape")

        self.assertEqual(s.run_app(["--settings"]), 0)
        settings = app.wait_window("Holdara")
        app.press(app.wait_node(settings, "push button", "Export holdings…"))
        app.wait_window("Export holdings")

        # The file name field has the focus, holding the proposed name.
        folder = os.path.join(s.root, "exports")
        os.makedirs(folder)
        path = os.path.join(folder, "holdings, mine.csv")
        focus_window("Export holdings")
        key("ctrl+a")
        type_text(path)
        key("Return")
        wait_until(lambda: os.path.exists(path), what="the exported file")
        wait_until(lambda: not app.has_window("Export holdings"), what="the dialog to close")

        with open(path, encoding="utf-8", newline="") as exported:
            rows = list(csv.reader(exported))
        self.assertEqual(rows[0], HEADER)
        self.assertTrue(rows[1:] and all(row[0] == "public" for row in rows[1:]), rows)
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)

        # The same holdings as the command line exports from the stored snapshot.
        cli = subprocess.run([os.path.join(BINARY_DIR, "src/cli/holdara-cli"), "export", "public"],
                             env=s.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(cli.returncode, 0, cli.stderr)
        self.assertEqual(rows, list(csv.reader(io.StringIO(cli.stdout, newline=""))))


if __name__ == "__main__":
    unittest.main()
