/*
 * Sets up folders in which replicgen runs as a separate process, makes sounds for it to measure
 * and reads back what it wrote. The constructor puts the tool into the program folder, Sound and
 * LongSound add files below that folder, and the run methods start the tool through RunProcess.
 * Written and Entries read the result from the out folder, so they see nothing of a run that was
 * given another folder. LongSound takes a short encoded file apart and builds a long one from its
 * pieces, with the helpers here for page layout and checksum.
 */
#include "replicgen_folder.h"

#include "sound_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace replicgen_test {

using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::WriteFile;

ToolFolder::ToolFolder() {
    MakeDirs(tmp_ / "program");
    MakeDirs(tmp_ / "out");
    // The tool tells its folder from its own real path.
    program_ = std::filesystem::canonical(tmp_ / "program").string();
    // canonical fails on a path that does not exist, so both folders are made first.
    out_ = std::filesystem::canonical(tmp_ / "out").string();
    const std::string tool = program_ + "/replicgen";
    // A hard link cannot cross file systems; then the tool is copied and made executable.
    if (::link(REPLICGEN_PATH, tool.c_str()) != 0) {
        WriteFile(tool, ReadFile(REPLICGEN_PATH));
        ::chmod(tool.c_str(), 0755);
    }
}

// Encodes each length once per process and keeps it. The returned reference stays valid, since a
// map does not move its elements when others are added.
const std::string& ToolFolder::SoundBytes(long frames) {
    static std::map<long, std::string> made;
    auto found = made.find(frames);
    if (found == made.end()) {
        const std::vector<unsigned char> ogg = test_sounds::Ogg(8000, 1, frames, test_sounds::Sine);
        found = made.emplace(frames, std::string(ogg.begin(), ogg.end())).first;
    }
    return found->second;
}

namespace {

using Bytes = std::vector<unsigned char>;

// The Ogg page checksum: CRC-32 with the polynomial 0x04c11db7, most
// significant bit first, over the page with its checksum field zeroed.
std::uint32_t OggCrc(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The byte enters at the top of the register, and eight shifts then work it through,
        // applying the polynomial whenever a set bit falls out.
        crc ^= std::uint32_t(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Writes the lowest byte first over bytes that must already exist: 0x0102 in 2 bytes becomes 02
// 01.
void PutLe(Bytes& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Appends a page of whole packets of the logical stream `serial`.
void AppendPage(Bytes& out, const std::vector<Bytes>& packets, int flags, std::uint64_t granule, std::uint32_t serial,
                std::uint32_t sequence) {
    // The fixed part of a page header is 27 bytes. The version at byte 4 stays zero, and so does
    // the checksum at byte 22 until the end.
    Bytes page(27, 0);
    std::copy_n("OggS", 4, page.begin());
    page[5] = static_cast<unsigned char>(flags);
    PutLe(page, 6, granule, 8);
    PutLe(page, 14, serial, 4);
    PutLe(page, 18, sequence, 4);
    for (const Bytes& packet : packets) {
        // A packet's length is stored as a run of 255s and a closing smaller value: 600 becomes
        // 255, 255, 90. A length of exactly 255 needs a closing 0, or the packet would seem to go
        // on.
        for (std::size_t left = packet.size();; left -= 255) {
            page.push_back(static_cast<unsigned char>(std::min<std::size_t>(left, 255)));
            if (left < 255) break;
        }
    }
    // The segment count has one byte, so the packets together may take at most 255 segments;
    // LongSound's per_page keeps to this.
    page[26] = static_cast<unsigned char>(page.size() - 27);
    for (const Bytes& packet : packets) page.insert(page.end(), packet.begin(), packet.end());
    // Must come last: the checksum covers the whole page, header and packets, with its own field
    // still zero.
    PutLe(page, 22, OggCrc(page.data(), page.size()), 4);
    out.insert(out.end(), page.begin(), page.end());
}

}  // namespace

void ToolFolder::LongSound(const std::string& path, int rate, int channels, long seconds) const {
    const Bytes source = test_sounds::Ogg(rate, channels, rate * 2, [](long, int) { return 0.0f; });
    // Its packets, and its pages up to the end of the three headers.
    std::vector<Bytes> packets;
    Bytes packet;
    std::size_t headers_end = 0;
    std::uint32_t header_pages = 0;
    for (std::size_t at = 0, size = 0; at < source.size(); at += size) {
        ASSERT_TRUE(at + 27 <= source.size() && std::equal(source.begin() + at, source.begin() + at + 4, "OggS"));
        const int segments = source[at + 26];
        // The table of segment lengths follows the fixed header and the body follows the table:
        // with 30 segments, the body starts 57 bytes into the page.
        std::size_t body = at + 27 + segments;
        for (int i = 0; i < segments; ++i) {
            const int lace = source[at + 27 + i];
            packet.insert(packet.end(), source.begin() + body, source.begin() + body + lace);
            body += lace;
            // A value below 255 ends the packet. After a 255 it goes on, perhaps on the next page,
            // which is why packet is declared outside the loop over pages.
            if (lace < 255) packets.push_back(std::move(packet)), packet.clear();
        }
        size = body - at;
        if (headers_end == 0) ++header_pages;
        if (headers_end == 0 && packets.size() >= 3) {
            ASSERT_EQ(packets.size(), 3u);   // the audio starts on a page of its own
            headers_end = body;
        }
    }
    // With more than 10 packets, the middle one lies past the three headers and away from both
    // ends of the sound.
    ASSERT_GT(packets.size(), 10u);

    // Every block of silence in the middle is a long one between long ones,
    // so it may follow itself; each adds half a long block of frames after
    // the first. The header gives the long block's size.
    const Bytes block = packets[packets.size() / 2];
    // The high four bits of byte 28 in the first header are the long block's exponent: 11 means
    // 2048, so half a block is 1024 frames.
    const std::uint64_t half_block = (1u << (packets[0][28] >> 4)) / 2;
    const std::uint64_t frames = std::uint64_t(rate) * std::uint64_t(seconds);
    // Rounds up, then adds one for the first block, which yields no frames. For 8000 frames and
    // 1024 per half block that is 8 + 1 = 9 blocks, enough for 8192.
    const std::uint64_t blocks = (frames + half_block - 1) / half_block + 1;
    // Each block takes size / 255 + 1 of a page's 255 segments: one of 300 bytes takes 2, so 127
    // fit.
    const std::uint64_t per_page = 255 / (block.size() / 255 + 1);
    // The new pages must carry the serial number of the copied headers to belong to the same
    // stream. It is stored at byte 14, lowest byte first.
    const std::uint32_t serial = std::uint32_t(source[14]) | std::uint32_t(source[15]) << 8 |
                                 std::uint32_t(source[16]) << 16 | std::uint32_t(source[17]) << 24;

    Bytes ogg(source.begin(), source.begin() + headers_end);
    // Pages are numbered from 0, so the count of header pages is the number of the first sound
    // page.
    std::uint32_t sequence = header_pages;
    for (std::uint64_t done = 0; done < blocks;) {
        const std::uint64_t count = std::min(per_page, blocks - done);
        done += count;
        // Flag 4 marks the end of the stream. Earlier pages state the frames complete so far, one
        // half block fewer than their blocks: after 100 blocks, 99 * 1024 = 101376.
        const bool last = done == blocks;
        // The last page's position cuts the sound to its length.
        AppendPage(ogg, std::vector<Bytes>(count, block), last ? 4 : 0, last ? frames : (done - 1) * half_block,
                   serial, sequence++);
    }
    const std::string full = program_ + "/" + path;
    MakeDirs(full.substr(0, full.find_last_of('/')));
    WriteFile(full, std::string(ogg.begin(), ogg.end()));
}

void ToolFolder::Sound(const std::string& path, long frames) const {
    const std::string full = program_ + "/" + path;
    MakeDirs(full.substr(0, full.find_last_of('/')));
    WriteFile(full, SoundBytes(frames));
}

testing_support::ProcessResult ToolFolder::Run(const std::string& folder) const {
    return testing_support::RunProcess(program_ + "/replicgen", {}, {{"LARKSPUR_HEADLESS", "1"}}, 120,
                                       folder.empty() ? out_ : folder);
}

testing_support::ProcessResult ToolFolder::RunShell(const std::string& command) const {
    return testing_support::RunProcess("/bin/sh", {"-c", command},
                                       {{"LARKSPUR_HEADLESS", "1"}, {"TOOL", program_ + "/replicgen"}}, 120, out_);
}

testing_support::ProcessResult ToolFolder::RunBoundByPermissions() const {
    if (::geteuid() != 0) return Run();
    // Removing the capability from the bounding set keeps root from regaining it when the tool is
    // executed. exec puts setpriv in the shell's place, and the shell expands the quoted $TOOL
    // from the environment.
    return RunShell("exec setpriv --bounding-set=-dac_override \"$TOOL\"");
}

// Empty if the tool left no file.
std::string ToolFolder::Written() const { return ReadFile(out_ + "/replecs_length.lua"); }

std::vector<std::string> ToolFolder::Entries() const {
    const std::string text = Written();
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Only text closed by a carriage return and newline counts as a line, so a file with bare
    // newlines yields no entries.
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
    }
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        // Keeps lines such as ["replic_star_snd"] = 1.4, and drops those that do not open with a
        // bracket.
        if (!line.empty() && line[0] == '[') entries.push_back(line);
    }
    return entries;
}

}  // namespace replicgen_test
