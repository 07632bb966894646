"""The real desktop shells for the end-to-end tests: GNOME Shell, KDE Plasma
and Xfce, each on a display and a D-Bus session bus of its own inside the test
session, so the display and bus of the other tests stay untouched.

    from holdara_shells import Xfce

    with Xfce() as desktop:           # starts the shell, waits until it is ready
        with Session(tray=False) as s:    # Holdara's profile on that desktop
            desktop.use_profile(s)
            app = s.start_app()
            x, y = desktop.tray_icon_spot(app.pid)

A desktop's world: its own Xvfb, a session bus (its services, the shell's
helpers, holdara-search, activated from the usual service folders and from
the folder where the test installs Holdara's own files), a gnome-keyring on
that bus, and for GNOME a system bus of its own. While a desktop runs, this
process's DISPLAY and DBUS_SESSION_BUS_ADDRESS point at it, so a Session
made then (and secret-tool, xdotool, dbus-monitor) lives on that desktop.
A shell that does not come up within its time fails with what it printed.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from holdara_e2e import BINARY_DIR, SERVICE, focus_window, wait_named, wait_until, window_titled

# The desktop panels' windows, by broker.
PANELS = {"public": "Public Positions", "fidelity": "Fidelity Positions"}

# What the settings' "Send a test notification" shows.
SAMPLE_NOTICE = "Holdara test notification"

# A shell on two shared cores in software rendering takes its time to start.
READY_TIMEOUT = 90.0


def _pids_on_bus(address):
    """Processes whose environment names this bus: what was started on it."""
    found = []
    needle = f"DBUS_SESSION_BUS_ADDRESS={address}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if needle in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def _end(pids, grace=5.0):
    """Terminates these processes, then kills what is left after `grace`."""
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + grace
    left = list(pids)
    while left and time.monotonic() < deadline:
        left = [pid for pid in left if _alive(pid)]
        time.sleep(0.1)
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
            return stat.read().split(") ", 1)[1][0] != "Z"
    except (FileNotFoundError, IndexError):
        return False


class ShellFailed(AssertionError):
    pass


class Desktop:
    """One shell's world (see the module's text); subclasses start the shell."""

    name = "desktop"
    current_desktop = ""
    # Variables this process takes from the desktop while it runs.
    _SHARED = ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "GNOME_KEYRING_CONTROL")

    def __init__(self, size="1280x800"):
        self.size = size
        self.root = None
        self.env = None
        self.processes = []  # (what, Popen, log path), started in this order
        self._saved = None
        self._xvfb = None
        self._bus = None

    # -- the world ---------------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.root = tempfile.mkdtemp(prefix=f"holdara-{self.name}-")
        home = os.path.join(self.root, "home")
        self.share = os.path.join(self.root, "share")
        self.env = dict(os.environ)
        for variable in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "DESKTOP_SESSION"):
            self.env.pop(variable, None)
        self.env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "run"),
            "XDG_DATA_DIRS": f"{self.share}:/usr/local/share:/usr/share",
            "XDG_CURRENT_DESKTOP": self.current_desktop,
            "XDG_SESSION_TYPE": "x11",
            "LIBGL_ALWAYS_SOFTWARE": "1",
        })
        for folder in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.makedirs(self.env[folder])
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self._install_holdara_files()
        self._start_xvfb()
        self._start_session_bus()
        self._start_keyring()
        self._configure()
        self._start_shell()
        self._saved = {name: os.environ.get(name) for name in self._SHARED}
        for name in self._SHARED:
            if name in self.env:
                os.environ[name] = self.env[name]

    def stop(self):
        if self._saved is not None:
            for name, value in self._saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
            self._saved = None
        for _, process, _ in reversed(self.processes):
            _end([process.pid])
            process.wait()
        self.processes = []
        if self._bus is not None:
            # Whatever the bus started (the shell's helpers, activated
            # services, holdara-search) goes with it.
            _end(_pids_on_bus(self.env["DBUS_SESSION_BUS_ADDRESS"]))
            _end([self._bus.pid])
            self._bus.wait()
            self._bus = None
        if self._xvfb is not None:
            _end([self._xvfb.pid])
            self._xvfb.wait()
            self._xvfb = None
        if self.root:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None

    def _start_xvfb(self):
        read, write = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{self.size}x24", "-nolisten",
             "tcp", "+extension", "GLX"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as displayfd:
            number = displayfd.readline().strip()
        if not number.isdigit():
            raise ShellFailed(f"{self.name}: Xvfb gave no display")
        self.env["DISPLAY"] = f":{number}"

    def _start_session_bus(self):
        # The bus starts services with its own environment: the desktop's.
        self._bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:path={self.env['XDG_RUNTIME_DIR']}/bus"],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self._bus.stdout.readline().strip()
        self._bus.stdout.close()
        if not address.startswith("unix:"):
            raise ShellFailed(f"{self.name}: the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_keyring(self):
        out = subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"],
                             input=b"holdara-test", env=self.env, capture_output=True,
                             timeout=30, check=True).stdout.decode()
        for line in out.splitlines():
            name, _, value = line.partition("=")
            if name == "GNOME_KEYRING_CONTROL":
                self.env[name] = value

    def _install_holdara_files(self):
        """Holdara's desktop entry, search provider files and D-Bus services,
        as an installation puts them, naming the programs of the build."""
        source = os.path.join(os.environ.get("HOLDARA_SOURCE_DIR", os.getcwd()), "data")
        files = {
            "applications/com.zelmor.Holdara.desktop": os.path.join(
                source, "com.zelmor.Holdara.desktop"),
            "gnome-shell/search-providers/com.zelmor.Holdara.search-provider.ini": os.path.join(
                source, "com.zelmor.Holdara.search-provider.ini"),
            "krunner/dbusplugins/com.zelmor.Holdara.desktop": os.path.join(
                source, "com.zelmor.Holdara.krunner.desktop"),
        }
        for target, origin in files.items():
            path = os.path.join(self.share, target)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(origin, encoding="utf-8") as f:
                text = f.read()
            if target.startswith("applications/"):
                text = text.replace("Exec=holdara", f"Exec={BINARY_DIR}/src/app/holdara")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        services = os.path.join(self.share, "dbus-1/services")
        os.makedirs(services)
        for name, program in ((SERVICE, "src/app/holdara"),
                              (f"{SERVICE}.SearchProvider", "src/search/holdara-search")):
            with open(os.path.join(services, f"{name}.service"), "w", encoding="utf-8") as f:
                f.write(f"[D-BUS Service]\nName={name}\nExec={BINARY_DIR}/{program}\n")

    def _configure(self):
        pass

    def _start_shell(self):
        raise NotImplementedError

    # -- the shell's processes -------------------------------------------

    def launch(self, what, args, env=None):
        """Starts one of the shell's programs, its output kept for a failure."""
        log = os.path.join(self.root, f"{len(self.processes)}-{what}.log")
        with open(log, "wb") as out:
            process = subprocess.Popen(args, env=env or self.env, stdout=out,
                                       stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.processes.append((what, process, log))
        return process

    def wait_ready(self, condition, what, timeout=READY_TIMEOUT):
        """Waits for the shell to be up; a clear failure with its output if not."""
        deadline = time.monotonic() + timeout
        while not condition():
            for name, process, log in self.processes:
                if process.poll() is not None:
                    raise ShellFailed(f"{self.name}: {name} ended ({process.returncode}) "
                                      f"before {what}:\n{self._tail(log)}")
            if time.monotonic() > deadline:
                logs = "\n".join(f"--- {name}:\n{self._tail(log)}"
                                 for name, _, log in self.processes)
                raise ShellFailed(f"{self.name}: no {what} after {timeout:.0f} s\n{logs}")
            time.sleep(0.2)

    @staticmethod
    def _tail(log, lines=30):
        with open(log, encoding="utf-8", errors="replace") as f:
            return "".join(f.readlines()[-lines:])

    def bus_names(self):
        out = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"], env=self.env,
            capture_output=True, text=True, timeout=10).stdout
        return set(out.split())

    def has_name(self, name):
        return name in self.bus_names()

    def x(self, *args, check=True):
        """An X tool (xdotool, xprop, xwininfo, import) run on this display."""
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                              timeout=30, check=check).stdout

    # -- Holdara on this desktop --------------------------------------------

    def use_profile(self, session):
        """Gives what the bus starts (holdara-search, holdara by its service)
        the session's profile, as a desktop session passes its environment
        on; stops a holdara-search another profile left running."""
        _end([pid for pid in _pids_on_bus(self.env["DBUS_SESSION_BUS_ADDRESS"])
              if _command_name(pid) == "holdara-search"])
        names = ["HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                 "HOLDARA_GROUP_DIR", "HOLDARA_PUBLIC_API_BASE", "HOLDARA_FIDELITY_BASE",
                 "HOLDARA_CHART_BASES", "HOLDARA_DOWNLOAD_BASE", "HOLDARA_WEBVIEW"]
        subprocess.run(["dbus-update-activation-environment",
                        *(f"{n}={session.env[n]}" for n in names)],
                       env=self.env, check=True, timeout=10)
        session.env.update({name: self.env[name] for name in self._SHARED if name in self.env})
        session.env["XDG_CURRENT_DESKTOP"] = self.current_desktop
        session.env["XDG_DATA_DIRS"] = self.env["XDG_DATA_DIRS"]

    def grab(self, x, y, width, height):
        """The pixels of a part of the screen, as rows of RGB bytes."""
        data = subprocess.run(["import", "-window", "root", "-crop",
                               f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True, check=True, timeout=30).stdout
        return [data[row * width * 3:(row + 1) * width * 3] for row in range(height)]

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       timeout=30)


def shell_nodes(program, role=None, name=None):
    """Nodes of a shell's program (its accessible application name) that are
    showing, with that role and accessible name, as (node, x, y, w, h)
    (GNOME Shell gives no place for some)."""
    import pyatspi
    found = []
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        try:
            if application is None or application.name != program:
                continue
        except Exception:
            continue
        stack = [application]
        while stack:
            node = stack.pop()
            try:
                if (role is None or node.getRoleName() == role) and (
                        name is None or node.name == name) and node.getState().contains(
                            pyatspi.STATE_SHOWING):
                    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    found.append((node, box.x, box.y, box.width, box.height))
                stack.extend(c for c in (node.getChildAtIndex(k) for k in range(node.childCount))
                             if c is not None)
            except Exception:  # the tree changed under us
                continue
    return found


def wait_shell_node(program, role, name, timeout=30.0):
    return wait_until(lambda: next(iter(shell_nodes(program, role, name)), None), timeout,
                      f'{role} "{name}" of {program}')


def click_at(x, y, button=1):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)],
                   check=True, timeout=20)


def click_node(found):
    _, x, y, w, h = found
    click_at(x + w // 2, y + h // 2)


class BusMonitor:
    """dbus-monitor on the desktop's session bus with these match rules; its
    output as text (`text()`), for what the shell and Holdara say there."""

    def __init__(self, desktop, *rules):
        self.log = os.path.join(desktop.root, f"monitor-{time.monotonic_ns()}.txt")
        with open(self.log, "wb") as out:
            self.process = subprocess.Popen(["dbus-monitor", "--session", *rules],
                                            env=desktop.env, stdout=out,
                                            stderr=subprocess.DEVNULL)
        # dbus-monitor greets the bus first: once that shows, it listens.
        wait_until(lambda: "NameAcquired" in self.text(), what="dbus-monitor to listen")

    def text(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_for(self, pattern, timeout=30.0, what=None):
        """Waits for a regular expression in the output; its match."""
        return wait_until(lambda: re.search(pattern, self.text(), re.S), timeout,
                          what or f"/{pattern}/ on the bus")

    def stop(self):
        _end([self.process.pid])
        self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


def changed_box(before, after):
    """The smallest box (x, y, width, height) that holds every pixel that
    differs between two grabs of one part of the screen, or None."""
    xs, ys = [], []
    for y, (old, new) in enumerate(zip(before, after)):
        if old == new:
            continue
        columns = [i // 3 for i in range(0, len(new), 3) if old[i:i + 3] != new[i:i + 3]]
        xs += [columns[0], columns[-1]]
        ys.append(y)
    if not ys:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def owner_pid(name):
    """The process that owns a bus name on the session bus, or None."""
    import dbus
    bus = dbus.SessionBus()
    try:
        return int(bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                     "s", (name,)))
    except dbus.DBusException:
        return None


def _command_name(pid):
    try:
        with open(f"/proc/{pid}/comm", encoding="utf-8") as comm:
            return comm.read().strip()
    except OSError:
        return ""


def _window_geometry(desktop, window):
    out = desktop.x("xdotool", "getwindowgeometry", "--shell", str(window), check=False)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))


class Xfce(Desktop):
    """xfwm4, and xfce4-panel with one panel at the top that holds only the
    system tray (XEmbed and StatusNotifierItem), so that what changes on the
    panel is the tray; notifications by xfce4-notifyd."""

    PANEL_HEIGHT = 28

    name = "xfce"
    current_desktop = "XFCE"

    _PANEL = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="icon-size" type="uint" value="16"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="2"/>
        <value type="int" value="3"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-2" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-3" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
"""

    def _configure(self):
        channels = os.path.join(self.env["XDG_CONFIG_HOME"], "xfce4/xfconf/xfce-perchannel-xml")
        os.makedirs(channels)
        with open(os.path.join(channels, "xfce4-panel.xml"), "w", encoding="utf-8") as f:
            f.write(self._PANEL)

    def _start_shell(self):
        self.launch("xfwm4", ["xfwm4", "--compositor=off"])
        self.launch("xfce4-panel", ["xfce4-panel"])
        self.launch("xfce4-notifyd", ["/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd"])
        self.wait_ready(lambda: self._panel_window() and self.has_name(
            "org.freedesktop.Notifications"), "panel with a system tray")

    def _panel_window(self):
        return self.x("xdotool", "search", "--onlyvisible", "--class", "xfce4-panel",
                      check=False).split()


class Plasma(Desktop):
    """kwin_x11, kded5 (its StatusNotifierWatcher), plasmashell with its
    default panel (the system tray and Plasma's notification server) and
    krunner."""

    name = "plasma"
    current_desktop = "KDE"

    def _configure(self):
        self.env.update({"KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5",
                         "QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "1",
                         "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        config = self.env["XDG_CONFIG_HOME"]
        # Compositing in software rendering only costs time here.
        with open(os.path.join(config, "kwinrc"), "w", encoding="utf-8") as f:
            f.write("[Compositing]\nEnabled=false\n")

    def _start_shell(self):
        self.launch("kwin_x11", ["kwin_x11", "--replace"])
        self.launch("kded5", ["kded5"])
        self.wait_ready(lambda: self.has_name("org.kde.StatusNotifierWatcher"),
                        "StatusNotifierWatcher from kded5")
        self.launch("plasmashell", ["plasmashell", "--no-respawn"])
        self.wait_ready(self._panel_ready, "panel with the system tray and notifications")
        self.launch("krunner", ["krunner", "--daemon"])
        self.wait_ready(lambda: self.has_name("org.kde.krunner"), "krunner on the bus")

    def _panel_ready(self):
        names = self.bus_names()
        return ("org.freedesktop.Notifications" in names and "org.kde.plasmashell" in names
                and any(n.startswith("org.kde.StatusNotifierHost") for n in names))


class Gnome(Desktop):
    """GNOME Shell 43 as the X11 window manager and compositor (software GL),
    with a system bus of its own for its login manager client and Debian's
    AppIndicator extension for tray icons."""

    name = "gnome"
    current_desktop = "GNOME"
    EXTENSION = "ubuntu-appindicators@ubuntu.com"

    def __init__(self, size="1280x800"):
        super().__init__(size)
        self._system_bus = None

    def _configure(self):
        config = os.path.join(self.root, "system-bus.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={self.root}/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/>
    <allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
""")
        self._system_bus = subprocess.Popen(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self._system_bus.stdout.readline().strip()
        self._system_bus.stdout.close()
        if not address.startswith("unix:"):
            raise ShellFailed("gnome: the system bus did not start")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = address
        self.env.update({"XDG_SESSION_DESKTOP": "gnome", "GNOME_SHELL_SESSION_MODE": "user"})
        for schema, key, value in (
                ("org.gnome.shell", "enabled-extensions", f"['{self.EXTENSION}']"),
                ("org.gnome.shell", "welcome-dialog-last-shown-version", "'99'"),
                ("org.gnome.desktop.interface", "toolkit-accessibility", "true")):
            subprocess.run(["gsettings", "set", schema, key, value], env=self.env, check=True,
                           timeout=30)

    def _start_shell(self):
        self.launch("gnome-shell", ["gnome-shell", "--x11", "--replace"])
        self.wait_ready(lambda: {"org.gnome.Shell", "org.freedesktop.Notifications",
                                 "org.kde.StatusNotifierWatcher"} <= self.bus_names(),
                        "shell, notifications and the AppIndicator extension's watcher")

    def stop(self):
        super().stop()
        if self._system_bus is not None:
            _end([self._system_bus.pid])
            self._system_bus.wait()
            self._system_bus = None


def send_test_notification(desktop, session):
    """Starts holdara on the desktop with its settings and presses "Send a test
    notification"; returns the application once the desktop's notification
    server was asked to show the notice."""
    with BusMonitor(desktop,
                    "type='method_call',interface='org.freedesktop.Notifications'") as bus:
        desktop.use_profile(session)
        app = session.start_app(["--settings"])
        frame = app.wait_window("Holdara", timeout=30)
        focus_window("Holdara")
        app.press(wait_named(app, frame, "Send a test notification", "push button"))
        bus.wait_for(r'member=Notify\n\s+string "Holdara"\n.*?string "' + SAMPLE_NOTICE + '"',
                     what="Holdara's Notify to the desktop's server")
    return app


def start_with_public_holdings(session, program, tray_role):
    """Starts Holdara with the demo's Public secret and waits for its tray
    node in `program` and for Public's first snapshot; the panels that opened
    at start are closed. Returns the application's accessible."""
    session.store_secret("public.secret", "demo-secret")
    app = session.start_app()
    wait_shell_node(program, tray_role, "Holdara")
    wait_until(lambda: os.path.exists(os.path.join(session.group_dir, "positions-public.json")),
               timeout=60, what="Public's snapshot")
    close_panels(app)
    return app


def close_panels(app):
    """Closes the desktop panels that opened at start, with their Close
    buttons, so that a panel shown later was opened by what came later."""
    for panel in PANELS.values():
        if window_titled(panel):
            frame = app.wait_window(panel)
            app.press(app.wait_node(frame, "push button", "Close"))
            wait_until(lambda: not window_titled(panel), what=f'"{panel}" closed')
