"""The desktop panel's value chart end to end: `holdara-cli refresh public`
on three earlier days (faketime) against holdara-sim makes a history, and the
real `holdara` charts it in the Public panel, described to a screen reader;
the keyboard reaches the range buttons (Tab), switches the range (Return,
Space) and the description follows; on the chart the arrow keys move the
crosshair, whose readout is a status line; folding the chart is remembered."""

import datetime
import os
import re
import unittest

from holdara_e2e import Desktop, Session, focus_window, key, run_cli, wait_until

PANEL = "Public Positions"


def description_pattern(range_name):
    return re.compile(rf"Total value over {range_name}, "
                      rf"((up|down) \$[\d,]+\.\d\d \(\d+\.\d%\)|unchanged)")


class ValueChartTest(unittest.TestCase):
    def test_the_panel_charts_the_history_and_takes_the_keyboard(self):
        with Session(tray=True) as s, Desktop(s.env, s.root):
            self.run_chart(s)

    def run_chart(self, s):
        import pyatspi

        s.store_secret("public.secret", "demo-secret")
        today = datetime.datetime.now(datetime.timezone.utc).date()
        for days_ago in (20, 10, 5):
            day = today - datetime.timedelta(days=days_ago)
            refreshed = run_cli(s, "refresh", "public", day=f"{day} 15:00:00")
            self.assertEqual(refreshed.returncode, 0, refreshed.stderr)

        app = s.start_app()
        s.tray_call(s.watcher.wait_item(), "Activate", 0, 0)
        panel = app.wait_window(PANEL, timeout=30)

        def chart_described(range_name):
            pattern = description_pattern(range_name)
            return wait_until(
                lambda: next((n for n in app.find_nodes(panel, "image")
                              if pattern.fullmatch(n.name or "")), None),
                timeout=30, what=f"the chart described over {range_name}")

        chart = chart_described("1 month")
        self.assertTrue(chart.getState().contains(pyatspi.STATE_SHOWING))

        def button(name):
            return app.wait_node(panel, "push button", name)

        def focused_range():
            for name in ("1 week", "1 month", "3 months", "1 year", "all time"):
                if button(name).getState().contains(pyatspi.STATE_FOCUSED):
                    return name
            return None

        def checked(name):
            return button(name).getState().contains(pyatspi.STATE_CHECKED)

        self.assertTrue(checked("1 month"))
        self.assertFalse(checked("1 year"))

        def press_until(keys, reached, what):
            for _ in range(12):
                key(keys)
                try:
                    return wait_until(reached, timeout=1)
                except AssertionError:
                    continue
            self.fail(f"{keys} never reached {what}")

        def press_to_range(keys, name):
            press_until(keys, lambda: focused_range() == name, f'"{name}"')

        # Tab walks to the ranges; Return charts the focused one.
        focus_window(PANEL)
        press_to_range("Tab", "1 year")
        key("Return")
        chart_described("1 year")
        wait_until(lambda: checked("1 year") and not checked("1 month"),
                   what="the year's button checked")

        # Back to the week, and Space charts it.
        press_to_range("shift+Tab", "1 week")
        key("space")
        chart = chart_described("1 week")

        # On the chart, the arrow keys move the crosshair; its readout, a
        # status line, says the time and value under it.
        def readout():
            return next((n.name for n in app.find_nodes(panel, "status bar")), None)

        self.assertIn(" – ", readout())
        press_until("Tab", lambda: chart.getState().contains(pyatspi.STATE_FOCUSED), "the chart")
        key("Left")
        wait_until(lambda: re.fullmatch(r".+: \$[\d,]+\.\d\d", readout() or ""),
                   what="the crosshair's readout")
        key("Escape")
        wait_until(lambda: " – " in (readout() or ""), what="the readout back at the span")

        # Folded, the chart goes, and the panel remembers it.
        app.press(button("Value history"))
        wait_until(lambda: not app.find_nodes(panel, "image"), what="the chart folded away")
        conf = os.path.join(s.env["XDG_CONFIG_HOME"], "zelmor", "Holdara.conf")

        def folded():
            with open(conf, encoding="utf-8") as settings:
                return re.search(r"^public-desktop\\chartExpanded=false$", settings.read(), re.M)

        wait_until(folded, what="the folded chart in the settings")


if __name__ == "__main__":
    unittest.main()
