// SPDX-License-Identifier: Apache-2.0
// Record layout: numbers are never split and get no blank before them; a text
// that opens a record gets one blank before it, and a text longer than the
// room is split into 79-character pieces, each opening a record of its own.
#include "textio/record_writer.h"

#include "channels/channel_failure.h"
#include "channels/channel_table.h"
#include "channels/record_output.h"
#include "textio/number_fields.h"

#include <cstring>

namespace {

void startRecord(RecordWrite& write) {
    write.length = 0;
    write.room = write.channel->lineWidth;
    write.blankDue = true;
}

void append(RecordWrite& write, const char* characters, std::size_t count) {
    std::memcpy(write.channel->buffer.data() + write.length, characters, count);
    write.length += count;
    write.room -= static_cast<std::int32_t>(count);
    write.blankDue = false;
}

// Hands the record to its channel. After a refusal nothing more of the write
// reaches the system.
[[gnu::hot]] void endRecord(RecordWrite& write) {
    if (!write.refused && writeRecord(*write.channel, write.length) != 0) write.refused = true;
    startRecord(write);
}

[[noreturn]] void failWrite(RecordWrite& write, DiagnosticCode code) {
    reportFatalChannelFailure(ChannelDisposal::release, code, *write.channel);
}

void placeNumber(RecordWrite& write, const char* field, int width) {
    if (write.room < width) endRecord(write);
    append(write, field, static_cast<std::size_t>(width));
}

void placeText(RecordWrite& write, std::string_view text) {
    if (static_cast<std::int32_t>(text.size()) > write.room && write.length > 0) endRecord(write);
    for (;;) {
        if (write.refused) failWrite(write, diagnostic::writeError);
        if (write.blankDue) append(write, " ", 1);
        if (static_cast<std::int32_t>(text.size()) <= write.room) {
            append(write, text.data(), text.size());
            return;
        }
        std::size_t piece = static_cast<std::size_t>(write.room);
        append(write, text.data(), piece);
        text.remove_prefix(piece);
        endRecord(write);
    }
}

}  // namespace

[[gnu::hot]] RecordWrite beginWrite(std::int32_t number) {
    RecordWrite write;
    write.channel = &channelFor(number, {.writes = true});
    if (write.channel->readOnly) failWrite(write, diagnostic::writeToReadOnly);
    startRecord(write);
    return write;
}

[[gnu::hot]] void placeItem(RecordWrite& write, const OutputItem& item) {
    switch (item.kind) {
    case OutputItem::Kind::text: placeText(write, item.text); break;
    case OutputItem::Kind::integer: {
        char field[integerFieldWidth];
        formatIntegerField(item.integer, field);
        placeNumber(write, field, integerFieldWidth);
        break;
    }
    case OutputItem::Kind::real: {
        char field[realFieldWidth];
        formatRealField(item.real, field);
        placeNumber(write, field, realFieldWidth);
        break;
    }
    }
}

[[gnu::hot]] void endWrite(RecordWrite& write) {
    if (write.refused) failWrite(write, diagnostic::writeError);
    endRecord(write);
    if (write.refused) failWrite(write, diagnostic::writeError);
    releaseChannel(write.channel->number);
}

[[gnu::hot]] void writeItems(std::int32_t number, std::initializer_list<OutputItem> items) {
    RecordWrite write = beginWrite(number);
    for (const OutputItem& item : items) placeItem(write, item);
    endWrite(write);
}
