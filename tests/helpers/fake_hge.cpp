/*
 * Puts a recording engine in place of the real one: __wrap__Z9hgeCreatei hands out the registered
 * FakeHge and counts the reference, and the member functions note what is asked of them. Loads go
 * through Create, which records the call, finds the bytes with ReadBytes, settles a size and
 * enters an Object in live under a new handle; Free takes it out again. Resource_Load shares the
 * lookup but returns a heap copy. A FakeHge has to be constructed before hgeCreate is called, or
 * the call goes on to the real function.
 */
#include "fake_hge.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Set by the constructor, so the newest FakeHge is the one handed out; null sends calls to the
// real engine.
FakeHge* g_fake = nullptr;

std::string Describe(const std::string& call, const char* filename) {
    return call + " " + (filename ? filename : "");
}

// Width and height from a PNG header, or false.
bool PngSize(const std::string& bytes, int* w, int* h) {
    // The two sizes fill bytes 16 to 23, so fewer than 24 bytes can't be read; the letters PNG
    // stand after one lead byte.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
    // Big-endian: 00 00 01 00 gives 256. Without the unsigned casts a byte such as 0x80 could be
    // sign-extended over the higher ones.
    auto be32 = [&](std::size_t at) {
        return int((unsigned char)bytes[at] << 24 | (unsigned char)bytes[at + 1] << 16 |
                   (unsigned char)bytes[at + 2] << 8 | (unsigned char)bytes[at + 3]);
    };
    *w = be32(16);
    *h = be32(20);
    return true;
}

}  // namespace

// The helper library reaches the engine only through hgeCreate; the test
// programs are linked so that its calls land here.
extern "C" HGE* __real__Z9hgeCreatei(int version);
// The linker's wrap option sends calls of the mangled hgeCreate(int) to the __wrap_ name and keeps
// the original reachable as __real_.
extern "C" HGE* __wrap__Z9hgeCreatei(int version) {
    if (!g_fake) return __real__Z9hgeCreatei(version);
    // A refused version takes no reference, so it needs no Release.
    if (version != HGE_VERSION) return nullptr;
    ++g_fake->refs;
    return g_fake;
}

FakeHge::FakeHge() { g_fake = this; }

FakeHge::~FakeHge() {
    // A newer fake that has taken the place stays registered.
    if (g_fake == this) g_fake = nullptr;
}

// Whole entries are compared, file name included. A target or texture created without a file is
// recorded with the blank Describe adds, as "Target_Create ".
int FakeHge::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

bool FakeHge::Has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

void FakeHge::System_Log(const char* format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 4095 characters plus the terminating zero.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log.emplace_back(line);
}

// The map wins over the disk and is searched by the name exactly as given; backslashes are turned
// into slashes just for the disk path. found tells an empty file from a missing one.
std::string FakeHge::ReadBytes(const std::string& name, bool* found) const {
    auto it = files.find(name);
    if (it != files.end()) {
        *found = true;
        return it->second;
    }
    *found = false;
    if (disk_root.empty() || name.empty()) return std::string();
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::ifstream in(disk_root + "/" + path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    *found = true;
    return out.str();
}

void* FakeHge::Resource_Load(const char* filename, DWORD* size) {
    calls.push_back(Describe("Resource_Load", filename));
    bool found = false;
    const std::string bytes = ReadBytes(filename ? filename : "", &found);
    if (!found) return nullptr;
    // One byte more than the file, so that text can be read as a C string; the size reported
    // leaves it out.
    char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = 0;
    if (size) *size = static_cast<DWORD>(bytes.size());
    ++loaded_buffers;
    return buffer;
}

void FakeHge::Resource_Free(void* res) {
    if (!res) return;
    calls.push_back("Resource_Free");
    --loaded_buffers;
    std::free(res);
}

std::uint64_t FakeHge::Create(const std::string& call, const std::string& kind, const char* filename,
                              bool need_file) {
    // Recorded before the lookup, so failed loads show up in calls too.
    calls.push_back(Describe(call, filename));
    Object object;
    object.kind = kind;
    object.file = filename ? filename : "";
    if (need_file) {
        bool found = false;
        const std::string bytes = ReadBytes(object.file, &found);
        if (!found) return 0;
        auto size = image_sizes.find(object.file);
        // A size set by the test comes first, then the PNG header, then 64 x 64 for anything else.
        if (size != image_sizes.end()) {
            object.width = size->second.first;
            object.height = size->second.second;
        } else if (!PngSize(bytes, &object.width, &object.height)) {
            object.width = object.height = 64;
        }
    }
    const std::uint64_t handle = next_handle_++;
    live[handle] = object;
    return handle;
}

void FakeHge::Free(const std::string& call, std::uint64_t handle) {
    auto it = live.find(handle);
    // The name is read before the entry is erased. A second free of the same handle, or a free of
    // 0, is recorded with <stale>.
    calls.push_back(call + " " + (it == live.end() ? std::string("<stale>") : it->second.file));
    if (it != live.end()) live.erase(it);
}

HEFFECT FakeHge::Effect_Load(const char* filename, DWORD) { return Create("Effect_Load", "effect", filename, true); }
HMUSIC FakeHge::Music_Load(const char* filename, DWORD) { return Create("Music_Load", "music", filename, true); }
HSTREAM FakeHge::Stream_Load(const char* filename, DWORD) { return Create("Stream_Load", "stream", filename, true); }

void FakeHge::Music_SetAmplification(HMUSIC mus, int ampl) {
    calls.push_back("Music_SetAmplification " + std::to_string(ampl));
    auto it = live.find(mus);
    if (it != live.end()) it->second.amplification = ampl;
}

HTARGET FakeHge::Target_Create(int width, int height, bool) {
    const HTARGET t = Create("Target_Create", "target", "", false);
    live[t].width = width;
    live[t].height = height;
    return t;
}

HTEXTURE FakeHge::Texture_Create(int width, int height) {
    const HTEXTURE t = Create("Texture_Create", "texture", "", false);
    live[t].width = width;
    live[t].height = height;
    return t;
}

HTEXTURE FakeHge::Texture_Load(const char* filename, DWORD, bool) {
    return Create("Texture_Load", "texture", filename, true);
}

int FakeHge::Texture_GetWidth(HTEXTURE tex, bool) {
    auto it = live.find(tex);
    return it == live.end() ? 0 : it->second.width;
}

int FakeHge::Texture_GetHeight(HTEXTURE tex, bool) {
    auto it = live.find(tex);
    return it == live.end() ? 0 : it->second.height;
}
