"""The widget host on a real X display with a window manager: a placed widget
stays below ordinary windows, stays out of the task bar and pager, and shows
new holdings when the Public broker is refreshed against holdara-sim."""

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


def wait_for(what, condition, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def xprop(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True).stdout


def stacking():
    """Managed windows, bottom first."""
    line = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"],
                          capture_output=True, text=True).stdout
    return [int(w, 16) for w in line.split("#", 1)[-1].replace(",", " ").split()] if "#" in line else []


def find_window(name):
    found = subprocess.run(["xdotool", "search", "--name", "^" + name + "$"],
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def texts_of(app_name):
    """Every accessible name shown by the application's windows."""
    names = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != app_name:
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            if node.name:
                names.append(node.name)
            stack.extend(node[i] for i in range(node.childCount))
    return names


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
        with open(os.path.join(env["XDG_CONFIG_HOME"], "zelmor/HoldaraWidgets.conf"), "w") as f:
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
        print("ok: widget below, out of the task bar, new holdings after the refresh")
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
