/*
 * Wraps console text into rows by the widths of single bytes. ConsoleRows measures the bytes once,
 * splits the text at line feeds and passes each non-empty line to AddLineRows, which fills one row
 * at a time and appends it to the shared list.
 */
#include "gui_common_controls/console_rows.h"

#include "helpers/text/hgefont.h"

namespace {

// Appends the rows of one line, [begin, end) of the text.
void AddLineRows(const std::string& text, std::size_t begin, std::size_t end, const float (&advance)[256],
                 float width, std::vector<std::string>& rows) {
    do {
        float used = 0.0f;
        std::size_t at = begin;
        std::size_t blank = std::string::npos;
        for (; at < end; ++at) {
            const float next = advance[static_cast<unsigned char>(text[at])];
            // The first byte is taken even when wider than the row, so each pass advances and the
            // loop ends.
            if (at > begin && used + next > width) break;
            if (text[at] == ' ') blank = at;
            used += next;
        }
        if (at == end) {
            rows.emplace_back(text, begin, end - begin);
            return;
        }
        if (text[at] == ' ') {
            rows.emplace_back(text, begin, at - begin);
            begin = at + 1;
        } else if (blank != std::string::npos && blank > begin) {
            // With a width of 5 and advances of 1, "abc defg" stops at 'e' and goes back to the
            // blank, giving "abc" and "defg". A blank that opens the row doesn't count, as it
            // would give an empty row.
            rows.emplace_back(text, begin, blank - begin);
            begin = blank + 1;
        } else {
            rows.emplace_back(text, begin, at - begin);
            begin = at;
        }
    } while (begin < end);
}

}  // namespace

std::vector<std::string> ConsoleRows(const hgeFont& font, const std::string& text, float width) {
    float advance[256] = {};
    for (int c = 1; c < 256; ++c) {
        const char glyph[2] = {static_cast<char>(c), '\0'};
        if (c != '\n') advance[c] = font.TextWidth(glyph, false);
    }
    std::vector<std::string> rows;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        if (end == begin) {
            // An empty line keeps its row: "a\n\nb" gives "a", "" and "b".
            rows.emplace_back();
        } else {
            AddLineRows(text, begin, end, advance, width, rows);
        }
        begin = end + 1;
    }
    return rows;
}
