#pragma once

namespace holdara::widgets {

// holdara-widgets: the session's widget host (optionally opening its gallery
// first), or one widget rendered to a PNG file without a display.
int runWidgetsProgram(int argc, char** argv);

}  // namespace holdara::widgets
