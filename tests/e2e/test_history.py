"""The value history end to end: `holdara-cli refresh public` on three
simulated trading days (faketime) against holdara-sim, then `holdara-cli
history` lists three daily closes and the real `holdara` draws the Public
card's trend line, described to a screen reader."""

import csv
import io
import os
import re
import unittest

from holdara_e2e import Session, run_cli as cli, wait_until

DAYS = ["2026-03-02 15:00:00", "2026-03-03 15:00:00", "2026-03-04 15:00:00"]


class HistoryTest(unittest.TestCase):
    def test_three_days_make_a_history_and_a_trend(self):
        with Session(tray=True) as s:
            s.store_secret("public.secret", "demo-secret")
            for day in DAYS:
                refreshed = cli(s, "refresh", "public", day=day)
                self.assertEqual(refreshed.returncode, 0, refreshed.stderr)

            history = cli(s, "history", "public")
            self.assertEqual(history.returncode, 0, history.stderr)
            rows = list(csv.reader(io.StringIO(history.stdout)))
            self.assertEqual(rows[0], ["date", "broker", "total", "dayChange", "cash"])
            self.assertEqual([row[0] for row in rows[1:]], ["2026-03-02", "2026-03-03", "2026-03-04"])
            self.assertTrue(all(row[1] == "public" and float(row[2]) > 0 for row in rows[1:]), rows)
            # The file sits beside the snapshots, private to the user.
            path = os.path.join(s.group_dir, "history.sqlite")
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)

            app = s.start_app()
            _, frame, _ = s.open_drop_down_after_refresh(app)
            trend = wait_until(
                lambda: next((n for n in app.find_nodes(frame)
                              if re.fullmatch(r"(Up .+|Down .+|Unchanged) over \d+ days", n.name or "")),
                             None),
                timeout=30, what="the Public card's trend line")
            self.assertEqual(trend.getRoleName(), "image")
            # The three days and today's refresh: at least three days of change.
            self.assertGreaterEqual(int(re.search(r"over (\d+) days", trend.name).group(1)), 2)


if __name__ == "__main__":
    unittest.main()
