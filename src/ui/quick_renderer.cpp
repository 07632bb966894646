/*
 * Decides at startup whether Qt Quick should switch to its software backend on an X display. It
 * gathers three facts: the LIBGL_ALWAYS_SOFTWARE flag, whether a DRM render node exists, and
 * whether the X server offers DRI3 or DRI2. It passes them as GlHints to glIsSoftware, and only
 * when that answer is software does it change the graphics API.
 */
#include "ui/quick_renderer.h"

#include <QDir>
#include <QQuickWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/gl_hints.h"
#include "ui/ui_log.h"
#include "views/x11_window.h"

namespace holdara::ui {

namespace {

bool hasRenderNode() {
    // True when /dev/dri holds any renderD* entry. QDir::System is needed because device nodes are
    // not regular files and would otherwise be filtered out.
    return !QDir(QStringLiteral("/dev/dri"))
                .entryList({QStringLiteral("renderD*")}, QDir::System)
                .isEmpty();
}

bool serverHasExtension(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_query_extension(connection, uint16_t(std::strlen(name)), name);
    // The xcb reply is malloc'd and must be freed, so free releases it on every path; a null reply
    // counts as the extension being absent.
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->present;
}

}  // namespace

void chooseQuickRenderer() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) return;
    // Only an X display is asked about; elsewhere Qt's own choice stands.
    xcb_connection_t* connection = views::x11Connection();
    if (!connection) return;
    const GlHints hints{
        qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") != 0, hasRenderNode(),
        serverHasExtension(connection, "DRI3") || serverHasExtension(connection, "DRI2")};
    if (!glIsSoftware(hints)) return;
    qCDebug(lcUi) << "OpenGL would be a software renderer here; Qt Quick draws on its own";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace holdara::ui
