/*
 * Opens a zip archive through libzip, from a file or from memory, and reads entries out of it by
 * name. Both ways of opening build a libzip source and hand it to OpenSource, which indexes the
 * entries under a normalized key; Read then goes from key to entry index to bytes. The archive is
 * opened read-only, so the stored indices stay valid for the life of the pack. Opening only stores
 * the password, so a wrong one shows up when an encrypted entry is read.
 */
#include "engine/system/zip_pack.h"

#include "engine/system/resource_files.h"

#include <algorithm>
#include <cctype>
#include <zip.h>
#include <zlib.h>

namespace engine {

namespace {

// Indexing and lookup both build their keys here, so the two sides agree: "././Gfx/A.PNG" becomes
// "gfx/a.png". Slashes are normalized first, so the prefix test has only "./" to look for.
std::string KeyOf(std::string name) {
    name = NormalizeSlashes(std::move(name));
    while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Entries larger than this are refused rather than allocated.
constexpr zip_uint64_t kLargestEntry = 1ULL << 31;

}  // namespace

std::unique_ptr<ZipPack> ZipPack::Open(const std::string& path, const std::string& password, std::string* error) {
    std::unique_ptr<ZipPack> pack(new ZipPack());
    pack->path_ = path;
    pack->password_ = password;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &err);
    if (!source) {
        if (error) *error = "can't open pack " + path + ": " + zip_error_strerror(&err);
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    return OpenSource(source, std::move(pack), error);
}

std::unique_ptr<ZipPack> ZipPack::OpenBytes(std::vector<unsigned char> bytes, const std::string& name,
                                            const std::string& password, std::string* error) {
    std::unique_ptr<ZipPack> pack(new ZipPack());
    pack->path_ = name;
    pack->password_ = password;
    pack->bytes_ = std::move(bytes);
    zip_error_t err;
    zip_error_init(&err);
    // The zero leaves the buffer in the pack's ownership. libzip reads straight from bytes_, so it
    // must not change while the archive is open.
    zip_source_t* source = zip_source_buffer_create(pack->bytes_.data(), pack->bytes_.size(), 0, &err);
    if (!source) {
        if (error) *error = "can't open pack " + name + ": " + zip_error_strerror(&err);
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    return OpenSource(source, std::move(pack), error);
}

std::unique_ptr<ZipPack> ZipPack::OpenSource(zip_source* source, std::unique_ptr<ZipPack> pack, std::string* error) {
    zip_error_t err;
    zip_error_init(&err);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive) {
        if (error) *error = "can't open pack " + pack->path_ + ": " + zip_error_strerror(&err);
        zip_error_fini(&err);
        // A failed open leaves the source with the caller, while a successful one gives it to the
        // archive, so it is freed only on this path.
        zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&err);
    pack->archive_ = archive;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        // Skips directories and entries without a name; testing for the empty name first keeps
        // length - 1 from wrapping around.
        if (!name || !*name || name[std::char_traits<char>::length(name) - 1] == '/') continue;
        pack->index_.emplace(KeyOf(name), static_cast<zip_uint64_t>(i));   // the first entry of a name wins
    }
    return pack;
}

ZipPack::~ZipPack() {
    // This runs before the members are destroyed, so bytes_ still exists while libzip lets go of
    // it.
    if (archive_) zip_discard(archive_);
}

bool ZipPack::Read(const std::string& name, std::vector<unsigned char>* out, std::string* error) const {
    auto it = index_.find(KeyOf(name));
    // Neither `out` nor `error` is touched here, which lets a caller tell a missing entry from an
    // unreadable one.
    if (it == index_.end()) return false;
    const char* entry = zip_get_name(archive_, it->second, ZIP_FL_ENC_RAW);
    auto fail = [&](const std::string& why) {
        if (error) *error = "can't read '" + std::string(entry ? entry : name) + "' from pack " + path_ + ": " + why;
        out->clear();
        return false;
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        return fail(zip_strerror(archive_));
    }
    if (st.size > kLargestEntry) return fail("entry too large");
    // Opening an entry of a method libzip cannot decrypt leaks its reader.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(st.encryption_method, 0)) {
        return fail("encryption method not supported");
    }
    zip_file_t* file = password_.empty() ? zip_fopen_index(archive_, it->second, 0)
                                         : zip_fopen_index_encrypted(archive_, it->second, 0, password_.c_str());
    if (!file) return fail(zip_strerror(archive_));
    out->resize(static_cast<std::size_t>(st.size));
    zip_uint64_t done = 0;
    std::string why;
    // Bytes that do not decompress, or whose checksum fails, are damage (or,
    // in an encrypted pack, as likely a wrong password).
    const std::string damage = password_.empty() ? "damaged entry" : "wrong password or damaged entry";
    while (done < st.size) {
        zip_int64_t n = zip_fread(file, out->data() + done, st.size - done);
        if (n <= 0) {
            why = n < 0 ? damage + " (" + zip_file_strerror(file) + ")" : "entry shorter than its size";
            break;
        }
        done += static_cast<zip_uint64_t>(n);
    }
    // The file is closed after a failed read too, and the reason found first is kept over the one
    // from closing.
    if (zip_fclose(file) != 0 && why.empty()) why = damage;
    bool ok = why.empty();
    // A wrong password passes the one-byte check of the traditional zip
    // encryption one time in 256 and then decrypts to garbage: the checksum
    // of what was read tells.
    if (ok && (st.valid & ZIP_STAT_CRC)) {
        uLong crc = crc32(0L, Z_NULL, 0);
        for (zip_uint64_t pos = 0; pos < st.size;) {
            // zlib takes the length as a uInt, so the sum is built in pieces; an entry of 2^31
            // bytes, the largest allowed, takes two rounds of 2^30.
            const uInt chunk = static_cast<uInt>(std::min<zip_uint64_t>(st.size - pos, 1u << 30));
            crc = crc32(crc, out->data() + pos, chunk);
            pos += chunk;
        }
        if (crc != st.crc) return fail(damage + " (checksum mismatch)");
    }
    if (!ok) return fail(why);
    return true;
}

}  // namespace engine
