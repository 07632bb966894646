/*
 * Writes replies and events as one JSON line each on standard output, and reads requests line by
 * line from standard input. Replies of a fixed shape are put together as text, while those
 * carrying free text go through json-glib for escaping. RequestReader keeps one read outstanding
 * and starts the next only after a line is handled, so requests are handled one at a time and in
 * order.
 */
#include "protocol_io.h"

#include <gio/gunixinputstream.h>

#include <cstdio>

#include "web/helper_protocol.h"

namespace holdara::webview {

namespace {

void writeLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushing after each line makes each reply reach the application at once, even when standard
    // output is a pipe and therefore fully buffered.
    std::fflush(stdout);
}

}  // namespace

std::string generate(JsonBuilder* builder) {
    g_autoptr(JsonNode) root = json_builder_get_root(builder);
    g_autoptr(JsonGenerator) generator = json_generator_new();
    json_generator_set_root(generator, root);
    g_autofree gchar* text = json_generator_to_data(generator, nullptr);
    // The generator's default output is compact, with no newlines, so the text fits on one
    // protocol line; it is copied into the returned string before g_autofree frees it.
    return text;
}

void replyOk(gint64 id, const std::string& extraMembers) {
    using namespace protocol;
    std::string line =
        std::string("{\"") + field::id + "\":" + std::to_string(id) + ",\"" + field::ok + "\":true";
    // extraMembers must already be JSON members without braces, such as stringMember returns.
    if (!extraMembers.empty()) line += "," + extraMembers;
    line += "}";
    writeLine(line);
}

void replyError(gint64 id, const char* domain, gint64 code, const char* message) {
    using namespace protocol;
    // Built with json-glib so that a domain or message holding quotes or newlines is escaped.
    g_autoptr(JsonBuilder) builder = json_builder_new();
    json_builder_begin_object(builder);
    json_builder_set_member_name(builder, field::id);
    json_builder_add_int_value(builder, id);
    json_builder_set_member_name(builder, field::error);
    json_builder_begin_object(builder);
    json_builder_set_member_name(builder, field::domain);
    json_builder_add_string_value(builder, domain);
    json_builder_set_member_name(builder, field::code);
    json_builder_add_int_value(builder, code);
    json_builder_set_member_name(builder, field::message);
    json_builder_add_string_value(builder, message);
    json_builder_end_object(builder);
    json_builder_end_object(builder);
    writeLine(generate(builder));
}

void replyGError(gint64 id, const GError* error) {
    replyError(id, g_quark_to_string(error->domain), error->code, error->message);
}

void sendEvent(const char* name) {
    writeLine(std::string("{\"") + protocol::field::event + "\":\"" + name + "\"}");
}

std::string stringMember(const char* name, const char* value) {
    g_autoptr(JsonBuilder) builder = json_builder_new();
    json_builder_begin_object(builder);
    json_builder_set_member_name(builder, name);
    json_builder_add_string_value(builder, value ? value : "");
    json_builder_end_object(builder);
    const std::string object = generate(builder);
    // The generated object is {"name":"value"}; dropping its first and last characters leaves just
    // the member, e.g. {"u":"a"} of size 9 gives substr(1, 7), which is "u":"a".
    return object.substr(1, object.size() - 2);
}

RequestReader::RequestReader(std::function<void(const char*)> onLine, std::function<void()> onEnd)
    : onLine_(std::move(onLine)), onEnd_(std::move(onEnd)) {
    // FALSE leaves descriptor 0 open when the stream goes; the data stream takes its own reference
    // to this stream, so this one can be dropped here.
    g_autoptr(GInputStream) stdinStream = g_unix_input_stream_new(0, FALSE);
    input_ = g_data_input_stream_new(stdinStream);
}

RequestReader::~RequestReader() {
    g_object_unref(input_);
}

void RequestReader::start() {
    g_data_input_stream_read_line_async(input_, G_PRIORITY_DEFAULT, nullptr, onRead, this);
}

void RequestReader::onRead(GObject* source, GAsyncResult* result, gpointer self) {
    auto* reader = static_cast<RequestReader*>(self);
    g_autoptr(GError) error = nullptr;
    gsize length = 0;
    g_autofree char* line =
        g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, &error);
    // An empty line still arrives as an empty string, so only end of input or a read error reaches
    // here.
    if (!line) {
        // End of input (or a broken pipe): the application is done with us.
        reader->onEnd_();
        return;
    }
    reader->onLine_(line);
    reader->start();
}

}  // namespace holdara::webview
