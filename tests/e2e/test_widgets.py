"""The widget host on a real X display with a window manager: a placed widget
stays below ordinary windows, stays out of the task bar and pager, and shows
new holdings when the Public broker is refreshed against holdara-sim; a second
launch opens the running host's gallery, whose Add button places a widget, a
widget's menu switches its size, and dragging moves it."""

import os
import subprocess
import sys
import time

import pyatspi

from holdara_e2e import BINARY_DIR, Session, place_widget, wait_until

WIDGETS = "src/widgets/holdara-widgets"
CLI = "src/cli/holdara-cli"


def xprop(window, name):
    return subprocess.run(["xprop", "-id", str(window), name], capture_output=True,
                          text=True).stdout


def root_property(name):
    return subprocess.run(["xprop", "-root", name], capture_output=True, text=True).stdout


def stacking():
    """Managed windows, bottom first."""
    line = root_property("_NET_CLIENT_LIST_STACKING")
    return [int(w, 16) for w in line.split("#", 1)[1].replace(",", " ").split()] \
        if "#" in line else []


def find_window(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"],
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def window_size(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", str(window)], capture_output=True,
                         text=True).stdout
    return out.split("Geometry:", 1)[1].strip() if "Geometry:" in out else ""


def click(node):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                    "click", "1"], check=True)


def placed(path, *names):
    """The named fields (kind, family by default) of every widget in the host's settings."""
    fields = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            index, _, name = key.partition("\\")
            if index.isdigit():
                fields.setdefault(int(index), {})[name] = value
    return [tuple(entry.get(name) for name in names or ("kind", "family"))
            for _, entry in sorted(fields.items())]


def main():
    with Session(tray=False) as s:
        wm = subprocess.Popen(["openbox"], env=s.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: "window id" in root_property("_NET_SUPPORTING_WM_CHECK"),
                       what="the window manager")
            run(s)
        finally:
            wm.terminate()
            wm.wait(timeout=5)


def run(s):
    subprocess.run([os.path.join(BINARY_DIR, CLI), "secret", "set-public"], input="demo-secret",
                   text=True, env=s.env, check=True, stdout=subprocess.DEVNULL)

    # One large Public widget placed where an ordinary window will cover part of it.
    placements = place_widget(s, "PublicPositionsWidget", "large", 60, 60)
    host = s.start_app(program=WIDGETS, name="holdara-widgets")
    public = host.wait_window("Public Positions")
    wait_until(lambda: "Add your Public.com API secret in Holdara" in host.texts(public),
               what="the set-up prompt")
    widget = wait_until(lambda: find_window("Public Positions"), what="the widget window")

    # A desktop window, below the others, out of the task bar and pager, on every desktop.
    assert "_NET_WM_WINDOW_TYPE_DESKTOP" in xprop(widget, "_NET_WM_WINDOW_TYPE")
    state = xprop(widget, "_NET_WM_STATE")
    for hint in ("_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"):
        assert hint in state, state
    assert "4294967295" in xprop(widget, "_NET_WM_DESKTOP")

    message = subprocess.Popen(["xmessage", "-geometry", "300x200+200+200", "ordinary window"],
                               env=s.env, stderr=subprocess.DEVNULL)
    try:
        ordinary = wait_until(lambda: find_window("xmessage"), what="the ordinary window")
        wait_until(lambda: {widget, ordinary} <= set(stacking()), what="both windows managed")
        # Clicking the widget does not bring it over the ordinary window.
        subprocess.run(["xdotool", "mousemove", "80", "80", "click", "1"], check=True)
        time.sleep(0.5)
        order = stacking()
        assert order.index(widget) < order.index(ordinary), order
    finally:
        message.terminate()

    # The application's refresh sends the reload signal: the widget shows the holdings.
    refresh = subprocess.run([os.path.join(BINARY_DIR, CLI), "refresh", "public"], env=s.env,
                             capture_output=True, text=True, timeout=120)
    assert refresh.returncode == 0, refresh.stderr
    # Each row reads its whole line, the symbol first.
    wait_until(lambda: {"AAPL", "VTI"} <= {t.split(", ")[0] for t in host.texts(public)},
               what="the new holdings")
    assert "Add your Public.com API secret in Holdara" not in host.texts(public)

    # A second launch with --gallery opens the running host's gallery; its Add
    # button places a medium Fidelity widget, remembered in the settings.
    assert s.run_app(program=WIDGETS, args=["--gallery"]) == 0
    gallery = host.wait_window("Holdara Widgets")
    host.press(host.wait_node(gallery, "push button", "Add Fidelity Positions, Medium"))
    fidelity_frame = host.wait_window("Fidelity Positions")
    wait_until(lambda: "Sign in to Fidelity in Holdara" in host.texts(fidelity_frame),
               what="the Fidelity widget's content")
    fidelity = wait_until(lambda: find_window("Fidelity Positions"), what="the added widget")
    assert window_size(fidelity) == "329x155", window_size(fidelity)
    assert ("FidelityPositionsWidget", "medium") in placed(placements), placed(placements)

    # Closing the gallery (through the window manager) leaves the host running.
    subprocess.run(["xdotool", "windowactivate", "--sync", str(find_window("Holdara Widgets")),
                    "key", "alt+F4"], check=True)
    wait_until(lambda: not find_window("Holdara Widgets"), what="the gallery to close")
    assert host.alive()

    # The widget's menu offers the other size.
    subprocess.run(["xdotool", "mousemove", "--window", str(fidelity), "60", "60", "click", "3"],
                   check=True)
    click(host.wait_node(fidelity_frame, "menu item", "Large"))
    wait_until(lambda: window_size(fidelity) == "329x345", what="the large size")
    assert ("FidelityPositionsWidget", "large") in placed(placements), placed(placements)

    # Dragging moves a widget, and the new place is remembered.
    subprocess.run(["xdotool", "mousemove", "100", "80", "mousedown", "1", "sleep", "0.3",
                    "mousemove", "140", "120", "sleep", "0.3", "mousemove", "180", "160",
                    "sleep", "0.3", "mouseup", "1"], check=True)
    wait_until(lambda: placed(placements, "kind", "x", "y")[0]
               == ("PublicPositionsWidget", "140", "140"), what="the moved place")
    print("ok: widget below, out of the task bar, new holdings after the refresh, "
          "gallery, menu and dragging")


if __name__ == "__main__":
    sys.exit(main())
