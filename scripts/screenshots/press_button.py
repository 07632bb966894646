#!/usr/bin/python3
"""Presses the first button named NAME in the running program PROGRAM through
the accessibility tree, as a screen reader would. Exits 1 when there is none.

usage: press_button.py PROGRAM NAME
"""
import sys
import time

import pyatspi


def same_text(a, b):
    """Texts compare without case, an ellipsis as three dots."""
    return a.replace("\u2026", "...").casefold() == b.replace("\u2026", "...").casefold()


def find_button(node, name, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and same_text(node.name, name):
            return node
        for child in node:
            found = find_button(child, name, depth + 1)
            if found is not None:
                return found
    except Exception:  # a node that went away while walking
        return None
    return None


def main():
    program, name = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and same_text(app.name, program):
                button = find_button(app, name)
                if button is not None:
                    button.queryAction().doAction(0)
                    return 0
        time.sleep(0.5)
    return 1


if __name__ == "__main__":
    sys.exit(main())
