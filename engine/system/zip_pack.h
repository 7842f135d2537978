// One attached zip pack, looked up by name in any letter case.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;
struct zip_source;

namespace engine {

class ZipPack {
public:
    static std::unique_ptr<ZipPack> Open(const std::string& path, const std::string& password, std::string* error);
    // The same on a pack's bytes in memory; `name` stands for its path.
    static std::unique_ptr<ZipPack> OpenBytes(std::vector<unsigned char> bytes, const std::string& name,
                                              const std::string& password, std::string* error);
    ~ZipPack();
    ZipPack(const ZipPack&) = delete;
    ZipPack& operator=(const ZipPack&) = delete;

    const std::string& Path() const { return path_; }
    // False when the pack has no such entry or it cannot be read (a wrong
    // password or a damaged entry); in the second case `error`, when given,
    // names the pack, the entry and why.
    bool Read(const std::string& name, std::vector<unsigned char>* out, std::string* error = nullptr) const;

private:
    ZipPack() = default;
    // Takes the source whether or not it opens.
    static std::unique_ptr<ZipPack> OpenSource(zip_source* source, std::unique_ptr<ZipPack> pack, std::string* error);

    std::string path_;
    std::string password_;
    zip* archive_ = nullptr;
    std::vector<unsigned char> bytes_;   // the pack itself when it is read from memory
    std::unordered_map<std::string, unsigned long long> index_;   // lower-case name -> entry
};

}  // namespace engine
