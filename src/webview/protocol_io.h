#pragma once

#include <gio/gio.h>
#include <json-glib/json-glib.h>

#include <functional>
#include <string>

namespace holdara::webview {

// Replies and events go to standard output, one JSON object per line.
void replyOk(gint64 id, const std::string& extraMembers = {});
void replyError(gint64 id, const char* domain, gint64 code, const char* message);
void replyGError(gint64 id, const GError* error);
void sendEvent(const char* name);

// The builder's object as one line of JSON text.
std::string generate(JsonBuilder* builder);
// A JSON text member: "name":"escaped value".
std::string stringMember(const char* name, const char* value);

// Reads requests from standard input, one per line, until it closes.
class RequestReader {
public:
    RequestReader(std::function<void(const char* line)> onLine, std::function<void()> onEnd);
    ~RequestReader();
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    void start();

private:
    static void onRead(GObject* source, GAsyncResult* result, gpointer self);

    std::function<void(const char*)> onLine_;
    std::function<void()> onEnd_;
    GDataInputStream* input_;
};

}  // namespace holdara::webview
