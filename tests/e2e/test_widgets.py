"""The widget host on a real X display with a window manager: a placed widget
stays below ordinary windows, stays out of the task bar and pager, and shows
new holdings when the Public broker is refreshed against holdara-sim; a second
launch opens the running host's gallery, whose Add button places a widget, and
a widget's menu switches its size."""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

BUILD = os.environ["HOLDARA_BINARY_DIR"]
WIDGETS = os.path.join(BUILD, "src/widgets/holdara-widgets")
CLI = os.path.join(BUILD, "src/cli/holdara-cli")
SIM = os.path.join(BUILD, "src/sim/holdara-sim")


def wait_for(what, condition, timeout=20, debug=None):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what + (": %r" % (debug(),) if debug else ""))


def xprop(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True).stdout


def stacking():
    """Managed windows, bottom first."""
    line = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"],
                          capture_output=True, text=True).stdout
    return [int(w, 16) for w in line.split("#", 1)[-1].replace(",", " ").split()] if "#" in line else []


def find_window(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"],
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def nodes_of(app_name, window=None):
    """Every accessible node of the application, or of its window of that title.
    A window closing meanwhile reads as no nodes; the caller asks again."""
    nodes = []
    try:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != app_name:
                continue
            stack = [app[i] for i in range(app.childCount)
                     if window is None or (app[i] is not None and app[i].name == window)]
            while stack:
                node = stack.pop()
                if node is None:
                    continue
                nodes.append(node)
                stack.extend(node[i] for i in range(node.childCount))
    except Exception:  # the tree changed under the walk (GLib errors, vanished objects)
        return []
    return nodes


def texts_of(app_name):
    """Every accessible name shown by the application's windows."""
    return [node.name for node in nodes_of(app_name) if node.name]


def node_named(app_name, name, window=None):
    return next((n for n in nodes_of(app_name, window) if n.name == name), None)


def press(node):
    action = node.queryAction()
    action.doAction(next(i for i in range(action.nActions) if action.getName(i).lower() == "press"))


def click(node, button=1):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                    "click", str(button)], check=True)


def window_size(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", str(window)], capture_output=True,
                         text=True).stdout
    return out.split("Geometry:", 1)[1].strip() if "Geometry:" in out else ""


def placed(path, *names):
    """The named fields (kind, family by default) of every widget in the host's settings file."""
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
    work = tempfile.TemporaryDirectory()
    env = dict(os.environ)
    env["HOLDARA_GROUP_DIR"] = os.path.join(work.name, "group")
    env["XDG_CONFIG_HOME"] = os.path.join(work.name, "config")
    processes = []

    def start(args, **kwargs):
        process = subprocess.Popen(args, env=env, **kwargs)
        processes.append(process)
        return process

    try:
        start(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout)

        sim = start([SIM, "--port", "0"], stdout=subprocess.PIPE, text=True)
        base = sim.stdout.readline().strip()
        assert base.startswith("http://127.0.0.1:"), base
        for variable in ("HOLDARA_PUBLIC_API_BASE", "HOLDARA_FIDELITY_BASE",
                         "HOLDARA_CHART_BASES", "HOLDARA_DOWNLOAD_BASE"):
            env[variable] = base
        subprocess.run([CLI, "secret", "set-public"], input="demo-secret", text=True, env=env,
                       check=True, stdout=subprocess.DEVNULL)

        # One large Public widget placed where an ordinary window will cover part of it.
        os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "zelmor"))
        placements = os.path.join(env["XDG_CONFIG_HOME"], "zelmor/HoldaraWidgets.conf")
        with open(placements, "w") as f:
            f.write("[widgets]\n1\\kind=PublicPositionsWidget\n1\\family=large\n"
                    "1\\x=60\n1\\y=60\n1\\screen=\nsize=1\n")
        start([WIDGETS])
        widget = wait_for("the widget window", lambda: find_window("Public Positions"))
        wait_for("the set-up prompt", lambda: "Add your Public.com API secret in Holdara"
                 in texts_of("holdara-widgets"))

        # A desktop window, below the others, out of the task bar and pager, on every desktop.
        assert "_NET_WM_WINDOW_TYPE_DESKTOP" in xprop(hex(widget), "_NET_WM_WINDOW_TYPE")
        state = xprop(hex(widget), "_NET_WM_STATE")
        for hint in ("_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR",
                     "_NET_WM_STATE_SKIP_PAGER"):
            assert hint in state, state
        assert "4294967295" in xprop(hex(widget), "_NET_WM_DESKTOP")

        start(["xmessage", "-geometry", "300x200+200+200", "ordinary window"],
              stderr=subprocess.DEVNULL)
        ordinary = wait_for("the ordinary window", lambda: find_window("xmessage"))
        wait_for("both windows managed", lambda: {widget, ordinary} <= set(stacking()))
        # Clicking the widget does not bring it over the ordinary window.
        subprocess.run(["xdotool", "mousemove", "80", "80", "click", "1"], check=True)
        time.sleep(0.5)
        order = stacking()
        assert order.index(widget) < order.index(ordinary), order

        refresh = subprocess.run([CLI, "refresh", "public"], env=env, capture_output=True,
                                 text=True, timeout=120)
        assert refresh.returncode == 0, refresh.stderr
        shown = wait_for("the new holdings", lambda: (lambda t: "AAPL" in t and t)(
            texts_of("holdara-widgets")))
        assert "Add your Public.com API secret in Holdara" not in shown, shown
        assert "VTI" in shown, shown

        # A second launch with --gallery opens the running host's gallery; its
        # Add button places a medium Fidelity widget, remembered in the settings.
        subprocess.run([WIDGETS, "--gallery"], env=env, check=True, timeout=30)
        press(wait_for("the gallery", lambda: node_named("holdara-widgets",
                                                         "Add Fidelity Positions, Medium")))
        fidelity = wait_for("the added widget", lambda: find_window("Fidelity Positions"))
        wait_for("its content", lambda: node_named("holdara-widgets", "Sign in to Fidelity in Holdara",
                                                   "Fidelity Positions"))
        assert window_size(fidelity) == "329x155", window_size(fidelity)
        assert ("FidelityPositionsWidget", "medium") in placed(placements), placed(placements)

        # Closing the gallery (through the window manager) leaves the host running.
        gallery = find_window("Holdara Widgets")
        subprocess.run(["xdotool", "windowactivate", "--sync", str(gallery), "key", "alt+F4"],
                       check=True)
        wait_for("the gallery to close", lambda: not find_window("Holdara Widgets"))

        # The widget's menu offers the other size.
        subprocess.run(["xdotool", "mousemove", "--window", str(fidelity), "60", "60",
                        "click", "3"], check=True)
        click(wait_for("the widget menu", lambda: node_named("holdara-widgets", "Large",
                                                            "Fidelity Positions")))
        wait_for("the large size", lambda: window_size(fidelity) == "329x345")
        assert ("FidelityPositionsWidget", "large") in placed(placements), placed(placements)
        # Dragging moves a widget, and the new place is remembered.
        subprocess.run(["xdotool", "mousemove", "100", "80", "mousedown", "1", "sleep", "0.3",
                        "mousemove", "140", "120", "sleep", "0.3", "mousemove", "180", "160",
                        "sleep", "0.3", "mouseup", "1"], check=True)
        wait_for("the moved place", lambda: placed(placements, "kind", "x", "y")[0]
                 == ("PublicPositionsWidget", "140", "140"), debug=lambda: placed(
                     placements, "kind", "x", "y"))

        print("ok: widget below, out of the task bar, new holdings after the refresh, "
              "gallery, menu and dragging")
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        subprocess.run([CLI, "secret", "clear-all"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    sys.exit(main())
